// "Altimeter (m)": two triangular pointers run around two concentric rings,
// the outer one turn per 100 units of the altitude variable, the inner one turn
// per 1000. One callback serves both pointers, each call reading the calling
// pointer's own variable, held to 0..30000. The dial face lies over both; the
// pointers show through its gaps between the rings.
// Tooltip only, no controls, no module state.
#include "gauges/flight/altimeters.h"

#include "frame/element_rows.h"
#include "frame/mouse_rows.h"
#include "frame/value_rules.h"
#include "gauges/velmar_tavrin_gauges.h"

namespace {

using namespace velmar_tavrin::altimeter_m;
namespace altimeters = velmar_tavrin::altimeters;

// --- Value callbacks and mouse handlers -------------------------------------

// Both pointers name this one callback.
double GAUGE_CALL altimeter_m_value(ELEMENT_NEEDLE* pointer) {
  return frame::clamp(frame::source_f64(pointer), altimeters::kMinimum, altimeters::kMaximum);
}

// --- Calibration rows -------------------------------------------------------

constinit auto altimeter_m_outer_table = frame::nonlinearity(kOuterRows);
constinit auto altimeter_m_inner_table = frame::nonlinearity(kInnerRows);

// --- Failure table ----------------------------------------------------------

// Every element but the dial face.
constexpr FAILURE_RECORD* altimeter_m_failures = frame::no_failures<altimeter_m_gauge>;

// --- Element records (last of the chain first) ------------------------------

using frame::kTransparent;
using frame::kTransparentErased;
using frame::next;

constinit ELEMENT_ICON altimeter_m_face = frame::overlay(kFaceBitmap, {0, 0}, &altimeter_m_gauge);

constinit ELEMENT_NEEDLE altimeter_m_inner_pointer = frame::needle(
    // bitmap              position  pivot          gauge               next                            failures              flags
    {kInnerPointerBitmap,  kPivot,   kPointerPivot, &altimeter_m_gauge, next<altimeter_m_face>,         altimeter_m_failures, kTransparentErased},
    // source var          callback           table                    max degrees/tick
    kVariable,             altimeter_m_value, altimeter_m_inner_table, 36);

constinit ELEMENT_NEEDLE altimeter_m_outer_pointer = frame::needle(
    {kOuterPointerBitmap,  kPivot,   kPointerPivot, &altimeter_m_gauge, next<altimeter_m_inner_pointer>, altimeter_m_failures, kTransparentErased},
    kVariable,             altimeter_m_value, altimeter_m_outer_table, 36);

constinit ELEMENT_STATIC_IMAGE altimeter_m_backing = frame::static_image(
    {kBackingBitmap,       {0, 0},   {0, 0},        &altimeter_m_gauge, next<altimeter_m_outer_pointer>, altimeter_m_failures, kTransparent});

// --- Mouse rows -------------------------------------------------------------

constinit auto altimeter_m_mouse_rects = frame::tooltip_only_mouse(kHelpId);

}  // namespace

// --- Gauge header -----------------------------------------------------------

constinit GAUGEHDR altimeter_m_gauge = velmar_tavrin::gauge_header(
    velmar_tavrin::altimeter_m::kPosition, frame::root<altimeter_m_backing>, altimeter_m_mouse_rects.data());
