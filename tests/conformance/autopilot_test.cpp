// "Autopilot": every icon shows its own variable truncated to a whole number
// (the lamp shares the upper right switch's); each switch sends its event on
// every click, whatever it shows.
#include <limits>

#include "gauges/controls/autopilot.h"
#include "tests/conformance/module_fixture.h"
#include "tests/conformance/value_cases.h"

namespace conformance {
namespace {

namespace autopilot = velmar_tavrin::autopilot;
using autopilot::kSwitches;


// SetUp zeroes every switch's variable, so any picture not under test reads 0.
class AutopilotTest : public GaugeTest<autopilot::kPosition> {
 protected:
  void SetUp() override {
    GaugeTest::SetUp();
    for (const autopilot::Switch& s : kSwitches) host.variables().set_f64(s.variable, 0.0);
  }
  double lamp() const { return gauge->values()[1].value[0]; }
  // The lamp is element 1, and the switch pictures follow from element 2 in kSwitches order.
  double switch_picture(std::size_t s) const { return gauge->values()[2 + s].value[0]; }
};

struct TruncateCase {
  double input;
  double expected;
};

// Pictures beyond the last are passed on as computed: the host decides.
constexpr TruncateCase kTruncations[] = {
    {0.0, 0.0},          {1.0, 1.0},          {1.9, 1.0},           {-0.5, 0.0},
    {-0.0, 0.0},         {2.0, 2.0},          {-1.0, 4294967295.0}, {4294967296.0, 0.0},
    {4294967297.5, 1.0}, {kNaN, 0.0},         {-kNaN, 0.0},         {kInf, 0.0},
    {-kInf, 0.0},        {9223372036854775808.0, 0.0},               {-9223372036854775808.0, 0.0},
    {9223372036854774784.0, 4294966272.0},    {std::numeric_limits<double>::denorm_min(), 0.0},
};

TEST_F(AutopilotTest, EachSwitchShowsItsVariableTruncated) {
  for (std::size_t s = 0; s < autopilot::kSwitchCount; ++s) {
    // The truncation keeps the value modulo 2^32. For example, -1.0 gives 4294967295, 4294967297.5
    // gives 1, and 2^63 - 1024 gives 4294966272. NaN, ±inf and ±2^63 give 0.
    for (const TruncateCase& c : kTruncations) {
      SCOPED_TRACE(testing::Message() << kSwitches[s].name << ": " << c.input);
      host.variables().set_f64(kSwitches[s].variable, c.input);
      host.update(*gauge);
      EXPECT_SAME_DOUBLE(c.expected, switch_picture(s));
      // The others stay down; the lamp follows the upper right switch alone.
      for (std::size_t other = 0; other < autopilot::kSwitchCount; ++other)
        if (other != s) { EXPECT_SAME_DOUBLE(0.0, switch_picture(other)); }
      // The lamp follows the case only for the switch whose variable is kLampVariable.
      EXPECT_SAME_DOUBLE(kSwitches[s].variable == autopilot::kLampVariable ? c.expected : 0.0, lamp());
      // This reset restores the all-zero state for the next case and the next switch.
      host.variables().set_f64(kSwitches[s].variable, 0.0);
    }
  }
}

TEST_F(AutopilotTest, IntegerCodedValuesReadAsTheirFloatBits) {
  // The integer 1, read back as a double, is the smallest denormal, and it truncates to 0.
  host.variables().set_u32(autopilot::kLampVariable, 1);  // a denormal: truncates to 0
  host.update(*gauge);
  EXPECT_SAME_DOUBLE(0.0, lamp());
  EXPECT_SAME_DOUBLE(0.0, switch_picture(0));
}

constexpr PIXPOINT centre(const autopilot::Switch& s) {
  // kSwitchSize / 2 is integer division, so the centre is a whole pixel inside the square.
  return {s.position.x + autopilot::kSwitchSize / 2, s.position.y + autopilot::kSwitchSize / 2};
}

TEST_F(AutopilotTest, EachSwitchSendsItsEventOnEveryClickWhateverItShows) {
  // Each switch is clicked while it shows 0 and while it shows 1. It gets two clicks each time,
  // which shows the event does not depend on the picture and a second click does not switch it
  // off.
  for (const double shown : {0.0, 1.0}) {
    for (const autopilot::Switch& s : kSwitches) {
      SCOPED_TRACE(testing::Message() << s.name << " showing " << shown);
      host.variables().set_f64(s.variable, shown);
      host.update(*gauge);
      for (int n = 0; n < 2; ++n) {
        const panelhost::MouseOutcome outcome = host.mouse(*gauge, centre(s), MOUSE_LEFTSINGLE);
        EXPECT_EQ(outcome.result, 1);
        EXPECT_EQ(outcome.key_events, (std::vector<panelhost::KeyEvent>{{s.event, 0}}));
      }
    }
  }
}

struct AreaCase {
  PIXPOINT point;
  int switch_index;  // -1: none
};

// Each area is exactly its switch's 64x64 square.
constexpr AreaCase kAreas[] = {
    {{80, 48}, 0},   {{143, 111}, 0}, {{144, 60}, -1}, {{79, 60}, -1},  {{0, 48}, 1},    {{63, 111}, 1},
    {{64, 60}, -1},  {{70, 60}, -1},  {{0, 128}, 2},   {{63, 191}, 2},  {{0, 112}, -1},  {{80, 128}, 3},
    {{143, 191}, 3}, {{100, 192}, -1}, {{110, 30}, -1}, {{0, 47}, -1},  {{72, 150}, -1},
};

// The cases pair each square's corners, such as (80,48) and (143,111) for switch 0, with points
// one pixel outside, such as (79,60) and (144,60). Those outside points must go unhandled and send
// nothing.
TEST_F(AutopilotTest, ClickAreasAreTheSwitchSquaresAndNothingElse) {
  for (const AreaCase& c : kAreas) {
    SCOPED_TRACE(testing::Message() << "(" << c.point.x << ", " << c.point.y << ")");
    const panelhost::MouseOutcome outcome = host.mouse(*gauge, c.point, MOUSE_LEFTSINGLE);
    if (c.switch_index < 0) {
      EXPECT_FALSE(outcome.handled);
      EXPECT_TRUE(outcome.key_events.empty());
    } else {
      EXPECT_EQ(outcome.key_events,
                (std::vector<panelhost::KeyEvent>{{kSwitches[static_cast<std::size_t>(c.switch_index)].event, 0}}));
    }
  }
}

TEST_F(AutopilotTest, OnlyALeftSingleClickActs) {
  // A right single click and a left drag, even at a switch's centre, send no event.
  EXPECT_TRUE(host.mouse(*gauge, centre(kSwitches[0]), MOUSE_RIGHTSINGLE).key_events.empty());
  EXPECT_TRUE(host.mouse(*gauge, centre(kSwitches[1]), MOUSE_LEFTDRAG).key_events.empty());
}

}  // namespace
}  // namespace conformance
