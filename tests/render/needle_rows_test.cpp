// Every needle of both modules, drawn by the host at each of its table's
// row values, points at that row's point: the direction is measured from the
// drawn pixels, so the test covers the whole way from a value to the
// picture (tables stored from the largest value down, tables of several
// turns, rows past the top of the dial).
//
// The needle's tip is found as the alpha-weighted mean direction of its
// pixels in the outer part of its reach. A needle bitmap need not lie
// exactly on its pivot's row, and a needle may be a whole card (the radio
// compass's rose, whose picture has no single tip), so each needle's own
// offset is measured once, drawn at its first row's direction through a
// one-row table, and taken off every row's: what is checked is that each
// row's value turns the picture to its point.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>
#include <iostream>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "host/render/gauge_renderer.h"
#include "tests/support/module_files.h"
#include "tests/support/needle_reference.h"
#include "host/panel_host.h"
#include "host/record_check.h"

namespace panelhost::render {
namespace {

constexpr double kToleranceDegrees = 1.0;

// The direction, clockwise from straight up, in which the drawn needle's
// outer pixels lie from `pivot` (pixel corners, as the renderer turns about
// them); nothing if the picture is empty.
std::optional<double> drawn_direction(const Image& picture, PIXPOINT pivot) {
  struct Lit {
    double dx, dy, weight;
  };
  std::vector<Lit> lit;
  double reach = 0.0;
  for (std::int32_t y = 0; y < picture.height(); ++y) {
    for (std::int32_t x = 0; x < picture.width(); ++x) {
      const std::uint32_t alpha = picture.pixel(x, y) >> 24;
      if (alpha == 0) continue;
      const double dx = x + 0.5 - pivot.x;
      const double dy = y + 0.5 - pivot.y;
      lit.push_back({dx, dy, alpha / 255.0});
      reach = std::max(reach, std::hypot(dx, dy));
    }
  }
  double sx = 0.0;
  double sy = 0.0;
  for (const Lit& pixel : lit) {
    const double distance = std::hypot(pixel.dx, pixel.dy);
    if (distance < 0.6 * reach) continue;
    sx += pixel.weight * pixel.dx / distance;
    sy += pixel.weight * pixel.dy / distance;
  }
  if (sx == 0.0 && sy == 0.0) return std::nullopt;
  return wrap_degrees(std::atan2(sx, -sy) * 180.0 / std::numbers::pi);
}

double difference(double a, double b) { return std::remainder(a - b, 360.0); }

struct NeedleUnderTest {
  std::string name;  // gauge and element, for messages
  ElementNode node;
  PIXSIZE size;
  const ModuleLibrary* module;
};

// The needle alone, on a clear picture the gauge's size, at `value`.
Image draw_needle(const NeedleUnderTest& needle, double value) {
  const ModuleBitmaps bitmaps(*needle.module);
  GaugeRenderer renderer({{needle.node.element, ElementNode::npos, 0}}, needle.size, bitmaps, needle.name);
  const ElementValues values{1, {value, 0.0, 0.0}};
  renderer.advance(std::span(&values, 1));
  Image picture(needle.size.x, needle.size.y);
  const ContextPtr context = picture.context();
  cairo_set_source_surface(context.get(), renderer.picture().surface(), 0, 0);
  cairo_paint(context.get());
  picture.flush();
  return picture;
}

class NeedleRows : public ::testing::Test {
 protected:
  std::vector<NeedleUnderTest> needles(const std::string& module_name) {
    ModuleLibrary& module = host_.load(test_support::module_path(module_name));
    std::vector<NeedleUnderTest> found;
    for (const test_support::ModuleNeedle& needle : test_support::module_needles(host_, module))
      found.push_back({fmt::format("\"{}\" element {}", needle.gauge, needle.index), needle.node, needle.size, &module});
    return found;
  }

  PanelHost host_;
};

// (The other module, quadrant, has no needles: its levers are sliders.)
TEST_F(NeedleRows, EveryRowsValueDrawsTheNeedleOnItsPoint) {
  const std::vector<NeedleUnderTest> all = needles("Velmar_Tavrin");
  ASSERT_FALSE(all.empty());
  std::size_t rows_checked = 0;
  for (const NeedleUnderTest& needle : all) {
    const auto& record = *reinterpret_cast<const ELEMENT_NEEDLE*>(needle.node.element);
    const PIXPOINT pivot = record.header.position;
    // The same needle on a one-row table that points it at its first row's
    // point whatever the value (some needles turn about a pivot far off
    // their gauge, so only directions within the scale keep them in sight).
    ELEMENT_NEEDLE reference_record = record;
    NONLINEARITY first_row[] = {record.nonlinearity[0]};
    reference_record.nonlinearity = first_row;
    reference_record.nonlinearity_rows = 1;
    NeedleUnderTest reference = needle;
    reference.node.element = &reference_record.header;
    const std::optional<double> reference_drawn = drawn_direction(draw_needle(reference, 0.0), pivot);
    ASSERT_TRUE(reference_drawn) << needle.name << ": nothing drawn";
    const double offset = difference(*reference_drawn, direction_degrees(pivot, first_row[0].point));
    for (std::uint32_t r = 0; r < record.nonlinearity_rows; ++r) {
      const NONLINEARITY& row = record.nonlinearity[r];
      if (row.point.x == pivot.x && row.point.y == pivot.y) continue;  // no direction
      // Of rows with the same value, the later one is shown (a jump).
      bool shadowed = false;
      for (std::uint32_t later = r + 1; later < record.nonlinearity_rows; ++later)
        shadowed = shadowed || record.nonlinearity[later].value == row.value;
      if (shadowed) continue;
      const std::optional<double> drawn = drawn_direction(draw_needle(needle, row.value), pivot);
      ASSERT_TRUE(drawn) << needle.name << " row " << r;
      const double expected = direction_degrees(pivot, row.point) + offset;
      EXPECT_LE(std::abs(difference(*drawn, expected)), kToleranceDegrees)
          << needle.name << " row " << r << " (value " << row.value << ", point " << row.point.x << ","
          << row.point.y << "): drawn at " << *drawn << " degrees, the point lies at " << expected;
      ++rows_checked;
    }
  }
  EXPECT_GT(rows_checked, 0u);
  std::cout << all.size() << " needles, " << rows_checked << " rows drawn\n";
}

}  // namespace
}  // namespace panelhost::render
