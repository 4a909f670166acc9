// What the needle dial families of Velmar_Tavrin (tachometers, temperatures,
// manifold and fuel and oil pressures) share in their tests: gauges built
// alike from one definition, one per member, each a needle that clamps its
// own host variable under a tooltip. A family's test file states its members
// and cases, builds its dials with needle_family and needle_dials, and
// instantiates the shared suite, NeedleDialTest, with them.
#pragma once

#include <array>
#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "tests/conformance/value_cases.h"
#include "gauges/velmar_tavrin.h"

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

// A family's members as the tests see them, one per entry of the gauges'
// member table: `member` maps an entry to its NeedleMember.
template <typename Entry, std::size_t N, typename Member>
constexpr std::array<NeedleMember, N> needle_family(const Entry (&entries)[N], Member member) {
  std::array<NeedleMember, N> family{};
  for (std::size_t m = 0; m < N; ++m) family[m] = member(entries[m]);
  return family;
}

// The usual member table: every entry has its position, variable and help
// id, and the whole family clamps to one range.
template <typename Entry, std::size_t N>
constexpr std::array<NeedleMember, N> needle_family(const Entry (&entries)[N], double minimum, double maximum) {
  return needle_family(entries, [=](const Entry& e) {
    return NeedleMember{e.position, e.variable, e.help_id, minimum, maximum};
  });
}

// Every member of a family with the cases `cases_of` gives it.
template <std::size_t N, std::invocable<const NeedleMember&> CasesOf>
constexpr std::array<NeedleDialCase, N> needle_dials(const std::array<NeedleMember, N>& family, CasesOf cases_of) {
  std::array<NeedleDialCase, N> dials{};
  for (std::size_t m = 0; m < N; ++m) dials[m] = {family[m], cases_of(family[m]), family};
  return dials;
}

// Every member of a family with the same cases.
template <std::size_t N>
constexpr std::array<NeedleDialCase, N> needle_dials(const std::array<NeedleMember, N>& family,
                                                     std::span<const ClampCase> cases) {
  return needle_dials(family, [=](const NeedleMember&) { return cases; });
}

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
// rows, as the host needs to write into them per gauge. On a host of its own.
void expect_members_own_their_records(std::span<const NeedleMember> family);

// Nothing is drawn over any member's needle: it is the last element.
void expect_needle_drawn_last(std::span<const NeedleMember> family);

}  // namespace conformance
