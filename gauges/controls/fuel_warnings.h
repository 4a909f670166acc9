// "Fuel Warning - Left" and "Fuel Warning - Right": two lamps built alike,
// showing the same host variable. The facts that their records, their
// artwork, panelhost and the tests share.
#pragma once

#include <cstddef>

#include "frame/gauge_facts.h"
#include "gauges/velmar_tavrin.h"

namespace velmar_tavrin::fuel_warnings {

inline constexpr std::uint32_t kHelpId = 0xA8A2;

// The host's fuel warning: 1.0 lights both lamps.
inline constexpr std::uint32_t kWarningVariable = hostvar::fuel_warning;
inline constexpr std::uint32_t kPictures = 2;  // dark, lit red

struct Lamp {
  Position position;
  std::uint32_t background_bitmap;  // 32x32, the unlit lamp
  std::uint32_t lamp_bitmap;        // kPictures pictures from here
};

inline constexpr Lamp kLamps[] = {
    // position            background  lamp
    {kFuelWarningLeft,     0x6100,     0x6200},
    {kFuelWarningRight,    0x6300,     0x6400},
};
inline constexpr std::size_t kLampCount = std::size(kLamps);

}  // namespace velmar_tavrin::fuel_warnings
