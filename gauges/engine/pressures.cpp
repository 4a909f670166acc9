// "Fuel Pressure 0/1" and "Oil Pressure 0/1": each engine's fuel pressure
// (host variable 425 or 464, clamped to 0..6144) and oil pressure (418 or
// 457, clamped to 0..20480) on a half-round scale over the top of the dial.
// The needle is the last element: nothing covers it. Tooltip only, no
// controls, no module state.
//
// One definition, made once per row of differences: every record below is a
// template over the member's index, so each gauge has its own records.
#include "pressures.h"

#include <cstddef>
#include <iterator>

#include "element_rows.h"
#include "mouse_rows.h"
#include "value_rules.h"
#include "velmar_tavrin_gauges.h"

namespace {

using namespace velmar_tavrin::pressures;

// --- Value callbacks and mouse handlers -------------------------------------

double GAUGE_CALL fuel_pressure0_value(ELEMENT_NEEDLE* needle) {
  return frame::clamp(frame::source_f64(needle), kMinimum, kFuel.full_scale);
}

double GAUGE_CALL fuel_pressure1_value(ELEMENT_NEEDLE* needle) {
  return frame::clamp(frame::source_f64(needle), kMinimum, kFuel.full_scale);
}

double GAUGE_CALL oil_pressure0_value(ELEMENT_NEEDLE* needle) {
  return frame::clamp(frame::source_f64(needle), kMinimum, kOil.full_scale);
}

double GAUGE_CALL oil_pressure1_value(ELEMENT_NEEDLE* needle) {
  return frame::clamp(frame::source_f64(needle), kMinimum, kOil.full_scale);
}

// Each member's own callback and header, in the order of kMembers.
struct Own {
  NEEDLE_CALLBACK value;
  GAUGEHDR* gauge;
};

constexpr Own kOwn[] = {
    {fuel_pressure0_value,  &fuel_pressure0_gauge},
    {fuel_pressure1_value,  &fuel_pressure1_gauge},
    {oil_pressure0_value,   &oil_pressure0_gauge},
    {oil_pressure1_value,   &oil_pressure1_gauge},
};
static_assert(std::size(kOwn) == std::size(kMembers));

// --- Calibration rows -------------------------------------------------------

template <std::size_t M>
constinit auto pressure_table = frame::nonlinearity(kMembers[M].pair.rows);

// --- Failure table ----------------------------------------------------------

// None declared: each member's dial and needle share its own empty table,
// frame::no_failures<its gauge>.
template <std::size_t M>
constexpr auto& pressure_failures = frame::no_failures<*kOwn[M].gauge>;

// --- Element records (last of the chain first) ------------------------------

using frame::kTransparent;
using frame::kTransparentErased;

template <std::size_t M>
constinit ELEMENT_NEEDLE pressure_needle = frame::needle(
    // bitmap                   position  pivot         gauge           next     failures               flags
    {kMembers[M].needle_bitmap, kPivot,   kNeedlePivot, kOwn[M].gauge,  nullptr, pressure_failures<M>,  kTransparentErased},
    // source var               callback          table              max degrees/tick
    kMembers[M].variable,       kOwn[M].value,    pressure_table<M>, kMaxDegreesPerTick);

template <std::size_t M>
constinit ELEMENT_STATIC_IMAGE pressure_dial = frame::static_image(
    {kMembers[M].dial_bitmap,   {0, 0},   {0, 0},       kOwn[M].gauge,  frame::next<pressure_needle<M>>,
     pressure_failures<M>,      kTransparent});

// --- Mouse rows -------------------------------------------------------------

template <std::size_t M>
constinit MOUSERECT pressure_mouse_rects[] = {
    frame::mouse_parent({0, 0, 0, 0}, kMembers[M].pair.help_id),
    frame::mouse_end_parent(),
    frame::mouse_end_table(),
};

template <std::size_t M>
constexpr GAUGEHDR pressure_header() {
  return velmar_tavrin::gauge_header(kMembers[M].position, frame::root<pressure_dial<M>>, pressure_mouse_rects<M>);
}

}  // namespace

// --- Gauge headers ----------------------------------------------------------

constinit GAUGEHDR fuel_pressure0_gauge = pressure_header<0>();
constinit GAUGEHDR fuel_pressure1_gauge = pressure_header<1>();
constinit GAUGEHDR oil_pressure0_gauge = pressure_header<2>();
constinit GAUGEHDR oil_pressure1_gauge = pressure_header<3>();
