// "Ejection Seat Handle": a click on the middle of the plate sends the
// ejection event at once, every time; the ends of the oval do not react.
#include "gauges/controls/ejection_handle.h"
#include "tests/conformance/module_fixture.h"

namespace conformance {
namespace {

namespace ejection = velmar_tavrin::ejection_handle;

using EjectionHandleTest = GaugeTest<ejection::kPosition>;

// One probe point, and whether a left click there must send the ejection event.
struct AreaCase {
  PIXPOINT point;
  bool ejects;
};

// x 77..176, y 11..28.
constexpr AreaCase kAreas[] = {
    {{127, 20}, true}, {{77, 11}, true},   {{176, 28}, true},  {{176, 11}, true},  {{77, 28}, true},
    {{76, 20}, false}, {{177, 20}, false}, {{127, 10}, false}, {{127, 29}, false}, {{20, 20}, false},
    {{235, 20}, false}, {{0, 0}, false},
};

// The table checks all four corners of the 77..176 by 11..28 box and the first pixel past each
// side; x 20 and 235 lie on the plate's ends and must go unhandled.
TEST_F(EjectionHandleTest, OnlyTheMiddleOfThePlateAnswers) {
  for (const AreaCase& c : kAreas) {
    SCOPED_TRACE(testing::Message() << "(" << c.point.x << ", " << c.point.y << ")");
    const panelhost::MouseOutcome outcome = host.mouse(*gauge, c.point, MOUSE_LEFTSINGLE);
    EXPECT_EQ(outcome.handled, c.ejects);
    // Only a handled click has a result to check, and it must be 1.
    if (c.ejects) { EXPECT_EQ(outcome.result, 1); }
    const std::vector<panelhost::KeyEvent> expected =
        c.ejects ? std::vector<panelhost::KeyEvent>{{ejection::kEjectEvent, 0}} : std::vector<panelhost::KeyEvent>{};
    EXPECT_EQ(outcome.key_events, expected);
  }
}

// Two clicks with no update between them send two events, so nothing in the handle holds back a
// repeat.
TEST_F(EjectionHandleTest, EveryClickSendsAgain) {
  host.mouse(*gauge, {127, 20}, MOUSE_LEFTSINGLE);
  host.mouse(*gauge, {127, 20}, MOUSE_LEFTSINGLE);
  EXPECT_EQ(host.key_events(),
            (std::vector<panelhost::KeyEvent>{{ejection::kEjectEvent, 0}, {ejection::kEjectEvent, 0}}));
}

// A right click or a left drag on the middle of the plate sends nothing.
TEST_F(EjectionHandleTest, OnlyALeftSingleClickActs) {
  EXPECT_TRUE(host.mouse(*gauge, {127, 20}, MOUSE_RIGHTSINGLE).key_events.empty());
  EXPECT_TRUE(host.mouse(*gauge, {127, 20}, MOUSE_LEFTDRAG).key_events.empty());
}

}  // namespace
}  // namespace conformance
