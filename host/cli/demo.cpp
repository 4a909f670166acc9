#include "demo.h"

#include <fmt/format.h>

#include "eval_command.h"
#include "panel_host.h"
#include "play_command.h"
#include "render_command.h"

namespace panelhost {
namespace {

struct DemoGauge {
  const char* module;
  const char* gauge;
  std::vector<std::string> steps;
};

// Each gauge that exists, driven through its main cases.
const std::vector<DemoGauge>& demo_gauges() {
  static const std::vector<DemoGauge> gauges = {
      {"Velmar_Tavrin", "Fuel", {"--set", "304=132.5", "--set", "303=264", "--update", "--set", "304=nan", "--set", "303=-5", "--update"}},
      {"Velmar_Tavrin", "Fuel Tank Switch",
       {"--set-int", "307=2", "--update", "--click", "60,20", "--click", "20,60", "--click", "100,60", "--click",
        "60,100", "--click", "64,64"}},
      {"quadrant", "Engine Controls",
       {"--set", "129=8192", "--update", "--click", "10,0", "--click", "10,105,0x00800000", "--click", "150,209"}},
  };
  return gauges;
}

// The panel in a steady cruise: both engines at cruise power, tanks three
// quarters full, climbing gently through 2500 m in a shallow right turn.
std::vector<std::string> cruise_state() {
  return {
      "61=189",                                  // airspeed: 350 km/h
      "65=256",                                  // climbing 1 m/s
      "69=-8", "70=500",                         // a shallow right turn, nearly balanced
      "73=2500", "78=2", "80=6",                 // altitude, pitch, bank
      "83=95", "84=40",                          // compass heading, radio bearing
      "3=10", "4=25",                            // the clock: 10:25
      "303=190", "304=200",                      // fuel, right and left
      "390=2350", "429=2350",                    // engine speeds
      "399=1", "400=1", "438=1", "439=1",        // both magnetos of both engines on
      "391=3000", "430=3000",                    // manifold pressures
      "416=615", "455=615",                      // oil temperatures (Rankine)
      "417=640", "456=640",                      // radiator temperatures (Rankine)
      "418=12288", "457=12288",                  // oil pressures
      "425=4096", "464=4096",                    // fuel pressures
      "129=11500", "164=11500",                  // throttles
      "128=12300", "163=12300",                  // propeller pitch
      "130=14750", "165=14750",                  // mixture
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
  render.sets.push_back("364=1");    // battery on
  render.set_ints = {"307=1"};       // both tanks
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
