// "Radiator Temp 0/1" and "Oil Temp 0/1": the facts that their records, their
// artwork, panelhost and the tests share. One definition, one set of pictures
// and one calibration for all four; a row of differences for each.
#pragma once

#include <iterator>

#include "frame/gauge_facts.h"
#include "gauges/needle_dial_facts.h"
#include "gauges/velmar_tavrin.h"

namespace velmar_tavrin::temperatures {

inline constexpr std::uint32_t kRadiatorHelpId = 0xAB23;
inline constexpr std::uint32_t kOilHelpId = 0xAB4F;

// Degrees Rankine: 492 is 0 degrees Celsius, 708 is 120. The minimum is not 0.
inline constexpr double kMinimum = 492.0;
inline constexpr double kMaximum = 708.0;

// The needle turns 16 pixels below the dial's centre; the needle bitmap's own
// pivot.
inline constexpr PIXPOINT kPivot{64, 80};
inline constexpr PIXPOINT kNeedlePivot{1, 1};
inline constexpr std::int32_t kMaxDegreesPerTick = 180;

// Each needle holds its own copy of these rows.
// point (dial pixels)            value (degrees Rankine)
inline constexpr frame::CalibrationRow kRows[] = {
    {20, 45,                      492.0},
    {105, 47,                     708.0},
};

// What every member shares (needle_dial_facts.h).
inline constexpr NeedleFamily kFamily{kPivot, kNeedlePivot, kMaxDegreesPerTick, kRows, std::size(kRows), kMinimum, kMaximum};

// What sets one temperature gauge apart from the others. The resources of a
// role all carry the same picture.
using Member = NeedleMember;
// position          dial    needle  overlay  host variable                           help id
inline constexpr Member kMembers[] = {
    {kRadiatorTemp0, 0x2500, 0x2600, 0x2700,  hostvar::engine0_radiator_temperature,  kRadiatorHelpId},
    {kRadiatorTemp1, 0x2800, 0x2900, 0x2A00,  hostvar::engine1_radiator_temperature,  kRadiatorHelpId},
    {kOilTemp0,      0x2B00, 0x2C00, 0x2D00,  hostvar::engine0_oil_temperature,       kOilHelpId},
    {kOilTemp1,      0x2E00, 0x2F00, 0x3000,  hostvar::engine1_oil_temperature,       kOilHelpId},
};

}  // namespace velmar_tavrin::temperatures
