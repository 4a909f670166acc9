// "Vertical Speed Indicator": the needle holds the vertical speed to
// -5120..10240; NaN shows as full sink, not as zero. The cover always shows.
#include "gauges/flight/vertical_speed.h"
#include "tests/conformance/value_cases.h"

namespace conformance {
namespace {

using namespace velmar_tavrin::vertical_speed;

using VerticalSpeedTest = GaugeTest<kPosition>;

// Element indices within the gauge, as expect_shown and shown pick them: the needle is element 1
// and the cover element 2.
constexpr std::size_t kNeedle = 1, kCover = 2;

TEST_F(VerticalSpeedTest, NeedleHoldsTheVariableToItsTable) {
  // Each case pairs an input with the value the needle must show. Inputs past either end, the
  // infinities and the largest doubles clamp to the nearer end, and every NaN goes to -5120.
  // In-range values pass unchanged, including -0.0 and a negative denormal.
  const ValueCase cases[] = {
      {10240.0, 10240.0},    {above(10240.0), 10240.0}, {below(10240.0), below(10240.0)},
      {kInf, 10240.0},       {kMax, 10240.0},
      {-5120.0, -5120.0},    {below(-5120.0), -5120.0}, {above(-5120.0), above(-5120.0)},
      {-kInf, -5120.0},      {-kMax, -5120.0},
      {kNaN, -5120.0},       {kNegativeNaN, -5120.0},   {kPayloadNaN, -5120.0},
      {0.0, 0.0},            {-0.0, -0.0},              {-kDenormal, -kDenormal},
      {-300.5, -300.5},      {8960.0, 8960.0},
  };
  expect_shown(host, *gauge, kVariable, cases, kNeedle);
}

TEST_F(VerticalSpeedTest, EveryBitPatternFollowsTheClampRule) {
  // The needle is checked against clamp_rule, with the same two limits, over bit patterns of the
  // input.
  expect_every_pattern(needle(kNeedle), [](double x) { return clamp_rule(x, -5120.0, 10240.0); });
}

TEST_F(VerticalSpeedTest, CoverShowsItsOnePictureWhateverTheNeedleDoes) {
  for (const double input : {-1e9, 0.0, 1e9, kNaN}) {
    // The cover must show 0.0 for inputs far outside the range, at zero and at NaN alike.
    EXPECT_SAME_DOUBLE(0.0, shown(host, *gauge, kVariable, input, kCover));
  }
}

TEST_F(VerticalSpeedTest, TooltipOnly) { expect_tooltip_only(host, *gauge, kHelpId); }

}  // namespace
}  // namespace conformance
