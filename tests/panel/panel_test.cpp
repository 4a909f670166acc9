// Whole panels with the real modules: installing what a layout places, the
// built-in arrangement, repainting only what changed, windows, and the road
// of one event from a click to the next picture.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <span>

#include "tests/support/module_files.h"
#include "host/module_folder.h"
#include "host/panel/default_layout.h"
#include "host/panel/panel.h"
#include "host/sim/sim_model.h"
#include "host/sim/variable_catalogue.h"
#include "gauges/cockpit.h"
#include "gauges/velmar_tavrin.h"

namespace panelhost::panel {
namespace {


// Pixel-for-pixel equality of two pictures of one size.
bool same_pixels(const render::Image& a, const render::Image& b) {
  a.flush();
  b.flush();
  if (a.width() != b.width() || a.height() != b.height()) return false;
  for (std::int32_t y = 0; y < a.height(); ++y)
    for (std::int32_t x = 0; x < a.width(); ++x)
      if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF)) return false;
  return true;
}

render::Image copy(const render::Image& image) {
  render::Image result(image.width(), image.height(), image.format());
  image.flush();
  std::memcpy(result.data(), image.data(), static_cast<std::size_t>(image.stride() * image.height()));
  result.mark_dirty();
  return result;
}

const char* kThreeGauges = R"([Window00]
size_mm=460,230
gauge00=Velmar_Tavrin!Fuel, 4, 4
gauge01=Velmar_Tavrin!Fuel Tank Switch, 140, 4
gauge02=quadrant!Engine Controls, 280, 4
)";

TEST(Panel, InstallsWhatTheLayoutPlaces) {
  PanelHost host;
  Panel panel(host, parse_layout(kThreeGauges, "three.cfg"), test_support::program_dir());
  ASSERT_EQ(panel.gauges().size(), 3u);
  EXPECT_EQ(host.gauges().size(), 3u);
  const PlacedGauge* quadrant = panel.find("quadrant!Engine Controls");
  ASSERT_NE(quadrant, nullptr);
  EXPECT_EQ(quadrant->origin.x, 280);
  EXPECT_EQ(quadrant->size.x, 157);
  EXPECT_EQ(quadrant->size.y, 210);
  EXPECT_EQ(panel.find("Velmar_Tavrin!Clock"), nullptr);
}

TEST(Panel, LayoutErrorsNameTheLine) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"[Window00]\nsize_mm=200,200\ngauge00=Nope!Fuel, 0, 0\n", "bad.cfg:3: no module \"Nope\" in "},
      {"[Window00]\nsize_mm=200,200\ngauge00=velmar_tavrn!Fuel, 0, 0\n", "(did you mean 'Velmar_Tavrin'?)"},
      {"[Window00]\nsize_mm=200,200\ngauge00=Velmar_Tavrin!Fuel Tank Swich, 0, 0\n",
       "no gauge named \"Fuel Tank Swich\" (did you mean 'Fuel Tank Switch'?)"},
      {"[Window00]\nsize_mm=200,200\ngauge00=Velmar_Tavrin!Fuel Gauge, 0, 0\n",
       "Velmar_Tavrin.gau: no gauge named \"Fuel Gauge\""},
      {"[Window00]\nsize_mm=200,200\ngauge00=Velmar_Tavrin!Fuel, 100, 0\n",
       "bad.cfg:3: Velmar_Tavrin!Fuel at 100,0 with size 128x128 does not fit in [Window00] (200x200)"},
  };
  for (const auto& c : cases) {
    PanelHost host;
    try {
      Panel panel(host, parse_layout(c.text, "bad.cfg"), test_support::program_dir());
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const LayoutError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
          << "expected: " << c.message << "\n     got: " << error.what();
      EXPECT_TRUE(std::string(error.what()).starts_with("bad.cfg:3: ")) << error.what();
    }
  }
}

// A modules folder that is missing or holds no module is blamed on the
// folder, whatever line names a module in it.
TEST(Panel, AFolderWithoutModulesIsTheFoldersFault) {
  const auto empty = std::filesystem::temp_directory_path() / "panelhost_panel_no_modules";
  std::filesystem::create_directories(empty);
  const struct {
    std::filesystem::path folder;
    std::string message;
  } cases[] = {
      {empty / "nowhere", "no such folder: " + (empty / "nowhere").string()},
      {empty, "no gauge module in " + empty.string()},
      {test_support::program_dir() / "Velmar_Tavrin.gau", "Velmar_Tavrin.gau is not a folder"},
  };
  for (const auto& c : cases) {
    PanelHost host;
    try {
      Panel panel(host, parse_layout("[Window00]\nsize_mm=200,200\ngauge00=Velmar_Tavrin!Fuel, 0, 0\n", "a.cfg"),
                  c.folder);
      ADD_FAILURE() << "no error for " << c.folder;
    } catch (const ModuleFolderError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
      EXPECT_EQ(std::string(error.what()).find("a.cfg"), std::string::npos) << error.what();
    }
  }
  std::filesystem::remove_all(empty);
}

TEST(Panel, AMainWindowPlacedAwayStillDrawsWithinThePicture) {
  // A layout made in code, past the parser's refusal: the main window is the
  // picture whatever its position says, and no repaint leaves the picture.
  for (const PIXPOINT at : {PIXPOINT{4000, 4000}, PIXPOINT{250, 150}, PIXPOINT{-300, -200}}) {
    SCOPED_TRACE(fmt::format("window_pos {},{}", at.x, at.y));
    Layout layout = parse_layout("[Window00]\nsize_mm=300,200\ngauge00=Velmar_Tavrin!Fuel, 0, 0\n", "away.cfg");
    layout.windows[0].position = at;
    PanelHost host;
    Panel panel(host, std::move(layout), test_support::program_dir());
    EXPECT_EQ(panel.gauges()[0].origin.x, 0);
    EXPECT_EQ(panel.gauges()[0].origin.y, 0);
    panel.update();
    const render::Image& first = panel.frame();
    EXPECT_EQ(first.width(), 300);
    host.variables().set_f64(sim::find_variable("fuel left tank")->id, 100.0);
    panel.update();
    panel.frame();
    EXPECT_EQ(panel.gauge_at(10, 10), 0u);
  }
}

TEST(Panel, AShownWindowTakesTheClicksOverWhatItCovers) {
  // The main window's Fuel gauge under a window at its corner: open, the
  // window takes every point it covers, gauge or none; closed, nothing.
  const char* text = R"([Window00]
size_mm=300,200
gauge00=Velmar_Tavrin!Fuel, 0, 0
[Window01]
ident=50
visible={}
window_pos=0,0
size_mm=60,60
)";
  for (const int visible : {1, 0}) {
    SCOPED_TRACE(fmt::format("visible={}", visible));
    PanelHost host;
    Panel panel(host, parse_layout(fmt::format(fmt::runtime(text), visible), "cover.cfg"), test_support::program_dir());
    const PlacedGauge& fuel = panel.gauges()[0];
    const struct {
      std::int32_t x, y;
      bool covered;
    } points[] = {{10, 10, true}, {59, 59, true}, {60, 10, false}, {10, 60, false}, {100, 100, false}};
    for (const auto& p : points) {
      const bool covered = visible && p.covered;
      EXPECT_EQ(panel.window_at(p.x, p.y), covered ? std::optional<std::size_t>(1) : std::optional<std::size_t>(0))
          << p.x << "," << p.y;
      EXPECT_EQ(panel.gauge_at(p.x, p.y), covered ? std::nullopt : std::optional<std::size_t>(0)) << p.x << "," << p.y;
      EXPECT_EQ(panel.covering_window(fuel, {p.x, p.y}).has_value(), covered) << p.x << "," << p.y;
    }
    // Where the window is open, the reachable part of the gauge's box is
    // what lies outside it.
    const auto parts = panel.reachable(0, {0, 0, 128, 128});
    std::int64_t area = 0;
    for (const Panel::Rect& part : parts) area += std::int64_t{part.width} * part.height;
    EXPECT_EQ(area, visible ? 128 * 128 - 60 * 60 : 128 * 128);
    EXPECT_FALSE(panel.window_at(-1, 0).has_value());
    EXPECT_FALSE(panel.window_at(300, 0).has_value());
  }
}

TEST(Panel, RepaintsOnlyTheGaugesWhoseDrawingChanged) {
  PanelHost host;
  Panel panel(host, parse_layout(kThreeGauges, "three.cfg"), test_support::program_dir());
  panel.update();
  panel.frame();
  EXPECT_EQ(panel.repainted(), 3u);
  ASSERT_EQ(panel.repainted_boxes().size(), 1u);  // the whole picture
  EXPECT_EQ(panel.repainted_boxes()[0].width, panel.size().x);
  EXPECT_EQ(panel.repainted_boxes()[0].height, panel.size().y);
  panel.update();
  panel.frame();
  EXPECT_EQ(panel.repainted(), 0u);  // nothing changed
  EXPECT_TRUE(panel.repainted_boxes().empty());
  host.variables().set_f64(304, 100.0);
  panel.update();
  const render::Image after_fuel = copy(panel.frame());
  EXPECT_EQ(panel.repainted(), 1u);
  // One box, within the Fuel gauge's rectangle.
  const PlacedGauge& fuel = *panel.find("Velmar_Tavrin!Fuel");
  ASSERT_EQ(panel.repainted_boxes().size(), 1u);
  const Panel::Rect box = panel.repainted_boxes()[0];
  EXPECT_GT(box.width, 0);
  EXPECT_GT(box.height, 0);
  EXPECT_GE(box.x, fuel.origin.x);
  EXPECT_GE(box.y, fuel.origin.y);
  EXPECT_LE(box.x + box.width, fuel.origin.x + fuel.size.x);
  EXPECT_LE(box.y + box.height, fuel.origin.y + fuel.size.y);
  // The same values drawn from scratch give the same picture.
  PanelHost fresh_host;
  fresh_host.variables().set_f64(304, 100.0);
  Panel fresh(fresh_host, parse_layout(kThreeGauges, "three.cfg"), test_support::program_dir());
  fresh.update();
  EXPECT_TRUE(same_pixels(after_fuel, fresh.frame()));
}

// A gauge repaints only the box where its moving elements were and are;
// the picture must be the one composed whole, update after update, with
// needles swinging far, strips and sprites moving, icons switching and
// failures darkening and resting elements.
TEST(Panel, RepaintingWhatMovedGivesThePictureComposedWhole) {
  PanelHost host;
  Panel panel(host, default_layout(host, test_support::program_dir()), test_support::program_dir());
  std::uint64_t seed = 0x9E3779B97F4A7C15u;
  const auto next = [&] {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    return seed;
  };
  const struct {
    std::uint32_t fail;  // a failure in force from this step on (0: none)
    std::uint32_t repair;
  } steps[] = {{0, 0}, {0, 0}, {0, 0}, {10, 0}, {0, 0}, {20, 0}, {0, 10}, {0, 0}, {0, 20}, {0, 0}, {0, 0}, {0, 0}};
  for (std::size_t k = 0; k < std::size(steps); ++k) {
    SCOPED_TRACE(testing::Message() << "step " << k);
    for (const sim::VariableInfo& info : sim::variable_catalogue()) {
      const std::uint64_t r = next();
      if (info.integer_coded) {
        host.variables().set_u32(info.id, static_cast<std::uint32_t>(r % 4));
      } else {
        // From a little below zero to far past most scales, in quarters.
        host.variables().set_f64(info.id, static_cast<double>(r % 80000) / 4.0 - 1000.0);
      }
    }
    if (steps[k].fail) host.start_failure(steps[k].fail);
    if (steps[k].repair) host.end_failure(steps[k].repair);
    panel.update();
    const render::Image repainted = copy(panel.frame());
    panel.recompose();
    EXPECT_TRUE(same_pixels(repainted, panel.frame()));
  }
}

TEST(Panel, ScaledPlacementDrawsTheGaugeAtTheGivenSize) {
  PanelHost host;
  Panel panel(host, parse_layout("[Window00]\nsize_mm=100,100\ngauge00=Velmar_Tavrin!Fuel, 0, 0, 64\n", "s.cfg"),
              test_support::program_dir());
  EXPECT_EQ(panel.gauges()[0].size.y, 64);
  panel.update();
  const render::Image& frame = panel.frame();
  frame.flush();
  EXPECT_EQ(frame.pixel(80, 80) & 0xFFFFFF, 0x2B2F33u);  // beyond the scaled gauge: the panel
  EXPECT_NE(frame.pixel(32, 32) & 0xFFFFFF, 0x2B2F33u);  // the dial's centre
}

TEST(Panel, AWindowWithAnIdentOpensAndClosesWithItsToggle) {
  PanelHost host;
  Panel panel(host, parse_layout(R"([Window00]
size_mm=300,300
background_color=0,0,0
gauge00=Velmar_Tavrin!Fuel, 0, 0
[Window01]
ident=50
visible=0
window_pos=100,40
size_mm=160,220
background_color=255,0,0
gauge00=quadrant!Engine Controls, 1, 5
)",
                                 "w.cfg"),
              test_support::program_dir());
  const auto pixel_after_update = [&](std::int32_t x, std::int32_t y) {
    panel.update();
    const render::Image& frame = panel.frame();
    frame.flush();
    return frame.pixel(x, y) & 0xFFFFFF;
  };
  // The window covers the fuel gauge's right edge when it is open.
  EXPECT_FALSE(panel.find("Velmar_Tavrin!Fuel")->direct);
  EXPECT_EQ(pixel_after_update(131, 41), 0u);  // closed: the main panel shows
  const std::uint32_t dial = pixel_after_update(102, 64);
  host.services().panel_window_toggle(50);
  EXPECT_TRUE(panel.window_shown(1));
  EXPECT_EQ(pixel_after_update(131, 41), 0xFF0000u);  // open: its background
  EXPECT_EQ(panel.repainted(), 2u);                    // all of it
  EXPECT_EQ(pixel_after_update(100, 41), 0xFF0000u);  // over the dial
  // The fuel gauge changes under the open window: the window stays on top.
  host.variables().set_f64(304, 264.0);
  EXPECT_EQ(pixel_after_update(100, 41), 0xFF0000u);
  EXPECT_EQ(panel.repainted(), 1u);
  host.services().panel_window_toggle(50);
  EXPECT_EQ(pixel_after_update(131, 41), 0u);
  EXPECT_EQ(pixel_after_update(102, 64), dial);  // the dial is back
}

// The road of one event: a click on the tank selector sends its key event,
// the model changes the tank selection variable, and the next update shows the other
// picture.
TEST(Panel, AClickChangesThePictureOnTheNextUpdate) {
  PanelHost host;
  sim::SimModel model(host);
  host.variables().set_u32(307, 1);
  Panel panel(host, parse_layout(kThreeGauges, "three.cfg"), test_support::program_dir());
  panel.update();
  const render::Image both = copy(panel.frame());

  PlacedGauge& selector = *panel.find("Velmar_Tavrin!Fuel Tank Switch");
  const MouseOutcome outcome = host.mouse(*selector.gauge, {20, 60}, MOUSE_LEFTSINGLE);
  ASSERT_EQ(outcome.key_events, (std::vector<KeyEvent>{{0x101A5, 0}}));
  EXPECT_EQ(host.variables().get(307), (HostValue{true, 0.0, 2}));
  EXPECT_TRUE(same_pixels(both, panel.frame()));  // not before the next update

  panel.update();
  const render::Image left = copy(panel.frame());
  EXPECT_FALSE(same_pixels(both, left));
  EXPECT_EQ(selector.renderer->states()[1].value[0], 1.0);  // picture 1: the pointer to L
  EXPECT_EQ(panel.repainted(), 1u);

  PanelHost direct_host;
  direct_host.variables().set_u32(307, 2);
  Panel direct(direct_host, parse_layout(kThreeGauges, "three.cfg"), test_support::program_dir());
  direct.update();
  EXPECT_TRUE(same_pixels(left, direct.frame()));
}

// Failures in force reach the gauges whose failure tables name them: the
// fuel gauge names keys 20 (rest) and 10 (dark) on its dial and needles, not
// on its overlay, and nothing of key 8.
TEST(Panel, FailuresInForceActOnTheElementsThatNameThem) {
  PanelHost host;
  host.variables().set_f64(304, 200.0);
  host.variables().set_f64(303, 200.0);
  Panel panel(host, parse_layout(kThreeGauges, "three.cfg"), test_support::program_dir());
  panel.update();
  const render::Image lit = copy(panel.frame());
  PlacedGauge& fuel = *panel.find("Velmar_Tavrin!Fuel");
  const double full = fuel.renderer->states()[1].value[0];

  host.start_failure(8);
  panel.update();
  EXPECT_TRUE(same_pixels(lit, panel.frame()));

  host.start_failure(10);
  panel.update();
  const std::vector<render::ElementState>& states = fuel.renderer->states();
  EXPECT_TRUE(states[0].dark && states[1].dark && states[2].dark);
  EXPECT_FALSE(states[3].dark);
  EXPECT_FALSE(same_pixels(lit, panel.frame()));

  host.start_failure(20);
  for (int i = 0; i < 3; ++i) panel.update();
  EXPECT_NE(fuel.renderer->states()[1].value[0], full);  // falling toward empty

  for (const std::uint32_t key : {8u, 10u, 20u}) host.end_failure(key);
  EXPECT_TRUE(host.failures().empty());
  for (int i = 0; i < 20; ++i) panel.update();
  EXPECT_TRUE(same_pixels(lit, panel.frame()));
  EXPECT_THROW(host.start_failure(0), HostError);
}

// Where a placed gauge lies on the panel picture, with its size.
struct Box {
  std::int32_t x, y, width, height;
};

bool apart(const Box& a, const Box& b) {
  return a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
}

// Every gauge of the layout on the panel picture, by reference, and each
// window's box; checks on the way that no two gauges of one window overlap,
// every gauge lies within its window and every window within the main one.
struct Arranged {
  std::map<std::string, Box> gauges;
  std::map<std::string, std::string> window_of;  // reference: window title
  std::map<std::string, Box> windows;            // by title
};

Arranged arranged(const Layout& layout, const std::map<std::string, PIXSIZE>& sizes) {
  Arranged result;
  const PanelWindow& main = layout.windows.front();
  for (const PanelWindow& window : layout.windows) {
    SCOPED_TRACE(window.section);
    const Box area{window.position.x, window.position.y, window.size.x, window.size.y};
    EXPECT_GE(area.x, 0);
    EXPECT_GE(area.y, 0);
    EXPECT_LE(area.x + area.width, main.size.x);
    EXPECT_LE(area.y + area.height, main.size.y);
    result.windows[window.title] = area;
    std::vector<std::pair<std::string, Box>> own;
    for (const GaugePlacement& g : window.gauges) {
      const PIXSIZE size = sizes.at(g.reference());
      EXPECT_GE(g.at.x, 0) << g.reference();
      EXPECT_GE(g.at.y, 0) << g.reference();
      EXPECT_LE(g.at.x + size.x, window.size.x) << g.reference();
      EXPECT_LE(g.at.y + size.y, window.size.y) << g.reference();
      const Box box{area.x + g.at.x, area.y + g.at.y, size.x, size.y};
      for (const auto& [other, other_box] : own)
        EXPECT_TRUE(apart(box, other_box)) << g.reference() << " overlaps " << other;
      own.emplace_back(g.reference(), box);
      EXPECT_TRUE(result.gauges.emplace(g.reference(), box).second) << g.reference() << " is placed twice";
      result.window_of[g.reference()] = window.title;
    }
  }
  return result;
}

TEST(DefaultLayout, PlacesEveryGaugeTheModulesHoldWithoutOverlap) {
  PanelHost host;
  const Layout layout = default_layout(host, test_support::program_dir());
  const auto sizes = gauge_sizes(host, test_support::program_dir());
  ASSERT_EQ(layout.windows.size(), 4u);
  const Arranged placed = arranged(layout, sizes);
  EXPECT_EQ(placed.gauges.size(), sizes.size());
  // And it is an ordinary layout: it installs.
  Panel panel(host, layout, test_support::program_dir());
  EXPECT_EQ(panel.gauges().size(), sizes.size());
}

// The main panel and its three consoles, each console closed at the start
// and opened by its icon; the printed layout reads back as it is.
TEST(DefaultLayout, EachConsoleIsAWindowItsIconOpensAndCloses) {
  PanelHost host;
  sim::SimModel model(host);
  const Layout layout = default_layout(host, test_support::program_dir());
  const struct {
    const char* title;
    std::uint32_t ident;
    const char* icon;
    std::vector<const char*> controls;
  } consoles[] = {
      {"Engine Console", 50, "Velmar_Tavrin!Icon Engine Console",
       {"quadrant!Engine Controls", "Velmar_Tavrin!Engine0 Ignition", "Velmar_Tavrin!Engine1 Ignition"}},
      {"Left Console", 51, "Velmar_Tavrin!Icon Left Console",
       {"Velmar_Tavrin!Master Battery Switch", "Velmar_Tavrin!Fuel Tank Switch"}},
      {"Right Console", 52, "Velmar_Tavrin!Icon Right Console",
       {"Velmar_Tavrin!Autopilot", "Velmar_Tavrin!Bombing Controls"}},
  };
  ASSERT_EQ(layout.windows.size(), std::size(consoles) + 1);
  EXPECT_EQ(layout.windows[0].title, "Main Panel");
  EXPECT_FALSE(layout.windows[0].ident.has_value());
  Panel panel(host, layout, test_support::program_dir());
  for (std::size_t c = 0; c < std::size(consoles); ++c) {
    const auto& console = consoles[c];
    SCOPED_TRACE(console.title);
    const std::size_t w = c + 1;
    const PanelWindow& window = layout.windows[w];
    EXPECT_EQ(window.section, fmt::format("Window{:02}", w));
    EXPECT_EQ(window.title, console.title);
    EXPECT_EQ(window.ident, console.ident);
    EXPECT_FALSE(window.visible);
    ASSERT_EQ(window.gauges.size(), console.controls.size());
    for (std::size_t g = 0; g < console.controls.size(); ++g) {
      EXPECT_EQ(window.gauges[g].reference(), console.controls[g]);
      EXPECT_EQ(window.gauges[g].key, fmt::format("gauge{:02}", g));
    }
    // Closed, the point where its first control will be reaches the main
    // panel; a click on the icon opens the window over it, the next closes it.
    const PIXPOINT inside{window.position.x + window.gauges[0].at.x + 4, window.position.y + window.gauges[0].at.y + 4};
    const PlacedGauge* control = panel.find(console.controls[0]);
    ASSERT_NE(control, nullptr);
    EXPECT_FALSE(panel.window_shown(w));
    EXPECT_EQ(panel.window_at(inside.x, inside.y), std::optional<std::size_t>(0));
    PlacedGauge* icon = panel.find(console.icon);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->window, 0u);
    for (const bool open : {true, false}) {
      const MouseOutcome outcome = host.mouse(*icon->gauge, {9, 9}, MOUSE_LEFTSINGLE);
      ASSERT_EQ(outcome.window_toggles.size(), 1u);
      EXPECT_EQ(outcome.window_toggles[0].window_id, console.ident);
      EXPECT_EQ(outcome.window_toggles[0].open_after, open);
      EXPECT_EQ(panel.window_shown(w), open);
      EXPECT_EQ(panel.window_at(inside.x, inside.y), std::optional<std::size_t>(open ? w : 0));
      const auto under = panel.gauge_at(inside.x, inside.y);
      EXPECT_EQ(under.has_value() && &panel.gauges()[*under] == control, open);
    }
  }
  // layout_text writes what reads back to the same layout.
  const std::string text = layout_text(layout);
  const Layout again = parse_layout(text, "printed.cfg");
  EXPECT_EQ(layout_text(again), text);
  ASSERT_EQ(again.windows.size(), layout.windows.size());
  for (std::size_t w = 0; w < layout.windows.size(); ++w) {
    EXPECT_EQ(again.windows[w].title, layout.windows[w].title);
    EXPECT_EQ(again.windows[w].ident, layout.windows[w].ident);
    EXPECT_EQ(again.windows[w].visible, layout.windows[w].visible);
    EXPECT_EQ(again.windows[w].position.x, layout.windows[w].position.x);
    EXPECT_EQ(again.windows[w].position.y, layout.windows[w].position.y);
    EXPECT_EQ(again.windows[w].gauges.size(), layout.windows[w].gauges.size());
  }
}

// The whole cockpit, once both modules hold all their gauges: background
// sizes as the gauges carry them.
std::map<std::string, PIXSIZE> full_cockpit_sizes() {
  std::map<std::string, PIXSIZE> sizes;
  for (const char* name :
       {"Fuel", "Fuel Tank Switch", "Master Battery Switch", "Airspeed Indicator", "Vertical Speed Indicator",
        "Artificial Horizon", "Tachometer 0", "Tachometer 1", "Radiator Temp 0", "Radiator Temp 1", "Oil Temp 0",
        "Oil Temp 1", "Radio Compass", "Altimeter (m)", "Ammo Counter", "Fuel Pressure 0", "Fuel Pressure 1",
        "Oil Pressure 0", "Oil Pressure 1", "Manifold Pressure 0", "Manifold Pressure 1", "Turn Coordinator"})
    sizes[std::string("Velmar_Tavrin!") + name] = {128, 128};
  sizes["Velmar_Tavrin!Altimeter (Km)"] = {114, 124};
  sizes["Velmar_Tavrin!Clock"] = {75, 75};
  sizes["Velmar_Tavrin!Whiskey Compass"] = {115, 143};
  for (const char* name : {"Icon Left Console", "Icon Right Console", "Icon Engine Console"})
    sizes[std::string("Velmar_Tavrin!") + name] = {19, 19};
  sizes["Velmar_Tavrin!Engine0 Ignition"] = sizes["Velmar_Tavrin!Engine1 Ignition"] = {208, 64};
  sizes["Velmar_Tavrin!Autopilot"] = {144, 192};
  sizes["Velmar_Tavrin!Fuel Warning - Left"] = sizes["Velmar_Tavrin!Fuel Warning - Right"] = {32, 32};
  sizes["Velmar_Tavrin!Bombing Controls"] = {144, 208};
  sizes["Velmar_Tavrin!Ejection Seat Handle"] = {256, 41};
  sizes["quadrant!Engine Controls"] = {157, 210};
  return sizes;
}

TEST(DefaultLayout, TheFullCockpitIsTidy) {
  const std::map<std::string, PIXSIZE> sizes = full_cockpit_sizes();
  ASSERT_EQ(sizes.size(), velmar_tavrin::kGaugeCount + 1);  // and quadrant's one

  const Layout layout = arrange_default_layout(sizes);
  const PanelWindow& main = layout.windows[0];
  const Arranged placed = arranged(layout, sizes);
  ASSERT_EQ(placed.gauges.size(), velmar_tavrin::kGaugeCount + 1);
  const auto at = [&](const char* name) { return placed.gauges.at(std::string("Velmar_Tavrin!") + name); };
  // A screen-sized panel.
  EXPECT_LE(main.size.x, 1300);
  EXPECT_LE(main.size.y, 800);
  // Flight instruments left of the engine instruments; each engine pair
  // side by side, engine 0 on the left; the icons and the ejection handle
  // below everything else.
  EXPECT_LT(at("Airspeed Indicator").x, at("Tachometer 0").x);
  EXPECT_EQ(at("Airspeed Indicator").y, at("Tachometer 0").y);
  for (const auto& [left, right] : {std::pair{"Tachometer 0", "Tachometer 1"}, {"Oil Temp 0", "Oil Temp 1"},
                                    {"Manifold Pressure 0", "Manifold Pressure 1"}}) {
    EXPECT_EQ(at(left).y, at(right).y) << left;
    EXPECT_EQ(at(right).x - at(left).x, 128 + 8) << left;
  }
  std::int32_t instruments_bottom = 0;
  for (const char* name : {"Clock", "Whiskey Compass", "Fuel Warning - Right"})
    instruments_bottom = std::max(instruments_bottom, at(name).y + at(name).height);
  for (const char* name : {"Icon Left Console", "Icon Engine Console", "Ejection Seat Handle"})
    EXPECT_GT(at(name).y, instruments_bottom) << name;

  // What the main panel holds; every console opens over none of it, so the
  // instruments stay in sight and the icons in reach whichever is open.
  // The consoles share the free corner right of the last instrument row,
  // each keeping to its side of the cockpit.
  const char* kBottomRow[] = {"Icon Left Console", "Icon Right Console", "Icon Engine Console",
                              "Ejection Seat Handle"};
  const char* kEngine[] = {"Tachometer 0",   "Tachometer 1",   "Manifold Pressure 0", "Manifold Pressure 1",
                           "Radiator Temp 0", "Radiator Temp 1", "Oil Temp 0",          "Oil Temp 1",
                           "Oil Pressure 0", "Oil Pressure 1", "Fuel Pressure 0",     "Fuel Pressure 1",
                           "Fuel",           "Fuel Warning - Left", "Fuel Warning - Right"};
  const char* kFlight[] = {"Airspeed Indicator", "Artificial Horizon", "Altimeter (m)", "Vertical Speed Indicator",
                           "Turn Coordinator",   "Altimeter (Km)",     "Radio Compass", "Whiskey Compass", "Clock"};
  for (const char* title : {"Engine Console", "Left Console", "Right Console"}) {
    SCOPED_TRACE(title);
    ASSERT_TRUE(placed.windows.contains(title));
    const Box window = placed.windows.at(title);
    for (const auto& [reference, in] : placed.window_of)
      if (in == "Main Panel") {
        EXPECT_TRUE(apart(window, placed.gauges.at(reference))) << "covers " << reference;
      }
    EXPECT_GT(window.x, at("Fuel Warning - Right").x + at("Fuel Warning - Right").width);
    EXPECT_GT(window.y, at("Oil Pressure 1").y + at("Oil Pressure 1").height);
  }
  const Box left = placed.windows.at("Left Console"), engine = placed.windows.at("Engine Console"),
            right = placed.windows.at("Right Console");
  EXPECT_LT(left.x, engine.x);
  EXPECT_LT(engine.x + engine.width, right.x + right.width);
  EXPECT_EQ(right.x + right.width, main.size.x - 12);
  EXPECT_LE(std::max({left.y + left.height, engine.y + engine.height, right.y + right.height}), main.size.y - 12);
  // The main panel holds the instruments, the icons and the handle; every
  // other control is in a console.
  std::set<std::string> instruments{"Velmar_Tavrin!Ammo Counter"};
  for (const auto& group : {std::span<const char* const>(kEngine), std::span<const char* const>(kFlight),
                            std::span<const char* const>(kBottomRow)})
    for (const char* name : group) instruments.insert(std::string("Velmar_Tavrin!") + name);
  for (const auto& [reference, window] : placed.window_of)
    EXPECT_EQ(window == "Main Panel", instruments.contains(reference)) << reference << " in " << window;
}

// A console whose icon no module holds could never open: its controls stay
// on the main panel. A console with none of its gauges is left out. Where
// the consoles open they cover nothing of the main panel, whatever it holds.
TEST(DefaultLayout, AConsoleWithoutItsIconOrItsGaugesStaysOffThePanel) {
  const std::map<std::string, PIXSIZE> full = full_cockpit_sizes();
  std::vector<std::string> instruments;  // every gauge of the main panel but its bottom row
  for (const auto& group : {std::span(velmar_tavrin::cockpit::kFlightInstruments),
                            std::span(velmar_tavrin::cockpit::kEngineInstruments)})
    for (const velmar_tavrin::cockpit::Place& place : group)
      for (const velmar_tavrin::cockpit::Gauge& gauge : place)
        if (!gauge.module.empty()) instruments.push_back(fmt::format("{}!{}", gauge.module, gauge.name));
  const struct {
    const char* name;
    std::vector<std::string> missing;
    std::vector<const char*> windows;  // titles, in order
    std::vector<const char*> on_main;  // controls the main panel takes
  } cases[] = {
      {"no engine console icon", {"Velmar_Tavrin!Icon Engine Console"}, {"Main Panel", "Left Console", "Right Console"},
       {"quadrant!Engine Controls", "Velmar_Tavrin!Engine0 Ignition", "Velmar_Tavrin!Engine1 Ignition"}},
      {"no right console gauges", {"Velmar_Tavrin!Autopilot", "Velmar_Tavrin!Bombing Controls"},
       {"Main Panel", "Engine Console", "Left Console"}, {}},
      {"no instruments: the bottom row goes under the consoles", instruments,
       {"Main Panel", "Engine Console", "Left Console", "Right Console"}, {}},
      {"quadrant alone", {}, {"Main Panel"}, {"quadrant!Engine Controls"}},
  };
  ASSERT_EQ(instruments.size(), 25u);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::map<std::string, PIXSIZE> sizes = full;
    for (const std::string& gauge : c.missing) sizes.erase(gauge);
    if (c.missing.empty()) sizes = {{"quadrant!Engine Controls", full.at("quadrant!Engine Controls")}};
    const Layout layout = arrange_default_layout(sizes);
    std::vector<std::string> titles;
    for (const PanelWindow& window : layout.windows) titles.push_back(window.title);
    EXPECT_EQ(titles, std::vector<std::string>(c.windows.begin(), c.windows.end()));
    const Arranged placed = arranged(layout, sizes);
    EXPECT_EQ(placed.gauges.size(), sizes.size());
    for (const char* control : c.on_main) EXPECT_EQ(placed.window_of.at(control), "Main Panel") << control;
    for (const auto& [title, window] : placed.windows)
      for (const auto& [reference, in] : placed.window_of)
        if (title != "Main Panel" && in == "Main Panel") {
          EXPECT_TRUE(apart(window, placed.gauges.at(reference))) << title << " covers " << reference;
        }
    for (std::size_t w = 1; w < layout.windows.size(); ++w)
      EXPECT_EQ(layout.windows[w].section, fmt::format("Window{:02}", w));
  }
}

TEST(DefaultLayout, NoModulesIsAnError) {
  PanelHost host;
  EXPECT_THROW(default_layout(host, "/nonexistent"), LayoutError);
}

}  // namespace
}  // namespace panelhost::panel
