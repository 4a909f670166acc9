// The moving images and the sprite drawn from the committed artwork, on
// element records built here: the Km altimeter's counter, the whiskey
// compass's card and the horizon. What the pictures must show is read from
// the artwork itself (the runs of light columns that are the counter's
// numbers and the card's ticks), so the tests check the host's placement
// rule against the art, not against a copy of its numbers.
//
// With PANELHOST_RENDER_VIEWS=DIR set, the pictures are also written to DIR
// as PNG files, at 1x and 4x, for a look.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "gauges/flight/altimeters.h"
#include "gauges/flight/horizon.h"
#include "gauges/flight/whiskey_compass.h"
#include "host/render/gauge_renderer.h"
#include "host/render/output.h"
#include "host/render/strip.h"

namespace panelhost::render {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

namespace km = velmar_tavrin::altimeter_km;
namespace whiskey = velmar_tavrin::whiskey_compass;
namespace horizon = velmar_tavrin::horizon;

// The artwork used here, by the gauges' own facts.
constexpr std::uint32_t kKmDial = km::kDialBitmap;
constexpr std::uint32_t kCounterStrip = km::kCounterStripBitmap;
constexpr std::uint32_t kWhiskeyCase = whiskey::kCaseBitmap;
constexpr std::uint32_t kWhiskeyCard = whiskey::kCardBitmap;
constexpr std::uint32_t kHorizonBezel = horizon::kBezelBitmap;
constexpr std::uint32_t kHorizonTexture = horizon::kTextureBitmap;
constexpr std::uint32_t kHorizonAircraft = horizon::kAircraftBitmap;

// Every bitmap of resources/bitmaps.csv, as the module carries it.
const BitmapMap& artwork() {
  static const BitmapMap map = [] {
    BitmapMap bitmaps;
    const std::filesystem::path folder = RENDER_RESOURCES_DIR;
    std::ifstream csv(folder / "bitmaps.csv");
    std::string line;
    std::getline(csv, line);  // heading
    while (std::getline(csv, line)) {
      std::stringstream fields(line);
      std::string module, id, file;
      std::getline(fields, module, ',');
      std::getline(fields, id, ',');
      std::getline(fields, file, ',');
      if (module != "Velmar_Tavrin") continue;
      std::ifstream in(folder / file, std::ios::binary);
      const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
      // A bitmap resource is the file without its 14-byte file header.
      bitmaps.add(static_cast<std::uint32_t>(std::stoul(id)),
                  decode_bitmap(std::span(bytes).subspan(14), file));
    }
    return bitmaps;
  }();
  return map;
}

Bitmap art(std::uint32_t id) { return *artwork().find(id); }

bool light(std::uint32_t rgb) {
  return ((rgb >> 16) & 0xFFu) + ((rgb >> 8) & 0xFFu) + (rgb & 0xFFu) > 450;
}

// Runs of consecutive columns [first, last] in which `lit(column)` holds.
template <typename Lit>
std::vector<std::pair<int, int>> runs(int width, Lit lit) {
  std::vector<std::pair<int, int>> found;
  for (int x = 0; x < width; ++x) {
    if (!lit(x)) continue;
    if (!found.empty() && found.back().second == x - 1) {
      found.back().second = x;
    } else {
      found.emplace_back(x, x);
    }
  }
  return found;
}

ELEMENT_HEADER header(ELEMENT_KIND kind, std::uint32_t bitmap, PIXPOINT position, FLAGS32 flags,
                      PIXPOINT pivot = {0, 0}) {
  return {kind, bitmap, position, pivot, nullptr, nullptr, nullptr, flags};
}

void write_view(const Image& picture, const std::string& name) {
  const char* folder = std::getenv("PANELHOST_RENDER_VIEWS");
  if (!folder) return;
  write_png(std::filesystem::path(folder) / (name + ".png"), picture);
  Image large(picture.width() * 4, picture.height() * 4);
  const ContextPtr context = large.context();
  cairo_scale(context.get(), 4, 4);
  cairo_set_source_surface(context.get(), picture.surface(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(context.get()), CAIRO_FILTER_NEAREST);
  cairo_paint(context.get());
  write_png(std::filesystem::path(folder) / (name + "_4x.png"), large);
}

// A background and one element after it, drawn at the values given.
class ArtGauge {
 public:
  ArtGauge(std::uint32_t background, ELEMENT_HEADER* element, std::vector<ELEMENT_HEADER*> after = {}) {
    background_ = ELEMENT_STATIC_IMAGE{header(ELEMENT_KIND_STATIC_IMAGE, background, {0, 0}, 0x1)};
    std::vector<ElementNode> nodes{{&background_.header, ElementNode::npos, 0}, {element, 0, 1}};
    for (ELEMENT_HEADER* more : after) nodes.push_back({more, 1, 2});
    const Bitmap back = art(background);
    renderer_.emplace(nodes, PIXSIZE{back.width, back.height}, artwork(), "art");
    values_.resize(nodes.size());
  }
  const Image& draw(ElementValues values) {
    values_[1] = values;
    renderer_->advance(values_);
    const Image& picture = renderer_->picture();
    picture.flush();
    return picture;
  }
  const ElementState& state() const { return renderer_->states()[1]; }

 private:
  ELEMENT_STATIC_IMAGE background_{};
  std::optional<GaugeRenderer> renderer_;
  std::vector<ElementValues> values_;
};

ElementValues xy(double x, double y) { return {2, {x, y, 0}}; }

// --- Km altimeter counter ------------------------------------------------------

constexpr PIXPOINT kCounterAt = km::kCounterPosition;

class Counter : public ::testing::Test {
 protected:
  ELEMENT_MOVING_IMAGE counter{header(ELEMENT_KIND_MOVING_IMAGE, kCounterStrip, kCounterAt, 0x3),
                               {km::kVariable}, km::kCounterMinimum, km::kCounterMaximum, {0}, 0.0, 0.0};
  Bitmap strip = art(kCounterStrip);
  Bitmap window = art(km::kCounterWindowBitmap);
};

TEST_F(Counter, EveryWholeNumberStandsCentredInTheWindow) {
  EXPECT_EQ(strip_pitch(0.0, 30.0, strip.width, window.width), 19.0);
  ArtGauge gauge(kKmDial, &counter.header);
  const double window_centre = kCounterAt.x + (window.width - 1) / 2.0;
  for (int n = 0; n <= 30; ++n) {
    const Image& picture = gauge.draw(xy(n, 0.0));
    // The light columns seen through the window: the number n, whole.
    const auto seen = runs(window.width, [&](int x) {
      for (int y = 0; y < window.height; ++y)
        if (light(picture.pixel(kCounterAt.x + x, kCounterAt.y + y) & 0xFFFFFFu)) return true;
      return false;
    });
    ASSERT_FALSE(seen.empty()) << n;
    const double centre = kCounterAt.x + (seen.front().first + seen.back().second) / 2.0;
    EXPECT_LE(std::abs(centre - window_centre), 1.0) << "number " << n;
    EXPECT_GT(seen.front().first, 0) << "number " << n << " is cut by the window's left edge";
    EXPECT_LT(seen.back().second, window.width - 1) << "number " << n << " is cut by the window's right edge";
    EXPECT_EQ(gauge.state().value[0], 19.0 * n) << "number " << n;
    if (n == 0 || n == 7 || n == 15 || n == 30) write_view(picture, "km_counter_" + std::to_string(n));
  }
  // Half way between two numbers the strip stands half a pitch on.
  gauge.draw(xy(1.5, 0.0));
  EXPECT_EQ(gauge.state().value[0], 29.0);  // 28.5 rounds away from zero
  write_view(gauge.draw(xy(1.5, 0.0)), "km_counter_1.5");
}

TEST_F(Counter, ValuesBeyondTheRangeHoldAtItsEndsAndANaNKeepsTheLastPlace) {
  ArtGauge gauge(kKmDial, &counter.header);
  struct Case {
    double value;
    double shift;
  } cases[] = {
      {-1.0, 0.0}, {-kInf, 0.0}, {-1e300, 0.0}, {31.0, 570.0}, {kInf, 570.0}, {1e300, 570.0},
      {std::numeric_limits<double>::max(), 570.0}, {-std::numeric_limits<double>::max(), 0.0},
      {12.0, 228.0}, {kNaN, 228.0},  // NaN: where 12 left it
  };
  for (const Case& c : cases) {
    gauge.draw(xy(c.value, kNaN));
    EXPECT_EQ(gauge.state().value[0], c.shift) << c.value;
    EXPECT_EQ(gauge.state().value[1], 0.0) << "the y axis has no range";
    // The window never shows past the strip's end.
    EXPECT_LE(gauge.state().value[0] + window.width, strip.width);
  }
  // A NaN before any value: the minimum's place.
  ArtGauge fresh(kKmDial, &counter.header);
  fresh.draw(xy(kNaN, 0.0));
  EXPECT_TRUE(fresh.state().shown);
  EXPECT_EQ(fresh.state().value[0], 0.0);
}

// --- Whiskey compass card ------------------------------------------------------------

constexpr PIXPOINT kCardAt = whiskey::kCardPosition;

class Card : public ::testing::Test {
 protected:
  ELEMENT_MOVING_IMAGE card{header(ELEMENT_KIND_MOVING_IMAGE, kWhiskeyCard, kCardAt, 0x3),
                            {whiskey::kVariable}, whiskey::kCardRangeMinimum, whiskey::kCardRangeMaximum, {0}, 0.0, 0.0};
  Bitmap strip = art(kWhiskeyCard);
  Bitmap window = art(whiskey::kWindowBitmap);
};

TEST_F(Card, TheLubberLineStandsOnTheTickOfEveryThirtyDegrees) {
  // The card's ticks, one per 10 degrees from -40, found in its top rows.
  const auto ticks = runs(strip.width, [&](int x) { return light(strip.at(x, 2)); });
  ASSERT_EQ(ticks.size(), 45u);
  // The lubber line: the window's light columns in its top row.
  const auto lubber = runs(window.width, [&](int x) { return light(window.at(x, 1)); });
  ASSERT_EQ(lubber.size(), 1u);
  const double lubber_centre = (lubber[0].first + lubber[0].second) / 2.0;
  ArtGauge gauge(kWhiskeyCase, &card.header);
  for (int heading = 0; heading <= 360; heading += 30) {
    const Image& picture = gauge.draw(xy(heading, 0.0));
    const auto& tick = ticks[static_cast<std::size_t>((heading + 40) / 10)];
    const double tick_centre = (tick.first + tick.second) / 2.0 - gauge.state().value[0];
    EXPECT_LE(std::abs(tick_centre - lubber_centre), 1.0) << "heading " << heading;
    // The lubber line is drawn over the card, the whole height of the window.
    for (int y = 1; y <= 32; ++y)
      EXPECT_EQ(picture.pixel(kCardAt.x + lubber[0].first, kCardAt.y + y) & 0xFFFFFFu, window.at(lubber[0].first, y))
          << "heading " << heading << " row " << y;
    if (heading % 90 == 0 || heading == 30) write_view(picture, "whiskey_compass_" + std::to_string(heading));
  }
  // The art's pitch: 22 columns per 30 degrees between the 0 and 360 ticks.
  EXPECT_EQ(ticks[40].first - ticks[4].first, 264);
}

TEST_F(Card, TheWindowsFrameShowsOverTheCardAndItsInsideShowsTheCard) {
  ArtGauge gauge(kWhiskeyCase, &card.header);
  const Image& picture = gauge.draw(xy(90.0, 0.0));
  const int shift = static_cast<int>(gauge.state().value[0]);
  for (int y = 0; y < window.height; ++y) {
    for (int x = 0; x < window.width; ++x) {
      const std::uint32_t own = window.at(x, y);
      const std::uint32_t shown = picture.pixel(kCardAt.x + x, kCardAt.y + y) & 0xFFFFFFu;
      if (own == 0x010101u) {
        // The card is 26 rows tall, the window 34: below the card the case
        // shows through.
        if (y < strip.height) {
          EXPECT_EQ(shown, strip.at(x + shift, y) & 0xFFFFFFu) << x << "," << y;
        }
      } else {
        EXPECT_EQ(shown, own) << x << "," << y;
      }
    }
  }
}

// --- Horizon -------------------------------------------------------------------------

class Horizon : public ::testing::Test {
 protected:
  // The horizon's records: pitch on y at its scale in pixels per unit, bank
  // on the rotation axis, reversed (a negative scale, radians).
  ELEMENT_SPRITE sprite{header(ELEMENT_KIND_SPRITE, kHorizonTexture, {0, 0}, 0x7, horizon::kSpritePivot),
                        {0}, horizon::kScaleX, {horizon::kPitchVariable}, horizon::kPitchScale,
                        {horizon::kBankVariable}, horizon::kBankScale, horizon::kTextureScale, horizon::kTextureScale};
  ELEMENT_ICON aircraft{header(ELEMENT_KIND_ICON, kHorizonAircraft, {0, 0}, 0x3), {0}, nullptr, 1};
  Bitmap texture = art(kHorizonTexture);
  Bitmap window = art(horizon::kWindowBitmap);
};

// The first row of a column, from the top of the window down, that is not
// sky: the texture's light horizon line (its row 63) or the ground below it.
int first_row_below_the_sky(const Image& picture, int column) {
  for (int y = 34; y < 95; ++y) {
    const std::uint32_t rgb = picture.pixel(column, y) & 0xFFFFFFu;
    const bool sky = (rgb & 0xFFu) > ((rgb >> 16) & 0xFFu) + 40;
    if (!sky && y > 34 && ((picture.pixel(column, y - 1) & 0xFFu) > ((picture.pixel(column, y - 1) >> 16) & 0xFFu) + 40))
      return y;
  }
  return -1;
}

TEST_F(Horizon, PitchMovesTheTextureByValueTimesScaleAndBankTurnsItInRadians) {
  ArtGauge gauge(kHorizonBezel, &sprite.header, {&aircraft.header});
  struct Case {
    double pitch, bank;
    const char* name;
  } cases[] = {{0, 0, "level"},          {20, 0, "pitch_20"},
               {-20, 0, "pitch_-20"},    {-42, 0, "pitch_-42"},  // the line above the window: all ground
               {0, std::numbers::pi / 6, "bank_30deg"}, {10, -std::numbers::pi / 4, "pitch_10_bank_-45deg"}};
  for (const Case& c : cases) {
    const Image& picture = gauge.draw({3, {0.0, c.pitch, c.bank}});
    EXPECT_EQ(gauge.state().value[1], c.pitch * horizon::kPitchScale) << c.name;
    EXPECT_DOUBLE_EQ(gauge.state().value[2], -c.bank) << c.name;
    write_view(picture, std::string("horizon_") + c.name);
    if (c.bank != 0.0 || c.pitch < -25) continue;
    // Unbanked: the horizon line, the texture's row 63, lies pitch × scale
    // rows lower (column 40: clear of the wings and the pitch ladder).
    EXPECT_LE(std::abs(first_row_below_the_sky(picture, 40) - (63.0 + c.pitch * horizon::kPitchScale)), 1.0) << c.name;
  }
  // Bank pi/6 with scale -1 turns the texture by -pi/6 radians, that is 30
  // degrees counterclockwise on screen: the horizon line rises to the right.
  const Image& banked = gauge.draw({3, {0.0, 0.0, std::numbers::pi / 6}});
  const int left = first_row_below_the_sky(banked, 40);
  const int right = first_row_below_the_sky(banked, 88);
  EXPECT_NEAR(left - right, 48.0 * std::tan(std::numbers::pi / 6), 1.5);
}

TEST_F(Horizon, ValuesThatCannotBePlacedNeverReachOutsideTheTexture) {
  ArtGauge gauge(kHorizonBezel, &sprite.header);
  gauge.draw({3, {0.0, 10.0, 0.1}});
  const ElementState placed = gauge.state();
  struct Case {
    ElementValues values;
    bool away;  // the texture is out of the window
    const char* what;
  } cases[] = {
      {{3, {0.0, kNaN, kNaN}}, false, "NaN keeps the last place"},
      {{3, {0.0, kInf, 0.0}}, true, "infinite pitch"},
      {{3, {0.0, 1e300, 0.0}}, true, "huge pitch"},
      {{3, {0.0, 0.0, 1e300}}, false, "huge bank: reduced to one turn"},
      {{3, {0.0, 0.0, -kInf}}, true, "infinite bank"},
      {{3, {kNaN, 0.0, 0.0}}, false, "x has scale 0"},
  };
  for (const Case& c : cases) {
    gauge.draw(ElementValues{3, {0.0, 10.0, 0.1}});
    const Image& picture = gauge.draw(c.values);
    EXPECT_EQ(gauge.state().away, c.away) << c.what;
    EXPECT_TRUE(gauge.state().shown) << c.what;
    if (std::string(c.what) == "NaN keeps the last place") {
      EXPECT_EQ(gauge.state(), placed);
    }
    // Outside the window the bezel shows; inside, the texture or, when it
    // is away, what lies beneath (the bezel's transparent opening).
    EXPECT_EQ(picture.pixel(2, 2), ArtGauge(kHorizonBezel, &sprite.header).draw({3, {}}).pixel(2, 2)) << c.what;
    if (!c.away && std::abs(gauge.state().value[2]) > std::numbers::pi) ADD_FAILURE() << c.what << ": turn not reduced";
  }
}

}  // namespace
}  // namespace panelhost::render
