// What a family of needle dials (needle_dial.h) states in its facts header:
// once, what every member shares, and for each member its row of
// differences. The family's gauge file makes each member's gauge from the
// two with one line, `needle_family_header<family, members, m, &gauge>()`.
#pragma once

#include <cstddef>
#include <cstdint>

#include "frame/gauge_facts.h"
#include "gauges/velmar_tavrin.h"

namespace velmar_tavrin {

// What every member of a family shares: how its needle turns, the rows it
// reads (each needle still gets its own copy of them) and the range its
// value callback clamps its variable to.
struct NeedleFamily {
  PIXPOINT pivot;         // on the dial
  PIXPOINT needle_pivot;  // in the needle's bitmap
  std::int32_t max_degrees_per_tick;
  const frame::CalibrationRow* rows;
  std::size_t row_count;
  double minimum;
  double maximum;
};

// The overlay of a dial whose needle nothing covers.
inline constexpr std::uint32_t kNoOverlay = 0;

// What sets one member apart. Members that show one picture name the same
// resource; members whose pictures are alike name resources of their own.
struct NeedleMember {
  Position position;
  std::uint32_t dial_bitmap;
  std::uint32_t needle_bitmap;
  std::uint32_t overlay_bitmap;  // kNoOverlay: nothing covers the needle
  std::uint32_t variable;
  std::uint32_t help_id;
};

}  // namespace velmar_tavrin
