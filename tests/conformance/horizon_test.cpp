// "Artificial Horizon": the sprite's y axis holds the pitch to -42..42; its
// rotation axis shows the bank as it is; its x axis never moves. The bezel and the sprite answer failure 8.
#include "gauges/flight/horizon.h"
#include "tests/conformance/value_cases.h"

namespace conformance {
namespace {

using namespace velmar_tavrin::horizon;

constexpr std::size_t kBezel = 0, kPicture = 1, kSymbol = 2;
constexpr std::size_t kX = 0, kY = 1, kRotation = 2;

class HorizonTest : public GaugeTest<kPosition> {
 protected:
  ELEMENT_SPRITE* picture() const { return element<ELEMENT_SPRITE>(kPicture); }
};

TEST_F(HorizonTest, PitchIsHeldToItsLimits) {
  const ValueCase cases[] = {
      {42.0, 42.0},          {above(42.0), 42.0},     {below(42.0), below(42.0)},
      {90.0, 42.0},          {kInf, 42.0},
      {-42.0, -42.0},        {below(-42.0), -42.0},   {above(-42.0), above(-42.0)},
      {-90.0, -42.0},        {-kInf, -42.0},
      {kNaN, -42.0},         {kNegativeNaN, -42.0},   {kPayloadNaN, -42.0},
      {0.0, 0.0},            {-0.0, -0.0},            {12.5, 12.5},
  };
  host.variables().set_f64(kBankVariable, 30.0);
  expect_shown(host, *gauge, kPitchVariable, cases, kPicture, kY, [&](const ValueCase&) {
    EXPECT_SAME_DOUBLE(30.0, gauge->values()[kPicture].value[kRotation]);
    EXPECT_SAME_DOUBLE(0.0, gauge->values()[kPicture].value[kX]);
  });
}

TEST_F(HorizonTest, EveryBitPatternOfThePitchFollowsTheClampRule) {
  expect_every_pattern(picture(), picture()->value_callback_y, picture()->source_var_y,
                       [](double x) { return clamp_rule(x, -42.0, 42.0); });
}

// The pitch callback reads the y variable only, whatever the other axes hold.
TEST_F(HorizonTest, PitchCallbackReadsItsOwnAxisOnly) {
  ELEMENT_SPRITE* sprite = picture();
  module_var_set_f64(sprite->source_var_x, 99.0);
  module_var_set_f64(sprite->source_var_rotation, kNaN);
  module_var_set_f64(sprite->source_var_y, 7.75);
  EXPECT_SAME_DOUBLE(7.75, sprite->value_callback_y(sprite));
  module_var_set_f64(sprite->source_var_y, -100.0);
  EXPECT_SAME_DOUBLE(-42.0, sprite->value_callback_y(sprite));
}

// No limit and no callback: the bank reaches the host bit for bit; the
// reversed sign is the rotation scale's, applied when drawing.
TEST_F(HorizonTest, BankReachesTheHostUnchanged) {
  const double inputs[] = {0.0, -0.0, 0.5, -3.0, 400.0, kMax, kInf, -kInf, kPayloadNaN, kNegativeNaN, kDenormal};
  host.variables().set_f64(kPitchVariable, 5.0);
  for (const double input : inputs) {
    SCOPED_TRACE(testing::Message() << "input " << input);
    EXPECT_SAME_DOUBLE(input, shown(host, *gauge, kBankVariable, input, kPicture, kRotation));
    EXPECT_SAME_DOUBLE(5.0, gauge->values()[kPicture].value[kY]);
  }
  EXPECT_EQ(picture()->value_callback_rotation, nullptr);
  EXPECT_SAME_DOUBLE(kBankScale, picture()->scale_rotation);
}

TEST_F(HorizonTest, BezelAndPictureShareTheOneFailureRow) {
  const FAILURE_RECORD* table = gauge->elements()[kBezel].element->failure_table;
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(gauge->elements()[kPicture].element->failure_table, table);
  EXPECT_EQ(gauge->elements()[kSymbol].element->failure_table, nullptr);
  EXPECT_EQ(table[0].key, kFailureKey);
  EXPECT_EQ(table[0].action, kFailureAction);
  EXPECT_EQ(table[1].key, 0u);
}

TEST_F(HorizonTest, TooltipOnly) { expect_tooltip_only(host, *gauge, kHelpId); }

}  // namespace
}  // namespace conformance
