// Scenarios: a timeline of what happens in the cockpit, as a JSON file.
//
//   {
//     "name": "sortie",              // names the output files (default "scenario")
//     "rate": 18,                    // updates per second (default 18)
//     "duration": 30,                // seconds (default: one second after the last event)
//     "layout": "my_panel.cfg",      // relative to this file (default: the built-in panel)
//     "frames": [0, 2.5, 29.9],      // times to write as PNG stills
//     "animation_every": 3,          // the animation takes every 3rd update (default 3)
//     "missing_gauges": "error",     // or "skip": events on gauges the panel lacks are skipped
//     "events": [
//       {"at": 0, "set": 304, "value": 250},                   // a float variable
//       {"at": 0, "set": "fuel left tank", "value": 250},      // the same, by its catalogue name
//       {"at": 0, "set": 307, "value": 2},                     // integer-coded by the simulator
//       {"at": 0, "set": 304, "int": 1},                       // forced integer coding
//       {"at": 0, "set": 61, "value": "nan"},                  // also "inf", "-inf"
//       {"from": 1, "to": 9, "ramp": 61, "start": 0, "end": 486},
//       {"at": 2, "click": "Velmar_Tavrin!Fuel Tank Switch", "x": 20, "y": 60},
//       {"at": 2, "click": "Velmar_Tavrin!Fuel Tank Switch", "x": 20, "y": 20, "flags": ["left", "drag"]},
//       {"at": 3, "drag": "quadrant!Engine Controls", "from": [10, 200], "to": [10, 5], "seconds": 1},
//       {"at": 4, "toggle_window": 50},
//       {"at": 5, "key": "0x101A5", "value": 0},              // or by name: "fuel selector: left tank"
//       {"at": 6, "fail": 8},                 // a failure in force from here (key 1 and up)
//       {"at": 9, "repair": 8}                // and ended here
//     ]
//   }
//
// A run makes at most 1,000,000 updates: every time in the file (events,
// ramps, drags, frames, the duration) must fall within them at its rate.
// Keys are given once in each object. Comments, // to the end of the line
// and /* ... */, are read as white space.
//
// Events are listed in time order (by "at", or "from" for a ramp). A ramp
// sets its variable on every update from "from" to "to", linearly by time,
// ending exactly on "end". A drag presses at its first point with a left
// click, then moves in a straight line to its last point, one left-drag
// event per update, arriving after "seconds". Points are in the gauge's own
// pixels and must lie on the gauge. Variables must be ones the simulator
// knows (sim/variable_catalogue.h), by number or by name. A "value" is coded as the simulator codes
// that variable: a float, or for an integer-coded one a whole number; "int"
// codes any variable as an integer, as a test of a gauge's reading may want.
// "fail" starts and "repair" ends the failure with that key: the elements
// whose failure tables name it act on it (render/failures.h).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "frame/gauge_records.h"
#include "host/host_variables.h"
#include "host/json_input.h"

namespace panelhost::scenario {

// "FILE:LINE:COLUMN: JSON.PATH: problem", the line and column where the
// value at the path begins ("sortie.json:12:17: $.events[3].at: ..."); for
// text that is not JSON, "FILE:LINE:COLUMN: not valid JSON: ...".
class ScenarioError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct SetAction {
  std::uint32_t variable;
  HostValue value;
};
struct RampAction {
  std::uint32_t variable;
  double start;
  double end;
  double until;  // seconds
};
struct ClickAction {
  std::string gauge;  // MODULE!GAUGE NAME
  PIXPOINT point;
  FLAGS32 flags;
};
struct DragAction {
  std::string gauge;
  PIXPOINT from;
  PIXPOINT to;
  double seconds;
};
struct WindowAction {
  std::uint32_t window;
};
struct KeyAction {
  std::uint32_t event;
  std::uint32_t value;
};
struct FailAction {
  std::uint32_t key;
  bool in_force;  // "fail": true, "repair": false
};
using Action = std::variant<SetAction, RampAction, ClickAction, DragAction, WindowAction, KeyAction, FailAction>;

struct Event {
  double at = 0.0;  // seconds; a ramp's "from"
  JsonPath path;  // $.events[3], for messages
  Action action;
};

struct Scenario {
  std::string source;  // file name, or "default scenario"
  std::shared_ptr<const std::string> text;  // the file's text, for the places messages name
  std::filesystem::path folder;  // where relative paths in it start
  std::string name = "scenario";
  double rate = 18.0;
  double duration = 0.0;
  std::optional<std::filesystem::path> layout;
  std::vector<double> frames;
  std::uint32_t animation_every = 3;
  bool skip_missing_gauges = false;
  std::vector<Event> events;

  // How many updates the run makes: one at time 0 and one per tick up to
  // the duration, and one more where an event ends between the last tick
  // and the duration (so that it takes effect).
  std::size_t updates() const;

  // "FILE:LINE:COLUMN: $.events[3].click": where a message about the value
  // at `path` points.
  std::string where(const JsonPath& path) const;
};

// Comments (// and /* */) are read as white space.
Scenario parse_scenario(std::string_view json_text, const std::string& source);
Scenario read_scenario(const std::filesystem::path& path);

// The gauge an event acts on, if any.
const std::string* event_gauge(const Event& event);

}  // namespace panelhost::scenario
