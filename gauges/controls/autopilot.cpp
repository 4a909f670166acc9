// "Autopilot": four toggle switches in two rows and a lamp under the AUTO
// lettering. Every icon shows its own host variable truncated to a whole
// number through the one callback autopilot_switch_value; the lamp shows the
// same variable as the upper right switch. A click on a switch sends that
// switch's key event and nothing else: the picture follows once the host has
// changed the variable. No module state.
#include "gauges/controls/autopilot.h"
#include "frame/element_rows.h"
#include "frame/mouse_rows.h"
#include "gauges/two_state_switch.h"
#include "frame/value_rules.h"
#include "gauges/velmar_tavrin_gauges.h"

namespace {

using namespace velmar_tavrin::autopilot;

// --- Value callbacks and mouse handlers -------------------------------------

// Serves all five icons, each reading its own variable.
double GAUGE_CALL autopilot_switch_value(ELEMENT_ICON* icon) {
  return frame::truncate_to_u32(frame::source_f64(icon));
}

// --- The switches -------------------------------------------------------------

// Switch S of the table as a two-state switch (two_state_switch.h): its
// click area is its icon's square, and a click sends its event whatever it
// shows.
constexpr velmar_tavrin::TwoStateSwitch autopilot_switch(std::size_t s) {
  const Switch& row = kSwitches[s];
  return {row.bitmap, row.position, {row.position.x, row.position.y, kSwitchSize, kSwitchSize}, row.variable,
          row.event,  velmar_tavrin::SwitchClick::sends, nullptr, 0, &autopilot_gauge};
}

// --- Failure table ----------------------------------------------------------

constexpr FAILURE_RECORD* autopilot_failures = frame::no_failures<autopilot_gauge>;

// --- Element records (last of the chain first) ------------------------------

using frame::kTransparent;
using frame::kTransparentErased;
using frame::next;

// Switch S's icon, its chain going on with the next switch of the table.
template <std::size_t S>
constexpr ELEMENT_ICON& switch_icon() {
  if constexpr (S + 1 == kSwitchCount)
    return velmar_tavrin::switch_icon<autopilot_switch(S), autopilot_switch_value>;
  else
    return velmar_tavrin::switch_icon<autopilot_switch(S), autopilot_switch_value, next<switch_icon<S + 1>()>>;
}

constexpr ELEMENT_ICON& autopilot_upper_right = switch_icon<0>();

constinit ELEMENT_ICON autopilot_lamp = frame::icon(
    // bitmap                position               pivot   gauge             next                         failures            flags
    {kLampBitmap,            kLampPosition,         {0, 0}, &autopilot_gauge, next<autopilot_upper_right>, autopilot_failures, kTransparentErased},
    // source var            callback                pictures
    kLampVariable,           autopilot_switch_value, kPictures);

constinit ELEMENT_STATIC_IMAGE autopilot_panel = frame::static_image(
    {kPanelBitmap,           {0, 0},                {0, 0}, &autopilot_gauge, next<autopilot_lamp>,        autopilot_failures, kTransparent});

// --- Mouse rows -------------------------------------------------------------

MOUSERECT autopilot_mouse_rects[] = {
    frame::mouse_parent({0, 0, 0, 0}, 0),
    velmar_tavrin::switch_mouse_child<autopilot_switch(0)>(),
    velmar_tavrin::switch_mouse_child<autopilot_switch(1)>(),
    velmar_tavrin::switch_mouse_child<autopilot_switch(2)>(),
    velmar_tavrin::switch_mouse_child<autopilot_switch(3)>(),
    frame::mouse_end_parent(),
    frame::mouse_end_table(),
};

}  // namespace

// --- Gauge header -----------------------------------------------------------

constinit GAUGEHDR autopilot_gauge = velmar_tavrin::gauge_header(
    velmar_tavrin::autopilot::kPosition, frame::root<autopilot_panel>, autopilot_mouse_rects);
