// Altimeters, both on the altitude. "Altimeter (Km)": the counter shows
// the altitude held to 0..30000 in thousands, not truncated; its y axis is
// always 0; the needle passes the altitude through. "Altimeter (m)": one
// callback serves both pointers, each reading its own element's variable,
// held to 0..30000.
#include "gauges/flight/altimeters.h"
#include "tests/conformance/value_cases.h"

namespace conformance {
namespace {

using velmar_tavrin::altimeters::kVariable;

constexpr std::size_t kCounter = 1, kKmNeedle = 2;
constexpr std::size_t kOuter = 1, kInner = 2, kFace = 3;

double counter_rule(double x) { return clamp_rule(x, 0.0, 30000.0) / 1000.0; }

class AltimeterKmTest : public GaugeTest<velmar_tavrin::altimeter_km::kPosition> {
 protected:
  ELEMENT_MOVING_IMAGE* counter() const { return element<ELEMENT_MOVING_IMAGE>(kCounter); }
  ELEMENT_NEEDLE* needle() const { return element<ELEMENT_NEEDLE>(kKmNeedle); }
};

// Each row: what the counter and the needle show for one altitude.
struct KmCase {
  double input;
  double counter;
  double needle;
};

TEST_F(AltimeterKmTest, CounterRollsInThousandsAndTheNeedlePassesTheAltitudeOn) {
  const KmCase cases[] = {
      {30000.0, 30.0, 30000.0},      {above(30000.0), 30.0, above(30000.0)},
      {below(30000.0), below(30000.0) / 1000.0, below(30000.0)},
      {45000.0, 30.0, 45000.0},      {40000.0, 30.0, 40000.0},
      {999.0, 0.999, 999.0},         {1500.0, 1.5, 1500.0},
      {950.5, 0.9505, 950.5},        {0.0, 0.0, 0.0},
      {-0.0, -0.0, -0.0},            {below(0.0), 0.0, below(0.0)},
      {-20.0, 0.0, -20.0},           {-50.0, 0.0, -50.0},
      {kInf, 30.0, kInf},            {-kInf, 0.0, -kInf},
      {kMax, 30.0, kMax},            {kDenormal, kDenormal / 1000.0, kDenormal},
      {kNaN, 0.0, kNaN},             {kPayloadNaN, 0.0, kPayloadNaN},
      {kNegativeNaN, 0.0, kNegativeNaN},
  };
  for (const KmCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "input " << c.input);
    EXPECT_SAME_DOUBLE(c.counter, shown(host, *gauge, kVariable, c.input, kCounter, 0));
    EXPECT_SAME_DOUBLE(0.0, gauge->values()[kCounter].value[1]);
    EXPECT_SAME_DOUBLE(c.needle, gauge->values()[kKmNeedle].value[0]);
  }
}

TEST_F(AltimeterKmTest, EveryBitPattern) {
  expect_every_pattern(counter(), counter()->value_callback_x, counter()->source_var_x, counter_rule);
  expect_every_pattern(needle(), [](double x) { return x; }, /*quiet_only=*/true);
}

TEST_F(AltimeterKmTest, CounterNeverMovesUpOrDown) { expect_y_stays_at_zero(counter()); }

TEST_F(AltimeterKmTest, TooltipOnly) { expect_tooltip_only(host, *gauge, velmar_tavrin::altimeter_km::kHelpId); }

class AltimeterMTest : public GaugeTest<velmar_tavrin::altimeter_m::kPosition> {
 protected:
  ELEMENT_NEEDLE* pointer(std::size_t index) const { return element<ELEMENT_NEEDLE>(index); }
};

TEST_F(AltimeterMTest, BothPointersHoldTheAltitudeAlike) {
  const ValueCase cases[] = {
      {30000.0, 30000.0},    {above(30000.0), 30000.0}, {below(30000.0), below(30000.0)},
      {kInf, 30000.0},       {kMax, 30000.0},
      {0.0, 0.0},            {-0.0, -0.0},              {below(0.0), 0.0},
      {-0.5, 0.0},           {-kInf, 0.0},              {kDenormal, kDenormal},
      {kNaN, 0.0},           {kNegativeNaN, 0.0},       {kPayloadNaN, 0.0},
      {75.0, 75.0},          {750.25, 750.25},
  };
  expect_shown(host, *gauge, kVariable, cases, kOuter, 0, [&](const ValueCase& c) {
    EXPECT_SAME_DOUBLE(c.expected, gauge->values()[kInner].value[0]);
    EXPECT_SAME_DOUBLE(0.0, gauge->values()[kFace].value[0]);
  });
}

TEST_F(AltimeterMTest, EveryBitPatternFollowsTheClampRule) {
  for (const std::size_t index : {kOuter, kInner})
    expect_every_pattern(pointer(index), [](double x) { return clamp_rule(x, 0.0, 30000.0); });
}

// One callback for both pointers; each call reads the element it is given,
// so two records holding different values give two results.
TEST_F(AltimeterMTest, OneCallbackReadsEachPointersOwnVariable) {
  ELEMENT_NEEDLE* outer = pointer(kOuter);
  ELEMENT_NEEDLE* inner = pointer(kInner);
  expect_one_callback_reads_the_element_given(outer, 40.0, inner, 400.0);
  module_var_set_f64(inner->source_var, kNaN);
  EXPECT_SAME_DOUBLE(0.0, inner->value_callback(inner));
  EXPECT_SAME_DOUBLE(40.0, inner->value_callback(outer));
}

TEST_F(AltimeterMTest, TooltipOnly) { expect_tooltip_only(host, *gauge, velmar_tavrin::altimeter_m::kHelpId); }

}  // namespace
}  // namespace conformance
