// Exact facts of the engine instruments' and controls' pictures: the ammo
// counter's background, strips, windows and overlay; the icon series that
// show lamps lit or dark and switches up or down; where the ignition
// panels' switches and buttons lie; and how the engine levers' grips meet
// their ladders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/art/art_support.h"
#include "tools/artgen/catalogue.h"
#include "gauges/controls/autopilot.h"
#include "gauges/controls/battery_switch.h"
#include "gauges/controls/bombing.h"
#include "gauges/controls/console_icons.h"
#include "gauges/controls/ejection_handle.h"
#include "gauges/controls/fuel_warnings.h"
#include "gauges/controls/ignition.h"
#include "gauges/engine/ammo_counter.h"
#include "quadrant/engine_controls.h"

namespace art_checks {
namespace {

using artgen::Image;
using artgen::Rgb;
namespace facts = velmar_tavrin;
namespace ammo = velmar_tavrin::ammo_counter;

bool reddish(Rgb c) { return c.r > 120 && c.r > c.g + 60 && c.r > c.b + 60; }

// --- Ammo counter -------------------------------------------------------------------

TEST(AmmoFacts, BackgroundIsUniformVeryDarkGrey) {
  for (const Rgb& p : vt(ammo::kBackgroundBitmap).image.pixels()) ASSERT_EQ(p, (Rgb{8, 8, 8}));
}

TEST(AmmoFacts, WindowsAreFilledWithWindowColour) {
  for (const std::uint32_t id : {ammo::window_bitmap(ammo::kOuterStripBitmap), ammo::window_bitmap(ammo::kInnerStripBitmap),
                                 ammo::window_bitmap(ammo::kCentreStripBitmap)})
    for (const Rgb& p : vt(id).image.pixels()) ASSERT_EQ(p, artgen::kWindow) << std::hex << id;
}

TEST(AmmoFacts, StripsAreBlackAboveTheirBarsAndTheBarsLieInTheirColumns) {
  struct Bar {
    int x0, x1;
  };
  struct Strip {
    std::uint32_t id;
    int first_row;  // the bars start here; every row above is black
    std::vector<Bar> bars;
  };
  const Strip strips[] = {
      {ammo::kOuterStripBitmap, 107, {{0, 16}, {103, 119}}},  // outer: columns 1 and 5
      {ammo::kInnerStripBitmap, 107, {{0, 17}, {52, 68}}},  // inner: columns 2 and 4
      {ammo::kCentreStripBitmap, 108, {{0, 16}}},  // centre: column 3
  };
  for (const Strip& s : strips) {
    SCOPED_TRACE(testing::Message() << "strip " << std::hex << s.id);
    const Image& image = vt(s.id).image;
    auto in_bar = [&](int x) {
      for (const Bar& b : s.bars)
        if (x >= b.x0 && x <= b.x1) return true;
      return false;
    };
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const Rgb c = image.at(x, y);
        if (y < s.first_row || !in_bar(x)) {
          EXPECT_TRUE(is_black(c)) << x << "," << y;
        } else if (y >= s.first_row + 6) {
          // Below the bevelled top, the bar is solid red.
          EXPECT_TRUE(reddish(c)) << x << "," << y;
        }
      }
    // Each bar reaches its top row.
    for (const Bar& b : s.bars) {
      int top = 0;
      for (int x = b.x0; x <= b.x1; ++x) top += is_black(image.at(x, s.first_row)) ? 0 : 1;
      EXPECT_GT(top, 0) << "bar " << b.x0;
    }
  }
}

TEST(AmmoFacts, OverlayHasSevenBlackWindowsInEachColumnAndIsSolidElsewhere) {
  struct Column {
    int x0, x1;
  };
  const Column columns[] = {{6, 19}, {32, 45}, {57, 71}, {83, 96}, {108, 122}};
  const Image& overlay = vt(ammo::kOverlayBitmap).image;
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      bool window_area = false;
      for (const Column& c : columns) window_area |= x >= c.x0 && x <= c.x1 && y >= 23 && y <= 124;
      if (!window_area) { EXPECT_FALSE(is_black(overlay.at(x, y))) << x << "," << y; }
    }
  for (const Column& c : columns) {
    SCOPED_TRACE(testing::Message() << "column at x " << c.x0);
    const int mid = (c.x0 + c.x1) / 2;
    int runs = 0;
    int first = -1;
    int last = -1;
    for (int y = 0; y < 128; ++y) {
      const bool black = is_black(overlay.at(mid, y));
      if (black && (y == 0 || !is_black(overlay.at(mid, y - 1)))) ++runs;
      if (black) {
        if (first < 0) first = y;
        last = y;
      }
    }
    EXPECT_EQ(runs, 7);
    EXPECT_EQ(first, 23);
    EXPECT_EQ(last, 124);
    // Each window spans its column's width.
    for (int x = c.x0; x <= c.x1; ++x) EXPECT_TRUE(is_black(overlay.at(x, 24))) << x;
    // And a lamp glass sits above the column.
    EXPECT_FALSE(is_black(overlay.at(mid, 12)));
  }
}

// --- Lamps and switches ----------------------------------------------------------------

struct Stats {
  double luma;
  double r, g, b;
};

Stats mean_visible(const Image& image) {
  Stats s{0, 0, 0, 0};
  int n = 0;
  for (const Rgb& p : image.pixels()) {
    if (is_black(p)) continue;
    s.luma += luma(p);
    s.r += p.r;
    s.g += p.g;
    s.b += p.b;
    ++n;
  }
  if (n > 0) s = Stats{s.luma / n, s.r / n, s.g / n, s.b / n};
  return s;
}

TEST(ControlFacts, LitLampsAreBrightAndColouredDarkOnesAreNot) {
  struct Case {
    std::uint32_t dark;  // picture 0; picture 1, lit, is the next id
    char colour;         // 'r' or 'g'
  };
  const Case cases[] = {
      {facts::autopilot::kLampBitmap, 'r'},
      {facts::fuel_warnings::kLamps[0].lamp_bitmap, 'r'},  // left
      {facts::fuel_warnings::kLamps[1].lamp_bitmap, 'r'},  // right
      {facts::bombing::kRedLampBitmap, 'r'},
      {facts::bombing::kGreenLampBitmap, 'g'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.dark << "/" << c.dark + 1);
    const Stats dark = mean_visible(vt(c.dark).image);
    const Stats lit = mean_visible(vt(c.dark + 1).image);
    EXPECT_GT(lit.luma, dark.luma + 25.0);
    if (c.colour == 'r') { EXPECT_GT(lit.r, lit.g + 40.0); }
    if (c.colour == 'g') { EXPECT_GT(lit.g, lit.r + 40.0); }
  }
}

// The brightest part of a toggle switch picture is its lever's ball end:
// above the middle when the lever is up, below it when down. Rows from y0
// down, to leave out a title lettered above the switch.
double lever_end_row(const Image& image, int x0, int x1, int y0 = 0) {
  int best = -1;
  double sum = 0.0;
  int n = 0;
  for (int y = y0; y < image.height(); ++y)
    for (int x = x0; x <= x1; ++x) best = std::max(best, luma(image.at(x, y)));
  for (int y = y0; y < image.height(); ++y)
    for (int x = x0; x <= x1; ++x)
      if (luma(image.at(x, y)) >= best - 25) {
        sum += y;
        ++n;
      }
  return sum / n;
}

// The switch plates carry their legends at the right: the lever's own column
// is x 24..40.
TEST(ControlFacts, TogglePicturesShowTheLeverDownThenUp) {
  std::vector<std::uint32_t> switches;  // picture 0 lever down, picture 1 up
  for (const facts::autopilot::Switch& s : facts::autopilot::kSwitches) switches.push_back(s.bitmap);
  switches.push_back(facts::bombing::kSwitchBitmap);
  for (const std::uint32_t base : switches) {
    SCOPED_TRACE(testing::Message() << std::hex << base);
    EXPECT_GT(lever_end_row(vt(base).image, 24, 40), 32.0);
    EXPECT_LT(lever_end_row(vt(base + 1).image, 24, 40), 32.0);
  }
}

TEST(ControlFacts, IgnitionPicturesShowEachSwitchInItsStateWithinItsArea) {
  namespace ignition = facts::ignition;
  struct Case {
    std::uint32_t id;
    bool first_up, second_up;
  };
  const std::uint32_t pictures = ignition::kEngines[0].switches_bitmap;  // picture n shows state n
  const Case cases[] = {{pictures + ignition::kBothOff, false, false},
                        {pictures + ignition::kFirstOn, true, false},
                        {pictures + ignition::kSecondOn, false, true},
                        {pictures + ignition::kBothOn, true, true}};
  // The columns between and beyond the three click areas.
  std::vector<int> between;
  for (int x = ignition::kFirstArea.x + ignition::kFirstArea.width; x < ignition::kSecondArea.x; ++x) between.push_back(x);
  for (int x = ignition::kSecondArea.x + ignition::kSecondArea.width; x < ignition::kStarterArea.x; ++x)
    between.push_back(x);
  for (int x = ignition::kStarterArea.x + ignition::kStarterArea.width; x < vt(pictures).image.width(); ++x)
    between.push_back(x);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.id);
    const Image& image = vt(c.id).image;
    // Each lever in its own column, the middle of its area, below the
    // switch's title (the lettering is as bright as the ball).
    EXPECT_EQ(lever_end_row(image, 24, 40, 12) < 32.0, c.first_up);
    EXPECT_EQ(lever_end_row(image, 94, 110, 12) < 32.0, c.second_up);
    // Nothing is drawn between or beyond the three click areas.
    for (int y = 0; y < 64; ++y)
      for (const int x : between)
        EXPECT_TRUE(is_black(image.at(x, y))) << x << "," << y;
    // The starter button is red.
    int red = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = ignition::kStarterArea.x; x < ignition::kStarterArea.x + ignition::kStarterArea.width; ++x)
        red += reddish(image.at(x, y)) ? 1 : 0;
    EXPECT_GT(red, 100);
  }
}

TEST(ControlFacts, BatteryHandlePointsToItsMarkAndTheLampLightsGreenWhenOn) {
  namespace battery = facts::battery_switch;
  const Image& off = vt(battery::kSwitchBitmap + battery::kOff).image;
  const Image& on = vt(battery::kSwitchBitmap + battery::kOn).image;
  EXPECT_NE(off, on);
  const Stats off_stats = mean_visible(off);
  const Stats on_stats = mean_visible(on);
  EXPECT_GT(on_stats.g - on_stats.r, off_stats.g - off_stats.r);
}

TEST(ControlFacts, BombingPanelHasRedButtonsInTheirSquares) {
  namespace bombing = facts::bombing;
  const Image& panel = vt(bombing::kPanelBitmap).image;
  for (const auto& [x0, y0] : {std::pair{bombing::kUpperButtonArea.x, bombing::kUpperButtonArea.y},
                               {bombing::kLowerButtonArea.x, bombing::kLowerButtonArea.y}}) {
    int red = 0;
    for (int y = y0; y < y0 + 64; ++y)
      for (int x = x0; x < x0 + 64; ++x) red += reddish(panel.at(x, y)) ? 1 : 0;
    EXPECT_GT(red, 300) << x0 << "," << y0;
  }
}

TEST(ControlFacts, EjectionHandleIsYellowWithARedRimAndSolidWhereItIsClicked) {
  const Image& handle = vt(facts::ejection_handle::kHandleBitmap).image;
  constexpr auto kArea = facts::ejection_handle::kClickArea;
  for (int y = kArea.y; y < kArea.y + kArea.height; ++y)
    for (int x = kArea.x; x < kArea.x + kArea.width; ++x) EXPECT_FALSE(is_black(handle.at(x, y))) << x << "," << y;
  int yellow = 0;
  int red = 0;
  for (const Rgb& p : handle.pixels()) {
    yellow += (p.r > 180 && p.g > 150 && p.b < 100) ? 1 : 0;
    red += reddish(p) ? 1 : 0;
  }
  EXPECT_GT(yellow, 2000);
  EXPECT_GT(red, 300);
}

TEST(ControlFacts, ConsoleButtonsAreSolidGrey) {
  for (const facts::console_icons::Icon& icon : facts::console_icons::kIcons) {
    const std::uint32_t id = icon.bitmap;
    const Image& button = vt(id).image;
    for (int y = 2; y <= 16; ++y)
      for (int x = 2; x <= 16; ++x) EXPECT_FALSE(is_black(button.at(x, y))) << std::hex << id << " " << x << "," << y;
  }
}

// --- Engine Controls ----------------------------------------------------------------

namespace engine_controls {

// The row of a knob picture's index line: its brightest row.
int index_row(const Image& knob) {
  int best_row = -1;
  int best = -1;
  for (int y = 0; y < knob.height(); ++y) {
    int sum = 0;
    for (int x = 0; x < knob.width(); ++x) sum += luma(knob.at(x, y));
    if (sum > best) {
      best = sum;
      best_row = y;
    }
  }
  return best_row;
}

// The rows of the background's ladder ticks in columns x0..x1 (white runs
// between a pair's two slots), between rows y0 and y1: the lettering above
// and below the travel is left out.
std::vector<int> tick_rows(const Image& background, int x0, int x1, int y0, int y1) {
  std::vector<int> rows;
  for (int y = y0; y <= y1; ++y) {
    int white = 0;
    for (int x = x0; x <= x1; ++x) white += luma(background.at(x, y)) > 180 ? 1 : 0;
    if (white >= 2 && (rows.empty() || rows.back() != y - 1)) rows.push_back(y);
  }
  return rows;
}

}  // namespace engine_controls

// At every tenth of a lever's value, where the host draws the knob (its rest
// position moved by the value times its scale, rounded), the grip's index
// line stands on a tick of its pair's ladder; the grips of all six knobs
// stand within 5 pixels of each other; paired grips are the same width.
TEST(EngineControls, GripsMeetTheirLaddersAtEveryTenthAndMatchEachOther) {
  const Image& background = quadrant(1000).image;
  // Each pair's ladder stands between its two slots; the rows hold the
  // travel, without the words above it and the names below it.
  struct Ladder {
    std::size_t lever;  // index in quadrant::kLevers
    int x0, x1;         // the ladder's columns
  } ladders[] = {{0, 19, 23}, {3, 19, 23}, {1, 75, 79}, {4, 75, 79}, {2, 134, 138}, {5, 134, 138}};
  constexpr int kTravelTop = 13;
  constexpr int kTravelBottom = 197;
  for (const Ladder& l : ladders) {
    const quadrant::Lever& lever = quadrant::kLevers[l.lever];
    SCOPED_TRACE(testing::Message() << "knob " << lever.knob_bitmap);
    const Image& knob = quadrant(static_cast<int>(lever.knob_bitmap)).image;
    const std::vector<int> ticks = engine_controls::tick_rows(background, l.x0, l.x1, kTravelTop, kTravelBottom);
    ASSERT_EQ(ticks.size(), 11u);
    const int line = engine_controls::index_row(knob);
    for (int i = 0; i <= 10; ++i) {
      const double value = quadrant::kLeverMaximum * i / 10.0;
      const int row = lever.knob.y + static_cast<int>(std::round(value * lever.scale)) + line;
      EXPECT_NEAR(row, ticks[static_cast<std::size_t>(10 - i)], 1) << "tenth " << i;
    }
  }
  for (const int tenth : {0, 5, 10}) {
    int lowest = 1 << 20, highest = -(1 << 20);
    for (const quadrant::Lever& lever : quadrant::kLevers) {
      const Image& knob = quadrant(static_cast<int>(lever.knob_bitmap)).image;
      const int row = lever.knob.y + static_cast<int>(std::round(quadrant::kLeverMaximum * tenth / 10.0 * lever.scale)) +
                      engine_controls::index_row(knob);
      lowest = std::min(lowest, row);
      highest = std::max(highest, row);
    }
    EXPECT_LE(highest - lowest, 5) << "tenth " << tenth;
  }
  for (std::size_t pair = 0; pair < 3; ++pair) {
    const Image& left = quadrant(static_cast<int>(quadrant::kLevers[pair].knob_bitmap)).image;
    const Image& right = quadrant(static_cast<int>(quadrant::kLevers[pair + 3].knob_bitmap)).image;
    auto grip_width = [](const Image& knob) {
      const int y = engine_controls::index_row(knob);
      int width = 0;
      for (int x = 0; x < knob.width(); ++x) width += is_black(knob.at(x, y)) ? 0 : 1;
      return width;
    };
    EXPECT_EQ(grip_width(left), grip_width(right)) << "pair " << pair + 1;
  }
}


// Wherever the host draws a knob, from full back to full forward, the grip
// stays inside its channel (rows 4 to 206, within the channel's rim) and
// covers none of the lettering: the forward-end words above the travel and
// the names below it read at every value.
TEST(EngineControls, KnobsStayInTheirChannelsAndNeverCoverTheLegends) {
  const artgen::Catalogue all = artgen::catalogue();
  std::vector<artgen::Lettering> legends;
  for (const artgen::Bitmap& b : all.bitmaps)
    if (b.module == artgen::Module::quadrant && b.id == static_cast<int>(quadrant::kBackgroundBitmap))
      legends = artgen::lettering_of(b);
  ASSERT_EQ(legends.size(), 6u);  // each pair's forward-end word and name
  constexpr int kChannelTop = 4;
  constexpr int kChannelBottom = quadrant::kColumnHeight - 4;
  for (const quadrant::Lever& lever : quadrant::kLevers) {
    SCOPED_TRACE(testing::Message() << "knob " << lever.knob_bitmap);
    const Image& knob = quadrant(static_cast<int>(lever.knob_bitmap)).image;
    const int forward = static_cast<int>(std::round(quadrant::kLeverMaximum * lever.scale));
    int outside = 0;
    int covering = 0;
    for (int moved = forward; moved <= 0; ++moved)
      for (int y = 0; y < knob.height(); ++y)
        for (int x = 0; x < knob.width(); ++x) {
          if (is_black(knob.at(x, y))) continue;
          const int gx = lever.knob.x + x;
          const int gy = lever.knob.y + moved + y;
          outside += gy < kChannelTop || gy > kChannelBottom ? 1 : 0;
          for (const artgen::Lettering& l : legends)
            covering += gx + 1 > l.left && gx < l.right && gy + 1 > l.top && gy < l.bottom ? 1 : 0;
        }
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(covering, 0);
  }
}

}  // namespace
}  // namespace art_checks
