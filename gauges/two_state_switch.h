// The one definition behind every two-state switch of Velmar_Tavrin (the
// master battery switch, the bombing panel's arming switch, the autopilot's
// four switches): an icon of two pictures, off and on, and a click area over
// it that sends the switch's key event.
//
// A gauge states each switch's differences as a TwoStateSwitch row and names
// the value callback of its picture; the switch's icon record
// (`switch_icon<row, callback>`), its click handler and its mouse row
// (`switch_mouse_child<row>`, or `switch_half_mouse_child<row, half>` for each
// half of a switch clicked in halves) follow, by what a click does:
//
//   SwitchClick   a click                                   the callback shows
//   sends         sends the event, every time               the host's variable
//   steps         sends the event, then steps the kept      the kept position
//                 position through the row's table
//                 (click_step.h)
//   halves        sends the event from a half only away     the host's variable, and
//                 from the kept position                    keeps the position it shows
//
// A switch that keeps its position keeps it in `switch_position<row>`, from
// the row's initial position on.
#pragma once

#include <cstdint>

#include "gauges/click_step.h"
#include "frame/element_rows.h"
#include "frame/gauge_facts.h"
#include "frame/mouse_rows.h"

namespace velmar_tavrin {

inline constexpr std::uint32_t kSwitchPictures = 2;  // off, on

// What a click does (see the table above).
enum class SwitchClick { sends, steps, halves };

struct TwoStateSwitch {
  std::uint32_t bitmap;   // kSwitchPictures pictures from here: off, on
  PIXPOINT position;      // top-left corner on the gauge
  frame::Box area;        // where a click lands (a switch clicked in halves: both)
  std::uint32_t variable; // the picture's source variable; 0: it shows the kept position
  std::uint32_t event;    // the key event a click sends (a stepping switch: its table's)
  SwitchClick click;
  const ClickTransition<std::uint32_t> (*steps)[2];  // a stepping switch's table; else null
  std::uint32_t initial;  // the kept position at load (a switch that keeps one)
  GAUGEHDR* gauge;
};

// --- Module state -------------------------------------------------------------

// Like every piece of module state and every handler below, local to the
// gauge's file.
template <TwoStateSwitch S>
static constinit std::uint32_t switch_position = S.initial;

// --- Value callbacks and mouse handlers -------------------------------------

// The event first, then the position the row leads to.
template <TwoStateSwitch S>
static BOOL32 GAUGE_CALL switch_step_mouse(PIXPOINT*, FLAGS32) {
  if (const ClickTransition<std::uint32_t>* row = click_step(*S.steps, switch_position<S>)) {
    frame::trigger_key_event(row->sends, 0);
    switch_position<S> = row->after;
  }
  return 1;
}

// A half sends the event only from the position it leads away from; it
// leaves the position to the next update.
template <TwoStateSwitch S, std::uint32_t From>
static BOOL32 GAUGE_CALL switch_half_mouse(PIXPOINT*, FLAGS32) {
  if (switch_position<S> == From) frame::trigger_key_event(S.event, 0);
  return 1;
}

// --- Element record -------------------------------------------------------------

// The switch's icon, its chain going on with `Next` (null: the last element),
// its picture from `Value`.
template <TwoStateSwitch S, ICON_CALLBACK Value, ELEMENT_HEADER** Next = nullptr>
constinit ELEMENT_ICON switch_icon = frame::icon(
    // bitmap  position    pivot   gauge    next  failures                        flags
    {S.bitmap, S.position, {0, 0}, S.gauge, Next, frame::no_failures<*S.gauge>, frame::kTransparentErased},
    // source var  callback  pictures
    S.variable,    Value,    kSwitchPictures);

// --- Mouse rows -------------------------------------------------------------

// The switch's click area answers a left click.
template <TwoStateSwitch S>
constexpr MOUSERECT switch_mouse_child() {
  static_assert(S.click != SwitchClick::halves, "a switch clicked in halves has a row for each half");
  if constexpr (S.click == SwitchClick::steps)
    return frame::mouse_child(S.area, frame::CURSOR_HAND, MOUSE_LEFTSINGLE, switch_step_mouse<S>);
  else
    return frame::mouse_child(S.area, frame::CURSOR_HAND, MOUSE_LEFTSINGLE, frame::send_event_mouse<S.event>);
}

// One half of a switch clicked in halves: its box and cursor, and the
// position from which a click there sends the event (`Half.sends_from`).
template <TwoStateSwitch S, const auto& Half>
constexpr MOUSERECT switch_half_mouse_child() {
  static_assert(S.click == SwitchClick::halves);
  return frame::mouse_child(frame::box(Half), Half.cursor, MOUSE_LEFTSINGLE, switch_half_mouse<S, Half.sends_from>);
}

}  // namespace velmar_tavrin
