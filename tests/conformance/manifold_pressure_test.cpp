// "Manifold Pressure 0" and "Manifold Pressure 1": each needle clamps its
// engine's manifold pressure to 0..3811, the range of its calibration rows;
// the needle is the last element; a tooltip.
#include <array>

#include "engine/manifold_pressure.h"
#include "needle_family.h"

namespace conformance {
namespace {

using namespace velmar_tavrin::manifold_pressure;

constexpr auto kFamily = [] {
  std::array<NeedleMember, std::size(kMembers)> family{};
  for (std::size_t m = 0; m < family.size(); ++m)
    family[m] = {kMembers[m].position, kMembers[m].variable, kMembers[m].help_id, kMinimum, kMaximum};
  return family;
}();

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

constexpr auto kDials = [] {
  std::array<NeedleDialCase, std::size(kMembers)> dials{};
  for (std::size_t m = 0; m < dials.size(); ++m) dials[m] = {kFamily[m], kCases, kFamily};
  return dials;
}();

INSTANTIATE_TEST_SUITE_P(ManifoldPressures, NeedleDialTest, testing::ValuesIn(kDials), needle_dial_name);

class ManifoldPressureFamilyTest : public ModuleTest {};

TEST_F(ManifoldPressureFamilyTest, EachGaugeHasItsOwnRecords) {
  expect_members_own_their_records(host, load("Velmar_Tavrin"), kFamily);
}

// Nothing is drawn over the needle.
TEST_F(ManifoldPressureFamilyTest, NeedleIsDrawnLast) {
  panelhost::ModuleLibrary& module = load(velmar_tavrin::kModuleName);
  for (const NeedleMember& member : kFamily) {
    panelhost::GaugeInstance& gauge = host.install(module, velmar_tavrin::gauge_name(member.position));
    ASSERT_EQ(gauge.elements().size(), kNeedleIndex + 1);
    EXPECT_EQ(element_at<ELEMENT_NEEDLE>(gauge, kNeedleIndex)->header.child_list, nullptr);
  }
}

}  // namespace
}  // namespace conformance
