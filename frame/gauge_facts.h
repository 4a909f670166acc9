// The kinds of fact a gauge states once and everything else reads: the gauge
// file builds its records from them, the artwork generator draws its marks
// from them, panelhost's stand-in simulator and the tests name them.
#pragma once

#include <cstdint>

#include "frame/gauge_records.h"
#include "frame/host_ids.h"

namespace frame {

// One calibration row as a gauge states it: the point (gauge pixels) a needle
// points at for a value (in the needle's host-variable units). The gauge's
// `NONLINEARITY` rows are made from these, in the same order.
struct CalibrationRow {
  std::int32_t x;
  std::int32_t y;
  double value;
};

// A rectangle in gauge pixels: where a click lands.
struct Box {
  std::int32_t x, y, width, height;
};

// The rectangle of a click area that states more than where it is (a
// cursor, what a click there asks for).
template <typename Area>
constexpr Box box(const Area& area) {
  return {area.x, area.y, area.width, area.height};
}

}  // namespace frame
