// Compasses. "Whiskey Compass": the card's x axis holds the compass heading
// to 0..30000, far past the card's own 0..360, and its y axis is always 0.
// "Radio Compass": the rose passes the radio compass bearing through,
// outside its table and NaN included.
#include "gauges/flight/radio_compass.h"
#include "gauges/flight/whiskey_compass.h"
#include "tests/conformance/value_cases.h"

namespace conformance {
namespace {

// Index 1 in the whiskey compass's chain is the card; its value slot 0 is the x axis that carries
// the heading, and slot 1 is the y axis.
constexpr std::size_t kCard = 1;
// In the radio compass chain, index 1 is the rose and index 2 is the symbol, which the test
// expects to stay at 0 whatever the bearing.
constexpr std::size_t kRose = 1, kSymbol = 2;

class WhiskeyCompassTest : public GaugeTest<velmar_tavrin::whiskey_compass::kPosition> {
 protected:
  ELEMENT_MOVING_IMAGE* card() const { return element<ELEMENT_MOVING_IMAGE>(kCard); }
};

TEST_F(WhiskeyCompassTest, CardHoldsTheHeadingToItsWideLimit) {
  // Each pair is an input heading and the x value expected: below 0 gives 0, above 30000 gives
  // 30000, and every NaN gives 0, while values between pass through bit for bit, so 400 stays 400
  // and -0.0 keeps its sign.
  const ValueCase cases[] = {
      {0.0, 0.0},            {-0.0, -0.0},            {below(0.0), 0.0},
      {-1.0, 0.0},           {-kInf, 0.0},            {kDenormal, kDenormal},
      {359.5, 359.5},        {360.0, 360.0},          {above(360.0), above(360.0)},
      {400.0, 400.0},        {30000.0, 30000.0},      {below(30000.0), below(30000.0)},
      {above(30000.0), 30000.0}, {30001.0, 30000.0},  {kInf, 30000.0},
      {kNaN, 0.0},           {kNegativeNaN, 0.0},     {kPayloadNaN, 0.0},
  };
  // The callback runs after each case and checks that the y slot still reads 0.
  expect_shown(host, *gauge, velmar_tavrin::whiskey_compass::kVariable, cases, kCard, 0,
               [&](const ValueCase&) { EXPECT_SAME_DOUBLE(0.0, gauge->values()[kCard].value[1]); });
}

TEST_F(WhiskeyCompassTest, EveryBitPatternFollowsTheClampRule) {
  // The expected result for each pattern fed to the x callback is clamp_rule with the same
  // 0..30000 limits as the table above.
  expect_every_pattern(card(), card()->value_callback_x, card()->source_var_x,
                       [](double x) { return clamp_rule(x, 0.0, 30000.0); });
}

TEST_F(WhiskeyCompassTest, CardNeverMovesUpOrDown) { expect_y_stays_at_zero(card()); }

TEST_F(WhiskeyCompassTest, TooltipOnly) { expect_tooltip_only(host, *gauge, velmar_tavrin::whiskey_compass::kHelpId); }

class RadioCompassTest : public GaugeTest<velmar_tavrin::radio_compass::kPosition> {
 protected:
  ELEMENT_NEEDLE* rose() const { return element<ELEMENT_NEEDLE>(kRose); }
};

TEST_F(RadioCompassTest, RosePassesTheBearingThrough) {
  // Values past 360, both infinities, the largest doubles, a denormal and three kinds of NaN must
  // all come back unchanged.
  const double inputs[] = {0.0,   -0.0, 90.0,  180.0, 270.0,        359.0,        359.5,     360.0,
                           -10.0, kMax, -kMax, kInf,  -kInf,        kDenormal,    kNaN,      kPayloadNaN,
                           kNegativeNaN};
  for (const double input : inputs) {
    SCOPED_TRACE(testing::Message() << "input " << input);
    EXPECT_SAME_DOUBLE(input, shown(host, *gauge, velmar_tavrin::radio_compass::kVariable, input, kRose));
    EXPECT_SAME_DOUBLE(0.0, gauge->values()[kSymbol].value[0]);
  }
}

TEST_F(RadioCompassTest, EveryQuietBitPatternPassesThrough) {
  // The identity is the expected result, checked only over quiet patterns as the flag asks.
  expect_every_pattern(rose(), [](double x) { return x; }, /*quiet_only=*/true);
}

TEST_F(RadioCompassTest, TooltipOnly) { expect_tooltip_only(host, *gauge, velmar_tavrin::radio_compass::kHelpId); }

}  // namespace
}  // namespace conformance
