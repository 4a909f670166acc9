// The update plan: one row per axis, each naming the fields its element's
// kind keeps the axis in, so that an update puts every value where the
// records and the instance expect it, bit for bit; and the record of
// service calls, kept cheaply until someone reads it.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "host/element_kinds.h"
#include "host/panel_host.h"
#include "tests/support/module_files.h"

namespace {

using panelhost::GaugeInstance;
using panelhost::PanelHost;

std::uint64_t bits(double value) { return std::bit_cast<std::uint64_t>(value); }

// Every row of the gauge's plan, in order, against its element kind's
// table: the record's variable, callback argument and value field, and the
// instance's value of the same element and axis. After an update, the two
// copies of each value agree bit for bit.
void expect_rows_in_place(const GaugeInstance& gauge, bool updated) {
  const auto plan = gauge.plan();
  std::size_t row = 0;
  for (std::size_t i = 0; i < gauge.elements().size(); ++i) {
    panelhost::visit_element(
        gauge.elements()[i].element,
        [&](auto* record, auto kind) {
          ASSERT_EQ(gauge.values()[i].axes, kind.axes.size());
          for (std::size_t a = 0; a < kind.axes.size(); ++a, ++row) {
            SCOPED_TRACE(testing::Message() << gauge.name() << ", element " << i << " (" << kind.name << "), axis "
                                            << kind.axes[a].name);
            ASSERT_LT(row, plan.size());
            const panelhost::PlanAxis& r = plan[row];
            EXPECT_EQ(r.variable, &(record->*kind.axes[a].variable));
            EXPECT_EQ(r.element, static_cast<void*>(record));
            EXPECT_EQ(r.host_value, &(record->*kind.axes[a].host_value));
            EXPECT_EQ(r.value, &gauge.values()[i].value[a]);
            if (updated) {
              EXPECT_EQ(bits(*r.value), bits(record->*kind.axes[a].host_value));
            }
          }
        },
        [&] { ADD_FAILURE() << gauge.name() << ", element " << i << ": a kind the host does not know"; });
  }
  EXPECT_EQ(row, plan.size());
}

// The fixture has every kind: the root image (no axes), a needle and its
// icon (one each), a moving image (x, y), a sprite (x, y, rotation) and a
// slider (x, y).
TEST(UpdatePlan, EachKindsAxesHaveTheirRowsInDrawingOrder) {
  PanelHost host;
  GaugeInstance& gauge = host.install(host.load(test_support::module_path("evaluation_fixture")), "Evaluation");
  EXPECT_EQ(gauge.plan().size(), 0u + 1 + 1 + 2 + 3 + 2);
  expect_rows_in_place(gauge, false);
  host.variables().set_f64(12, 2.5);
  host.update(gauge);
  expect_rows_in_place(gauge, true);
}

// Every gauge of both modules, the version-610 gauge among them (its own
// update routine asks the host to update its elements).
TEST(UpdatePlan, EveryGaugesValuesLandInItsRecords) {
  PanelHost host;
  std::size_t gauges = 0;
  for (const char* name : {"Velmar_Tavrin", "quadrant"}) {
    panelhost::ModuleLibrary& module = host.load(test_support::module_path(name));
    for (std::size_t position = 0; position < host.gauge_table(module).size(); ++position) {
      GaugeInstance& gauge = host.install(module, host.gauge_name(module, position));
      expect_rows_in_place(gauge, false);
      host.update(gauge);
      host.update(gauge);
      expect_rows_in_place(gauge, true);
      EXPECT_EQ(gauge.updates(), 2u) << gauge.name();
      ++gauges;
    }
  }
  EXPECT_GT(gauges, 30u);
}

// A version-610 gauge updates through its own routine: the host records
// only the gauge's own call of the update service, once per update.
TEST(UpdatePlan, Version610GaugeAsksForItsOwnUpdate) {
  PanelHost host;
  GaugeInstance& gauge = host.install(host.load(test_support::module_path("quadrant")), "Engine Controls");
  ASSERT_EQ(gauge.header()->header_version, kGaugeHeaderVersion610);
  const std::size_t before = host.service_calls().size();
  for (int i = 0; i < 3; ++i) host.update(gauge);
  const auto& calls = host.service_calls();
  ASSERT_EQ(calls.size(), before + 3);
  for (std::size_t i = before; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].service, "element_list_update");
    EXPECT_EQ(calls[i].records.at(0), gauge.elements().front().element);
  }
  EXPECT_EQ(gauge.updates(), 3u);
}

// Values no arithmetic touches pass through bit for bit: a variable read by
// an axis without a callback (moving image y, token 12), and the record's
// own value where the token is 0 and there is no callback (slider x).
TEST(UpdatePlan, ValuesPassThroughBitForBit) {
  PanelHost host;
  GaugeInstance& gauge = host.install(host.load(test_support::module_path("evaluation_fixture")), "Evaluation");
  auto* slider = reinterpret_cast<ELEMENT_SLIDER*>(gauge.elements()[5].element);
  ASSERT_EQ(slider->source_var_x.id, 0u);
  ASSERT_EQ(slider->value_callback_x, nullptr);
  const std::uint64_t patterns[] = {
      0x7FF8000000000000,  // quiet NaN
      0x7FF80000DEADBEEF,  // quiet NaN with a payload
      0xFFF8000000000001,  // negative NaN with a payload
      0x7FF0000000000001,  // signalling NaN
      0x7FF0000000000000,  // +inf
      0xFFF0000000000000,  // -inf
      0x8000000000000000,  // -0
      0x0000000000000001,  // the smallest subnormal
      0x7FEFFFFFFFFFFFFF,  // the largest finite
  };
  for (const std::uint64_t pattern : patterns) {
    SCOPED_TRACE(testing::Message() << std::hex << pattern);
    const double value = std::bit_cast<double>(pattern);
    host.variables().set_f64(12, value);
    std::memcpy(slider->source_var_x.value, &pattern, sizeof pattern);
    host.update(gauge);
    EXPECT_EQ(bits(gauge.values()[3].value[1]), pattern);
    EXPECT_EQ(bits(reinterpret_cast<ELEMENT_MOVING_IMAGE*>(gauge.elements()[3].element)->host_value_y), pattern);
    EXPECT_EQ(bits(gauge.values()[5].value[0]), pattern);
    EXPECT_EQ(bits(slider->host_value_x), pattern);
  }
}

// --- The record of service calls ---------------------------------------------

// A call as the test expects it.
struct Call {
  std::string service;
  const void* record;
  std::uint32_t argument;
};

std::vector<Call> calls_of(const PanelHost& host) {
  std::vector<Call> calls;
  for (const panelhost::ServiceCall& call : host.service_calls()) {
    EXPECT_EQ(call.records.size(), 1u) << call.service;
    calls.push_back({std::string(call.service), call.records.empty() ? nullptr : call.records[0], call.argument});
  }
  return calls;
}

// Read for the first time after many calls, the record holds the newest
// kServiceCallsKept, oldest first, as they were made; from then on the list
// a reader holds takes each new call.
TEST(ServiceCallRecord, FirstReadAfterManyCallsGivesTheNewestInOrder) {
  PanelHost host;
  GaugeInstance& gauge = host.install(host.load(test_support::module_path("evaluation_fixture")), "Evaluation");
  ELEMENT_HEADER* root = gauge.elements().front().element;
  const std::size_t kept = PanelHost::kServiceCallsKept;
  std::vector<Call> made;
  for (std::uint32_t i = 0; i < 3 * kept + 7; ++i) {
    if (i % 3 == 0) {
      host.update(gauge);
      made.push_back({"element_list_update", root, 0});
    } else {
      host.services().element_list_generate(root, i);
      made.push_back({"element_list_generate", root, i});
    }
  }
  const std::vector<Call> read = calls_of(host);
  ASSERT_EQ(read.size(), kept);
  for (std::size_t i = 0; i < kept; ++i) {
    const Call& expected = made[made.size() - kept + i];
    SCOPED_TRACE(i);
    EXPECT_EQ(read[i].service, expected.service);
    EXPECT_EQ(read[i].record, expected.record);
    EXPECT_EQ(read[i].argument, expected.argument);
  }

  const auto& held = host.service_calls();
  host.update(gauge);
  ASSERT_EQ(held.size(), kept + 1);
  EXPECT_EQ(held.back().service, "element_list_update");
  EXPECT_EQ(held.back().records.at(0), root);
}

// Fewer calls than the record keeps: all of them, and none for a new host.
TEST(ServiceCallRecord, FewCallsAreAllKept) {
  PanelHost host;
  EXPECT_TRUE(host.service_calls().empty());
  PanelHost other;
  GaugeInstance& gauge = other.install(other.load(test_support::module_path("evaluation_fixture")), "Evaluation");
  other.update(gauge);
  other.services().lookup_var(nullptr);
  const auto& calls = other.service_calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].service, "element_list_update");
  EXPECT_EQ(calls[1].service, "lookup_var");
  ASSERT_EQ(calls[1].records.size(), 1u);  // the null record, as the module passed it
  EXPECT_EQ(calls[1].records[0], nullptr);
  EXPECT_EQ(calls[1].argument, 0u);
}

}  // namespace
