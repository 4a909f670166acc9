// "Icon Left Console", "Icon Right Console" and "Icon Engine Console": a
// click toggles the button's panel window, and the click's result is the
// toggle's own.
#include "gauges/controls/console_icons.h"
#include "tests/conformance/module_fixture.h"

namespace conformance {
namespace {

namespace console = velmar_tavrin::console_icons;
using console::kIcons;

using ConsoleIconsTest = MembersTest<kIcons>;

TEST_F(ConsoleIconsTest, EachClickTogglesTheButtonsWindowOnce) {
  for (std::size_t i = 0; i < console::kIconCount; ++i) {
    SCOPED_TRACE(kIcons[i].letter);
    for (const bool open_after : {true, false, true}) {
      const panelhost::MouseOutcome outcome = host.mouse(*gauges[i], {5, 5}, MOUSE_LEFTSINGLE);
      EXPECT_EQ(outcome.result, 1);  // what this host's toggle returns
      EXPECT_TRUE(outcome.key_events.empty());
      EXPECT_EQ(outcome.window_toggles, (std::vector<panelhost::WindowToggle>{{kIcons[i].window, open_after}}));
      EXPECT_EQ(host.window_open(kIcons[i].window), open_after);
    }
  }
  // Each button toggled only its own window.
  EXPECT_EQ(host.window_toggles().size(), 3 * console::kIconCount);
}

struct AreaCase {
  PIXPOINT point;
  bool inside;
};

// The area is 20x20, one pixel beyond the 19x19 picture on the right and below.
constexpr AreaCase kAreas[] = {
    {{0, 0}, true},   {{18, 18}, true},  {{19, 19}, true},  {{19, 0}, true},  {{0, 19}, true},
    {{20, 20}, false}, {{20, 5}, false}, {{5, 20}, false},  {{-1, 5}, false},
};

TEST_F(ConsoleIconsTest, AreaReachesOnePixelBeyondThePicture) {
  for (std::size_t i = 0; i < console::kIconCount; ++i) {
    for (const AreaCase& c : kAreas) {
      SCOPED_TRACE(testing::Message() << kIcons[i].letter << " at (" << c.point.x << ", " << c.point.y << ")");
      const panelhost::MouseOutcome outcome = host.mouse(*gauges[i], c.point, MOUSE_LEFTSINGLE);
      EXPECT_EQ(outcome.handled, c.inside);
      EXPECT_EQ(outcome.window_toggles.size(), c.inside ? 1u : 0u);
    }
  }
}

TEST_F(ConsoleIconsTest, OnlyALeftSingleClickActs) {
  EXPECT_FALSE(host.mouse(*gauges[0], {5, 5}, MOUSE_RIGHTSINGLE).handled);
  EXPECT_FALSE(host.mouse(*gauges[0], {5, 5}, MOUSE_LEFTDRAG).handled);
  EXPECT_TRUE(host.window_toggles().empty());
}

// Without a host there is no window: the toggle reports FALSE and the
// handler passes that on.
TEST(ConsoleIconsWithoutHost, HandlersPassOnTheToggleResult) {
  const HostlessModule module;
  ASSERT_EQ(module->import_table()->panels.pointer, nullptr);
  for (const console::Icon& icon : kIcons) {
    GAUGEHDR* gauge = module.gauge(icon.position);
    ASSERT_NE(gauge, nullptr);
    PIXPOINT point{5, 5};
    EXPECT_EQ(gauge->mouse_rect[1].handler(&point, MOUSE_LEFTSINGLE), 0) << icon.letter;
  }
}

}  // namespace
}  // namespace conformance
