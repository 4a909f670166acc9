// "Engine Controls", the only gauge of the quadrant module: the facts that
// its records, its artwork, panelhost and the tests share, and the rule that
// turns a mouse height into a lever value.
#pragma once

#include <cstdint>
#include <optional>

#include "frame/gauge_facts.h"
#include "frame/gauge_records.h"

extern GAUGEHDR engine_controls_gauge;

namespace quadrant {

inline constexpr const char* kModuleName = "quadrant";
inline constexpr const char* kGaugeName = "Engine Controls";
inline constexpr std::uint32_t kWidthMm = 50;

inline constexpr std::uint32_t kBackgroundBitmap = 1000;
inline constexpr std::int32_t kColumnHeight = 210;  // every lever column, gauge pixels

// Knob travel in pixels per lever unit; up is negative y.
inline constexpr double kTallKnobScale = -0.0099;
inline constexpr double kShortKnobScale = -0.0104;

// One lever: its knob (a slider) and its mouse column. Pairs are numbered
// 1 to 3 from the left; the left lever of each pair is engine 0's.
struct Lever {
  std::uint32_t knob_bitmap;
  PIXPOINT knob;             // the knob's top-left corner at value 0
  double scale;
  std::uint32_t variable;    // the knob follows it
  std::uint32_t event;       // a click or drag sends the new value with it
  std::int32_t column_x;     // the mouse column, full height
  std::int32_t column_width;
  std::uint32_t help_id;
  int pair;
};

// In child-list order: the left levers of the three pairs, then the right ones.
//                                knob    knob at 0   scale            host variable            key event                column  width  help id  pair
inline constexpr Lever kLevers[] = {
    {1100, {0, 162},   kTallKnobScale,  hostvar::engine0_lever1,  keyevent::engine0_lever1,  0,      20,    0xA50A,  1},
    {1200, {55, 171},  kShortKnobScale, hostvar::engine0_lever2,  keyevent::engine0_lever2,  55,     22,    0xA509,  2},
    {1300, {112, 162}, kTallKnobScale,  hostvar::engine0_lever3,  keyevent::engine0_lever3,  112,    25,    0xA50B,  3},
    {1400, {20, 162},  kTallKnobScale,  hostvar::engine1_lever1,  keyevent::engine1_lever1,  20,     24,    0xA50A,  1},
    {1500, {78, 171},  kShortKnobScale, hostvar::engine1_lever2,  keyevent::engine1_lever2,  78,     22,    0xA509,  2},
    {1600, {138, 162}, kTallKnobScale,  hostvar::engine1_lever3,  keyevent::engine1_lever3,  138,    19,    0xA50B,  3},
};

// Lever values run from 0 (bottom of the column) to 16384 (top).
inline constexpr std::int32_t kLeverMaximum = 16384;

// The value a lever takes for a mouse point at height `y` (counted from the
// gauge's top edge) in a gauge reported `height` pixels high: the share of the
// column below the point, scaled to 16384 and truncated toward zero, held to
// 0..16384. Computed in 64 bits, so points however far outside the gauge give
// a defined, clamped value. No value for a height that is not positive.
constexpr std::optional<std::int32_t> lever_value(std::int32_t height, std::int32_t y) {
  if (height <= 0) return std::nullopt;
  const std::int64_t below = std::int64_t{height} - y;
  const std::int64_t scaled = below * kLeverMaximum;
  const double share = static_cast<double>(scaled) / height;
  if (share > kLeverMaximum) return kLeverMaximum;
  if (share < 0) return 0;
  return static_cast<std::int32_t>(share);
}

}  // namespace quadrant
