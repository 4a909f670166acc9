// The shared suite of the needle dial families: each member's needle clamps
// its own variable, every 64-bit pattern lands on the clamp rule, and the
// gauge answers the mouse with a tooltip only.
#include "tests/conformance/needle_family.h"

#include <cctype>
#include <vector>

namespace conformance {

void NeedleDialTest::SetUp() {
  gauge = &install(velmar_tavrin::kModuleName, velmar_tavrin::gauge_name(member().position));
}

std::string needle_dial_name(const testing::TestParamInfo<NeedleDialCase>& info) {
  std::string name = velmar_tavrin::gauge_name(info.param.member.position);
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

// Sets every variable of the family high, then the member's own to each
// case's input, and checks the needle's value after a host update.
TEST_P(NeedleDialTest, NeedleClampsItsOwnVariable) {
  for (const ClampCase& c : GetParam().cases) {
    SCOPED_TRACE(testing::Message() << "input " << c.input << " (" << std::hexfloat << c.input << ")");
    for (const NeedleMember& other : GetParam().family) host.variables().set_f64(other.variable, 1.0e9);
    host.variables().set_f64(member().variable, c.input);
    host.update(*gauge);
    EXPECT_SAME_DOUBLE(c.expected, gauge->values()[kNeedleIndex].value[0]);
  }
}

// The callback called straight with its own element: NaNs of every payload,
// infinities, denormals and both zeros all land on the clamp rule.
TEST_P(NeedleDialTest, EveryBitPatternFollowsTheClampRule) {
  ELEMENT_NEEDLE* const own = needle();
  const double minimum = member().minimum;
  const double maximum = member().maximum;
  expect_every_pattern(own, [&](double x) { return clamp_rule(x, minimum, maximum); });
}

TEST_P(NeedleDialTest, TooltipOnly) { expect_tooltip_only(host, *gauge, member().help_id); }

void expect_members_own_their_records(std::span<const NeedleMember> family) {
  panelhost::PanelHost host;
  panelhost::ModuleLibrary& module = host.load(module_path(velmar_tavrin::kModuleName));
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

void expect_needle_drawn_last(std::span<const NeedleMember> family) {
  panelhost::PanelHost host;
  panelhost::ModuleLibrary& module = host.load(module_path(velmar_tavrin::kModuleName));
  for (const NeedleMember& member : family) {
    panelhost::GaugeInstance& gauge = host.install(module, velmar_tavrin::gauge_name(member.position));
    ASSERT_EQ(gauge.elements().size(), kNeedleIndex + 1);
    EXPECT_EQ(element_at<ELEMENT_NEEDLE>(gauge, kNeedleIndex)->header.child_list, nullptr);
  }
}

}  // namespace conformance
