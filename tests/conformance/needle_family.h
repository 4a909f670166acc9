// What the needle families of Velmar_Tavrin share in their tests: gauges
// built alike, one per member, each a needle that clamps its own host
// variable. A family's test names its members, bounds and cases; the checks
// below run them for one member at a time.
#pragma once

#include <bit>
#include <cctype>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "module_fixture.h"
#include "velmar_tavrin.h"

namespace conformance {

inline constexpr double kInf = std::numeric_limits<double>::infinity();
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kDenormal = std::numeric_limits<double>::denorm_min();
inline constexpr double kLargestDenormal = std::bit_cast<double>(std::uint64_t{0x000FFFFFFFFFFFFF});

struct ClampCase {
  double input;
  double expected;
};

// One member as its test sees it: the gauge, the variable its needle
// follows, its bounds.
struct NeedleMember {
  velmar_tavrin::Position position;
  std::uint32_t variable;
  std::uint32_t help_id;
  double minimum;
  double maximum;
};

// "Tachometer_0": a test name part from the gauge's name literal.
inline std::string test_name(velmar_tavrin::Position position) {
  std::string name = velmar_tavrin::gauge_name(position);
  for (char& c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)))) c = '_';
  return name;
}

// The element index of the needle in each family's chain: just above the dial.
inline constexpr std::size_t kNeedleIndex = 1;

// Sets every variable of the family to `others`, then the member's own to
// each case's input, and checks the needle's value after a host update.
inline void expect_clamps_own_variable(panelhost::PanelHost& host, panelhost::GaugeInstance& gauge,
                                       const NeedleMember& member, std::span<const NeedleMember> family,
                                       std::span<const ClampCase> cases) {
  for (const ClampCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "input " << c.input << " (" << std::hexfloat << c.input << ")");
    for (const NeedleMember& other : family) host.variables().set_f64(other.variable, 1.0e9);
    host.variables().set_f64(member.variable, c.input);
    host.update(gauge);
    EXPECT_SAME_DOUBLE(c.expected, gauge.values()[kNeedleIndex].value[0]);
  }
}

// Every sign and exponent with the extreme and middle mantissas, through the
// callback called straight with its own element: NaNs of every payload,
// infinities, denormals and both zeros all land on the clamp rule.
inline void expect_every_bit_pattern_clamps(ELEMENT_NEEDLE* needle, double minimum, double maximum) {
  const std::uint64_t mantissas[] = {0, 1, 0x8000000000000, 0xFFFFFFFFFFFFF};
  for (std::uint64_t sign = 0; sign < 2; ++sign)
    for (std::uint64_t exponent = 0; exponent < 2048; ++exponent)
      for (const std::uint64_t mantissa : mantissas) {
        const double input = std::bit_cast<double>(sign << 63 | exponent << 52 | mantissa);
        module_var_set_f64(needle->source_var, input);
        const double result = needle->value_callback(needle);
        const double expected = input > maximum ? maximum : (input >= minimum ? input : minimum);
        ASSERT_EQ(bits(expected), bits(result)) << std::hexfloat << input;
      }
}

// A tooltip and nothing else: the parent carries the help id, no row has a
// handler, and a click anywhere is not taken.
inline void expect_tooltip_only(panelhost::PanelHost& host, panelhost::GaugeInstance& gauge, std::uint32_t help_id) {
  const std::span<MOUSERECT> rows = gauge.mouse_rows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].kind, MOUSE_RECT_PARENT);
  EXPECT_EQ(rows[0].help_id, help_id);
  for (const MOUSERECT& row : rows) EXPECT_EQ(row.handler, nullptr);
  for (const PIXPOINT point : {PIXPOINT{0, 0}, PIXPOINT{64, 64}, PIXPOINT{127, 127}})
    EXPECT_FALSE(host.mouse(gauge, point, MOUSE_LEFTSINGLE).handled);
  EXPECT_TRUE(host.key_events().empty());
}

// Each member is its own set of records: its own callback function, its own
// empty failure table (shared by its dial and needle), its own calibration
// rows, as the host needs to write into them per gauge.
inline void expect_members_own_their_records(panelhost::PanelHost& host, panelhost::ModuleLibrary& module,
                                             std::span<const NeedleMember> family) {
  std::vector<NEEDLE_CALLBACK> callbacks;
  std::vector<const FAILURE_RECORD*> failure_tables;
  std::vector<const NONLINEARITY*> tables;
  for (const NeedleMember& member : family) {
    SCOPED_TRACE(velmar_tavrin::gauge_name(member.position));
    panelhost::GaugeInstance& gauge = host.install(module, velmar_tavrin::gauge_name(member.position));
    const auto* dial = element_at<ELEMENT_STATIC_IMAGE>(gauge, 0);
    const auto* needle = element_at<ELEMENT_NEEDLE>(gauge, kNeedleIndex);
    ASSERT_NE(dial->header.failure_table, nullptr);
    EXPECT_EQ(dial->header.failure_table, needle->header.failure_table);
    EXPECT_EQ(dial->header.failure_table[0].key, 0u);
    for (std::size_t i = kNeedleIndex + 1; i < gauge.elements().size(); ++i)
      EXPECT_EQ(gauge.elements()[i].element->failure_table, nullptr) << "overlay " << i;
    callbacks.push_back(needle->value_callback);
    failure_tables.push_back(dial->header.failure_table);
    tables.push_back(needle->nonlinearity);
  }
  const auto expect_distinct = [](const auto& seen, const char* what) {
    for (std::size_t i = 0; i < seen.size(); ++i)
      for (std::size_t j = i + 1; j < seen.size(); ++j) EXPECT_NE(seen[i], seen[j]) << what << ' ' << i << ", " << j;
  };
  expect_distinct(callbacks, "callbacks");
  expect_distinct(failure_tables, "failure tables");
  expect_distinct(tables, "calibration rows");
}

}  // namespace conformance
