// "Clock": the facts that its records, its artwork, panelhost and the tests
// share.
#pragma once

#include "frame/gauge_facts.h"
#include "gauges/velmar_tavrin.h"

namespace velmar_tavrin::clock {

inline constexpr Position kPosition = kClock;
inline constexpr std::uint32_t kHelpId = 0xAB16;

// Bitmaps, in chain order.
inline constexpr std::uint32_t kFaceBitmap = 0x3B00;
inline constexpr std::uint32_t kLongHandBitmap = 0x3C00;
inline constexpr std::uint32_t kShortHandBitmap = 0x3D00;

inline constexpr std::uint32_t kLongHandVariable = hostvar::clock_minutes;
inline constexpr std::uint32_t kShortHandVariable = hostvar::clock_hours;

// Both hands turn about the face's centre; each bitmap's own pivot.
inline constexpr PIXPOINT kPivot{37, 37};
inline constexpr PIXPOINT kLongHandPivot{13, 5};
inline constexpr PIXPOINT kShortHandPivot{7, 4};

// Sixty units a turn; no row for the last quarter.
// point (face pixels)            value (minutes)
inline constexpr frame::CalibrationRow kLongHandRows[] = {
    {37, 9,                       0.0},      // 12 o'clock
    {66, 37,                      15.0},     // 3 o'clock
    {37, 66,                      30.0},     // 6 o'clock
    {9, 37,                       45.0},     // 9 o'clock
};

// Twelve units a turn, over two turns; no row for the last quarter.
// point (face pixels)            value (hours)
inline constexpr frame::CalibrationRow kShortHandRows[] = {
    {37, 9,                       0.0},      // 12 o'clock
    {66, 37,                      3.0},      // 3 o'clock
    {37, 66,                      6.0},      // 6 o'clock
    {9, 37,                       9.0},      // 9 o'clock
    {37, 9,                       12.0},     // 12 o'clock
    {66, 37,                      15.0},     // 3 o'clock
    {37, 66,                      18.0},     // 6 o'clock
    {9, 37,                       21.0},     // 9 o'clock
};

}  // namespace velmar_tavrin::clock
