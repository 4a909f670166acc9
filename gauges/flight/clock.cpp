// "Clock": two hands on a small face. The long hand follows the minutes
// variable at sixty units a turn, the short hand the hours at twelve a turn over
// a table of two turns. One callback serves both hands and passes each hand's
// own variable through unchanged, NaN and values past the tables included.
// Tooltip only, no controls, no module state.
#include "gauges/flight/clock.h"

#include "frame/element_rows.h"
#include "frame/mouse_rows.h"
#include "frame/value_rules.h"
#include "gauges/velmar_tavrin_gauges.h"

namespace {

using namespace velmar_tavrin::clock;

// --- Value callbacks and mouse handlers -------------------------------------

// Both hands name this one callback.
double GAUGE_CALL clock_value(ELEMENT_NEEDLE* hand) { return frame::source_f64(hand); }

// --- Calibration rows -------------------------------------------------------

constinit auto clock_long_hand_table = frame::nonlinearity(kLongHandRows);
constinit auto clock_short_hand_table = frame::nonlinearity(kShortHandRows);

// --- Failure table ----------------------------------------------------------

constexpr FAILURE_RECORD* clock_failures = frame::no_failures<clock_gauge>;

// --- Element records (last of the chain first) ------------------------------

using frame::kTransparent;
using frame::kTransparentErased;
using frame::next;

// Up to three whole turns a tick.
constinit ELEMENT_NEEDLE clock_short_hand = frame::needle(
    // bitmap            position  pivot            gauge         next                    failures        flags
    {kShortHandBitmap,   kPivot,   kShortHandPivot, &clock_gauge, nullptr,                clock_failures, kTransparentErased},
    // source var        callback     table                   max degrees/tick
    kShortHandVariable,  clock_value, clock_short_hand_table, 1080);

constinit ELEMENT_NEEDLE clock_long_hand = frame::needle(
    {kLongHandBitmap,    kPivot,   kLongHandPivot,  &clock_gauge, next<clock_short_hand>, clock_failures, kTransparentErased},
    kLongHandVariable,   clock_value, clock_long_hand_table,  1080);

constinit ELEMENT_STATIC_IMAGE clock_face = frame::static_image(
    {kFaceBitmap,        {0, 0},   {0, 0},          &clock_gauge, next<clock_long_hand>,  clock_failures, kTransparent});

// --- Mouse rows -------------------------------------------------------------

constinit auto clock_mouse_rects = frame::tooltip_only_mouse(kHelpId);

}  // namespace

// --- Gauge header -----------------------------------------------------------

constinit GAUGEHDR clock_gauge = velmar_tavrin::gauge_header(
    velmar_tavrin::clock::kPosition, frame::root<clock_face>, clock_mouse_rects.data());
