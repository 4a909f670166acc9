/*
 * Runs the play command: it either prints the built-in scenario's text or plays a scenario and
 * reports its counts. A file-scope flag, written by a C signal handler, is passed to the player
 * through play_options.stop. The StopSignals guard installs that handler for SIGINT and SIGTERM
 * only around the call to play, and restores the earlier dispositions when it goes out of scope.
 * When play throws PlayStopped, the command re-raises the caught signal with its default
 * disposition, so the process ends the way the signal asked.
 */
#include "host/cli/play_command.h"

#include <fmt/format.h>

#include <algorithm>
#include <csignal>

#include "host/cli/options.h"
#include "host/number_text.h"
#include "host/scenario/player.h"

namespace panelhost::scenario {
namespace {

// A volatile sig_atomic_t is the type a handler may portably write; zero means that no signal has
// arrived yet.
volatile std::sig_atomic_t stop_signal = 0;

extern "C" void note_stop_signal(int signal) { stop_signal = signal; }

// Ctrl-C and SIGTERM stop a run at its next update, so that it cleans up
// after itself, for as long as the guard lives.
class StopSignals {
 public:
  StopSignals() {
    // Zero-initialised, so sa_flags is 0 and SA_RESTART is not set.
    struct sigaction action {};
    action.sa_handler = note_stop_signal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, &interrupt_);
    ::sigaction(SIGTERM, &action, &terminate_);
  }
  ~StopSignals() {
    ::sigaction(SIGINT, &interrupt_, nullptr);
    ::sigaction(SIGTERM, &terminate_, nullptr);
  }
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

 private:
  // The dispositions in force before the guard, which the destructor puts back.
  struct sigaction interrupt_ {};
  struct sigaction terminate_ {};
};

}  // namespace

int run_play(const PlayCommandOptions& options, std::ostream& out, std::ostream& progress) {
  if (options.print_scenario) {
    if (options.scenario_file)
      throw UsageError("--print-default prints the built-in sortie; a scenario file is its own text");
    out << default_scenario_text().substr(1);
    return 0;
  }
  const Scenario scenario = options.scenario_file ? read_scenario(*options.scenario_file) : default_scenario();
  PlayOptions play_options;
  play_options.modules_dir = options.modules_dir;
  play_options.out_dir = options.out_dir;
  play_options.progress = &progress;
  play_options.warnings = &progress;
  play_options.animation = options.animation;
  play_options.write_files = options.write_files;
  if (options.layout_file) play_options.layout = *options.layout_file;
  play_options.stop = &stop_signal;
  PlayReport report;
  try {
    // The guard lives inside the try block, so the old handlers are back before the catch block
    // runs.
    const StopSignals guard;
    report = play(scenario, play_options);
  } catch (const PlayStopped&) {
    // Nothing of the run is kept; end as the signal asked.
    progress << "panelhost: play stopped; none of this run's files were kept\n";
    progress.flush();
    const int signal = stop_signal;
    // The disposition is reset to default before raising, so the process dies by the signal and
    // its parent sees that; the return of 128 + signal (130 for SIGINT's 2) is reached only if the
    // raise does not end the process.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    return 128 + signal;
  }
  out << fmt::format("{}: {} at {} per second, {}", scenario.source, counted(report.updates, "update"), scenario.rate,
                     counted(report.key_events, "key event"));
  if (report.skipped_events)
    out << fmt::format(", {} skipped (gauges not on the panel)", counted(report.skipped_events, "event"));
  out << "\n";
  // The rate is printed only when no files are written and the elapsed time is positive;
  // max(updates, 1) keeps the division defined. For example, 600 updates in 2.0 s give 300.0 per
  // second, and a panel_seconds of 0.3 gives 0.3 × 1e6 / 600 = 500.0 us.
  if (!options.write_files && report.seconds > 0.0)
    out << fmt::format("  {:.1f} updates per second ({:.3f} s), the panel's update and drawing {:.1f} us per update\n",
                       static_cast<double>(report.updates) / report.seconds, report.seconds,
                       report.panel_seconds * 1e6 / static_cast<double>(std::max<std::size_t>(report.updates, 1)));
  for (const auto& path : report.written) out << "  " << path.string() << "\n";
  return 0;
}

}  // namespace panelhost::scenario
