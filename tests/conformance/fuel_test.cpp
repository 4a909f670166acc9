// "Fuel": two needles clamped to 0..264 under an overlay, a shared failure
// table and a tooltip.
#include <cmath>
#include <limits>

#include "gauges/engine/fuel.h"
#include "tests/conformance/module_fixture.h"
#include "tests/conformance/value_cases.h"

namespace conformance {
namespace {

namespace fuel = velmar_tavrin::fuel;


class FuelTest : public GaugeTest<fuel::kPosition> {
 protected:
  const ELEMENT_STATIC_IMAGE* dial() const { return element<ELEMENT_STATIC_IMAGE>(0); }
  const ELEMENT_NEEDLE* left() const { return element<ELEMENT_NEEDLE>(1); }
  const ELEMENT_NEEDLE* right() const { return element<ELEMENT_NEEDLE>(2); }
  const ELEMENT_ICON* overlay() const { return element<ELEMENT_ICON>(3); }
};

// Both callbacks clamp to 0..264, maximum first, NaN to the minimum; a value
// at or between the bounds comes back unchanged, sign of zero included.
constexpr ValueCase kClampCases[] = {
    {-1.0, 0.0},         {0.0, 0.0},
    {132.5, 132.5},      {264.0, 264.0},
    {264.001, 264.0},    {100000.0, 264.0},
    {kNaN, 0.0},         {-kNaN, 0.0},
    {kInf, 264.0},       {-kInf, 0.0},
    {kDenormal, kDenormal}, {-kDenormal, 0.0},
    {-0.0, -0.0},        {std::numeric_limits<double>::max(), 264.0},
    {263.99999999999994, 263.99999999999994},
};

TEST_F(FuelTest, EachNeedleClampsItsOwnVariable) {
  for (const ValueCase& c : kClampCases) {
    SCOPED_TRACE(testing::Message() << "input " << c.input);
    // Left needle moves alone; the right one keeps its variable's value.
    host.variables().set_f64(fuel::kLeftVariable, c.input);
    host.variables().set_f64(fuel::kRightVariable, 10.0);
    host.update(*gauge);
    EXPECT_SAME_DOUBLE(c.expected, gauge->values()[1].value[0]);
    EXPECT_SAME_DOUBLE(10.0, gauge->values()[2].value[0]);
    // And the other way round.
    host.variables().set_f64(fuel::kLeftVariable, 10.0);
    host.variables().set_f64(fuel::kRightVariable, c.input);
    host.update(*gauge);
    EXPECT_SAME_DOUBLE(10.0, gauge->values()[1].value[0]);
    EXPECT_SAME_DOUBLE(c.expected, gauge->values()[2].value[0]);
  }
}

// Every sign and exponent, with the extreme mantissas: NaNs of every payload,
// infinities, denormals and both zeros all land on the rule.
TEST_F(FuelTest, EveryBitPatternFollowsTheClampRule) {
  for (ELEMENT_NEEDLE* needle : {element<ELEMENT_NEEDLE>(1), element<ELEMENT_NEEDLE>(2)})
    expect_every_pattern(needle, [](double x) { return clamp_rule(x, 0.0, 264.0); });
}

TEST_F(FuelTest, CallbacksReadOnlyTheirElementsVariable) {
  // Called straight, with the record's value set by hand: no host lookup.
  ELEMENT_NEEDLE* needle = element_at<ELEMENT_NEEDLE>(*gauge, 1);
  module_var_set_f64(needle->source_var, 500.0);
  EXPECT_SAME_DOUBLE(264.0, needle->value_callback(needle));
  module_var_set_f64(needle->source_var, 7.25);
  EXPECT_SAME_DOUBLE(7.25, needle->value_callback(needle));
  EXPECT_NE(left()->value_callback, right()->value_callback);
  EXPECT_TRUE(host.key_events().empty());
}

TEST_F(FuelTest, OverlayAlwaysShowsItsOnePicture) {
  host.variables().set_f64(fuel::kLeftVariable, 99.0);
  host.update(*gauge);
  EXPECT_SAME_DOUBLE(0.0, gauge->values()[3].value[0]);
}

TEST_F(FuelTest, TooltipOnly) { expect_tooltip_only(host, *gauge, fuel::kHelpId); }

TEST_F(FuelTest, InstalledDialCarriesItsSize) {
  ASSERT_NE(dial()->image, nullptr);
  EXPECT_EQ(dial()->image->size.x, 128);
  EXPECT_EQ(dial()->image->size.y, 128);
}

}  // namespace
}  // namespace conformance
