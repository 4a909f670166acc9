// "Radio Compass": a whole compass rose turns behind a fixed aircraft symbol
// and a vertical line, so that host variable 84 (0 to 359) stands at the top.
// The rose takes the variable unchanged, NaN and values outside its table
// included, and leaves what to show to the host.
// Tooltip only, no controls, no module state.
#include "radio_compass.h"

#include "element_rows.h"
#include "mouse_rows.h"
#include "value_rules.h"
#include "velmar_tavrin_gauges.h"

namespace {

using namespace velmar_tavrin::radio_compass;

// --- Value callbacks and mouse handlers -------------------------------------

double GAUGE_CALL radio_compass_value(ELEMENT_NEEDLE* rose) { return frame::source_f64(rose); }

// --- Calibration rows -------------------------------------------------------

constinit auto radio_compass_table = frame::nonlinearity(kRoseRows);

// --- Failure table ----------------------------------------------------------

// The face and the rose; the aircraft symbol carries none.
FAILURE_RECORD* const radio_compass_failures = frame::no_failures<radio_compass_gauge>;

// --- Element records (last of the chain first) ------------------------------

using frame::kTransparent;
using frame::kTransparentErased;
using frame::next;

constinit ELEMENT_ICON radio_compass_aircraft = frame::overlay(kAircraftBitmap, {0, 0}, &radio_compass_gauge);

constinit ELEMENT_NEEDLE radio_compass_rose = frame::needle(
    // bitmap      position  pivot        gauge                 next                          failures                flags
    {kRoseBitmap,  kPivot,   kRosePivot,  &radio_compass_gauge, next<radio_compass_aircraft>, radio_compass_failures, kTransparentErased},
    // source var  callback             table                max degrees/tick
    kVariable,     radio_compass_value, radio_compass_table, 18);

constinit ELEMENT_STATIC_IMAGE radio_compass_face = frame::static_image(
    {kFaceBitmap,  {0, 0},   {0, 0},      &radio_compass_gauge, next<radio_compass_rose>,     radio_compass_failures, kTransparent});

// --- Mouse rows -------------------------------------------------------------

MOUSERECT radio_compass_mouse_rects[] = {
    frame::mouse_parent({0, 0, 0, 0}, kHelpId),
    frame::mouse_end_parent(),
    frame::mouse_end_table(),
};

}  // namespace

// --- Gauge header -----------------------------------------------------------

constinit GAUGEHDR radio_compass_gauge = velmar_tavrin::gauge_header(
    velmar_tavrin::radio_compass::kPosition, frame::root<radio_compass_face>, radio_compass_mouse_rects);
