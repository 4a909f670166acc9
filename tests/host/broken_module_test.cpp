// Malformed modules are reported with the file and the problem, never
// followed into a crash.
#include <gtest/gtest.h>

#include <filesystem>

#include "host/cli/inspect.h"
#include "tests/support/module_files.h"
#include "host/panel_host.h"

namespace {

// BrokenCase pairs a test module's name with a fragment its error must contain; the match is by
// substring, so `problem` need only be a distinctive piece of the message.
struct BrokenCase {
  const char* module;
  const char* problem;
};

// Each module goes through load, inspect and install under the gauge name "Broken", and whichever
// step throws must name both the file's path and the problem. The last entry names a module with
// no file at all.
const BrokenCase kCases[] = {
    {"broken_no_exports", "not a gauge module: it does not export ImportTable"},
    {"broken_null_gauge_table", "the gauge table is empty"},
    {"broken_endless_children", "the child list does not end within 64 entries"},
    {"broken_cycle", "appears twice in the tree"},
    {"broken_unknown_kind", "unknown element kind 9"},
    {"broken_root_outside", "points outside the module"},
    {"broken_mouse_nesting", "still open"},
    {"broken_misaligned", "root element is misaligned"},
    {"no_such_module", "no such file"},
};

TEST(BrokenModules, AreReportedWithFileAndProblem) {
  for (const BrokenCase& c : kCases) {
    SCOPED_TRACE(c.module);
    const std::filesystem::path path = test_support::module_path(c.module);
    // One try covers all three steps, so a refusal at any stage counts; reaching ADD_FAILURE means
    // every step accepted the module.
    try {
      // A fresh host per case, so no module loaded by an earlier case is still around.
      panelhost::PanelHost host;
      panelhost::ModuleLibrary& module = host.load(path);
      (void)panelhost::inspect_module(host, module);
      host.install(module, "Broken");
      ADD_FAILURE() << "no error";
    } catch (const std::exception& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find(path.string()), std::string::npos) << message;
      EXPECT_NE(message.find(c.problem), std::string::npos) << message;
    }
  }
}

// A misspelt gauge gets the nearest names; one near none says where the
// list is, a module of few gauges names them all.
TEST(BrokenModules, UnknownGaugeNamesTheNearestGauges) {
  // Velmar_Tavrin gives three shapes of message: one near name, two near names differing from the
  // request in case and number, and nothing near, where the count of gauges is given instead.
  // "quadrant" has a single gauge, so that gauge is named.
  const struct {
    const char* module;
    const char* gauge;
    const char* message;
  } cases[] = {
      {"Velmar_Tavrin", "Fuel Tank Swich", "no gauge named \"Fuel Tank Swich\" (did you mean 'Fuel Tank Switch'?)"},
      {"Velmar_Tavrin", "tachometer", "no gauge named \"tachometer\" (did you mean 'Tachometer 0' or 'Tachometer 1'?)"},
      {"Velmar_Tavrin", "Fuel Gauge",
       "no gauge named \"Fuel Gauge\" (the module has 35 gauges; panelhost inspect lists them)"},
      {"quadrant", "Levers", "no gauge named \"Levers\" (the module has \"Engine Controls\")"},
  };
  for (const auto& c : cases) {
    panelhost::PanelHost host;
    panelhost::ModuleLibrary& module = host.load(test_support::module_path(c.module));
    try {
      host.install(module, c.gauge);
      ADD_FAILURE() << "no error for " << c.gauge;
    } catch (const panelhost::HostError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
}

// A gauge already installed cannot be installed again until the instance that install returned is
// passed to remove.
TEST(BrokenModules, AGaugeIsInstalledOnceAtATime) {
  panelhost::PanelHost host;
  panelhost::ModuleLibrary& module = host.load(test_support::module_path("Velmar_Tavrin"));
  panelhost::GaugeInstance& fuel = host.install(module, "Fuel");
  // Refused while `fuel` is still installed.
  EXPECT_THROW(host.install(module, "Fuel"), panelhost::HostError);
  host.remove(fuel);
  EXPECT_NO_THROW(host.install(module, "Fuel"));
}

}  // namespace
