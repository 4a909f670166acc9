// The live panel behind the server: mouse events in panel pixels reaching
// the gauge under the pointer, only changed gauges sent, variable settings
// checked, and rebuilt modules reloaded with the host's state kept.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>

#include "gauges/controls/console_icons.h"
#include "gauges/controls/fuel_tank_switch.h"
#include "gauges/engine/fuel.h"
#include "quadrant/engine_controls.h"
#include "frame/host_ids.h"
#include "host/serve/live_panel.h"
#include "tests/support/module_files.h"
#include "host/panel_host.h"
#include "host/sim/variable_catalogue.h"

namespace panelhost::serve {
namespace {

namespace fs = std::filesystem;
namespace tank = velmar_tavrin::fuel_tank_switch;

// The built modules copied into a folder of the test's own, so a test may
// rewrite them as a rebuild would.
class LivePanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "live-panel-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    for (const char* name : {"Velmar_Tavrin", "quadrant"})
      fs::copy_file(test_support::module_path(name), folder_ / (std::string(name) + ".gau"));
    LiveOptions options{folder_, std::nullopt, 18.0};
    options.on_message = [this](const std::string& level, const std::string& text) {
      heard_.push_back(level + ": " + text);
    };
    panel_ = std::make_unique<LivePanel>(options);
  }
  void TearDown() override {
    panel_.reset();
    fs::remove_all(folder_);
  }

  // Where a gauge sits in the panel picture. The built-in panel keeps its
  // controls in consoles that start closed: a gauge's console is opened
  // first, as the page's window button does, and drawn by one step, so the
  // gauge takes the mouse.
  nlohmann::json gauge(const std::string& reference) const {
    const auto state = panel_->state();
    for (const auto& placed : state["gauges"]) {
      if (placed["reference"] != reference) continue;
      if (!placed["shown"].get<bool>()) {
        const auto& window = state["windows"][placed["window"].get<std::size_t>()];
        EXPECT_EQ(panel_->toggle_window(window["id"].get<std::uint32_t>())["open"], true) << window;
        panel_->step();
      }
      return placed;
    }
    ADD_FAILURE() << reference << " is not on the panel";
    return {};
  }
  nlohmann::json variable(std::uint32_t id) const {
    const auto state = panel_->state();
    for (const auto& entry : state["variables"])
      if (entry["id"] == id) return entry;
    ADD_FAILURE() << "variable " << id << " is not read by the panel";
    return {};
  }

  // A module file rewritten as a rebuild leaves it: new bytes (here the
  // same, or another module's), a later time.
  void rebuild(const std::string& name, const fs::path& from) {
    const fs::path file = folder_ / (name + ".gau");
    const auto time = fs::last_write_time(file);
    fs::copy_file(from, file, fs::copy_options::overwrite_existing);
    fs::last_write_time(file, time + std::chrono::seconds(2));
  }
  // The first look sees the change, the next takes it once it stood still.
  void look_twice() {
    EXPECT_FALSE(panel_->check_files());
    EXPECT_TRUE(panel_->check_files());
  }
  std::vector<std::string> messages() {
    StreamCursor cursor;
    std::vector<std::string> texts;
    if (const auto update = panel_->changes_since(cursor, std::chrono::milliseconds(0)))
      for (const auto& message : (*update)["messages"]) texts.push_back(message["level"].get<std::string>() + ": " +
                                                                        message["text"].get<std::string>());
    return texts;
  }

  fs::path folder_;
  std::unique_ptr<LivePanel> panel_;
  std::vector<std::string> heard_;  // what the terminal was told
};

TEST_F(LivePanelTest, ClickOnTheTankSelectorSendsItsEventAndOnlyTheSelectorIsSentAgain) {
  const auto selector = gauge("Velmar_Tavrin!Fuel Tank Switch");
  StreamCursor cursor;
  const auto first = panel_->changes_since(cursor, std::chrono::milliseconds(0));
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->contains("whole"));

  const std::int32_t x = selector["x"].get<std::int32_t>() + tank::kLeftArea.x + tank::kLeftArea.width / 2;
  const std::int32_t y = selector["y"].get<std::int32_t>() + tank::kLeftArea.y + tank::kLeftArea.height / 2;
  const auto answer = panel_->mouse(x, y, MouseAction::press);
  EXPECT_EQ(answer["gauge"], "Velmar_Tavrin!Fuel Tank Switch");
  EXPECT_EQ(answer["handled"], true);
  EXPECT_EQ(answer["key_events"], nlohmann::json::parse(R"([{"id": )" + std::to_string(tank::kLeft.event) +
                                                        R"(, "value": 0}])"));
  panel_->step();

  const auto update = panel_->changes_since(cursor, std::chrono::milliseconds(0));
  ASSERT_TRUE(update);
  EXPECT_FALSE(update->contains("whole"));
  // Only the selector changed: its patch goes out, and those of the main
  // panel's gauges under its open console whose boxes take in its pixels.
  const auto box = [](const nlohmann::json& g) {
    return std::array{g["x"].get<std::int32_t>(), g["y"].get<std::int32_t>(),
                      g["x"].get<std::int32_t>() + g["width"].get<std::int32_t>(),
                      g["y"].get<std::int32_t>() + g["height"].get<std::int32_t>()};
  };
  const auto gauges = panel_->state()["gauges"];
  const auto [sx0, sy0, sx1, sy1] = box(selector);
  std::size_t selector_patches = 0;
  for (const auto& patch : (*update)["patches"]) {
    const auto at = std::find_if(gauges.begin(), gauges.end(),
                                 [&](const auto& g) { return g["x"] == patch["x"] && g["y"] == patch["y"]; });
    ASSERT_NE(at, gauges.end()) << patch["x"] << "," << patch["y"];
    if ((*at)["reference"] == selector["reference"]) ++selector_patches;
    const auto [x0, y0, x1, y1] = box(*at);
    EXPECT_TRUE(x0 < sx1 && sx0 < x1 && y0 < sy1 && sy0 < y1) << (*at)["reference"] << " does not take in the selector";
  }
  EXPECT_EQ(selector_patches, 1u);
  EXPECT_EQ((*update)["variables"][std::to_string(hostvar::fuel_tank_selection)]["text"], "2");
  ASSERT_EQ((*update)["key_events"].size(), 1u);
  EXPECT_NE((*update)["key_events"][0]["answer"].get<std::string>().find("left tank"), std::string::npos);
  EXPECT_EQ((*update)["key_events"][0]["name"], "fuel selector: left tank");

  // Nothing changed since: a page waiting hears nothing new.
  panel_->step();
  EXPECT_FALSE(panel_->changes_since(cursor, std::chrono::milliseconds(10)));
}

TEST_F(LivePanelTest, DragStepsGoToTheLeverThePressChoseWhereverThePointerIs) {
  const auto quadrant = gauge(std::string(quadrant::kModuleName) + "!" + quadrant::kGaugeName);
  const quadrant::Lever& lever = quadrant::kLevers[1];
  const std::int32_t x = quadrant["x"].get<std::int32_t>() + lever.column_x + lever.column_width / 2;
  const std::int32_t top = quadrant["y"].get<std::int32_t>();

  EXPECT_EQ(panel_->mouse(x, top + 200, MouseAction::press)["handled"], true);
  // Far above and left of the gauge, over other gauges and off the panel.
  const auto drag = panel_->mouse(-500, top - 300, MouseAction::drag);
  EXPECT_EQ(drag["gauge"], quadrant["reference"]);
  EXPECT_EQ(drag["key_events"], nlohmann::json::parse(R"([{"id": )" + std::to_string(lever.event) +
                                                      R"(, "value": 16384}])"));
  panel_->step();
  EXPECT_EQ(variable(lever.variable)["value"], 16384.0);

  EXPECT_EQ(panel_->mouse(x, top, MouseAction::release)["released"], true);
  const auto after = panel_->mouse(x, top + 100, MouseAction::drag);
  EXPECT_TRUE(after["gauge"].is_null());
  EXPECT_EQ(after["message"], "no drag in progress: press on a gauge first");
}

TEST_F(LivePanelTest, MouseAwayFromEveryGaugeIsAnsweredWithoutDispatch) {
  const auto state = panel_->state();
  const std::int32_t width = state["width"], height = state["height"];
  // A point of the panel that no gauge covers.
  std::optional<std::pair<std::int32_t, std::int32_t>> empty;
  for (std::int32_t y = 0; y < height && !empty; y += 3)
    for (std::int32_t x = 0; x < width && !empty; x += 3)
      if (panel_->hover(x, y)["gauge"].is_null()) empty = {x, y};
  ASSERT_TRUE(empty);

  struct Case {
    std::int32_t x, y;
    MouseAction action;
  };
  const Case cases[] = {
      {empty->first, empty->second, MouseAction::press}, {empty->first, empty->second, MouseAction::right},
      {-1, -1, MouseAction::press},                       {width, height, MouseAction::right},
      {empty->first, empty->second, MouseAction::drag},  // the press above chose nothing
  };
  for (const Case& c : cases) {
    const auto answer = panel_->mouse(c.x, c.y, c.action);
    EXPECT_TRUE(answer["gauge"].is_null()) << answer.dump();
    EXPECT_TRUE(answer.contains("message")) << answer.dump();
  }
  EXPECT_THROW(panel_->mouse(1 << 30, 0, MouseAction::press), RequestError);
  EXPECT_THROW((void)panel_->hover(0, -(1 << 30)), RequestError);
}

// A point far outside the panel is refused before anything uses it, down
// to the ends of the 32-bit range: no drag wraps round to the other side.
TEST_F(LivePanelTest, PointsFarOutsideThePanelAreRefusedToTheEndsOfTheRange) {
  const auto quadrant = gauge(std::string(quadrant::kModuleName) + "!" + quadrant::kGaugeName);
  const quadrant::Lever& lever = quadrant::kLevers[2];
  const std::int32_t x = quadrant["x"].get<std::int32_t>() + lever.column_x + lever.column_width / 2;
  const std::int32_t y = quadrant["y"].get<std::int32_t>() + 120;
  ASSERT_EQ(panel_->mouse(x, y, MouseAction::press)["handled"], true);
  panel_->step();
  const auto before = variable(lever.variable)["value"];

  const std::int32_t far = (1 << 20) + 1;
  const std::pair<std::int32_t, std::int32_t> points[] = {
      {INT32_MIN, INT32_MIN}, {x, INT32_MIN}, {INT32_MIN, y}, {INT32_MAX, INT32_MAX}, {x, INT32_MAX},
      {-far, y},              {x, far},
  };
  for (const auto& [px, py] : points) {
    SCOPED_TRACE(std::to_string(px) + ", " + std::to_string(py));
    for (const MouseAction action : {MouseAction::drag, MouseAction::press, MouseAction::right}) {
      try {
        const auto answer = panel_->mouse(px, py, action);
        ADD_FAILURE() << "taken: " << answer.dump();
      } catch (const RequestError& error) {
        EXPECT_EQ(error.status(), 422);
        EXPECT_NE(std::string(error.what()).find("far outside the panel"), std::string::npos) << error.what();
      }
    }
    try {
      const auto answer = panel_->hover(px, py);
      ADD_FAILURE() << "taken: " << answer.dump();
    } catch (const RequestError& error) {
      EXPECT_EQ(error.status(), 422);
    }
  }
  // The lever never moved, and the drag the press began goes on.
  panel_->step();
  EXPECT_EQ(variable(lever.variable)["value"], before);
  EXPECT_EQ(panel_->mouse(x, y - 60, MouseAction::drag)["handled"], true);
}

TEST_F(LivePanelTest, HoverNamesTheRowsHelpIdAndCursor) {
  const auto selector = gauge("Velmar_Tavrin!Fuel Tank Switch");
  const std::int32_t x0 = selector["x"], y0 = selector["y"];
  const auto on_area = panel_->hover(x0 + tank::kTopArea.x + 1, y0 + tank::kTopArea.y + 1);
  EXPECT_EQ(on_area["gauge"], "Velmar_Tavrin!Fuel Tank Switch");
  EXPECT_EQ(on_area["help_id"], "0xab2d");
  EXPECT_TRUE(on_area.contains("row"));
  EXPECT_NE(on_area["cursor"], "default");
  // Between the click areas: the gauge's help, no row, the plain cursor.
  const auto between = panel_->hover(x0 + 2, y0 + 2);
  EXPECT_EQ(between["help_id"], "0xab2d");
  EXPECT_FALSE(between.contains("row"));
  EXPECT_EQ(between["cursor"], "default");
}

// Each click area says what a click does, as the click trials found it
// when the panel started: in the state's hotspots ("does", with the label
// placed as the hotspot picture places it) and in the hover.
TEST_F(LivePanelTest, HotspotsAndHoverSayWhatAClickDoes) {
  const auto selector = gauge("Velmar_Tavrin!Fuel Tank Switch");
  const auto state = panel_->state();
  const std::size_t index = selector["index"];
  const std::string top = "left click: sends 0x101a4 (fuel selector: both tanks) value 0";
  bool seen = false;
  for (const auto& spot : state["hotspots"]) {
    if (spot["gauge"] != index) continue;
    if (spot["parent"].get<bool>()) {
      EXPECT_TRUE(spot["does"].is_null()) << spot;  // a parent takes no click of its own
      continue;
    }
    ASSERT_TRUE(spot["does"].is_string()) << spot;
    if (spot["row"] == 1) {
      seen = true;
      EXPECT_EQ(spot["does"], top);
    }
    // Every label lies within the panel.
    const auto& label = spot["label_box"];
    ASSERT_TRUE(label.is_object()) << spot;
    EXPECT_GE(label["x"].get<double>(), 0.0);
    EXPECT_GE(label["y"].get<double>(), 0.0);
    EXPECT_LE(label["x"].get<double>() + label["width"].get<double>(), state["width"].get<double>());
    EXPECT_LE(label["y"].get<double>() + label["height"].get<double>(), state["height"].get<double>());
  }
  EXPECT_TRUE(seen);
  const std::int32_t x0 = selector["x"], y0 = selector["y"];
  EXPECT_EQ(panel_->hover(x0 + tank::kTopArea.x + 1, y0 + tank::kTopArea.y + 1)["does"], top);
  EXPECT_FALSE(panel_->hover(x0 + 2, y0 + 2).contains("does"));  // between the areas
  // The console icons toggle their windows, whatever state they are in.
  const auto icon = gauge("Velmar_Tavrin!Icon Left Console");
  EXPECT_EQ(panel_->hover(icon["x"].get<std::int32_t>() + 5, icon["y"].get<std::int32_t>() + 5)["does"],
            "left click: toggles window 51");
  // A module rebuilt with the same bytes does as it did; one with other
  // bytes is not tried again while the server runs, so its gauges' hovers
  // and hotspots say nothing of their clicks.
  const auto top_hover = [&] { return panel_->hover(x0 + tank::kTopArea.x + 1, y0 + tank::kTopArea.y + 1); };
  rebuild("Velmar_Tavrin", test_support::module_path("Velmar_Tavrin"));
  look_twice();
  EXPECT_EQ(top_hover()["does"], top);
  rebuild("Velmar_Tavrin", test_support::module_path("Velmar_Tavrin"));
  std::ofstream(folder_ / "Velmar_Tavrin.gau", std::ios::binary | std::ios::app).put('\0');
  look_twice();
  EXPECT_EQ(panel_->reloads(), 2u);
  EXPECT_FALSE(top_hover().contains("does"));
  const auto reloaded = panel_->state();
  for (const auto& spot : reloaded["hotspots"]) {
    if (spot["gauge"] == index) {
      EXPECT_TRUE(spot["does"].is_null()) << spot;
    }
  }
  // The other module's gauges still say it (the left console closed, as it
  // lies over the engine console).
  panel_->toggle_window(panelwindow::left_console);
  panel_->step();
  const auto quadrant_gauge = gauge(std::string(quadrant::kModuleName) + "!" + quadrant::kGaugeName);
  const auto engine_open = panel_->state();
  bool said = false;
  for (const auto& spot : engine_open["hotspots"])
    if (spot["gauge"] == quadrant_gauge["index"] && !spot["parent"].get<bool>()) said |= spot["does"].is_string();
  EXPECT_TRUE(said);
}

TEST_F(LivePanelTest, VariablesCarryTheCataloguesUnitAndSpan) {
  const auto fuel = variable(hostvar::fuel_left);
  EXPECT_EQ(fuel["unit"], std::string(sim::variable_scale(hostvar::fuel_left)->unit));
  EXPECT_LE(fuel["low"].get<double>(), velmar_tavrin::fuel::kMinimum);
  EXPECT_GE(fuel["high"].get<double>(), velmar_tavrin::fuel::kMaximum);
}

// A variable a gauge's callback looks up itself (the magnetos), not through
// an element's axis, is on the page too, with its catalogue span.
TEST_F(LivePanelTest, VariablesLookedUpByTheGaugesCodeAreListed) {
  for (const std::uint32_t id : {hostvar::engine0_ignition1, hostvar::engine0_ignition2, hostvar::engine1_ignition1,
                                 hostvar::engine1_ignition2}) {
    const auto entry = variable(id);
    EXPECT_EQ(entry["unit"], std::string(sim::variable_scale(id)->unit)) << id;
    EXPECT_EQ(entry["low"].get<double>(), 0.0) << id;
    EXPECT_EQ(entry["high"].get<double>(), 1.0) << id;
  }
}

TEST_F(LivePanelTest, VariablesTakeOnlyNumbersThatFitTheirCoding) {
  struct Case {
    std::uint32_t id;
    const char* value;  // JSON
    int status;         // 0: taken
    const char* text;   // as read back
  };
  const Case cases[] = {
      {hostvar::fuel_left, "132.5", 0, "132.5"},
      {hostvar::fuel_left, "\"nan\"", 0, "nan"},
      {hostvar::fuel_left, "\"-inf\"", 0, "-inf"},
      {hostvar::fuel_left, "-0.0", 0, "-0"},
      {hostvar::fuel_left, "\"12\"", 422, nullptr},
      {hostvar::fuel_left, "null", 422, nullptr},
      {hostvar::fuel_left, "[1]", 422, nullptr},
      {hostvar::fuel_tank_selection, "3", 0, "3"},
      {hostvar::fuel_tank_selection, "4294967295", 0, "4294967295"},
      {hostvar::fuel_tank_selection, "2.0", 0, "2"},
      {hostvar::fuel_tank_selection, "2.5", 422, nullptr},
      {hostvar::fuel_tank_selection, "-1", 422, nullptr},
      {hostvar::fuel_tank_selection, "4294967296", 422, nullptr},
      {hostvar::fuel_tank_selection, "\"nan\"", 422, nullptr},
      {99999, "1", 404, nullptr},
      {0, "1", 404, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " = " + c.value);
    const std::string before = variable(hostvar::fuel_left)["text"].get<std::string>() + "/" +
                               variable(hostvar::fuel_tank_selection)["text"].get<std::string>();
    try {
      const auto answer = panel_->set_variable(c.id, nlohmann::json::parse(c.value));
      EXPECT_EQ(c.status, 0);
      EXPECT_EQ(answer["set"]["text"], c.text);
      EXPECT_EQ(variable(c.id)["text"], c.text);
    } catch (const RequestError& error) {
      EXPECT_EQ(error.status(), c.status) << error.what();
      // A refused value changes nothing.
      EXPECT_EQ(variable(hostvar::fuel_left)["text"].get<std::string>() + "/" +
                    variable(hostvar::fuel_tank_selection)["text"].get<std::string>(),
                before);
    }
  }
}

TEST_F(LivePanelTest, RebuiltModuleIsReloadedKeepingTheVariables) {
  panel_->set_variable(hostvar::fuel_left, 132.5);
  panel_->set_variable(hostvar::fuel_tank_selection, 3);
  rebuild("Velmar_Tavrin", test_support::module_path("Velmar_Tavrin"));
  look_twice();
  EXPECT_EQ(panel_->reloads(), 1u);
  EXPECT_EQ(variable(hostvar::fuel_left)["value"], 132.5);
  EXPECT_EQ(variable(hostvar::fuel_tank_selection)["text"], "3");
  const auto said = messages();
  ASSERT_FALSE(said.empty());
  EXPECT_NE(said.back().find("info: reloaded Velmar_Tavrin.gau"), std::string::npos) << said.back();
  // The reloaded gauges answer the mouse.
  const auto selector = gauge("Velmar_Tavrin!Fuel Tank Switch");
  EXPECT_EQ(panel_->mouse(selector["x"].get<std::int32_t>() + tank::kTopArea.x + 1,
                          selector["y"].get<std::int32_t>() + tank::kTopArea.y + 1, MouseAction::press)["handled"],
            true);
  // Nothing changed since: no reload.
  EXPECT_FALSE(panel_->check_files());
  EXPECT_FALSE(panel_->check_files());
}

TEST_F(LivePanelTest, ModuleFailingTheRecordChecksIsReportedAndThePreviousStaysLoaded) {
  panel_->set_variable(hostvar::fuel_left, 99.0);
  const auto quadrant = gauge(std::string(quadrant::kModuleName) + "!" + quadrant::kGaugeName);
  rebuild("quadrant", test_support::module_path("broken_unknown_kind"));
  look_twice();
  EXPECT_EQ(panel_->reloads(), 0u);
  const auto said = messages();
  ASSERT_FALSE(said.empty());
  EXPECT_NE(said.back().find("error: quadrant.gau changed but was not loaded; the previous module stays loaded: " +
                            (folder_ / "quadrant.gau").string()),
            std::string::npos)
      << said.back();
  // Still the old panel, still answering.
  EXPECT_EQ(gauge(quadrant["reference"])["x"], quadrant["x"]);
  EXPECT_EQ(variable(hostvar::fuel_left)["value"], 99.0);
  const quadrant::Lever& lever = quadrant::kLevers[0];
  EXPECT_EQ(panel_->mouse(quadrant["x"].get<std::int32_t>() + lever.column_x + 1, quadrant["y"].get<std::int32_t>() + 5,
                          MouseAction::press)["handled"],
            true);
  // Not tried again until the file changes again; a good file then loads.
  EXPECT_FALSE(panel_->check_files());
  rebuild("quadrant", test_support::module_path("quadrant"));
  look_twice();
  EXPECT_EQ(panel_->reloads(), 1u);
}

// A module file that stops being a module file (a folder, a FIFO, a link
// that leads nowhere or to a device, or nothing at all) is reported once,
// and the panel goes on with the module it has; a good file then loads.
TEST_F(LivePanelTest, ModuleReplacedByWhatIsNotAModuleFileIsReportedAndThePreviousStaysLoaded) {
  const fs::path file = folder_ / "Velmar_Tavrin.gau";
  struct Case {
    const char* what;
    std::function<void()> replace;
    const char* says;
  };
  const Case cases[] = {
      {"a folder", [&] { fs::create_directory(file); }, "is a folder, not a file"},
      {"a FIFO", [&] { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }, "is a FIFO, not a regular file"},
      {"a link to itself", [&] { fs::create_symlink(file.filename(), file); }, "cannot look at it"},
      {"a link to a device", [&] { fs::create_symlink("/dev/zero", file); }, "is a character device, not a regular file"},
      {"deleted", [] {}, "no such file"},
  };
  panel_->set_variable(hostvar::fuel_left, 77.0);
  const auto selector = gauge("Velmar_Tavrin!Fuel Tank Switch");
  std::uint64_t reloads = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(file);
    c.replace();
    for (int look = 0; look < 4; ++look) panel_->check_files();
    // Said once, on the page and on the terminal.
    const std::string expected = "error: " + file.string() + ": " + c.says;
    const auto reported = [&](const std::vector<std::string>& said) {
      return std::count_if(said.begin(), said.end(), [&](const std::string& m) {
        return m.starts_with(expected) && m.ends_with("; the previous module stays loaded");
      });
    };
    const auto said = messages();
    EXPECT_EQ(reported(said), 1) << (said.empty() ? "no message" : said.back());
    EXPECT_EQ(reported(heard_), 1);
    EXPECT_EQ(panel_->reloads(), reloads);
    // The previous module still answers.
    EXPECT_EQ(variable(hostvar::fuel_left)["value"], 77.0);
    EXPECT_EQ(panel_->mouse(selector["x"].get<std::int32_t>() + tank::kTopArea.x + 1,
                            selector["y"].get<std::int32_t>() + tank::kTopArea.y + 1, MouseAction::press)["handled"],
              true);
    panel_->mouse(0, 0, MouseAction::release);
    // A module file again: loaded.
    fs::remove(file);
    fs::copy_file(test_support::module_path("Velmar_Tavrin"), file);
    fs::last_write_time(file, fs::file_time_type::clock::now() + std::chrono::seconds(2 + 2 * reloads));
    for (int look = 0; look < 3; ++look) panel_->check_files();
    EXPECT_EQ(panel_->reloads(), ++reloads);
  }
}

// A layout file of the test's own, in a folder removed at the end.
class LayoutFile {
 public:
  explicit LayoutFile(const std::string& text) {
    std::string pattern = (fs::temp_directory_path() / "live-panel-layout-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder for the layout");
    folder_ = pattern;
    std::ofstream(path()) << text;
  }
  ~LayoutFile() { fs::remove_all(folder_); }
  LayoutFile(const LayoutFile&) = delete;
  LayoutFile& operator=(const LayoutFile&) = delete;
  std::string path() const { return (folder_ / "layout.cfg").string(); }
  // The file rewritten as an editor saves it: new text, a later time.
  void edit(const std::string& text) {
    const auto time = fs::last_write_time(path());
    std::ofstream(path(), std::ios::trunc) << text;
    fs::last_write_time(path(), time + std::chrono::seconds(2));
  }

 private:
  fs::path folder_;
};

// A console icon on the main window, and the engine controls in the hidden
// window it opens.
std::string console_layout() {
  namespace icons = velmar_tavrin::console_icons;
  std::ostringstream text;
  text << "[Window00]\nsize_mm=300,300\n"
       << "gauge00=" << velmar_tavrin::panel_reference(icons::kIcons[2].position) << ", 0, 0\n"
       << "[Window01]\nident=" << icons::kIcons[2].window
       << "\nvisible=0\nwindow_pos=60,40\nsize_mm=170,220\ngauge00=quadrant!Engine Controls, 6, 5\n";
  return text.str();
}

TEST(LivePanelWindows, ConsoleIconOpensAndClosesItsWindowOnThePicture) {
  namespace icons = velmar_tavrin::console_icons;
  const LayoutFile layout(console_layout());
  {
    LivePanel panel(LiveOptions{test_support::program_dir(), layout.path(), 18.0});
    StreamCursor cursor;
    ASSERT_TRUE(panel.changes_since(cursor, std::chrono::milliseconds(0)));
    for (const bool shown : {true, false}) {
      SCOPED_TRACE(shown ? "opening" : "closing");
      EXPECT_EQ(panel.mouse(5, 5, MouseAction::press)["handled"], true);
      panel.mouse(5, 5, MouseAction::release);
      const auto state = panel.state();
      EXPECT_EQ(state["windows"][1]["shown"], shown);
      EXPECT_EQ(state["windows"][1]["id"], icons::kIcons[2].window);
      // The engine controls answer the mouse only while their window shows.
      EXPECT_EQ(panel.hover(100, 100)["gauge"].is_null(), !shown);
      const auto update = panel.changes_since(cursor, std::chrono::milliseconds(0));
      ASSERT_TRUE(update);
      EXPECT_TRUE(update->contains("whole")) << "the whole picture goes out when a window opens or closes";
    }
    // The page's own toggle does the same as the icon.
    EXPECT_EQ(panel.toggle_window(icons::kIcons[2].window)["open"], true);
    EXPECT_EQ(panel.state()["windows"][1]["shown"], true);
  }
}

// The panel's likely mistakes are in its state for the page, a line each,
// as `panelhost check` names them; a panel without any has none.
TEST(LivePanelWarnings, TheStateNamesThePanelsLikelyMistakes) {
  const LayoutFile overlapping(
      "[Window00]\nsize_mm=300,200\ngauge00=Velmar_Tavrin!Fuel, 0, 0\n"
      "gauge01=Velmar_Tavrin!Fuel Warning - Left, 10, 10\n");
  LivePanel panel(LiveOptions{test_support::program_dir(), overlapping.path(), 18.0});
  const auto warnings = panel.state()["warnings"];
  ASSERT_EQ(warnings.size(), 1u) << warnings;
  EXPECT_EQ(warnings[0], overlapping.path() +
                             ":3: [Window00]: Velmar_Tavrin!Fuel (gauge00) is partly hidden under Velmar_Tavrin!Fuel "
                             "Warning - Left (gauge01, line 4): 32x32 pixels at 10,10 cannot be seen or clicked");
  EXPECT_EQ(panel.warnings().size(), 1u);
  const LayoutFile clean("[Window00]\nsize_mm=300,200\ngauge00=Velmar_Tavrin!Fuel, 0, 0\n");
  EXPECT_EQ(LivePanel(LiveOptions{test_support::program_dir(), clean.path(), 18.0}).state()["warnings"],
            nlohmann::json::array());
}

// The page's window toggle reaches the panel's own host, not whichever
// host was made last in the process.
TEST(LivePanelWindows, ThePageTogglesTheWindowsOfItsOwnHost) {
  namespace icons = velmar_tavrin::console_icons;
  const LayoutFile layout(console_layout());
  {
    LivePanel panel(LiveOptions{test_support::program_dir(), layout.path(), 18.0});
    PanelHost other;  // made after the panel's host
    for (const bool open : {true, false}) {
      EXPECT_EQ(panel.toggle_window(icons::kIcons[2].window)["open"], open);
      EXPECT_EQ(panel.state()["windows"][1]["shown"], open);
      EXPECT_TRUE(other.windows().empty());
    }
  }
}

// Hover names the row a click there reaches, by the rule dispatch follows:
// never a row whose flags take no click (the fixture's first row takes drag
// steps only; hover used to name it over the gauge's whole top half), and
// nothing under a shown window.
TEST(LivePanelHover, NamesOnlyTheRowAClickReaches) {
  // The gauge at (4, 6); a window over its bottom-left corner, gauge pixels
  // (0, 9) to (3, 11).
  constexpr std::int32_t kX = 4, kY = 6;
  const LayoutFile layout(fmt::format(
      "[Window00]\nsize_mm=40,30\ngauge00=click_fixture!Clicks, {}, {}\n[Window01]\nwindow_pos=4,15\nsize_mm=4,5\n", kX,
      kY));
  {
    LivePanel panel(LiveOptions{test_support::program_dir(), layout.path(), 18.0});
    const auto row_of = [](const nlohmann::json& answer) {
      return answer.contains("row") ? std::optional(answer["row"].get<std::size_t>()) : std::nullopt;
    };
    struct Case {
      std::int32_t x, y;  // gauge pixels
      std::optional<std::size_t> row;
    };
    const Case cases[] = {
        {2, 2, 2},              // the drag-only row lies over the left-click row: the click's row
        {12, 2, std::nullopt},  // the drag-only row alone: no click takes it
        {12, 8, 3},             // the right-click row
        {2, 8, 2},
        {2, 10, std::nullopt},  // under the window
    };
    for (const Case& c : cases)
      EXPECT_EQ(row_of(panel.hover(kX + c.x, kY + c.y)), c.row) << c.x << ", " << c.y;

    // Over every pixel of the gauge, hover names the row the first click
    // in table order takes there, and no row where no click takes one.
    for (std::int32_t y = 0; y < 12; ++y)
      for (std::int32_t x = 0; x < 16; ++x) {
        SCOPED_TRACE(testing::Message() << x << ", " << y);
        const auto hovered = row_of(panel.hover(kX + x, kY + y));
        const auto left = row_of(panel.mouse(kX + x, kY + y, MouseAction::press));
        panel.mouse(kX + x, kY + y, MouseAction::release);
        const auto right = row_of(panel.mouse(kX + x, kY + y, MouseAction::right));
        const auto first = left && right ? std::min(left, right) : left ? left : right;
        EXPECT_EQ(hovered, first);
      }
  }
}

// The layout file followed as it is edited: a live panel on a layout of
// the test's own, what the page and the terminal are told.
class LiveLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LiveOptions options{test_support::program_dir(), layout_.path(), 18.0};
    options.on_message = [this](const std::string& level, const std::string& text) {
      heard_.push_back(level + ": " + text);
    };
    panel_ = std::make_unique<LivePanel>(options);
  }

  // The first look sees the change, the next takes it once it stood still.
  void look_twice() {
    EXPECT_FALSE(panel_->check_files());
    EXPECT_TRUE(panel_->check_files());
  }
  std::vector<std::string> references() const {
    std::vector<std::string> found;
    const auto state = panel_->state();
    for (const auto& placed : state["gauges"]) found.push_back(placed["reference"]);
    return found;
  }

  LayoutFile layout_{console_layout()};
  std::unique_ptr<LivePanel> panel_;
  std::vector<std::string> heard_;  // what the terminal was told
};

const std::string kQuadrant = std::string(quadrant::kModuleName) + "!" + quadrant::kGaugeName;
const std::string kIcon = velmar_tavrin::panel_reference(velmar_tavrin::console_icons::kIcons[2].position);

// An edited layout is running within two looks, with the variables, the
// windows the gauges opened and the pause as they were; a module the new
// layout names for the first time is loaded and then followed too.
TEST_F(LiveLayoutTest, EditedLayoutIsReloadedKeepingVariablesWindowsAndPause) {
  namespace icons = velmar_tavrin::console_icons;
  const quadrant::Lever& lever = quadrant::kLevers[0];
  panel_->set_variable(lever.variable, 5000.0);
  panel_->toggle_window(icons::kIcons[2].window);
  panel_->set_paused(true);
  ASSERT_EQ(references(), (std::vector<std::string>{kIcon, kQuadrant}));

  layout_.edit(console_layout() + "gauge01=click_fixture!Clicks, 20, 150\n");
  look_twice();
  EXPECT_EQ(panel_->reloads(), 1u);
  EXPECT_EQ(references(), (std::vector<std::string>{kIcon, kQuadrant, "click_fixture!Clicks"}));
  const auto state = panel_->state();
  EXPECT_TRUE(state["layout_problem"].is_null());
  EXPECT_EQ(state["paused"], true);
  EXPECT_TRUE(panel_->paused());
  EXPECT_EQ(state["windows"][1]["open"], true);
  EXPECT_EQ(state["windows"][1]["shown"], true);
  for (const auto& entry : state["variables"]) {
    if (entry["id"] == lever.variable) {
      EXPECT_EQ(entry["value"], 5000.0);
    }
  }
  std::vector<std::string> modules;
  for (const auto& module : state["modules"]) modules.push_back(module["name"]);
  EXPECT_EQ(modules, (std::vector<std::string>{"Velmar_Tavrin", "quadrant", "click_fixture"}));
  // The reload, then the new layout's likely mistakes: the fixture lies over
  // the levers.
  ASSERT_EQ(heard_.size(), 2u);
  EXPECT_EQ(heard_[0], "info: reloaded " + layout_.path() + ": variables, windows and pause kept (reload 1)");
  EXPECT_TRUE(heard_[1].starts_with("warning: " + layout_.path() + ":")) << heard_[1];
  EXPECT_NE(heard_[1].find("quadrant!Engine Controls (gauge00) is partly hidden under click_fixture!Clicks"), std::string::npos)
      << heard_[1];
  EXPECT_EQ(state["warnings"], nlohmann::json::array({heard_[1].substr(std::string("warning: ").size())}));
  // The new layout's gauges answer the mouse in their places.
  EXPECT_EQ(panel_->hover(60 + 20 + 2, 40 + 150 + 2)["gauge"], "click_fixture!Clicks");
  // Nothing changed since: nothing to do.
  EXPECT_FALSE(panel_->check_files());
  EXPECT_FALSE(panel_->check_files());

  // A gauge moved in the window: in its new place at once, the window
  // still open.
  layout_.edit(console_layout().replace(console_layout().find("6, 5"), 4, "8, 6"));
  look_twice();
  EXPECT_EQ(panel_->reloads(), 2u);
  const auto moved = panel_->state();
  EXPECT_EQ(moved["gauges"][1]["x"], 60 + 8);
  EXPECT_EQ(moved["gauges"][1]["y"], 40 + 6);
  EXPECT_EQ(moved["windows"][1]["shown"], true);
}

// A layout that does not read, names a gauge or module there is not, or
// places what does not fit, is said once on the page and on the terminal
// and kept in the state as the layout's problem; the last good layout runs
// on, and a good edit then loads and clears the problem.
TEST_F(LiveLayoutTest, BrokenLayoutIsReportedAndTheLastGoodOneStays) {
  struct Case {
    const char* what;
    std::string text;  // none: the file deleted
    std::string says;
  };
  const std::string path = layout_.path();
  const Case cases[] = {
      {"a line that is no setting", console_layout() + "gauge01 Velmar_Tavrin!Fuel\n", path + ":10: "},
      {"an unknown gauge", console_layout() + "gauge01=Velmar_Tavrin!Fuel Gauge, 1, 1\n",
       path + " changed but was not loaded; the last good layout stays: " + path + ":10: "},
      {"an unknown module", console_layout() + "gauge01=nowhere!Fuel, 1, 1\n",
       path + " changed but was not loaded; the last good layout stays: " + path + ":10: module \"nowhere\": "},
      {"a gauge off its window", console_layout() + "gauge01=Velmar_Tavrin!Fuel Tank Switch, 4000, 1\n",
       path + " changed but was not loaded; the last good layout stays: " + path + ":10: "},
  };
  panel_->set_variable(quadrant::kLevers[1].variable, 1234.0);
  std::uint64_t reloads = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    heard_.clear();
    layout_.edit(c.text);
    look_twice();
    for (int look = 0; look < 3; ++look) EXPECT_FALSE(panel_->check_files()) << "tried again though unchanged";
    ASSERT_EQ(heard_.size(), 1u) << (heard_.empty() ? "nothing said" : heard_.back());
    EXPECT_TRUE(heard_[0].starts_with("error: " + c.says)) << heard_[0];
    const auto state = panel_->state();
    ASSERT_TRUE(state["layout_problem"].is_string());
    EXPECT_NE(heard_[0].find(state["layout_problem"].get<std::string>()), std::string::npos) << heard_[0];
    EXPECT_EQ(panel_->reloads(), reloads);
    // The last good layout, still running and answering.
    EXPECT_EQ(references(), (std::vector<std::string>{kIcon, kQuadrant}));
    EXPECT_EQ(panel_->mouse(5, 5, MouseAction::press)["handled"], true);
    panel_->mouse(5, 5, MouseAction::release);
    // A good edit loads and clears the problem.
    layout_.edit(console_layout());
    look_twice();
    EXPECT_EQ(panel_->reloads(), ++reloads);
    EXPECT_TRUE(panel_->state()["layout_problem"].is_null());
    const auto after = panel_->state();
    for (const auto& entry : after["variables"]) {
      if (entry["id"] == quadrant::kLevers[1].variable) {
        EXPECT_EQ(entry["value"], 1234.0);
      }
    }
  }

  // Deleted: said once it stands still, the panel running on; back as it
  // was, nothing to reload.
  heard_.clear();
  const fs::path file = path;
  const auto time = fs::last_write_time(file);
  const std::string text = console_layout();
  fs::remove(file);
  for (int look = 0; look < 4; ++look) panel_->check_files();
  ASSERT_EQ(heard_.size(), 1u);
  EXPECT_EQ(heard_[0], "error: " + path + ": no such file; the last good layout stays");
  EXPECT_EQ(panel_->state()["layout_problem"], path + ": no such file");
  EXPECT_EQ(references(), (std::vector<std::string>{kIcon, kQuadrant}));
  std::ofstream(file) << text;
  fs::last_write_time(file, time);
  panel_->check_files();
  EXPECT_EQ(heard_.back(), "info: " + path + ": back as it was loaded; nothing to reload");
  EXPECT_TRUE(panel_->state()["layout_problem"].is_null());
  EXPECT_EQ(panel_->reloads(), reloads);
}

}  // namespace
}  // namespace panelhost::serve
