// "Altimeter (Km)" and "Altimeter (m)": the facts that their records, their
// artwork, panelhost and the tests share. Both read the altitude and show the
// same tooltip.
#pragma once

#include "frame/gauge_facts.h"
#include "gauges/velmar_tavrin.h"

namespace velmar_tavrin::altimeters {

inline constexpr std::uint32_t kHelpId = 0xAB07;
inline constexpr std::uint32_t kVariable = hostvar::altitude;

// The altitude both gauges show at most, in the variable's units.
inline constexpr double kMinimum = 0.0;
inline constexpr double kMaximum = 30000.0;

}  // namespace velmar_tavrin::altimeters

namespace velmar_tavrin::altimeter_km {

using altimeters::kHelpId;
using altimeters::kVariable;

inline constexpr Position kPosition = kAltimeterKm;

// Bitmaps, in chain order. The counter's window is its strip's id + 1.
inline constexpr std::uint32_t kDialBitmap = 0x3400;
inline constexpr std::uint32_t kCounterStripBitmap = 0x3500;
inline constexpr std::uint32_t kCounterWindowBitmap = kCounterStripBitmap + 1;
inline constexpr std::uint32_t kNeedleBitmap = 0x3600;

// The counter shows thousands: the clamped altitude over 1000, 0 to 30.
inline constexpr double kCounterDivisor = 1000.0;
inline constexpr double kCounterMinimum = altimeters::kMinimum / kCounterDivisor;
inline constexpr double kCounterMaximum = altimeters::kMaximum / kCounterDivisor;

// The counter window's top-left corner on the dial.
inline constexpr PIXPOINT kCounterPosition{48, 78};

// The needle turns about the scale's centre; the needle bitmap's own pivot.
inline constexpr PIXPOINT kPivot{56, 58};
inline constexpr PIXPOINT kNeedlePivot{16, 10};

// The dial's marks are the value over 1000 km; the table stops at 0.9.
// point (dial pixels)            value (altitude)
inline constexpr frame::CalibrationRow kNeedleRows[] = {
    {57, 99,                      0.0},      // bottom of the scale, below the counter
    {57, 12,                      500.0},    // 0.5, straight up
    {83, 92,                      900.0},    // 0.9
};

}  // namespace velmar_tavrin::altimeter_km

namespace velmar_tavrin::altimeter_m {

using altimeters::kHelpId;
using altimeters::kVariable;

inline constexpr Position kPosition = kAltimeterM;

// Bitmaps, in chain order.
inline constexpr std::uint32_t kBackingBitmap = 0x3700;
inline constexpr std::uint32_t kOuterPointerBitmap = 0x3800;
inline constexpr std::uint32_t kInnerPointerBitmap = 0x3900;
inline constexpr std::uint32_t kFaceBitmap = 0x3A00;

// Both pointers are whole 128x128 pictures turning about their centres.
inline constexpr PIXPOINT kPivot{64, 64};
inline constexpr PIXPOINT kPointerPivot{64, 64};

// Each table covers the first half turn of its ring, clockwise from the bottom.
// point (dial pixels)            value (altitude)
inline constexpr frame::CalibrationRow kOuterRows[] = {
    {64, 128,                     0.0},      // straight down
    {64, 1,                       50.0},     // straight up
};

// point (dial pixels)            value (altitude)
inline constexpr frame::CalibrationRow kInnerRows[] = {
    {64, 128,                     0.0},      // straight down
    {64, 1,                       500.0},    // straight up
};

}  // namespace velmar_tavrin::altimeter_m
