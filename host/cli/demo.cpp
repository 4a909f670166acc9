#include "host/cli/demo.h"

#include <fmt/format.h>

#include "gauges/controls/console_icons.h"
#include "gauges/controls/fuel_tank_switch.h"
#include "quadrant/engine_controls.h"
#include "host/cli/eval_command.h"
#include "frame/host_ids.h"
#include "host/panel_host.h"
#include "host/cli/play_command.h"
#include "host/cli/render_command.h"
#include "gauges/velmar_tavrin.h"

namespace panelhost {
namespace {

struct DemoGauge {
  const char* module;
  const char* gauge;
  std::vector<std::string> steps;
};

// "ID=VALUE" for --set and --set-int, the variable named by its host id.
std::string set(std::uint32_t variable, const char* value) { return fmt::format("{}={}", variable, value); }
std::string set(std::uint32_t variable, std::uint32_t code) { return fmt::format("{}={}", variable, code); }

namespace tank = velmar_tavrin::fuel_tank_switch;

// Each gauge that exists, driven through its main cases; each console icon
// clicked twice, opening its console window and closing it.
const std::vector<DemoGauge>& demo_gauges() {
  namespace vt = velmar_tavrin;
  static const std::vector<DemoGauge> gauges = [] {
    std::vector<DemoGauge> list = {
        {vt::kModuleName, vt::gauge_name(vt::kFuel),
         {"--set", set(hostvar::fuel_left, "132.5"), "--set", set(hostvar::fuel_right, "264"), "--update", "--set",
          set(hostvar::fuel_left, "nan"), "--set", set(hostvar::fuel_right, "-5"), "--update"}},
        {vt::kModuleName, vt::gauge_name(vt::kFuelTankSwitch),
         {"--set-int", set(hostvar::fuel_tank_selection, tank::kLeft.code), "--update", "--click", "60,20", "--click",
          "20,60", "--click", "100,60", "--click", "60,100", "--click", "64,64"}},
        {quadrant::kModuleName, quadrant::kGaugeName,
         {"--set", set(hostvar::engine0_lever1, "8192"), "--update", "--click", "10,0", "--click", "10,105,0x00800000",
          "--click", "150,209"}},
    };
    const std::string middle = fmt::format("{0},{0}", vt::console_icons::kPictureSize / 2);
    for (const vt::console_icons::Icon& icon : vt::console_icons::kIcons)
      list.push_back({vt::kModuleName, vt::gauge_name(icon.position), {"--click", middle, "--click", middle}});
    return list;
  }();
  return gauges;
}

// The panel in a steady cruise: both engines at cruise power, tanks three
// quarters full, climbing gently through 2500 m in a shallow right turn.
std::vector<std::string> cruise_state() {
  using namespace hostvar;
  return {
      set(airspeed, "189"),                                              // 350 km/h
      set(vertical_speed, "256"),                                        // climbing 1 m/s
      set(turn_ball, "-8"), set(turn_rate, "500"),                       // a shallow right turn, nearly balanced
      set(altitude, "2500"), set(pitch, "2"), set(bank, "6"),
      set(compass_heading, "95"), set(radio_compass_bearing, "40"),
      set(clock_hours, "10"), set(clock_minutes, "25"),                  // 10:25
      set(fuel_right, "190"), set(fuel_left, "200"),
      set(engine0_rpm, "2350"), set(engine1_rpm, "2350"),
      set(engine0_ignition1, "1"), set(engine0_ignition2, "1"),          // both magnetos of both engines on
      set(engine1_ignition1, "1"), set(engine1_ignition2, "1"),
      set(engine0_manifold_pressure, "3000"), set(engine1_manifold_pressure, "3000"),
      set(engine0_oil_temperature, "615"), set(engine1_oil_temperature, "615"),          // Rankine
      set(engine0_radiator_temperature, "640"), set(engine1_radiator_temperature, "640"),  // Rankine
      set(engine0_oil_pressure, "12288"), set(engine1_oil_pressure, "12288"),
      set(engine0_fuel_pressure, "4096"), set(engine1_fuel_pressure, "4096"),
      set(engine0_lever1, "11500"), set(engine1_lever1, "11500"),        // throttles
      set(engine0_lever2, "12300"), set(engine1_lever2, "12300"),        // propeller pitch
      set(engine0_lever3, "14750"), set(engine1_lever3, "14750"),        // mixture
  };
}

}  // namespace

int run_demo(const std::filesystem::path& modules_dir, std::ostream& out) {
  PanelHost host;
  for (const DemoGauge& demo : demo_gauges()) {
    const std::filesystem::path file = modules_dir / (std::string(demo.module) + ".gau");
    if (!std::filesystem::exists(file)) {
      out << fmt::format("(skipping {}: {} not built)\n\n", demo.gauge, file.string());
      continue;
    }
    ModuleLibrary& module = host.load(file);
    GaugeInstance& gauge = host.install(module, demo.gauge);
    out << eval_text(run_eval(host, gauge, parse_eval_steps(demo.steps))) << "\n";
  }
  return 0;
}

int run_demo_pictures(const std::filesystem::path& modules_dir, const std::filesystem::path& out_dir,
                      std::ostream& out, std::ostream& progress) {
  // The built-in panel, plain and with its click areas outlined.
  panel::RenderOptions render;
  render.modules_dir = modules_dir;
  render.sets = cruise_state();
  render.sets.push_back(set(hostvar::master_battery, "1"));
  render.set_ints = {set(hostvar::fuel_tank_selection, tank::kBoth.code)};
  render.out = out_dir / "panel.png";
  panel::run_render(render, out, progress);
  render.hotspots = true;
  render.out = out_dir / "panel_hotspots.png";
  panel::run_render(render, out, progress);
  // The built-in sortie: stills, the animation and the log.
  scenario::PlayCommandOptions play;
  play.modules_dir = modules_dir;
  play.out_dir = out_dir;
  return scenario::run_play(play, out, progress);
}

}  // namespace panelhost
