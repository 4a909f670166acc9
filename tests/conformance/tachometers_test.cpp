// "Tachometer 0" and "Tachometer 1": each needle clamps its engine's rpm to
// 0..4000, which lets 3500..4000 past the last calibration row; a tooltip.
#include <cmath>

#include "gauges/engine/tachometers.h"
#include "tests/conformance/needle_family.h"

namespace conformance {
namespace {

using namespace velmar_tavrin::tachometers;

constexpr auto kFamily = needle_family(kMembers, kMinimum, kMaximum);

// Maximum first, NaN to the minimum; a value at or between the bounds comes
// back unchanged, the sign of zero and denormals included.
constexpr ClampCase kCases[] = {
    // below and at the minimum
    {-kInf, 0.0},                {-1.0e300, 0.0},             {-50.0, 0.0},
    {-kDenormal, 0.0},           {-0.0, -0.0},                {0.0, 0.0},
    {kDenormal, kDenormal},      {kLargestDenormal, kLargestDenormal},
    // on the calibration rows
    {600.0, 600.0},              {1000.0, 1000.0},            {2400.0, 2400.0},
    {3500.0, 3500.0},
    // past the last row, still inside the clamp
    {3500.0000000000005, 3500.0000000000005},                 {3800.0, 3800.0},
    {3999.9999999999995, 3999.9999999999995},
    // at and past the maximum
    {4000.0, 4000.0},            {4000.0000000000005, 4000.0},   {1.0e300, 4000.0},
    {kInf, 4000.0},
    // NaN of either sign
    {kNaN, 0.0},                 {-kNaN, 0.0},
};

constexpr auto kDials = needle_dials(kFamily, kCases);

INSTANTIATE_TEST_SUITE_P(Tachometers, NeedleDialTest, testing::ValuesIn(kDials), needle_dial_name);

TEST(TachometerFamilyTest, EachTachometerHasItsOwnRecords) { expect_members_own_their_records(kFamily); }

// The one picture both share is the dial; needles and overlays are each
// tachometer's own resources.
TEST(TachometerFamilyTest, BothShareTheDialAndNothingElse) {
  panelhost::PanelHost host;
  panelhost::ModuleLibrary& module = host.load(module_path(velmar_tavrin::kModuleName));
  panelhost::GaugeInstance& first = host.install(module, velmar_tavrin::gauge_name(kMembers[0].position));
  panelhost::GaugeInstance& second = host.install(module, velmar_tavrin::gauge_name(kMembers[1].position));
  ASSERT_EQ(first.elements().size(), second.elements().size());
  EXPECT_EQ(first.elements()[0].element->bitmap_id, second.elements()[0].element->bitmap_id);
  for (std::size_t i = 1; i < first.elements().size(); ++i)
    EXPECT_NE(first.elements()[i].element->bitmap_id, second.elements()[i].element->bitmap_id) << i;
}

}  // namespace
}  // namespace conformance
