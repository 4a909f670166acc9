// "Tachometer 0" and "Tachometer 1": engine speed on a dial that both share.
// Each needle follows its engine's rpm (host variable 390 or 429), clamped to
// 0..4000; an overlay (glass, bezel, unit legend) covers it. Tooltip only,
// no controls, no module state.
//
// One definition, made once per row of differences: every record below is a
// template over the member's index, so each tachometer has its own records.
#include "tachometers.h"

#include <cstddef>
#include <iterator>

#include "element_rows.h"
#include "mouse_rows.h"
#include "value_rules.h"
#include "velmar_tavrin_gauges.h"

namespace {

using namespace velmar_tavrin::tachometers;

// --- Value callbacks and mouse handlers -------------------------------------

double GAUGE_CALL tachometer0_value(ELEMENT_NEEDLE* needle) {
  return frame::clamp(frame::source_f64(needle), kMinimum, kMaximum);
}

double GAUGE_CALL tachometer1_value(ELEMENT_NEEDLE* needle) {
  return frame::clamp(frame::source_f64(needle), kMinimum, kMaximum);
}

// Each member's own callback and header, in the order of kMembers.
struct Own {
  NEEDLE_CALLBACK value;
  GAUGEHDR* gauge;
};

constexpr Own kOwn[] = {
    {tachometer0_value,  &tachometer0_gauge},
    {tachometer1_value,  &tachometer1_gauge},
};
static_assert(std::size(kOwn) == std::size(kMembers));

// --- Calibration rows -------------------------------------------------------

template <std::size_t M>
constinit auto tachometer_table = frame::nonlinearity(kRows);

// --- Failure table ----------------------------------------------------------

// None declared: each member's dial and needle share its own empty table,
// frame::no_failures<its gauge>; the overlay carries none.
template <std::size_t M>
constexpr auto& tachometer_failures = frame::no_failures<*kOwn[M].gauge>;

// --- Element records (last of the chain first) ------------------------------

using frame::kTransparent;
using frame::kTransparentErased;
using frame::next;

template <std::size_t M>
constinit ELEMENT_ICON tachometer_overlay = frame::overlay(kMembers[M].overlay_bitmap, {0, 0}, kOwn[M].gauge);

template <std::size_t M>
constinit ELEMENT_NEEDLE tachometer_needle = frame::needle(
    // bitmap                   position  pivot         gauge           next                         failures                 flags
    {kMembers[M].needle_bitmap, kPivot,   kNeedlePivot, kOwn[M].gauge,  next<tachometer_overlay<M>>, tachometer_failures<M>,  kTransparentErased},
    // source var               callback          table                  max degrees/tick
    kMembers[M].variable,       kOwn[M].value,    tachometer_table<M>,   kMaxDegreesPerTick);

template <std::size_t M>
constinit ELEMENT_STATIC_IMAGE tachometer_dial = frame::static_image(
    {kDialBitmap,               {0, 0},   {0, 0},       kOwn[M].gauge,  next<tachometer_needle<M>>,  tachometer_failures<M>,  kTransparent});

// --- Mouse rows -------------------------------------------------------------

template <std::size_t M>
constinit MOUSERECT tachometer_mouse_rects[] = {
    frame::mouse_parent({0, 0, 0, 0}, kMembers[M].help_id),
    frame::mouse_end_parent(),
    frame::mouse_end_table(),
};

template <std::size_t M>
constexpr GAUGEHDR tachometer_header() {
  return velmar_tavrin::gauge_header(kMembers[M].position, frame::root<tachometer_dial<M>>, tachometer_mouse_rects<M>);
}

}  // namespace

// --- Gauge headers ----------------------------------------------------------

constinit GAUGEHDR tachometer0_gauge = tachometer_header<0>();
constinit GAUGEHDR tachometer1_gauge = tachometer_header<1>();
