#include "gauge_bench.h"

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/fuel.h"
#include "engine/manifold_pressure.h"
#include "engine/pressures.h"
#include "engine/tachometers.h"
#include "engine/temperatures.h"
#include "flight/airspeed.h"
#include "flight/altimeters.h"
#include "flight/horizon.h"
#include "flight/turn_coordinator.h"
#include "flight/vertical_speed.h"
#include "flight/whiskey_compass.h"
#include "fuzz_check.h"
#include "module_files.h"
#include "variable_catalogue.h"

// The bench lives from input to input, and so do the host's records of what
// happened (key events, service calls): what one input leaves is no leak.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace fuzz {
namespace {

// What a gauge documents about the values it shows, from its facts: the
// range its callbacks hold a needle (or one axis of a moving image or sprite)
// to. Gauges not named here bound nothing on those axes: the clock's hands
// and the radio compass's rose turn round and round, the Km altimeter's
// needle reads every altitude, the levers follow their variables.
struct Bound {
  std::string_view gauge;
  ELEMENT_KIND kind;
  std::size_t axis;
  double minimum;
  double maximum;
};

namespace vt = velmar_tavrin;
constexpr Bound kBounds[] = {
    {"Fuel",                     ELEMENT_KIND_NEEDLE,       0, vt::fuel::kMinimum,            vt::fuel::kMaximum},
    {"Airspeed Indicator",       ELEMENT_KIND_NEEDLE,       0, vt::airspeed::kMinimum,        vt::airspeed::kMaximum},
    {"Vertical Speed Indicator", ELEMENT_KIND_NEEDLE,       0, vt::vertical_speed::kMinimum,  vt::vertical_speed::kMaximum},
    {"Artificial Horizon",       ELEMENT_KIND_SPRITE,       1, vt::horizon::kPitchMinimum,    vt::horizon::kPitchMaximum},
    {"Tachometer 0",             ELEMENT_KIND_NEEDLE,       0, vt::tachometers::kMinimum,     vt::tachometers::kMaximum},
    {"Tachometer 1",             ELEMENT_KIND_NEEDLE,       0, vt::tachometers::kMinimum,     vt::tachometers::kMaximum},
    {"Radiator Temp 0",          ELEMENT_KIND_NEEDLE,       0, vt::temperatures::kMinimum,    vt::temperatures::kMaximum},
    {"Radiator Temp 1",          ELEMENT_KIND_NEEDLE,       0, vt::temperatures::kMinimum,    vt::temperatures::kMaximum},
    {"Oil Temp 0",               ELEMENT_KIND_NEEDLE,       0, vt::temperatures::kMinimum,    vt::temperatures::kMaximum},
    {"Oil Temp 1",               ELEMENT_KIND_NEEDLE,       0, vt::temperatures::kMinimum,    vt::temperatures::kMaximum},
    {"Altimeter (Km)",           ELEMENT_KIND_MOVING_IMAGE, 0, vt::altimeter_km::kCounterMinimum, vt::altimeter_km::kCounterMaximum},
    {"Altimeter (m)",            ELEMENT_KIND_NEEDLE,       0, vt::altimeters::kMinimum,      vt::altimeters::kMaximum},
    {"Fuel Pressure 0",          ELEMENT_KIND_NEEDLE,       0, vt::pressures::kMinimum,       vt::pressures::kFuel.full_scale},
    {"Fuel Pressure 1",          ELEMENT_KIND_NEEDLE,       0, vt::pressures::kMinimum,       vt::pressures::kFuel.full_scale},
    {"Oil Pressure 0",           ELEMENT_KIND_NEEDLE,       0, vt::pressures::kMinimum,       vt::pressures::kOil.full_scale},
    {"Oil Pressure 1",           ELEMENT_KIND_NEEDLE,       0, vt::pressures::kMinimum,       vt::pressures::kOil.full_scale},
    {"Manifold Pressure 0",      ELEMENT_KIND_NEEDLE,       0, vt::manifold_pressure::kMinimum, vt::manifold_pressure::kMaximum},
    {"Manifold Pressure 1",      ELEMENT_KIND_NEEDLE,       0, vt::manifold_pressure::kMinimum, vt::manifold_pressure::kMaximum},
    // The ball (within 127) and the pointer (within 3600).
    {"Turn Coordinator",         ELEMENT_KIND_NEEDLE,       0, -vt::turn_coordinator::kPointerLimit, vt::turn_coordinator::kPointerLimit},
    {"Whiskey Compass",          ELEMENT_KIND_MOVING_IMAGE, 0, vt::whiskey_compass::kMinimum, vt::whiskey_compass::kMaximum},
};

// Icons that show a host variable's number as it comes (its low 32 bits):
// a value beyond the pictures shows none. Every other icon shows a state.
constexpr std::string_view kNumberIcons[] = {"Autopilot", "Fuel Warning - Left", "Fuel Warning - Right"};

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
  // Made again from time to time: the host keeps every key event it saw. The
  // modules stay loaded through it (a handle of our own on each), as they
  // stay in the simulator's process: libFuzzer keeps reading their coverage
  // counters, and unloading them would pull those from under it.
  static const bool modules_kept = [] {
    for (const char* name : {"Velmar_Tavrin", "quadrant"})
      if (!::dlopen(test_support::module_path(name).c_str(), RTLD_NOW | RTLD_LOCAL)) return false;
    return true;
  }();
  require(modules_kept, "cannot keep the modules loaded");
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
  const bool number_icons = std::find(std::begin(kNumberIcons), std::end(kNumberIcons), name) != std::end(kNumberIcons);
  for (std::size_t i = 0; i < gauge.elements().size(); ++i) {
    const ELEMENT_HEADER* element = gauge.elements()[i].element;
    const auto& values = gauge.values()[i].value;
    const std::string where = name + " element " + std::to_string(i) + ": value ";
    for (const Bound& bound : kBounds) {
      if (bound.gauge != name || bound.kind != element->kind) continue;
      const double value = values[bound.axis];
      require(value >= bound.minimum && value <= bound.maximum,
              where + std::to_string(value) + " outside " + std::to_string(bound.minimum) + " to " +
                  std::to_string(bound.maximum));
    }
    if (element->kind == ELEMENT_KIND_ICON && !number_icons) {
      const auto* icon = reinterpret_cast<const ELEMENT_ICON*>(element);
      require(values[0] >= 0.0 && values[0] < icon->picture_count && std::trunc(values[0]) == values[0],
              where + std::to_string(values[0]) + " is none of its " + std::to_string(icon->picture_count) +
                  " pictures");
    }
  }
}

}  // namespace fuzz
