// "Fuel Pressure 0/1" and "Oil Pressure 0/1": each needle clamps its own host
// variable to 0..F, F being 6144 for the fuel pair and 20480 for the oil
// pair; the needle is the last element; a tooltip with the pair's help id.
#include <array>
#include <span>

#include "engine/pressures.h"
#include "needle_family.h"

namespace conformance {
namespace {

using namespace velmar_tavrin::pressures;

constexpr auto kFamily = [] {
  std::array<NeedleMember, std::size(kMembers)> family{};
  for (std::size_t m = 0; m < family.size(); ++m)
    family[m] = {kMembers[m].position, kMembers[m].variable, kMembers[m].pair.help_id, kMinimum,
                 kMembers[m].pair.full_scale};
  return family;
}();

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

constexpr auto kDials = [] {
  std::array<NeedleDialCase, std::size(kMembers)> dials{};
  for (std::size_t m = 0; m < dials.size(); ++m) {
    const bool fuel = kMembers[m].pair.help_id == kFuel.help_id;
    dials[m] = {kFamily[m], fuel ? std::span<const ClampCase>(kFuelCases) : kOilCases, kFamily};
  }
  return dials;
}();

INSTANTIATE_TEST_SUITE_P(Pressures, NeedleDialTest, testing::ValuesIn(kDials), needle_dial_name);

class PressureFamilyTest : public ModuleTest {};

TEST_F(PressureFamilyTest, EachGaugeHasItsOwnRecords) {
  expect_members_own_their_records(host, load("Velmar_Tavrin"), kFamily);
}

// Nothing is drawn over the needle.
TEST_F(PressureFamilyTest, NeedleIsDrawnLast) {
  panelhost::ModuleLibrary& module = load(velmar_tavrin::kModuleName);
  for (const NeedleMember& member : kFamily) {
    panelhost::GaugeInstance& gauge = host.install(module, velmar_tavrin::gauge_name(member.position));
    ASSERT_EQ(gauge.elements().size(), kNeedleIndex + 1);
    EXPECT_EQ(element_at<ELEMENT_NEEDLE>(gauge, kNeedleIndex)->header.child_list, nullptr);
  }
}

}  // namespace
}  // namespace conformance
