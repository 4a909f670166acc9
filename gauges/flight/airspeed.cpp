// "Airspeed Indicator": one needle on a km/h dial, following host variable 61
// held to 0..486. The scale starts at the bottom and runs clockwise through
// the left, the top and the right to just short of the bottom again.
// Tooltip only, no controls, no module state.
#include "airspeed.h"

#include <iterator>

#include "needle_dial.h"
#include "value_rules.h"

namespace {

using namespace velmar_tavrin::airspeed;

// --- Value callbacks and mouse handlers -------------------------------------

double GAUGE_CALL airspeed_value(ELEMENT_NEEDLE* needle) {
  return frame::clamp(frame::source_f64(needle), kMinimum, kMaximum);
}

// --- The gauge as a needle dial ---------------------------------------------

// The dial and its one needle (needle_dial.h); nothing covers the needle.
constexpr velmar_tavrin::NeedleDialRow kAirspeedDial = {
    kPosition, kDialBitmap, kNeedleBitmap, /* no overlay */ 0, kPivot, kNeedlePivot, /* max degrees/tick */ 18,
    kVariable, kRows, std::size(kRows), kHelpId, &airspeed_gauge};

}  // namespace

// --- Gauge header -----------------------------------------------------------

constinit GAUGEHDR airspeed_gauge = velmar_tavrin::needle_dial_header<kAirspeedDial, airspeed_value>();
