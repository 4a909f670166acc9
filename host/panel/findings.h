// What is legal in a panel layout but almost certainly a mistake, each found
// thing one line naming the layout line, the window and the gauges:
//
//  - overlap: a gauge drawn over another in one window (the one placed
//    later is on top), so part of the one below is neither seen nor
//    clicked;
//  - window-never-toggled: a window with an ident that no click on the
//    panel opens or closes;
//  - toggle-without-window: a click area that toggles a window id no
//    window of the layout has;
//  - never-shown: a window that starts hidden and that no click opens, so
//    its gauges can never be seen;
//  - click-fails: a click area whose handler crashes or hangs when tried,
//    or a gauge that could not be tried;
//  - title-without-window: a [Window Titles] line for a window the layout
//    has no section for;
//  - title-digits: a title line that names its window with its number
//    written otherwise (Window1 for [Window01]).
//
// What clicks do comes from click trials (click_trials.h); without them the
// findings about clicks are left out, the rest stand on the layout alone.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/panel/click_trials.h"
#include "host/panel/layout.h"

namespace panelhost::panel {

class Panel;

struct Finding {
  std::string kind;                 // as listed above
  std::size_t line = 0;             // the layout line it names; 0 for none
  std::string window;               // the window section, or "[Window Titles]"
  std::vector<std::string> gauges;  // MODULE!GAUGE NAME of each gauge it names
  std::string text;                 // the whole line: "FILE:LINE: [Window00]: ..."
};

// `sizes`: each gauge's size on the panel by MODULE!GAUGE NAME; a gauge
// missing there counts with its placement's width and height when it gives
// both, and is left out of the overlaps otherwise. `trials`: each gauge's
// click trials by MODULE!GAUGE NAME, or null to leave out what clicks do.
std::vector<Finding> find_mistakes(const Layout& layout, const std::map<std::string, PIXSIZE>& sizes,
                                   const std::map<std::string, const GaugeTrials*>* trials);

// The findings of a built panel: its gauges' sizes, and their click trials
// made through `cache` (one trial process per module not yet tried).
std::vector<Finding> panel_findings(const Panel& panel, ClickTrialCache& cache);
// Its parts: each placed gauge's drawn size, and its click trials, by
// MODULE!GAUGE NAME. The sizes as `as_written` places the panel's gauges
// (the panel's own layout for none), for a panel drawn from a layout
// changed after it was written (enlarged).
std::map<std::string, PIXSIZE> panel_sizes(const Panel& panel, const Layout* as_written = nullptr);
std::map<std::string, const GaugeTrials*> panel_trials(const Panel& panel, ClickTrialCache& cache);

nlohmann::json findings_json(const std::vector<Finding>& findings);

}  // namespace panelhost::panel
