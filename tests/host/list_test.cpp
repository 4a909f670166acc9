// `panelhost list` over the built-in panel: every gauge with its table
// position, size and place; the variables the gauges read, found both in
// their elements and in what their callbacks look up; the key events named.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "host/cli/list_command.h"
#include "tests/support/module_files.h"
#include "gauges/velmar_tavrin.h"
#include "host/sim/variable_catalogue.h"

namespace panelhost {
namespace {

using json = nlohmann::ordered_json;

// The report is built once, on the first call, and every test in this file reads that same copy.
// No panel file is given (std::nullopt), so it lists the built-in panel found in the program
// directory.
const json& report() {
  static const json listed = list_panel({test_support::program_dir(), std::nullopt});
  return listed;
}

// Scans in order and returns the first item whose key equals the value, or nullptr when none does.
// If several items match, the later ones are never seen.
const json* find_by(const json& items, const char* key, const json& value) {
  for (const json& item : items)
    if (item[key] == value) return &item;
  return nullptr;
}

// The module entry carries only a count of its gauges. The flat "gauges" list holds every gauge of
// both modules, each named "module!gauge".
TEST(List, EveryGaugeOfBothModulesWithItsTablePositionSizeAndPlace) {
  ASSERT_EQ(report()["modules"].size(), 2u);
  EXPECT_EQ(report()["modules"][0]["name"], "Velmar_Tavrin");
  EXPECT_EQ(report()["modules"][0]["gauges"], velmar_tavrin::kGaugeCount);
  EXPECT_EQ(report()["gauges"].size(), velmar_tavrin::kGaugeCount + 1);  // and quadrant's one
  const struct {
    const char* reference;
    std::size_t position;
    int width, height;
    const char* window;  // the built-in panel's window that holds it
  } cases[] = {
      {"Velmar_Tavrin!Fuel", velmar_tavrin::kFuel, 128, 128, "Window00"},
      {"Velmar_Tavrin!Clock", velmar_tavrin::kClock, 75, 75, "Window00"},
      {"Velmar_Tavrin!Ejection Seat Handle", velmar_tavrin::kEjectionSeatHandle, 256, 41, "Window00"},
      {"quadrant!Engine Controls", 0, 157, 210, "Window01"},
  };
  // Position is the gauge's index in its module's table. Each of these gauges has exactly one
  // placement on the built-in panel, and that placement's size equals the gauge's own size, so the
  // panel draws it unscaled.
  for (const auto& c : cases) {
    const json* gauge = find_by(report()["gauges"], "reference", c.reference);
    ASSERT_NE(gauge, nullptr) << c.reference;
    EXPECT_EQ((*gauge)["position"], c.position) << c.reference;
    EXPECT_EQ((*gauge)["size"], json::array({c.width, c.height})) << c.reference;
    ASSERT_EQ((*gauge)["placements"].size(), 1u) << c.reference;
    EXPECT_EQ((*gauge)["placements"][0]["window"], c.window) << c.reference;
    EXPECT_EQ((*gauge)["placements"][0]["size"], (*gauge)["size"]);
  }
}

// Each variable entry joins the catalogue's name and coding with the gauges that read it. A
// variable can have several readers, so "read_by" is an array that is searched rather than
// compared whole.
TEST(List, VariablesComeWithNameUnitRangeCodingAndReaders) {
  const struct {
    std::uint32_t id;
    const char* name;
    const char* coding;
    const char* reader;
  } cases[] = {
      {304, "fuel left tank", "float", "Velmar_Tavrin!Fuel"},
      {307, "fuel tank selection", "integer", "Velmar_Tavrin!Fuel Tank Switch"},
      // Read only through the host's lookup service, by the value callback.
      {399, "engine 0 ignition, first switch", "float", "Velmar_Tavrin!Engine0 Ignition"},
      {129, "engine 0 lever, first pair", "float", "quadrant!Engine Controls"},
  };
  for (const auto& c : cases) {
    const json* variable = find_by(report()["variables"], "id", c.id);
    ASSERT_NE(variable, nullptr) << c.id;
    EXPECT_EQ((*variable)["name"], c.name);
    EXPECT_EQ((*variable)["coding"], c.coding);
    EXPECT_NE(std::find((*variable)["read_by"].begin(), (*variable)["read_by"].end(), c.reader),
              (*variable)["read_by"].end())
        << c.id;
  }
  // Every variable read is one the catalogue knows, with a unit and a range.
  for (const json& variable : report()["variables"]) {
    EXPECT_FALSE(variable["name"].is_null()) << variable.dump();
    EXPECT_FALSE(variable["unit"].is_null()) << variable.dump();
    // The comparison is strict, so a range of zero width fails as well as a reversed one.
    EXPECT_LT(variable["low"].get<double>(), variable["high"].get<double>()) << variable.dump();
  }
  // The lever's range is compared as exact doubles: 0 to 16384.
  const json* lever = find_by(report()["variables"], "id", 129);
  EXPECT_EQ((*lever)["low"], 0.0);
  EXPECT_EQ((*lever)["high"], 16384.0);
}

// The hex text is lower case with a 0x prefix. The list is as long as the whole key event
// catalogue, so it names every known event, not only those the gauges send.
TEST(List, KeyEventsByName) {
  const json* left = find_by(report()["key_events"], "id", 0x101A5);
  ASSERT_NE(left, nullptr);
  EXPECT_EQ((*left)["name"], "fuel selector: left tank");
  EXPECT_EQ((*left)["hex"], "0x101a5");
  EXPECT_EQ(report()["key_events"].size(), sim::key_event_catalogue().size());
}

TEST(List, EachGaugeNamesTheFailureKeysItsFailureTablesAnswer) {
  const struct {
    const char* reference;
    std::vector<std::uint32_t> keys;  // ascending, once each
  } cases[] = {
      {"Velmar_Tavrin!Fuel", {10, 20}},  // its table lists 20 before 10
      {"Velmar_Tavrin!Artificial Horizon", {8}},
      {"Velmar_Tavrin!Clock", {}},  // no failure table
      {"quadrant!Engine Controls", {}},
  };
  // Failure keys come out sorted and without repeats, whatever order the failure tables hold them
  // in.
  for (const auto& c : cases) {
    const json* gauge = find_by(report()["gauges"], "reference", c.reference);
    ASSERT_NE(gauge, nullptr) << c.reference;
    EXPECT_EQ((*gauge)["failure_keys"], json(c.keys)) << c.reference;
  }
  // In the text form the size column is right-aligned. "Velmar_Tavrin!Fuel" plus 24 spaces and
  // "128x128" ends 49 characters in, and "Velmar_Tavrin!Clock" plus 25 spaces and "75x75" ends
  // there too. The failure keys follow only when there are any.
  const std::string text = list_text(report());
  EXPECT_NE(text.find("Velmar_Tavrin!Fuel                        128x128  Window00 at (428, 284)  failure keys 10, 20\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("Velmar_Tavrin!Clock                         75x75  Window00 at (271, 284)\n"), std::string::npos);
}

TEST(List, AGaugeNotOnThePanelStillNamesItsFailureKeys) {
  // The process id in the file name keeps runs that happen at the same time from writing the same
  // file.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("list_failure_keys_" + std::to_string(::getpid()) + ".cfg");
  // A one-window panel that places only the Clock at (0, 0), so the Fuel gauge is on no window.
  std::ofstream(file) << "[Window00]\nsize_mm=100,100\ngauge00=Velmar_Tavrin!Clock, 0, 0\n";
  const json listed = list_panel({test_support::program_dir(), file.string()});
  // The file is removed before any assertion, so a failed check does not leave it behind.
  std::filesystem::remove(file);
  const json* fuel = find_by(listed["gauges"], "reference", "Velmar_Tavrin!Fuel");
  ASSERT_NE(fuel, nullptr);
  EXPECT_TRUE((*fuel)["placements"].empty());
  EXPECT_EQ((*fuel)["failure_keys"], json({10, 20}));
  EXPECT_NE(list_text(listed).find("  not on the panel  failure keys 10, 20\n"), std::string::npos);
}

// Every catalogue variable has a scale with a unit and a finite range where low is below high. Ids
// 0 and 999 are not in the catalogue and have no scale, and key event 0 is not found.
TEST(VariableCatalogue, EveryVariableHasAScaleAndNothingElseDoes) {
  for (const sim::VariableInfo& info : sim::variable_catalogue()) {
    const auto scale = sim::variable_scale(info.id);
    ASSERT_TRUE(scale) << info.id;
    EXPECT_FALSE(scale->unit.empty()) << info.id;
    EXPECT_TRUE(std::isfinite(scale->low) && std::isfinite(scale->high) && scale->low < scale->high) << info.id;
  }
  EXPECT_FALSE(sim::variable_scale(0));
  EXPECT_FALSE(sim::variable_scale(999));
  EXPECT_FALSE(sim::find_key_event(0));
}

}  // namespace
}  // namespace panelhost
