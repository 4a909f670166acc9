// "Autopilot": the facts that its records, its artwork, panelhost and the
// tests share.
#pragma once

#include <cstddef>

#include "frame/gauge_facts.h"
#include "gauges/velmar_tavrin.h"

namespace velmar_tavrin::autopilot {

inline constexpr Position kPosition = kAutopilot;

inline constexpr std::uint32_t kPanelBitmap = 0x5B00;  // 24-bit
inline constexpr std::uint32_t kPictures = 2;          // every icon: off, on

// The lamp under the AUTO lettering shows the upper right switch's variable.
inline constexpr std::uint32_t kLampBitmap = 0x5C00;
inline constexpr PIXPOINT kLampPosition{96, 16};
inline constexpr std::int32_t kLampSize = 32;
inline constexpr std::uint32_t kLampVariable = hostvar::autopilot_upper_right;

// The four switches, in chain order (which is also the order of the click
// areas). Each click area is its switch icon's square.
inline constexpr std::int32_t kSwitchSize = 64;
struct Switch {
  const char* name;
  std::uint32_t bitmap;   // kPictures pictures: lever down, lever up
  PIXPOINT position;      // top-left corner on the panel
  std::uint32_t variable;
  std::uint32_t event;    // sent on every click, whatever the switch shows
};
inline constexpr Switch kSwitches[] = {
    // name            bitmap  position    host variable                    key event
    {"upper right",    0x5D00, {80, 48},   hostvar::autopilot_upper_right,  keyevent::autopilot_upper_right},
    {"upper left",     0x5E00, {0, 48},    hostvar::autopilot_upper_left,   keyevent::autopilot_upper_left},
    {"lower left",     0x5F00, {0, 128},   hostvar::autopilot_lower_left,   keyevent::autopilot_lower_left},
    {"lower right",    0x6000, {80, 128},  hostvar::autopilot_lower_right,  keyevent::autopilot_lower_right},
};
inline constexpr std::size_t kSwitchCount = std::size(kSwitches);

}  // namespace velmar_tavrin::autopilot
