// The stand-in for the simulator's panel system.
//
// A PanelHost loads gauge modules, hands each its service table through
// `ImportTable`, installs gauges, evaluates every element on each update and
// dispatches mouse events to the modules' handlers. It keeps the host
// variables, the log of key events and the open/closed state of the panel
// windows. The services carry no host argument, so one PanelHost at a time is
// the current one that they reach: the newest host alive. A module's records
// belong to one host at a time: a second host that loads the same file loads
// a private copy of it.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/bitmap.h"
#include "frame/gauge_records.h"
#include "host/host_variables.h"
#include "host/module_library.h"
#include "host/record_check.h"
#include "host/update_plan.h"

namespace panelhost {

class HostError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct KeyEvent {
  std::uint32_t id;
  std::uint32_t value;
  bool operator==(const KeyEvent&) const = default;
};

struct WindowToggle {
  std::uint32_t window_id;
  bool open_after;
  bool operator==(const WindowToggle&) const = default;
};

// The records a service call names (at most three), kept without
// allocating: the host records calls on every update.
class ServiceRecords {
 public:
  ServiceRecords() = default;
  ServiceRecords(std::initializer_list<const void*> records) {
    for (const void* record : records)
      if (count_ < items_.size()) items_[count_++] = record;
  }
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  const void* operator[](std::size_t i) const { return items_[i]; }
  const void* at(std::size_t i) const {
    if (i >= count_) throw std::out_of_range("service call record");
    return items_[i];
  }
  const void* front() const { return items_[0]; }
  void push(const void* record) {
    if (count_ < items_.size()) items_[count_++] = record;
  }
  const void* const* begin() const { return items_.data(); }
  const void* const* end() const { return items_.data() + count_; }

 private:
  std::array<const void*, 3> items_{};
  std::size_t count_ = 0;
};

// A service call as the host saw it, for checking the order of calls.
struct ServiceCall {
  std::string_view service;  // the service's name, a literal
  ServiceRecords records;
  std::uint32_t argument = 0;
};

class GaugeInstance {
 public:
  GAUGEHDR* header() const { return header_; }
  ModuleLibrary& module() const { return *module_; }
  const std::string& name() const { return name_; }
  const std::vector<ElementNode>& elements() const { return elements_; }
  const std::vector<ElementValues>& values() const { return values_; }
  // The installed background's size, the gauge's pixel space.
  PIXSIZE size() const;
  // The mouse table the host dispatches through, if one is registered.
  std::span<MOUSERECT> mouse_rows() const { return registered_ ? mouse_rows_ : std::span<MOUSERECT>{}; }
  std::size_t updates() const { return updates_; }
  // The host variables the gauge's own code has looked up (the lookup
  // service) while it updated: what it reads beyond its elements' axes.
  const std::set<std::uint32_t>& looked_up() const { return looked_up_; }
  // What an update does: one row per axis of its elements, in drawing order.
  std::span<const PlanAxis> plan() const { return plan_; }

 private:
  friend class PanelHost;
  GAUGEHDR* header_ = nullptr;
  ModuleLibrary* module_ = nullptr;
  std::string name_;
  std::vector<ElementNode> elements_;
  std::vector<ElementValues> values_;
  std::map<ELEMENT_HEADER*, std::unique_ptr<INSTALLED_IMAGE>> images_;
  std::span<MOUSERECT> mouse_rows_;
  bool registered_ = false;
  std::size_t updates_ = 0;
  std::set<std::uint32_t> looked_up_;
  std::optional<std::size_t> captured_row_;  // the child a press started in, for drags
  PIXPOINT captured_origin_{};
  std::vector<PlanAxis> plan_;  // what an update does, made at install (update_plan.h)
};

struct MouseOutcome {
  bool handled = false;        // a child rectangle took the event
  std::size_t row = 0;         // its row in the mouse table
  BOOL32 result = 0;           // the handler's result
  std::vector<KeyEvent> key_events;
  std::vector<WindowToggle> window_toggles;
};

class PanelHost;

// Watches what every host does, for tools that record a run (the 32-bit
// runner replays a recorded conformance run on the Windows modules). A hook
// named for a finished step runs after it; `removing` and `mouse_begin` run
// before the step, `host_destroyed` once the host has removed its gauges.
class PanelObserver {
 public:
  virtual ~PanelObserver() = default;
  virtual void host_created(PanelHost&) {}
  virtual void host_destroyed(PanelHost&) {}
  virtual void loaded(PanelHost&, const ModuleLibrary&) {}
  virtual void installed(PanelHost&, const GaugeInstance&) {}
  virtual void removing(PanelHost&, const GaugeInstance&) {}
  virtual void updated(PanelHost&, const GaugeInstance&) {}
  virtual void mouse_begin(PanelHost&, const GaugeInstance&, PIXPOINT, FLAGS32) {}
  virtual void mouse_end(PanelHost&, const GaugeInstance&, const MouseOutcome&) {}
};

class PanelHost {
 public:
  PanelHost();
  ~PanelHost();
  PanelHost(const PanelHost&) = delete;
  PanelHost& operator=(const PanelHost&) = delete;

  // Loads a module and fills its `ImportTable` with this host's services.
  ModuleLibrary& load(const std::filesystem::path& path);

  // The record checks of a module this host loaded (record_check.h), each
  // made once while the host has the module: the gauge table, a gauge's
  // name and its element tree (the gauge at `position` of the table) and a
  // bitmap's size. A later ask returns what the first found; a check that
  // fails throws as the check does, naming `where` or `what`, and is made
  // again if asked again. For a module of another host nothing is kept.
  std::vector<GAUGEHDR*> gauge_table(const ModuleLibrary& module);
  std::string gauge_name(const ModuleLibrary& module, std::size_t position);
  std::vector<ElementNode> gauge_elements(const ModuleLibrary& module, std::size_t position, const std::string& where);
  // Nothing if the module has no such bitmap; throws BitmapError naming
  // `what` if it does not decode.
  std::optional<BitmapSize> bitmap_size(const ModuleLibrary& module, std::uint32_t id, const std::string& what);

  // Installs the named gauge of a loaded module. Version-700 gauges are
  // installed from their header's fields, version-610 gauges through their
  // own install routine.
  GaugeInstance& install(ModuleLibrary& module, std::string_view gauge_name);
  // Removes a gauge: its own kill routine for version 610, the host's for 700.
  void remove(GaugeInstance& gauge);

  // One update of every element of the gauge, in drawing order.
  void update(GaugeInstance& gauge);

  // A mouse event at `point` in gauge pixels.
  MouseOutcome mouse(GaugeInstance& gauge, PIXPOINT point, FLAGS32 event_flags);

  HostVariables& variables() { return variables_; }

  // Failures in force, by key. A failure lasts from its start to its end; the
  // elements whose failure tables name its key act on it when drawn
  // (render/failures.h). Key 0 ends failure tables and names no failure:
  // starting it throws HostError. Starting a failure in force, or ending one
  // that is not, changes nothing.
  void start_failure(std::uint32_t key);
  void end_failure(std::uint32_t key);
  const std::set<std::uint32_t>& failures() const { return failures_; }

  const std::vector<KeyEvent>& key_events() const { return key_events_; }
  const std::vector<WindowToggle>& window_toggles() const { return window_toggles_; }
  // The newest service calls, oldest first: at least the last
  // kServiceCallsKept, so a long run does not grow the record without bound.
  // The list returned is the host's own: it goes on growing with the calls
  // made after it was first asked for.
  const std::vector<ServiceCall>& service_calls() const;
  static constexpr std::size_t kServiceCallsKept = 256;
  bool window_open(std::uint32_t window_id) const;
  const std::map<std::uint32_t, bool>& windows() const { return windows_; }
  // Opens or closes a panel window of this host, as the window service does
  // for the current one: for a tool that acts on its own host.
  BOOL32 toggle_window(std::uint32_t window_id) { return panel_window_toggle(window_id); }
  const std::vector<std::unique_ptr<GaugeInstance>>& gauges() const { return gauges_; }

  // Called for every key event a module sends, after it is logged: the
  // simulator model answers here.
  using KeyEventListener = std::function<void(const KeyEvent&)>;
  void on_key_event(KeyEventListener listener) { key_event_listeners_.push_back(std::move(listener)); }

  // The service table modules receive.
  const PANELS& services() const;

  // The host whose services the modules reach.
  static PanelHost* current();

  // The one observer of every host in the process, or null for none.
  static void set_observer(PanelObserver* observer);

 private:
  // The services, one member each as the service table lists them
  // (gauge_records.h), reached through its static slots.
#define PANELHOST_SERVICE(name, result, taken, parameters, names) result name parameters;
  PANELS_SERVICES(PANELHOST_SERVICE)
#undef PANELHOST_SERVICE
  // Records a call of `service` naming `records` (at most three).
  template <typename... Records>
  void log_call(PanelsSlot service, std::uint32_t argument, Records*... records);
  struct LoggedCall;
  void list_call(const LoggedCall& call) const;

  std::unique_ptr<ModuleLibrary> open_private_copy(const std::filesystem::path& path);
  GaugeInstance* gauge_with_root(const ELEMENT_HEADER* root);
  GaugeInstance* gauge_with_header(const GAUGEHDR* header);
  void install_images(GaugeInstance& gauge);
  void release_images(GaugeInstance& gauge);
  void evaluate_all(GaugeInstance& gauge);

  friend struct ServiceTrampolines;

  // What the record checks found in one loaded module.
  struct ModuleChecks {
    CheckedGaugeTable table;
    std::map<std::size_t, std::vector<ElementNode>> elements;  // by table position
    std::map<std::uint32_t, BitmapSize> bitmap_sizes;
  };
  ModuleChecks* checks_of(const ModuleLibrary& module);

  HostVariables variables_;
  std::vector<std::unique_ptr<ModuleLibrary>> modules_;
  std::map<const ModuleLibrary*, ModuleChecks> checks_;  // for each of modules_
  std::vector<std::unique_ptr<GaugeInstance>> gauges_;
  std::vector<KeyEvent> key_events_;
  std::vector<WindowToggle> window_toggles_;
  // The record of service calls. Until service_calls() is first asked for,
  // each call is a few stores into a ring of the newest kServiceCallsKept;
  // the first ask turns the ring into the list, which from then on takes
  // every call as it is made.
  struct LoggedCall {
    std::array<const void*, 3> records;
    std::uint32_t argument;
    std::uint8_t service;  // its PanelsSlot
    std::uint8_t count;    // records used
  };
  std::array<LoggedCall, kServiceCallsKept> call_ring_{};
  std::uint64_t calls_logged_ = 0;
  mutable bool calls_listed_ = false;
  mutable std::vector<ServiceCall> service_calls_;
  std::map<std::uint32_t, bool> windows_;
  std::set<std::uint32_t> failures_;
  std::vector<KeyEventListener> key_event_listeners_;
  GaugeInstance* updating_ = nullptr;  // the gauge being updated
  std::vector<std::filesystem::path> private_copies_;  // folders of modules loaded as copies, removed at the end
};

}  // namespace panelhost
