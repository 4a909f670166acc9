// The renderer turns needles with its own loop (turn.h). Every needle of the
// modules, at every row of its table and at values between the rows, is
// held to cairo's bilinear turning of the same picture (the way needles
// were drawn before, tests/support/needle_reference.h): the tip stands
// where cairo puts it, no pixel differs by more than a stated amount, and
// the edges stay as soft. At whole quarter turns both copy pixels exactly,
// so there the pictures are equal. Far-off, huge and non-finite turns read
// nothing outside the picture and touch nothing outside the clip.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "host/panel_host.h"
#include "host/record_check.h"
#include "host/render/element_painters.h"
#include "host/render/gauge_renderer.h"
#include "host/render/turn.h"
#include "tests/support/module_files.h"
#include "tests/support/needle_reference.h"

namespace panelhost::render {
namespace {

// The tip: at most this far (pixels) from where cairo draws it.
constexpr double kMostTipError = 0.25;
// Any channel of any pixel: at most this far from cairo's, of 255 (where the
// two place a sample a step of their 1/128-pixel weights apart).
constexpr std::uint32_t kMostPixelDifference = 3;
// The partly covered pixels along the edges: at least this share of
// cairo's count, so the edges stay as soft as cairo draws them.
constexpr double kLeastSoftEdgeShare = 0.95;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct Needle {
  std::string name;  // gauge and element, for messages
  const ELEMENT_NEEDLE* record;
  PIXSIZE size;
  ElementArt art;
};

ElementState showing(double angle) {
  ElementState state;
  state.shown = true;
  state.value[0] = angle;
  return state;
}

// The needle alone on `background`, the gauge's size, through the
// renderer's painter on a drawing context.
Image painted(const Needle& needle, double angle, std::uint32_t background = 0) {
  Image picture(needle.size.x, needle.size.y);
  fill(picture, background);
  const ContextPtr context = picture.context();
  draw_element(context.get(), &needle.record->header, needle.art, showing(angle));
  picture.flush();
  return picture;
}

// The same as cairo turned it.
Image reference(const Needle& needle, double angle, std::uint32_t background = 0) {
  Image picture(needle.size.x, needle.size.y);
  fill(picture, background);
  const ContextPtr context = picture.context();
  test_support::paint_needle_reference(context.get(), *needle.record, needle.art.pictures.front(),
                                       needle_turn(angle));
  picture.flush();
  return picture;
}

std::uint32_t channel_difference(std::uint32_t a, std::uint32_t b) {
  std::uint32_t most = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const auto x = static_cast<std::int32_t>((a >> shift) & 0xFFu);
    const auto y = static_cast<std::int32_t>((b >> shift) & 0xFFu);
    most = std::max(most, static_cast<std::uint32_t>(std::abs(x - y)));
  }
  return most;
}

std::uint32_t most_difference(const Image& a, const Image& b) {
  std::uint32_t most = 0;
  for (std::int32_t y = 0; y < a.height(); ++y)
    for (std::int32_t x = 0; x < a.width(); ++x) most = std::max(most, channel_difference(a.pixel(x, y), b.pixel(x, y)));
  return most;
}

std::size_t soft_pixels(const Image& picture) {
  std::size_t count = 0;
  for (std::int32_t y = 0; y < picture.height(); ++y) {
    for (std::int32_t x = 0; x < picture.width(); ++x) {
      const std::uint32_t alpha = picture.pixel(x, y) >> 24;
      count += alpha > 0 && alpha < 255 ? 1 : 0;
    }
  }
  return count;
}

// The tip: the alpha-weighted middle of the pixels in the outer tenth of
// the needle's reach from its pivot, that reach being `reach` (measured on
// the reference). Nothing if no pixel is there.
struct Point {
  double x, y;
};
double reach_of(const Image& picture, PIXPOINT pivot) {
  double reach = 0.0;
  for (std::int32_t y = 0; y < picture.height(); ++y)
    for (std::int32_t x = 0; x < picture.width(); ++x)
      if ((picture.pixel(x, y) >> 24) != 0) reach = std::max(reach, std::hypot(x + 0.5 - pivot.x, y + 0.5 - pivot.y));
  return reach;
}
std::optional<Point> tip(const Image& picture, PIXPOINT pivot, double reach) {
  double sx = 0.0, sy = 0.0, weight = 0.0;
  for (std::int32_t y = 0; y < picture.height(); ++y) {
    for (std::int32_t x = 0; x < picture.width(); ++x) {
      const double alpha = (picture.pixel(x, y) >> 24) / 255.0;
      const double dx = x + 0.5 - pivot.x, dy = y + 0.5 - pivot.y;
      if (alpha == 0.0 || std::hypot(dx, dy) < 0.9 * reach) continue;
      sx += alpha * (x + 0.5);
      sy += alpha * (y + 0.5);
      weight += alpha;
    }
  }
  if (weight == 0.0) return std::nullopt;
  return Point{sx / weight, sy / weight};
}

class NeedleTurn : public ::testing::Test {
 protected:
  // Every needle of both modules, its art loaded as the renderer loads it.
  std::vector<Needle> needles() {
    std::vector<Needle> found;
    for (const char* module_name : {"Velmar_Tavrin", "quadrant"}) {
      ModuleLibrary& module = host_.load(test_support::module_path(module_name));
      const ModuleBitmaps bitmaps(module);
      for (const test_support::ModuleNeedle& found_needle : test_support::module_needles(host_, module)) {
        const ELEMENT_HEADER* element = found_needle.node.element;
        Needle needle{fmt::format("{}!{} element {}", module_name, found_needle.gauge, found_needle.index),
                      reinterpret_cast<const ELEMENT_NEEDLE*>(element), found_needle.size, ElementArt()};
        const PictureFetch fetch = [&](std::uint32_t id, const char*) { return *bitmaps.find(id); };
        EXPECT_TRUE(load_element_art(element, fetch, needle.art)) << needle.name;
        found.push_back(std::move(needle));
      }
    }
    return found;
  }

  PanelHost host_;
};

// Every row's value and four values between each row and the next.
std::vector<double> values_of(const ELEMENT_NEEDLE& needle) {
  std::vector<double> values;
  for (std::uint32_t r = 0; r < needle.nonlinearity_rows; ++r) {
    const double value = needle.nonlinearity[r].value;
    values.push_back(value);
    if (r + 1 == needle.nonlinearity_rows) continue;
    const double next = needle.nonlinearity[r + 1].value;
    for (const double share : {0.2, 0.4, 0.6, 0.8}) values.push_back(value + share * (next - value));
  }
  return values;
}

TEST_F(NeedleTurn, EveryNeedleAtItsRowsAndBetweenStaysWithinBoundsOfCairosTurning) {
  const std::vector<Needle> all = needles();
  ASSERT_FALSE(all.empty());
  std::size_t drawn = 0;
  double worst_tip = 0.0;
  std::uint32_t worst_pixel = 0;
  double least_soft_share = kInf;
  for (const Needle& needle : all) {
    const PIXPOINT pivot = needle.record->header.position;
    for (const double value : values_of(*needle.record)) {
      const std::optional<double> angle = needle.art.calibration.angle(value);
      ASSERT_TRUE(angle) << needle.name << " value " << value;
      const std::string where = fmt::format("{} value {} (angle {})", needle.name, value, *angle);
      const Image ours = painted(needle, *angle);
      const Image theirs = reference(needle, *angle);
      const double reach = reach_of(theirs, pivot);
      const std::optional<Point> our_tip = tip(ours, pivot, reach);
      const std::optional<Point> their_tip = tip(theirs, pivot, reach);
      ASSERT_TRUE(our_tip && their_tip) << where << ": nothing drawn";
      const double tip_error = std::hypot(our_tip->x - their_tip->x, our_tip->y - their_tip->y);
      EXPECT_LE(tip_error, kMostTipError) << where;
      const std::uint32_t pixel_difference = most_difference(ours, theirs);
      EXPECT_LE(pixel_difference, kMostPixelDifference) << where;
      const std::size_t our_soft = soft_pixels(ours), their_soft = soft_pixels(theirs);
      const double soft_share = their_soft == 0 ? 1.0 : static_cast<double>(our_soft) / static_cast<double>(their_soft);
      EXPECT_GE(soft_share, kLeastSoftEdgeShare) << where << ": " << our_soft << " soft pixels, cairo " << their_soft;
      worst_tip = std::max(worst_tip, tip_error);
      worst_pixel = std::max(worst_pixel, pixel_difference);
      least_soft_share = std::min(least_soft_share, soft_share);
      ++drawn;
    }
  }
  std::cout << all.size() << " needles at " << drawn << " values: tip at most " << worst_tip
            << " px from cairo's, pixels at most " << worst_pixel << " of 255 apart, soft edge pixels at least "
            << least_soft_share << " of cairo's count\n";
}

TEST_F(NeedleTurn, AtWholeQuarterTurnsEveryNeedleIsCairosExactly) {
  const std::vector<Needle> all = needles();
  ASSERT_FALSE(all.empty());
  // Dial angles 90, 180, 270 and 0 (and a turn more) are turns of 0, 90,
  // 180 and 270 degrees; over clear, half-covered and opaque backgrounds.
  for (const Needle& needle : all) {
    for (const double angle : {90.0, 180.0, 270.0, 0.0, 360.0 + 180.0, -90.0}) {
      for (const std::uint32_t background : {0x00000000u, 0x80402010u, 0xFF336699u}) {
        const Image ours = painted(needle, angle, background);
        const Image theirs = reference(needle, angle, background);
        EXPECT_EQ(most_difference(ours, theirs), 0u)
            << needle.name << " angle " << angle << " background " << fmt::format("{:08X}", background);
      }
    }
  }
}

// Straight onto a larger picture, through a moved and clipped context and
// through a pushed group (a darkened element's), the needle's pixels are
// the same as painted on its own context.
TEST_F(NeedleTurn, EveryWayOntoAPictureDrawsTheSamePixels) {
  const std::vector<Needle> all = needles();
  ASSERT_FALSE(all.empty());
  const PIXPOINT origin{37, 21};
  for (const Needle& needle : all) {
    for (const double angle : {12.5, 200.0}) {
      const ElementState state = showing(angle);
      const Image::Box clip{origin.x + 10, origin.y + 5, needle.size.x - 30, needle.size.y - 20};
      const auto fresh = [&] {
        Image picture(needle.size.x + 80, needle.size.y + 50);
        fill(picture, 0xFF203040u);
        return picture;
      };
      const Image blended = fresh();
      ASSERT_TRUE(blit_element(&needle.record->header, needle.art, state, blended, origin, clip)) << needle.name;
      blended.flush();

      const Image moved = fresh();
      {
        const ContextPtr context = moved.context();
        cairo_rectangle(context.get(), clip.x, clip.y, clip.width, clip.height);
        cairo_clip(context.get());
        cairo_translate(context.get(), origin.x, origin.y);
        draw_element(context.get(), &needle.record->header, needle.art, state);
      }
      moved.flush();
      EXPECT_EQ(most_difference(blended, moved), 0u) << needle.name << " angle " << angle << ": moved context";

      const Image grouped = fresh();
      {
        const ContextPtr context = grouped.context();
        cairo_rectangle(context.get(), clip.x, clip.y, clip.width, clip.height);
        cairo_clip(context.get());
        cairo_translate(context.get(), origin.x, origin.y);
        cairo_push_group(context.get());
        draw_element(context.get(), &needle.record->header, needle.art, state);
        cairo_pop_group_to_source(context.get());
        cairo_paint(context.get());
      }
      grouped.flush();
      EXPECT_EQ(most_difference(blended, grouped), 0u) << needle.name << " angle " << angle << ": group";
    }
  }
}

// A context that moves by part of a pixel gets the turned needle through a
// picture cairo lays on: the tip still where cairo alone puts it.
TEST_F(NeedleTurn, AContextMovingByPartOfAPixelStillPutsTheTipInPlace) {
  const std::vector<Needle> all = needles();
  ASSERT_FALSE(all.empty());
  const Needle& needle = all.front();
  const PIXPOINT pivot = needle.record->header.position;
  const double angle = 33.0;
  const auto draw = [&](bool ours) {
    Image picture(needle.size.x, needle.size.y);
    const ContextPtr context = picture.context();
    cairo_translate(context.get(), 0.5, 0.25);
    if (ours) {
      draw_element(context.get(), &needle.record->header, needle.art, showing(angle));
    } else {
      test_support::paint_needle_reference(context.get(), *needle.record, needle.art.pictures.front(),
                                           needle_turn(angle));
    }
    picture.flush();
    return picture;
  };
  const Image ours = draw(true), theirs = draw(false);
  const double reach = reach_of(theirs, pivot);
  const std::optional<Point> our_tip = tip(ours, pivot, reach), their_tip = tip(theirs, pivot, reach);
  ASSERT_TRUE(our_tip && their_tip);
  EXPECT_LE(std::hypot(our_tip->x - their_tip->x, our_tip->y - their_tip->y), kMostTipError);
}

// Turns of every size, pivots and places far off the picture or past any
// range: nothing read outside the picture (the sanitizers would say), and
// nothing written outside the clip.
TEST(TurnOver, ExtremeTurnsReadAndWriteOnlyWhereTheyMay) {
  Image source(9, 5);
  fill(source, 0xFFFFFFFFu);
  const TurnablePicture picture(source);
  constexpr std::uint32_t kUntouched = 0x80402010u;  // premultiplied, so fill() keeps it
  const double big = 1.0e300, tiny = std::numeric_limits<double>::denorm_min();
  const double edge = static_cast<double>(std::numeric_limits<std::int32_t>::max());
  const std::vector<double> angles = {0.0, -0.0, tiny, 1.0e-9, 1.0, std::numbers::pi / 2, 7.0e15, -7.0e15, big, -big,
                                      kInf, -kInf, kNaN};
  const std::vector<double> places = {0.0, 4.5, -4.0, 19.99, 20.0, 1.0e6, -1.0e6, 16777216.0, 16777217.0,
                                      edge, -edge, big, -big, kInf, -kInf, kNaN};
  const Image::Box clip{3, 2, 14, 11};
  std::size_t drawn = 0;
  for (const double angle : angles) {
    for (const double place : places) {
      for (const Turn& turn : {Turn{.pivot_x = 4.0, .pivot_y = 2.0, .at_x = place, .at_y = 7.0, .angle = angle},
                               Turn{.pivot_x = place, .pivot_y = -place, .at_x = 10.0, .at_y = 8.0, .angle = angle},
                               Turn{.pivot_x = place, .pivot_y = 2.0, .at_x = place, .at_y = 8.0, .angle = angle}}) {
        Image target(20, 16);
        fill(target, kUntouched);
        target.flush();
        turn_over(picture, turn, target, clip);
        bool inside = false;
        for (std::int32_t y = 0; y < target.height(); ++y) {
          for (std::int32_t x = 0; x < target.width(); ++x) {
            const bool in_clip = x >= clip.x && x < clip.x + clip.width && y >= clip.y && y < clip.y + clip.height;
            if (!in_clip) {
              EXPECT_EQ(target.pixel(x, y), kUntouched) << x << "," << y << " angle " << angle << " place " << place;
            } else {
              inside = inside || target.pixel(x, y) != kUntouched;
            }
          }
        }
        if (!std::isfinite(angle)) {
          EXPECT_FALSE(inside) << "angle " << angle << " place " << place;
        }
        drawn += inside ? 1 : 0;
      }
    }
  }
  EXPECT_GT(drawn, 0u);
}

// The element's own path: bounds and drawing for states no update makes
// (the motion keeps angles finite) draw nothing and read nothing amiss.
TEST_F(NeedleTurn, NonFiniteAndHugeAnglesOfAStateAreSafe) {
  const std::vector<Needle> all = needles();
  ASSERT_FALSE(all.empty());
  const Needle& needle = all.front();
  for (const double angle : {kNaN, kInf, -kInf, 1.0e300, -1.0e300, 4.0e15}) {
    const Image picture = painted(needle, angle);
    const bool finite = std::isfinite(angle);
    EXPECT_EQ(soft_pixels(picture) > 0 || reach_of(picture, {0, 0}) > 0.0, finite) << angle;
    const std::optional<Image::Box> box = element_bounds(&needle.record->header, needle.art, showing(angle));
    ASSERT_TRUE(box);
    if (!finite) {
      EXPECT_EQ(box->width, 0) << angle;
    }
  }
}

}  // namespace
}  // namespace panelhost::render
