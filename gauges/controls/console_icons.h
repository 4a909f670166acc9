// "Icon Left Console", "Icon Right Console" and "Icon Engine Console": three
// buttons built alike. The facts that their records, their artwork and the
// tests share: the table of what differs, and the one click area.
#pragma once

#include <cstddef>

#include "frame/gauge_facts.h"
#include "gauges/velmar_tavrin.h"

namespace velmar_tavrin::console_icons {

struct Icon {
  Position position;
  std::uint32_t bitmap;  // 19x19, 24-bit
  const char* letter;
  std::uint32_t window;  // the panel window a click toggles
};

inline constexpr Icon kIcons[] = {
    // position            bitmap  letter  panel window
    {kIconLeftConsole,     0x5400, "L",    panelwindow::left_console},
    {kIconRightConsole,    0x5500, "R",    panelwindow::right_console},
    {kIconEngineConsole,   0x5600, "E",    panelwindow::engine_console},
};
inline constexpr std::size_t kIconCount = std::size(kIcons);

inline constexpr std::int32_t kPictureSize = 19;

// One pixel wider and taller than the picture.
using ClickArea = frame::Box;
inline constexpr ClickArea kClickArea{0, 0, 20, 20};

}  // namespace velmar_tavrin::console_icons
