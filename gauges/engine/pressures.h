// "Fuel Pressure 0/1" and "Oil Pressure 0/1": the facts that their records,
// their artwork, panelhost and the tests share. One definition for all four:
// the fuel pair and the oil pair differ in dial picture, full-scale value and
// help id; within a pair the gauges differ only in their own row.
#pragma once

#include <iterator>

#include "frame/gauge_facts.h"
#include "gauges/needle_dial_facts.h"
#include "gauges/velmar_tavrin.h"

namespace velmar_tavrin::pressures {

inline constexpr double kMinimum = 0.0;

// All four needles turn about the dial's centre and carry one picture; the
// needle bitmap's own pivot.
inline constexpr PIXPOINT kPivot{64, 64};
inline constexpr PIXPOINT kNeedlePivot{3, 3};
inline constexpr std::int32_t kMaxDegreesPerTick = 180;

// The full-scale value F is both the clamp maximum and the last row's value.
// point (dial pixels)            value (fuel pressure)
inline constexpr frame::CalibrationRow kFuelRows[] = {
    {26, 31,                      0.0},
    {102, 31,                     6144.0},
};
// point (dial pixels)            value (oil pressure)
inline constexpr frame::CalibrationRow kOilRows[] = {
    {26, 31,                      0.0},
    {102, 31,                     20480.0},
};

// What the two gauges of a pair share: one dial picture, one full scale,
// one help id. Each needle holds its own copy of the pair's rows.
struct Pair {
  const frame::CalibrationRow (&rows)[2];
  double full_scale;
  std::uint32_t help_id;
};

//                          rows       full scale         help id
inline constexpr Pair kFuel{kFuelRows, kFuelRows[1].value, 0xAB2C};
inline constexpr Pair kOil{kOilRows,   kOilRows[1].value,  0xAB4E};

// A pair's needles as a family: the pair's rows, clamped to 0..its full scale.
constexpr NeedleFamily family(const Pair& pair) {
  return {kPivot, kNeedlePivot, kMaxDegreesPerTick, pair.rows, std::size(pair.rows), kMinimum, pair.full_scale};
}

// What sets one pressure gauge apart from the others: its own row, which
// shows its pair's help id, and its pair. Nothing covers a needle.
struct Member : NeedleMember {
  const Pair& pair;
};

//    position          dial    needle  overlay     host variable                   help id          pair
inline constexpr Member kMembers[] = {
    {{kFuelPressure0, 0x4300, 0x4400, kNoOverlay, hostvar::engine0_fuel_pressure, kFuel.help_id}, kFuel},
    {{kFuelPressure1, 0x4500, 0x4600, kNoOverlay, hostvar::engine1_fuel_pressure, kFuel.help_id}, kFuel},
    {{kOilPressure0,  0x4700, 0x4800, kNoOverlay, hostvar::engine0_oil_pressure,  kOil.help_id},  kOil},
    {{kOilPressure1,  0x4900, 0x4A00, kNoOverlay, hostvar::engine1_oil_pressure,  kOil.help_id},  kOil},
};

}  // namespace velmar_tavrin::pressures
