// "Fuel": both tanks' quantities on one dial. The left needle follows left
// tank's quantity on the L half-scale, the right needle the right tank's on the
// R half-scale; an overlay (glass, divider, unit legend) covers both.
// Tooltip only, no controls, no module state.
#include "gauges/engine/fuel.h"

#include "frame/element_rows.h"
#include "frame/mouse_rows.h"
#include "frame/value_rules.h"
#include "gauges/velmar_tavrin_gauges.h"

namespace {

using namespace velmar_tavrin::fuel;

// --- Value callbacks and mouse handlers -------------------------------------

double GAUGE_CALL fuel_left_value(ELEMENT_NEEDLE* needle) {
  return frame::clamp(frame::source_f64(needle), kMinimum, kMaximum);
}

double GAUGE_CALL fuel_right_value(ELEMENT_NEEDLE* needle) {
  return frame::clamp(frame::source_f64(needle), kMinimum, kMaximum);
}

// --- Calibration rows -------------------------------------------------------

constinit auto fuel_left_table = frame::nonlinearity(kLeftRows);
constinit auto fuel_right_table = frame::nonlinearity(kRightRows);

// --- Failure table ----------------------------------------------------------

// Shared by the dial and both needles; the overlay carries none.
//                            key  action
FAILURE_RECORD fuel_failures[] = {
    {20, 2},
    {10, 1},
    {0, 0},
};

// --- Element records (last of the chain first) ------------------------------

using frame::kTransparent;
using frame::kTransparentErased;
using frame::next;

constinit ELEMENT_ICON fuel_overlay = frame::overlay(kOverlayBitmap, {0, 0}, &fuel_gauge);

constinit ELEMENT_NEEDLE fuel_right_needle = frame::needle(
    // bitmap             position  pivot         gauge        next                  failures       flags
    {kRightNeedleBitmap,  kPivot,   kNeedlePivot, &fuel_gauge, next<fuel_overlay>,   fuel_failures, kTransparentErased},
    // source var         callback            table              max degrees/tick
    kRightVariable,       fuel_right_value,   fuel_right_table,  180);

constinit ELEMENT_NEEDLE fuel_left_needle = frame::needle(
    {kLeftNeedleBitmap,   kPivot,   kNeedlePivot, &fuel_gauge, next<fuel_right_needle>, fuel_failures, kTransparentErased},
    kLeftVariable,        fuel_left_value,    fuel_left_table,   180);

constinit ELEMENT_STATIC_IMAGE fuel_dial = frame::static_image(
    {kDialBitmap,         {0, 0},   {0, 0},       &fuel_gauge, next<fuel_left_needle>, fuel_failures, kTransparent});

// --- Mouse rows -------------------------------------------------------------

constinit auto fuel_mouse_rects = frame::tooltip_only_mouse(kHelpId);

}  // namespace

// --- Gauge header -----------------------------------------------------------

constinit GAUGEHDR fuel_gauge = velmar_tavrin::gauge_header(velmar_tavrin::fuel::kPosition, frame::root<fuel_dial>, fuel_mouse_rects.data());
