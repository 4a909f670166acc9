// Failures in force acting on the elements whose failure tables name them:
// freeze, dark and rest, alone and together, and their end.
#include <gtest/gtest.h>

#include <vector>

#include "host/render/gauge_renderer.h"

namespace panelhost::render {
namespace {

constexpr std::uint32_t kGrey = 0x404040;
constexpr std::uint32_t kWhite = 0xFFFFFF;

Bitmap solid(std::int32_t width, std::int32_t height, std::uint32_t rgb) {
  Bitmap bitmap;
  bitmap.width = width;
  bitmap.height = height;
  bitmap.bits = 24;
  bitmap.pixels.assign(static_cast<std::size_t>(width * height), rgb);
  return bitmap;
}

ELEMENT_HEADER header(ELEMENT_KIND kind, std::uint32_t bitmap, PIXPOINT position, FLAGS32 flags,
                      FAILURE_RECORD* failures, PIXPOINT pivot = {0, 0}) {
  return {kind, bitmap, position, pivot, nullptr, nullptr, failures, flags};
}

TEST(FailureEffect, RowsInForceCombineAndOthersAreIgnored) {
  const std::vector<FAILURE_RECORD> rows{{20, 2, 0}, {10, 1, 0}, {8, 0, 0}, {5, 7, 0}};
  struct Case {
    Failures in_force;
    FailureEffect effect;
  } cases[] = {
      {{}, {}},
      {{20}, {.rest = true}},
      {{10}, {.dark = true}},
      {{8}, {.freeze = true}},
      {{5}, {}},       // an action the host does not know
      {{99}, {}},      // a key the table does not name
      {{20, 10, 8}, {.freeze = true, .dark = true, .rest = true}},
  };
  for (const Case& c : cases) EXPECT_EQ(failure_effect(rows, c.in_force), c.effect);
  EXPECT_EQ(failure_effect({}, {20}), FailureEffect{});
}

TEST(FailureRows, StopAtTheEndRowAndTakeNoneForNoTable) {
  FAILURE_RECORD table[] = {{20, 2, 0}, {10, 1, 0}, {0, 0, 0}, {30, 0, 0}};
  EXPECT_EQ(failure_rows(table).size(), 2u);
  EXPECT_TRUE(failure_rows(nullptr).empty());
}

// A needle over a grey dial, both naming the fuel gauge's kind of table
// (key 20 rest, key 10 dark) plus key 8 freeze.
class FailingGauge : public ::testing::Test {
 protected:
  FailingGauge() {
    bitmaps.add(1, solid(16, 16, kGrey));
    bitmaps.add(2, solid(6, 2, kWhite));
  }
  GaugeRenderer renderer() {
    std::vector<ElementNode> nodes{{&dial.header, ElementNode::npos, 0}, {&needle.header, 0, 1}};
    return GaugeRenderer(nodes, {16, 16}, bitmaps, "failing");
  }
  static std::vector<ElementValues> at(double value) { return {{}, {1, {value, 0, 0}}}; }

  FAILURE_RECORD table[4] = {{20, 2, 0}, {10, 1, 0}, {8, 0, 0}, {0, 0, 0}};
  NONLINEARITY rows[2] = {{{8, 0}, 0.0}, {{16, 8}, 90.0}};  // 0 straight up, 90 right
  BitmapMap bitmaps;
  ELEMENT_STATIC_IMAGE dial{header(ELEMENT_KIND_STATIC_IMAGE, 1, {0, 0}, 0x1, table)};
  ELEMENT_NEEDLE needle{header(ELEMENT_KIND_NEEDLE, 2, {8, 8}, 0x3, table, {0, 1}), {5}, nullptr, rows, 2, 30};
};

TEST_F(FailingGauge, FreezeHoldsTheLastShownAngleUntilTheFailureEnds) {
  GaugeRenderer gauge = renderer();
  gauge.advance(at(45.0));
  EXPECT_FALSE(gauge.advance(at(90.0), {8}));
  EXPECT_EQ(gauge.states()[1].value[0], 45.0);
  // Ended: the needle turns on at its own speed.
  EXPECT_TRUE(gauge.advance(at(90.0)));
  EXPECT_EQ(gauge.states()[1].value[0], 75.0);
  // Frozen from the very first update: it stands at rest, where it stood
  // before any update, and stays there; ended, it turns to its value.
  GaugeRenderer fresh = renderer();
  fresh.advance(at(60.0), {8});
  EXPECT_EQ(fresh.states()[1].value[0], 0.0);
  fresh.advance(at(90.0), {8});
  EXPECT_EQ(fresh.states()[1].value[0], 0.0);
  fresh.advance(at(90.0));
  EXPECT_EQ(fresh.states()[1].value[0], 30.0);
}

TEST_F(FailingGauge, RestDropsTheNeedleToValueZeroAtItsOwnSpeed) {
  GaugeRenderer gauge = renderer();
  gauge.advance(at(90.0));
  const double shown[] = {60.0, 30.0, 0.0, 0.0};
  for (double expected : shown) {
    gauge.advance(at(90.0), {20});
    EXPECT_EQ(gauge.states()[1].value[0], expected);
  }
  // Freeze wins over rest.
  gauge.advance(at(90.0));
  gauge.advance(at(90.0), {20, 8});
  EXPECT_EQ(gauge.states()[1].value[0], 30.0);
}

TEST_F(FailingGauge, DarkDrawsTheElementsAQuarterAsBrightAndTheyStillMove) {
  GaugeRenderer gauge = renderer();
  gauge.advance(at(90.0));
  const Image& lit = gauge.picture();
  lit.flush();
  EXPECT_EQ(lit.pixel(1, 1), 0xFF404040u);
  EXPECT_EQ(lit.pixel(12, 8), 0xFFFFFFFFu);  // the needle pointing right
  gauge.advance(at(0.0), {10});
  const Image& dark = gauge.picture();
  dark.flush();
  EXPECT_TRUE(gauge.states()[0].dark);
  EXPECT_EQ(dark.pixel(1, 1), 0xFF101010u);  // the dial at a quarter
  // The needle too: nothing on the gauge is brighter than a quarter of white.
  for (std::int32_t y = 0; y < 16; ++y)
    for (std::int32_t x = 0; x < 16; ++x) EXPECT_LE(dark.pixel(x, y) & 0xFFu, 0x40u) << x << "," << y;
  EXPECT_EQ(gauge.states()[1].value[0], 60.0);  // and it moved on
  // Ended: bright again.
  gauge.advance(at(0.0));
  const Image& again = gauge.picture();
  again.flush();
  EXPECT_EQ(again.pixel(1, 1), 0xFF404040u);
}

TEST_F(FailingGauge, ElementsWithoutATableOrWithAnEmptyOneIgnoreFailures) {
  FAILURE_RECORD empty[] = {{0, 0, 0}};
  dial.header.failure_table = empty;
  needle.header.failure_table = nullptr;
  GaugeRenderer gauge = renderer();
  gauge.advance(at(90.0));
  gauge.advance(at(0.0), {8, 10, 20});
  EXPECT_FALSE(gauge.states()[0].dark);
  EXPECT_FALSE(gauge.states()[1].dark);
  EXPECT_EQ(gauge.states()[1].value[0], 60.0);
}

}  // namespace
}  // namespace panelhost::render
