// "Manifold Pressure 0" and "Manifold Pressure 1": each engine's manifold
// pressure (host variable 391 or 430), clamped to 0..3811, the range of the
// needle's table. The needle is the last element: nothing covers it. Tooltip
// only, no controls, no module state.
//
// One definition, made once per row of differences: every record below is a
// template over the member's index, so each gauge has its own records.
#include "manifold_pressure.h"

#include <cstddef>
#include <iterator>

#include "element_rows.h"
#include "mouse_rows.h"
#include "value_rules.h"
#include "velmar_tavrin_gauges.h"

namespace {

using namespace velmar_tavrin::manifold_pressure;

// --- Value callbacks and mouse handlers -------------------------------------

double GAUGE_CALL manifold_pressure0_value(ELEMENT_NEEDLE* needle) {
  return frame::clamp(frame::source_f64(needle), kMinimum, kMaximum);
}

double GAUGE_CALL manifold_pressure1_value(ELEMENT_NEEDLE* needle) {
  return frame::clamp(frame::source_f64(needle), kMinimum, kMaximum);
}

// Each member's own callback and header, in the order of kMembers.
struct Own {
  NEEDLE_CALLBACK value;
  GAUGEHDR* gauge;
};

constexpr Own kOwn[] = {
    {manifold_pressure0_value,  &manifold_pressure0_gauge},
    {manifold_pressure1_value,  &manifold_pressure1_gauge},
};
static_assert(std::size(kOwn) == std::size(kMembers));

// --- Calibration rows -------------------------------------------------------

template <std::size_t M>
constinit auto manifold_pressure_table = frame::nonlinearity(kRows);

// --- Failure table ----------------------------------------------------------

// None declared: each member's dial and needle share its own empty table,
// frame::no_failures<its gauge>.
template <std::size_t M>
constexpr auto& manifold_pressure_failures = frame::no_failures<*kOwn[M].gauge>;

// --- Element records (last of the chain first) ------------------------------

using frame::kTransparent;
using frame::kTransparentErased;

template <std::size_t M>
constinit ELEMENT_NEEDLE manifold_pressure_needle = frame::needle(
    // bitmap                   position  pivot         gauge           next     failures                        flags
    {kMembers[M].needle_bitmap, kPivot,   kNeedlePivot, kOwn[M].gauge,  nullptr, manifold_pressure_failures<M>,  kTransparentErased},
    // source var               callback          table                        max degrees/tick
    kMembers[M].variable,       kOwn[M].value,    manifold_pressure_table<M>,  kMaxDegreesPerTick);

template <std::size_t M>
constinit ELEMENT_STATIC_IMAGE manifold_pressure_dial = frame::static_image(
    {kMembers[M].dial_bitmap,   {0, 0},   {0, 0},       kOwn[M].gauge,  frame::next<manifold_pressure_needle<M>>,
     manifold_pressure_failures<M>,  kTransparent});

// --- Mouse rows -------------------------------------------------------------

template <std::size_t M>
constinit MOUSERECT manifold_pressure_mouse_rects[] = {
    frame::mouse_parent({0, 0, 0, 0}, kMembers[M].help_id),
    frame::mouse_end_parent(),
    frame::mouse_end_table(),
};

template <std::size_t M>
constexpr GAUGEHDR manifold_pressure_header() {
  return velmar_tavrin::gauge_header(kMembers[M].position, frame::root<manifold_pressure_dial<M>>,
                                     manifold_pressure_mouse_rects<M>);
}

}  // namespace

// --- Gauge headers ----------------------------------------------------------

constinit GAUGEHDR manifold_pressure0_gauge = manifold_pressure_header<0>();
constinit GAUGEHDR manifold_pressure1_gauge = manifold_pressure_header<1>();
