// "Ammo Counter": five red bars behind five columns of windows. The outer
// ammunition count is shared out between the outer strip (columns 1 and 5) and
// the centre strip (column 3); the inner ammunition count goes in halves to the inner
// strip (columns 2 and 4). The strips slide only along y; their x callback is
// one function for all three. Tooltip only, no controls, no module state.
//
// Every step is computed in 64-bit doubles in the order written: each
// operation's result is a double before the next one reads it.
#include "gauges/engine/ammo_counter.h"

#include <cfloat>

#include "frame/element_rows.h"
#include "frame/mouse_rows.h"
#include "frame/value_rules.h"
#include "gauges/velmar_tavrin_gauges.h"

namespace {

using namespace velmar_tavrin::ammo_counter;

// An operation's result as a 64-bit double. The 32-bit build computes on the
// x87 stack, which may keep more bits than a double between operations; a
// store through memory rounds it, whatever precision the host has set.
double f64(double x) {
#if FLT_EVAL_METHOD != 0
  volatile double stored = x;
  return stored;
#else
  return x;
#endif
}

// --- Value callbacks and mouse handlers -------------------------------------

// The outer ammunition count, as much of it as each outer column shows: half of it up
// to 140, then a third of the excess on top of 70.
double GAUGE_CALL ammo_outer_y_value(ELEMENT_MOVING_IMAGE* strip) {
  const double a = module_var_f64(strip->source_var_y);
  const double t = f64(f64(a - kOuterShare) / 3.0);
  const double r = t > 0.0 ? f64(f64(a - t) / 2.0) : f64(a / 2.0);
  return frame::clamp(r, 0.0, kOuterMaximum);
}

// The inner ammunition count: each inner column shows half.
double GAUGE_CALL ammo_inner_y_value(ELEMENT_MOVING_IMAGE* strip) {
  const double a = module_var_f64(strip->source_var_y);
  const double r = f64(a / 2.0);
  return frame::clamp(r, 0.0, kInnerMaximum);
}

// The outer ammunition count: a third of what lies above the outer columns' 140.
double GAUGE_CALL ammo_centre_y_value(ELEMENT_MOVING_IMAGE* strip) {
  const double a = module_var_f64(strip->source_var_y);
  const double r = a > kOuterShare ? f64(f64(a - kOuterShare) / 3.0) : 0.0;
  return frame::clamp(r, 0.0, kCentreMaximum);
}

// The x axis of all three strips: they never move sideways.
double GAUGE_CALL ammo_strip_x_value(ELEMENT_MOVING_IMAGE*) { return 0.0; }

// --- Failure table ----------------------------------------------------------

// None declared: the background and the strips share the gauge's own empty
// table; the overlay carries none.
constexpr auto& ammo_failures = frame::no_failures<ammo_counter_gauge>;

// --- Element records (last of the chain first) ------------------------------

using frame::kTransparent;
using frame::kTransparentErased;
using frame::next;

// x never moves: no variable, an empty range, a callback that gives 0.
constexpr frame::MovingAxis kStill{0, 0.0, 0.0};

constinit ELEMENT_ICON ammo_overlay = frame::overlay(kOverlayBitmap, {0, 0}, &ammo_counter_gauge);

constinit ELEMENT_MOVING_IMAGE ammo_centre_strip = frame::moving_image(
    // bitmap            position               pivot   gauge                next                  failures       flags
    {kCentreStripBitmap, kCentreStripPosition,  {0, 0}, &ammo_counter_gauge, next<ammo_overlay>,     ammo_failures, kTransparentErased},
    // x         y: var, min, max                           x callback          y callback
    kStill,      {kOuterVariable, kStripMinimum, kStripMaximum}, ammo_strip_x_value, ammo_centre_y_value);

constinit ELEMENT_MOVING_IMAGE ammo_inner_strip = frame::moving_image(
    {kInnerStripBitmap,  kInnerStripPosition,   {0, 0}, &ammo_counter_gauge, next<ammo_centre_strip>, ammo_failures, kTransparentErased},
    kStill,      {kInnerVariable, kStripMinimum, kStripMaximum}, ammo_strip_x_value, ammo_inner_y_value);

constinit ELEMENT_MOVING_IMAGE ammo_outer_strip = frame::moving_image(
    {kOuterStripBitmap,  kOuterStripPosition,   {0, 0}, &ammo_counter_gauge, next<ammo_inner_strip>,  ammo_failures, kTransparentErased},
    kStill,      {kOuterVariable, kStripMinimum, kStripMaximum}, ammo_strip_x_value, ammo_outer_y_value);

constinit ELEMENT_STATIC_IMAGE ammo_background = frame::static_image(
    {kBackgroundBitmap,  {0, 0},                {0, 0}, &ammo_counter_gauge, next<ammo_outer_strip>,  ammo_failures, kTransparent});

// --- Mouse rows -------------------------------------------------------------

constinit auto ammo_mouse_rects = frame::tooltip_only_mouse(kHelpId);

}  // namespace

// --- Gauge header -----------------------------------------------------------

constinit GAUGEHDR ammo_counter_gauge =
    velmar_tavrin::gauge_header(velmar_tavrin::ammo_counter::kPosition, frame::root<ammo_background>, ammo_mouse_rects.data());
