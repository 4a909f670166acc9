// "Fuel Warning - Left" and "Fuel Warning - Right": both lamps show the fuel
// warning variable truncated to a whole number, always the same picture; a
// tooltip and no click areas.
#include <limits>

#include "gauges/controls/fuel_warnings.h"
#include "tests/conformance/module_fixture.h"
#include "tests/conformance/value_cases.h"

namespace conformance {
namespace {

namespace warnings = velmar_tavrin::fuel_warnings;
using warnings::kLamps;


using FuelWarningsTest = MembersTest<kLamps>;

struct LampCase {
  double warning;
  double picture;
};

// Beyond the lit picture the value is passed on as computed: the host decides.
constexpr LampCase kCases[] = {
    {0.0, 0.0},   {-0.0, 0.0},  {1.0, 1.0},  {0.9, 0.0},           {1.5, 1.0},
    {kNaN, 0.0},  {-kNaN, 0.0}, {2.0, 2.0},  {-1.0, 4294967295.0}, {4294967296.0, 0.0},
    {kInf, 0.0},  {-kInf, 0.0}, {9223372036854775808.0, 0.0},      {-0.9, 0.0},
};

TEST_F(FuelWarningsTest, BothLampsShowTheVariableTruncated) {
  for (const LampCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << "warning " << c.warning);
    host.variables().set_f64(warnings::kWarningVariable, c.warning);
    for (panelhost::GaugeInstance* gauge : gauges) {
      host.update(*gauge);
      EXPECT_SAME_DOUBLE(c.picture, gauge->values()[1].value[0]);
    }
  }
}

TEST_F(FuelWarningsTest, IntegerCodedOneLeavesTheLampsDark) {
  host.variables().set_u32(warnings::kWarningVariable, 1);
  for (panelhost::GaugeInstance* gauge : gauges) {
    host.update(*gauge);
    EXPECT_SAME_DOUBLE(0.0, gauge->values()[1].value[0]);
  }
}

TEST_F(FuelWarningsTest, LampsHaveNoClickAreas) {
  for (panelhost::GaugeInstance* gauge : gauges) {
    for (const PIXPOINT point : {PIXPOINT{0, 0}, PIXPOINT{16, 16}, PIXPOINT{31, 31}}) {
      const panelhost::MouseOutcome outcome = host.mouse(*gauge, point, MOUSE_LEFTSINGLE);
      EXPECT_FALSE(outcome.handled);
      EXPECT_TRUE(outcome.key_events.empty());
    }
  }
  EXPECT_TRUE(host.key_events().empty());
}

}  // namespace
}  // namespace conformance
