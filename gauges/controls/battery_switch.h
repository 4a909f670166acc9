// "Master Battery Switch": the facts that its records, its artwork, panelhost
// and the tests share.
#pragma once

#include "frame/gauge_facts.h"
#include "gauges/velmar_tavrin.h"

namespace velmar_tavrin::battery_switch {

inline constexpr Position kPosition = kMasterBatterySwitch;
inline constexpr std::uint32_t kHelpId = 0xAB4B;

inline constexpr std::uint32_t kPlateBitmap = 0x1600;
inline constexpr std::uint32_t kSwitchBitmap = 0x1700;  // this id off, the next on
inline constexpr std::uint32_t kSwitchPictures = 2;

// The master battery: on at exactly 1.0 (a NaN reads as on too).
inline constexpr std::uint32_t kBatteryVariable = hostvar::master_battery;
// The one key event, a toggle: each half sends it only away from the shown side.
inline constexpr std::uint32_t kToggleEvent = keyevent::battery_toggle;

// The switch position as the gauge keeps it; before the first update it
// takes the battery for on.
inline constexpr std::uint32_t kOff = 0;
inline constexpr std::uint32_t kOn = 1;
inline constexpr std::uint32_t kInitialState = kOn;

// The two click halves (gauge pixels), the host's cursor over each, and the
// shown position from which a click there sends the toggle.
struct ClickArea {
  std::int32_t x, y, width, height;
  std::int32_t cursor;
  std::uint32_t sends_from;  // state in which a click sends kToggleEvent
};
//                                            x   y  w   h    cursor  sends when
inline constexpr ClickArea kOnArea  =        {0,  0, 64, 128, 1,      kOff};  // towards the ON mark
inline constexpr ClickArea kOffArea =        {64, 0, 64, 128, 2,      kOn};   // towards the OFF mark

}  // namespace velmar_tavrin::battery_switch
