// A panel's click areas as the hotspot picture and the live page show them:
// every mouse rectangle of every shown gauge where a click reaches it, in
// panel pixels, with what a click there does (found by the click trials)
// and where its label goes. Both draw labels by this one placement, so the
// picture and the page agree.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "host/panel/click_trials.h"
#include "host/panel/panel.h"
#include "host/render/hotspots.h"

namespace panelhost::panel {

// What each row of each gauge does, by MODULE!GAUGE NAME and row.
using PanelMeanings = std::map<std::string, std::map<std::size_t, RowMeaning>>;

// Tries the clicks of the panel's gauges through `cache` (one trial
// process per module not tried yet).
PanelMeanings panel_meanings(const Panel& panel, ClickTrialCache& cache);

struct PanelHotspot {
  std::size_t gauge = 0;  // in panel.gauges()
  render::Hotspot spot;
  Panel::Rect part{};  // the part of the box a click reaches, panel pixels
  std::string does;    // what a click does, for a tried child row
};

struct PanelHotspots {
  std::vector<PanelHotspot> spots;
  std::vector<render::LabelRequest> requests;  // one per spot
  render::LabelPlan labels;                    // one placement per spot
};

// The click areas of the shown gauges. A box split by a window shown over
// it has a part each, and the largest part carries its label. A child
// row's label is what a click does in brief ("fuel selector: both
// tanks"), or its cursor where that does not fit; a parent's its help id.
// `meanings`: null to label children by their cursors alone.
PanelHotspots panel_hotspots(const Panel& panel, const PanelMeanings* meanings);

// The legend's lines: one per label that stands in for a longer one, then
// one per label left out for want of room, naming it.
std::vector<std::string> hotspot_legend(const PanelHotspots& found);

// The panel picture with every click area outlined and labelled, and the
// legend of the labels that stand in for longer ones under it (the picture
// grows by its height).
render::Image hotspot_picture(Panel& panel, const PanelMeanings* meanings);

}  // namespace panelhost::panel
