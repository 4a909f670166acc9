#include "gauge_bench.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "module_files.h"
#include "variable_catalogue.h"

namespace fuzz {
namespace {

// Needles that pass their variable on unchanged, and scales with no end:
// the clock's hands and the radio compass's rose turn round and round, and
// the Km altimeter's needle reads every altitude.
constexpr std::string_view kUnboundedNeedles[] = {"Clock", "Radio Compass", "Altimeter Km"};
// Icons that show a host variable's number as it comes (its low 32 bits):
// a value beyond the pictures shows none.
constexpr std::string_view kNumberIcons[] = {"Autopilot", "Fuel Warning"};

bool named_in(std::string_view name, std::span<const std::string_view> list) {
  return std::any_of(list.begin(), list.end(), [&](std::string_view part) { return name.find(part) != name.npos; });
}

}  // namespace

GaugeBench::GaugeBench() {
  model = std::make_unique<panelhost::sim::SimModel>(host);
  for (const char* name : {"Velmar_Tavrin", "quadrant"}) {
    panelhost::ModuleLibrary& module = host.load(test_support::module_path(name));
    const std::vector<GAUGEHDR*> table = panelhost::check_gauge_table(module);
    for (std::size_t i = 0; i < table.size(); ++i)
      gauges.push_back(&host.install(module, panelhost::check_gauge_name(module, table[i], i)));
  }
  for (const auto& info : panelhost::sim::variable_catalogue()) variables.push_back(info.id);
}

GaugeBench& gauge_bench() {
  // Made again from time to time: the host keeps every key event it saw.
  static GaugeBench* bench = nullptr;
  if (bench && bench->host.key_events().size() > 100'000) {
    delete bench;
    bench = nullptr;
  }
  if (!bench) bench = new GaugeBench;
  return *bench;
}

void check_values(const panelhost::GaugeInstance& gauge) {
  const std::string& name = gauge.name();
  for (std::size_t i = 0; i < gauge.elements().size(); ++i) {
    const ELEMENT_HEADER* element = gauge.elements()[i].element;
    const double value = gauge.values()[i].value[0];
    const std::string where = name + " element " + std::to_string(i) + ": value " + std::to_string(value);
    if (element->kind == ELEMENT_KIND_NEEDLE && !named_in(name, kUnboundedNeedles)) {
      const auto* needle = reinterpret_cast<const ELEMENT_NEEDLE*>(element);
      double low = needle->nonlinearity[0].value;
      double high = low;
      for (std::uint32_t row = 0; row < needle->nonlinearity_rows; ++row) {
        low = std::min(low, needle->nonlinearity[row].value);
        high = std::max(high, needle->nonlinearity[row].value);
      }
      require(value >= low && value <= high, where + " outside the calibration table");
    }
    if (element->kind == ELEMENT_KIND_ICON && !named_in(name, kNumberIcons)) {
      const auto* icon = reinterpret_cast<const ELEMENT_ICON*>(element);
      require(value >= 0.0 && value < icon->picture_count && std::trunc(value) == value, where + " shows no picture");
    }
  }
}

}  // namespace fuzz
