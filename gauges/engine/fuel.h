// "Fuel": the facts that its records, its artwork, panelhost and the tests
// share.
#pragma once

#include "frame/gauge_facts.h"
#include "gauges/velmar_tavrin.h"

namespace velmar_tavrin::fuel {

inline constexpr Position kPosition = kFuel;
inline constexpr std::uint32_t kHelpId = 0xAB26;

// Bitmaps, in chain order.
inline constexpr std::uint32_t kDialBitmap = 0x1000;
inline constexpr std::uint32_t kLeftNeedleBitmap = 0x1100;
inline constexpr std::uint32_t kRightNeedleBitmap = 0x1200;
inline constexpr std::uint32_t kOverlayBitmap = 0x1300;

inline constexpr std::uint32_t kLeftVariable = hostvar::fuel_left;
inline constexpr std::uint32_t kRightVariable = hostvar::fuel_right;

// Quantities in the units of both variables.
inline constexpr double kMinimum = 0.0;
inline constexpr double kMaximum = 264.0;

// Both needles turn about the dial's centre; the needle bitmaps' own pivot.
inline constexpr PIXPOINT kPivot{64, 64};
inline constexpr PIXPOINT kNeedlePivot{5, 4};

// point (dial pixels)            value (left tank quantity)
inline constexpr frame::CalibrationRow kLeftRows[] = {
    {30, 103,                     0.0},
    {30, 24,                      264.0},
};

// Stored from the high value down: the row order is part of the data.
// point (dial pixels)            value (right tank quantity)
inline constexpr frame::CalibrationRow kRightRows[] = {
    {92, 24,                      264.0},
    {92, 103,                     0.0},
};

}  // namespace velmar_tavrin::fuel
