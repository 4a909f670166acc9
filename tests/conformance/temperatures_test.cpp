// "Radiator Temp 0/1" and "Oil Temp 0/1": each needle clamps its own host
// variable to 492..708, so zero, negative values, NaN and minus infinity all
// rest on 492, the scale's first mark; a tooltip.

#include "gauges/engine/temperatures.h"
#include "tests/conformance/needle_family.h"

namespace conformance {
namespace {

using namespace velmar_tavrin::temperatures;

constexpr auto kFamily = needle_family(kMembers, kMinimum, kMaximum);

// The minimum is 492, not 0: everything below it, NaN included, gives 492.
constexpr ClampCase kCases[] = {
    // below the minimum
    {-kInf, 492.0},              {-1.0, 492.0},               {-kDenormal, 492.0},
    {-0.0, 492.0},               {0.0, 492.0},                {kDenormal, 492.0},
    {kLargestDenormal, 492.0},   {491.9, 492.0},              {491.99999999999994, 492.0},
    // at and between the bounds
    {492.0, 492.0},              {492.00000000000006, 492.00000000000006},
    {600.0, 600.0},              {707.9999999999999, 707.9999999999999},
    {708.0, 708.0},
    // past the maximum
    {708.0000000000001, 708.0},  {1.0e300, 708.0},            {kInf, 708.0},
    // NaN of either sign
    {kNaN, 492.0},               {-kNaN, 492.0},
};

constexpr auto kDials = needle_dials(kFamily, kCases);

INSTANTIATE_TEST_SUITE_P(Temperatures, NeedleDialTest, testing::ValuesIn(kDials), needle_dial_name);

TEST(TemperatureFamilyTest, EachGaugeHasItsOwnRecords) { expect_members_own_their_records(kFamily); }

}  // namespace
}  // namespace conformance
