// "Master Battery Switch": a rotary switch with a lamp above it. The picture
// follows host variable 364; the gauge keeps the shown position in
// battery_state, and the two click halves send the one toggle key event only
// when it would move the switch away from what is shown. Only the value
// callback writes the state, so between two updates every click on the
// same half sends again; before the first update the battery counts as on.
#include <cmath>

#include "battery_switch.h"
#include "element_rows.h"
#include "mouse_rows.h"
#include "value_rules.h"
#include "velmar_tavrin_gauges.h"

namespace {

using namespace velmar_tavrin::battery_switch;

// --- Module state -------------------------------------------------------------

constinit std::uint32_t battery_state = kInitialState;

// --- Value callbacks and mouse handlers -------------------------------------

// Exactly 1.0 is on, and so is a NaN (the comparison is unordered); anything
// else, an integer-coded 1 included, is off.
double GAUGE_CALL battery_value(ELEMENT_ICON* icon) {
  const double battery = frame::source_f64(icon);
  battery_state = battery == 1.0 || std::isnan(battery) ? kOn : kOff;
  return battery_state;
}

// A click on a half sends the toggle only from the position that half leads
// away from; it leaves the state to the next update.
template <const ClickArea& Area>
BOOL32 GAUGE_CALL battery_half_mouse(PIXPOINT*, FLAGS32) {
  if (battery_state == Area.sends_from) frame::trigger_key_event(kToggleEvent, 0);
  return 1;
}

constexpr MOUSE_HANDLER battery_on_mouse = battery_half_mouse<kOnArea>;
constexpr MOUSE_HANDLER battery_off_mouse = battery_half_mouse<kOffArea>;

// --- Failure table ----------------------------------------------------------

constexpr FAILURE_RECORD* battery_failures = frame::no_failures<battery_switch_gauge>;

// --- Element records (last of the chain first) ------------------------------

using frame::kTransparent;
using frame::kTransparentErased;
using frame::next;

constinit ELEMENT_ICON battery_switch_icon = frame::icon(
    // bitmap       position  pivot   gauge                  next                       failures          flags
    {kSwitchBitmap, {0, 0},   {0, 0}, &battery_switch_gauge, nullptr,                   battery_failures, kTransparentErased},
    // source var       callback        pictures
    kBatteryVariable,   battery_value,  kSwitchPictures);

constinit ELEMENT_STATIC_IMAGE battery_plate = frame::static_image(
    {kPlateBitmap,  {0, 0},   {0, 0}, &battery_switch_gauge, next<battery_switch_icon>, battery_failures, kTransparent});

// --- Mouse rows -------------------------------------------------------------

MOUSERECT battery_mouse_rects[] = {
    frame::mouse_parent({0, 0, 0, 0}, kHelpId),
    //                 box                    cursor           flags             handler
    frame::mouse_child(frame::box(kOnArea),   kOnArea.cursor,  MOUSE_LEFTSINGLE, battery_on_mouse),
    frame::mouse_child(frame::box(kOffArea),  kOffArea.cursor, MOUSE_LEFTSINGLE, battery_off_mouse),
    frame::mouse_end_parent(),
    frame::mouse_end_table(),
};

}  // namespace

// --- Gauge header -----------------------------------------------------------

constinit GAUGEHDR battery_switch_gauge = velmar_tavrin::gauge_header(
    velmar_tavrin::battery_switch::kPosition, frame::root<battery_plate>, battery_mouse_rects);
