// The recorder behind trace_recorder.h: a host observer and a GoogleTest
// listener that write one line per operation.
//
//   case SUITE.NAME
//   host H                          a host is created
//   load H MODULE                   it loads a module (MODULE: the file's stem)
//   var H TOKEN f BITS | u VALUE    a host variable as the next operation sees it
//   install H G MODULE POSITION     gauge G: the module's table entry POSITION
//   update G V0 V1 ...              every element's axes after the update,
//                                   "," between axes, "-" for none
//   mouse G X Y FLAGS W H           an event, with the gauge's size record then
//   key ID VALUE                    a key event, as the host sends it on
//   mouse_end G HANDLED ROW RESULT K ID VALUE ... T ID OPEN ...
//   call G ELEMENT AXIS IN OUT      a callback called straight
//   remove G
//   end H                           the host goes, and its modules with it
//
// Numbers are decimal except FLAGS and bits (hexadecimal).
#include "tests/conformance/trace_recorder.h"

#include <gtest/gtest.h>

#include <bit>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "host/element_kinds.h"
#include "host/panel_host.h"

namespace conformance::trace {
namespace {

using panelhost::GaugeInstance;
using panelhost::HostValue;
using panelhost::PanelHost;

class Recorder final : public panelhost::PanelObserver, public testing::EmptyTestEventListener {
 public:
  explicit Recorder(std::FILE* file) : file_(file) {}

  void OnTestStart(const testing::TestInfo& info) override {
    std::fprintf(file_, "case %s.%s\n", info.test_suite_name(), info.name());
  }
  void OnTestProgramEnd(const testing::UnitTest&) override { std::fflush(file_); }

  void host_created(PanelHost& host) override {
    hosts_[&host] = {next_host_++, {}};
    std::fprintf(file_, "host %d\n", hosts_[&host].id);
    // First listener of the host: a key event is written before anything
    // the case's own listeners do with it.
    host.on_key_event([this](const panelhost::KeyEvent& event) {
      std::fprintf(file_, "key %" PRIu32 " %" PRIu32 "\n", event.id, event.value);
    });
  }
  void host_destroyed(PanelHost& host) override {
    std::fprintf(file_, "end %d\n", hosts_[&host].id);
    hosts_.erase(&host);
  }
  void loaded(PanelHost& host, const panelhost::ModuleLibrary& module) override {
    std::fprintf(file_, "load %d %s\n", hosts_[&host].id, module.name().c_str());
  }
  void installed(PanelHost& host, const GaugeInstance& gauge) override {
    const int id = next_gauge_++;
    gauges_[&gauge] = id;
    std::size_t position = 0;
    while (gauge.module().gauge_table()[position] != gauge.header()) ++position;
    std::fprintf(file_, "install %d %d %s %zu\n", hosts_[&host].id, id, gauge.module().name().c_str(), position);
  }
  void removing(PanelHost&, const GaugeInstance& gauge) override {
    std::fprintf(file_, "remove %d\n", gauges_[&gauge]);
    gauges_.erase(&gauge);
  }
  void updated(PanelHost& host, const GaugeInstance& gauge) override {
    std::string line = "update " + std::to_string(gauge_id(host, gauge));
    for (const panelhost::ElementValues& values : gauge.values()) {
      line += ' ';
      if (values.axes == 0) line += '-';
      for (std::size_t axis = 0; axis < values.axes; ++axis) {
        if (axis) line += ',';
        line += hex(std::bit_cast<std::uint64_t>(values.value[axis]));
      }
    }
    std::fprintf(file_, "%s\n", line.c_str());
  }
  void mouse_begin(PanelHost& host, const GaugeInstance& gauge, PIXPOINT point, FLAGS32 flags) override {
    const int id = gauge_id(host, gauge);
    const PIXSIZE size = gauge.size();
    std::fprintf(file_, "mouse %d %" PRId32 " %" PRId32 " %" PRIx32 " %" PRId32 " %" PRId32 "\n", id, point.x,
                 point.y, flags, size.x, size.y);
  }
  void mouse_end(PanelHost&, const GaugeInstance& gauge, const panelhost::MouseOutcome& outcome) override {
    std::fprintf(file_, "mouse_end %d %d %zu %" PRId32 " K", gauges_[&gauge], outcome.handled ? 1 : 0, outcome.row,
                 outcome.result);
    for (const auto& event : outcome.key_events) std::fprintf(file_, " %" PRIu32 " %" PRIu32, event.id, event.value);
    std::fprintf(file_, " T");
    for (const auto& toggle : outcome.window_toggles)
      std::fprintf(file_, " %" PRIu32 " %d", toggle.window_id, toggle.open_after ? 1 : 0);
    std::fprintf(file_, "\n");
  }

  void direct_call(const ELEMENT_HEADER* element, const MODULE_VAR& var, double input, double result) {
    PanelHost* host = PanelHost::current();
    if (!host || !hosts_.contains(host)) return;
    for (const auto& gauge : host->gauges()) {
      const auto& nodes = gauge->elements();
      for (std::size_t index = 0; index < nodes.size(); ++index) {
        if (nodes[index].element != element) continue;
        const auto vars = panelhost::element_variables(element);
        for (std::size_t axis = 0; axis < vars.size(); ++axis) {
          if (vars[axis] != &var) continue;
          const int id = gauge_id(*host, *gauge);
          std::fprintf(file_, "call %d %zu %zu %s %s\n", id, index, axis,
                       hex(std::bit_cast<std::uint64_t>(input)).c_str(),
                       hex(std::bit_cast<std::uint64_t>(result)).c_str());
          return;
        }
      }
    }
  }

 private:
  struct HostState {
    int id;
    std::map<std::uint32_t, HostValue> variables;  // as last written
  };

  static std::string hex(std::uint64_t bits) {
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, bits);
    return text;
  }

  // The gauge's id, after writing the host variables that changed since the
  // last operation of its host.
  int gauge_id(PanelHost& host, const GaugeInstance& gauge) {
    HostState& state = hosts_[&host];
    for (const auto& [token, value] : host.variables().all()) {
      const auto seen = state.variables.find(token);
      if (seen != state.variables.end() && seen->second == value &&
          std::bit_cast<std::uint64_t>(seen->second.f64) == std::bit_cast<std::uint64_t>(value.f64))
        continue;
      if (value.integer_coded)
        std::fprintf(file_, "var %d %" PRIu32 " u %" PRIu32 "\n", state.id, token, value.u32);
      else
        std::fprintf(file_, "var %d %" PRIu32 " f %s\n", state.id, token,
                     hex(std::bit_cast<std::uint64_t>(value.f64)).c_str());
      state.variables[token] = value;
    }
    return gauges_[&gauge];
  }

  std::FILE* file_;
  std::map<const PanelHost*, HostState> hosts_;
  std::map<const GaugeInstance*, int> gauges_;
  int next_host_ = 0;
  int next_gauge_ = 0;
};

Recorder* recorder = nullptr;

// Switched on before the cases run, by the environment.
[[maybe_unused]] const bool started = [] {
  const char* path = std::getenv("GAUGES_CONFORMANCE_TRACE");
  if (!path || !*path) return false;
  std::FILE* file = std::fopen(path, "w");
  if (!file) {
    std::fprintf(stderr, "cannot write the conformance trace to %s\n", path);
    std::exit(1);
  }
  recorder = new Recorder(file);
  PanelHost::set_observer(recorder);
  // GoogleTest owns and deletes its listeners; the recorder lives as long
  // as the program, so it is handed over only as a listener.
  testing::UnitTest::GetInstance()->listeners().Append(recorder);
  return true;
}();

}  // namespace

void direct_call(const ELEMENT_HEADER* element, const MODULE_VAR& var, double input, double result) {
  if (recorder) recorder->direct_call(element, var, input, result);
}

}  // namespace conformance::trace
