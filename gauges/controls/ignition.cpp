// "Engine0 Ignition" and "Engine1 Ignition": each engine's panel of two
// ignition switches and a starter button, one definition made once per row
// of the engines' table (ignition.h).
//
// The value callback reads the two switch variables itself every update
// (each a module-owned variable, refreshed with lookup_var), builds the
// ignition state from them and keeps it in ignition_state<engine>. A switch
// click steps that state through its switch's transition table, sends the
// transition's key event and stores the new state at once, so a second click
// before the next update steps on from there; the next update brings the
// state back to what the host shows. The starter sends its event on every
// click and leaves the state alone.
#include "frame/element_rows.h"
#include "gauges/controls/ignition.h"
#include "frame/mouse_rows.h"
#include "frame/value_rules.h"
#include "gauges/velmar_tavrin_gauges.h"

namespace {

using namespace velmar_tavrin::ignition;

template <std::size_t E>
constexpr GAUGEHDR& ignition_gauge = E == 0 ? ignition0_gauge : ignition1_gauge;

// --- Module state -------------------------------------------------------------

template <std::size_t E>
constinit std::uint32_t ignition_state = kInitialState;

template <std::size_t E>
constinit MODULE_VAR ignition_first_var = frame::var(kEngines[E].first_variable);
template <std::size_t E>
constinit MODULE_VAR ignition_second_var = frame::var(kEngines[E].second_variable);

// --- Value callbacks and mouse handlers -------------------------------------

// Each switch is on only when its whole value field holds 1.0.
template <std::size_t E>
double GAUGE_CALL ignition_value(ELEMENT_ICON*) {
  ignition_state<E> = kBothOff;
  frame::lookup_var(&ignition_first_var<E>);
  if (frame::var_equals(ignition_first_var<E>, kSwitchOn)) ignition_state<E> += kFirstOn;
  frame::lookup_var(&ignition_second_var<E>);
  if (frame::var_equals(ignition_second_var<E>, kSwitchOn)) ignition_state<E> += kSecondOn;
  return ignition_state<E>;
}

// One click on a switch: the row for the state found names the event, as
// what it asks of this engine, and the state after it.
template <std::size_t E, const Transition (&Table)[4]>
BOOL32 GAUGE_CALL ignition_switch_mouse(PIXPOINT*, FLAGS32) {
  if (const Transition* row = velmar_tavrin::click_step(Table, ignition_state<E>)) {
    frame::trigger_key_event(kEngines[E].events[row->sends], 0);
    ignition_state<E> = row->after;
  }
  return 1;
}

template <std::size_t E>
constexpr MOUSE_HANDLER ignition_first_mouse = ignition_switch_mouse<E, kFirstSwitch>;
template <std::size_t E>
constexpr MOUSE_HANDLER ignition_second_mouse = ignition_switch_mouse<E, kSecondSwitch>;
template <std::size_t E>
constexpr MOUSE_HANDLER ignition_starter_mouse = frame::send_event_mouse<kEngines[E].events.starter>;

// --- Failure table ----------------------------------------------------------

template <std::size_t E>
constexpr FAILURE_RECORD* ignition_failures = frame::no_failures<ignition_gauge<E>>;

// --- Element records (last of the chain first) ------------------------------

using frame::kTransparent;
using frame::kTransparentErased;
using frame::next;

template <std::size_t E>
constinit ELEMENT_ICON ignition_switches = frame::icon(
    // bitmap                      position  pivot   gauge              next                        failures              flags
    {kEngines[E].switches_bitmap,  {0, 0},   {0, 0}, &ignition_gauge<E>, nullptr,                    ignition_failures<E>, kTransparentErased},
    // source var  callback           pictures
    0,             ignition_value<E>, kPictures);

template <std::size_t E>
constinit ELEMENT_STATIC_IMAGE ignition_strip = frame::static_image(
    {kEngines[E].strip_bitmap,     {0, 0},   {0, 0}, &ignition_gauge<E>, next<ignition_switches<E>>, ignition_failures<E>, kTransparent});

// --- Mouse rows -------------------------------------------------------------

template <std::size_t E>
MOUSERECT ignition_mouse_rects[] = {
    frame::mouse_parent({0, 0, 0, 0}, 0),
    //                 box                       cursor              flags             handler
    frame::mouse_child(frame::box(kFirstArea),   frame::CURSOR_HAND, MOUSE_LEFTSINGLE, ignition_first_mouse<E>),
    frame::mouse_child(frame::box(kSecondArea),  frame::CURSOR_HAND, MOUSE_LEFTSINGLE, ignition_second_mouse<E>),
    frame::mouse_child(frame::box(kStarterArea), frame::CURSOR_HAND, MOUSE_LEFTSINGLE, ignition_starter_mouse<E>),
    frame::mouse_end_parent(),
    frame::mouse_end_table(),
};

template <std::size_t E>
constexpr GAUGEHDR ignition_header() {
  return velmar_tavrin::gauge_header(kEngines[E].position, frame::root<ignition_strip<E>>, ignition_mouse_rects<E>);
}

}  // namespace

// --- Gauge headers ----------------------------------------------------------

constinit GAUGEHDR ignition0_gauge = ignition_header<0>();
constinit GAUGEHDR ignition1_gauge = ignition_header<1>();
