/*
 * Holds two fixed tables, one row for each host variable with its name, integer flag, unit text
 * and range, and one row for each key event with a description that serves as its name, and
 * answers lookups into them. Every find and label function is a linear scan through find_row, so
 * the first matching row wins. The named functions turn user text into ids: text that begins with
 * a digit is parsed as a number, anything else must match a name exactly. A failed lookup throws
 * UnknownName, with the nearest candidates suggested where nearest_names or nearest_hint find any.
 * The ranges come from the gauges' own constants, so a gauge's scale and its catalogue row change
 * together.
 */
#include "host/sim/variable_catalogue.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "gauges/controls/bombing.h"
#include "gauges/engine/ammo_counter.h"
#include "gauges/engine/fuel.h"
#include "gauges/engine/manifold_pressure.h"
#include "gauges/engine/pressures.h"
#include "gauges/engine/tachometers.h"
#include "gauges/engine/temperatures.h"
#include "quadrant/engine_controls.h"
#include "gauges/flight/airspeed.h"
#include "gauges/flight/altimeters.h"
#include "gauges/flight/horizon.h"
#include "gauges/flight/turn_coordinator.h"
#include "gauges/flight/vertical_speed.h"
#include "frame/host_ids.h"
#include "host/input_files.h"
#include "host/nearest_names.h"
#include "host/number_text.h"

namespace panelhost::sim {
namespace {

namespace vt = velmar_tavrin;
// The full travel of the quadrant levers, shared by all six lever rows.
constexpr double kLever = quadrant::kLeverMaximum;
// The fuel and oil pressure dials each have their own full scale, which becomes the upper bound of
// both engines' pressure rows.
constexpr double kFuelPressure = vt::pressures::kFuel.full_scale;
constexpr double kOilPressure = vt::pressures::kOil.full_scale;

// token id                                 name                                 integer unit                                     low                                    high
constexpr VariableInfo kCatalogue[] = {
    {hostvar::clock_hours,                  "clock hours",                       false,  "hours, 12 a turn of the short hand",    0.0,                                   24.0},
    {hostvar::clock_minutes,                "clock minutes",                     false,  "minutes, 60 a turn",                    0.0,                                   60.0},
    {hostvar::airspeed,                     "airspeed",                          false,  "0.54 per km/h",                         vt::airspeed::kMinimum,                vt::airspeed::kMaximum},
    {hostvar::vertical_speed,               "vertical speed",                    false,  "256 per m/s, negative sinking",         vt::vertical_speed::kMinimum,          vt::vertical_speed::kMaximum},
    {hostvar::turn_ball,                    "turn ball",                         false,  "ball units, +-127 at the stops",        -vt::turn_coordinator::kBallLimit,     vt::turn_coordinator::kBallLimit},
    {hostvar::turn_rate,                    "turn rate",                         false,  "turn units, +-3600 at the stops",       -vt::turn_coordinator::kPointerLimit,  vt::turn_coordinator::kPointerLimit},
    {hostvar::altitude,                     "altitude",                          false,  "metres",                                vt::altimeters::kMinimum,              vt::altimeters::kMaximum},
    {hostvar::pitch,                        "pitch",                             false,  "pitch units, 0.7 pixels each",          vt::horizon::kPitchMinimum,            vt::horizon::kPitchMaximum},
    {hostvar::bank,                         "bank",                              false,  "radians, positive right wing down",     -3.141592653589793,                    3.141592653589793},
    {hostvar::compass_heading,              "magnetic compass heading",          false,  "degrees",                               0.0,                                   360.0},
    {hostvar::radio_compass_bearing,        "radio compass bearing",             false,  "degrees",                               0.0,                                   360.0},
    {hostvar::autopilot_upper_right,        "autopilot, upper right switch",     false,  "1 on, 0 off",                           0.0,                                   1.0},
    {hostvar::autopilot_upper_left,         "autopilot, upper left switch",      false,  "1 on, 0 off",                           0.0,                                   1.0},
    {hostvar::autopilot_lower_left,         "autopilot, lower left switch",      false,  "1 on, 0 off",                           0.0,                                   1.0},
    {hostvar::autopilot_lower_right,        "autopilot, lower right switch",     false,  "1 on, 0 off",                           0.0,                                   1.0},
    {hostvar::engine0_lever2,               "engine 0 lever, second pair",       false,  "0 back to 16384 full forward",          0.0,                                   kLever},
    {hostvar::engine0_lever1,               "engine 0 lever, first pair",        false,  "0 back to 16384 full forward",          0.0,                                   kLever},
    {hostvar::engine0_lever3,               "engine 0 lever, third pair",        false,  "0 back to 16384 full forward",          0.0,                                   kLever},
    {hostvar::engine1_lever2,               "engine 1 lever, second pair",       false,  "0 back to 16384 full forward",          0.0,                                   kLever},
    {hostvar::engine1_lever1,               "engine 1 lever, first pair",        false,  "0 back to 16384 full forward",          0.0,                                   kLever},
    {hostvar::engine1_lever3,               "engine 1 lever, third pair",        false,  "0 back to 16384 full forward",          0.0,                                   kLever},
    {hostvar::fuel_right,                   "fuel right tank",                   false,  "fuel units, 264 full",                  vt::fuel::kMinimum,                    vt::fuel::kMaximum},
    {hostvar::fuel_left,                    "fuel left tank",                    false,  "fuel units, 264 full",                  vt::fuel::kMinimum,                    vt::fuel::kMaximum},
    {hostvar::fuel_tank_selection,          "fuel tank selection",               true,   "code: 0 off, 1 both, 2 left, 3 right",  0.0,                                   3.0},
    {hostvar::bomb_bay_doors,               "bomb bay doors",                    false,  "0 closed to 16383 open",                0.0,                                   vt::bombing::kFull},
    {hostvar::ammo_inner,                   "ammunition, inner guns",            false,  "rounds, 400 full",                      0.0,                                   vt::ammo_counter::kInnerFull},
    {hostvar::ammo_outer,                   "ammunition, outer guns",            false,  "rounds, 350 full",                      0.0,                                   vt::ammo_counter::kOuterFull},
    {hostvar::master_battery,               "master battery",                    false,  "1 on, 0 off",                           0.0,                                   1.0},
    {hostvar::fuel_warning,                 "fuel warning",                      false,  "1 lit, 0 dark",                         0.0,                                   1.0},
    {hostvar::engine0_rpm,                  "engine 0 rpm",                      false,  "rpm",                                   vt::tachometers::kMinimum,             vt::tachometers::kMaximum},
    {hostvar::engine0_manifold_pressure,    "engine 0 manifold pressure",        false,  "manifold units, 3811 full scale",       vt::manifold_pressure::kMinimum,       vt::manifold_pressure::kMaximum},
    {hostvar::engine0_ignition1,            "engine 0 ignition, first switch",   false,  "1 on, 0 off",                           0.0,                                   1.0},
    {hostvar::engine0_ignition2,            "engine 0 ignition, second switch",  false,  "1 on, 0 off",                           0.0,                                   1.0},
    {hostvar::engine0_oil_temperature,      "engine 0 oil temperature",          false,  "degrees Rankine (492 is 0 C)",          vt::temperatures::kMinimum,            vt::temperatures::kMaximum},
    {hostvar::engine0_radiator_temperature, "engine 0 radiator temperature",     false,  "degrees Rankine (492 is 0 C)",          vt::temperatures::kMinimum,            vt::temperatures::kMaximum},
    {hostvar::engine0_oil_pressure,         "engine 0 oil pressure",             false,  "pressure units of the oil dial",        vt::pressures::kMinimum,               kOilPressure},
    {hostvar::engine0_fuel_pressure,        "engine 0 fuel pressure",            false,  "pressure units of the fuel dial",       vt::pressures::kMinimum,               kFuelPressure},
    {hostvar::engine1_rpm,                  "engine 1 rpm",                      false,  "rpm",                                   vt::tachometers::kMinimum,             vt::tachometers::kMaximum},
    {hostvar::engine1_manifold_pressure,    "engine 1 manifold pressure",        false,  "manifold units, 3811 full scale",       vt::manifold_pressure::kMinimum,       vt::manifold_pressure::kMaximum},
    {hostvar::engine1_ignition1,            "engine 1 ignition, first switch",   false,  "1 on, 0 off",                           0.0,                                   1.0},
    {hostvar::engine1_ignition2,            "engine 1 ignition, second switch",  false,  "1 on, 0 off",                           0.0,                                   1.0},
    {hostvar::engine1_oil_temperature,      "engine 1 oil temperature",          false,  "degrees Rankine (492 is 0 C)",          vt::temperatures::kMinimum,            vt::temperatures::kMaximum},
    {hostvar::engine1_radiator_temperature, "engine 1 radiator temperature",     false,  "degrees Rankine (492 is 0 C)",          vt::temperatures::kMinimum,            vt::temperatures::kMaximum},
    {hostvar::engine1_oil_pressure,         "engine 1 oil pressure",             false,  "pressure units of the oil dial",        vt::pressures::kMinimum,               kOilPressure},
    {hostvar::engine1_fuel_pressure,        "engine 1 fuel pressure",            false,  "pressure units of the fuel dial",       vt::pressures::kMinimum,               kFuelPressure},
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

// The row of `table` whose `field` is `key`.
template <typename Row, std::size_t N, typename Field, typename Key>
std::optional<Row> find_row(const Row (&table)[N], Field Row::*field, const Key& key) {
  // row.*field reads the member chosen by the pointer-to-member, so one template searches either
  // table by id or by name; a string_view key is compared with the row's name by content, and the
  // comparison is case-sensitive.
  const auto found = std::find_if(std::begin(table), std::end(table), [&](const Row& row) { return row.*field == key; });
  if (found == std::end(table)) return std::nullopt;
  // Returns a copy of the row, not a pointer into the table.
  return *found;
}

}  // namespace

// The scale shown for a variable: its id, unit text and range from the catalogue row; an id
// without a row gives nullopt.
std::optional<VariableScale> variable_scale(std::uint32_t id) {
  const auto info = find_variable(id);
  if (!info) return std::nullopt;
  return VariableScale{info->id, info->unit, info->low, info->high};
}

// The whole key event table in its written order, viewed without copying.
std::span<const KeyEventInfo> key_event_catalogue() { return kKeyEvents; }

// An exact, case-sensitive match on the description, such as "bomb release", with no trimming and
// no prefix matching.
std::optional<KeyEventInfo> find_key_event(std::string_view name) { return find_row(kKeyEvents, &KeyEventInfo::name, name); }
// The lookup by id, used by key_event_label.
std::optional<KeyEventInfo> find_key_event(std::uint32_t id) { return find_row(kKeyEvents, &KeyEventInfo::id, id); }

// A variable with a catalogue row prints as its decimal id followed by its name in parentheses; an
// id without a row prints as the bare decimal number.
std::string variable_label(std::uint32_t id) {
  const auto info = find_variable(id);
  return info ? fmt::format("{} ({})", id, info->name) : std::to_string(id);
}

// Key events are shown in hexadecimal with a 0x prefix ({:#x}), unlike variables, which are
// decimal; for example, 255 would print as 0xff, with the description after it when the table has
// the event.
std::string key_event_label(std::uint32_t id) {
  const auto info = find_key_event(id);
  return info ? fmt::format("{:#x} ({})", id, info->name) : fmt::format("{:#x}", id);
}

// The whole variable table in its written order, viewed without copying.
std::span<const VariableInfo> variable_catalogue() { return kCatalogue; }

// The lookup by id serves variable_scale, variable_label and variable_numbered.
std::optional<VariableInfo> find_variable(std::uint32_t id) { return find_row(kCatalogue, &VariableInfo::id, id); }
// The lookup by exact name, used by variable_named for text that does not begin with a digit.
std::optional<VariableInfo> find_variable(std::string_view name) { return find_row(kCatalogue, &VariableInfo::name, name); }

namespace {

// Only the first character decides: "1abc" goes to parse_u32 as number text, while "-5" or " 5" is
// looked up as a name. The cast to unsigned char keeps isdigit defined for bytes above 127.
bool is_number_text(std::string_view text) { return !text.empty() && std::isdigit(static_cast<unsigned char>(text[0])); }

template <typename Row, std::size_t N>
std::vector<std::string> names_of(const Row (&table)[N]) {
  // Every row's name in table order, as the candidates for the nearest-name hints on an unknown
  // name.
  std::vector<std::string> names;
  for (const Row& row : table) names.emplace_back(row.name);
  return names;
}

}  // namespace

VariableInfo variable_numbered(std::uint32_t id) {
  // A known id returns its row at once; only an unknown id pays for building the suggestions.
  if (const auto info = find_variable(id)) return *info;
  // A slip of a digit: the ids written the way this one is.
  std::vector<std::string> ids;
  // The candidates are the catalogue ids as decimal text, so nearest_names compares the spelling
  // of digit strings rather than numeric distance.
  for (const VariableInfo& row : kCatalogue) ids.push_back(std::to_string(row.id));
  std::vector<std::string> labels;
  // Each suggestion is a catalogue id that came from std::to_string; it is turned back into a
  // number and shown with its name through variable_label.
  for (const std::string& near : nearest_names(std::to_string(id), ids)) labels.push_back(variable_label(*parse_u32(near)));
  // When the hint is empty, the message ends after the hexadecimal id, with no colon.
  const std::string hint = did_you_mean(labels);
  // The message shows the unknown id in both decimal and hexadecimal, so a number copied from
  // either form can be recognised.
  throw UnknownName(fmt::format("unknown host variable {} ({:#x}){}", id, id, hint.empty() ? "" : ": " + hint));
}

VariableInfo variable_named(std::string_view text) {
  // A leading digit sends the text down the number path, which never falls back to a name lookup,
  // even when the number is unknown.
  if (is_number_text(text)) {
    const auto id = parse_u32(text);
    // Text that begins with a digit but does not parse is reported through excerpt, not echoed in
    // full.
    if (!id) throw UnknownName(fmt::format("{} is not a host variable's number or name", excerpt(text)));
    // A parsed number must also have a catalogue row; otherwise variable_numbered throws with the
    // nearest ids.
    return variable_numbered(*id);
  }
  if (const auto info = find_variable(text)) return *info;
  // The hint that nearest_hint builds from the catalogue's names is appended directly after the
  // excerpt of the unknown name.
  throw UnknownName(fmt::format("unknown host variable {}{}", excerpt(text), nearest_hint(text, names_of(kCatalogue))));
}

std::uint32_t key_event_named(std::string_view text) {
  // The same rule as for variables: a leading digit means a number, with no fallback to a name.
  if (is_number_text(text)) {
    const auto id = parse_u32(text);
    if (!id) throw UnknownName(fmt::format("{} is not a key event's number or name", excerpt(text)));
    // Unlike a variable, a parsed number is returned without being checked against the key event
    // table, so any parseable id is accepted, listed or not.
    return *id;
  }
  // A name must match a key event's description exactly; only the id is returned, not the row.
  if (const auto info = find_key_event(text)) return info->id;
  // The suggestions are drawn from the key events' descriptions, the same texts that
  // find_key_event matches.
  throw UnknownName(fmt::format("unknown key event {}{}", excerpt(text), nearest_hint(text, names_of(kKeyEvents))));
}

}  // namespace panelhost::sim
