// Compasses. "Whiskey Compass": the card's x axis holds host variable 83 to
// 0..30000, far past the card's own 0..360, and its y axis is always 0.
// "Radio Compass": the rose passes host variable 84 through, outside its
// table and NaN included.
#include "flight/radio_compass.h"
#include "flight/whiskey_compass.h"
#include "value_cases.h"

namespace conformance {
namespace {

constexpr std::size_t kCard = 1;
constexpr std::size_t kRose = 1, kSymbol = 2;

class WhiskeyCompassTest : public ModuleTest {
 protected:
  void SetUp() override {
    gauge = &install(velmar_tavrin::kModuleName, velmar_tavrin::gauge_name(velmar_tavrin::whiskey_compass::kPosition));
  }
  ELEMENT_MOVING_IMAGE* card() const { return element_at<ELEMENT_MOVING_IMAGE>(*gauge, kCard); }
  panelhost::GaugeInstance* gauge = nullptr;
};

TEST_F(WhiskeyCompassTest, CardHoldsTheHeadingToItsWideLimit) {
  const ValueCase cases[] = {
      {0.0, 0.0},            {-0.0, -0.0},            {below(0.0), 0.0},
      {-1.0, 0.0},           {-kInf, 0.0},            {kDenormal, kDenormal},
      {359.5, 359.5},        {360.0, 360.0},          {above(360.0), above(360.0)},
      {400.0, 400.0},        {30000.0, 30000.0},      {below(30000.0), below(30000.0)},
      {above(30000.0), 30000.0}, {30001.0, 30000.0},  {kInf, 30000.0},
      {kNaN, 0.0},           {kNegativeNaN, 0.0},     {kPayloadNaN, 0.0},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "input " << c.input);
    EXPECT_SAME_DOUBLE(c.expected, shown(host, *gauge, velmar_tavrin::whiskey_compass::kVariable, c.input, kCard, 0));
    EXPECT_SAME_DOUBLE(0.0, gauge->values()[kCard].value[1]);
  }
}

TEST_F(WhiskeyCompassTest, EveryBitPatternFollowsTheClampRule) {
  expect_every_pattern(card(), card()->value_callback_x, card()->source_var_x,
                       [](double x) { return clamp_rule(x, 0.0, 30000.0); });
}

// The y callback reads nothing: whatever its record holds, it returns +0.
TEST_F(WhiskeyCompassTest, CardNeverMovesUpOrDown) {
  ELEMENT_MOVING_IMAGE* moving = card();
  for (const double input : {kNaN, -1.0, 5.0, kInf}) {
    module_var_set_f64(moving->source_var_x, input);
    module_var_set_f64(moving->source_var_y, input);
    EXPECT_SAME_DOUBLE(0.0, moving->value_callback_y(moving));
  }
}

TEST_F(WhiskeyCompassTest, TooltipOnly) { expect_tooltip_only(host, *gauge, velmar_tavrin::whiskey_compass::kHelpId); }

class RadioCompassTest : public ModuleTest {
 protected:
  void SetUp() override {
    gauge = &install(velmar_tavrin::kModuleName, velmar_tavrin::gauge_name(velmar_tavrin::radio_compass::kPosition));
  }
  ELEMENT_NEEDLE* rose() const { return element_at<ELEMENT_NEEDLE>(*gauge, kRose); }
  panelhost::GaugeInstance* gauge = nullptr;
};

TEST_F(RadioCompassTest, RosePassesTheBearingThrough) {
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
  expect_every_pattern(rose(), rose()->value_callback, rose()->source_var, [](double x) { return x; },
                       /*quiet_only=*/true);
}

TEST_F(RadioCompassTest, TooltipOnly) { expect_tooltip_only(host, *gauge, velmar_tavrin::radio_compass::kHelpId); }

}  // namespace
}  // namespace conformance
