// "Fuel Pressure 0/1" and "Oil Pressure 0/1": each engine's fuel pressure
// (host variable 425 or 464, clamped to 0..6144) and oil pressure (418 or
// 457, clamped to 0..20480) on a half-round scale over the top of the dial.
// The needle is the last element: nothing covers it. Tooltip only, no
// controls, no module state.
//
// One definition for all (needle_dial.h), made once per row of differences.
#include "pressures.h"

#include <iterator>

#include "needle_dial.h"
#include "value_rules.h"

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

// --- Rows of differences ----------------------------------------------------

// A pair (fuel or oil) shares rows, full scale and help id (each needle still
// gets its own copy of the rows); pictures and variable are the member's.
// Nothing covers the needle.
constexpr velmar_tavrin::NeedleDialRow pressure(std::size_t m, GAUGEHDR* gauge) {
  const Member& member = kMembers[m];
  return {member.position, member.dial_bitmap, member.needle_bitmap, /* no overlay */ 0, kPivot, kNeedlePivot,
          kMaxDegreesPerTick, member.variable, member.pair.rows, std::size(member.pair.rows), member.pair.help_id,
          gauge};
}

}  // namespace

// --- Gauge headers ----------------------------------------------------------

constinit GAUGEHDR fuel_pressure0_gauge =
    velmar_tavrin::needle_dial_header<pressure(0, &fuel_pressure0_gauge), fuel_pressure0_value>();
constinit GAUGEHDR fuel_pressure1_gauge =
    velmar_tavrin::needle_dial_header<pressure(1, &fuel_pressure1_gauge), fuel_pressure1_value>();
constinit GAUGEHDR oil_pressure0_gauge =
    velmar_tavrin::needle_dial_header<pressure(2, &oil_pressure0_gauge), oil_pressure0_value>();
constinit GAUGEHDR oil_pressure1_gauge =
    velmar_tavrin::needle_dial_header<pressure(3, &oil_pressure1_gauge), oil_pressure1_value>();
