// "Fuel Pressure 0/1" and "Oil Pressure 0/1": the facts that their records,
// their artwork, panelhost and the tests share. One definition for all four:
// the fuel pair and the oil pair differ in dial picture, full-scale value and
// help id; within a pair the gauges differ only in their own row.
#pragma once

#include "gauge_facts.h"
#include "velmar_tavrin.h"

namespace velmar_tavrin::pressures {

inline constexpr double kMinimum = 0.0;

// All four needles turn about the dial's centre and carry one picture; the
// needle bitmap's own pivot.
inline constexpr PIXPOINT kPivot{64, 64};
inline constexpr PIXPOINT kNeedlePivot{3, 3};
inline constexpr std::int32_t kMaxDegreesPerTick = 180;

// The full-scale value F is both the clamp maximum and the last row's value.
// point (dial pixels)            value (host variables 425, 464)
inline constexpr frame::CalibrationRow kFuelRows[] = {
    {26, 31,                      0.0},
    {102, 31,                     6144.0},
};
// point (dial pixels)            value (host variables 418, 457)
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

// What sets one pressure gauge apart from the others.
struct Member {
  Position position;
  std::uint32_t dial_bitmap;
  std::uint32_t needle_bitmap;
  std::uint32_t variable;
  const Pair& pair;
};

// position          dial    needle  host variable                   pair
inline constexpr Member kMembers[] = {
    {kFuelPressure0, 0x4300, 0x4400, hostvar::engine0_fuel_pressure, kFuel},
    {kFuelPressure1, 0x4500, 0x4600, hostvar::engine1_fuel_pressure, kFuel},
    {kOilPressure0,  0x4700, 0x4800, hostvar::engine0_oil_pressure,  kOil},
    {kOilPressure1,  0x4900, 0x4A00, hostvar::engine1_oil_pressure,  kOil},
};

}  // namespace velmar_tavrin::pressures
