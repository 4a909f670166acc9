// Playing a scenario: the panel it names, the simulator model, and the
// timeline applied update by update at the scenario's rate. Writes the
// chosen frames as PNG stills, the whole run as an animated GIF, and a log
// of every scenario action, key event (with the model's answer) and host
// variable change that followed from them:
//
//   OUT/NAME_NNNNN_tS.SSs.png   the still of update NNNNN, S.SS seconds into the
//                               run (frames the scenario asks for)
//   OUT/NAME.gif         the run, one picture every animation_every updates
//   OUT/NAME.log         the log
//
// Ramps and the model's own motion (the bomb bay doors) change variables
// every update; the log gives their start and end rather than every step.
// Lines starting "note:" say what a panel on the screen would not do: a
// click on a gauge of a window that is closed, a toggle of a window the
// layout lacks, a failure that no gauge of the panel acts on.
//
// A run's files appear together when it ends: stills are kept under
// temporary names until then, and the earlier run's stills of the same
// scenario (and its animation, when this run makes none) are cleared just
// before, so the folder never mixes two runs. A run that fails or is
// stopped keeps none of its files and leaves the earlier run's as they were.
#pragma once

#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/scenario/scenario.h"

namespace panelhost::panel {
class Panel;
}

namespace panelhost::scenario {

struct PlayOptions {
  std::filesystem::path modules_dir;
  std::filesystem::path out_dir = "out";
  std::ostream* progress = nullptr;  // progress lines on long runs, or none
  bool animation = true;
  // Called after every update with the panel as drawn, for a look at its
  // gauges from outside (tests, tools); none by default.
  std::function<void(std::size_t update, const panel::Panel& panel)> after_update;
  std::optional<std::filesystem::path> layout;  // instead of the scenario's own
  // Set (by a signal handler) to stop the run at the next update.
  const volatile std::sig_atomic_t* stop = nullptr;
  bool write_files = true;  // false: fly without writing stills, animation or log
  // Where the panel's likely mistakes (panel/findings.h) are told as
  // warnings before the run, or none to leave them unsaid.
  std::ostream* warnings = nullptr;
};

// A run stopped through PlayOptions::stop.
class PlayStopped : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The still of `update` in a run of scenario `name` at `rate` updates a second:
// "sortie_00045_t2.50s.png". Every frame file name comes from here.
std::string frame_file_name(const std::string& name, std::size_t update, double rate);

struct PlayReport {
  std::size_t updates = 0;
  std::size_t key_events = 0;
  std::size_t skipped_events = 0;  // events on gauges the panel lacks ("missing_gauges": "skip")
  std::vector<std::filesystem::path> written;
  double panel_seconds = 0.0;      // wall time spent updating and drawing the panel
  double panel_cpu_seconds = 0.0;  // processor time of the same
  double seconds = 0.0;        // wall time of the whole flight, the panel's construction excluded
};

// Throws ScenarioError for events that do not fit the panel (unknown gauge,
// point off the gauge), LayoutError for a bad layout, RenderError for
// output that cannot be written.
PlayReport play(const Scenario& scenario, const PlayOptions& options);

// The built-in sortie, as JSON text and parsed.
std::string_view default_scenario_text();
Scenario default_scenario();

}  // namespace panelhost::scenario
