// "Vertical Speed Indicator": one needle on a m/s dial, following the vertical
// speed variable held to the dial's range (sink 20 to climb 40, 256 units per m/s),
// zero at 9 o'clock. A cover with the bezel, the hub and a bar out to
// 3 o'clock lies over the needle. Tooltip only, no controls, no module state.
#include "gauges/flight/vertical_speed.h"

#include <iterator>

#include "gauges/needle_dial.h"

namespace {

using namespace velmar_tavrin::vertical_speed;

// --- The gauge as a needle dial ---------------------------------------------

// The dial, its needle and the cover over it (needle_dial.h). The needle
// clamps the variable to kMinimum..kMaximum: NaN shows as full sink, the
// minimum, not as zero.
constexpr velmar_tavrin::NeedleDialRow kVerticalSpeedDial = {
    kPosition, kDialBitmap, kNeedleBitmap, kCoverBitmap, kPivot, kNeedlePivot, /* max degrees/tick */ 18,
    kVariable, kRows, std::size(kRows), kHelpId, &vertical_speed_gauge, kMinimum, kMaximum};

}  // namespace

// --- Gauge header -----------------------------------------------------------

constinit GAUGEHDR vertical_speed_gauge = velmar_tavrin::needle_dial_header<kVerticalSpeedDial>();
