// "Ammo Counter": the outer guns' ammunition shared out between the outer
// strip (columns 1 and 5) and the centre strip (column 3), the inner guns'
// in halves to the inner strip (columns 2 and 4); no strip moves along x; a
// tooltip. Expected values are the steps' own results, bit for bit.
#include <limits>

#include "gauges/engine/ammo_counter.h"
#include "tests/conformance/module_fixture.h"
#include "tests/conformance/value_cases.h"

namespace conformance {
namespace {

using namespace velmar_tavrin::ammo_counter;

constexpr double kLargestDenormal = 0x0.fffffffffffffp-1022;

// Chain order: background, outer strip, inner strip, centre strip, overlay.
constexpr std::size_t kOuter = 1;
constexpr std::size_t kInner = 2;
constexpr std::size_t kCentre = 3;
constexpr std::size_t kAxisX = 0;
constexpr std::size_t kAxisY = 1;

class AmmoCounterTest : public GaugeTest<kPosition> {
 protected:
  ELEMENT_MOVING_IMAGE* strip(std::size_t index) const { return element<ELEMENT_MOVING_IMAGE>(index); }
  double shown(std::size_t index, std::size_t axis) const { return gauge->values()[index].value[axis]; }
};

struct SplitCase {
  double ammo;    // the outer guns' ammunition
  double outer;   // each of columns 1 and 5
  double centre;  // column 3
};

constexpr SplitCase kSplitCases[] = {
    // nothing, or less than nothing
    {-kInf, 0.0, 0.0},           {-10.0, 0.0, 0.0},           {kNaN, 0.0, 0.0},
    {-kNaN, 0.0, 0.0},
    // the first 140 in halves to the outer columns; a negative zero (or a
    // negative denormal halved to one) passes the clamp as it is
    {-kDenormal, -0.0, 0.0},     {-0.0, -0.0, 0.0},           {0.0, 0.0, 0.0},
    {kDenormal, 0.0, 0.0},                          // half the smallest denormal rounds to 0
    {kLargestDenormal, 0x0.8p-1022, 0.0},
    {70.0, 35.0, 0.0},           {140.0, 70.0, 0.0},
    // above 140, the excess in thirds: no jump at 140
    {0x1.1800000000001p+7, 0x1.1800000000001p+6, 0x1.5555555555555p-47},
    {141.0, 0x1.1955555555555p+6, 0x1.5555555555555p-2},   // 70 + 1/3 and 1/3
    {200.0, 90.0, 20.0},         {290.0, 120.0, 50.0},
    // the steps' own rounding: (a + 70) / 3 would end in ...a0
    {254.77, 0x1.b106d3a06d3a1p+6, 0x1.320da740da741p+5},
    // full at 350 and after
    {0x1.5dfffffffffffp+8, 0x1.17fffffffffffp+7, 0x1.17fffffffffffp+6},
    {350.0, 140.0, 70.0},        {0x1.5e00000000001p+8, 140.0, 70.0},
    {400.0, 140.0, 70.0},        {1000.0, 140.0, 70.0},       {1.0e300, 140.0, 70.0},
    // plus infinity: the outer step computes inf - inf, NaN, and so shows 0
    {kInf, 0.0, 70.0},
};

TEST_F(AmmoCounterTest, HostVariable358IsSharedBetweenOuterAndCentreColumns) {
  for (const SplitCase& c : kSplitCases) {
    SCOPED_TRACE(testing::Message() << "host variable 358 = " << c.ammo << " (" << std::hexfloat << c.ammo << ")");
    host.variables().set_f64(kOuterVariable, c.ammo);
    host.variables().set_f64(kInnerVariable, 100.0);
    host.update(*gauge);
    EXPECT_SAME_DOUBLE(c.outer, shown(kOuter, kAxisY));
    EXPECT_SAME_DOUBLE(c.centre, shown(kCentre, kAxisY));
    EXPECT_SAME_DOUBLE(50.0, shown(kInner, kAxisY));
  }
}

struct HalfCase {
  double ammo;   // the inner guns' ammunition
  double inner;  // each of columns 2 and 4
};

constexpr HalfCase kHalfCases[] = {
    {-kInf, 0.0},                {-10.0, 0.0},                {kNaN, 0.0},
    {-kNaN, 0.0},                {-kDenormal, -0.0},          {-0.0, -0.0},
    {0.0, 0.0},
    {kDenormal, 0.0},            {kLargestDenormal, 0x0.8p-1022},
    {140.0, 70.0},               {200.0, 100.0},              {399.0, 199.5},
    {0x1.8ffffffffffffp+8, 0x1.8ffffffffffffp+7},
    {400.0, 200.0},              {0x1.9000000000001p+8, 200.0},
    {1000.0, 200.0},             {kInf, 200.0},
};

TEST_F(AmmoCounterTest, HostVariable357GoesInHalvesToTheInnerColumns) {
  for (const HalfCase& c : kHalfCases) {
    SCOPED_TRACE(testing::Message() << "host variable 357 = " << c.ammo << " (" << std::hexfloat << c.ammo << ")");
    host.variables().set_f64(kInnerVariable, c.ammo);
    host.variables().set_f64(kOuterVariable, 200.0);
    host.update(*gauge);
    EXPECT_SAME_DOUBLE(c.inner, shown(kInner, kAxisY));
    EXPECT_SAME_DOUBLE(90.0, shown(kOuter, kAxisY));
    EXPECT_SAME_DOUBLE(20.0, shown(kCentre, kAxisY));
  }
}

// Between 0 and 350 the two outer bars and the centre bar add up to the
// outer guns' ammunition; between 0 and 400 the two inner bars to the inner
// guns'.
TEST_F(AmmoCounterTest, BarsAddUpToTheirVariables) {
  for (const double ammo : {0.0, 70.0, 140.0, 200.0, 290.0, 350.0}) {
    SCOPED_TRACE(ammo);
    host.variables().set_f64(kOuterVariable, ammo);
    host.variables().set_f64(kInnerVariable, ammo);
    host.update(*gauge);
    EXPECT_SAME_DOUBLE(ammo, 2 * shown(kOuter, kAxisY) + shown(kCentre, kAxisY));
    EXPECT_SAME_DOUBLE(ammo, 2 * shown(kInner, kAxisY));
  }
}

TEST_F(AmmoCounterTest, NoStripMovesSideways) {
  for (const double ammo : {-kInf, -1.0, 0.0, 141.0, 350.0, 1000.0, kInf, kNaN}) {
    host.variables().set_f64(kOuterVariable, ammo);
    host.variables().set_f64(kInnerVariable, ammo);
    host.update(*gauge);
    for (const std::size_t index : {kOuter, kInner, kCentre}) EXPECT_SAME_DOUBLE(0.0, shown(index, kAxisX));
  }
  // One x callback serves all three strips.
  EXPECT_EQ(strip(kOuter)->value_callback_x, strip(kInner)->value_callback_x);
  EXPECT_EQ(strip(kOuter)->value_callback_x, strip(kCentre)->value_callback_x);
}

// The outer and centre strips each read their own element's variable, never
// the other's, though both name the outer guns' ammunition.
TEST_F(AmmoCounterTest, OuterAndCentreReadTheirOwnReferenceTo358) {
  ELEMENT_MOVING_IMAGE* outer = strip(kOuter);
  ELEMENT_MOVING_IMAGE* centre = strip(kCentre);
  module_var_set_f64(outer->source_var_y, 200.0);
  module_var_set_f64(centre->source_var_y, 350.0);
  EXPECT_SAME_DOUBLE(90.0, outer->value_callback_y(outer));
  EXPECT_SAME_DOUBLE(70.0, centre->value_callback_y(centre));
  module_var_set_f64(outer->source_var_y, 350.0);
  module_var_set_f64(centre->source_var_y, 200.0);
  EXPECT_SAME_DOUBLE(140.0, outer->value_callback_y(outer));
  EXPECT_SAME_DOUBLE(20.0, centre->value_callback_y(centre));
  EXPECT_TRUE(host.key_events().empty());
}

TEST_F(AmmoCounterTest, TooltipOnly) { expect_tooltip_only(host, *gauge, kHelpId); }

}  // namespace
}  // namespace conformance
