// "Tachometer 0" and "Tachometer 1": the facts that their records, their
// artwork, panelhost and the tests share. One definition for both engines,
// and a row of differences for each.
#pragma once

#include <iterator>

#include "frame/gauge_facts.h"
#include "gauges/needle_dial_facts.h"
#include "gauges/velmar_tavrin.h"

namespace velmar_tavrin::tachometers {

inline constexpr std::uint32_t kHelpId = 0xAB68;

// One dial picture, one resource, for both engines.
inline constexpr std::uint32_t kDialBitmap = 0x1F00;

// Revolutions per minute.
inline constexpr double kMinimum = 0.0;
inline constexpr double kMaximum = 4000.0;

// The needle turns about the dial's centre; the needle bitmap's own pivot.
inline constexpr PIXPOINT kPivot{64, 64};
inline constexpr PIXPOINT kNeedlePivot{3, 4};
inline constexpr std::int32_t kMaxDegreesPerTick = 18;

// Each needle holds its own copy of these rows. The clamp lets 3500..4000
// past the last row: where the needle stands there is the host's to say.
// point (dial pixels)            value (rpm)
inline constexpr frame::CalibrationRow kRows[] = {
    {64, 118,                     0.0},
    {54, 118,                     600.0},
    {22, 99,                      1000.0},
    {110, 91,                     3500.0},
};

// What every member shares (needle_dial_facts.h).
inline constexpr NeedleFamily kFamily{kPivot, kNeedlePivot, kMaxDegreesPerTick, kRows, std::size(kRows), kMinimum, kMaximum};

// What sets one tachometer apart from the other: both show the one dial.
using Member = NeedleMember;
// position        dial         needle  overlay  host variable          help id
inline constexpr Member kMembers[] = {
    {kTachometer0,   kDialBitmap, 0x2000, 0x2100,  hostvar::engine0_rpm,  kHelpId},
    {kTachometer1,   kDialBitmap, 0x2300, 0x2400,  hostvar::engine1_rpm,  kHelpId},
};

}  // namespace velmar_tavrin::tachometers
