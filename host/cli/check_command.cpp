/*
 * Builds a panel from the given or built-in layout, reports panel_findings as lines or as JSON,
 * and returns 0 only when nothing is found.
 */
#include "host/cli/check_command.h"

#include <fmt/format.h>

#include "host/cli/options.h"
#include "host/panel/default_layout.h"
#include "host/panel/findings.h"
#include "host/panel/panel.h"

namespace panelhost::panel {

int run_check(const CheckOptions& options, std::ostream& out) {
  PanelHost host;
  std::optional<Panel> panel;
  // The panel is built inside the try, hence the optional, so any layout problem becomes a
  // UsageError with its message kept.
  try {
    Layout layout = options.layout_file ? read_layout(*options.layout_file) : default_layout(host, options.modules_dir);
    panel.emplace(host, std::move(layout), options.modules_dir);
  } catch (const LayoutError& error) {
    throw UsageError(error.what());
  }
  ClickTrialCache trials;
  const std::vector<Finding> findings = panel_findings(*panel, trials);
  if (options.json) {
    out << findings_json(findings).dump(2) << "\n";
  } else {
    for (const Finding& finding : findings) out << finding.text << "\n";
    if (findings.empty()) out << fmt::format("{}: nothing found\n", panel->layout().source);
  }
  return findings.empty() ? 0 : 1;
}

}  // namespace panelhost::panel
