// "Manifold Pressure 0" and "Manifold Pressure 1": each needle clamps its
// engine's manifold pressure to 0..3811, the range of its calibration rows;
// the needle is the last element; a tooltip.

#include "gauges/engine/manifold_pressure.h"
#include "tests/conformance/needle_family.h"

namespace conformance {
namespace {

using namespace velmar_tavrin::manifold_pressure;

constexpr auto kFamily = needle_family(kMembers, kMinimum, kMaximum);

constexpr ClampCase kCases[] = {
    // below and at the minimum
    {-kInf, 0.0},                {-1.0, 0.0},                 {-kDenormal, 0.0},
    {-0.0, -0.0},                {0.0, 0.0},                  {kDenormal, kDenormal},
    {kLargestDenormal, kLargestDenormal},
    // below the printed scale, on its start, inside it
    {635.0, 635.0},              {1270.0, 1270.0},            {2540.0, 2540.0},
    // at and past the maximum
    {3810.9999999999995, 3810.9999999999995},                 {3811.0, 3811.0},
    {3811.0000000000005, 3811.0},                             {1.0e300, 3811.0},
    {kInf, 3811.0},
    // NaN of either sign
    {kNaN, 0.0},                 {-kNaN, 0.0},
};

constexpr auto kDials = needle_dials(kFamily, kCases);

INSTANTIATE_TEST_SUITE_P(ManifoldPressures, NeedleDialTest, testing::ValuesIn(kDials), needle_dial_name);

TEST(ManifoldPressureFamilyTest, EachGaugeHasItsOwnRecords) { expect_members_own_their_records(kFamily); }

// Nothing is drawn over the needle.
TEST(ManifoldPressureFamilyTest, NeedleIsDrawnLast) { expect_needle_drawn_last(kFamily); }

}  // namespace
}  // namespace conformance
