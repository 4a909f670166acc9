// "Altimeter (Km)": the altitude variable twice over. A counter strip behind a
// small window rolls continuously through the thousands, 0 to 30; a needle
// over a dial marked 0.1 to 0.9 km takes the variable unchanged, beyond its
// table and NaN included, and leaves what to show to the host.
// Tooltip only, no controls, no module state.
#include "gauges/flight/altimeters.h"

#include "frame/element_rows.h"
#include "frame/mouse_rows.h"
#include "frame/value_rules.h"
#include "gauges/velmar_tavrin_gauges.h"

namespace {

using namespace velmar_tavrin::altimeter_km;
namespace altimeters = velmar_tavrin::altimeters;

// --- Value callbacks and mouse handlers -------------------------------------

// The counter's x axis: the clamped altitude in thousands, not truncated, so
// 1500 stands half-way between 1 and 2.
double GAUGE_CALL altimeter_km_counter_value(ELEMENT_MOVING_IMAGE* counter) {
  const double altitude = frame::clamp(module_var_f64(counter->source_var_x), altimeters::kMinimum,
                                       altimeters::kMaximum);
  return altitude / kCounterDivisor;
}

// The counter does not move up and down.
double GAUGE_CALL altimeter_km_counter_y_value(ELEMENT_MOVING_IMAGE*) { return 0.0; }

// Unlimited: the host decides what the needle shows past its table.
double GAUGE_CALL altimeter_km_needle_value(ELEMENT_NEEDLE* needle) { return frame::source_f64(needle); }

// --- Calibration rows -------------------------------------------------------

constinit auto altimeter_km_needle_table = frame::nonlinearity(kNeedleRows);

// --- Failure table ----------------------------------------------------------

constexpr FAILURE_RECORD* altimeter_km_failures = frame::no_failures<altimeter_km_gauge>;

// --- Element records (last of the chain first) ------------------------------

using frame::kTransparent;
using frame::kTransparentErased;
using frame::next;

constinit ELEMENT_NEEDLE altimeter_km_needle = frame::needle(
    // bitmap              position           pivot         gauge                next                       failures               flags
    {kNeedleBitmap,        kPivot,            kNeedlePivot, &altimeter_km_gauge, nullptr,                   altimeter_km_failures, kTransparentErased},
    // source var          callback                   table                      max degrees/tick
    kVariable,             altimeter_km_needle_value, altimeter_km_needle_table, 18);

constinit ELEMENT_MOVING_IMAGE altimeter_km_counter = frame::moving_image(
    {kCounterStripBitmap,  kCounterPosition,  {0, 0},       &altimeter_km_gauge, next<altimeter_km_needle>, altimeter_km_failures, kTransparentErased},
    // x: source var, range                          y: source var, range
    {kVariable, kCounterMinimum, kCounterMaximum},   {0, 0.0, 0.0},
    // callbacks x, y
    altimeter_km_counter_value, altimeter_km_counter_y_value);

constinit ELEMENT_STATIC_IMAGE altimeter_km_dial = frame::static_image(
    {kDialBitmap,          {0, 0},            {0, 0},       &altimeter_km_gauge, next<altimeter_km_counter>, altimeter_km_failures, kTransparent});

// --- Mouse rows -------------------------------------------------------------

constinit auto altimeter_km_mouse_rects = frame::tooltip_only_mouse(kHelpId);

}  // namespace

// --- Gauge header -----------------------------------------------------------

constinit GAUGEHDR altimeter_km_gauge = velmar_tavrin::gauge_header(
    velmar_tavrin::altimeter_km::kPosition, frame::root<altimeter_km_dial>, altimeter_km_mouse_rects.data());
