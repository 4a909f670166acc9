#include "variable_catalogue.h"

#include <algorithm>

#include "controls/bombing.h"
#include "engine/fuel.h"
#include "engine/manifold_pressure.h"
#include "engine/pressures.h"
#include "engine/tachometers.h"
#include "engine/temperatures.h"
#include "engine_controls.h"
#include "flight/airspeed.h"
#include "flight/altimeters.h"
#include "flight/horizon.h"
#include "flight/turn_coordinator.h"
#include "flight/vertical_speed.h"
#include "host_ids.h"

namespace panelhost::sim {
namespace {

// token id                               name                               integer-coded
constexpr VariableInfo kCatalogue[] = {
    {hostvar::clock_hours,                    "clock hours",                     false},
    {hostvar::clock_minutes,                  "clock minutes",                   false},
    {hostvar::airspeed,                       "airspeed",                        false},
    {hostvar::vertical_speed,                 "vertical speed",                  false},
    {hostvar::turn_ball,                      "turn ball",                       false},
    {hostvar::turn_rate,                      "turn rate",                       false},
    {hostvar::altitude,                       "altitude",                        false},
    {hostvar::pitch,                          "pitch",                           false},
    {hostvar::bank,                           "bank",                            false},
    {hostvar::compass_heading,                "magnetic compass heading",        false},
    {hostvar::radio_compass_bearing,          "radio compass bearing",           false},
    {hostvar::autopilot_upper_right,          "autopilot, upper right switch",   false},
    {hostvar::autopilot_upper_left,           "autopilot, upper left switch",    false},
    {hostvar::autopilot_lower_left,           "autopilot, lower left switch",    false},
    {hostvar::autopilot_lower_right,          "autopilot, lower right switch",   false},
    {hostvar::engine0_lever2,                 "engine 0 lever, second pair",     false},
    {hostvar::engine0_lever1,                 "engine 0 lever, first pair",      false},
    {hostvar::engine0_lever3,                 "engine 0 lever, third pair",      false},
    {hostvar::engine1_lever2,                 "engine 1 lever, second pair",     false},
    {hostvar::engine1_lever1,                 "engine 1 lever, first pair",      false},
    {hostvar::engine1_lever3,                 "engine 1 lever, third pair",      false},
    {hostvar::fuel_right,                     "fuel right tank",                 false},
    {hostvar::fuel_left,                      "fuel left tank",                  false},
    {hostvar::fuel_tank_selection,            "fuel tank selection",             true},
    {hostvar::bomb_bay_doors,                 "bomb bay doors",                  false},
    {hostvar::ammo_inner,                     "ammunition, inner guns",          false},
    {hostvar::ammo_outer,                     "ammunition, outer guns",          false},
    {hostvar::master_battery,                 "master battery",                  false},
    {hostvar::fuel_warning,                   "fuel warning",                    false},
    {hostvar::engine0_rpm,                    "engine 0 rpm",                    false},
    {hostvar::engine0_manifold_pressure,      "engine 0 manifold pressure",      false},
    {hostvar::engine0_ignition1,              "engine 0 ignition, first switch", false},
    {hostvar::engine0_ignition2,              "engine 0 ignition, second switch", false},
    {hostvar::engine0_oil_temperature,        "engine 0 oil temperature",        false},
    {hostvar::engine0_radiator_temperature,   "engine 0 radiator temperature",   false},
    {hostvar::engine0_oil_pressure,           "engine 0 oil pressure",           false},
    {hostvar::engine0_fuel_pressure,          "engine 0 fuel pressure",          false},
    {hostvar::engine1_rpm,                    "engine 1 rpm",                    false},
    {hostvar::engine1_manifold_pressure,      "engine 1 manifold pressure",      false},
    {hostvar::engine1_ignition1,              "engine 1 ignition, first switch", false},
    {hostvar::engine1_ignition2,              "engine 1 ignition, second switch", false},
    {hostvar::engine1_oil_temperature,        "engine 1 oil temperature",        false},
    {hostvar::engine1_radiator_temperature,   "engine 1 radiator temperature",   false},
    {hostvar::engine1_oil_pressure,           "engine 1 oil pressure",           false},
    {hostvar::engine1_fuel_pressure,          "engine 1 fuel pressure",          false},
};

namespace vt = velmar_tavrin;
constexpr double kLever = quadrant::kLeverMaximum;
constexpr double kFuelPressure = vt::pressures::kFuel.full_scale;
constexpr double kOilPressure = vt::pressures::kOil.full_scale;

// token id                                   unit                                   low                        high
constexpr VariableScale kScales[] = {
    {hostvar::clock_hours,                    "hours, 12 a turn of the short hand",  0.0,                       24.0},
    {hostvar::clock_minutes,                  "minutes, 60 a turn",                  0.0,                       60.0},
    {hostvar::airspeed,                       "0.54 per km/h",                       vt::airspeed::kMinimum,    vt::airspeed::kMaximum},
    {hostvar::vertical_speed,                 "256 per m/s, negative sinking",       vt::vertical_speed::kMinimum, vt::vertical_speed::kMaximum},
    {hostvar::turn_ball,                      "ball units, +-127 at the stops",      -vt::turn_coordinator::kBallLimit, vt::turn_coordinator::kBallLimit},
    {hostvar::turn_rate,                      "turn units, +-3600 at the stops",     -vt::turn_coordinator::kPointerLimit, vt::turn_coordinator::kPointerLimit},
    {hostvar::altitude,                       "metres",                              vt::altimeters::kMinimum,  vt::altimeters::kMaximum},
    {hostvar::pitch,                          "pitch units, 0.7 pixels each",        vt::horizon::kPitchMinimum, vt::horizon::kPitchMaximum},
    {hostvar::bank,                           "radians, positive right wing down",   -3.141592653589793,        3.141592653589793},
    {hostvar::compass_heading,                "degrees",                             0.0,                       360.0},
    {hostvar::radio_compass_bearing,          "degrees",                             0.0,                       360.0},
    {hostvar::autopilot_upper_right,          "1 on, 0 off",                         0.0,                       1.0},
    {hostvar::autopilot_upper_left,           "1 on, 0 off",                         0.0,                       1.0},
    {hostvar::autopilot_lower_left,           "1 on, 0 off",                         0.0,                       1.0},
    {hostvar::autopilot_lower_right,          "1 on, 0 off",                         0.0,                       1.0},
    {hostvar::engine0_lever2,                 "0 back to 16384 full forward",        0.0,                       kLever},
    {hostvar::engine0_lever1,                 "0 back to 16384 full forward",        0.0,                       kLever},
    {hostvar::engine0_lever3,                 "0 back to 16384 full forward",        0.0,                       kLever},
    {hostvar::engine1_lever2,                 "0 back to 16384 full forward",        0.0,                       kLever},
    {hostvar::engine1_lever1,                 "0 back to 16384 full forward",        0.0,                       kLever},
    {hostvar::engine1_lever3,                 "0 back to 16384 full forward",        0.0,                       kLever},
    {hostvar::fuel_right,                     "fuel units, 264 full",                vt::fuel::kMinimum,        vt::fuel::kMaximum},
    {hostvar::fuel_left,                      "fuel units, 264 full",                vt::fuel::kMinimum,        vt::fuel::kMaximum},
    {hostvar::fuel_tank_selection,            "code: 0 off, 1 both, 2 left, 3 right", 0.0,                      3.0},
    {hostvar::bomb_bay_doors,                 "0 closed to 16383 open",              0.0,                       vt::bombing::kFull},
    {hostvar::ammo_inner,                     "rounds, 400 full",                    0.0,                       400.0},
    {hostvar::ammo_outer,                     "rounds, 350 full",                    0.0,                       350.0},
    {hostvar::master_battery,                 "1 on, 0 off",                         0.0,                       1.0},
    {hostvar::fuel_warning,                   "1 lit, 0 dark",                       0.0,                       1.0},
    {hostvar::engine0_rpm,                    "rpm",                                 vt::tachometers::kMinimum, vt::tachometers::kMaximum},
    {hostvar::engine0_manifold_pressure,      "manifold units, 3811 full scale",     vt::manifold_pressure::kMinimum, vt::manifold_pressure::kMaximum},
    {hostvar::engine0_ignition1,              "1 on, 0 off",                         0.0,                       1.0},
    {hostvar::engine0_ignition2,              "1 on, 0 off",                         0.0,                       1.0},
    {hostvar::engine0_oil_temperature,        "degrees Rankine (492 is 0 C)",        vt::temperatures::kMinimum, vt::temperatures::kMaximum},
    {hostvar::engine0_radiator_temperature,   "degrees Rankine (492 is 0 C)",        vt::temperatures::kMinimum, vt::temperatures::kMaximum},
    {hostvar::engine0_oil_pressure,           "pressure units of the oil dial",      vt::pressures::kMinimum,   kOilPressure},
    {hostvar::engine0_fuel_pressure,          "pressure units of the fuel dial",     vt::pressures::kMinimum,   kFuelPressure},
    {hostvar::engine1_rpm,                    "rpm",                                 vt::tachometers::kMinimum, vt::tachometers::kMaximum},
    {hostvar::engine1_manifold_pressure,      "manifold units, 3811 full scale",     vt::manifold_pressure::kMinimum, vt::manifold_pressure::kMaximum},
    {hostvar::engine1_ignition1,              "1 on, 0 off",                         0.0,                       1.0},
    {hostvar::engine1_ignition2,              "1 on, 0 off",                         0.0,                       1.0},
    {hostvar::engine1_oil_temperature,        "degrees Rankine (492 is 0 C)",        vt::temperatures::kMinimum, vt::temperatures::kMaximum},
    {hostvar::engine1_radiator_temperature,   "degrees Rankine (492 is 0 C)",        vt::temperatures::kMinimum, vt::temperatures::kMaximum},
    {hostvar::engine1_oil_pressure,           "pressure units of the oil dial",      vt::pressures::kMinimum,   kOilPressure},
    {hostvar::engine1_fuel_pressure,          "pressure units of the fuel dial",     vt::pressures::kMinimum,   kFuelPressure},
};

// command id                                 what it asks
constexpr KeyEventInfo kKeyEvents[] = {
    {keyevent::autopilot_upper_right,         "autopilot, upper right switch: toggle"},
    {keyevent::bomb_bay_toggle,               "bomb bay doors: open or close"},
    {keyevent::autopilot_lower_left,          "autopilot, lower left switch: toggle"},
    {keyevent::autopilot_lower_right,         "autopilot, lower right switch: toggle"},
    {keyevent::autopilot_upper_left,          "autopilot, upper left switch: toggle"},
    {keyevent::engine0_lever2,                "engine 0 lever, second pair: set to the value sent"},
    {keyevent::engine1_lever2,                "engine 1 lever, second pair: set to the value sent"},
    {keyevent::engine0_lever3,                "engine 0 lever, third pair: set to the value sent"},
    {keyevent::engine1_lever3,                "engine 1 lever, third pair: set to the value sent"},
    {keyevent::engine0_lever1,                "engine 0 lever, first pair: set to the value sent"},
    {keyevent::engine1_lever1,                "engine 1 lever, first pair: set to the value sent"},
    {keyevent::engine0_ignition_off,          "engine 0 ignition: both switches off"},
    {keyevent::engine0_ignition_second,       "engine 0 ignition: second switch"},
    {keyevent::engine0_ignition_first,        "engine 0 ignition: first switch"},
    {keyevent::engine0_ignition_both,         "engine 0 ignition: both switches on"},
    {keyevent::engine0_starter,               "engine 0 starter"},
    {keyevent::engine1_ignition_off,          "engine 1 ignition: both switches off"},
    {keyevent::engine1_ignition_second,       "engine 1 ignition: second switch"},
    {keyevent::engine1_ignition_first,        "engine 1 ignition: first switch"},
    {keyevent::engine1_ignition_both,         "engine 1 ignition: both switches on"},
    {keyevent::engine1_starter,               "engine 1 starter"},
    {keyevent::fuel_selector_off,             "fuel selector: off"},
    {keyevent::fuel_selector_all,             "fuel selector: both tanks"},
    {keyevent::fuel_selector_left,            "fuel selector: left tank"},
    {keyevent::fuel_selector_right,           "fuel selector: right tank"},
    {keyevent::bomb_release,                  "bomb release"},
    {keyevent::eject,                         "ejection seat: fire"},
    {keyevent::battery_toggle,                "master battery: toggle"},
};

}  // namespace

std::optional<VariableScale> variable_scale(std::uint32_t id) {
  const auto found =
      std::find_if(std::begin(kScales), std::end(kScales), [&](const VariableScale& scale) { return scale.id == id; });
  if (found == std::end(kScales)) return std::nullopt;
  return *found;
}

std::span<const KeyEventInfo> key_event_catalogue() { return kKeyEvents; }

std::optional<KeyEventInfo> find_key_event(std::string_view name) {
  const auto found = std::find_if(std::begin(kKeyEvents), std::end(kKeyEvents),
                                  [&](const KeyEventInfo& info) { return info.name == name; });
  if (found == std::end(kKeyEvents)) return std::nullopt;
  return *found;
}

std::optional<KeyEventInfo> find_key_event(std::uint32_t id) {
  const auto found =
      std::find_if(std::begin(kKeyEvents), std::end(kKeyEvents), [&](const KeyEventInfo& info) { return info.id == id; });
  if (found == std::end(kKeyEvents)) return std::nullopt;
  return *found;
}

std::span<const VariableInfo> variable_catalogue() { return kCatalogue; }

std::optional<VariableInfo> find_variable(std::uint32_t id) {
  const auto found = std::find_if(std::begin(kCatalogue), std::end(kCatalogue),
                                  [&](const VariableInfo& info) { return info.id == id; });
  if (found == std::end(kCatalogue)) return std::nullopt;
  return *found;
}

std::optional<VariableInfo> find_variable(std::string_view name) {
  const auto found = std::find_if(std::begin(kCatalogue), std::end(kCatalogue),
                                  [&](const VariableInfo& info) { return info.name == name; });
  if (found == std::end(kCatalogue)) return std::nullopt;
  return *found;
}

}  // namespace panelhost::sim
