// "Radio Compass": a whole compass rose turns behind a fixed aircraft symbol
// and a vertical line, so that the bearing variable (0 to 359) stands at the top.
// The rose takes the variable unchanged, NaN and values outside its table
// included, and leaves what to show to the host.
// Tooltip only, no controls, no module state.
#include "gauges/flight/radio_compass.h"

#include <iterator>

#include "gauges/needle_dial.h"
#include "frame/value_rules.h"

namespace {

using namespace velmar_tavrin::radio_compass;

// --- Value callbacks and mouse handlers -------------------------------------

// Not a clamp: the rose's own callback rather than the dial's.
double GAUGE_CALL radio_compass_value(ELEMENT_NEEDLE* rose) { return frame::source_f64(rose); }

// --- The gauge as a needle dial ---------------------------------------------

// The face, the rose (a needle) and the aircraft symbol over it
// (needle_dial.h).
constexpr velmar_tavrin::NeedleDialRow kRadioCompassDial = {
    kPosition, kFaceBitmap, kRoseBitmap, kAircraftBitmap, kPivot, kRosePivot, /* max degrees/tick */ 18,
    kVariable, kRoseRows, std::size(kRoseRows), kHelpId, &radio_compass_gauge, /* no clamp */ 0.0, 0.0};

}  // namespace

// --- Gauge header -----------------------------------------------------------

constinit GAUGEHDR radio_compass_gauge = velmar_tavrin::needle_dial_header<kRadioCompassDial, radio_compass_value>();
