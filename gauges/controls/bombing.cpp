// "Bombing Controls": an arming switch, a red and a green lamp, and two
// release buttons. Both lamps read the bomb bay doors variable on a scale whose full
// value is 16383: red once it leaves 0, green from two-thirds of full. The
// release buttons read the variable themselves (bombing_var, refreshed with
// lookup_var at each click) and send the release event only at exactly full.
// The switch sends its event on every click and then flips the lever that
// the gauge keeps; it never reads the host.
#include <cmath>

#include "gauges/controls/bombing.h"
#include "frame/element_rows.h"
#include "frame/mouse_rows.h"
#include "gauges/two_state_switch.h"
#include "frame/value_rules.h"
#include "gauges/velmar_tavrin_gauges.h"

namespace {

using namespace velmar_tavrin::bombing;

// --- The switch ---------------------------------------------------------------

// A two-state switch (two_state_switch.h) that keeps its lever and steps it
// through its transition table.
constexpr velmar_tavrin::TwoStateSwitch kArmingSwitch{
    // bitmap      position         click area   host variable  key event
    kSwitchBitmap, kSwitchPosition, kSwitchArea, 0 /* none */,  kSwitchEvent,
    // click                               steps          kept position at load  gauge
    velmar_tavrin::SwitchClick::steps,     &kSwitchClick, kInitialLever,         &bombing_gauge};

// --- Module state -------------------------------------------------------------

constinit MODULE_VAR bombing_var = frame::var(kBayVariable);

// --- Value callbacks and mouse handlers -------------------------------------

// The lever as the gauge keeps it.
double GAUGE_CALL bombing_switch_value(ELEMENT_ICON*) { return velmar_tavrin::switch_position<kArmingSwitch>; }

// Dark at 0.0 (either sign) and at a NaN.
double GAUGE_CALL bombing_red_lamp_value(ELEMENT_ICON* icon) {
  const double bay = frame::source_f64(icon);
  return bay == 0.0 || std::isnan(bay) ? 0.0 : 1.0;
}

// Dark only below the threshold: a NaN compares false and lights it.
double GAUGE_CALL bombing_green_lamp_value(ELEMENT_ICON* icon) {
  return kGreenThreshold > frame::source_f64(icon) ? 0.0 : 1.0;
}

// Both buttons: release only when the whole value field holds exactly full.
BOOL32 GAUGE_CALL bombing_button_mouse(PIXPOINT*, FLAGS32) {
  frame::lookup_var(&bombing_var);
  if (frame::var_equals(bombing_var, kFull)) frame::trigger_key_event(kReleaseEvent, 0);
  return 1;
}

// --- Failure table ----------------------------------------------------------

constexpr FAILURE_RECORD* bombing_failures = frame::no_failures<bombing_gauge>;

// --- Element records (last of the chain first) ------------------------------

using frame::kTransparent;
using frame::kTransparentErased;
using frame::next;

constinit ELEMENT_ICON bombing_green_lamp = frame::icon(
    // bitmap          position             pivot   gauge           next                      failures          flags
    {kGreenLampBitmap, kGreenLampPosition,  {0, 0}, &bombing_gauge, nullptr,                  bombing_failures, kTransparentErased},
    // source var   callback                  pictures
    kBayVariable,   bombing_green_lamp_value, kPictures);

constinit ELEMENT_ICON bombing_red_lamp = frame::icon(
    {kRedLampBitmap,   kRedLampPosition,    {0, 0}, &bombing_gauge, next<bombing_green_lamp>, bombing_failures, kTransparentErased},
    kBayVariable,   bombing_red_lamp_value,   kPictures);

// The arming switch's icon (two_state_switch.h).
constexpr ELEMENT_ICON& bombing_switch =
    velmar_tavrin::switch_icon<kArmingSwitch, bombing_switch_value, next<bombing_red_lamp>>;

constinit ELEMENT_STATIC_IMAGE bombing_panel = frame::static_image(
    {kPanelBitmap,     {0, 0},              {0, 0}, &bombing_gauge, next<bombing_switch>,     bombing_failures, kTransparent});

// --- Mouse rows -------------------------------------------------------------

MOUSERECT bombing_mouse_rects[] = {
    frame::mouse_parent({0, 0, 0, 0}, 0),
    velmar_tavrin::switch_mouse_child<kArmingSwitch>(),
    //                 box                            cursor              flags             handler
    frame::mouse_child(frame::box(kUpperButtonArea),  frame::CURSOR_HAND, MOUSE_LEFTSINGLE, bombing_button_mouse),
    frame::mouse_child(frame::box(kLowerButtonArea),  frame::CURSOR_HAND, MOUSE_LEFTSINGLE, bombing_button_mouse),
    frame::mouse_end_parent(),
    frame::mouse_end_table(),
};

}  // namespace

// --- Gauge header -----------------------------------------------------------

constinit GAUGEHDR bombing_gauge = velmar_tavrin::gauge_header(
    velmar_tavrin::bombing::kPosition, frame::root<bombing_panel>, bombing_mouse_rects);
