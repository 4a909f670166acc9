// "Airspeed Indicator": the needle holds the airspeed to 0..486.
#include "gauges/flight/airspeed.h"
#include "tests/conformance/value_cases.h"

namespace conformance {
namespace {

using namespace velmar_tavrin::airspeed;

using AirspeedTest = GaugeTest<kPosition>;

// This is the needle's slot in the gauge's element values.
constexpr std::size_t kNeedle = 1;

TEST_F(AirspeedTest, NeedleHoldsTheVariableToItsTable) {
  // Values above 486, including +inf and the largest double, show 486. Values below 0, -inf and
  // NaN of any sign or payload show 0. -0.0 stays -0.0, because it is not less than 0.
  const ValueCase cases[] = {
      {486.0, 486.0},        {above(486.0), 486.0},   {below(486.0), below(486.0)},
      {1000.0, 486.0},       {kInf, 486.0},           {kMax, 486.0},
      {0.0, 0.0},            {-0.0, -0.0},            {below(0.0), 0.0},
      {kDenormal, kDenormal}, {-5.0, 0.0},            {-kInf, 0.0},
      {kNaN, 0.0},           {kNegativeNaN, 0.0},     {kPayloadNaN, 0.0},
      {200.25, 200.25},      {27.0, 27.0},            {378.0, 378.0},
  };
  expect_shown(host, *gauge, kVariable, cases, kNeedle);
}

TEST_F(AirspeedTest, EveryBitPatternFollowsTheClampRule) {
  // The same clamp rule is checked over every bit pattern, and no key event may be sent.
  expect_every_pattern(needle(kNeedle), [](double x) { return clamp_rule(x, 0.0, 486.0); });
  EXPECT_TRUE(host.key_events().empty());
}

TEST_F(AirspeedTest, TooltipOnly) { expect_tooltip_only(host, *gauge, kHelpId); }

}  // namespace
}  // namespace conformance
