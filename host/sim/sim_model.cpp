/*
 * Turns key events from the host into changes of host variables through one table, kAnswers, built
 * at compile time from the gauges' own event lists: find_answer scans it, and State::answer
 * switches on the row's Act. The constructor gives the host a callback that holds only a weak_ptr
 * to the shared State, so events that arrive after the model is destroyed are dropped. advance
 * moves the bomb bay doors toward their target and sets the fuel warning when a tank quantity has
 * changed. Once ejected is set, both answer and advance stop changing anything.
 */
#include "host/sim/sim_model.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "gauges/controls/autopilot.h"
#include "gauges/controls/battery_switch.h"
#include "gauges/controls/ejection_handle.h"
#include "gauges/controls/fuel_tank_switch.h"
#include "gauges/controls/fuel_warnings.h"
#include "gauges/controls/ignition.h"
#include "quadrant/engine_controls.h"
#include "frame/host_ids.h"
#include "host/number_text.h"

namespace panelhost::sim {
namespace {

namespace battery = velmar_tavrin::battery_switch;
namespace bombing = velmar_tavrin::bombing;
namespace ignition = velmar_tavrin::ignition;

// Each engine's rpm, which the starter brings to idle; in the order of the
// ignition panels' engines.
constexpr std::uint32_t kEngineRpm[] = {hostvar::engine0_rpm, hostvar::engine1_rpm};
// The ignition rows carry the engine number in `which`, and the starter uses it to index
// kEngineRpm, so a different engine count fails to compile here instead of reading past the array.
static_assert(std::size(kEngineRpm) == ignition::kEngineCount);

// The two tank quantity variables, in the order of State::fuel_seen; the constructor and
// watch_fuel both index fuel_seen by position in this array.
constexpr std::uint32_t kTanks[] = {velmar_tavrin::fuel::kLeftVariable, velmar_tavrin::fuel::kRightVariable};

// A switch variable is on at exactly 1.0, as the gauges compare it.
bool switch_on(const HostVariables& variables, std::uint32_t id) {
  const HostValue value = variables.get(id);
  // An integer-coded value never counts as on, and neither does 0.99 or a NaN; only an f64 exactly
  // equal to kSwitchOn does.
  return !value.integer_coded && value.f64 == ignition::kSwitchOn;
}

std::string on_off(bool on) { return on ? "on" : "off"; }

// What the model does with a key event it answers.
enum class Act {
  select_tank,       // `which` selection of the fuel tank selector
  move_lever,        // `which` lever of the quadrant
  toggle_autopilot,  // `which` autopilot switch
  ignition_all_off,  // engine `which`'s ignition panel asks
  ignition_first,
  ignition_second,
  ignition_all_on,
  starter,           // engine `which`'s starter
  toggle_battery,
  toggle_bomb_bay,
  release_bomb,
  eject,
};

// One event the model answers, and how.
struct Answer {
  std::uint32_t event;
  Act act;
  // The index into the row's source list (selection, lever or switch) or the engine number; it
  // stays 0 and is unused for the four single events.
  std::size_t which = 0;
};

// Every event the model answers, named by the gauges' facts; the first row
// of an event is the one that answers it.
constexpr auto kAnswers = [] {
  namespace tank_switch = velmar_tavrin::fuel_tank_switch;
  namespace autopilot = velmar_tavrin::autopilot;
  // One row for each ignition event of each engine: all off, all on, first, second and starter.
  constexpr std::size_t kPerEngine = 5;
  // The size is the sum of the rows the loops below add, plus the four single events; the check
  // after the last row enforces that they agree.
  std::array<Answer, std::size(tank_switch::kSelections) + std::size(quadrant::kLevers) + autopilot::kSwitchCount +
                         kPerEngine * ignition::kEngineCount + 4>
      rows{};
  std::size_t n = 0;
  for (std::size_t i = 0; i < std::size(tank_switch::kSelections); ++i)
    rows[n++] = {tank_switch::kSelections[i].event, Act::select_tank, i};
  for (std::size_t i = 0; i < std::size(quadrant::kLevers); ++i)
    rows[n++] = {quadrant::kLevers[i].event, Act::move_lever, i};
  for (std::size_t i = 0; i < autopilot::kSwitchCount; ++i)
    rows[n++] = {autopilot::kSwitches[i].event, Act::toggle_autopilot, i};
  for (std::size_t e = 0; e < ignition::kEngineCount; ++e) {
    const ignition::Events& events = ignition::kEngines[e].events;
    rows[n++] = {events.all_off, Act::ignition_all_off, e};
    rows[n++] = {events.all_on, Act::ignition_all_on, e};
    rows[n++] = {events.first, Act::ignition_first, e};
    rows[n++] = {events.second, Act::ignition_second, e};
    rows[n++] = {events.starter, Act::starter, e};
  }
  rows[n++] = {battery::kToggleEvent, Act::toggle_battery};
  rows[n++] = {bombing::kSwitchEvent, Act::toggle_bomb_bay};
  rows[n++] = {bombing::kReleaseEvent, Act::release_bomb};
  rows[n++] = {velmar_tavrin::ejection_handle::kEjectEvent, Act::eject};
  // kAnswers is a constant expression, so reaching this throw while it is evaluated makes a
  // miscounted table a compile error rather than a run-time failure.
  if (n != rows.size()) throw "every row of the answer table is filled";
  return rows;
}();

// A linear scan over the whole table; if two rows share an event id, the earlier row answers and
// the later one is never reached.
const Answer* find_answer(std::uint32_t event_id) {
  const auto found =
      std::find_if(kAnswers.begin(), kAnswers.end(), [&](const Answer& row) { return row.event == event_id; });
  return found == kAnswers.end() ? nullptr : &*found;
}

}  // namespace

// A table lookup only, so it returns true even after an ejection, when State::answer would just
// note the event as ignored.
bool SimModel::answers(std::uint32_t event_id) { return find_answer(event_id) != nullptr; }

SimModel::SimModel(PanelHost& host) : state_(std::make_shared<State>()) {
  state_->variables = &host.variables();
  // Only a weak reference goes into the host's callback: once SimModel and its shared_ptr are
  // gone, lock() yields null and the event is ignored.
  std::weak_ptr<State> state = state_;
  host.on_key_event([state](const KeyEvent& event) {
    if (const auto alive = state.lock()) alive->answer(event);
  });
  // The target starts at the doors' present position and bay_moving starts false, so the first
  // toggle takes its direction from the position.
  state_->bay_target = host.variables().get(bombing::kBayVariable).number();
  // The starting quantities are recorded so that watch_fuel writes the warning only once a tank
  // changes after construction.
  for (std::size_t t = 0; t < std::size(kTanks); ++t) state_->fuel_seen[t] = host.variables().get(kTanks[t]);
}

void SimModel::State::answer(const KeyEvent& event) {
  HostVariables& vars = *variables;
  // Each path below ends by returning through note, so every key event leaves exactly one note.
  const auto note = [&](std::string text) { notes.push_back({event, std::move(text)}); };
  // After an ejection every event stops here, before the table lookup.
  if (ejected) return note("ignored: the pilot has ejected");
  const Answer* row = find_answer(event.id);
  if (!row) return note("not answered by the model");

  switch (row->act) {
    case Act::select_tank: {
      const auto& selection = velmar_tavrin::fuel_tank_switch::kSelections[row->which];
      // The selection variable is integer-coded, so it is written with set_u32, unlike every other
      // variable the model sets.
      vars.set_u32(hostvar::fuel_tank_selection, selection.code);
      return note(fmt::format("fuel tank selection: {} ({} = {})", selection.name, hostvar::fuel_tank_selection,
                              selection.code));
    }
    case Act::move_lever: {
      const quadrant::Lever& lever = quadrant::kLevers[row->which];
      // The event's value is written unclamped.
      vars.set_f64(lever.variable, static_cast<double>(event.value));
      return note(fmt::format("engine lever: {} = {}", lever.variable, event.value));
    }
    case Act::toggle_autopilot: {
      const auto& toggle = velmar_tavrin::autopilot::kSwitches[row->which];
      const double was = vars.get(toggle.variable).number();
      // The value is truncated before the test: 0.5 reads as off and becomes 1.0, 1.7 reads as on
      // and becomes 0.0, and a NaN reads as off.
      const bool on = !std::isnan(was) && std::trunc(was) != 0.0;
      vars.set_f64(toggle.variable, on ? 0.0 : 1.0);
      return note(fmt::format("autopilot switch {}: {}", toggle.variable, on_off(!on)));
    }
    case Act::ignition_all_off:
    case Act::ignition_first:
    case Act::ignition_second:
    case Act::ignition_all_on: {
      const std::size_t e = row->which;
      const ignition::Engine& engine = ignition::kEngines[e];
      bool first = switch_on(vars, engine.first_variable);
      bool second = switch_on(vars, engine.second_variable);
      // The request is applied to the switches as they read now; for example, first on and second
      // off with ignition_second gives both on.
      if (row->act == Act::ignition_all_off) {
        first = second = false;
      } else if (row->act == Act::ignition_all_on) {
        first = second = true;
      } else if (row->act == Act::ignition_first) {
        first = !first;
      } else {
        second = !second;
      }
      // Both variables are rewritten, so a switch that read as off because it held, say, 0.5 ends
      // at exactly 0.0.
      vars.set_f64(engine.first_variable, first ? 1.0 : 0.0);
      vars.set_f64(engine.second_variable, second ? 1.0 : 0.0);
      return note(fmt::format("engine {} ignition: first switch {}, second switch {}", e, on_off(first),
                              on_off(second)));
    }
    case Act::starter: {
      const std::size_t e = row->which;
      const ignition::Engine& engine = ignition::kEngines[e];
      const bool ignition_on = switch_on(vars, engine.first_variable) || switch_on(vars, engine.second_variable);
      const double rpm = vars.get(kEngineRpm[e]).number();
      // A NaN rpm fails the comparison and so also counts as below idle; at or above idle the rpm
      // is left as it is.
      if (ignition_on && !(rpm >= kIdleRpm)) {
        vars.set_f64(kEngineRpm[e], kIdleRpm);
        return note(fmt::format("engine {} starter: the engine catches ({} = {})", e, kEngineRpm[e],
                                double_text(kIdleRpm)));
      }
      return note(fmt::format("engine {} starter: {}", e,
                              ignition_on ? "the engine is already running" : "cranking without ignition"));
    }
    case Act::toggle_battery: {
      const HostValue was = vars.get(battery::kBatteryVariable);
      // The switch reads a NaN as on, so the model does too.
      const bool on = !was.integer_coded && (was.f64 == 1.0 || std::isnan(was.f64));
      vars.set_f64(battery::kBatteryVariable, on ? 0.0 : 1.0);
      return note(fmt::format("master battery: {}", on_off(!on)));
    }
    case Act::toggle_bomb_bay: {
      const double position = vars.get(bombing::kBayVariable).number();
      // While the doors are moving, a toggle reverses their travel. At rest, the position decides:
      // any position above 0.0 closes, while 0.0, negative or NaN opens.
      const bool opening = bay_moving ? bay_target != kBombBayOpen : !(position > 0.0);
      bay_target = opening ? kBombBayOpen : 0.0;
      bay_moving = true;
      return note(fmt::format("bomb bay doors {}", opening ? "opening" : "closing"));
    }
    case Act::release_bomb: {
      const HostValue bay = vars.get(bombing::kBayVariable);
      // The comparison is exact, so doors that are still moving, or that stop short of
      // kBombBayOpen, refuse the release.
      if (bay.integer_coded || bay.f64 != kBombBayOpen) return note("bomb release: the bay doors are not open");
      if (bombs == 0) return note("bomb release: no bombs left");
      --bombs;
      return note(fmt::format("bomb released, {} left", bombs));
    }
    case Act::eject:
      // Clearing bay_moving makes motions() report the doors as still, and advance returns early
      // from now on, so they stay where they are.
      ejected = true;
      bay_moving = false;
      vars.set_f64(battery::kBatteryVariable, 0.0);
      for (const ignition::Engine& engine : ignition::kEngines) {
        vars.set_f64(engine.first_variable, 0.0);
        vars.set_f64(engine.second_variable, 0.0);
      }
      return note("ejection: the seat fires and the flight ends; battery and ignition off");
  }
}

void SimModel::advance(double seconds) {
  State& state = *state_;
  if (state.ejected) return;
  state.move_bay(seconds);
  state.watch_fuel();
}

// Lists the one motion there is, the bay doors, with the current bay_moving flag.
std::vector<Motion> SimModel::motions() const { return {{bombing::kBayVariable, state_->bay_moving}}; }

void SimModel::State::move_bay(double seconds) {
  // A zero, negative or NaN time step does nothing.
  if (!bay_moving || !(seconds > 0.0)) return;
  const double position = variables->get(bombing::kBayVariable).number();
  // Full travel takes kBombBaySeconds; with 2 s and a 0.1 s step, each call moves the doors a
  // twentieth of the full value.
  const double step = kBombBayOpen / kBombBaySeconds * seconds;
  // The doors snap to the target when they are within one step of it, or when the position is not
  // finite.
  double next = bay_target;
  if (std::isfinite(position) && std::abs(bay_target - position) > step)
    next = position + std::copysign(step, bay_target - position);
  variables->set_f64(bombing::kBayVariable, next);
  // Motion ends only on exact arrival, which the snap ensures on the last step.
  if (next == bay_target) bay_moving = false;
}

void SimModel::State::watch_fuel() {
  bool changed = false;
  bool low = false;
  for (std::size_t t = 0; t < std::size(kTanks); ++t) {
    const HostValue quantity = variables->get(kTanks[t]);
    // Once a change is found, the comparison is skipped for later tanks, but every tank's quantity
    // is still recorded.
    changed = changed || !(quantity == fuel_seen[t]);
    fuel_seen[t] = quantity;
    // A NaN quantity fails the comparison, so it never counts as low.
    low = low || quantity.number() < kLowFuel;
  }
  // The warning is written only when a quantity changes, so a warning set by hand stays while the
  // tanks stand still.
  if (changed) variables->set_f64(velmar_tavrin::fuel_warnings::kWarningVariable, low ? 1.0 : 0.0);
}

}  // namespace panelhost::sim
