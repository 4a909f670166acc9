// What the needle dial families of Velmar_Tavrin (tachometers, temperatures,
// manifold and fuel and oil pressures) share in their tests: gauges built
// alike from one definition, one per member, each a needle that clamps its
// own host variable under a tooltip. A family's test file states its members
// and cases and instantiates the shared suite, NeedleDialTest, with them.
#pragma once

#include <bit>
#include <cstdint>
#include <span>
#include <string>

#include "value_cases.h"
#include "velmar_tavrin.h"

namespace conformance {

inline constexpr double kLargestDenormal = std::bit_cast<double>(std::uint64_t{0x000FFFFFFFFFFFFF});

using ClampCase = ValueCase;

// One member as its test sees it: the gauge, the variable its needle
// follows, its bounds.
struct NeedleMember {
  velmar_tavrin::Position position;
  std::uint32_t variable;
  std::uint32_t help_id;
  double minimum;
  double maximum;
};

// A member, the cases its needle must pass, and the family it belongs to
// (whose other variables must not move it).
struct NeedleDialCase {
  NeedleMember member;
  std::span<const ClampCase> cases;
  std::span<const NeedleMember> family;
};

// The element index of the needle in each family's chain: just above the dial.
inline constexpr std::size_t kNeedleIndex = 1;

// Installs the member's gauge; the suite's tests are in needle_family.cpp.
class NeedleDialTest : public ModuleTest, public testing::WithParamInterface<NeedleDialCase> {
 protected:
  void SetUp() override;
  const NeedleMember& member() const { return GetParam().member; }
  ELEMENT_NEEDLE* needle() const { return element_at<ELEMENT_NEEDLE>(*gauge, kNeedleIndex); }
  panelhost::GaugeInstance* gauge = nullptr;
};

// "Tachometer_0": the test name of a member, from its gauge's name literal.
std::string needle_dial_name(const testing::TestParamInfo<NeedleDialCase>& info);

// Each member is its own set of records: its own callback function, its own
// empty failure table (shared by its dial and needle), its own calibration
// rows, as the host needs to write into them per gauge.
void expect_members_own_their_records(panelhost::PanelHost& host, panelhost::ModuleLibrary& module,
                                      std::span<const NeedleMember> family);

}  // namespace conformance
