// Whole panels with the real modules: installing what a layout places, the
// built-in arrangement, repainting only what changed, windows, and the road
// of one event from a click to the next picture.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>

#include "tests/support/module_files.h"
#include "host/module_folder.h"
#include "host/panel/default_layout.h"
#include "host/panel/panel.h"
#include "host/sim/sim_model.h"
#include "host/sim/variable_catalogue.h"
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
  panel.update();
  panel.frame();
  EXPECT_EQ(panel.repainted(), 0u);  // nothing changed
  host.variables().set_f64(304, 100.0);
  panel.update();
  const render::Image after_fuel = copy(panel.frame());
  EXPECT_EQ(panel.repainted(), 1u);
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

TEST(DefaultLayout, PlacesEveryGaugeTheModulesHoldWithoutOverlap) {
  PanelHost host;
  const Layout layout = default_layout(host, test_support::program_dir());
  const auto sizes = gauge_sizes(host, test_support::program_dir());
  ASSERT_EQ(layout.windows.size(), 1u);
  const PanelWindow& main = layout.windows[0];
  EXPECT_EQ(main.gauges.size(), sizes.size());
  for (const GaugePlacement& a : main.gauges) {
    const PIXSIZE size_a = sizes.at(a.reference());
    EXPECT_GE(a.at.x, 0);
    EXPECT_LE(a.at.x + size_a.x, main.size.x) << a.reference();
    EXPECT_LE(a.at.y + size_a.y, main.size.y) << a.reference();
    for (const GaugePlacement& b : main.gauges) {
      if (&a == &b) continue;
      const PIXSIZE size_b = sizes.at(b.reference());
      const bool apart = a.at.x + size_a.x <= b.at.x || b.at.x + size_b.x <= a.at.x || a.at.y + size_a.y <= b.at.y ||
                         b.at.y + size_b.y <= a.at.y;
      EXPECT_TRUE(apart) << a.reference() << " overlaps " << b.reference();
    }
  }
  // Controls sit below the instruments.
  std::int32_t instruments_bottom = 0, controls_top = 1 << 20;
  for (const GaugePlacement& g : main.gauges) {
    if (g.reference() == "Velmar_Tavrin!Fuel") instruments_bottom = g.at.y + sizes.at(g.reference()).y;
    if (g.reference() == "quadrant!Engine Controls" || g.reference() == "Velmar_Tavrin!Fuel Tank Switch")
      controls_top = std::min(controls_top, g.at.y);
  }
  EXPECT_LE(instruments_bottom, controls_top);
  // And it is an ordinary layout: it installs.
  Panel panel(host, layout, test_support::program_dir());
  EXPECT_EQ(panel.gauges().size(), sizes.size());
}

// The whole cockpit, once both modules hold all their gauges: background
// sizes as the gauges carry them.
TEST(DefaultLayout, TheFullCockpitIsTidy) {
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
  ASSERT_EQ(sizes.size(), velmar_tavrin::kGaugeCount + 1);  // and quadrant's one

  const Layout layout = arrange_default_layout(sizes);
  const PanelWindow& main = layout.windows[0];
  ASSERT_EQ(main.gauges.size(), velmar_tavrin::kGaugeCount + 1);
  std::map<std::string, PIXPOINT> at;
  for (const GaugePlacement& g : main.gauges) at[g.reference()] = g.at;
  for (const GaugePlacement& a : main.gauges) {
    const PIXSIZE sa = sizes.at(a.reference());
    EXPECT_LE(a.at.x + sa.x, main.size.x);
    EXPECT_LE(a.at.y + sa.y, main.size.y);
    for (const GaugePlacement& b : main.gauges) {
      const PIXSIZE sb = sizes.at(b.reference());
      if (&a == &b) continue;
      EXPECT_TRUE(a.at.x + sa.x <= b.at.x || b.at.x + sb.x <= a.at.x || a.at.y + sa.y <= b.at.y ||
                  b.at.y + sb.y <= a.at.y)
          << a.reference() << " overlaps " << b.reference();
    }
  }
  // A screen-sized panel.
  EXPECT_LE(main.size.x, 1300);
  EXPECT_LE(main.size.y, 800);
  // Flight instruments left of the engine instruments; each engine pair
  // side by side, engine 0 on the left; controls below everything else.
  EXPECT_LT(at["Velmar_Tavrin!Airspeed Indicator"].x, at["Velmar_Tavrin!Tachometer 0"].x);
  EXPECT_EQ(at["Velmar_Tavrin!Airspeed Indicator"].y, at["Velmar_Tavrin!Tachometer 0"].y);
  for (const auto& [left, right] : {std::pair{"Tachometer 0", "Tachometer 1"}, {"Oil Temp 0", "Oil Temp 1"},
                                    {"Manifold Pressure 0", "Manifold Pressure 1"}}) {
    const PIXPOINT l = at[std::string("Velmar_Tavrin!") + left];
    const PIXPOINT r = at[std::string("Velmar_Tavrin!") + right];
    EXPECT_EQ(l.y, r.y) << left;
    EXPECT_EQ(r.x - l.x, 128 + 8) << left;
  }
  std::int32_t instruments_bottom = 0;
  for (const char* name : {"Velmar_Tavrin!Clock", "Velmar_Tavrin!Whiskey Compass", "Velmar_Tavrin!Fuel Warning - Right"})
    instruments_bottom = std::max(instruments_bottom, at[name].y + sizes.at(name).y);
  for (const char* name : {"Velmar_Tavrin!Master Battery Switch", "quadrant!Engine Controls",
                           "Velmar_Tavrin!Ejection Seat Handle"})
    EXPECT_GT(at[name].y, instruments_bottom) << name;
}

TEST(DefaultLayout, NoModulesIsAnError) {
  PanelHost host;
  EXPECT_THROW(default_layout(host, "/nonexistent"), LayoutError);
}

}  // namespace
}  // namespace panelhost::panel
