// "Turn Coordinator": the ball holds the turn ball to -127..127, the
// pointer the turn rate to -3600..3600; NaN shows as full left on both.
#include "gauges/flight/turn_coordinator.h"
#include "tests/conformance/value_cases.h"

namespace conformance {
namespace {

using namespace velmar_tavrin::turn_coordinator;

// Element indices of the two needles, used both to read `gauge->values()` and to pick each
// needle's partner.
constexpr std::size_t kBall = 1, kPointer = 2;

using TurnCoordinatorTest = GaugeTest<kPosition>;

// One needle's test data: its element index, the variable it follows, and the other needle's
// variable.
struct NeedleCases {
  std::size_t index;
  std::uint32_t variable;
  std::uint32_t other_variable;
  double limit;
  std::vector<ValueCase> cases;
};

TEST_F(TurnCoordinatorTest, EachNeedleHoldsItsOwnVariable) {
  const NeedleCases needles[] = {
      {kBall, kBallVariable, kPointerVariable, 127.0,
       {{127.0, 127.0}, {127.5, 127.0}, {above(127.0), 127.0}, {below(127.0), below(127.0)},
        {-127.0, -127.0}, {-200.0, -127.0}, {below(-127.0), -127.0}, {above(-127.0), above(-127.0)},
        {kInf, 127.0}, {-kInf, -127.0}, {kNaN, -127.0}, {kNegativeNaN, -127.0},
        {0.25, 0.25}, {-0.0, -0.0}}},
      {kPointer, kPointerVariable, kBallVariable, 3600.0,
       {{3600.0, 3600.0}, {1e6, 3600.0}, {above(3600.0), 3600.0}, {below(3600.0), below(3600.0)},
        {-3600.0, -3600.0}, {-kInf, -3600.0}, {below(-3600.0), -3600.0}, {above(-3600.0), above(-3600.0)},
        {kInf, 3600.0}, {kNaN, -3600.0}, {kPayloadNaN, -3600.0},
        {-1800.0, -1800.0}, {0.0, 0.0}, {-0.0, -0.0}}},
  };
  for (const NeedleCases& n : needles) {
    // The ball's partner is the pointer and the pointer's is the ball.
    const std::size_t other = n.index == kBall ? kPointer : kBall;
    for (const ValueCase& c : n.cases) {
      SCOPED_TRACE(testing::Message() << "needle " << n.index << " input " << c.input);
      // The other needle's variable stays at a value inside its limits.
      host.variables().set_f64(n.other_variable, 1.0);
      EXPECT_SAME_DOUBLE(c.expected, shown(host, *gauge, n.variable, c.input, n.index));
      // The other needle must still show 1.0, which lies inside both ranges. A needle that read
      // its partner's variable would fail this check.
      EXPECT_SAME_DOUBLE(1.0, gauge->values()[other].value[0]);
    }
  }
}

TEST_F(TurnCoordinatorTest, EveryBitPatternFollowsTheClampRule) {
  // clamp_rule tests the maximum first and then `x >= minimum`, so a NaN fails both tests and
  // yields the minimum, e.g. -127 for the ball.
  expect_every_pattern(needle(kBall), [](double x) { return clamp_rule(x, -127.0, 127.0); });
  expect_every_pattern(needle(kPointer), [](double x) { return clamp_rule(x, -3600.0, 3600.0); });
  // Each needle has its own callback, since each clamps to its own range.
  EXPECT_NE(needle(kBall)->value_callback, needle(kPointer)->value_callback);
}

TEST_F(TurnCoordinatorTest, TooltipOnly) { expect_tooltip_only(host, *gauge, kHelpId); }

}  // namespace
}  // namespace conformance
