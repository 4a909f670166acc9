// What each click area of a gauge does, found by trying it: every child
// rectangle of the gauge's mouse table is clicked once (left, right, or
// both, as its flags take them) on a throwaway instance of the gauge, and
// the key events and panel window toggles that follow are recorded.
//
// The throwaway instance lives in a child process of its own: it loads its
// own copy of the module into a fresh host, installs the gauges asked for
// and updates each once (the gauge's start), then forks once more for each
// click, so every click meets the gauge exactly at its start and nothing a
// click does reaches the host and modules of the caller. Each click is
// followed by a second one on the same instance: where the two answers
// differ, the answer depends on the gauge's state, and even where they
// agree it holds at the gauge's start (a bomb release sends nothing while
// the doors are closed). A handler that crashes or does not return within
// the time allowed is reported in the result, and the trials go on.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/panel_host.h"

namespace panelhost::panel {

// What one click did.
struct ClickAnswer {
  bool handled = false;  // the row took it (false: another row did, or none)
  BOOL32 result = 0;     // the handler's result
  std::vector<KeyEvent> key_events;
  std::vector<WindowToggle> window_toggles;
  bool operator==(const ClickAnswer&) const = default;
  // The same events, and the same windows toggled whichever way they went.
  bool same_meaning(const ClickAnswer& other) const;
};

enum class TrialOutcome {
  answered,     // the first click returned
  crashed,      // the handler ended the process (a signal or an exit)
  hung,         // the handler did not return in time
  unreachable,  // every point of the row is taken by an earlier row
};

struct ClickTrial {
  std::size_t row = 0;  // the child row in the gauge's mouse table
  FLAGS32 flags = 0;    // the click sent: MOUSE_LEFTSINGLE or MOUSE_RIGHTSINGLE
  PIXPOINT point{};     // where, in the gauge's own pixels
  TrialOutcome outcome = TrialOutcome::answered;
  std::string problem;  // what happened, for a crash or a hang
  ClickAnswer first;    // at the gauge's start
  // A second click right after the first; nothing where it crashed or
  // hung (second_problem says how).
  std::optional<ClickAnswer> second;
  std::string second_problem;
  // The answer changes once the gauge has been clicked. A window toggled
  // again is the same answer (it opened, now it closes): a plain toggle.
  bool depends_on_state() const { return outcome == TrialOutcome::answered && (!second || !second->same_meaning(first)); }
};

struct GaugeTrials {
  std::string gauge;  // the gauge's name literal
  // Set when the gauge could not be tried at all (it failed to install or
  // update, or the trial process died before its first click).
  std::optional<std::string> problem;
  std::vector<ClickTrial> trials;
  // A child row that takes no click (only drags, moves or releases), so it
  // was not tried.
  std::vector<std::size_t> unclicked_rows;
  // Every window id a click toggled, first or second click.
  std::set<std::uint32_t> windows_toggled() const;
};

struct TrialLimits {
  std::chrono::milliseconds per_click{5000};  // a handler that takes longer has hung
};

// Tries every click area of each named gauge of the module at `module_file`
// (its path, or any path to the same file). The caller's hosts and modules
// are not touched. Throws HostError only when no trial process can be
// started; whatever happens inside one is in the result.
std::map<std::string, GaugeTrials> run_click_trials(const std::filesystem::path& module_file,
                                                    const std::vector<std::string>& gauges, TrialLimits limits = {});

// The trials of each gauge made once: a command that asks again for a
// gauge of the same module file gets the first answer.
class ClickTrialCache {
 public:
  explicit ClickTrialCache(TrialLimits limits = {}) : limits_(limits) {}
  // Tries those of the gauges not tried yet, all of one module in one
  // trial process, and returns the answers for every gauge asked.
  std::map<std::string, const GaugeTrials*> trials(const std::filesystem::path& module_file,
                                                   const std::vector<std::string>& gauges);
  const GaugeTrials& trials(const std::filesystem::path& module_file, const std::string& gauge);
  std::size_t runs() const { return runs_; }  // trial processes started

 private:
  TrialLimits limits_;
  std::map<std::pair<std::string, std::string>, GaugeTrials> tried_;  // by canonical file, gauge
  std::size_t runs_ = 0;
};

// "left click: sends 0x10005 (bomb release) value 0, toggles window 50"; for
// people: what a trial found, "at the gauge's start" where it depends on
// state.
std::string click_trial_text(const ClickTrial& trial);
std::string click_flags_name(FLAGS32 flags);

// What clicking one mouse row does, for a label and for a hover: `brief`
// names only the key events and windows ("fuel selector: both tanks",
// "window 51", "nothing at start"), `full` is click_trial_text of each of
// the row's clicks, "; " between them.
struct RowMeaning {
  std::string brief;
  std::string full;
};
// Each tried child row of a gauge, by its row in the mouse table.
std::map<std::size_t, RowMeaning> row_meanings(const GaugeTrials& trials);

}  // namespace panelhost::panel
