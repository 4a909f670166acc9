// The cockpit as panelhost's built-in panel shows it: which gauges of both
// modules sit together, in what order. Three groups: the flight
// instruments, the engine instruments (each engine's pair side by side) and
// the controls across the bottom. How the groups are laid out in pixels is
// the host's (host/panel/default_layout.h); what is in them is the
// aircraft's, and only here.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "quadrant/engine_controls.h"
#include "gauges/velmar_tavrin.h"

namespace velmar_tavrin::cockpit {

struct Gauge {
  std::string_view module;  // file name without ".gau"
  std::string_view name;    // the gauge's name literal
};

// One place of a group: a gauge, or up to three drawn side by side; unused
// slots have no module.
using Place = std::array<Gauge, 3>;

struct Group {
  int dials_across;  // how many 128-pixel dials make a row; 0: the panel's width
  std::span<const Place> places;
};

// The modules the cockpit's gauges come from, in loading order.
inline constexpr std::string_view kModules[] = {kModuleName, quadrant::kModuleName};

constexpr Gauge vt(Position position) { return {kModuleName, kGaugeTable[position].name}; }
inline constexpr Gauge kEngineControls{quadrant::kModuleName, quadrant::kGaugeName};

inline constexpr Place kFlightInstruments[] = {
    {vt(kAirspeedIndicator)},
    {vt(kArtificialHorizon)},
    {vt(kAltimeterM)},
    {vt(kVerticalSpeedIndicator)},
    {vt(kTurnCoordinator)},
    {vt(kAltimeterKm)},
    {vt(kRadioCompass)},
    {vt(kWhiskeyCompass)},
    {vt(kClock)},
};

inline constexpr Place kEngineInstruments[] = {
    {vt(kTachometer0), vt(kTachometer1)},
    {vt(kManifoldPressure0), vt(kManifoldPressure1)},
    {vt(kFuelPressure0), vt(kFuelPressure1)},
    {vt(kRadiatorTemp0), vt(kRadiatorTemp1)},
    {vt(kOilTemp0), vt(kOilTemp1)},
    {vt(kOilPressure0), vt(kOilPressure1)},
    {vt(kFuel)},
    {vt(kAmmoCounter)},
    {vt(kFuelWarningLeft), vt(kFuelWarningRight)},
};

inline constexpr Place kControls[] = {
    {vt(kMasterBatterySwitch)},
    {vt(kFuelTankSwitch)},
    {vt(kEngine0Ignition)},
    {vt(kEngine1Ignition)},
    {vt(kAutopilot)},
    {vt(kBombingControls)},
    {kEngineControls},
    {vt(kIconLeftConsole), vt(kIconRightConsole), vt(kIconEngineConsole)},
    {vt(kEjectionSeatHandle)},
};

// In this order; the last group runs across the bottom under the others.
inline constexpr Group kGroups[] = {
    {3, kFlightInstruments},
    {6, kEngineInstruments},
    {0, kControls},
};

// How many places of the groups hold `gauge`.
constexpr int places_of(Gauge gauge) {
  int found = 0;
  for (const Group& group : kGroups)
    for (const Place& place : group.places)
      for (const Gauge& slot : place) found += slot.module == gauge.module && slot.name == gauge.name ? 1 : 0;
  return found;
}

// Every gauge of both modules sits on the panel exactly once: a row added to
// the gauge table without its place here stops the build, naming the gauge.
#define VELMAR_TAVRIN_ON_COCKPIT(code, name, width_mm, header) \
  static_assert(places_of(vt(k##code)) == 1, "\"" name "\" must have exactly one place in cockpit.h");
VELMAR_TAVRIN_GAUGES(VELMAR_TAVRIN_ON_COCKPIT)
#undef VELMAR_TAVRIN_ON_COCKPIT
static_assert(places_of(kEngineControls) == 1, "\"Engine Controls\" must have exactly one place in cockpit.h");

}  // namespace velmar_tavrin::cockpit
