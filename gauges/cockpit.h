// The cockpit as panelhost's built-in panel shows it: which gauges of both
// modules sit together, in what order, and in which window. The main panel
// holds the flight instruments, the engine instruments (each engine's pair
// side by side) and, across the bottom, the console icons and the ejection
// handle; the controls one works now and then sit in three consoles, each
// opened and closed by its icon: the engine console (the engine levers and
// both ignition panels), the left console (battery and fuel tank switch) and
// the right console (autopilot and bombing controls). The consoles open in
// the console bay, the free corner of the main panel right of the last row
// of engine instruments, so an open console covers no instrument. How the
// groups are laid out in pixels is the host's (host/panel/default_layout.h);
// what is in them is the aircraft's, and only here.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "gauges/controls/console_icons.h"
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

// Groups with a width sit side by side along the top of their window; a
// group without one runs across the bottom under them.
struct Group {
  int dials_across;  // how many 128-pixel dials make a row; 0: the window's width, under the others
  std::span<const Place> places;
};

// Where in the console bay a console opens: at the bay's left edge, in its
// middle or at its right edge, so consoles open together overlap as little
// as the bay allows and each keeps to its side of the cockpit.
enum class Side { left, centre, right };

// A window of the panel. The first is the main panel; each other is a
// console that starts closed, opened and closed by its icon on the main
// panel.
struct Window {
  std::string_view title;
  Gauge icon;             // the console icon that toggles it (none for the main panel)
  std::uint32_t ident;    // the panel window id that icon toggles (0 for the main panel)
  Side opens_at;          // consoles only: where in the console bay
  std::span<const Group> groups;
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

inline constexpr Place kMainControls[] = {
    {vt(kIconLeftConsole), vt(kIconRightConsole), vt(kIconEngineConsole)},
    {vt(kEjectionSeatHandle)},
};

inline constexpr Place kEngineLevers[] = {{kEngineControls}};
inline constexpr Place kIgnitionPanels[] = {{vt(kEngine0Ignition)}, {vt(kEngine1Ignition)}};
inline constexpr Place kLeftConsoleSwitches[] = {{vt(kMasterBatterySwitch)}, {vt(kFuelTankSwitch)}};
inline constexpr Place kRightConsolePanels[] = {{vt(kAutopilot)}, {vt(kBombingControls)}};

inline constexpr Group kMainPanel[] = {
    {3, kFlightInstruments},
    {6, kEngineInstruments},
    {0, kMainControls},
};
// The levers beside the two ignition panels, one above the other: the left
// engine's (0) on top, as its lever of each pair is the left one. Side by
// side they would make the console wider than the bay beside the engine
// instruments.
inline constexpr Group kEngineConsole[] = {{1, kEngineLevers}, {2, kIgnitionPanels}};
inline constexpr Group kLeftConsole[] = {{2, kLeftConsoleSwitches}};
inline constexpr Group kRightConsole[] = {{3, kRightConsolePanels}};

// Every console opens in the console bay beside the fuel gauge and the
// ammunition counter, under the oil and fuel pressure pairs: the flight and
// engine instruments stay in sight whichever is open. The left console keeps
// to the bay's left edge, next to the fuel gauge its tank switch feeds, the
// right console to its right edge, the engine console in the middle.
inline constexpr Window kWindows[] = {
    {"Main Panel", {}, 0, Side::left, kMainPanel},
    {"Engine Console", vt(kIconEngineConsole), panelwindow::engine_console, Side::centre, kEngineConsole},
    {"Left Console", vt(kIconLeftConsole), panelwindow::left_console, Side::left, kLeftConsole},
    {"Right Console", vt(kIconRightConsole), panelwindow::right_console, Side::right, kRightConsole},
};

constexpr bool same(Gauge a, Gauge b) { return a.module == b.module && a.name == b.name; }

// How many places of the window's groups hold `gauge`.
constexpr int places_in(const Window& window, Gauge gauge) {
  int found = 0;
  for (const Group& group : window.groups)
    for (const Place& place : group.places)
      for (const Gauge& slot : place) found += same(slot, gauge) ? 1 : 0;
  return found;
}

// How many places of all the windows hold `gauge`.
constexpr int places_of(Gauge gauge) {
  int found = 0;
  for (const Window& window : kWindows) found += places_in(window, gauge);
  return found;
}

// Each console is toggled by its icon, and the icon sits on the main panel.
constexpr bool consoles_open_by_their_icons() {
  for (std::size_t w = 1; w < std::size(kWindows); ++w) {
    const Window& console = kWindows[w];
    bool toggles = false;
    for (const console_icons::Icon& icon : console_icons::kIcons)
      toggles = toggles || (same(vt(icon.position), console.icon) && icon.window == console.ident);
    if (!toggles || places_in(kWindows[0], console.icon) != 1) return false;
  }
  return kWindows[0].icon.module.empty() && kWindows[0].ident == 0;
}
static_assert(consoles_open_by_their_icons(),
              "each console in cockpit.h must name the icon on the main panel that toggles its window id");

// Every gauge of both modules sits on the panel exactly once: a row added to
// the gauge table without its place here stops the build, naming the gauge.
#define VELMAR_TAVRIN_ON_COCKPIT(code, name, width_mm, header) \
  static_assert(places_of(vt(k##code)) == 1, "\"" name "\" must have exactly one place in cockpit.h");
VELMAR_TAVRIN_GAUGES(VELMAR_TAVRIN_ON_COCKPIT)
#undef VELMAR_TAVRIN_ON_COCKPIT
static_assert(places_of(kEngineControls) == 1, "\"Engine Controls\" must have exactly one place in cockpit.h");

}  // namespace velmar_tavrin::cockpit
