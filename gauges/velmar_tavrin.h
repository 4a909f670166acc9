// Velmar_Tavrin's gauge table as facts: every gauge's position, name literal
// and default width, in panel order. Gauge headers take their name and width
// from here; panelhost's layout, its scenarios and the tests name gauges
// through it; the validity walk checks that the built module's table holds
// these names at these positions.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace velmar_tavrin {

inline constexpr const char* kModuleName = "Velmar_Tavrin";

struct GaugeEntry {
  const char* name;  // the name literal of the gauge header
  std::uint32_t width_mm;
};

inline constexpr std::array<GaugeEntry, 35> kGaugeTable = {{
    // position  name literal                width (mm)
    /*  0 */ {"Fuel",                        128},
    /*  1 */ {"Fuel Tank Switch",            128},
    /*  2 */ {"Master Battery Switch",       128},
    /*  3 */ {"Airspeed Indicator",          128},
    /*  4 */ {"Vertical Speed Indicator",    128},
    /*  5 */ {"Artificial Horizon",          128},
    /*  6 */ {"Tachometer 0",                128},
    /*  7 */ {"Tachometer 1",                128},
    /*  8 */ {"Radiator Temp 0",             128},
    /*  9 */ {"Radiator Temp 1",             128},
    /* 10 */ {"Oil Temp 0",                  128},
    /* 11 */ {"Oil Temp 1",                  128},
    /* 12 */ {"Radio Compass",               128},
    /* 13 */ {"Altimeter (Km)",              128},
    /* 14 */ {"Altimeter (m)",               128},
    /* 15 */ {"Clock",                       128},
    /* 16 */ {"Ammo Counter",                128},
    /* 17 */ {"Fuel Pressure 0",             128},
    /* 18 */ {"Fuel Pressure 1",             128},
    /* 19 */ {"Oil Pressure 0",              128},
    /* 20 */ {"Oil Pressure 1",              128},
    /* 21 */ {"Manifold Pressure 0",         128},
    /* 22 */ {"Manifold Pressure 1",         128},
    /* 23 */ {"Turn Coordinator",            128},
    /* 24 */ {"Whiskey Compass",             128},
    /* 25 */ {"Icon Left Console",           28},
    /* 26 */ {"Icon Right Console",          28},
    /* 27 */ {"Icon Engine Console",         28},
    /* 28 */ {"Engine0 Ignition",            128},
    /* 29 */ {"Engine1 Ignition",            128},
    /* 30 */ {"Autopilot",                   128},
    /* 31 */ {"Fuel Warning - Left",         32},
    /* 32 */ {"Fuel Warning - Right",        32},
    /* 33 */ {"Bombing Controls",            128},
    /* 34 */ {"Ejection Seat Handle",        128},
}};

// Gauge table positions, by the gauge's name in code.
enum Position : std::size_t {
  kFuel = 0,
  kFuelTankSwitch = 1,
  kMasterBatterySwitch = 2,
  kAirspeedIndicator = 3,
  kVerticalSpeedIndicator = 4,
  kArtificialHorizon = 5,
  kTachometer0 = 6,
  kTachometer1 = 7,
  kRadiatorTemp0 = 8,
  kRadiatorTemp1 = 9,
  kOilTemp0 = 10,
  kOilTemp1 = 11,
  kRadioCompass = 12,
  kAltimeterKm = 13,
  kAltimeterM = 14,
  kClock = 15,
  kAmmoCounter = 16,
  kFuelPressure0 = 17,
  kFuelPressure1 = 18,
  kOilPressure0 = 19,
  kOilPressure1 = 20,
  kManifoldPressure0 = 21,
  kManifoldPressure1 = 22,
  kTurnCoordinator = 23,
  kWhiskeyCompass = 24,
  kIconLeftConsole = 25,
  kIconRightConsole = 26,
  kIconEngineConsole = 27,
  kEngine0Ignition = 28,
  kEngine1Ignition = 29,
  kAutopilot = 30,
  kFuelWarningLeft = 31,
  kFuelWarningRight = 32,
  kBombingControls = 33,
  kEjectionSeatHandle = 34,
};

constexpr const char* gauge_name(Position position) { return kGaugeTable[position].name; }

// "Velmar_Tavrin!Fuel": how a panel configuration names the gauge.
inline std::string panel_reference(Position position) {
  return std::string(kModuleName) + "!" + gauge_name(position);
}

}  // namespace velmar_tavrin
