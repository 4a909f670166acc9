// The live panel's answers to the page's requests: mouse events and hover
// in panel pixels, variable settings, window toggles.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "host/serve/live_session.h"
#include "host/mouse_dispatch.h"
#include "host/number_text.h"
#include "host/sim/variable_catalogue.h"

namespace panelhost::serve {

namespace {

// Points are accepted from -1048576 to 1048576 on each axis, that is 2^20 pixels either way from
// the panel's corner.
constexpr std::int32_t kMaxCoordinate = 1 << 20;

// Refuses a point far outside any panel, whatever its coordinates: compared
// as they are, never negated (-2^31 has no positive twin).
void check_point(std::int32_t x, std::int32_t y) {
  // Both ends are inclusive: 1048576 passes and 1048577 is refused, and the same holds on the
  // negative side.
  const auto far = [](std::int32_t at) { return at < -kMaxCoordinate || at > kMaxCoordinate; };
  if (far(x) || far(y))
    throw RequestError(422, fmt::format("point ({}, {}) is far outside the panel: at most {} pixels from its corner",
                                        x, y, kMaxCoordinate));
}

// Gives the value as a 32-bit host integer only when it is a whole number from 0 to 4294967295;
// nlohmann keeps unsigned, signed and floating JSON numbers as separate kinds, so each has its own
// branch, and strings, booleans or null give nothing.
std::optional<std::uint32_t> whole_u32(const nlohmann::json& value) {
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    // 4294967296 is one past the largest and is refused rather than wrapping to 0.
    if (number <= std::numeric_limits<std::uint32_t>::max()) return static_cast<std::uint32_t>(number);
    return std::nullopt;
  }
  if (value.is_number_integer()) {
    const auto number = value.get<std::int64_t>();
    // A negative integer such as -1 is refused here rather than cast to 4294967295.
    if (number >= 0 && number <= std::numeric_limits<std::uint32_t>::max()) return static_cast<std::uint32_t>(number);
    return std::nullopt;
  }
  if (value.is_number_float()) {
    const double number = value.get<double>();
    // 3.0 passes and becomes 3; 3.5 fails the floor test, and NaN fails every comparison, so both
    // fall through to nothing.
    if (number >= 0 && number <= std::numeric_limits<std::uint32_t>::max() && number == std::floor(number))
      return static_cast<std::uint32_t>(number);
  }
  return std::nullopt;
}

}  // namespace

// The point is checked before the lock is taken, so a refused point returns at once and leaves
// drag_gauge_ as it was. A release calls no gauge handler: it only clears the drag, and "released"
// says whether a press had chosen a gauge.
nlohmann::json LivePanel::mouse(std::int32_t x, std::int32_t y, MouseAction action) {
  check_point(x, y);
  std::lock_guard lock(mutex_);
  Session& session = *session_;
  nlohmann::json answer = {{"x", x}, {"y", y}};
  if (action == MouseAction::release) {
    answer["released"] = drag_gauge_.has_value();
    drag_gauge_.reset();
    return answer;
  }
  std::optional<std::size_t> index;
  if (action == MouseAction::drag) {
    index = drag_gauge_;
    if (!index) {
      answer["gauge"] = nullptr;
      answer["message"] = "no drag in progress: press on a gauge first";
      return answer;
    }
  } else {
    // A press records whatever it finds, so a press on empty panel clears the earlier drag target;
    // a right click looks up its gauge the same way but leaves the drag target alone.
    const auto at = session.panel->mouse_at(x, y);
    if (at) index = at->gauge;
    if (action == MouseAction::press) drag_gauge_ = index;
    if (!index) {
      answer["gauge"] = nullptr;
      answer["message"] = fmt::format("no gauge at ({}, {})", x, y);
      return answer;
    }
  }
  // The gauge-relative point comes from the gauge the index names, not from the lookup's own
  // point, so a drag reports coordinates relative to the gauge the press chose.
  panel::PlacedGauge& placed = session.panel->gauges()[*index];
  const PIXPOINT point = session.panel->gauge_point(placed, x, y);
  // Releases returned earlier, so only press, drag and right click reach here, and the last branch
  // is the right click.
  const FLAGS32 flags = action == MouseAction::press  ? MOUSE_LEFTSINGLE
                        : action == MouseAction::drag ? MOUSE_LEFTDRAG
                                                      : MOUSE_RIGHTSINGLE;
  const MouseOutcome outcome = session.host.mouse(*placed.gauge, point, flags);
  answer["gauge"] = placed.placement->reference();
  answer["point"] = {point.x, point.y};
  answer["handled"] = outcome.handled;
  if (outcome.handled) {
    answer["row"] = outcome.row;
    answer["result"] = outcome.result;
  } else {
    answer["message"] = "no mouse rectangle of the gauge takes this event there";
  }
  // Key events are listed even when no rectangle handled the event; the array may be empty.
  nlohmann::json events = nlohmann::json::array();
  for (const KeyEvent& event : outcome.key_events) events.push_back({{"id", event.id}, {"value", event.value}});
  answer["key_events"] = std::move(events);
  // A window opened or closed shows at once; while paused, key events do
  // too (pictures of gauges wait for a step).
  if (paused_ || !outcome.window_toggles.empty()) publish_locked(false);
  return answer;
}

// Read-only: it uses the point mouse_at reports, so the answer is relative to the gauge under the
// pointer, and it never touches the drag.
nlohmann::json LivePanel::hover(std::int32_t x, std::int32_t y) const {
  check_point(x, y);
  std::lock_guard lock(mutex_);
  const panel::Panel& panel = *session_->panel;
  nlohmann::json answer = {{"x", x}, {"y", y}, {"gauge", nullptr}, {"cursor", "default"}};
  const auto at = panel.mouse_at(x, y);
  if (!at) return answer;
  const panel::PlacedGauge& placed = panel.gauges()[at->gauge];
  const PIXPOINT point = at->point;
  answer["gauge"] = placed.placement->reference();
  answer["point"] = {point.x, point.y};
  const auto rows = placed.gauge->mouse_rows();
  // The help id is written in hex, for example 0x1a, and only when the chosen row's id is nonzero.
  const auto parent = help_parent(rows, placed.gauge->size(), point);
  if (parent && rows[parent->row].help_id) answer["help_id"] = fmt::format("{:#x}", rows[parent->row].help_id);
  // The row a click there reaches, by the rule dispatch follows: a row
  // whose flags take no click is not named.
  if (const auto target = panel.mouse_target(placed, point, kClickFlags)) {
    const MOUSERECT& row = rows[target->row];
    answer["row"] = target->row;
    answer["cursor_number"] = row.cursor;
    answer["cursor"] = cursor_css(row.cursor);
    answer["mouse_flags"] = fmt::format("{:#x}", row.mouse_flags);
    if (row.key_event_id) answer["key_event"] = sim::key_event_label(row.key_event_id);
    // What a click there does, as the click trials found it.
    if (const auto gauge = meanings_.find(placed.placement->reference()); gauge != meanings_.end())
      if (const auto meaning = gauge->second.find(target->row); meaning != gauge->second.end())
        answer["does"] = meaning->second.full;
  }
  return answer;
}

// The variable lookup and the value check happen before the lock, so a refused request never
// touches the host.
nlohmann::json LivePanel::set_variable(std::uint32_t id, const nlohmann::json& value) {
  const auto info = sim::find_variable(id);
  if (!info) throw RequestError(404, fmt::format("unknown variable {}: the simulator model has no such variable", id));
  HostValue host_value;
  if (info->integer_coded) {
    const auto number = whole_u32(value);
    if (!number)
      throw RequestError(422, fmt::format("variable {} ({}) is integer-coded: give a whole number from 0 to 4294967295, "
                                          "not {}",
                                          id, info->name, value.dump()));
    // An integer-coded value is stored as {true, 0.0, n}; a float is stored as {false, d, 0}.
    host_value = {true, 0.0, *number};
  } else if (value.is_number()) {
    host_value = {false, value.get<double>(), 0};
  } else if (value.is_string() && (value == "nan" || value == "inf" || value == "-inf")) {
    // Only the three exact strings reach this line; a numeric string such as "1.5" is refused
    // below.
    host_value = {false, *parse_double(value.get<std::string>()), 0};
  } else {
    throw RequestError(422, fmt::format("variable {} ({}): {} is not a number (give a number, or \"nan\", \"inf\", "
                                        "\"-inf\")",
                                        id, info->name, value.dump()));
  }
  std::lock_guard lock(mutex_);
  session_->host.variables().set(id, host_value);
  // While paused the setting is published at once; otherwise the next update carries it out.
  if (paused_) publish_locked(false);
  return {{"id", id}, {"name", info->name}, {"set", value_json(host_value)}};
}

nlohmann::json LivePanel::toggle_window(std::uint32_t id) {
  std::lock_guard lock(mutex_);
  const auto& windows = session_->panel->layout().windows;
  // An id is accepted if the layout places a window with it or the host already knows one a gauge
  // toggled; any other id gets 404 and nothing changes.
  const bool known = std::any_of(windows.begin(), windows.end(), [&](const auto& w) { return w.ident == id; });
  if (!known && !session_->host.windows().contains(id))
    throw RequestError(404, fmt::format("no panel window with id {}: the layout places none and no gauge toggled one", id));
  session_->host.toggle_window(id);
  // Unlike a variable setting, a toggle is published whether paused or not, and the answer reports
  // the window's state after the toggle.
  publish_locked(false);
  return {{"id", id}, {"open", session_->host.window_open(id)}};
}

}  // namespace panelhost::serve
