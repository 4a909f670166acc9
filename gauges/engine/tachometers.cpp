// "Tachometer 0" and "Tachometer 1": engine speed on a dial that both share.
// Each needle follows its engine's rpm (host variable 390 or 429), clamped to
// 0..4000; an overlay (glass, bezel, unit legend) covers it. Tooltip only,
// no controls, no module state.
//
// One definition for both (needle_dial.h), made once per row of differences.
#include "tachometers.h"

#include <iterator>

#include "needle_dial.h"
#include "value_rules.h"

namespace {

using namespace velmar_tavrin::tachometers;

// --- Value callbacks and mouse handlers -------------------------------------

double GAUGE_CALL tachometer0_value(ELEMENT_NEEDLE* needle) {
  return frame::clamp(frame::source_f64(needle), kMinimum, kMaximum);
}

double GAUGE_CALL tachometer1_value(ELEMENT_NEEDLE* needle) {
  return frame::clamp(frame::source_f64(needle), kMinimum, kMaximum);
}

// --- Rows of differences ----------------------------------------------------

// Both share the dial picture and the calibration rows (each needle still
// gets its own copy of the rows); the rest is the member's.
constexpr velmar_tavrin::NeedleDialRow tachometer(std::size_t m, GAUGEHDR* gauge) {
  const Member& member = kMembers[m];
  return {member.position, kDialBitmap, member.needle_bitmap, member.overlay_bitmap, kPivot, kNeedlePivot,
          kMaxDegreesPerTick, member.variable, kRows, std::size(kRows), member.help_id, gauge};
}

}  // namespace

// --- Gauge headers ----------------------------------------------------------

constinit GAUGEHDR tachometer0_gauge =
    velmar_tavrin::needle_dial_header<tachometer(0, &tachometer0_gauge), tachometer0_value>();
constinit GAUGEHDR tachometer1_gauge =
    velmar_tavrin::needle_dial_header<tachometer(1, &tachometer1_gauge), tachometer1_value>();
