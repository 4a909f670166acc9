// Rules that hold across the pictures: what must show is never the
// transparent black; pictures called the same are the same pixel for pixel;
// needles cover their pivot and run along +x; icon series show what their
// picture numbers mean.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "tests/art/art_support.h"
#include "tools/artgen/catalogue.h"
#include "gauges/controls/autopilot.h"
#include "gauges/controls/battery_switch.h"
#include "gauges/controls/bombing.h"
#include "gauges/controls/fuel_tank_switch.h"
#include "gauges/controls/fuel_warnings.h"
#include "gauges/controls/ignition.h"
#include "gauges/engine/fuel.h"
#include "gauges/engine/manifold_pressure.h"
#include "gauges/engine/pressures.h"
#include "gauges/engine/tachometers.h"
#include "gauges/engine/temperatures.h"
#include "quadrant/engine_controls.h"
#include "gauges/flight/airspeed.h"
#include "gauges/flight/altimeters.h"
#include "gauges/flight/clock.h"
#include "gauges/flight/horizon.h"
#include "gauges/flight/radio_compass.h"
#include "gauges/flight/turn_coordinator.h"
#include "gauges/flight/vertical_speed.h"
#include "gauges/flight/whiskey_compass.h"

namespace art_checks {
namespace {

using artgen::Image;

// --- Nothing that must show is transparent -------------------------------------

struct Region {
  enum Shape { rect, disc, ring } shape;
  // rect: x0, y0, x1, y1 (inclusive); disc: centre x, y, radius;
  // ring: centre x, y, inner and outer radius. Distances from pixel centres.
  double a, b, c, d;
};

struct MustShow {
  std::uint32_t id;
  bool quadrant_module;
  Region region;
};

namespace facts = velmar_tavrin;
namespace altimeter_km = facts::altimeter_km;
namespace altimeter_m = facts::altimeter_m;
namespace autopilot = facts::autopilot;
namespace bombing = facts::bombing;
namespace horizon = facts::horizon;
namespace ignition = facts::ignition;
namespace pressures = facts::pressures;

// Areas of each picture that are solid: faces, plates, knobs, lamps.
constexpr MustShow kMustShow[] = {
    // id                                                quadrant  region
    {facts::fuel::kDialBitmap,                           false, {Region::disc, 64.5, 64.5, 62, 0}},    // face and bezel
    {facts::fuel::kOverlayBitmap,                        false, {Region::ring, 64.5, 64.5, 59, 62}},   // bezel ring
    {facts::fuel_tank_switch::kDialBitmap,               false, {Region::rect, 2, 2, 125, 125}},       // inside its rounded corners
    {facts::airspeed::kDialBitmap,                       false, {Region::disc, 64.5, 64.5, 62, 0}},
    {facts::vertical_speed::kDialBitmap,                 false, {Region::disc, 64.5, 64.5, 62, 0}},
    {facts::vertical_speed::kCoverBitmap,                false, {Region::ring, 64.5, 64.5, 59, 62}},   // bezel ring,
    {facts::vertical_speed::kCoverBitmap,                false, {Region::disc, 64.5, 64.5, 6, 0}},     //   hub
    {facts::vertical_speed::kCoverBitmap,                false, {Region::rect, 70, 64, 121, 64}},      //   bar to 3 o'clock: the pivot's row,
    {facts::vertical_speed::kCoverBitmap,                false, {Region::rect, 118, 62, 121, 66}},     //   wider at the ring
    {horizon::kBezelBitmap,                              false, {Region::disc, 64, 64, 62, 0}},
    {horizon::kTextureBitmap,                            false, {Region::rect, 0, 0, 127, 127}},
    {facts::radio_compass::kFaceBitmap,                  false, {Region::disc, 64.5, 64.5, 62, 0}},
    {facts::radio_compass::kRoseBitmap,                  false, {Region::disc, 64.5, 64.5, 57, 0}},
    {altimeter_km::kDialBitmap,                          false, {Region::disc, 56.5, 58.5, 21, 0}},    // above the notch
    {altimeter_km::kCounterStripBitmap,                  false, {Region::rect, 0, 0, 591, 17}},
    {altimeter_m::kBackingBitmap,                        false, {Region::disc, 64.5, 64.5, 62, 0}},
    {altimeter_m::kFaceBitmap,                           false, {Region::ring, 64.5, 64.5, 53, 63}},   // outer ring,
    {altimeter_m::kFaceBitmap,                           false, {Region::ring, 64.5, 64.5, 30, 36.5}}, //   inner ring
    {altimeter_m::kFaceBitmap,                           false, {Region::disc, 64.5, 64.5, 13.5, 0}},  //   and hub
    {facts::clock::kFaceBitmap,                          false, {Region::rect, 2, 2, 72, 72}},         // face and bezel
    {facts::turn_coordinator::kDialBitmap,               false, {Region::rect, 3, 3, 124, 124}},
    {facts::whiskey_compass::kCaseBitmap,                false, {Region::disc, 58, 59.5, 56, 0}},      // the bowl
    {facts::whiskey_compass::kCardBitmap,                false, {Region::rect, 0, 0, 335, 25}},
    {facts::battery_switch::kPlateBitmap,                false, {Region::rect, 3, 3, 124, 124}},
    {facts::tachometers::kDialBitmap,                    false, {Region::disc, 64.5, 64.5, 57, 0}},
    {facts::temperatures::kMembers[0].dial_bitmap,       false, {Region::disc, 64.5, 64.5, 56, 0}},
    {pressures::kMembers[0].dial_bitmap,                 false, {Region::disc, 64.5, 64.5, 58, 0}},    // fuel pressure
    {pressures::kMembers[2].dial_bitmap,                 false, {Region::disc, 64.5, 64.5, 58, 0}},    // oil pressure
    {facts::manifold_pressure::kMembers[0].dial_bitmap,  false, {Region::rect, 3, 3, 124, 124}},       // its case
    {ignition::kEngines[0].strip_bitmap,                 false, {Region::rect, 2, 2, 205, 61}},
    {autopilot::kPanelBitmap,                            false, {Region::rect, 2, 2, 141, 189}},
    {bombing::kPanelBitmap,                              false, {Region::rect, 2, 2, 141, 205}},
    {autopilot::kLampBitmap,                             false, {Region::disc, 16, 16, 8, 0}},         // lamp, dark
    {autopilot::kLampBitmap + 1,                         false, {Region::disc, 16, 16, 8, 0}},         // lamp, lit
    {bombing::kGreenLampBitmap + 1,                      false, {Region::disc, 16, 16, 8, 0}},         // green lamp, lit
    {quadrant::kBackgroundBitmap,                        true,  {Region::rect, 1, 1, 155, 208}},       // quadrant body
    {quadrant::kLevers[0].knob_bitmap,                   true,  {Region::rect, 3, 20, 16, 28}},        // knob grips: one size, centred,
    {quadrant::kLevers[1].knob_bitmap,                   true,  {Region::rect, 4, 15, 17, 23}},        //   low enough to clear the words
    {quadrant::kLevers[2].knob_bitmap,                   true,  {Region::rect, 6, 20, 19, 28}},        //   above the travel; the tall
    {quadrant::kLevers[3].knob_bitmap,                   true,  {Region::rect, 5, 20, 18, 28}},        //   knobs' 5 rows lower than the
    {quadrant::kLevers[4].knob_bitmap,                   true,  {Region::rect, 4, 15, 17, 23}},        //   short knobs'
    {quadrant::kLevers[5].knob_bitmap,                   true,  {Region::rect, 3, 20, 15, 28}},
};

bool inside(const Region& r, int x, int y) {
  if (r.shape == Region::rect) return x >= r.a && x <= r.c && y >= r.b && y <= r.d;
  const double d = std::hypot(x + 0.5 - r.a, y + 0.5 - r.b);
  return r.shape == Region::disc ? d <= r.c : d >= r.c && d <= r.d;
}

TEST(Pictures, NothingThatMustShowIsTransparentBlack) {
  for (const MustShow& m : kMustShow) {
    SCOPED_TRACE(testing::Message() << "bitmap " << std::hex << m.id);
    const Image& image = m.quadrant_module ? quadrant(id_of(m.id)).image : vt(m.id).image;
    int black = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (inside(m.region, x, y) && is_black(image.at(x, y))) ++black;
    EXPECT_EQ(black, 0);
  }
}

// --- The same picture under several ids -------------------------------------

// Each group: the ids of one picture, from the families' tables.
std::vector<std::vector<std::uint32_t>> same_pictures() {
  std::vector<std::vector<std::uint32_t>> groups = {
      {facts::fuel::kLeftNeedleBitmap, facts::fuel::kRightNeedleBitmap},
  };
  const auto group = [&groups](const auto& members, auto field) {
    std::vector<std::uint32_t>& ids = groups.emplace_back();
    for (const auto& member : members) ids.push_back(member.*field);
  };
  namespace tachometers = facts::tachometers;
  namespace temperatures = facts::temperatures;
  namespace manifold = facts::manifold_pressure;
  group(tachometers::kMembers, &tachometers::Member::needle_bitmap);
  group(tachometers::kMembers, &tachometers::Member::overlay_bitmap);
  group(temperatures::kMembers, &temperatures::Member::dial_bitmap);
  group(temperatures::kMembers, &temperatures::Member::needle_bitmap);
  group(temperatures::kMembers, &temperatures::Member::overlay_bitmap);
  groups.push_back({pressures::kMembers[0].dial_bitmap, pressures::kMembers[1].dial_bitmap});  // fuel pressure
  groups.push_back({pressures::kMembers[2].dial_bitmap, pressures::kMembers[3].dial_bitmap});  // oil pressure
  group(pressures::kMembers, &pressures::Member::needle_bitmap);
  group(manifold::kMembers, &manifold::Member::dial_bitmap);
  group(manifold::kMembers, &manifold::Member::needle_bitmap);
  group(ignition::kEngines, &ignition::Engine::strip_bitmap);
  for (std::uint32_t picture = 0; picture < ignition::kPictures; ++picture)  // each picture of both engines
    groups.push_back({ignition::kEngines[0].switches_bitmap + picture, ignition::kEngines[1].switches_bitmap + picture});
  for (std::uint32_t picture = 0; picture < autopilot::kPictures; ++picture) {  // switches, lever down, then up
    std::vector<std::uint32_t>& ids = groups.emplace_back();
    for (const autopilot::Switch& s : autopilot::kSwitches) ids.push_back(s.bitmap + picture);
  }
  // The dark lamp, and the lamp lit red (picture 1).
  const auto& [left, right] = facts::fuel_warnings::kLamps;
  groups.push_back({autopilot::kLampBitmap, left.background_bitmap, left.lamp_bitmap, right.background_bitmap,
                    right.lamp_bitmap, bombing::kRedLampBitmap, bombing::kGreenLampBitmap});
  groups.push_back({autopilot::kLampBitmap + 1, left.lamp_bitmap + 1, right.lamp_bitmap + 1, bombing::kRedLampBitmap + 1});
  return groups;
}

TEST(Pictures, PicturesCalledTheSameAreIdentical) {
  for (const auto& group : same_pictures()) {
    const Image& first = vt(group.front()).image;
    for (const std::uint32_t id : group) EXPECT_EQ(vt(id).image, first) << std::hex << "0x" << id << " vs 0x" << group.front();
  }
}

// --- Needles --------------------------------------------------------------------

struct Needle {
  int id;
  int pivot_x;
  int pivot_y;
  // Columns where the shaft is open (none when both are 0): nothing is
  // drawn there in any row, so what lies beneath shows whole; or, for a
  // wired shaft, nothing but a light wire one pixel wide along the pivot's
  // row, so what lies beneath reads round it.
  int open_from = 0;
  int open_to = 0;
  bool wired = false;
};

// A needle bitmap and its pivot, from the facts; its open columns.
constexpr Needle needle(std::uint32_t id, PIXPOINT pivot, int open_from = 0, int open_to = 0, bool wired = false) {
  return {id_of(id), pivot.x, pivot.y, open_from, open_to, wired};
}

constexpr Needle kNeedles[] = {
    needle(facts::fuel::kLeftNeedleBitmap, facts::fuel::kNeedlePivot),
    needle(facts::airspeed::kNeedleBitmap, facts::airspeed::kNeedlePivot),
    needle(facts::vertical_speed::kNeedleBitmap, facts::vertical_speed::kNeedlePivot),
    // Km altimeter: a wire over the counter window's radius, a pixel either side
    needle(altimeter_km::kNeedleBitmap, altimeter_km::kNeedlePivot, 35, 50, true),
    needle(facts::clock::kLongHandBitmap, facts::clock::kLongHandPivot),
    needle(facts::clock::kShortHandBitmap, facts::clock::kShortHandPivot),
    // turn pointer: open where the tube crosses it at rest
    needle(facts::turn_coordinator::kPointerBitmap, facts::turn_coordinator::kPointerBitmapPivot, 17, 33),
    needle(facts::tachometers::kMembers[0].needle_bitmap, facts::tachometers::kNeedlePivot),
    needle(facts::temperatures::kMembers[0].needle_bitmap, facts::temperatures::kNeedlePivot),
    needle(pressures::kMembers[0].needle_bitmap, pressures::kNeedlePivot),
    needle(facts::manifold_pressure::kMembers[0].needle_bitmap, facts::manifold_pressure::kNeedlePivot),
};

TEST(Pictures, NeedlesCoverTheirPivotAndPointAlongPlusX) {
  for (const Needle& n : kNeedles) {
    SCOPED_TRACE(testing::Message() << "needle " << std::hex << n.id);
    const Image& image = vt(n.id).image;
    EXPECT_FALSE(is_black(image.at(n.pivot_x, n.pivot_y)));
    // The blade runs unbroken along the pivot row to the far end, but for
    // its open columns, where nothing at all is drawn.
    for (int x = n.pivot_x; x < image.width() - 2; ++x) {
      if (x >= n.open_from && x <= n.open_to && n.open_to > 0) {
        for (int y = 0; y < image.height(); ++y) {
          if (n.wired && y == n.pivot_y)
            EXPECT_GT(luma(image.at(x, y)), 150) << x << "," << y;
          else
            EXPECT_TRUE(is_black(image.at(x, y))) << x << "," << y;
        }
      } else {
        EXPECT_FALSE(is_black(image.at(x, n.pivot_y))) << x;
      }
    }
    // And it is longer on the +x side: nothing reaches as far the other way.
    int left = 0;
    for (int x = 0; x < n.pivot_x; ++x) left += is_black(image.at(x, n.pivot_y)) ? 0 : 1;
    EXPECT_LT(left, image.width() - n.pivot_x);
  }
}

// --- Icon series ----------------------------------------------------------------


TEST(Pictures, TankSelectorPointsToEachPosition) {
  namespace tank = facts::fuel_tank_switch;
  struct Case {
    std::uint32_t id;
    double degrees;  // L+R up, L left, R right, off down
  };
  const Case cases[] = {{tank::kKnobBitmap + tank::kBoth.picture, -90.0},
                        {tank::kKnobBitmap + tank::kLeft.picture, 180.0},
                        {tank::kKnobBitmap + tank::kRight.picture, 0.0},
                        {tank::kKnobBitmap + tank::kOff.picture, 90.0}};
  for (const Case& c : cases) {
    // The white line along the knob's grip.
    const Lean l = lean(vt(c.id).image, 64.0, 64.0, 200);
    EXPECT_GT(l.distance, 10.0) << std::hex << c.id;
    EXPECT_NEAR(std::remainder(l.degrees - c.degrees, 360.0), 0.0, 3.0) << std::hex << c.id;
  }
}

// --- Lettering legible at 1x --------------------------------------------------

// Lettering smaller than 7 pixels where the picture's space cannot hold
// more: how small it may be, and why.
struct SmallLettering {
  int id;
  const char* text;
  double floor;
  const char* why;
};
constexpr SmallLettering kMaySmall[] = {
    // The metre altimeter's rings are about 8 pixels wide and their labels
    // stand across them, with room for their marks' stubs (at the sides
    // turned to run along the ring).
    {id_of(altimeter_m::kFaceBitmap), "0", 6.0, "rings"},
    {id_of(altimeter_m::kFaceBitmap), "25", 6.0, "rings"},
    {id_of(altimeter_m::kFaceBitmap), "50", 6.0, "rings"},
    {id_of(altimeter_m::kFaceBitmap), "75", 6.0, "rings"},
    {id_of(altimeter_m::kFaceBitmap), "250", 6.0, "rings"},
    {id_of(altimeter_m::kFaceBitmap), "500", 6.0, "rings"},
    {id_of(altimeter_m::kFaceBitmap), "750", 6.0, "rings"},
    // The two of kg/cm2 is a superscript: small by nature, beside letters
    // that are 8 pixels tall.
    {id_of(pressures::kMembers[0].dial_bitmap), "2", 5.0, "superscript"},
    {id_of(pressures::kMembers[1].dial_bitmap), "2", 5.0, "superscript"},
    {id_of(pressures::kMembers[2].dial_bitmap), "2", 5.0, "superscript"},
    {id_of(pressures::kMembers[3].dial_bitmap), "2", 5.0, "superscript"},
};

// Every numeral and legend the generator letters stands at least 7 pixels
// tall at 1x, the few above excepted.
TEST(Pictures, LetteringIsAtLeastSevenPixelsTall) {
  const artgen::Catalogue all = artgen::catalogue();
  for (const artgen::Bitmap& bitmap : all.bitmaps) {
    for (const artgen::Lettering& l : artgen::lettering_of(bitmap)) {
      double floor = 7.0;
      for (const SmallLettering& s : kMaySmall)
        if (bitmap.module == artgen::Module::velmar_tavrin && s.id == bitmap.id && l.text == s.text)
          floor = s.floor;
      EXPECT_GE(l.height, floor) << artgen::file_name(bitmap) << ": \"" << l.text << "\"";
    }
  }
}

}  // namespace
}  // namespace art_checks
