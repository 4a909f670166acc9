// "Bombing Controls": the facts that its records, its artwork, panelhost and
// the tests share.
#pragma once

#include "gauges/click_step.h"
#include "frame/gauge_facts.h"
#include "gauges/velmar_tavrin.h"

namespace velmar_tavrin::bombing {

inline constexpr Position kPosition = kBombingControls;

// The bomb bay doors variable, on a scale whose full value is kFull: the red lamp lights
// once it leaves 0, the green one from two-thirds of full, and the release
// buttons act only at exactly full.
inline constexpr std::uint32_t kBayVariable = hostvar::bomb_bay_doors;
inline constexpr double kFull = 16383.0;
inline constexpr double kGreenThreshold = 10922.0;  // two-thirds of kFull

inline constexpr std::uint32_t kSwitchEvent = keyevent::bomb_bay_toggle;
inline constexpr std::uint32_t kReleaseEvent = keyevent::bomb_release;

inline constexpr std::uint32_t kPictures = 2;  // every icon: off, on

// Bitmaps and where each element lies, in chain order.
inline constexpr std::uint32_t kPanelBitmap = 0x6500;      // 144x208
inline constexpr std::uint32_t kSwitchBitmap = 0x6700;     // 64x64: lever down, lever up
inline constexpr PIXPOINT kSwitchPosition{0, 128};
inline constexpr std::int32_t kSwitchSize = 64;
inline constexpr std::uint32_t kRedLampBitmap = 0x6600;    // 32x32
inline constexpr PIXPOINT kRedLampPosition{16, 48};
inline constexpr std::uint32_t kGreenLampBitmap = 0x6800;  // 32x32
inline constexpr PIXPOINT kGreenLampPosition{16, 80};
inline constexpr std::int32_t kLampSize = 32;

// The switch's lever, as the gauge keeps it: it flips on every click, after
// the click's key event has gone, and never reads the host.
inline constexpr std::uint32_t kLeverDown = 0;
inline constexpr std::uint32_t kLeverUp = 1;
inline constexpr std::uint32_t kInitialLever = kLeverDown;

// One click on the switch: the lever it finds, the key event it sends, the
// lever it leaves (click_step.h).
using Transition = ClickTransition<std::uint32_t>;
//                                           before      sends         after
inline constexpr Transition kSwitchClick[] = {{kLeverDown, kSwitchEvent, kLeverUp},
                                              {kLeverUp,   kSwitchEvent, kLeverDown}};

// Click areas (gauge pixels); both release buttons do the same.
using ClickArea = frame::Box;
//                                                 x   y    w   h
inline constexpr ClickArea kSwitchArea        =   {0,  128, 64, 64};
inline constexpr ClickArea kUpperButtonArea   =   {80, 48,  64, 64};
inline constexpr ClickArea kLowerButtonArea   =   {80, 128, 64, 64};

}  // namespace velmar_tavrin::bombing
