// Printed scales agree with the needles: for every mark, a needle that the
// host draws at the mark's value points at the mark within a degree.
//
// The needle's direction comes from the host's own calibration rule (each
// row's angle the direction of its point seen from the pivot, each next row's
// angle the previous one plus the clockwise turn to its point, values between
// rows interpolated linearly), so art and host cannot drift apart.
// The mark is found in the picture: the centre of the bright tick crossing
// the ring between the scale's radii.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/art/art_support.h"
#include "host/render/calibration.h"
#include "tools/artgen/catalogue.h"
#include "gauges/flight/airspeed.h"
#include "gauges/flight/altimeters.h"
#include "gauges/flight/clock.h"
#include "gauges/flight/vertical_speed.h"

namespace art_checks {
namespace {

namespace facts = velmar_tavrin;

constexpr double kPi = 3.14159265358979323846;

// The angle the host draws a needle at for `value`, by the host's own rule,
// measured as the pictures measure it: clockwise from +x, a quarter turn less
// than the host's clockwise-from-up.
double host_angle(std::span<const artgen::CalRow> rows, artgen::Pivot pivot, double value) {
  std::vector<NONLINEARITY> table;
  double lowest = rows.front().value;
  double highest = rows.front().value;
  for (const artgen::CalRow& row : rows) {
    table.push_back({{row.x, row.y}, row.value, 0.0});
    lowest = std::min(lowest, row.value);
    highest = std::max(highest, row.value);
  }
  if (value < lowest || value > highest) ADD_FAILURE() << "value " << value << " lies outside the table";
  return *panelhost::render::NeedleCalibration({pivot.x, pivot.y}, table).angle(value) - 90.0;
}

// Brightness at a point, bilinear between pixel centres.
double sample(const artgen::Image& image, double x, double y) {
  const double fx = x - 0.5;
  const double fy = y - 0.5;
  const int x0 = static_cast<int>(std::floor(fx));
  const int y0 = static_cast<int>(std::floor(fy));
  const double tx = fx - x0;
  const double ty = fy - y0;
  auto at = [&](int px, int py) {
    px = std::clamp(px, 0, image.width() - 1);
    py = std::clamp(py, 0, image.height() - 1);
    return static_cast<double>(luma(image.at(px, py)));
  };
  return (at(x0, y0) * (1 - tx) + at(x0 + 1, y0) * tx) * (1 - ty) +
         (at(x0, y0 + 1) * (1 - tx) + at(x0 + 1, y0 + 1) * tx) * ty;
}

struct Found {
  double angle;
  double contrast;
};

// The centre of the tick near `expected`: brightness above the darkest
// sample, summed over the ring, weighted by angle within +-2 degrees.
Found find_tick(const artgen::Image& image, const artgen::Scale& scale, double expected) {
  const double cx = scale.pivot.x + 0.5;
  const double cy = scale.pivot.y + 0.5;
  std::vector<double> angles;
  std::vector<double> weights;
  for (double a = expected - 2.0; a <= expected + 2.0001; a += 0.05) {
    double sum = 0.0;
    int n = 0;
    for (double r = scale.r_in; r <= scale.r_out + 1e-9; r += 0.5, ++n)
      sum += sample(image, cx + r * std::cos(a * kPi / 180.0), cy + r * std::sin(a * kPi / 180.0));
    angles.push_back(a);
    weights.push_back(sum / n);
  }
  const auto [lowest, highest] = std::minmax_element(weights.begin(), weights.end());
  if (lowest == weights.end()) return Found{expected + 90.0, 0.0};
  const double floor = *lowest;
  const double peak = *highest;
  double total = 0.0;
  double moment = 0.0;
  for (std::size_t i = 0; i < angles.size(); ++i) {
    // Only the tick itself: the upper half of the bump.
    const double w = std::max(0.0, weights[i] - (floor + peak) / 2.0);
    total += w;
    moment += w * angles[i];
  }
  return Found{total > 0.0 ? moment / total : expected + 90.0, peak - floor};
}

TEST(Scales, EveryMarkLiesWhereTheNeedlePointsForItsValue) {
  const artgen::Catalogue all = artgen::catalogue();
  ASSERT_FALSE(all.scales.empty());
  for (const artgen::Scale& scale : all.scales) {
    const artgen::Image& image = vt(scale.bitmap_id).image;
    for (const double value : scale.marks) {
      SCOPED_TRACE(testing::Message() << "bitmap 0x" << std::hex << scale.bitmap_id << std::dec << ", mark "
                                      << value);
      const double expected = host_angle(scale.rows, scale.pivot, value);
      const Found found = find_tick(image, scale, expected);
      EXPECT_GT(found.contrast, 40.0) << "no tick near " << expected << " degrees";
      EXPECT_NEAR(found.angle, expected, 1.0);
    }
  }
}

// A needle's tip lies on its graduations: for every mark, the last two
// pixels of the needle's reach, at the angle the host draws it at for the
// mark's value, fall on the mark, so the needle neither stops short of its
// scale nor runs on into what lies beyond.
TEST(Scales, EveryNeedleTipLiesOnTheMarkItReads) {
  const artgen::Catalogue all = artgen::catalogue();
  int needles = 0;
  for (const artgen::Scale& scale : all.scales) {
    if (scale.needle_bitmap == 0) continue;
    ++needles;
    const artgen::Image& needle = vt(scale.needle_bitmap).image;
    const double reach = needle.width() - (scale.needle_pivot.x + 0.5);
    artgen::Scale tip = scale;
    tip.r_in = reach - 2.0;
    tip.r_out = reach - 0.5;
    const artgen::Image& image = vt(scale.bitmap_id).image;
    for (const double value : scale.marks) {
      SCOPED_TRACE(testing::Message() << "bitmap 0x" << std::hex << scale.bitmap_id << ", needle 0x"
                                      << scale.needle_bitmap << std::dec << ", reach " << reach << ", mark "
                                      << value);
      const double expected = host_angle(scale.rows, scale.pivot, value);
      const Found found = find_tick(image, tip, expected);
      EXPECT_GT(found.contrast, 40.0) << "the tip at " << expected << " degrees lies on no mark";
      EXPECT_NEAR(found.angle, expected, 1.0);
    }
  }
  EXPECT_GT(needles, 0);
}

// Numerals are what the generator letters with digits only ("0", "0.5",
// "120"); legends and letters are not numerals.
bool is_numeral(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
}

const artgen::Bitmap& bitmap_of(const artgen::Catalogue& all, int id) {
  const auto it = std::find_if(all.bitmaps.begin(), all.bitmaps.end(), [&](const artgen::Bitmap& b) {
    return b.module == artgen::Module::velmar_tavrin && b.id == id;
  });
  if (it == all.bitmaps.end()) throw std::runtime_error("no bitmap " + std::to_string(id));
  return *it;
}

// Needles whose shaft is a wire one pixel wide over part of its length,
// along the pivot's row: a numeral reads round the wire, so the wire alone
// may lie over one.
struct Wire {
  int needle;
  int from;  // columns of the needle bitmap
  int to;
};
constexpr Wire kWires[] = {
    {id_of(facts::altimeter_km::kNeedleBitmap), 35, 50},  // Km altimeter: across the counter window's radius, where the numerals stand too
};

bool on_wire(int needle_id, artgen::Pivot needle_pivot, int x, int y) {
  return y == needle_pivot.y && std::any_of(std::begin(kWires), std::end(kWires), [&](const Wire& w) {
           return w.needle == needle_id && x >= w.from && x <= w.to;
         });
}

// Numerals that `needle`, turned to `degrees` about the dial's pivot as the
// host turns it, covers: some of its drawn pixels, its wire aside, land
// inside the numeral's ink box (less half a pixel each side, for the
// anti-aliased edge).
std::vector<std::string> covered(int needle_id, const artgen::Image& needle, artgen::Pivot needle_pivot,
                                 artgen::Pivot pivot, double degrees,
                                 const std::vector<artgen::Lettering>& numerals) {
  const double c = std::cos(degrees * kPi / 180.0);
  const double s = std::sin(degrees * kPi / 180.0);
  std::vector<std::string> hit;
  for (const artgen::Lettering& n : numerals) {
    bool covers = false;
    for (int y = 0; y < needle.height() && !covers; ++y)
      for (int x = 0; x < needle.width() && !covers; ++x) {
        if (is_black(needle.at(x, y)) || on_wire(needle_id, needle_pivot, x, y)) continue;
        const double dx = x - needle_pivot.x;
        const double dy = y - needle_pivot.y;
        const double px = pivot.x + 0.5 + dx * c - dy * s;
        const double py = pivot.y + 0.5 + dx * s + dy * c;
        covers = px > n.left + 0.5 && px < n.right - 0.5 && py > n.top + 0.5 && py < n.bottom - 0.5;
      }
    if (covers) hit.push_back(n.text);
  }
  return hit;
}

// Dials whose numerals a needle may cover at a table row's value, and why.
struct Exception {
  int dial;
  const char* why;
};
constexpr Exception kMayCover[] = {
    {id_of(facts::airspeed::kDialBitmap), "airspeed: 50, 100 and 700 are rows; eight numerals share the ring inside the ticks, each about 20 "
             "degrees wide there, and the needle needs about 10 degrees either side of its mark"},
    {id_of(facts::vertical_speed::kDialBitmap), "vertical speed: every row is a numbered mark (5 to 40 m/s) and the numerals already close up on "
             "either side of the upper half; set aside, they run into each other"},
    {id_of(facts::clock::kFaceBitmap), "clock: the hands sweep the hour numerals, as on any clock"},
};

// At every table row's value a needle lies clear of the numerals on its dial,
// so the reading it points at can be read; the dials above excepted.
TEST(Scales, NoNeedleCoversANumeralAtATableRow) {
  const artgen::Catalogue all = artgen::catalogue();
  for (const Exception& e : kMayCover)
    EXPECT_TRUE(std::any_of(all.scales.begin(), all.scales.end(),
                            [&](const artgen::Scale& scale) { return scale.bitmap_id == e.dial; }))
        << "no scale on 0x" << std::hex << e.dial;
  int checked = 0;
  for (const artgen::Scale& scale : all.scales) {
    if (scale.needle_bitmap == 0) continue;
    if (std::any_of(std::begin(kMayCover), std::end(kMayCover),
                    [&](const Exception& e) { return e.dial == scale.bitmap_id; }))
      continue;
    std::vector<artgen::Lettering> numerals;
    for (const artgen::Lettering& l : artgen::lettering_of(bitmap_of(all, scale.bitmap_id)))
      if (is_numeral(l.text)) numerals.push_back(l);
    const artgen::Image& needle = vt(scale.needle_bitmap).image;
    for (const artgen::CalRow& row : scale.rows) {
      const double degrees = host_angle(scale.rows, scale.pivot, row.value);
      const std::vector<std::string> hit = covered(scale.needle_bitmap, needle, scale.needle_pivot, scale.pivot, degrees, numerals);
      ++checked;
      for (const std::string& numeral : hit)
        ADD_FAILURE() << "bitmap 0x" << std::hex << scale.bitmap_id << ", needle 0x" << scale.needle_bitmap
                      << std::dec << " at " << row.value << " covers \"" << numeral << "\"";
    }
  }
  EXPECT_GT(checked, 0);
}

TEST(Scales, TheRuleHereMatchesTheWorkedDirections) {
  // Fuel, left needle: 0 towards (30,103), 264 towards (30,24), through the
  // left (180 degrees) half way.
  const artgen::CalRow left[] = {{30, 103, 0.0}, {30, 24, 264.0}};
  EXPECT_NEAR(host_angle(left, {64, 64}, 0.0), std::atan2(39.0, -34.0) * 180.0 / kPi, 1e-9);
  EXPECT_NEAR(host_angle(left, {64, 64}, 132.0), 180.0, 0.5);
  // Radio compass rose, stored from 359 down to 0: one counterclockwise turn.
  const artgen::CalRow rose[] = {{64, 16, 359}, {110, 64, 270}, {64, 112, 180}, {16, 64, 90}, {64, 16, 0}};
  EXPECT_NEAR(host_angle(rose, {64, 64}, 359.0), -90.0, 1e-9);
  EXPECT_NEAR(host_angle(rose, {64, 64}, 90.0), 180.0, 1e-9);
  EXPECT_NEAR(host_angle(rose, {64, 64}, 0.0), 270.0, 1e-9);
}

}  // namespace
}  // namespace art_checks
