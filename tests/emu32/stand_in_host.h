// The stand-in host of the 32-bit runner: panelhost's rules, reduced to what
// the conformance cases reach, over modules in emulated memory.
//
// It installs a gauge (version 700 from its header's fields, version 610
// through its own install routine, which calls the services back), refreshes
// each element's source variables and calls every value callback in tree
// order, dispatches mouse events through the mouse table with panelhost's
// rules (the same hit test; a drag stays with the child its left click
// started in), and keeps key events, window toggles and the services the
// module called. Variables are panelhost's own HostVariables.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/emu32/machine.h"
#include "host/panel_host.h"
#include "host/update_plan.h"

namespace emu32 {

struct ServiceCall32 {
  std::string service;
  std::vector<std::uint32_t> arguments;
};

// One row of a 32-bit gauge's update plan (host/update_plan.h): the axis's
// records as addresses in the emulated space.
struct PlanRow32 {
  Address variable;    // the variable record
  Address callback;    // the record's callback field
  Address element;     // the callback's argument
  Address host_value;  // the record's copy of the value
  std::uint64_t* value;  // the gauge's copy of its bits (Gauge32::values)
  panelhost::VariableSource source;
};

struct Gauge32 {
  Machine* machine = nullptr;
  Address header = 0;
  std::string name;
  std::uint32_t version = 0;
  Address point_record = 0;  // the handlers' PIXPOINT
  std::vector<Address> elements;  // tree order: each element before its children
  std::vector<std::array<std::uint64_t, 3>> values;  // each axis's bits after the last update
  std::vector<std::size_t> axes;
  std::vector<PlanRow32> plan;  // what an update does, made at install
  std::map<Address, Address> images;  // static image -> its installed image record
  Address mouse_table = 0;
  std::vector<MOUSERECT> rows;     // the table as read, handlers left out
  std::vector<Address> handlers;   // each row's handler
  bool registered = false;
  std::optional<std::size_t> captured_row;
  PIXPOINT captured_origin{};

  Address root() const { return elements.front(); }
  // The root image's installed size record, the gauge's pixel space.
  Address size_record() const;
};

struct MouseResult32 {
  bool handled = false;
  std::size_t row = 0;
  std::int32_t result = 0;
  std::vector<panelhost::KeyEvent> key_events;
  std::vector<panelhost::WindowToggle> window_toggles;
};

class StandInHost {
 public:
  // Hands the module this host's service table.
  void load(Machine& machine);
  Gauge32& install(Machine& machine, std::size_t position);
  void remove(Gauge32& gauge);
  void update(Gauge32& gauge);
  MouseResult32 mouse(Gauge32& gauge, PIXPOINT point, FLAGS32 flags);
  // An element's callback for one axis, called straight: its variable
  // record holds `input`; the result's bits.
  std::uint64_t call_axis(Gauge32& gauge, std::size_t element, std::size_t axis, std::uint64_t input);

  panelhost::HostVariables& variables() { return variables_; }
  const std::vector<ServiceCall32>& service_calls() const { return calls_; }
  const std::vector<panelhost::KeyEvent>& key_events() const { return key_events_; }

  // Called for every key event after it is logged.
  std::function<void(const panelhost::KeyEvent&)> on_key_event;

  // A module's call of a service.
  std::uint32_t service(Machine& machine, std::size_t slot, const std::uint32_t* arguments);

 private:
  Gauge32* gauge_with(const Machine& machine, Address root_or_header, bool by_header);
  void install_images(Gauge32& gauge);
  void release_images(Gauge32& gauge);
  void read_mouse_table(Gauge32& gauge, Address table);
  void evaluate(Gauge32& gauge);

  panelhost::HostVariables variables_;
  std::vector<std::unique_ptr<Gauge32>> gauges_;
  std::vector<ServiceCall32> calls_;
  std::vector<panelhost::KeyEvent> key_events_;
  std::vector<panelhost::WindowToggle> window_toggles_;
  std::map<std::uint32_t, bool> windows_;
};

}  // namespace emu32
