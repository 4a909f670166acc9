// "Airspeed Indicator": one needle on a km/h dial, following the airspeed
// variable held to the dial's range. The scale starts at the bottom and runs clockwise through
// the left, the top and the right to just short of the bottom again.
// Tooltip only, no controls, no module state.
#include "gauges/flight/airspeed.h"

#include <iterator>

#include "gauges/needle_dial.h"

namespace {

using namespace velmar_tavrin::airspeed;

// --- The gauge as a needle dial ---------------------------------------------

// The dial and its one needle (needle_dial.h), which clamps the variable to
// kMinimum..kMaximum; nothing covers the needle.
constexpr velmar_tavrin::NeedleDialRow kAirspeedDial = {
    kPosition, kDialBitmap, kNeedleBitmap, velmar_tavrin::kNoOverlay, kPivot, kNeedlePivot, /* max degrees/tick */ 18,
    kVariable, kRows, std::size(kRows), kHelpId, &airspeed_gauge, kMinimum, kMaximum};

}  // namespace

// --- Gauge header -----------------------------------------------------------

constinit GAUGEHDR airspeed_gauge = velmar_tavrin::needle_dial_header<kAirspeedDial>();
