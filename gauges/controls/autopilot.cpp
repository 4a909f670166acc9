// "Autopilot": four toggle switches in two rows and a lamp under the AUTO
// lettering. Every icon shows its own host variable truncated to a whole
// number through the one callback autopilot_switch_value; the lamp shows the
// same variable as the upper right switch. A click on a switch sends that
// switch's key event and nothing else: the picture follows once the host has
// changed the variable. No module state.
#include "autopilot.h"
#include "element_rows.h"
#include "mouse_rows.h"
#include "value_rules.h"
#include "velmar_tavrin_gauges.h"

namespace {

using namespace velmar_tavrin::autopilot;

// --- Value callbacks and mouse handlers -------------------------------------

// Serves all five icons, each reading its own variable.
double GAUGE_CALL autopilot_switch_value(ELEMENT_ICON* icon) {
  return frame::truncate_to_u32(frame::source_f64(icon));
}

constexpr MOUSE_HANDLER autopilot_upper_right_mouse = frame::send_event_mouse<kSwitches[0].event>;
constexpr MOUSE_HANDLER autopilot_upper_left_mouse = frame::send_event_mouse<kSwitches[1].event>;
constexpr MOUSE_HANDLER autopilot_lower_left_mouse = frame::send_event_mouse<kSwitches[2].event>;
constexpr MOUSE_HANDLER autopilot_lower_right_mouse = frame::send_event_mouse<kSwitches[3].event>;

// --- Failure table ----------------------------------------------------------

constexpr FAILURE_RECORD* autopilot_failures = frame::no_failures<autopilot_gauge>;

// --- Element records (last of the chain first) ------------------------------

using frame::kTransparent;
using frame::kTransparentErased;
using frame::next;

// Switch S of the table, its chain going on with `Next`.
constexpr ELEMENT_ICON switch_icon(std::size_t s, ELEMENT_HEADER** next_elements) {
  return frame::icon(
      // bitmap              position               pivot   gauge             next           failures            flags
      {kSwitches[s].bitmap,  kSwitches[s].position, {0, 0}, &autopilot_gauge, next_elements, autopilot_failures, kTransparentErased},
      // source var          callback                pictures
      kSwitches[s].variable, autopilot_switch_value, kPictures);
}

constinit ELEMENT_ICON autopilot_lower_right = switch_icon(3, nullptr);
constinit ELEMENT_ICON autopilot_lower_left = switch_icon(2, next<autopilot_lower_right>);
constinit ELEMENT_ICON autopilot_upper_left = switch_icon(1, next<autopilot_lower_left>);
constinit ELEMENT_ICON autopilot_upper_right = switch_icon(0, next<autopilot_upper_left>);

constinit ELEMENT_ICON autopilot_lamp = frame::icon(
    {kLampBitmap,            kLampPosition,         {0, 0}, &autopilot_gauge, next<autopilot_upper_right>, autopilot_failures, kTransparentErased},
    kLampVariable,           autopilot_switch_value, kPictures);

constinit ELEMENT_STATIC_IMAGE autopilot_panel = frame::static_image(
    {kPanelBitmap,           {0, 0},                {0, 0}, &autopilot_gauge, next<autopilot_lamp>,        autopilot_failures, kTransparent});

// --- Mouse rows -------------------------------------------------------------

// Each click area is its switch's square.
constexpr frame::Box box(const Switch& s) { return {s.position.x, s.position.y, kSwitchSize, kSwitchSize}; }

MOUSERECT autopilot_mouse_rects[] = {
    frame::mouse_parent({0, 0, 0, 0}, 0),
    //                 box                cursor              flags             handler
    frame::mouse_child(box(kSwitches[0]), frame::CURSOR_HAND, MOUSE_LEFTSINGLE, autopilot_upper_right_mouse),
    frame::mouse_child(box(kSwitches[1]), frame::CURSOR_HAND, MOUSE_LEFTSINGLE, autopilot_upper_left_mouse),
    frame::mouse_child(box(kSwitches[2]), frame::CURSOR_HAND, MOUSE_LEFTSINGLE, autopilot_lower_left_mouse),
    frame::mouse_child(box(kSwitches[3]), frame::CURSOR_HAND, MOUSE_LEFTSINGLE, autopilot_lower_right_mouse),
    frame::mouse_end_parent(),
    frame::mouse_end_table(),
};

}  // namespace

// --- Gauge header -----------------------------------------------------------

constinit GAUGEHDR autopilot_gauge = velmar_tavrin::gauge_header(
    velmar_tavrin::autopilot::kPosition, frame::root<autopilot_panel>, autopilot_mouse_rects);
