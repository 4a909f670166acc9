#include "sim_model.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "controls/autopilot.h"
#include "controls/battery_switch.h"
#include "controls/ejection_handle.h"
#include "controls/fuel_tank_switch.h"
#include "controls/fuel_warnings.h"
#include "controls/ignition.h"
#include "engine_controls.h"
#include "host_ids.h"
#include "number_text.h"

namespace panelhost::sim {
namespace {

namespace battery = velmar_tavrin::battery_switch;
namespace bombing = velmar_tavrin::bombing;
namespace ignition = velmar_tavrin::ignition;

// Each engine's rpm, which the starter brings to idle; in the order of the
// ignition panels' engines.
constexpr std::uint32_t kEngineRpm[] = {hostvar::engine0_rpm, hostvar::engine1_rpm};
static_assert(std::size(kEngineRpm) == ignition::kEngineCount);

constexpr std::uint32_t kTanks[] = {velmar_tavrin::fuel::kLeftVariable, velmar_tavrin::fuel::kRightVariable};

// A switch variable is on at exactly 1.0, as the gauges compare it.
bool switch_on(const HostVariables& variables, std::uint32_t id) {
  const HostValue value = variables.get(id);
  return !value.integer_coded && value.f64 == ignition::kSwitchOn;
}

std::string on_off(bool on) { return on ? "on" : "off"; }

}  // namespace

SimModel::SimModel(PanelHost& host) : state_(std::make_shared<State>()) {
  state_->variables = &host.variables();
  std::weak_ptr<State> state = state_;
  host.on_key_event([state](const KeyEvent& event) {
    if (const auto alive = state.lock()) alive->answer(event);
  });
  state_->bay_target = host.variables().get(bombing::kBayVariable).number();
  for (std::size_t t = 0; t < std::size(kTanks); ++t) state_->fuel_seen[t] = host.variables().get(kTanks[t]);
}

void SimModel::State::answer(const KeyEvent& event) {
  HostVariables& vars = *variables;
  const auto note = [&](std::string text) { notes.push_back({event, std::move(text)}); };
  if (ejected) return note("ignored: the pilot has ejected");

  for (const auto& selection : velmar_tavrin::fuel_tank_switch::kSelections) {
    if (event.id != selection.event) continue;
    vars.set_u32(hostvar::fuel_tank_selection, selection.code);
    return note(fmt::format("fuel tank selection: {} ({} = {})", selection.name, hostvar::fuel_tank_selection,
                            selection.code));
  }
  for (const quadrant::Lever& lever : quadrant::kLevers) {
    if (event.id != lever.event) continue;
    vars.set_f64(lever.variable, static_cast<double>(event.value));
    return note(fmt::format("engine lever: {} = {}", lever.variable, event.value));
  }
  for (const auto& toggle : velmar_tavrin::autopilot::kSwitches) {
    if (event.id != toggle.event) continue;
    const double was = vars.get(toggle.variable).number();
    const bool on = !std::isnan(was) && std::trunc(was) != 0.0;
    vars.set_f64(toggle.variable, on ? 0.0 : 1.0);
    return note(fmt::format("autopilot switch {}: {}", toggle.variable, on_off(!on)));
  }
  for (std::size_t e = 0; e < ignition::kEngineCount; ++e) {
    const ignition::Engine& engine = ignition::kEngines[e];
    bool first = switch_on(vars, engine.first_variable);
    bool second = switch_on(vars, engine.second_variable);
    if (event.id == engine.events.all_off) {
      first = second = false;
    } else if (event.id == engine.events.all_on) {
      first = second = true;
    } else if (event.id == engine.events.first) {
      first = !first;
    } else if (event.id == engine.events.second) {
      second = !second;
    } else if (event.id == engine.events.starter) {
      const double rpm = vars.get(kEngineRpm[e]).number();
      if ((first || second) && !(rpm >= kIdleRpm)) {
        vars.set_f64(kEngineRpm[e], kIdleRpm);
        return note(fmt::format("engine {} starter: the engine catches ({} = {})", e, kEngineRpm[e],
                                double_text(kIdleRpm)));
      }
      return note(fmt::format("engine {} starter: {}", e,
                              first || second ? "the engine is already running" : "cranking without ignition"));
    } else {
      continue;
    }
    vars.set_f64(engine.first_variable, first ? 1.0 : 0.0);
    vars.set_f64(engine.second_variable, second ? 1.0 : 0.0);
    return note(fmt::format("engine {} ignition: first switch {}, second switch {}", e, on_off(first),
                            on_off(second)));
  }
  switch (event.id) {
    case battery::kToggleEvent: {
      const HostValue was = vars.get(battery::kBatteryVariable);
      // The switch reads a NaN as on, so the model does too.
      const bool on = !was.integer_coded && (was.f64 == 1.0 || std::isnan(was.f64));
      vars.set_f64(battery::kBatteryVariable, on ? 0.0 : 1.0);
      return note(fmt::format("master battery: {}", on_off(!on)));
    }
    case bombing::kSwitchEvent: {
      const double position = vars.get(bombing::kBayVariable).number();
      const bool opening = bay_moving ? bay_target != kBombBayOpen : !(position > 0.0);
      bay_target = opening ? kBombBayOpen : 0.0;
      bay_moving = true;
      return note(fmt::format("bomb bay doors {}", opening ? "opening" : "closing"));
    }
    case bombing::kReleaseEvent: {
      const HostValue bay = vars.get(bombing::kBayVariable);
      if (bay.integer_coded || bay.f64 != kBombBayOpen) return note("bomb release: the bay doors are not open");
      if (bombs == 0) return note("bomb release: no bombs left");
      --bombs;
      return note(fmt::format("bomb released, {} left", bombs));
    }
    case velmar_tavrin::ejection_handle::kEjectEvent:
      ejected = true;
      bay_moving = false;
      vars.set_f64(battery::kBatteryVariable, 0.0);
      for (const ignition::Engine& engine : ignition::kEngines) {
        vars.set_f64(engine.first_variable, 0.0);
        vars.set_f64(engine.second_variable, 0.0);
      }
      return note("ejection: the seat fires and the flight ends; battery and ignition off");
    default: return note("not answered by the model");
  }
}

void SimModel::advance(double seconds) {
  State& state = *state_;
  if (state.ejected) return;
  state.move_bay(seconds);
  state.watch_fuel();
}

std::vector<Motion> SimModel::motions() const { return {{bombing::kBayVariable, state_->bay_moving}}; }

void SimModel::State::move_bay(double seconds) {
  if (!bay_moving || !(seconds > 0.0)) return;
  const double position = variables->get(bombing::kBayVariable).number();
  const double step = kBombBayOpen / kBombBaySeconds * seconds;
  double next = bay_target;
  if (std::isfinite(position) && std::abs(bay_target - position) > step)
    next = position + std::copysign(step, bay_target - position);
  variables->set_f64(bombing::kBayVariable, next);
  if (next == bay_target) bay_moving = false;
}

void SimModel::State::watch_fuel() {
  bool changed = false;
  bool low = false;
  for (std::size_t t = 0; t < std::size(kTanks); ++t) {
    const HostValue quantity = variables->get(kTanks[t]);
    changed = changed || !(quantity == fuel_seen[t]);
    fuel_seen[t] = quantity;
    low = low || quantity.number() < kLowFuel;
  }
  if (changed) variables->set_f64(velmar_tavrin::fuel_warnings::kWarningVariable, low ? 1.0 : 0.0);
}

}  // namespace panelhost::sim
