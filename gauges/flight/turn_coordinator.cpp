// "Turn Coordinator": a ball in a curved tube follows the turn ball variable,
// held to -127..127, and a pointer pivoted below the tube the turn rate,
// held to -3600..3600; positive values move both to the right. The ball is a
// needle whose bitmap is a long transparent arm with the ball at its far end,
// pivoted at the top index mark so that the ball runs along the tube.
// Tooltip only, no controls, no module state.
#include "gauges/flight/turn_coordinator.h"

#include "frame/element_rows.h"
#include "frame/mouse_rows.h"
#include "frame/value_rules.h"
#include "gauges/velmar_tavrin_gauges.h"

namespace {

using namespace velmar_tavrin::turn_coordinator;

// --- Value callbacks and mouse handlers -------------------------------------

// NaN shows as full left deflection on both.
double GAUGE_CALL turn_ball_value(ELEMENT_NEEDLE* needle) {
  return frame::clamp(frame::source_f64(needle), -kBallLimit, kBallLimit);
}

double GAUGE_CALL turn_needle_value(ELEMENT_NEEDLE* needle) {
  return frame::clamp(frame::source_f64(needle), -kPointerLimit, kPointerLimit);
}

// --- Calibration rows -------------------------------------------------------

constinit auto turn_ball_table = frame::nonlinearity(kBallRows);
constinit auto turn_pointer_table = frame::nonlinearity(kPointerRows);

// --- Failure table ----------------------------------------------------------

constexpr FAILURE_RECORD* turn_coordinator_failures = frame::no_failures<turn_coordinator_gauge>;

// --- Element records (last of the chain first) ------------------------------

using frame::kTransparent;
using frame::kTransparentErased;
using frame::next;

constinit ELEMENT_NEEDLE turn_pointer = frame::needle(
    // bitmap         position        pivot                gauge                    next                failures                   flags
    {kPointerBitmap,  kPointerPivot,  kPointerBitmapPivot, &turn_coordinator_gauge, nullptr,            turn_coordinator_failures, kTransparentErased},
    // source var     callback           table               max degrees/tick
    kPointerVariable, turn_needle_value, turn_pointer_table, 18);

constinit ELEMENT_NEEDLE turn_ball = frame::needle(
    {kBallBitmap,     kBallPivot,     kBallBitmapPivot,    &turn_coordinator_gauge, next<turn_pointer>, turn_coordinator_failures, kTransparentErased},
    kBallVariable,    turn_ball_value,   turn_ball_table,    18);

constinit ELEMENT_STATIC_IMAGE turn_dial = frame::static_image(
    {kDialBitmap,     {0, 0},         {0, 0},              &turn_coordinator_gauge, next<turn_ball>,    turn_coordinator_failures, kTransparent});

// --- Mouse rows -------------------------------------------------------------

constinit auto turn_coordinator_mouse_rects = frame::tooltip_only_mouse(kHelpId);

}  // namespace

// --- Gauge header -----------------------------------------------------------

constinit GAUGEHDR turn_coordinator_gauge = velmar_tavrin::gauge_header(
    velmar_tavrin::turn_coordinator::kPosition, frame::root<turn_dial>, turn_coordinator_mouse_rects.data());
