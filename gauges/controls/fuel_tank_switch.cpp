// "Fuel Tank Switch": a four-position tank selector. The knob picture follows
// the host's tank selection, a variable delivered integer-coded; four
// click areas, one beside each mark, ask the host for a selection with a key
// event. The gauge keeps no state: the picture changes only once the host has
// acted on the event.
#include "gauges/controls/fuel_tank_switch.h"

#include "frame/element_rows.h"
#include "frame/mouse_rows.h"
#include "gauges/velmar_tavrin_gauges.h"

namespace {

using namespace velmar_tavrin::fuel_tank_switch;

// --- Value callbacks and mouse handlers -------------------------------------

// The tank selection is integer-coded: read its low 32 bits, never the float.
double GAUGE_CALL fuel_selector_value(ELEMENT_ICON* icon) {
  const std::uint32_t code = module_var_u32(icon->source_var);
  for (const Selection& selection : kSelections)
    if (selection.code == code) return selection.picture;
  return kUnmarkedPicture;
}

constexpr MOUSE_HANDLER fuel_selector_top_mouse = frame::send_event_mouse<kTopArea.selection.event>;
constexpr MOUSE_HANDLER fuel_selector_left_mouse = frame::send_event_mouse<kLeftArea.selection.event>;
constexpr MOUSE_HANDLER fuel_selector_right_mouse = frame::send_event_mouse<kRightArea.selection.event>;
constexpr MOUSE_HANDLER fuel_selector_bottom_mouse = frame::send_event_mouse<kBottomArea.selection.event>;

// --- Failure table ----------------------------------------------------------

constexpr FAILURE_RECORD* fuel_tank_switch_failures = frame::no_failures<fuel_tank_switch_gauge>;

// --- Element records (last of the chain first) ------------------------------

using frame::kTransparent;
using frame::kTransparentErased;
using frame::next;

constinit ELEMENT_ICON fuel_selector_knob = frame::icon(
    // bitmap     position  pivot   gauge                    next                     failures                   flags
    {kKnobBitmap, {0, 0},   {0, 0}, &fuel_tank_switch_gauge, nullptr,                 fuel_tank_switch_failures, kTransparentErased},
    // source var         callback             pictures
    kSelectionVariable,   fuel_selector_value, kKnobPictures);

constinit ELEMENT_STATIC_IMAGE fuel_selector_dial = frame::static_image(
    {kDialBitmap, {0, 0},   {0, 0}, &fuel_tank_switch_gauge, next<fuel_selector_knob>, fuel_tank_switch_failures, kTransparent});

// --- Mouse rows -------------------------------------------------------------

MOUSERECT fuel_tank_switch_mouse_rects[] = {
    frame::mouse_parent({0, 0, 0, 0}, kHelpId),
    //                 box                         cursor              flags             handler
    frame::mouse_child(frame::box(kTopArea),       frame::CURSOR_HAND, MOUSE_LEFTSINGLE, fuel_selector_top_mouse),
    frame::mouse_child(frame::box(kLeftArea),      frame::CURSOR_HAND, MOUSE_LEFTSINGLE, fuel_selector_left_mouse),
    frame::mouse_child(frame::box(kRightArea),     frame::CURSOR_HAND, MOUSE_LEFTSINGLE, fuel_selector_right_mouse),
    frame::mouse_child(frame::box(kBottomArea),    frame::CURSOR_HAND, MOUSE_LEFTSINGLE, fuel_selector_bottom_mouse),
    frame::mouse_end_parent(),
    frame::mouse_end_table(),
};

}  // namespace

// --- Gauge header -----------------------------------------------------------

constinit GAUGEHDR fuel_tank_switch_gauge = velmar_tavrin::gauge_header(
    velmar_tavrin::fuel_tank_switch::kPosition, frame::root<fuel_selector_dial>, fuel_tank_switch_mouse_rects);
