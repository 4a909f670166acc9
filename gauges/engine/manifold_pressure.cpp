// "Manifold Pressure 0" and "Manifold Pressure 1": each engine's manifold
// pressure (host variable 391 or 430), clamped to 0..3811, the range of the
// needle's table. The needle is the last element: nothing covers it. Tooltip
// only, no controls, no module state.
//
// One definition for all (needle_dial.h), made once per row of differences.
#include "manifold_pressure.h"

#include <iterator>

#include "needle_dial.h"
#include "value_rules.h"

namespace {

using namespace velmar_tavrin::manifold_pressure;

// --- Value callbacks and mouse handlers -------------------------------------

double GAUGE_CALL manifold_pressure0_value(ELEMENT_NEEDLE* needle) {
  return frame::clamp(frame::source_f64(needle), kMinimum, kMaximum);
}

double GAUGE_CALL manifold_pressure1_value(ELEMENT_NEEDLE* needle) {
  return frame::clamp(frame::source_f64(needle), kMinimum, kMaximum);
}

// --- Rows of differences ----------------------------------------------------

// Both share the calibration rows (each needle still gets its own copy);
// nothing covers the needle.
constexpr velmar_tavrin::NeedleDialRow manifold_pressure(std::size_t m, GAUGEHDR* gauge) {
  const Member& member = kMembers[m];
  return {member.position, member.dial_bitmap, member.needle_bitmap, /* no overlay */ 0, kPivot, kNeedlePivot,
          kMaxDegreesPerTick, member.variable, kRows, std::size(kRows), member.help_id, gauge};
}

}  // namespace

// --- Gauge headers ----------------------------------------------------------

constinit GAUGEHDR manifold_pressure0_gauge =
    velmar_tavrin::needle_dial_header<manifold_pressure(0, &manifold_pressure0_gauge), manifold_pressure0_value>();
constinit GAUGEHDR manifold_pressure1_gauge =
    velmar_tavrin::needle_dial_header<manifold_pressure(1, &manifold_pressure1_gauge), manifold_pressure1_value>();
