// Where things lie in the engine instruments' and controls' pictures: the
// overlays keep the scales and the needles' sweep clear and the needles reach
// the graduations; icon pictures are transparent round what they draw and
// sit on panels that show the same switch and lamp beneath them; handles,
// legends and letters are where the clicks go.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/art/art_support.h"
#include "tools/artgen/catalogue.h"
#include "gauges/controls/autopilot.h"
#include "gauges/controls/battery_switch.h"
#include "gauges/controls/bombing.h"
#include "gauges/controls/console_icons.h"
#include "gauges/controls/ejection_handle.h"
#include "gauges/engine/manifold_pressure.h"
#include "gauges/engine/pressures.h"
#include "gauges/engine/tachometers.h"
#include "gauges/engine/temperatures.h"

namespace art_checks {
namespace {

using artgen::Image;
using artgen::Rgb;
namespace facts = velmar_tavrin;

constexpr double kPi = 3.14159265358979323846;

const artgen::Scale& scale_of(int dial_id) {
  static const artgen::Catalogue all = artgen::catalogue();
  for (const artgen::Scale& s : all.scales)
    if (s.bitmap_id == dial_id) return s;
  throw std::runtime_error("no scale on bitmap " + std::to_string(dial_id));
}

// Host angle of a value, by the same rule the scale checks use.
double angle_of(const artgen::Scale& s, double value) {
  std::vector<double> angles(s.rows.size());
  artgen::row_angles(s.rows, s.pivot, angles);
  for (std::size_t i = 0; i + 1 < s.rows.size(); ++i) {
    const double v0 = s.rows[i].value;
    const double v1 = s.rows[i + 1].value;
    if ((value - v0) * (value - v1) <= 0.0) return angles[i] + (value - v0) / (v1 - v0) * (angles[i + 1] - angles[i]);
  }
  return angles.back();
}

Rgb pixel_at(const Image& image, double x, double y) {
  return image.at(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
}

// --- Dials, needles and overlays -------------------------------------------------

struct NeedleOnDial {
  int dial;
  int needle;
  int pivot_x;      // in the needle bitmap
  int overlay;      // 0: none, the needle is drawn last
  double clear_in;  // the overlay is clear from this radius out to the graduations
};

// The first gauge of each family, from its facts.
constexpr auto kTachometer = facts::tachometers::kMembers[0];
constexpr auto kTemperature = facts::temperatures::kMembers[0];
constexpr auto kFuelPressure = facts::pressures::kMembers[0];
constexpr auto kOilPressure = facts::pressures::kMembers[2];
constexpr auto kManifold = facts::manifold_pressure::kMembers[0];

const NeedleOnDial kNeedlesOnDials[] = {
    // dial                                needle                           pivot x                                   overlay                          clear from
    {id_of(facts::tachometers::kDialBitmap), id_of(kTachometer.needle_bitmap),   facts::tachometers::kNeedlePivot.x,       id_of(kTachometer.overlay_bitmap),  16.0},  // centre cap r 14.5
    {id_of(kTemperature.dial_bitmap),        id_of(kTemperature.needle_bitmap),  facts::temperatures::kNeedlePivot.x,      id_of(kTemperature.overlay_bitmap), 6.0},   // hub cap r 5
    {id_of(kFuelPressure.dial_bitmap),       id_of(kFuelPressure.needle_bitmap), facts::pressures::kNeedlePivot.x,         0,                               0.0},
    {id_of(kOilPressure.dial_bitmap),        id_of(kOilPressure.needle_bitmap),  facts::pressures::kNeedlePivot.x,         0,                               0.0},
    {id_of(kManifold.dial_bitmap),           id_of(kManifold.needle_bitmap),     facts::manifold_pressure::kNeedlePivot.x, 0,                               0.0},
};

TEST(EngineLayout, NeedlesReachTheGraduations) {
  for (const NeedleOnDial& n : kNeedlesOnDials) {
    const artgen::Scale& s = scale_of(n.dial);
    const double reach = vt(n.needle).image.width() - (n.pivot_x + 0.5);
    EXPECT_GE(reach, s.r_in) << std::hex << "needle 0x" << n.needle;
    EXPECT_LT(reach, s.r_out + 6.0) << std::hex << "needle 0x" << n.needle;
  }
}

TEST(EngineLayout, OverlaysLeaveTheScaleAndTheNeedlesSweepClear) {
  for (const NeedleOnDial& n : kNeedlesOnDials) {
    if (n.overlay == 0) continue;
    SCOPED_TRACE(testing::Message() << std::hex << "overlay 0x" << n.overlay);
    const artgen::Scale& s = scale_of(n.dial);
    const Image& overlay = vt(n.overlay).image;
    const double a0 = angle_of(s, s.marks.front());
    const double a1 = angle_of(s, s.marks.back());
    int covered = 0;
    for (double a = std::min(a0, a1); a <= std::max(a0, a1); a += 0.5)
      for (double r = n.clear_in; r <= s.r_out; r += 0.5) {
        const double x = s.pivot.x + 0.5 + r * std::cos(a * kPi / 180.0);
        const double y = s.pivot.y + 0.5 + r * std::sin(a * kPi / 180.0);
        covered += is_black(pixel_at(overlay, x, y)) ? 0 : 1;
      }
    EXPECT_EQ(covered, 0);
  }
}

// --- Icon pictures -------------------------------------------------------------------

struct Shape {
  enum Kind { disc, rect } kind;
  double a, b, c, d;  // disc: centre x, y and radius; rect: x0, y0, x1, y1 inclusive
  bool holds(int x, int y) const {
    if (kind == rect) return x >= a && x <= c && y >= b && y <= d;
    return std::hypot(x + 0.5 - a, y + 0.5 - b) <= c;
  }
};

struct Transparent {
  std::uint32_t id;
  std::vector<Shape> drawn;  // everything visible lies within these
};

constexpr std::uint32_t kBatterySwitch = facts::battery_switch::kSwitchBitmap;

const Transparent kTransparentAround[] = {
    // battery: knob and lamp
    {kBatterySwitch + facts::battery_switch::kOff, {{Shape::disc, 64, 72, 25, 0}, {Shape::disc, 64, 24, 14, 0}}},
    {kBatterySwitch + facts::battery_switch::kOn, {{Shape::disc, 64, 72, 25, 0}, {Shape::disc, 64, 24, 14, 0}}},
    // the lamp pictures: dark, lit (picture 1, the next id)
    {facts::autopilot::kLampBitmap, {{Shape::disc, 16, 16, 16, 0}}},
    {facts::autopilot::kLampBitmap + 1, {{Shape::disc, 16, 16, 16, 0}}},
    {facts::bombing::kGreenLampBitmap + 1, {{Shape::disc, 16, 16, 16, 0}}},
};

TEST(ControlLayout, IconPicturesAreTransparentRoundWhatTheyDraw) {
  for (const Transparent& t : kTransparentAround) {
    SCOPED_TRACE(testing::Message() << std::hex << "bitmap 0x" << t.id);
    const Image& image = vt(t.id).image;
    int stray = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        bool inside = false;
        for (const Shape& s : t.drawn) inside |= s.holds(x, y);
        stray += !inside && !is_black(image.at(x, y)) ? 1 : 0;
      }
    EXPECT_EQ(stray, 0);
  }
}

// A toggle switch's two pictures are opaque over the same pixels, which hold
// the lever's whole travel (its column, x 24..40, from above the up ball to
// below the down ball): the lever-up picture hides the lever-down switch that
// the panel shows beneath it, so an ON switch never shows two levers, and the
// panel shows round the well.
TEST(ControlLayout, SwitchPicturesHideTheLeverBeneath) {
  std::vector<std::uint32_t> switches;  // picture 0 lever down, picture 1 up
  for (const facts::autopilot::Switch& s : facts::autopilot::kSwitches) switches.push_back(s.bitmap);
  switches.push_back(facts::bombing::kSwitchBitmap);
  for (const std::uint32_t base : switches) {
    SCOPED_TRACE(testing::Message() << std::hex << "bitmap 0x" << base);
    const Image& down = vt(base).image;
    const Image& up = vt(base + 1).image;
    int differ = 0;
    for (int y = 0; y < down.height(); ++y)
      for (int x = 0; x < down.width(); ++x) differ += is_black(down.at(x, y)) != is_black(up.at(x, y)) ? 1 : 0;
    EXPECT_EQ(differ, 0);
    for (int y = 15; y <= 56; ++y)
      for (int x = 24; x <= 40; ++x) {
        EXPECT_FALSE(is_black(down.at(x, y))) << x << "," << y;
      }
  }
}

TEST(ControlLayout, BatteryHandlePointsAtItsMark) {
  struct Case {
    std::uint32_t id;
    double degrees;  // clockwise from +x
  };
  // Off: towards the mark at the lower right; on: towards the lower left.
  const Case cases[] = {{kBatterySwitch + facts::battery_switch::kOff, 45.0},
                        {kBatterySwitch + facts::battery_switch::kOn, 135.0}};
  for (const Case& c : cases) {
    // The white line along the handle, seen from the knob's centre (64, 72);
    // the lamp above is left out by looking below row 48.
    Image lower = vt(c.id).image;
    lower.fill_rect(0, 0, 127, 47, artgen::kTransparent);
    EXPECT_NEAR(lean(lower, 64.0, 72.5, 200).degrees, c.degrees, 4.0) << std::hex << c.id;
  }
}

// A panel shows, where an icon lies, the icon's first picture (lever down or
// lamp unlit), so the panel reads right before the host draws the icon.
struct UnderIcon {
  int panel;
  int icon;
  int x;  // icon position on the panel
  int y;
};

// An icon of a panel, where its facts place it.
constexpr UnderIcon under(std::uint32_t panel, std::uint32_t icon, PIXPOINT at) {
  return {id_of(panel), id_of(icon), at.x, at.y};
}

namespace autopilot = facts::autopilot;
namespace bombing = facts::bombing;
constexpr UnderIcon kUnderIcons[] = {
    under(autopilot::kPanelBitmap, autopilot::kLampBitmap, autopilot::kLampPosition),
    under(autopilot::kPanelBitmap, autopilot::kSwitches[0].bitmap, autopilot::kSwitches[0].position),
    under(autopilot::kPanelBitmap, autopilot::kSwitches[1].bitmap, autopilot::kSwitches[1].position),
    under(autopilot::kPanelBitmap, autopilot::kSwitches[2].bitmap, autopilot::kSwitches[2].position),
    under(autopilot::kPanelBitmap, autopilot::kSwitches[3].bitmap, autopilot::kSwitches[3].position),
    under(bombing::kPanelBitmap, bombing::kSwitchBitmap, bombing::kSwitchPosition),
    under(bombing::kPanelBitmap, bombing::kRedLampBitmap, bombing::kRedLampPosition),
    under(bombing::kPanelBitmap, bombing::kGreenLampBitmap, bombing::kGreenLampPosition),
};

TEST(ControlLayout, PanelsShowTheFirstPictureWhereEachIconLies) {
  for (const UnderIcon& u : kUnderIcons) {
    SCOPED_TRACE(testing::Message() << std::hex << "panel 0x" << u.panel << ", icon 0x" << u.icon);
    const Image& panel = vt(u.panel).image;
    const Image& icon = vt(u.icon).image;
    double difference = 0.0;
    int n = 0;
    for (int y = 1; y < icon.height() - 1; ++y)
      for (int x = 1; x < icon.width() - 1; ++x) {
        const Rgb i = icon.at(x, y);
        // Inner pixels only: edges blend into different grounds.
        bool inner = !is_black(i);
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) inner = inner && !is_black(icon.at(x + dx, y + dy));
        if (!inner) continue;
        difference += std::abs(luma(i) - luma(panel.at(u.x + x, u.y + y)));
        ++n;
      }
    ASSERT_GT(n, 200);
    EXPECT_LT(difference / n, 6.0);
  }
}

// --- Lettering -------------------------------------------------------------------------

bool reddish(Rgb c) { return c.r > 120 && c.r > c.g + 60 && c.r > c.b + 60; }

TEST(ControlLayout, EjectionLegendIsInsideTheClickArea) {
  const Image& handle = vt(id_of(facts::ejection_handle::kHandleBitmap)).image;
  constexpr auto kArea = facts::ejection_handle::kClickArea;
  int inside = 0;
  int outside = 0;
  // Within the yellow, clear of the rim, red is only the legend.
  for (int y = 12; y <= 28; ++y)
    for (int x = 36; x <= 219; ++x) {
      if (!reddish(handle.at(x, y))) continue;
      const bool in_area =
          x >= kArea.x && x < kArea.x + kArea.width && y >= kArea.y && y < kArea.y + kArea.height;
      (in_area ? inside : outside) += 1;
    }
  EXPECT_GT(inside, 150);
  EXPECT_EQ(outside, 0);
}

TEST(ControlLayout, ConsoleButtonsFillTheirBitmapsAndCarryTheirOwnLetters) {
  for (const facts::console_icons::Icon& icon : facts::console_icons::kIcons) {
    const std::uint32_t id = icon.bitmap;
    const Image& button = vt(id).image;
    int letter = 0;
    for (int y = 0; y < 19; ++y)
      for (int x = 0; x < 19; ++x) {
        EXPECT_FALSE(is_black(button.at(x, y))) << std::hex << id << " " << std::dec << x << "," << y;
        // Dark lettering on the grey key, in its middle.
        if (luma(button.at(x, y)) < 60) {
          ++letter;
          EXPECT_TRUE(x >= 3 && x <= 15 && y >= 3 && y <= 15) << std::hex << id << " " << std::dec << x << "," << y;
        }
      }
    EXPECT_GT(letter, 12) << std::hex << id;
  }
  const auto& [left, right, engine] = facts::console_icons::kIcons;
  EXPECT_NE(vt(left.bitmap).image, vt(right.bitmap).image);
  EXPECT_NE(vt(left.bitmap).image, vt(engine.bitmap).image);
  EXPECT_NE(vt(right.bitmap).image, vt(engine.bitmap).image);
}

// Each console key letters the console it opens inside the window drawn on
// it, below the title bar and within the frame, at 1x; the engine key spells
// ENG, so it never reads as the ejection handle's E beside it.
TEST(ControlLayout, ConsoleKeysLetterTheirConsolesInsideTheWindow) {
  const artgen::Catalogue all = artgen::catalogue();
  struct Key {
    int id;
    const char* legend;
  } keys[] = {{id_of(facts::console_icons::kIcons[0].bitmap), "L"},
              {id_of(facts::console_icons::kIcons[1].bitmap), "R"},
              {id_of(facts::console_icons::kIcons[2].bitmap), "ENG"}};
  for (const Key& k : keys) {
    SCOPED_TRACE(testing::Message() << std::hex << "key 0x" << k.id);
    std::vector<artgen::Lettering> lettering;
    for (const artgen::Bitmap& b : all.bitmaps)
      if (b.module == artgen::Module::velmar_tavrin && b.id == k.id) lettering = artgen::lettering_of(b);
    ASSERT_EQ(lettering.size(), 1u);
    const artgen::Lettering& l = lettering.front();
    EXPECT_EQ(l.text, k.legend);
    EXPECT_GE(l.left, 3.0);
    EXPECT_LE(l.right, 16.0);
    EXPECT_GE(l.top, 6.0);
    EXPECT_LE(l.bottom, 16.0);
  }
}

TEST(ControlLayout, AutopilotIsLetteredAboveItsLamp) {
  const Image& panel = vt(facts::autopilot::kPanelBitmap).image;
  int bright = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 96; x < 128; ++x) bright += luma(panel.at(x, y)) > 180 ? 1 : 0;
  EXPECT_GT(bright, 30);
}

}  // namespace
}  // namespace art_checks
