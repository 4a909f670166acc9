// "Fuel Tank Switch": the knob picture follows integer-coded host variable
// 307; four click areas send the selection key events.
#include <limits>

#include "gauges/controls/fuel_tank_switch.h"
#include "tests/conformance/module_fixture.h"

namespace conformance {
namespace {

using FuelTankSwitchTest = GaugeTest<velmar_tavrin::kFuelTankSwitch>;

struct SelectionCase {
  std::uint32_t selection;
  double picture;
};

constexpr SelectionCase kSelections[] = {
    {0, 3.0}, {1, 0.0}, {2, 1.0}, {3, 2.0}, {4, 0.0}, {0xFFFFFFFF, 0.0}, {0x80000000, 0.0},
};

TEST_F(FuelTankSwitchTest, PictureFollowsTheIntegerSelection) {
  for (const SelectionCase& c : kSelections) {
    SCOPED_TRACE(c.selection);
    host.variables().set_u32(hostvar::fuel_tank_selection, c.selection);
    host.update(*gauge);
    EXPECT_SAME_DOUBLE(c.picture, gauge->values()[1].value[0]);
  }
}

// The callback reads the low 32 bits, never the float view: a float 2.0 has
// zero low bits and reads as selection 0.
TEST_F(FuelTankSwitchTest, FloatDeliveryIsReadByItsLowBits) {
  host.variables().set_f64(hostvar::fuel_tank_selection, 2.0);
  host.update(*gauge);
  EXPECT_SAME_DOUBLE(3.0, gauge->values()[1].value[0]);
  // Whatever the upper half holds, the low 32 bits decide.
  host.variables().set_f64(hostvar::fuel_tank_selection, std::bit_cast<double>(std::uint64_t{0xDEADBEEF00000002}));
  host.update(*gauge);
  EXPECT_SAME_DOUBLE(1.0, gauge->values()[1].value[0]);
  host.variables().set_f64(hostvar::fuel_tank_selection, std::numeric_limits<double>::quiet_NaN());
  host.update(*gauge);
  EXPECT_SAME_DOUBLE(3.0, gauge->values()[1].value[0]);  // a quiet NaN's low bits are zero
}

struct ClickCase {
  PIXPOINT point;
  FLAGS32 flags;
  bool sends;
  std::uint32_t event;
};

constexpr FLAGS32 kLeft = MOUSE_LEFTSINGLE;
constexpr ClickCase kClicks[] = {
    {{60, 20}, kLeft, true, keyevent::fuel_selector_all},   {{20, 60}, kLeft, true, keyevent::fuel_selector_left},
    {{100, 60}, kLeft, true, keyevent::fuel_selector_right},  {{60, 100}, kLeft, true, keyevent::fuel_selector_off},
    // Box edges: left and top inside, right and bottom outside.
    {{56, 8}, kLeft, true, keyevent::fuel_selector_all},    {{71, 39}, kLeft, true, keyevent::fuel_selector_all},
    {{72, 20}, kLeft, false, 0},        {{60, 40}, kLeft, false, 0},
    {{55, 20}, kLeft, false, 0},        {{60, 7}, kLeft, false, 0},
    // The hub, the corners and between the areas.
    {{64, 64}, kLeft, false, 0},        {{10, 10}, kLeft, false, 0},
    {{120, 120}, kLeft, false, 0},      {{45, 45}, kLeft, false, 0},
    {{127, 0}, kLeft, false, 0},        {{-1, -1}, kLeft, false, 0},
    // Only a left single click acts.
    {{60, 20}, MOUSE_RIGHTSINGLE, false, 0}, {{20, 60}, MOUSE_LEFTDRAG, false, 0},
};

TEST_F(FuelTankSwitchTest, ClicksSendTheirAreasEvent) {
  for (const ClickCase& c : kClicks) {
    SCOPED_TRACE(testing::Message() << "(" << c.point.x << ", " << c.point.y << ") flags " << std::hex << c.flags);
    const panelhost::MouseOutcome outcome = host.mouse(*gauge, c.point, c.flags);
    EXPECT_EQ(outcome.handled, c.sends);
    if (c.sends) {
      EXPECT_EQ(outcome.result, 1);
      ASSERT_EQ(outcome.key_events.size(), 1u);
      EXPECT_EQ(outcome.key_events[0], (panelhost::KeyEvent{c.event, 0}));
    } else {
      EXPECT_TRUE(outcome.key_events.empty());
    }
  }
}

TEST_F(FuelTankSwitchTest, ClickingTheShownPositionSendsItsEventAgain) {
  host.variables().set_u32(hostvar::fuel_tank_selection, 2);
  host.update(*gauge);
  host.mouse(*gauge, {20, 60}, MOUSE_LEFTSINGLE);
  host.mouse(*gauge, {20, 60}, MOUSE_LEFTSINGLE);
  EXPECT_EQ(host.key_events(), (std::vector<panelhost::KeyEvent>{{keyevent::fuel_selector_left, 0}, {keyevent::fuel_selector_left, 0}}));
}

}  // namespace
}  // namespace conformance
