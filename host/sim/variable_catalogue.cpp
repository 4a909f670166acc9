#include "variable_catalogue.h"

#include <algorithm>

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

}  // namespace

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
