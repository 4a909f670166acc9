// "Turn Coordinator": the facts that its records, its artwork, panelhost and
// the tests share.
#pragma once

#include "frame/gauge_facts.h"
#include "gauges/velmar_tavrin.h"

namespace velmar_tavrin::turn_coordinator {

inline constexpr Position kPosition = kTurnCoordinator;
inline constexpr std::uint32_t kHelpId = 0xAB71;

// Bitmaps, in chain order.
inline constexpr std::uint32_t kDialBitmap = 0x4F00;
inline constexpr std::uint32_t kBallBitmap = 0x5000;
inline constexpr std::uint32_t kPointerBitmap = 0x5100;

inline constexpr std::uint32_t kBallVariable = hostvar::turn_ball;
inline constexpr std::uint32_t kPointerVariable = hostvar::turn_rate;

// Symmetric limits, in each variable's units: the extreme rows.
inline constexpr double kBallLimit = 127.0;
inline constexpr double kPointerLimit = 3600.0;

// The ball rides an invisible arm pivoted at the top index mark; the pointer
// stands on a pivot near the bottom centre. Each bitmap's own pivot.
inline constexpr PIXPOINT kBallPivot{64, 13};
inline constexpr PIXPOINT kBallBitmapPivot{1, 6};
inline constexpr PIXPOINT kPointerPivot{64, 112};
inline constexpr PIXPOINT kPointerBitmapPivot{7, 5};

// Stored from the high value down: the row order is part of the data.
// point (dial pixels)            value (turn ball)
inline constexpr frame::CalibrationRow kBallRows[] = {
    {94, 88,                      127.0},    // right end of the tube
    {64, 96,                      0.0},      // centre, between the centre lines
    {32, 88,                      -127.0},   // left end of the tube
};

// point (dial pixels)            value (turn rate)
inline constexpr frame::CalibrationRow kPointerRows[] = {
    {18, 47,                      -3600.0},  // top of the legend L
    {64, 14,                      0.0},      // the top index mark
    {107, 47,                     3600.0},   // top of the legend R
};

}  // namespace velmar_tavrin::turn_coordinator
