// "Ammo Counter": the facts that its records, its artwork, panelhost and the
// tests share.
#pragma once

#include "frame/gauge_facts.h"
#include "gauges/velmar_tavrin.h"

namespace velmar_tavrin::ammo_counter {

inline constexpr Position kPosition = kAmmoCounter;
inline constexpr std::uint32_t kHelpId = 0xAB16;

// Bitmaps, in chain order. Each strip's window is the next id.
inline constexpr std::uint32_t kBackgroundBitmap = 0x3E00;
inline constexpr std::uint32_t kOuterStripBitmap = 0x3F00;   // columns 1 and 5
inline constexpr std::uint32_t kInnerStripBitmap = 0x4000;   // columns 2 and 4
inline constexpr std::uint32_t kCentreStripBitmap = 0x4100;  // column 3
inline constexpr std::uint32_t kOverlayBitmap = 0x4200;

constexpr std::uint32_t window_bitmap(std::uint32_t strip_bitmap) { return strip_bitmap + 1; }

// One count feeds the outer and centre columns, the other the inner pair.
inline constexpr std::uint32_t kOuterVariable = hostvar::ammo_outer;
inline constexpr std::uint32_t kInnerVariable = hostvar::ammo_inner;

// Where each strip's window sits on the gauge (top-left corner, gauge pixels).
inline constexpr PIXPOINT kOuterStripPosition{4, 22};
inline constexpr PIXPOINT kInnerStripPosition{30, 22};
inline constexpr PIXPOINT kCentreStripPosition{56, 22};

// Every strip's y range, whatever its callback can reach; no strip moves
// along x.
inline constexpr double kStripMinimum = 0.0;
inline constexpr double kStripMaximum = 200.0;

// The outer count's first 140 go to the two outer columns in halves; what
// lies above is shared three ways with the centre column. The outer columns
// stop at 140, the centre at 70 (the outer count at 350); the inner pair
// shows half of the inner count and stops at 200.
inline constexpr double kOuterShare = 140.0;
inline constexpr double kOuterMaximum = 140.0;
inline constexpr double kCentreMaximum = 70.0;
inline constexpr double kInnerMaximum = 200.0;

// Each variable's full load: where its columns stop.
inline constexpr double kOuterFull = kOuterShare + 3.0 * kCentreMaximum;
inline constexpr double kInnerFull = 2.0 * kInnerMaximum;

}  // namespace velmar_tavrin::ammo_counter
