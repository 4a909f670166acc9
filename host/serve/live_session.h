// What the live panel's files share: one loaded panel (its session), and
// the answers more than one of them gives (a host value, a cursor, the
// variables the panel's gauges read, as the page shows them).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/serve/live_panel.h"
#include "host/panel/panel.h"
#include "host/panel_host.h"
#include "host/sim/sim_model.h"

namespace panelhost::serve {

// One loaded panel: its own host (made current while it lives), the model
// answering its key events, and the panel itself, from the copies in
// `folder`.
struct LivePanel::Session {
  std::filesystem::path folder;
  PanelHost host;
  sim::SimModel model{host};
  std::unique_ptr<panel::Panel> panel;
  std::vector<bool> shown;  // windows as last sent
  std::map<std::uint32_t, bool> windows;  // the host's open/closed record as last sent

  explicit Session(std::filesystem::path copies) : folder(std::move(copies)) {}
};

// A host value for the page: the number and its text.
nlohmann::json value_json(const HostValue& value);

// The CSS cursor the page shows for a mouse row's cursor number.
std::string cursor_css(std::int32_t cursor);

// The span of values a variable takes on the panel's gauges.
struct VariableRange {
  double low = std::numeric_limits<double>::infinity();
  double high = -std::numeric_limits<double>::infinity();
  void take(double value) {
    if (!std::isfinite(value)) return;
    low = std::min(low, value);
    high = std::max(high, value);
  }
};

// The variables the panel's gauges read, with a range taken from what the
// gauges show: a needle's calibration values, a moving image's range, an
// icon's pictures; a plain 0 to 1 where nothing says more.
std::map<std::uint32_t, VariableRange> variables_read(panel::Panel& panel);

}  // namespace panelhost::serve
