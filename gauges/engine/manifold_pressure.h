// "Manifold Pressure 0" and "Manifold Pressure 1": the facts that their
// records, their artwork, panelhost and the tests share. One definition for
// both engines, and a row of differences for each.
#pragma once

#include <iterator>

#include "frame/gauge_facts.h"
#include "gauges/needle_dial_facts.h"
#include "gauges/velmar_tavrin.h"

namespace velmar_tavrin::manifold_pressure {

inline constexpr std::uint32_t kHelpId = 0xAB46;

// In the manifold pressure variables' units. The clamp range is the table's.
inline constexpr double kMinimum = 0.0;
inline constexpr double kMaximum = 3811.0;

// The needle turns about the dial's centre; the needle bitmap's own pivot
// sits in its counterweight.
inline constexpr PIXPOINT kPivot{64, 64};
inline constexpr PIXPOINT kNeedlePivot{15, 8};
inline constexpr std::int32_t kMaxDegreesPerTick = 90;

// Each needle holds its own copy of these rows. Rows 1 and 2 are the printed
// scale's ends, 0.6 and 1.8 atmospheres absolute.
// point (dial pixels)            value (manifold pressure)
inline constexpr frame::CalibrationRow kRows[] = {
    {63, 127,                     0.0},
    {43, 86,                      1270.0},
    {62, 86,                      3811.0},
};

// What every member shares (needle_dial_facts.h).
inline constexpr NeedleFamily kFamily{kPivot, kNeedlePivot, kMaxDegreesPerTick, kRows, std::size(kRows), kMinimum, kMaximum};

// What sets one gauge apart from the other. The two dials carry one picture,
// and so do the two needles; nothing covers a needle.
using Member = NeedleMember;
// position             dial    needle  overlay     host variable                        help id
inline constexpr Member kMembers[] = {
    {kManifoldPressure0, 0x4B00, 0x4C00, kNoOverlay, hostvar::engine0_manifold_pressure, kHelpId},
    {kManifoldPressure1, 0x4D00, 0x4E00, kNoOverlay, hostvar::engine1_manifold_pressure, kHelpId},
};

}  // namespace velmar_tavrin::manifold_pressure
