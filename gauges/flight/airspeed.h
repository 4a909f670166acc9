// "Airspeed Indicator": the facts that its records, its artwork, panelhost
// and the tests share.
#pragma once

#include "frame/gauge_facts.h"
#include "gauges/velmar_tavrin.h"

namespace velmar_tavrin::airspeed {

inline constexpr Position kPosition = kAirspeedIndicator;
inline constexpr std::uint32_t kHelpId = 0xAB02;

// Bitmaps, in chain order.
inline constexpr std::uint32_t kDialBitmap = 0x1800;
inline constexpr std::uint32_t kNeedleBitmap = 0x1900;

inline constexpr std::uint32_t kVariable = hostvar::airspeed;

// The dial reads km/h; the variable counts 0.54 units per km/h.
inline constexpr double kUnitsPerKmh = 0.54;

// The needle's travel, in the variable's units: the first and last rows.
inline constexpr double kMinimum = 0.0;
inline constexpr double kMaximum = 486.0;

// The needle turns about the dial's centre; the needle bitmap's own pivot.
inline constexpr PIXPOINT kPivot{64, 64};
inline constexpr PIXPOINT kNeedlePivot{12, 4};

// The labelled stretch from 100 to 700 km/h has no row of its own.
// point (dial pixels)            value (airspeed)
inline constexpr frame::CalibrationRow kRows[] = {
    {64, 121,                     0.0},      //   0 km/h, straight down
    {23, 105,                     27.0},     //  50 km/h
    {10, 85,                      54.0},     // 100 km/h
    {85, 117,                     378.0},    // 700 km/h
    {70, 121,                     486.0},    // 900 km/h, just past straight down
};

}  // namespace velmar_tavrin::airspeed
