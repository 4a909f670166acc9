// "Clock": one callback serves both hands and passes each hand's own
// variable through unchanged: the clock minutes for the long hand, the clock
// hours for the short one.
#include "gauges/flight/clock.h"
#include "tests/conformance/value_cases.h"

namespace conformance {
namespace {

using namespace velmar_tavrin::clock;

constexpr std::size_t kLongHand = 1, kShortHand = 2;

using ClockTest = GaugeTest<kPosition>;

// Each row is one frame: what the minutes and hours variables hold; each hand
// shows its own, bit for bit.
struct Frame {
  double minutes;
  double hours;
};

TEST_F(ClockTest, EachHandShowsItsOwnVariableUnchanged) {
  const Frame frames[] = {
      {0.0, 0.0},     {15.0, 11.75},  {30.0, 12.0},   {45.0, 21.0},        {59.5, 23.0},
      {60.0, 24.0},   {42.0, 7.0},    {-0.0, -0.0},   {-1.0, -13.5},       {1e9, kMax},
      {kInf, -kInf},  {kNaN, 5.0},    {3.0, kPayloadNaN}, {kNegativeNaN, kDenormal},
  };
  for (const Frame& f : frames) {
    SCOPED_TRACE(testing::Message() << "minutes " << f.minutes << ", hours " << f.hours);
    host.variables().set_f64(kLongHandVariable, f.minutes);
    host.variables().set_f64(kShortHandVariable, f.hours);
    host.update(*gauge);
    EXPECT_SAME_DOUBLE(f.minutes, gauge->values()[kLongHand].value[0]);
    EXPECT_SAME_DOUBLE(f.hours, gauge->values()[kShortHand].value[0]);
  }
}

// One callback for both hands; each call reads the element it is given.
TEST_F(ClockTest, OneCallbackReadsEachHandsOwnVariable) {
  expect_one_callback_reads_the_element_given(needle(kLongHand), 42.0, needle(kShortHand), 7.0);
  for (const std::size_t index : {kLongHand, kShortHand})
    expect_every_pattern(needle(index), [](double x) { return x; }, /*quiet_only=*/true);
  EXPECT_TRUE(host.key_events().empty());
}

TEST_F(ClockTest, TooltipOnly) { expect_tooltip_only(host, *gauge, kHelpId); }

}  // namespace
}  // namespace conformance
