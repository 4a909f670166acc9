// "Fuel Pressure 0/1" and "Oil Pressure 0/1": each needle clamps its own host
// variable to 0..F, F being 6144 for the fuel pair and 20480 for the oil
// pair; the needle is the last element; a tooltip with the pair's help id.
#include <span>

#include "gauges/engine/pressures.h"
#include "tests/conformance/needle_family.h"

namespace conformance {
namespace {

using namespace velmar_tavrin::pressures;

// Help id and full scale are the pair's.
constexpr auto kFamily = needle_family(kMembers, [](const Member& m) {
  return NeedleMember{m.position, m.variable, m.pair.help_id, kMinimum, m.pair.full_scale};
});

constexpr ClampCase kFuelCases[] = {
    {-kInf, 0.0},                {-1.0, 0.0},                 {-kDenormal, 0.0},
    {-0.0, -0.0},                {0.0, 0.0},                  {kDenormal, kDenormal},
    {3072.0, 3072.0},            {6143.999999999999, 6143.999999999999},
    {6144.0, 6144.0},            {6144.000000000001, 6144.0}, {20480.0, 6144.0},
    {kInf, 6144.0},              {kNaN, 0.0},                 {-kNaN, 0.0},
};

// The fuel pair's full scale is no limit here.
constexpr ClampCase kOilCases[] = {
    {-kInf, 0.0},                {-1.0, 0.0},                 {-kDenormal, 0.0},
    {-0.0, -0.0},                {0.0, 0.0},                  {kDenormal, kDenormal},
    {6144.0, 6144.0},            {6144.000000000001, 6144.000000000001},
    {20479.999999999996, 20479.999999999996},                 {20480.0, 20480.0},
    {20480.000000000004, 20480.0},                            {1.0e300, 20480.0},
    {kInf, 20480.0},             {kNaN, 0.0},                 {-kNaN, 0.0},
};

constexpr auto kDials = needle_dials(kFamily, [](const NeedleMember& m) {
  return m.help_id == kFuel.help_id ? std::span<const ClampCase>(kFuelCases) : kOilCases;
});

INSTANTIATE_TEST_SUITE_P(Pressures, NeedleDialTest, testing::ValuesIn(kDials), needle_dial_name);

TEST(PressureFamilyTest, EachGaugeHasItsOwnRecords) { expect_members_own_their_records(kFamily); }

// Nothing is drawn over the needle.
TEST(PressureFamilyTest, NeedleIsDrawnLast) { expect_needle_drawn_last(kFamily); }

}  // namespace
}  // namespace conformance
