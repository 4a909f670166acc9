// Row builders for mouse rectangle tables, so a table reads as its rows.
#pragma once

#include <array>

#include "frame/gauge_facts.h"
#include "frame/gauge_records.h"
#include "frame/panel_services.h"

namespace frame {

constexpr MOUSERECT mouse_parent(Box box, std::uint32_t help_id) {
  return {MOUSE_RECT_PARENT, box.x, box.y, box.width, box.height, CURSOR_NONE, help_id, 0, 0, nullptr, nullptr};
}

constexpr MOUSERECT mouse_child(Box box, std::int32_t cursor, FLAGS32 mouse_flags, MOUSE_HANDLER handler) {
  return {MOUSE_RECT_CHILD, box.x, box.y, box.width, box.height, cursor, 0, mouse_flags, 0, handler, nullptr};
}

constexpr MOUSERECT mouse_end_parent() {
  return {MOUSE_RECT_END_PARENT, 0, 0, 0, 0, CURSOR_NONE, 0, 0, 0, nullptr, nullptr};
}

constexpr MOUSERECT mouse_end_table() {
  return {MOUSE_RECT_EOL, 0, 0, 0, 0, CURSOR_NONE, 0, 0, 0, nullptr, nullptr};
}

// The mouse table of a gauge that only shows its tooltip: one parent
// rectangle over the whole gauge (a zero size covers the gauge) and nothing
// in it.
constexpr std::array<MOUSERECT, 3> tooltip_only_mouse(std::uint32_t help_id) {
  return {mouse_parent({0, 0, 0, 0}, help_id), mouse_end_parent(), mouse_end_table()};
}

// Cursor numbers the host shows over child rectangles.
inline constexpr std::int32_t CURSOR_HAND = 5;

// The handler of a click area that only asks the host for `Event`, with the
// value 0. It reads neither the point nor the flags, and returns TRUE.
template <std::uint32_t Event>
BOOL32 GAUGE_CALL send_event_mouse(PIXPOINT*, FLAGS32) {
  trigger_key_event(Event, 0);
  return 1;
}

}  // namespace frame
