// "Master Battery Switch": the picture and the kept position follow the
// master battery variable (on at exactly 1.0 or a NaN); each half sends the toggle only
// away from the shown position, and only the next update moves the position.
#include <limits>

#include "gauges/controls/battery_switch.h"
#include "tests/conformance/module_fixture.h"
#include "tests/conformance/value_cases.h"

namespace conformance {
namespace {

namespace battery = velmar_tavrin::battery_switch;

constexpr FLAGS32 kLeft = MOUSE_LEFTSINGLE;

constexpr PIXPOINT kOnHalf{20, 64};
constexpr PIXPOINT kOffHalf{100, 64};
const panelhost::KeyEvent kToggle{battery::kToggleEvent, 0};

class BatterySwitchTest : public GaugeTest<battery::kPosition> {
 protected:
  void show(double battery_value) {
    host.variables().set_f64(battery::kBatteryVariable, battery_value);
    host.update(*gauge);
  }
  std::vector<panelhost::KeyEvent> click(PIXPOINT point, FLAGS32 flags = kLeft) {
    const panelhost::MouseOutcome outcome = host.mouse(*gauge, point, flags);
    if (outcome.handled) { EXPECT_EQ(outcome.result, 1); }
    return outcome.key_events;
  }
};

struct PictureCase {
  double battery;
  double picture;
};

constexpr PictureCase kPictures[] = {
    {1.0, 1.0},  {0.0, 0.0},   {-0.0, 0.0},  {0.5, 0.0},  {2.0, 0.0},   {0.9999999999999999, 0.0},
    {kNaN, 1.0}, {-kNaN, 1.0}, {kInf, 0.0},  {-1.0, 0.0}, {1.0000000000000002, 0.0},
};

TEST_F(BatterySwitchTest, PictureIsOnAtExactlyOneOrANaN) {
  for (const PictureCase& c : kPictures) {
    SCOPED_TRACE(testing::Message() << "battery " << c.battery);
    show(c.battery);
    EXPECT_SAME_DOUBLE(c.picture, gauge->values()[1].value[0]);
  }
}

// An integer-coded 1 reads as a tiny denormal: off.
TEST_F(BatterySwitchTest, IntegerCodedOneIsOff) {
  host.variables().set_u32(battery::kBatteryVariable, 1);
  host.update(*gauge);
  EXPECT_SAME_DOUBLE(0.0, gauge->values()[1].value[0]);
  EXPECT_EQ(click(kOnHalf), std::vector{kToggle});
}

struct ClickCase {
  double battery;
  PIXPOINT point;
  bool sends;
};

constexpr ClickCase kClicks[] = {
    // battery  point         sends
    {0.0,       kOnHalf,      true},   // towards ON while off
    {0.0,       kOffHalf,     false},  // towards the shown position
    {1.0,       kOffHalf,     true},
    {1.0,       kOnHalf,      false},
    {kNaN,      kOffHalf,     true},   // a NaN shows on
    {kNaN,      kOnHalf,      false},
    // The halves' edges: x 0..63 and 64..127, y 0..127.
    {0.0,       {0, 0},       true},   {0.0, {63, 127}, true},  {0.0, {64, 0}, false},
    {1.0,       {64, 0},      true},   {1.0, {127, 127}, true}, {1.0, {63, 64}, false},
    {1.0,       {128, 64},    false},  {0.0, {20, 128}, false},
};

TEST_F(BatterySwitchTest, EachHalfSendsTheToggleOnlyAwayFromTheShownPosition) {
  for (const ClickCase& c : kClicks) {
    SCOPED_TRACE(testing::Message() << "battery " << c.battery << " at (" << c.point.x << ", " << c.point.y << ")");
    show(c.battery);
    EXPECT_EQ(click(c.point), c.sends ? std::vector{kToggle} : std::vector<panelhost::KeyEvent>{});
  }
}

TEST_F(BatterySwitchTest, TwoClicksBetweenUpdatesBothSend) {
  show(0.0);
  EXPECT_EQ(click(kOnHalf), std::vector{kToggle});
  EXPECT_EQ(click(kOnHalf), std::vector{kToggle});
  EXPECT_TRUE(click(kOffHalf).empty());
}

// The next update brings the kept position in line with the host.
TEST_F(BatterySwitchTest, NextUpdateBringsThePositionToTheHostsView) {
  show(0.0);
  EXPECT_EQ(click(kOnHalf), std::vector{kToggle});
  show(1.0);
  EXPECT_TRUE(click(kOnHalf).empty());
  EXPECT_EQ(click(kOffHalf), std::vector{kToggle});
  show(0.0);
  EXPECT_TRUE(click(kOffHalf).empty());
}

TEST_F(BatterySwitchTest, OnlyALeftSingleClickActs) {
  show(0.0);
  EXPECT_TRUE(click(kOnHalf, MOUSE_RIGHTSINGLE).empty());
  EXPECT_TRUE(click(kOnHalf, MOUSE_LEFTDRAG).empty());
}

// Before its first update the module takes the battery for on.
TEST(BatterySwitchAtLoad, ClicksBeforeTheFirstUpdateTakeTheBatteryForOn) {
  const FreshModuleCopy copy(velmar_tavrin::kModuleName);
  {
    panelhost::PanelHost host;
    host.variables().set_f64(battery::kBatteryVariable, 0.0);  // not read until an update
    panelhost::GaugeInstance& gauge = host.install(host.load(copy.path()), velmar_tavrin::gauge_name(battery::kPosition));
    EXPECT_TRUE(host.mouse(gauge, kOnHalf, kLeft).key_events.empty());
    EXPECT_EQ(host.mouse(gauge, kOffHalf, kLeft).key_events, std::vector{kToggle});
    host.update(gauge);
    EXPECT_EQ(host.mouse(gauge, kOnHalf, kLeft).key_events, std::vector{kToggle});
  }
}

}  // namespace
}  // namespace conformance
