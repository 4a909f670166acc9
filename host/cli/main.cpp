// panelhost: the stand-in for the simulator's panel system, on the command
// line. Loads gauge modules, shows what they hold, and drives their gauges.
#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/cli/check_command.h"
#include "host/cli/demo.h"
#include "host/cli/eval_command.h"
#include "host/cli/inspect.h"
#include "host/cli/list_command.h"
#include "host/panel_host.h"
#include "host/cli/play_command.h"
#include "host/cli/render_command.h"
#include "host/cli/serve_command.h"
#include "host/module_folder.h"

namespace {

using namespace panelhost;

// Returns 1 when inspect_problems finds anything, even though the full report has already been
// printed; otherwise it returns 0.
int run_inspect(const std::filesystem::path& module_path, bool as_json) {
  PanelHost host;
  ModuleLibrary& module = host.load(module_path);
  const auto report = inspect_module(host, module);
  if (as_json) {
    // The JSON form skips the click trials entirely.
    std::cout << report.dump(2) + "\n";
  } else {
    // What each click does, tried on throwaway instances in a process of
    // their own.
    std::vector<std::string> names;
    // Names are taken in gauge-table order, so the trials are keyed by the same names inspect_text
    // looks up.
    for (const auto& gauge : report["gauges"]) names.push_back(gauge["name"].get<std::string>());
    std::optional<std::map<std::string, panel::GaugeTrials>> trials;
    try {
      // A HostError here only costs the trial results: the text is still printed, with nullptr in
      // place of trials.
      trials = panel::run_click_trials(module.path(), names);
    } catch (const HostError& error) {
      std::cerr << "panelhost: warning: the clicks were not tried: " << error.what() << "\n";
    }
    std::cout << inspect_text(report, trials ? &*trials : nullptr);
  }
  // Printed in full, but not a module the panel can draw.
  const auto problems = inspect_problems(report);
  // Each problem is prefixed with the module's path so the line stands alone in a log.
  for (const std::string& problem : problems) std::cerr << "panelhost: " << module.path().string() << ": " << problem << "\n";
  return problems.empty() ? 0 : 1;
}

// `steps` is taken by value because --json is removed from it before parsing.
int run_eval_command(const GaugeSource& source, std::vector<std::string> steps) {
  bool as_json = false;
  // The `&&` sets as_json only when the argument is --json, and the assignment's value, true,
  // makes erase_if drop it; every --json is removed wherever it stands.
  std::erase_if(steps, [&](const std::string& argument) { return argument == "--json" && (as_json = true); });
  // Steps are parsed before the module is loaded, so a malformed step fails before anything is
  // installed.
  const std::vector<EvalStep> parsed = parse_eval_steps(steps);
  for (const EvalStep& step : parsed)
    if (const auto* set = std::get_if<SetStep>(&step))
      if (const auto warning = coding_warning(*set)) std::cerr << "panelhost: warning: " << *warning << "\n";
  PanelHost host;
  ModuleLibrary& module = host.load(source.module_file);
  GaugeInstance& gauge = host.install(module, source.gauge);
  const nlohmann::json report = run_eval(host, gauge, parsed);
  std::cout << (as_json ? report.dump(2) + "\n" : eval_text(report));
  return 0;
}

// What `eval --help` adds: its steps come after the gauge and run in order.
constexpr const char* kEvalSteps = R"(
Steps, after the gauge, run in the order given:
  --set VARIABLE=VALUE      a host variable by number (0x hex too) or by name (panelhost list), as a
                            64-bit float ("nan", "inf", "-inf")
  --set-int VARIABLE=VALUE  a host variable, integer-coded (delivered in the low 32 bits)
  --update                  one update of every element; prints every element's values
  --click X,Y[,FLAGS]       a mouse event in gauge pixels; FLAGS default 0x20000000 (left click),
                            0x00800000 is a left drag, 0x80000000 a right click
  --json                    one JSON document instead of text (anywhere among the steps)
Examples:
  panelhost eval Velmar_Tavrin!Fuel --set 304=132.5 --update
  panelhost eval Velmar_Tavrin!Airspeed\ Indicator --set airspeed=100 --update
  panelhost eval build/release/bin/quadrant.gau "Engine Controls" --click 10,0 --click 10,105,0x00800000)";

// Shared by eval's and render's gauge arguments so both describe the two accepted forms alike.
constexpr const char* kGaugeHelp =
    "MODULE!GAUGE NAME in one argument, or the module and the gauge's name literal apart; a module is a file "
    "(path/NAME.gau) or a name found in --modules";

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"panelhost: loads gauge modules, shows their gauges and drives them as the simulator's panel would"};
  // Zero or one subcommand; with none, the run falls through to printing the help.
  app.require_subcommand(0, 1);
  app.set_version_flag("--version", std::string("panelhost ") + PANELHOST_VERSION);
  app.footer("Run `panelhost COMMAND --help` for a command's options; `panelhost demo` shows everything at work.");

  // The default modules folder is the directory of the executable as invoked.
  const std::filesystem::path program_dir = std::filesystem::absolute(argv[0]).parent_path();
  std::string modules_dir = program_dir.string();
  const std::string modules_help = "Folder where modules are found by name (default: panelhost's own, " +
                                   program_dir.string() + ")";
  // Bound to the same string as each command's --modules, so the folder can be given before or
  // after the command; the last one parsed wins.
  app.add_option("--modules", modules_dir, modules_help)->type_name("DIR");
  // Shown in every command's help, and accepted after the command too.
  const auto add_modules = [&](CLI::App* command) {
    command->add_option("--modules", modules_dir, modules_help)->type_name("DIR");
  };

  std::string module_path;
  // Shared by inspect and list; only one subcommand runs, so they never both set it.
  bool as_json = false;
  CLI::App* inspect = app.add_subcommand("inspect", "Print a module's gauge table, elements and mouse rows");
  inspect->add_option("module", module_path, "The module: a file (path/NAME.gau) or a name found in --modules")
      ->required();
  inspect->add_flag("--json", as_json, "One JSON document instead of text");
  add_modules(inspect);

  ListOptions list_options;
  CLI::App* list = app.add_subcommand(
      "list", "List the modules and their gauges (table position, size, place on the panel), the host variables the "
              "gauges read (name, unit, range) and the key events they send");
  list->add_option("--layout", list_options.layout_file, "A panel layout file (default: the built-in panel)");
  list->add_flag("--json", as_json, "One JSON document instead of text");
  add_modules(list);

  std::string gauge_name;
  CLI::App* eval = app.add_subcommand(
      "eval", "Install a gauge and run steps in order: --set VARIABLE=VALUE, --set-int VARIABLE=VALUE, --update, "
              "--click X,Y[,FLAGS]; --json");
  // module_path is shared with inspect for the same reason.
  eval->add_option("module", module_path, std::string("The gauge: ") + kGaugeHelp)->required();
  eval->add_option("gauge", gauge_name, "The gauge's name literal, when the module is given alone");
  add_modules(eval);
  eval->footer(kEvalSteps);

  panel::RenderOptions render_options;
  std::string render_out;
  CLI::App* render = app.add_subcommand(
      "render", "Draw the panel (or one gauge) at the given variable values to PNG (default: the built-in panel)");
  render->add_option("--layout", render_options.layout_file, "A panel layout file (default: the built-in panel)");
  // The gauge as one argument or two, as eval takes it: "[gauge] [name]".
  std::optional<std::string> render_gauge;
  // Filled only for render's positional form; it is merged into render_options.gauge after
  // parsing.
  std::optional<std::string> render_gauge_name;
  render->add_option("gauge", render_gauge, std::string("Draw one gauge alone (as --gauge): ") + kGaugeHelp);
  render->add_option("name", render_gauge_name, "The gauge's name literal, when the module is given alone");
  render->add_option("--gauge", render_options.gauge, std::string("Draw one gauge alone: ") + kGaugeHelp);
  render->add_option("--set", render_options.sets,
                     "VARIABLE=VALUE: a host variable by number or name (panelhost list), as a 64-bit float")
      ->type_name("VARIABLE=VALUE");
  render->add_option("--set-int", render_options.set_ints,
                     "VARIABLE=VALUE: a host variable by number or name, integer-coded (low 32 bits)")
      ->type_name("VARIABLE=VALUE");
  render->add_option("--fail", render_options.failures,
                     "KEY: a failure in force from the first update, so the picture shows it (repeatable)")
      ->type_name("KEY");
  render->add_option("--open", render_options.open,
                     "N: draw the window with ident N open, whatever its visible flag (repeatable)")
      ->type_name("N");
  render->add_option("--updates", render_options.updates, "Updates before drawing (default 1)");
  render->add_option("--zoom", render_options.zoom, "Enlarge the picture (a gauge or the whole layout) 1 to 8 times");
  render->add_option("--window", render_options.window,
                     "N: draw the layout's window [WindowNN] alone and shown, even one that starts hidden");
  render->add_flag("--hotspots", render_options.hotspots, "Outline every mouse rectangle, labelled with what a click does (found by trying it) or its help id or cursor; labels too long to fit are numbered in a legend under the picture");
  render->add_flag("--print-layout", render_options.print_layout, "Print the layout as a file instead of drawing");
  render->add_option("-o,--out", render_out, "The PNG file (default out/panel.png or out/GAUGE.png)");
  add_modules(render);

  scenario::PlayCommandOptions play_options;
  std::string play_out = "out";
  bool no_animation = false;
  bool no_output = false;
  CLI::App* play = app.add_subcommand(
      "play", "Fly a scenario (default: the built-in sortie): PNG frames, an animated GIF and a log in --out");
  play->add_option("scenario", play_options.scenario_file, "The scenario's JSON file");
  play->add_option("-o,--out", play_out, "Folder for the frames, animation and log (default out)");
  play->add_option("--layout", play_options.layout_file,
                   "A panel layout file to fly on (default: the scenario's \"layout\", or the built-in panel)");
  play->add_flag("--no-animation", no_animation, "Skip the animated GIF");
  play->add_flag("--no-output", no_output, "Write nothing; print the updates per second reached");
  play->add_flag("--print-default", play_options.print_scenario, "Print the built-in sortie's JSON");
  add_modules(play);

  serve::ServeOptions serve_options;
  CLI::App* serve = app.add_subcommand(
      "serve", "Show the panel live in a browser at http://127.0.0.1:PORT/: click, drag, set variables, watch key "
               "events; a rebuilt module is reloaded (Ctrl-C stops)");
  serve->add_option("--layout", serve_options.layout_file, "A panel layout file (default: the built-in panel)");
  // 0 is allowed and means any free port.
  serve->add_option("--port", serve_options.port, "The port (default 8018; 0 takes any free port)")
      ->check(CLI::Range(0, 65535));
  serve->add_option("--bind", serve_options.address, "The address to listen on (default 127.0.0.1, this machine only)")
      ->type_name("ADDRESS")
      ->check(CLI::Validator(
          [](std::string& address) {
            // A validator accepts by returning an empty string, so only an empty or all-blank
            // address is refused, with this message.
            return address.find_first_not_of(" \t") == std::string::npos
                       ? std::string("an address is needed, such as 127.0.0.1, ::1 or localhost")
                       : std::string();
          },
          "ADDRESS"));
  add_modules(serve);

  panel::CheckOptions check_options;
  CLI::App* check = app.add_subcommand(
      "check", "Name what in a panel is legal but almost certainly a mistake (overlapping gauges, windows no click "
               "opens, clicks that toggle a window the layout lacks, ...), one line each; exit 0 clean, 1 findings");
  check->add_option("--layout", check_options.layout_file, "A panel layout file (default: the built-in panel)");
  check->add_flag("--json", check_options.json, "A JSON array of the findings instead of lines");
  add_modules(check);

  CLI::App* demo = app.add_subcommand(
      "demo", "Show both modules at work: drive each gauge through its main cases, draw the panel and fly the "
              "built-in sortie into out/");
  add_modules(demo);

  // eval's steps keep their order, so they are not options to the parser:
  // everything from the first step on (the first option after `eval` other
  // than --modules and --help) is set aside for the command itself.
  std::vector<std::string> eval_steps;
  // Stays argc unless an eval step is found. For example, `panelhost --modules dir eval Mod!G
  // --set 1=2 --update` sets it to 5, and the parser sees only argv[0..4].
  int parsed_argc = argc;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--modules") {
      // Skips the folder that follows, so a folder named "eval" is not mistaken for the command.
      ++i;
      continue;
    }
    // The first argument equal to "eval" marks where the command starts.
    if (argument != "eval") continue;
    for (int j = i + 1; j < argc; ++j) {
      const std::string_view step = argv[j];
      if (step == "--modules") {
        ++j;
        continue;
      }
      // -h and --help are left to the parser, so `eval --help` still prints help with the steps
      // footer.
      if (step.starts_with("-") && step != "-h" && step != "--help") {
        parsed_argc = j;
        eval_steps.assign(argv + j, argv + argc);
        break;
      }
    }
    // Only the first "eval" is considered, whether or not a step followed it.
    break;
  }
  try {
    app.parse(parsed_argc, argv);
  } catch (const CLI::ParseError& error) {
    // Help ends well; every mistake on the command line is a usage error, 2.
    return app.exit(error) == 0 ? 0 : 2;
  }
  try {
    // Inspect runs before the folder check because its module can be a file path outside the
    // folder.
    if (*inspect) return run_inspect(resolve_module(module_path, modules_dir), as_json);
    // Every command below finds its modules in the folder.
    if (*list || (*play && !play_options.print_scenario) || *serve || *demo) check_module_folder(modules_dir);
    if (*list) {
      list_options.modules_dir = modules_dir;
      const auto report = list_panel(list_options);
      std::cout << (as_json ? report.dump(2) + "\n" : list_text(report));
      return 0;
    }
    if (*eval) {
      std::vector<std::string> steps = eval_steps;
      // --modules may come among the steps too; it applies before the gauge is found.
      for (auto it = steps.begin(); it != steps.end();) {
        if (*it != "--modules") {
          ++it;
          continue;
        }
        // A trailing --modules with no folder is a usage error, since the parser never saw these
        // steps.
        if (it + 1 == steps.end()) throw UsageError("--modules: missing its folder");
        modules_dir = *(it + 1);
        // The flag and its value are both removed; if --modules appears more than once, the last
        // folder is used.
        it = steps.erase(it, it + 2);
      }
      return run_eval_command(resolve_gauge(module_path, gauge_name, modules_dir), steps);
    }
    if (*render) {
      if (render_gauge) {
        // The gauge may be named either positionally or with --gauge, not both.
        if (render_options.gauge) throw UsageError("name the gauge once: as an argument or with --gauge");
        // Two positionals are joined as MODULE!NAME, the same form --gauge takes.
        render_options.gauge = render_gauge_name ? *render_gauge + "!" + *render_gauge_name : *render_gauge;
      }
      render_options.modules_dir = modules_dir;
      render_options.out = render_out;
      return panel::run_render(render_options, std::cout, std::cerr);
    }
    if (*play) {
      play_options.modules_dir = modules_dir;
      play_options.out_dir = play_out;
      play_options.animation = !no_animation;
      play_options.write_files = !no_output;
      return scenario::run_play(play_options, std::cout, std::cerr);
    }
    if (*serve) {
      serve_options.modules_dir = modules_dir;
      return serve::run_serve(serve_options, std::cout, std::cerr);
    }
    if (*check) {
      check_options.modules_dir = modules_dir;
      return panel::run_check(check_options, std::cout);
    }
    // Reached with no subcommand; the help is printed and the exit status is 0.
    if (!*demo) {
      std::cout << app.help();
      return 0;
    }
    const int status = run_demo(modules_dir, std::cout);
    if (status != 0) return status;
    // The demo pictures are drawn only when the gauge runs returned 0.
    return run_demo_pictures(modules_dir, "out", std::cout, std::cerr);
  } catch (const UsageError& error) {
    std::cerr << "panelhost: " << error.what() << "\n";
    return 2;
  } catch (const ModuleFolderError& error) {
    // The --modules folder given (or panelhost's own) holds no module.
    std::cerr << "panelhost: " << error.what() << "\n";
    return 2;
  } catch (const std::exception& error) {
    std::cerr << "panelhost: " << error.what() << "\n";
    return 1;
  }
}
