// "Airspeed Indicator": one needle on a km/h dial, following host variable 61
// held to 0..486. The scale starts at the bottom and runs clockwise through
// the left, the top and the right to just short of the bottom again.
// Tooltip only, no controls, no module state.
#include "airspeed.h"

#include "element_rows.h"
#include "mouse_rows.h"
#include "value_rules.h"
#include "velmar_tavrin_gauges.h"

namespace {

using namespace velmar_tavrin::airspeed;

// --- Value callbacks and mouse handlers -------------------------------------

double GAUGE_CALL airspeed_value(ELEMENT_NEEDLE* needle) {
  return frame::clamp(frame::source_f64(needle), kMinimum, kMaximum);
}

// --- Calibration rows -------------------------------------------------------

constinit auto airspeed_table = frame::nonlinearity(kRows);

// --- Failure table ----------------------------------------------------------

FAILURE_RECORD* const airspeed_failures = frame::no_failures<airspeed_gauge>;

// --- Element records (last of the chain first) ------------------------------

using frame::kTransparent;
using frame::kTransparentErased;
using frame::next;

constinit ELEMENT_NEEDLE airspeed_needle = frame::needle(
    // bitmap        position  pivot         gauge            next     failures           flags
    {kNeedleBitmap,  kPivot,   kNeedlePivot, &airspeed_gauge, nullptr, airspeed_failures, kTransparentErased},
    // source var    callback        table           max degrees/tick
    kVariable,       airspeed_value, airspeed_table, 18);

constinit ELEMENT_STATIC_IMAGE airspeed_dial = frame::static_image(
    {kDialBitmap,    {0, 0},   {0, 0},       &airspeed_gauge, next<airspeed_needle>, airspeed_failures, kTransparent});

// --- Mouse rows -------------------------------------------------------------

MOUSERECT airspeed_mouse_rects[] = {
    frame::mouse_parent({0, 0, 0, 0}, kHelpId),
    frame::mouse_end_parent(),
    frame::mouse_end_table(),
};

}  // namespace

// --- Gauge header -----------------------------------------------------------

constinit GAUGEHDR airspeed_gauge = velmar_tavrin::gauge_header(
    velmar_tavrin::airspeed::kPosition, frame::root<airspeed_dial>, airspeed_mouse_rects);
