// Velmar_Tavrin's gauge table as facts: every gauge's position, name literal,
// default width and header, one row per gauge, in panel order. Gauge headers
// take their name and width from here; the module's `Linkage` and the
// header declarations are made from the same rows; panelhost's layout, its
// scenarios and the tests name gauges through it; the validity walk checks
// that the built module's table holds these names at these positions.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// One row per gauge, in gauge-table order: a row's place is the gauge's
// position (from 0). `k<code name>` names the position in code; the gauge
// header is the `GAUGEHDR` its gauge file defines.
#define VELMAR_TAVRIN_GAUGES(X)                                                          \
  /* code name            name literal                width  gauge header */             \
  X(Fuel,                   "Fuel",                     128,   fuel_gauge)               \
  X(FuelTankSwitch,         "Fuel Tank Switch",         128,   fuel_tank_switch_gauge)   \
  X(MasterBatterySwitch,    "Master Battery Switch",    128,   battery_switch_gauge)     \
  X(AirspeedIndicator,      "Airspeed Indicator",       128,   airspeed_gauge)           \
  X(VerticalSpeedIndicator, "Vertical Speed Indicator", 128,   vertical_speed_gauge)     \
  X(ArtificialHorizon,      "Artificial Horizon",       128,   horizon_gauge)            \
  X(Tachometer0,            "Tachometer 0",             128,   tachometer0_gauge)        \
  X(Tachometer1,            "Tachometer 1",             128,   tachometer1_gauge)        \
  X(RadiatorTemp0,          "Radiator Temp 0",          128,   radiator_temp0_gauge)     \
  X(RadiatorTemp1,          "Radiator Temp 1",          128,   radiator_temp1_gauge)     \
  X(OilTemp0,               "Oil Temp 0",               128,   oil_temp0_gauge)          \
  X(OilTemp1,               "Oil Temp 1",               128,   oil_temp1_gauge)          \
  X(RadioCompass,           "Radio Compass",            128,   radio_compass_gauge)      \
  X(AltimeterKm,            "Altimeter (Km)",           128,   altimeter_km_gauge)       \
  X(AltimeterM,             "Altimeter (m)",            128,   altimeter_m_gauge)        \
  X(Clock,                  "Clock",                    128,   clock_gauge)              \
  X(AmmoCounter,            "Ammo Counter",             128,   ammo_counter_gauge)       \
  X(FuelPressure0,          "Fuel Pressure 0",          128,   fuel_pressure0_gauge)     \
  X(FuelPressure1,          "Fuel Pressure 1",          128,   fuel_pressure1_gauge)     \
  X(OilPressure0,           "Oil Pressure 0",           128,   oil_pressure0_gauge)      \
  X(OilPressure1,           "Oil Pressure 1",           128,   oil_pressure1_gauge)      \
  X(ManifoldPressure0,      "Manifold Pressure 0",      128,   manifold_pressure0_gauge) \
  X(ManifoldPressure1,      "Manifold Pressure 1",      128,   manifold_pressure1_gauge) \
  X(TurnCoordinator,        "Turn Coordinator",         128,   turn_coordinator_gauge)   \
  X(WhiskeyCompass,         "Whiskey Compass",          128,   whiskey_compass_gauge)    \
  X(IconLeftConsole,        "Icon Left Console",        28,    console_left_gauge)       \
  X(IconRightConsole,       "Icon Right Console",       28,    console_right_gauge)      \
  X(IconEngineConsole,      "Icon Engine Console",      28,    console_engine_gauge)     \
  X(Engine0Ignition,        "Engine0 Ignition",         128,   ignition0_gauge)          \
  X(Engine1Ignition,        "Engine1 Ignition",         128,   ignition1_gauge)          \
  X(Autopilot,              "Autopilot",                128,   autopilot_gauge)          \
  X(FuelWarningLeft,        "Fuel Warning - Left",      32,    fuel_warning_left_gauge)  \
  X(FuelWarningRight,       "Fuel Warning - Right",     32,    fuel_warning_right_gauge) \
  X(BombingControls,        "Bombing Controls",         128,   bombing_gauge)            \
  X(EjectionSeatHandle,     "Ejection Seat Handle",     128,   ejection_handle_gauge)

namespace velmar_tavrin {

inline constexpr const char* kModuleName = "Velmar_Tavrin";

struct GaugeEntry {
  const char* name;  // the name literal of the gauge header
  std::uint32_t width_mm;
};

#define VELMAR_TAVRIN_GAUGE_ENTRY(code, name, width_mm, header) GaugeEntry{name, width_mm},
inline constexpr std::array kGaugeTable{VELMAR_TAVRIN_GAUGES(VELMAR_TAVRIN_GAUGE_ENTRY)};
#undef VELMAR_TAVRIN_GAUGE_ENTRY

inline constexpr std::size_t kGaugeCount = kGaugeTable.size();

// Gauge table positions, by the gauge's name in code.
#define VELMAR_TAVRIN_POSITION(code, name, width_mm, header) k##code,
enum Position : std::size_t { VELMAR_TAVRIN_GAUGES(VELMAR_TAVRIN_POSITION) };
#undef VELMAR_TAVRIN_POSITION

constexpr const char* gauge_name(Position position) { return kGaugeTable[position].name; }

// "Velmar_Tavrin!Fuel": how a panel configuration names the gauge.
inline std::string panel_reference(Position position) {
  return std::string(kModuleName) + "!" + gauge_name(position);
}

}  // namespace velmar_tavrin
