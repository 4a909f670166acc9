// "Vertical Speed Indicator": one needle on a m/s dial, following host
// variable 65 held to -5120..10240 (sink 20 to climb 40, 256 units per m/s),
// zero at 9 o'clock. A cover with the bezel, the hub and a bar out to
// 3 o'clock lies over the needle. Tooltip only, no controls, no module state.
#include "vertical_speed.h"

#include "element_rows.h"
#include "mouse_rows.h"
#include "value_rules.h"
#include "velmar_tavrin_gauges.h"

namespace {

using namespace velmar_tavrin::vertical_speed;

// --- Value callbacks and mouse handlers -------------------------------------

// NaN shows as full sink, the minimum, not as zero.
double GAUGE_CALL vertical_speed_value(ELEMENT_NEEDLE* needle) {
  return frame::clamp(frame::source_f64(needle), kMinimum, kMaximum);
}

// --- Calibration rows -------------------------------------------------------

constinit auto vertical_speed_table = frame::nonlinearity(kRows);

// --- Failure table ----------------------------------------------------------

// The dial and the needle; the cover carries none.
FAILURE_RECORD* const vertical_speed_failures = frame::no_failures<vertical_speed_gauge>;

// --- Element records (last of the chain first) ------------------------------

using frame::kTransparent;
using frame::kTransparentErased;
using frame::next;

constinit ELEMENT_ICON vertical_speed_cover = frame::overlay(kCoverBitmap, {0, 0}, &vertical_speed_gauge);

constinit ELEMENT_NEEDLE vertical_speed_needle = frame::needle(
    // bitmap        position  pivot         gauge                  next                        failures                 flags
    {kNeedleBitmap,  kPivot,   kNeedlePivot, &vertical_speed_gauge, next<vertical_speed_cover>, vertical_speed_failures, kTransparentErased},
    // source var    callback              table                 max degrees/tick
    kVariable,       vertical_speed_value, vertical_speed_table, 18);

constinit ELEMENT_STATIC_IMAGE vertical_speed_dial = frame::static_image(
    {kDialBitmap,    {0, 0},   {0, 0},       &vertical_speed_gauge, next<vertical_speed_needle>, vertical_speed_failures, kTransparent});

// --- Mouse rows -------------------------------------------------------------

MOUSERECT vertical_speed_mouse_rects[] = {
    frame::mouse_parent({0, 0, 0, 0}, kHelpId),
    frame::mouse_end_parent(),
    frame::mouse_end_table(),
};

}  // namespace

// --- Gauge header -----------------------------------------------------------

constinit GAUGEHDR vertical_speed_gauge = velmar_tavrin::gauge_header(
    velmar_tavrin::vertical_speed::kPosition, frame::root<vertical_speed_dial>, vertical_speed_mouse_rects);
