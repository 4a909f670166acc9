// The stand-in simulator: a small model of the aircraft that answers the key
// events the gauges send by changing host variables, so that a click goes
// all the way round: handler, key event, host variable, next update, picture.
//
// This is panelhost's own model, written for this aircraft's cockpit; the
// real simulator's behaviour is its own and is not reproduced here. Every
// variable and event is named through the gauges' facts (host_ids.h and the
// gauges' own headers), so the model answers exactly what the gauges send.
//
// What it answers:
//
//  - Fuel tank selection: the selector's four events set the tank
//    selection variable (integer-coded) to the selection each asks for.
//  - Master battery: the toggle flips the battery variable between 1.0 (on)
//    and 0.0 (off); anything but 1.0 other than a NaN counts as off, as the
//    switch itself reads it. The switch's lamp is that variable.
//  - Ignition, each engine: the "all off" and "all on" events set both
//    switch variables, the "first" and "second" events flip their switch.
//    Switches are on at exactly 1.0. That is what the ignition panel's
//    transition tables imply: the "first" and "second" events are sent for
//    both directions of the one-switch changes that do not end in all-off
//    or all-on, so every step of the panel ends where the panel expects.
//  - Starters: with a switch of that engine on and the engine below idle,
//    the engine catches and its rpm is set to idle, 600; otherwise noted.
//  - Autopilot: each switch's event flips its variable between 1.0 and 0.0;
//    the lamp shows the upper right switch's variable.
//  - Engine levers: each lever's event sets its variable to the value sent.
//  - Bombing: the arming switch's event opens or closes the bomb bay; the
//    bay doors' variable travels toward fully open or 0.0 (closed) at full
//    travel in two seconds, so the panel's red lamp lights first and the
//    green one later. A release drops a bomb only with the doors fully open
//    (their variable at exactly the full value, as the release buttons read
//    it) and while any of the four are left.
//  - Ejection: fires the seat and ends the flight. The seat's sequence shuts
//    the aircraft down (battery and all four ignition switches to 0.0); from
//    then on nobody is in the cockpit: later key events are noted as ignored
//    and nothing moves by itself any more.
//  - Low fuel: whenever either tank's quantity has changed since the last
//    step, the fuel warning variable is set from them: 1.0 while either tank
//    holds less than kLowFuel, else 0.0. While the quantities stand still
//    the model leaves the warning alone, so a scenario may set it by hand.
//
// The console windows (`panelwindow::`) are the host's own: the console
// icons toggle them through the host's window service, not through a key
// event.
//
// The events it answers are one table (sim_model.cpp), which `answers`
// reads: an event not in it changes nothing. Every key event, answered or
// not, leaves a note of what was done.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gauges/controls/bombing.h"
#include "gauges/engine/fuel.h"
#include "host/panel_host.h"

namespace panelhost::sim {

inline constexpr int kBombLoad = 4;
inline constexpr double kBombBayOpen = velmar_tavrin::bombing::kFull;
inline constexpr double kBombBaySeconds = 2.0;  // full travel
inline constexpr double kIdleRpm = 600.0;
// Below this in either tank (units of 303 and 304) the low-fuel warning is on.
inline constexpr double kLowFuel = 0.15 * velmar_tavrin::fuel::kMaximum;

struct Note {
  KeyEvent event;
  std::string text;
};

// A variable the model moves by itself over many steps (not at once in
// answer to an event), and whether it is still on its way.
struct Motion {
  std::uint32_t variable;
  bool moving;
};

class SimModel {
 public:
  // Listens to every key event that `host` receives. The model may be
  // destroyed before the host; it then stops answering.
  explicit SimModel(PanelHost& host);
  SimModel(const SimModel&) = delete;
  SimModel& operator=(const SimModel&) = delete;

  // Moves what moves by itself (the bomb bay doors) by `seconds`, and sets
  // the low-fuel warning from tank quantities that have changed.
  void advance(double seconds);

  // Whether the model answers key event `event_id`: one of the events of
  // its table, whatever state the aircraft is in (after an ejection every
  // event is noted as ignored).
  static bool answers(std::uint32_t event_id);

  const std::vector<Note>& notes() const { return state_->notes; }
  // Everything the model moves by itself: today the bomb bay doors.
  std::vector<Motion> motions() const;
  int bombs_left() const { return state_->bombs; }
  bool ejected() const { return state_->ejected; }

 private:
  struct State {
    HostVariables* variables = nullptr;
    std::vector<Note> notes;
    int bombs = kBombLoad;
    bool ejected = false;
    bool bay_moving = false;
    double bay_target = 0.0;
    HostValue fuel_seen[2];  // the tanks' quantities at the last step
    void answer(const KeyEvent& event);
    void move_bay(double seconds);
    void watch_fuel();
  };
  std::shared_ptr<State> state_;
};

}  // namespace panelhost::sim
