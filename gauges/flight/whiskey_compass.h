// "Whiskey Compass": the facts that its records, its artwork, panelhost and
// the tests share.
#pragma once

#include "frame/gauge_facts.h"
#include "gauges/velmar_tavrin.h"

namespace velmar_tavrin::whiskey_compass {

inline constexpr Position kPosition = kWhiskeyCompass;
inline constexpr std::uint32_t kHelpId = 0xAB77;

// Bitmaps, in chain order. The card's window is its strip's id + 1.
inline constexpr std::uint32_t kCaseBitmap = 0x5200;
inline constexpr std::uint32_t kCardBitmap = 0x5300;
inline constexpr std::uint32_t kWindowBitmap = kCardBitmap + 1;

inline constexpr std::uint32_t kVariable = hostvar::compass_heading;

// The window's top-left corner on the case.
inline constexpr PIXPOINT kCardPosition{24, 43};

// The card's range across its window, in degrees; it does not move up and
// down.
inline constexpr double kCardRangeMinimum = 0.0;
inline constexpr double kCardRangeMaximum = 360.0;

// What the card's callback passes at most: far wider than the card's range,
// which is the host's to apply.
inline constexpr double kMinimum = 0.0;
inline constexpr double kMaximum = 30000.0;

}  // namespace velmar_tavrin::whiskey_compass
