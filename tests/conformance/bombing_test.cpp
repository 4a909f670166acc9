// "Bombing Controls": the lamps read the bomb bay doors (red once they leave
// 0, green from two-thirds of 16383); the release buttons read it themselves
// at each click and send only at exactly 16383.0; the arming switch sends its
// event on every click and then flips the lever the module keeps.
#include <limits>

#include "gauges/controls/bombing.h"
#include "tests/conformance/module_fixture.h"
#include "tests/conformance/value_cases.h"

namespace conformance {
namespace {

namespace bombing = velmar_tavrin::bombing;


constexpr PIXPOINT kSwitch = centre(bombing::kSwitchArea);
constexpr PIXPOINT kButtons[] = {centre(bombing::kUpperButtonArea), centre(bombing::kLowerButtonArea)};

// Chain order: panel, switch, red lamp, green lamp.
constexpr std::size_t kSwitchIcon = 1;
constexpr std::size_t kRedLamp = 2;
constexpr std::size_t kGreenLamp = 3;

class BombingTest : public GaugeTest<bombing::kPosition> {
 protected:
  double shown(std::size_t index) const { return gauge->values()[index].value[0]; }
};

struct LampCase {
  double bay;
  double red;
  double green;
};

constexpr LampCase kLamps[] = {
    // bay                 red  green
    {0.0,                  0.0, 0.0},
    {-0.0,                 0.0, 0.0},
    {kNaN,                 0.0, 1.0},
    {-kNaN,                0.0, 1.0},
    {kDenormal,            1.0, 0.0},
    {1.0,                  1.0, 0.0},
    {-1.0,                 1.0, 0.0},
    {10921.0,              1.0, 0.0},
    {10921.999999999998,   1.0, 0.0},
    {10922.0,              1.0, 1.0},
    {16383.0,              1.0, 1.0},
    {16383.5,              1.0, 1.0},
    {kInf,                 1.0, 1.0},
    {-kInf,                1.0, 0.0},
};

TEST_F(BombingTest, LampsFollowTheBayVariable) {
  for (const LampCase& c : kLamps) {
    SCOPED_TRACE(testing::Message() << "bay " << c.bay);
    host.variables().set_f64(bombing::kBayVariable, c.bay);
    host.update(*gauge);
    EXPECT_SAME_DOUBLE(c.red, shown(kRedLamp));
    EXPECT_SAME_DOUBLE(c.green, shown(kGreenLamp));
  }
}

// An integer-coded value reads as its float bits: 16383 is a tiny denormal.
TEST_F(BombingTest, IntegerCodedValueReadsAsADenormal) {
  host.variables().set_u32(bombing::kBayVariable, 16383);
  host.update(*gauge);
  EXPECT_SAME_DOUBLE(1.0, shown(kRedLamp));
  EXPECT_SAME_DOUBLE(0.0, shown(kGreenLamp));
}

struct ButtonCase {
  double bay;
  bool releases;
};

constexpr ButtonCase kButtonCases[] = {
    {16383.0, true},  {16382.0, false}, {16383.5, false},  {16383.000000000002, false},
    {kNaN, false},    {-16383.0, false}, {0.0, false},     {kInf, false},
};

// The buttons read the variable at the click itself, not at the last update.
TEST_F(BombingTest, ButtonsReleaseOnlyAtExactlyFull) {
  for (const PIXPOINT button : kButtons) {
    for (const ButtonCase& c : kButtonCases) {
      SCOPED_TRACE(testing::Message() << "button at y " << button.y << ", bay " << c.bay);
      host.variables().set_f64(bombing::kBayVariable, c.releases ? 0.0 : bombing::kFull);
      host.update(*gauge);
      host.variables().set_f64(bombing::kBayVariable, c.bay);
      const panelhost::MouseOutcome outcome = host.mouse(*gauge, button, MOUSE_LEFTSINGLE);
      EXPECT_EQ(outcome.result, 1);
      const std::vector<panelhost::KeyEvent> expected =
          c.releases ? std::vector<panelhost::KeyEvent>{{bombing::kReleaseEvent, 0}} : std::vector<panelhost::KeyEvent>{};
      EXPECT_EQ(outcome.key_events, expected);
    }
  }
}

TEST_F(BombingTest, ButtonsIgnoreAnIntegerCodedFull) {
  host.variables().set_u32(bombing::kBayVariable, 16383);
  for (const PIXPOINT button : kButtons) EXPECT_TRUE(host.mouse(*gauge, button, MOUSE_LEFTSINGLE).key_events.empty());
}

// Each click sends the event with the lever still where it was, then flips
// it: a listener that updates the gauge when the event arrives sees the old
// lever.
TEST_F(BombingTest, SwitchSendsThenFlipsItsLever) {
  host.update(*gauge);
  std::vector<double> lever_when_sent;
  host.on_key_event([&](const panelhost::KeyEvent&) {
    host.update(*gauge);
    lever_when_sent.push_back(shown(kSwitchIcon));
  });
  host.variables().set_f64(bombing::kBayVariable, bombing::kFull);  // the lever never reads the host
  for (int n = 0; n < 2; ++n) {
    for (const bombing::Transition& row : bombing::kSwitchClick) {
      host.update(*gauge);
      const double before = shown(kSwitchIcon);
      const bombing::Transition* expected = nullptr;
      for (const bombing::Transition& candidate : bombing::kSwitchClick)
        if (static_cast<double>(candidate.before) == before) expected = &candidate;
      ASSERT_NE(expected, nullptr);
      SCOPED_TRACE(testing::Message() << "lever " << before << " (row from " << row.before << ")");
      const panelhost::MouseOutcome outcome = host.mouse(*gauge, kSwitch, MOUSE_LEFTSINGLE);
      EXPECT_EQ(outcome.result, 1);
      EXPECT_EQ(outcome.key_events, (std::vector<panelhost::KeyEvent>{{expected->sends, 0}}));
      ASSERT_FALSE(lever_when_sent.empty());
      EXPECT_SAME_DOUBLE(before, lever_when_sent.back());
      host.update(*gauge);
      EXPECT_SAME_DOUBLE(static_cast<double>(expected->after), shown(kSwitchIcon));
    }
  }
}

// At load the lever is down, and two clicks leave it down again.
TEST(BombingAtLoad, LeverStartsDownAndTwoClicksBringItBack) {
  const FreshModuleCopy copy(velmar_tavrin::kModuleName);
  {
    panelhost::PanelHost host;
    panelhost::GaugeInstance& gauge = host.install(host.load(copy.path()), velmar_tavrin::gauge_name(bombing::kPosition));
    host.update(gauge);
    EXPECT_SAME_DOUBLE(static_cast<double>(bombing::kLeverDown), gauge.values()[kSwitchIcon].value[0]);
    host.mouse(gauge, kSwitch, MOUSE_LEFTSINGLE);
    host.update(gauge);
    EXPECT_SAME_DOUBLE(static_cast<double>(bombing::kLeverUp), gauge.values()[kSwitchIcon].value[0]);
    host.mouse(gauge, kSwitch, MOUSE_LEFTSINGLE);
    host.update(gauge);
    EXPECT_SAME_DOUBLE(static_cast<double>(bombing::kLeverDown), gauge.values()[kSwitchIcon].value[0]);
    EXPECT_EQ(host.key_events(),
              (std::vector<panelhost::KeyEvent>{{bombing::kSwitchEvent, 0}, {bombing::kSwitchEvent, 0}}));
  }
}

struct AreaCase {
  PIXPOINT point;
  int area;  // 0 none, 1 switch, 2 button
};

constexpr AreaCase kAreas[] = {
    {{0, 128}, 1},   {{63, 191}, 1},  {{64, 150}, 0},  {{10, 192}, 0},  {{80, 48}, 2},   {{143, 111}, 2},
    {{80, 128}, 2},  {{143, 191}, 2}, {{79, 60}, 0},   {{100, 112}, 0}, {{100, 47}, 0},  {{32, 64}, 0},
    {{32, 96}, 0},   {{72, 20}, 0},
};

TEST_F(BombingTest, ClickAreasAndTheLampsWithout) {
  host.variables().set_f64(bombing::kBayVariable, bombing::kFull);
  for (const AreaCase& c : kAreas) {
    SCOPED_TRACE(testing::Message() << "(" << c.point.x << ", " << c.point.y << ")");
    const panelhost::MouseOutcome outcome = host.mouse(*gauge, c.point, MOUSE_LEFTSINGLE);
    const std::uint32_t events[] = {0, bombing::kSwitchEvent, bombing::kReleaseEvent};
    const std::vector<panelhost::KeyEvent> expected =
        c.area == 0 ? std::vector<panelhost::KeyEvent>{} : std::vector<panelhost::KeyEvent>{{events[c.area], 0}};
    EXPECT_EQ(outcome.handled, c.area != 0);
    EXPECT_EQ(outcome.key_events, expected);
  }
}

TEST_F(BombingTest, OnlyALeftSingleClickActs) {
  host.variables().set_f64(bombing::kBayVariable, bombing::kFull);
  EXPECT_TRUE(host.mouse(*gauge, kButtons[0], MOUSE_RIGHTSINGLE).key_events.empty());
  EXPECT_TRUE(host.mouse(*gauge, kSwitch, MOUSE_LEFTDRAG).key_events.empty());
}

// Without a host the button's lookup does nothing and its variable still
// holds zero: nothing is sent, and nothing breaks.
TEST(BombingWithoutHost, HandlersRunWithoutAServiceTable) {
  const HostlessModule module;
  GAUGEHDR* gauge = module.gauge(bombing::kPosition);
  ASSERT_NE(gauge, nullptr);
  expect_handlers_return(*gauge, 1);
  auto* lever = reinterpret_cast<ELEMENT_ICON*>(gauge->element_list[0]->child_list[0]);
  EXPECT_SAME_DOUBLE(static_cast<double>(bombing::kLeverUp), lever->value_callback(lever));
}

}  // namespace
}  // namespace conformance
