// "Radiator Temp 0/1" and "Oil Temp 0/1": coolant and oil temperature of each
// engine on a half-round scale over the top of the dial. Each needle follows
// its own host variable (417, 456, 416, 455: degrees Rankine), clamped to
// 492..708, so that NaN and cold engines rest on the scale's first mark; an
// overlay (square bezel, glass, hub cap, unit legend) covers it. Tooltip
// only, no controls, no module state.
//
// One definition, made once per row of differences: every record below is a
// template over the member's index, so each gauge has its own records.
#include "temperatures.h"

#include <cstddef>
#include <iterator>

#include "element_rows.h"
#include "mouse_rows.h"
#include "value_rules.h"
#include "velmar_tavrin_gauges.h"

namespace {

using namespace velmar_tavrin::temperatures;

// --- Value callbacks and mouse handlers -------------------------------------

double GAUGE_CALL radiator_temp0_value(ELEMENT_NEEDLE* needle) {
  return frame::clamp(frame::source_f64(needle), kMinimum, kMaximum);
}

double GAUGE_CALL radiator_temp1_value(ELEMENT_NEEDLE* needle) {
  return frame::clamp(frame::source_f64(needle), kMinimum, kMaximum);
}

double GAUGE_CALL oil_temp0_value(ELEMENT_NEEDLE* needle) {
  return frame::clamp(frame::source_f64(needle), kMinimum, kMaximum);
}

double GAUGE_CALL oil_temp1_value(ELEMENT_NEEDLE* needle) {
  return frame::clamp(frame::source_f64(needle), kMinimum, kMaximum);
}

// Each member's own callback and header, in the order of kMembers.
struct Own {
  NEEDLE_CALLBACK value;
  GAUGEHDR* gauge;
};

constexpr Own kOwn[] = {
    {radiator_temp0_value,  &radiator_temp0_gauge},
    {radiator_temp1_value,  &radiator_temp1_gauge},
    {oil_temp0_value,       &oil_temp0_gauge},
    {oil_temp1_value,       &oil_temp1_gauge},
};
static_assert(std::size(kOwn) == std::size(kMembers));

// --- Calibration rows -------------------------------------------------------

template <std::size_t M>
constinit auto temperature_table = frame::nonlinearity(kRows);

// --- Failure table ----------------------------------------------------------

// None declared: each member's dial and needle share its own empty table,
// frame::no_failures<its gauge>; the overlay carries none.
template <std::size_t M>
constexpr auto& temperature_failures = frame::no_failures<*kOwn[M].gauge>;

// --- Element records (last of the chain first) ------------------------------

using frame::kTransparent;
using frame::kTransparentErased;
using frame::next;

template <std::size_t M>
constinit ELEMENT_ICON temperature_overlay = frame::overlay(kMembers[M].overlay_bitmap, {0, 0}, kOwn[M].gauge);

template <std::size_t M>
constinit ELEMENT_NEEDLE temperature_needle = frame::needle(
    // bitmap                   position  pivot         gauge           next                          failures                  flags
    {kMembers[M].needle_bitmap, kPivot,   kNeedlePivot, kOwn[M].gauge,  next<temperature_overlay<M>>, temperature_failures<M>,  kTransparentErased},
    // source var               callback          table                  max degrees/tick
    kMembers[M].variable,       kOwn[M].value,    temperature_table<M>,  kMaxDegreesPerTick);

template <std::size_t M>
constinit ELEMENT_STATIC_IMAGE temperature_dial = frame::static_image(
    {kMembers[M].dial_bitmap,   {0, 0},   {0, 0},       kOwn[M].gauge,  next<temperature_needle<M>>,  temperature_failures<M>,  kTransparent});

// --- Mouse rows -------------------------------------------------------------

template <std::size_t M>
constinit MOUSERECT temperature_mouse_rects[] = {
    frame::mouse_parent({0, 0, 0, 0}, kMembers[M].help_id),
    frame::mouse_end_parent(),
    frame::mouse_end_table(),
};

template <std::size_t M>
constexpr GAUGEHDR temperature_header() {
  return velmar_tavrin::gauge_header(kMembers[M].position, frame::root<temperature_dial<M>>,
                                     temperature_mouse_rects<M>);
}

}  // namespace

// --- Gauge headers ----------------------------------------------------------

constinit GAUGEHDR radiator_temp0_gauge = temperature_header<0>();
constinit GAUGEHDR radiator_temp1_gauge = temperature_header<1>();
constinit GAUGEHDR oil_temp0_gauge = temperature_header<2>();
constinit GAUGEHDR oil_temp1_gauge = temperature_header<3>();
