#include "tests/fuzz/gauge_bench.h"

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "gauges/engine/fuel.h"
#include "gauges/engine/manifold_pressure.h"
#include "gauges/engine/pressures.h"
#include "gauges/engine/tachometers.h"
#include "gauges/engine/temperatures.h"
#include "gauges/flight/airspeed.h"
#include "gauges/flight/altimeters.h"
#include "gauges/flight/horizon.h"
#include "gauges/flight/turn_coordinator.h"
#include "gauges/flight/vertical_speed.h"
#include "gauges/flight/whiskey_compass.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/support/module_files.h"
#include "host/sim/variable_catalogue.h"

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
  velmar_tavrin::Position gauge;
  ELEMENT_KIND kind;
  std::size_t axis;
  double minimum;
  double maximum;
};

namespace vt = velmar_tavrin;
constexpr Bound kBounds[] = {
    {vt::kFuel,                    ELEMENT_KIND_NEEDLE,       0, vt::fuel::kMinimum,            vt::fuel::kMaximum},
    {vt::kAirspeedIndicator,       ELEMENT_KIND_NEEDLE,       0, vt::airspeed::kMinimum,        vt::airspeed::kMaximum},
    {vt::kVerticalSpeedIndicator,  ELEMENT_KIND_NEEDLE,       0, vt::vertical_speed::kMinimum,  vt::vertical_speed::kMaximum},
    {vt::kArtificialHorizon,       ELEMENT_KIND_SPRITE,       1, vt::horizon::kPitchMinimum,    vt::horizon::kPitchMaximum},
    {vt::kTachometer0,             ELEMENT_KIND_NEEDLE,       0, vt::tachometers::kMinimum,     vt::tachometers::kMaximum},
    {vt::kTachometer1,             ELEMENT_KIND_NEEDLE,       0, vt::tachometers::kMinimum,     vt::tachometers::kMaximum},
    {vt::kRadiatorTemp0,           ELEMENT_KIND_NEEDLE,       0, vt::temperatures::kMinimum,    vt::temperatures::kMaximum},
    {vt::kRadiatorTemp1,           ELEMENT_KIND_NEEDLE,       0, vt::temperatures::kMinimum,    vt::temperatures::kMaximum},
    {vt::kOilTemp0,                ELEMENT_KIND_NEEDLE,       0, vt::temperatures::kMinimum,    vt::temperatures::kMaximum},
    {vt::kOilTemp1,                ELEMENT_KIND_NEEDLE,       0, vt::temperatures::kMinimum,    vt::temperatures::kMaximum},
    {vt::kAltimeterKm,             ELEMENT_KIND_MOVING_IMAGE, 0, vt::altimeter_km::kCounterMinimum, vt::altimeter_km::kCounterMaximum},
    {vt::kAltimeterM,              ELEMENT_KIND_NEEDLE,       0, vt::altimeters::kMinimum,      vt::altimeters::kMaximum},
    {vt::kFuelPressure0,           ELEMENT_KIND_NEEDLE,       0, vt::pressures::kMinimum,       vt::pressures::kFuel.full_scale},
    {vt::kFuelPressure1,           ELEMENT_KIND_NEEDLE,       0, vt::pressures::kMinimum,       vt::pressures::kFuel.full_scale},
    {vt::kOilPressure0,            ELEMENT_KIND_NEEDLE,       0, vt::pressures::kMinimum,       vt::pressures::kOil.full_scale},
    {vt::kOilPressure1,            ELEMENT_KIND_NEEDLE,       0, vt::pressures::kMinimum,       vt::pressures::kOil.full_scale},
    {vt::kManifoldPressure0,       ELEMENT_KIND_NEEDLE,       0, vt::manifold_pressure::kMinimum, vt::manifold_pressure::kMaximum},
    {vt::kManifoldPressure1,       ELEMENT_KIND_NEEDLE,       0, vt::manifold_pressure::kMinimum, vt::manifold_pressure::kMaximum},
    // The ball (within 127) and the pointer (within 3600).
    {vt::kTurnCoordinator,         ELEMENT_KIND_NEEDLE,       0, -vt::turn_coordinator::kPointerLimit, vt::turn_coordinator::kPointerLimit},
    {vt::kWhiskeyCompass,          ELEMENT_KIND_MOVING_IMAGE, 0, vt::whiskey_compass::kMinimum, vt::whiskey_compass::kMaximum},
};

// Icons that show a host variable's number as it comes (its low 32 bits):
// a value beyond the pictures shows none. Every other icon shows a state.
constexpr velmar_tavrin::Position kNumberIcons[] = {vt::kAutopilot, vt::kFuelWarningLeft, vt::kFuelWarningRight};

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
  const bool number_icons = std::any_of(std::begin(kNumberIcons), std::end(kNumberIcons),
                                        [&](vt::Position icon) { return name == vt::gauge_name(icon); });
  for (std::size_t i = 0; i < gauge.elements().size(); ++i) {
    const ELEMENT_HEADER* element = gauge.elements()[i].element;
    const auto& values = gauge.values()[i].value;
    const std::string where = name + " element " + std::to_string(i) + ": value ";
    for (const Bound& bound : kBounds) {
      if (name != vt::gauge_name(bound.gauge) || bound.kind != element->kind) continue;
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
