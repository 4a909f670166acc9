// How the host evaluates a gauge on each update: elements in drawing order,
// each axis's variable refreshed before its callback is called with the
// element, and the variable's own value where an axis has no callback.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/module_files.h"
#include "host/panel_host.h"

namespace {

struct Expected {
  std::size_t element;
  std::size_t axis;
  double value;
};

TEST(Evaluation, FollowsTheDrawingOrderAndRefreshesBeforeEachCallback) {
  panelhost::PanelHost host;
  panelhost::GaugeInstance& gauge = host.install(host.load(test_support::module_path("evaluation_fixture")), "Evaluation");
  // Drawing order: root, needle, icon (the needle's child), moving image, sprite, slider.
  const ELEMENT_KIND kinds[] = {ELEMENT_KIND_STATIC_IMAGE, ELEMENT_KIND_NEEDLE, ELEMENT_KIND_ICON,
                                ELEMENT_KIND_MOVING_IMAGE, ELEMENT_KIND_SPRITE, ELEMENT_KIND_SLIDER};
  ASSERT_EQ(gauge.elements().size(), std::size(kinds));
  for (std::size_t i = 0; i < std::size(kinds); ++i) EXPECT_EQ(gauge.elements()[i].element->kind, kinds[i]);

  host.variables().set_f64(10, 0.5);
  host.variables().set_f64(11, 0.25);
  host.variables().set_f64(12, 7.5);
  host.variables().set_f64(13, 0.125);
  host.variables().set_f64(15, 0.75);
  host.variables().set_u32(14, 7);
  host.update(gauge);
  // Callbacks numbered in the order they ran, each plus what it saw.
  const Expected first[] = {
      {1, 0, 1000.5},   // needle: variable 10 refreshed before its callback
      {2, 0, 2000.0},   // icon, token 0: exactly what its callback returns
      {3, 0, 3000.25},  // moving image x
      {3, 1, 7.5},      // moving image y: no callback, the variable unchanged
      {4, 0, 4000.125}, // sprite x, y, rotation in turn; y has token 0
      {4, 1, 5000.0},
      {4, 2, 6000.75},
      {5, 0, 0.0},      // slider x: token 0, no callback
      {5, 1, 7.0},      // slider y: an integer-coded variable, as its number
  };
  for (const Expected& e : first) {
    SCOPED_TRACE(testing::Message() << "element " << e.element << " axis " << e.axis);
    EXPECT_EQ(gauge.values()[e.element].value[e.axis], e.value);
  }
  // The host keeps the value in the element record too.
  EXPECT_EQ(reinterpret_cast<ELEMENT_NEEDLE*>(gauge.elements()[1].element)->host_value, 1000.5);

  host.variables().set_f64(10, 0.0625);
  host.update(gauge);
  EXPECT_EQ(gauge.values()[1].value[0], 7000.0625);
  EXPECT_EQ(gauge.values()[4].value[2], 12000.75);
  EXPECT_EQ(gauge.updates(), 2u);
}

}  // namespace

namespace {

// The host finds each variable's value once and keeps it: a variable set
// for the first time later, a new value, a new coding, and a record that
// names another token all reach the element on the next update.
TEST(Evaluation, EachUpdateSeesTheVariablesAsTheyAreNow) {
  panelhost::PanelHost host;
  panelhost::GaugeInstance& gauge = host.install(host.load(test_support::module_path("evaluation_fixture")), "Evaluation");
  auto* moving = reinterpret_cast<ELEMENT_MOVING_IMAGE*>(gauge.elements()[3].element);
  const std::uint32_t token = moving->source_var_y.id;  // read by moving image y, which has no callback
  ASSERT_EQ(token, 12u);
  const struct {
    const char* step;
    std::uint32_t reads;           // the token the record names
    std::uint32_t set;             // 0: set nothing
    panelhost::HostValue value;
    double expected;               // moving image y after the update
  } steps[] = {
      {"never set: a float zero",        12, 0,  {},                 0.0},
      {"set for the first time",         12, 12, {false, 2.5, 0},    2.5},
      {"a new value",                    12, 12, {false, -1.0, 0},   -1.0},
      {"another variable added",         12, 99, {false, 8.0, 0},    -1.0},
      {"now integer-coded",              12, 12, {true, 0.0, 9},     9.0},
      {"the record names another token", 13, 13, {false, 0.125, 0}, 0.125},
      {"and back",                       12, 0,  {},                 9.0},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    moving->source_var_y.id = s.reads;
    if (s.set) host.variables().set(s.set, s.value);
    host.update(gauge);
    EXPECT_EQ(gauge.values()[3].value[1], s.expected);
  }
  moving->source_var_y.id = token;
}

// A long run keeps the record of service calls bounded, newest last.
TEST(Evaluation, ServiceCallRecordStaysBounded) {
  panelhost::PanelHost host;
  panelhost::GaugeInstance& gauge = host.install(host.load(test_support::module_path("evaluation_fixture")), "Evaluation");
  for (int i = 0; i < 5000; ++i) host.update(gauge);
  EXPECT_GE(host.service_calls().size(), panelhost::PanelHost::kServiceCallsKept);
  EXPECT_LE(host.service_calls().size(), 2 * panelhost::PanelHost::kServiceCallsKept);
  EXPECT_EQ(host.service_calls().back().service, "element_list_update");
  EXPECT_EQ(gauge.updates(), 5000u);
}

}  // namespace
