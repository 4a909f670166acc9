// "Whiskey Compass": a compass card strip slides behind a small window with
// a lubber line, driven by the compass heading. The card's callback holds the
// heading to 0..30000, far wider than the card's 0..360 range, which the host
// applies. Tooltip only, no controls, no module state.
#include "gauges/flight/whiskey_compass.h"

#include "frame/element_rows.h"
#include "frame/mouse_rows.h"
#include "frame/value_rules.h"
#include "gauges/velmar_tavrin_gauges.h"

namespace {

using namespace velmar_tavrin::whiskey_compass;

// --- Value callbacks and mouse handlers -------------------------------------

double GAUGE_CALL whiskey_compass_card_value(ELEMENT_MOVING_IMAGE* card) {
  return frame::clamp(module_var_f64(card->source_var_x), kMinimum, kMaximum);
}

// The card does not move up and down.
double GAUGE_CALL whiskey_compass_card_y_value(ELEMENT_MOVING_IMAGE*) { return 0.0; }

// --- Failure table ----------------------------------------------------------

constexpr FAILURE_RECORD* whiskey_compass_failures = frame::no_failures<whiskey_compass_gauge>;

// --- Element records (last of the chain first) ------------------------------

using frame::kTransparent;
using frame::kTransparentErased;
using frame::next;

constinit ELEMENT_MOVING_IMAGE whiskey_compass_card = frame::moving_image(
    // bitmap      position       pivot   gauge                   next     failures                  flags
    {kCardBitmap,  kCardPosition, {0, 0}, &whiskey_compass_gauge, nullptr, whiskey_compass_failures, kTransparentErased},
    // x: source var, range                            y: source var, range
    {kVariable, kCardRangeMinimum, kCardRangeMaximum}, {0, 0.0, 0.0},
    // callbacks x, y
    whiskey_compass_card_value, whiskey_compass_card_y_value);

constinit ELEMENT_STATIC_IMAGE whiskey_compass_case = frame::static_image(
    {kCaseBitmap,  {0, 0},        {0, 0}, &whiskey_compass_gauge, next<whiskey_compass_card>, whiskey_compass_failures, kTransparent});

// --- Mouse rows -------------------------------------------------------------

constinit auto whiskey_compass_mouse_rects = frame::tooltip_only_mouse(kHelpId);

}  // namespace

// --- Gauge header -----------------------------------------------------------

constinit GAUGEHDR whiskey_compass_gauge = velmar_tavrin::gauge_header(
    velmar_tavrin::whiskey_compass::kPosition, frame::root<whiskey_compass_case>, whiskey_compass_mouse_rects.data());
