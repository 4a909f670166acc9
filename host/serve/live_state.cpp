// The live panel's state as JSON for the page: its size, gauges, mouse
// rectangles where a click reaches them, variables with their ranges,
// windows, modules, and the layout file's problem while it has one.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "host/element_kinds.h"
#include "host/panel/panel_hotspots.h"
#include "host/serve/live_session.h"
#include "host/number_text.h"
#include "host/sim/variable_catalogue.h"

namespace panelhost::serve {

std::string cursor_css(std::int32_t cursor) {
  // The host's choice of shapes for the cursor numbers the rows name.
  switch (cursor) {
    case 0: return "default";
    case 1: return "n-resize";
    case 2: return "s-resize";
    case 3: return "w-resize";
    case 4: return "e-resize";
    case 5: return "pointer";
    case 6: return "crosshair";
    case 7: return "grab";
    default: return "default";
  }
}

nlohmann::json value_json(const HostValue& value) {
  if (value.integer_coded) return {{"value", value.u32}, {"text", std::to_string(value.u32)}};
  return {{"value", double_json(value.f64)}, {"text", double_text(value.f64)}};
}

namespace {

// What an element's record says of the values its variable takes beyond the
// axis's own bounds: a needle's calibration rows, an icon's pictures.
template <typename Element>
void take_own_range(VariableRange&, const Element&) {}

void take_own_range(VariableRange& range, const ELEMENT_NEEDLE& needle) {
  if (needle.nonlinearity)
    for (std::uint32_t r = 0; r < needle.nonlinearity_rows && r < 256; ++r) range.take(needle.nonlinearity[r].value);
}

void take_own_range(VariableRange& range, const ELEMENT_ICON& icon) {
  range.take(0.0);
  if (icon.picture_count > 0) range.take(static_cast<double>(icon.picture_count - 1));
}

}  // namespace

std::map<std::uint32_t, VariableRange> variables_read(panel::Panel& panel) {
  std::map<std::uint32_t, VariableRange> read;
  for (const panel::PlacedGauge& placed : panel.gauges()) {
    for (const ElementNode& node : placed.gauge->elements()) {
      visit_element(
          static_cast<const ELEMENT_HEADER*>(node.element),
          [&](const auto* record, auto kind) {
            for (const auto& axis : kind.axes) {
              const MODULE_VAR& var = record->*axis.variable;
              if (var.id == 0) continue;
              VariableRange& range = read[var.id];
              if (axis.minimum) range.take(record->*axis.minimum);
              if (axis.maximum) range.take(record->*axis.maximum);
              take_own_range(range, *record);
            }
          },
          [] {});
    }
    // What the gauge's code looks up itself: no record says its span.
    for (const std::uint32_t id : placed.gauge->looked_up()) read.try_emplace(id);
  }
  return read;
}

nlohmann::json LivePanel::state() const {
  std::lock_guard lock(mutex_);
  Session& session = *session_;
  panel::Panel& panel = *session.panel;
  nlohmann::json gauges = nlohmann::json::array();
  nlohmann::json hotspots = nlohmann::json::array();
  for (std::size_t i = 0; i < panel.gauges().size(); ++i) {
    const panel::PlacedGauge& placed = panel.gauges()[i];
    const bool shown = panel.window_shown(placed.window);
    gauges.push_back({{"index", i},
                      {"reference", placed.placement->reference()},
                      {"window", placed.window},
                      {"shown", shown},
                      {"x", placed.origin.x},
                      {"y", placed.origin.y},
                      {"width", placed.size.x},
                      {"height", placed.size.y}});
  }
  // Where a click reaches each area, what it does, and its label as the
  // hotspot picture places it (panel pixels; the page scales them).
  const panel::PanelHotspots found = panel::panel_hotspots(panel, &meanings_);
  for (std::size_t s = 0; s < found.spots.size(); ++s) {
    const panel::PanelHotspot& entry = found.spots[s];
    const render::LabelPlacement& label = found.labels.placements[s];
    nlohmann::json label_json;  // null: no label for this part
    if (label.kind == render::LabelPlacement::Kind::label || label.kind == render::LabelPlacement::Kind::marker)
      label_json = {{"text", label.text},
                    {"marker", label.kind == render::LabelPlacement::Kind::marker},
                    {"x", label.box.x},
                    {"y", label.box.y},
                    {"width", label.box.width},
                    {"height", label.box.height},
                    {"text_x", label.text_x},
                    {"baseline", label.baseline},
                    {"font_size", render::kLabelFontSize}};
    hotspots.push_back({{"gauge", entry.gauge},
                        {"row", entry.spot.row},
                        {"parent", entry.spot.parent},
                        {"x", entry.part.x},
                        {"y", entry.part.y},
                        {"width", entry.part.width},
                        {"height", entry.part.height},
                        {"label", entry.spot.label()},
                        {"label_box", std::move(label_json)},
                        {"does", entry.does.empty() ? nlohmann::json() : nlohmann::json(entry.does)},
                        {"cursor", cursor_css(entry.spot.cursor)},
                        {"mouse_flags", fmt::format("{:#x}", entry.spot.mouse_flags)}});
  }
  nlohmann::json variables = nlohmann::json::array();
  for (const auto& [id, range] : variables_read(panel)) {
    const auto info = sim::find_variable(id);
    const HostValue value = session.host.variables().get(id);
    VariableRange shown_range = range;
    if (!(shown_range.low < shown_range.high)) {
      shown_range.take(0.0);
      shown_range.take(1.0);
    }
    // The catalogue's span where it has one: what a person would set.
    const auto scale = sim::variable_scale(id);
    if (scale) {
      shown_range.take(scale->low);
      shown_range.take(scale->high);
    }
    shown_range.take(value.number());
    nlohmann::json entry = value_json(value);
    entry["unit"] = scale ? std::string(scale->unit) : "";
    entry["id"] = id;
    entry["name"] = info ? std::string(info->name) : "(not in the simulator model)";
    entry["known"] = info.has_value();
    entry["integer_coded"] = info ? info->integer_coded : value.integer_coded;
    entry["low"] = shown_range.low;
    entry["high"] = shown_range.high;
    variables.push_back(std::move(entry));
  }
  nlohmann::json windows = nlohmann::json::array();
  for (std::size_t w = 0; w < panel.layout().windows.size(); ++w) {
    const panel::PanelWindow& window = panel.layout().windows[w];
    nlohmann::json entry = {{"index", w}, {"title", window.title.empty() ? window.section : window.title},
                            {"shown", panel.window_shown(w)}};
    if (window.ident) {
      entry["id"] = *window.ident;
      entry["open"] = session.host.window_open(*window.ident);
    }
    entry["placed"] = true;
    windows.push_back(std::move(entry));
  }
  // Windows the gauges toggled that this layout does not place: their
  // record is kept and shown, though there is nothing to draw.
  for (const auto& [window_id, open] : session.host.windows()) {
    const std::uint32_t id = window_id;  // a binding of its own, for the lambda
    const auto& placed = panel.layout().windows;
    if (std::any_of(placed.begin(), placed.end(), [&](const auto& w) { return w.ident == id; })) continue;
    windows.push_back({{"id", id}, {"title", fmt::format("window {}", id)}, {"shown", false}, {"open", open},
                       {"placed", false}});
  }
  nlohmann::json modules = nlohmann::json::array();
  for (const ModuleFile& file : module_files_) modules.push_back({{"name", file.name}, {"path", file.path.string()}});
  return {{"width", panel.size().x},
          {"height", panel.size().y},
          {"layout", panel.layout().source == "default layout" ? "built-in layout" : panel.layout().source},
          {"rate", options_.rate},
          {"paused", paused_},
          {"generation", generation_},
          {"state_generation", state_generation_},
          {"reloads", reloads_},
          // Why the layout file's newest text is not the one running, or null.
          {"layout_problem", layout_problem_ ? nlohmann::json(*layout_problem_) : nlohmann::json()},
          {"gauges", std::move(gauges)},
          {"hotspots", std::move(hotspots)},
          {"variables", std::move(variables)},
          {"windows", std::move(windows)},
          {"modules", std::move(modules)},
          {"warnings", warnings_}};
}

}  // namespace panelhost::serve
