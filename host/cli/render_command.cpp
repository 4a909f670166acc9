#include "host/cli/render_command.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "host/panel/default_layout.h"
#include "host/panel/findings.h"
#include "host/panel/panel_hotspots.h"
#include "host/cli/options.h"
#include "host/module_folder.h"
#include "host/nearest_names.h"
#include "host/number_text.h"
#include "host/render/failures.h"
#include "host/render/output.h"
#include "host/panel/panel.h"
#include "host/sim/variable_catalogue.h"

namespace panelhost::panel {
namespace {

// Settings of host variables the stand-in knows, --set first, then --set-int.
void set_variables(PanelHost& host, const RenderOptions& options, std::ostream& warnings) {
  const auto apply = [&](const std::string& option, const std::string& text) {
    const SetStep step = parse_set(option, text);
    if (const auto warning = coding_warning(step)) warnings << "panelhost: warning: " << *warning << "\n";
    host.variables().set(step.id, step.value);
  };
  for (const std::string& text : options.sets) apply("--set", text);
  for (const std::string& text : options.set_ints) apply("--set-int", text);
}

std::vector<std::uint32_t> failure_keys(const RenderOptions& options) {
  std::vector<std::uint32_t> keys;
  for (const std::string& text : options.failures) {
    const auto key = parse_u32(text);
    if (!key || *key == 0 || text.starts_with('-'))
      throw UsageError(fmt::format("--fail {}: a failure key is a whole number from 1 to 4294967295", text));
    keys.push_back(*key);
  }
  return keys;
}

// A failure key that no failure table of the panel's gauges names changes
// nothing in the picture: almost certainly a slip.
void warn_unused_failures(const Panel& panel, const std::vector<std::string>& texts,
                          const std::vector<std::uint32_t>& keys, std::ostream& warnings) {
  const render::Failures named = failure_keys(panel);
  std::vector<std::string> known;
  for (const std::uint32_t key : named) known.push_back(std::to_string(key));
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (named.contains(keys[i])) continue;
    std::string hint = nearest_hint(std::to_string(keys[i]), known);
    if (hint.empty())
      hint = known.empty() ? " (no failure table of the panel names any key)"
                           : fmt::format(" (they name {})", fmt::join(known, ", "));
    warnings << fmt::format("panelhost: warning: --fail {}: no gauge on the panel names failure key {}, so it changes "
                            "nothing{}\n",
                            texts[i], keys[i], hint);
  }
}

// Every window whose ident is in `idents`, shown: a window that starts
// hidden is toggled open, one that starts shown is left as it is.
void open_windows(PanelHost& host, const Panel& panel, const std::vector<std::uint32_t>& idents) {
  const std::vector<PanelWindow>& windows = panel.layout().windows;
  for (const std::uint32_t ident : idents) {
    const auto has = [&](const PanelWindow& window) { return window.ident == ident; };
    const auto found = std::find_if(windows.begin(), windows.end(), has);
    if (found == windows.end()) {
      std::set<std::uint32_t> known;
      for (const PanelWindow& window : windows)
        if (window.ident) known.insert(*window.ident);
      throw UsageError(fmt::format("--open {}: {} has no window with ident {} ({})", ident, panel.layout().source, ident,
                                   known.empty() ? std::string("none of its windows has an ident")
                                                 : fmt::format("its idents: {}", fmt::join(known, ", "))));
    }
    if (!panel.window_shown(static_cast<std::size_t>(found - windows.begin()))) host.toggle_window(ident);
  }
}

Layout single_gauge_layout(const RenderOptions& options, const std::map<std::string, PIXSIZE>& sizes) {
  const std::string& reference = *options.gauge;
  const auto found = sizes.find(reference);
  if (found == sizes.end()) {
    std::vector<std::string> known;
    for (const auto& [name, size] : sizes) known.push_back(name);
    std::string hint = nearest_hint(reference, known);
    if (hint.empty()) hint = fmt::format(" (the modules hold {}; panelhost list names them)", counted(known.size(), "gauge"));
    throw UsageError(fmt::format("--gauge {}: no such gauge{}", reference, hint));
  }
  Layout layout;
  layout.source = "--gauge " + reference;
  PanelWindow& window = layout.windows.emplace_back();
  window.section = "Window00";
  window.size = found->second;
  GaugePlacement placement;
  placement.key = "gauge00";
  const std::size_t bang = reference.find('!');
  placement.module = reference.substr(0, bang);
  placement.gauge = reference.substr(bang + 1);
  window.gauges.push_back(placement);
  return layout;
}

// The layout `zoom` times larger: windows, their places, and every gauge's
// place and size (a gauge without a size takes its background's).
Layout zoomed(Layout layout, std::int32_t zoom, const std::map<std::string, PIXSIZE>& sizes) {
  for (PanelWindow& window : layout.windows) {
    window.size = {window.size.x * zoom, window.size.y * zoom};
    window.position = {window.position.x * zoom, window.position.y * zoom};
    for (GaugePlacement& gauge : window.gauges) {
      gauge.at = {gauge.at.x * zoom, gauge.at.y * zoom};
      if (!gauge.width) {
        const auto own = sizes.find(gauge.reference());
        if (own == sizes.end()) continue;  // the panel names the unknown gauge
        gauge.width = own->second.x;
        gauge.height = own->second.y;
      }
      gauge.width = *gauge.width * zoom;
      if (gauge.height) gauge.height = *gauge.height * zoom;
    }
  }
  return layout;
}

// One window of the layout drawn alone, shown whatever its visible flag and
// the host's record say: the window named [WindowNN] with NN = `number`.
Layout one_window(Layout layout, std::uint32_t number) {
  const std::string section = fmt::format("Window{:02}", number);
  const auto found = std::find_if(layout.windows.begin(), layout.windows.end(),
                                  [&](const PanelWindow& window) { return window_number(window.section) == number; });
  if (found == layout.windows.end()) {
    std::string known;
    for (const PanelWindow& window : layout.windows) known += (known.empty() ? "" : ", ") + window.section;
    throw UsageError(fmt::format("--window {}: {} has no [{}] (it has {})", number, layout.source, section, known));
  }
  PanelWindow window = std::move(*found);
  window.position = {0, 0};
  window.visible = true;
  window.ident.reset();
  layout.source += fmt::format(", [{}] alone", window.section);
  layout.windows = {std::move(window)};
  return layout;
}

std::string file_name(std::string text) {
  std::replace_if(text.begin(), text.end(), [](char c) { return c == '/' || c == '\\' || c == '!' || c == ' '; }, '_');
  return text;
}

}  // namespace

int run_render(const RenderOptions& given, std::ostream& out, std::ostream& warnings) {
  RenderOptions options = given;
  if (options.gauge) {
    // A module given as a file draws from that file's folder.
    const GaugeSource source = resolve_gauge(*options.gauge, "", options.modules_dir);
    options.modules_dir = source.module_file.parent_path();
    options.gauge = source.reference();
  }
  if (options.gauge && options.layout_file) throw UsageError("give --gauge or --layout, not both");
  if (options.zoom < 1 || options.zoom > 8) throw UsageError("--zoom must lie from 1 to 8");
  if (options.window && options.gauge) throw UsageError("give --gauge or --window, not both");
  if (!options.open.empty() && options.gauge) throw UsageError("give --gauge or --open, not both");
  if (!options.open.empty() && options.window)
    throw UsageError("give --window or --open, not both (--window draws its window shown)");
  const std::vector<std::uint32_t> failures = failure_keys(options);
  // A count given as -1 arrives as 2^64 - 1.
  constexpr std::size_t kMaxUpdates = 1'000'000;
  if (options.updates == 0 || options.updates > kMaxUpdates)
    throw UsageError(fmt::format("--updates must lie from 1 to {}", kMaxUpdates));
  // Modules are found in the folder, except to print a layout file.
  if (!(options.print_layout && options.layout_file)) check_module_folder(options.modules_dir);
  PanelHost host;
  // The built-in panel's gauge sizes, read once and only when needed.
  std::optional<std::map<std::string, PIXSIZE>> sizes;
  const auto gauge_sizes_once = [&]() -> const std::map<std::string, PIXSIZE>& {
    if (!sizes) sizes = gauge_sizes(host, options.modules_dir);
    return *sizes;
  };
  Layout layout = options.gauge         ? single_gauge_layout(options, gauge_sizes_once())
                  : options.layout_file ? read_layout(*options.layout_file)
                                        : arrange_default_layout(gauge_sizes_once());
  if (options.window) layout = one_window(std::move(layout), *options.window);
  // A whole panel, as written, is looked over for likely mistakes.
  std::optional<Layout> as_written;
  if (!options.gauge && !options.window) as_written = layout;
  // The layout as the designer writes it: the zoom only scales the drawing.
  if (options.print_layout) {
    out << layout_text(layout);
    return 0;
  }
  if (options.zoom != 1) layout = zoomed(std::move(layout), options.zoom, gauge_sizes_once());
  // What is drawn stays within a panel's pixels, at any zoom.
  std::uint64_t pixels = 0;
  for (const PanelWindow& window : layout.windows)
    pixels += static_cast<std::uint64_t>(window.size.x) * static_cast<std::uint64_t>(window.size.y);
  if (pixels > kMaxPanelPixels)
    throw UsageError(fmt::format("--zoom {}: the picture would hold {} pixels, more than the {} a panel may have",
                                 options.zoom, pixels, kMaxPanelPixels));
  set_variables(host, options, warnings);
  Panel panel(host, std::move(layout), options.modules_dir);
  // Each module's clicks are tried once: for the findings and the labels.
  ClickTrialCache trials;
  if (as_written) {
    const auto clicks = panel_trials(panel, trials);
    for (const Finding& finding : find_mistakes(*as_written, panel_sizes(panel, &*as_written), &clicks))
      warnings << "panelhost: warning: " << finding.text << "\n";
  }
  open_windows(host, panel, options.open);
  // In force from the first update, so the picture shows them.
  for (const std::uint32_t key : failures) host.start_failure(key);
  warn_unused_failures(panel, options.failures, failures, warnings);
  for (std::size_t i = 0; i < options.updates; ++i) panel.update();
  const std::filesystem::path path =
      !options.out.empty() ? options.out
                           : std::filesystem::path("out") /
                                 (options.gauge ? file_name(*options.gauge) + ".png" : std::string("panel.png"));
  PIXSIZE drawn = panel.size();
  if (options.hotspots) {
    const PanelMeanings meanings = panel_meanings(panel, trials);
    const render::Image picture = hotspot_picture(panel, &meanings);
    render::write_png(path, picture);
    drawn = {picture.width(), picture.height()};  // with the labels' legend under the panel
  } else {
    render::write_png(path, panel.frame());
  }
  out << fmt::format("{}: {}x{}, {}\n", path.string(), drawn.x, drawn.y, counted(panel.gauges().size(), "gauge"));
  return 0;
}

}  // namespace panelhost::panel
