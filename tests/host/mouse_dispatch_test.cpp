// Mouse dispatch on small fixture tables: the walk that places the boxes,
// nesting, box edges and flags; and which child a drag belongs to.
#include <gtest/gtest.h>

#include "tests/support/module_files.h"
#include "host/mouse_dispatch.h"
#include "frame/mouse_rows.h"
#include "host/panel_host.h"

namespace {

BOOL32 GAUGE_CALL handler(PIXPOINT*, FLAGS32) { return 1; }

using frame::mouse_child;
using frame::mouse_end_parent;
using frame::mouse_end_table;
using frame::mouse_parent;

constexpr FLAGS32 kClick = MOUSE_LEFTSINGLE;
constexpr FLAGS32 kClickOrDrag = MOUSE_LEFTSINGLE | MOUSE_LEFTDRAG;

// Whole-gauge parent; a plain child; a group at (50, 40) holding a child at
// (0, 0) and one at (5, 5); a right-click-only child.
const MOUSERECT kTable[] = {
    mouse_parent({0, 0, 0, 0}, 0x1),                    // 0
    mouse_child({10, 10, 20, 10}, 5, kClick, handler),  // 1
    mouse_parent({50, 40, 30, 30}, 0x2),                // 2
    mouse_child({0, 0, 10, 10}, 5, kClickOrDrag, handler),  // 3
    mouse_child({5, 5, 20, 20}, 5, kClick, handler),    // 4: overlaps 3, later in the table
    mouse_end_parent(),                                 // 5
    mouse_child({90, 90, 10, 10}, 1, MOUSE_RIGHTSINGLE, handler),  // 6
    mouse_end_parent(),                                 // 7
    mouse_end_table(),                                  // 8
};

struct Case {
  PIXPOINT point;
  FLAGS32 flags;
  std::optional<std::size_t> row;
  PIXPOINT origin;
};

const Case kCases[] = {
    {{10, 10}, kClick, 1, {10, 10}},   // top-left corner is inside
    {{29, 19}, kClick, 1, {10, 10}},   // last pixel inside
    {{30, 10}, kClick, std::nullopt, {}},  // right edge is outside
    {{10, 20}, kClick, std::nullopt, {}},  // bottom edge is outside
    {{9, 15}, kClick, std::nullopt, {}},
    {{50, 40}, kClick, 3, {50, 40}},   // a group's child sits at the group's position
    {{0, 0}, kClick, std::nullopt, {}},    // ... not at the gauge's corner
    {{57, 47}, kClick, 3, {50, 40}},   // overlap: the first row in table order wins
    {{62, 52}, kClick, 4, {55, 45}},
    {{57, 47}, MOUSE_LEFTDRAG, 3, {50, 40}},
    {{62, 52}, MOUSE_LEFTDRAG, std::nullopt, {}},  // row 4 does not take drags
    {{95, 95}, kClick, std::nullopt, {}},          // row 6 takes right clicks only
    {{95, 95}, MOUSE_RIGHTSINGLE, 6, {90, 90}},
    {{15, 15}, MOUSE_RIGHTSINGLE, std::nullopt, {}},
    {{15, 15}, 0, std::nullopt, {}},
    {{95, 95}, panelhost::kClickFlags, 6, {90, 90}},  // a click of either button
    {{62, 52}, panelhost::kClickFlags, 4, {55, 45}},
};

TEST(MouseDispatch, FindsTheChildThatTakesTheEvent) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "(" << c.point.x << ", " << c.point.y << ") flags " << std::hex << c.flags);
    const auto target = panelhost::find_mouse_target(kTable, {128, 128}, c.point, c.flags);
    ASSERT_EQ(target.has_value(), c.row.has_value());
    if (!target) continue;
    EXPECT_EQ(target->row, *c.row);
    EXPECT_EQ(target->origin.x, c.origin.x);
    EXPECT_EQ(target->origin.y, c.origin.y);
  }
}

// The one walk dispatch, hover and the hotspot picture read: every parent
// and child placed in gauge pixels, in table order; a parent without a size
// spans its enclosing area.
TEST(MouseDispatch, TheWalkPlacesEveryBoxInTableOrder) {
  const panelhost::MouseBox expected[] = {
      {0, true, {0, 0}, {128, 128}},  {1, false, {10, 10}, {20, 10}}, {2, true, {50, 40}, {30, 30}},
      {3, false, {50, 40}, {10, 10}}, {4, false, {55, 45}, {20, 20}}, {6, false, {90, 90}, {10, 10}},
  };
  const auto boxes = panelhost::mouse_boxes(kTable, {128, 128});
  ASSERT_EQ(boxes.size(), std::size(expected));
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "box " << i);
    EXPECT_EQ(boxes[i].row, expected[i].row);
    EXPECT_EQ(boxes[i].parent, expected[i].parent);
    EXPECT_EQ(boxes[i].origin.x, expected[i].origin.x);
    EXPECT_EQ(boxes[i].origin.y, expected[i].origin.y);
    EXPECT_EQ(boxes[i].extent.x, expected[i].extent.x);
    EXPECT_EQ(boxes[i].extent.y, expected[i].extent.y);
  }
  // The help that shows: the last parent holding the point.
  EXPECT_EQ(panelhost::help_parent(kTable, {128, 128}, {57, 47})->row, 2u);
  EXPECT_EQ(panelhost::help_parent(kTable, {128, 128}, {10, 10})->row, 0u);
  EXPECT_FALSE(panelhost::help_parent(kTable, {128, 128}, {128, 0}));
}

TEST(MouseDispatch, NothingAfterTheEndOfTableRowCounts) {
  const MOUSERECT table[] = {
      mouse_parent({0, 0, 0, 0}, 0), mouse_end_parent(), mouse_end_table(),
      mouse_child({0, 0, 100, 100}, 5, kClick, handler),
  };
  EXPECT_FALSE(panelhost::find_mouse_target(table, {128, 128}, {5, 5}, kClick));
}

TEST(MouseDispatch, FarPointsAndBoxesDoNotOverflow) {
  const MOUSERECT table[] = {
      mouse_parent({0, 0, 0, 0}, 0),
      mouse_child({1 << 20, 1 << 20, 1 << 20, 1 << 20}, 5, kClick, handler),
      mouse_end_parent(), mouse_end_table(),
  };
  EXPECT_FALSE(panelhost::find_mouse_target(table, {128, 128}, {INT32_MIN, INT32_MIN}, kClick));
  EXPECT_FALSE(panelhost::find_mouse_target(table, {128, 128}, {INT32_MAX, INT32_MAX}, kClick));
  EXPECT_TRUE(panelhost::find_mouse_target(table, {128, 128}, {(1 << 21) - 1, 1 << 20}, kClick));
}

TEST(MouseDispatch, PointsSeenFromABoxHoldToThe32BitRange) {
  struct Row {
    PIXPOINT point, origin, expected;
  };
  const Row rows[] = {
      {{140, 180}, {100, 150}, {40, 30}},
      {{INT32_MIN, 0}, {100, 150}, {INT32_MIN, -150}},          // a captured drag far off to the left
      {{INT32_MAX, INT32_MIN}, {-5, 5}, {INT32_MAX, INT32_MIN}},
      {{INT32_MIN + 100, INT32_MAX - 1}, {100, -1}, {INT32_MIN, INT32_MAX}},
      {{-1, 0}, {INT32_MAX, INT32_MIN}, {INT32_MIN, INT32_MAX}},
  };
  for (const Row& row : rows) {
    const PIXPOINT seen = panelhost::point_from(row.point, row.origin);
    EXPECT_EQ(seen.x, row.expected.x) << row.point.x << " from " << row.origin.x;
    EXPECT_EQ(seen.y, row.expected.y) << row.point.y << " from " << row.origin.y;
  }
}

// A drag belongs to the child the last left click started in; a left click
// that starts in no child ends that, so a later drag moves no lever that
// was never pressed. On the levers of "Engine Controls": the first lever's
// column is x 0 to 19, nothing answers at x 44 to 54.
TEST(MouseCapture, APressOnNoChildRectangleDropsTheDragCapture) {
  panelhost::PanelHost host;
  panelhost::GaugeInstance& gauge = host.install(host.load(test_support::module_path("quadrant")), "Engine Controls");
  const PIXPOINT misses[] = {
      {48, 100},   // between two lever pairs
      {-5, 100},   // left of the gauge
      {10, 210},   // just below it
  };
  for (const PIXPOINT miss : misses) {
    SCOPED_TRACE(testing::Message() << "press at (" << miss.x << ", " << miss.y << ")");
    ASSERT_TRUE(host.mouse(gauge, {10, 100}, kClick).handled);
    ASSERT_TRUE(host.mouse(gauge, {48, 20}, MOUSE_LEFTDRAG).handled) << "the pressed lever follows a drag anywhere";
    EXPECT_FALSE(host.mouse(gauge, miss, kClick).handled);
    const panelhost::MouseOutcome drag = host.mouse(gauge, {48, 20}, MOUSE_LEFTDRAG);
    EXPECT_FALSE(drag.handled);
    EXPECT_TRUE(drag.key_events.empty());
  }
}

}  // namespace
