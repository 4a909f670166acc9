// "Master Battery Switch": a rotary switch with a lamp above it. The picture
// follows the master battery variable; the gauge keeps the shown position,
// and the two click halves send the one toggle key event only when it would
// move the switch away from what is shown. Only the value callback writes
// the position, so between two updates every click on the same half sends
// again; before the first update the battery counts as on.
#include <cmath>

#include "gauges/controls/battery_switch.h"
#include "frame/element_rows.h"
#include "frame/mouse_rows.h"
#include "gauges/two_state_switch.h"
#include "frame/value_rules.h"
#include "gauges/velmar_tavrin_gauges.h"

namespace {

using namespace velmar_tavrin::battery_switch;
using velmar_tavrin::switch_position;

// --- The switch ---------------------------------------------------------------

// One two-state switch (two_state_switch.h) over the whole gauge, clicked in
// halves.
constexpr velmar_tavrin::TwoStateSwitch kBattery{
    // bitmap      position  click area      host variable     key event
    kSwitchBitmap, {0, 0},   {0, 0, 128, 128}, kBatteryVariable, kToggleEvent,
    // click                               steps    kept position at load  gauge
    velmar_tavrin::SwitchClick::halves,    nullptr, kInitialState,         &battery_switch_gauge};

// --- Value callbacks and mouse handlers -------------------------------------

// Exactly 1.0 is on, and so is a NaN (the comparison is unordered); anything
// else, an integer-coded 1 included, is off. The switch keeps what it shows.
double GAUGE_CALL battery_value(ELEMENT_ICON* icon) {
  const double battery = frame::source_f64(icon);
  switch_position<kBattery> = battery == 1.0 || std::isnan(battery) ? kOn : kOff;
  return switch_position<kBattery>;
}

// --- Element records (last of the chain first) ------------------------------

constinit ELEMENT_STATIC_IMAGE battery_plate = frame::static_image(
    // bitmap      position  pivot   gauge                  next
    {kPlateBitmap, {0, 0},   {0, 0}, &battery_switch_gauge, frame::next<velmar_tavrin::switch_icon<kBattery, battery_value>>,
     // failures                                flags
     frame::no_failures<battery_switch_gauge>, frame::kTransparent});

// --- Mouse rows -------------------------------------------------------------

MOUSERECT battery_mouse_rects[] = {
    frame::mouse_parent({0, 0, 0, 0}, kHelpId),
    velmar_tavrin::switch_half_mouse_child<kBattery, kOnArea>(),
    velmar_tavrin::switch_half_mouse_child<kBattery, kOffArea>(),
    frame::mouse_end_parent(),
    frame::mouse_end_table(),
};

}  // namespace

// --- Gauge header -----------------------------------------------------------

constinit GAUGEHDR battery_switch_gauge = velmar_tavrin::gauge_header(
    velmar_tavrin::battery_switch::kPosition, frame::root<battery_plate>, battery_mouse_rects);
