// "Radiator Temp 0/1" and "Oil Temp 0/1": coolant and oil temperature of each
// engine on a half-round scale over the top of the dial. Each needle follows
// its own host variable (417, 456, 416, 455: degrees Rankine), clamped to
// 492..708, so that NaN and cold engines rest on the scale's first mark; an
// overlay (square bezel, glass, hub cap, unit legend) covers it. Tooltip
// only, no controls, no module state.
//
// One definition for all (needle_dial.h), made once per row of differences.
#include "temperatures.h"

#include <iterator>

#include "needle_dial.h"
#include "value_rules.h"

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

// --- Rows of differences ----------------------------------------------------

// All four share the calibration rows (each needle still gets its own
// copy); pictures, variable and help id are the member's.
constexpr velmar_tavrin::NeedleDialRow temperature(std::size_t m, GAUGEHDR* gauge) {
  const Member& member = kMembers[m];
  return {member.position, member.dial_bitmap, member.needle_bitmap, member.overlay_bitmap, kPivot, kNeedlePivot,
          kMaxDegreesPerTick, member.variable, kRows, std::size(kRows), member.help_id, gauge};
}

}  // namespace

// --- Gauge headers ----------------------------------------------------------

constinit GAUGEHDR radiator_temp0_gauge =
    velmar_tavrin::needle_dial_header<temperature(0, &radiator_temp0_gauge), radiator_temp0_value>();
constinit GAUGEHDR radiator_temp1_gauge =
    velmar_tavrin::needle_dial_header<temperature(1, &radiator_temp1_gauge), radiator_temp1_value>();
constinit GAUGEHDR oil_temp0_gauge =
    velmar_tavrin::needle_dial_header<temperature(2, &oil_temp0_gauge), oil_temp0_value>();
constinit GAUGEHDR oil_temp1_gauge =
    velmar_tavrin::needle_dial_header<temperature(3, &oil_temp1_gauge), oil_temp1_value>();
