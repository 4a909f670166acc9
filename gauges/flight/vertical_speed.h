// "Vertical Speed Indicator": the facts that its records, its artwork,
// panelhost and the tests share.
#pragma once

#include "frame/gauge_facts.h"
#include "gauges/velmar_tavrin.h"

namespace velmar_tavrin::vertical_speed {

inline constexpr Position kPosition = kVerticalSpeedIndicator;
inline constexpr std::uint32_t kHelpId = 0xAB76;

// Bitmaps, in chain order. The cover takes the needle's block's second id.
inline constexpr std::uint32_t kDialBitmap = 0x1A00;
inline constexpr std::uint32_t kNeedleBitmap = 0x1B00;
inline constexpr std::uint32_t kCoverBitmap = 0x1B01;

inline constexpr std::uint32_t kVariable = hostvar::vertical_speed;

// The dial reads m/s; the variable counts 256 units per m/s.
inline constexpr double kUnitsPerMetrePerSecond = 256.0;

// Full sink (20 m/s) to full climb (40 m/s), in the variable's units: the
// first and last rows.
inline constexpr double kMinimum = -5120.0;
inline constexpr double kMaximum = 10240.0;

// The needle turns about the dial's centre; the needle bitmap's own pivot.
inline constexpr PIXPOINT kPivot{64, 64};
inline constexpr PIXPOINT kNeedlePivot{4, 4};

// Each value is 256 times the dial mark at its point, negative for sink.
// point (dial pixels)            value (vertical speed)
inline constexpr frame::CalibrationRow kRows[] = {
    {64, 120,                     -5120.0},  // sink 20
    {35, 112,                     -2560.0},  // sink 10
    {25, 104,                     -1280.0},  // sink 5
    {8, 64,                       0.0},      // 0, 9 o'clock
    {24, 24,                      1280.0},   // climb 5
    {35, 16,                      2560.0},   // climb 10
    {64, 8,                       5120.0},   // climb 20
    {97, 16,                      7680.0},   // climb 30
    {104, 24,                     8960.0},   // 35, unlabelled
    {109, 31,                     10240.0},  // climb 40
};

}  // namespace velmar_tavrin::vertical_speed
