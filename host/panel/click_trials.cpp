/*
 * Tries each child mouse area of the named gauges with real clicks, in throwaway processes, so a
 * crash or hang in a handler ends only a copy. run_click_trials forks one trial process that loads
 * its own copy of the module and installs and updates the gauges. For each child box and each
 * single click it takes, that process picks a point that reaches the box and forks again to click
 * twice. Every step reports JSON lines up a pipe, which the parent parses into GaugeTrials before
 * killing the whole process group. ClickTrialCache keeps results per canonical module path and
 * gauge, and the text functions turn trials into report phrases.
 */
#include "host/panel/click_trials.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>

#include "host/mouse_dispatch.h"
#include "host/sim/variable_catalogue.h"

namespace panelhost::panel {
namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;

// The most key events or toggles one click's answer keeps.
constexpr std::size_t kKeptPerClick = 64;
// What a trial process may take beyond its clicks: loading its copy of the
// module, installing and updating the gauges.
constexpr std::chrono::milliseconds kSetUpTime{10000};

// Owns one file descriptor and closes it when destroyed or reset; copying is deleted so that the
// descriptor is closed once.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() { reset(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // After a fork each side resets the pipe end it does not use, so the reader sees end-of-file
  // once the only writer exits.
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

struct PipeEnds {
  PipeEnds(int read_end, int write_end) : reading(read_end), writing(write_end) {}
  Descriptor reading, writing;
};

std::unique_ptr<PipeEnds> make_pipe() {
  int ends[2];
  // Close-on-exec keeps both ends out of any program exec'd from these processes.
  if (::pipe2(ends, O_CLOEXEC) != 0) return nullptr;
  return std::make_unique<PipeEnds>(ends[0], ends[1]);
}

void write_line(int fd, const json& line) {
  // The replace handler stops dump from throwing on invalid UTF-8, such as in exception text, and
  // the newline ends the record that read_lines splits on.
  const std::string text = line.dump(-1, ' ', true, json::error_handler_t::replace) + "\n";
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
    // A write cut short by a signal is retried; any other failure abandons the rest of the line,
    // and the reader then sees it short or missing.
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return;
    done += static_cast<std::size_t>(wrote);
  }
}

// Reads what `fd` sends, a line at a time, until it closes (true) or until
// nothing new has come for `idle` (false).
bool read_lines(int fd, std::chrono::milliseconds idle, const std::function<void(const std::string&)>& take) {
  std::string pending;
  Clock::time_point deadline = Clock::now() + idle;
  while (true) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd wait{fd, POLLIN, 0};
    // Each wait lasts at most a second and then goes round the loop again, so the deadline is
    // checked again.
    const int ready = ::poll(&wait, 1, static_cast<int>(std::min<long long>(left, 1000)));
    // A poll error other than an interruption ends reading as if the writer had closed.
    if (ready < 0 && errno != EINTR) return true;
    if (ready <= 0) continue;
    char buffer[4096];
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) {
      // A last line with no newline is still handed over at end-of-file.
      if (!pending.empty()) take(pending);
      return true;
    }
    pending.append(buffer, static_cast<std::size_t>(got));
    // Each arrival pushes the deadline back, so `idle` limits a quiet gap, not the whole read.
    deadline = Clock::now() + idle;
    for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
      take(pending.substr(0, end));
      pending.erase(0, end + 1);
    }
    if (pending.size() > (std::size_t{1} << 20)) return true;  // not our children's words
  }
}

// Gives 0 when waitpid fails other than by interruption, which ending_text reports as exit status
// 0.
int wait_for(pid_t child) {
  int status = 0;
  while (::waitpid(child, &status, 0) < 0)
    if (errno != EINTR) return 0;
  return status;
}

std::string ending_text(int status) {
  if (WIFSIGNALED(status)) {
    // sigabbrev_np gives the name without its prefix, so SEGV becomes SIGSEGV; a number with no
    // name is printed as it is.
    const char* name = sigabbrev_np(WTERMSIG(status));
    return name ? fmt::format("SIG{}", name) : fmt::format("signal {}", WTERMSIG(status));
  }
  if (WIFEXITED(status)) return fmt::format("exit status {}", WEXITSTATUS(status));
  return "an unknown ending";
}

// handled holds only when the host handled the click and reported the row the trial aimed at, and
// each list is cut to kKeptPerClick entries to bound the line.
json answer_json(const MouseOutcome& outcome, std::size_t row) {
  json events = json::array(), toggles = json::array();
  for (const KeyEvent& event : outcome.key_events)
    if (events.size() < kKeptPerClick) events.push_back({event.id, event.value});
  for (const WindowToggle& toggle : outcome.window_toggles)
    if (toggles.size() < kKeptPerClick) toggles.push_back({toggle.window_id, toggle.open_after});
  return {{"handled", outcome.handled && outcome.row == row},
          {"result", outcome.result},
          {"events", std::move(events)},
          {"toggles", std::move(toggles)}};
}

// Reverses answer_json; at() and get() throw json exceptions on malformed entries, which the
// reader in run_click_trials catches, dropping that gauge's line.
ClickAnswer answer_from(const json& line) {
  ClickAnswer answer;
  answer.handled = line.value("handled", false);
  answer.result = line.value("result", BOOL32{0});
  for (const json& event : line.value("events", json::array()))
    answer.key_events.push_back({event.at(0).get<std::uint32_t>(), event.at(1).get<std::uint32_t>()});
  for (const json& toggle : line.value("toggles", json::array()))
    answer.window_toggles.push_back({toggle.at(0).get<std::uint32_t>(), toggle.at(1).get<bool>()});
  return answer;
}

// A point of the row's box where a click with `flags` reaches this row and
// no earlier one: the box's centre if it does, else the first point of a
// grid over the box that does.
std::optional<PIXPOINT> point_for(std::span<const MOUSERECT> rows, PIXSIZE size, const MouseBox& box, FLAGS32 flags) {
  const auto reaches = [&](PIXPOINT point) {
    const auto target = find_mouse_target(rows, size, point, flags);
    return target && target->row == box.row;
  };
  // A box with no width or height has no point to click.
  if (box.extent.x <= 0 || box.extent.y <= 0) return std::nullopt;
  // The centre is summed in 64 bits and clamped, since origin plus half the extent can leave the
  // 32-bit range.
  const PIXPOINT centre{held32(std::int64_t{box.origin.x} + box.extent.x / 2),
                        held32(std::int64_t{box.origin.y} + box.extent.y / 2)};
  if (reaches(centre)) return centre;
  // Otherwise a 16 by 16 grid from the top-left corner, row by row, each point at origin plus
  // extent*i/16: a width of 32 gives x offsets 0, 2, up to 30, all inside the box.
  constexpr std::int64_t kSteps = 16;
  for (std::int64_t j = 0; j < kSteps; ++j)
    for (std::int64_t i = 0; i < kSteps; ++i) {
      const PIXPOINT point{held32(box.origin.x + box.extent.x * i / kSteps),
                           held32(box.origin.y + box.extent.y * j / kSteps)};
      if (reaches(point)) return point;
    }
  return std::nullopt;
}

// In the throwaway instance's own process: two clicks, each answer a line.
[[noreturn]] void click_twice(int out, PanelHost& host, GaugeInstance& gauge, PIXPOINT point, FLAGS32 flags,
                              std::size_t row) {
  // A second click in the same process lets the caller compare a repeat with the first answer; a
  // thrown error becomes an error line in place of an answer.
  for (int click = 0; click < 2; ++click) {
    try {
      write_line(out, answer_json(host.mouse(gauge, point, flags), row));
    } catch (const std::exception& error) {
      write_line(out, {{"error", error.what()}});
    }
  }
  ::_exit(0);
}

// Forks a process for one click so a crash or hang ends only that copy; the trial comes back as
// JSON with outcome crashed, hung or answered, and its answers or problems.
json try_click(PanelHost& host, GaugeInstance& gauge, PIXPOINT point, FLAGS32 flags, std::size_t row,
               const TrialLimits& limits) {
  json trial = {{"row", row}, {"flags", flags}, {"x", point.x}, {"y", point.y}};
  const auto failed = [&](const char* outcome, const std::string& problem) {
    trial["outcome"] = outcome;
    trial["problem"] = problem;
    return trial;
  };
  auto pipe = make_pipe();
  if (!pipe) return failed("crashed", "no pipe for the trial");
  const pid_t child = ::fork();
  if (child < 0) return failed("crashed", "no process for the trial");
  if (child == 0) {
    // The child drops its read end and the parent its write end, so the parent's read ends at
    // end-of-file once the child exits.
    pipe->reading.reset();
    click_twice(pipe->writing.get(), host, gauge, point, flags, row);
  }
  pipe->writing.reset();
  std::vector<json> answers;
  // The two clicks share the time one click is allowed, and a little more.
  const bool ended = read_lines(pipe->reading.get(), limits.per_click, [&](const std::string& text) {
    json line = json::parse(text, nullptr, false);
    // Lines that do not parse, and any after the second, are dropped.
    if (!line.is_discarded() && answers.size() < 2) answers.push_back(std::move(line));
  });
  // Only a child that went silent is killed; one whose pipe reached end-of-file has exited or is
  // about to, and is reaped next.
  if (!ended) ::kill(child, SIGKILL);
  const int status = wait_for(child);
  // `how` explains missing answers: the child's ending when the pipe closed early, or the time
  // limit when it went silent.
  const std::string how =
      ended ? fmt::format("the handler ended the process ({})", ending_text(status))
            : fmt::format("the handler did not return within {} ms", limits.per_click.count());
  const auto problem_of = [&](const json& answer) -> std::optional<std::string> {
    if (answer.contains("error")) return "the host refused a service call: " + answer["error"].get<std::string>();
    return std::nullopt;
  };
  // With no first answer the trial is crashed if the pipe closed and hung if it timed out.
  if (answers.empty()) return failed(ended ? "crashed" : "hung", how);
  if (const auto problem = problem_of(answers[0])) return failed("crashed", *problem);
  trial["outcome"] = "answered";
  trial["first"] = answers[0];
  // A first answer makes the trial answered even if the second click failed; that failure goes in
  // second_problem.
  if (answers.size() < 2) {
    trial["second_problem"] = how;
  } else if (const auto problem = problem_of(answers[1])) {
    trial["second_problem"] = *problem;
  } else {
    trial["second"] = answers[1];
  }
  return trial;
}

// The trial process: a fresh host with its own copy of the module, the
// gauges installed and updated once, then every click area tried in a
// process of its own. Answers a line per gauge and per trial on `out`.
[[noreturn]] void trial_process(int out, const std::filesystem::path& module_file,
                                const std::vector<std::string>& gauges, const TrialLimits& limits) {
  // The standard streams go to /dev/null so a gauge's output cannot reach the caller's terminal.
  const int quiet = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  if (quiet >= 0)
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) ::dup2(quiet, fd);
  ::signal(SIGPIPE, SIG_IGN);
  // Default dispositions for these signals, so handlers inherited from the caller do not run in
  // this copy.
  for (const int signal : {SIGINT, SIGTERM, SIGALRM}) ::signal(signal, SIG_DFL);
  PanelHost::set_observer(nullptr);
  // Never destroyed: the process ends without running the caller's
  // destructors or exit handlers, and its copy of the module goes with the
  // caller's scratch folder.
  auto* host = new PanelHost;
  ModuleLibrary* module = nullptr;
  try {
    module = &host->load(module_file);
  } catch (const std::exception& error) {
    for (const std::string& gauge : gauges) write_line(out, {{"gauge", gauge}, {"problem", error.what()}});
    ::_exit(0);
  }
  std::vector<std::pair<std::string, GaugeInstance*>> installed;
  for (const std::string& gauge : gauges) {
    try {
      GaugeInstance& instance = host->install(*module, gauge);
      installed.emplace_back(gauge, &instance);
    } catch (const std::exception& error) {
      write_line(out, {{"gauge", gauge}, {"problem", error.what()}});
    }
  }
  // Every gauge at its start: installed with the others, and updated once.
  for (auto it = installed.begin(); it != installed.end();) {
    try {
      host->update(*it->second);
      ++it;
    } catch (const std::exception& error) {
      write_line(out, {{"gauge", it->first}, {"problem", error.what()}});
      it = installed.erase(it);
    }
  }
  for (const auto& [name, gauge] : installed) {
    const std::span<MOUSERECT> rows = gauge->mouse_rows();
    const PIXSIZE size = gauge->size();
    json trials = json::array(), unclicked = json::array();
    // Only child boxes are tried, and for each only the left and right single clicks its flags
    // name; a child that takes neither is listed as unclicked.
    for (const MouseBox& box : mouse_boxes(rows, size)) {
      if (box.parent) continue;
      const FLAGS32 takes = rows[box.row].mouse_flags;
      bool clicked = false;
      for (const FLAGS32 button : {MOUSE_LEFTSINGLE, MOUSE_RIGHTSINGLE}) {
        if (!(takes & button)) continue;
        clicked = true;
        const auto point = point_for(rows, size, box, button);
        // No sampled point reaches this row with this button, so the trial is recorded at the
        // box's origin as unreachable without forking.
        if (!point) {
          trials.push_back({{"row", box.row}, {"flags", button}, {"x", box.origin.x}, {"y", box.origin.y},
                            {"outcome", "unreachable"},
                            {"problem", "every point of it is taken by an earlier row"}});
          continue;
        }
        trials.push_back(try_click(*host, *gauge, *point, button, box.row, limits));
        // A line after every click, so the caller hears that the trials go on.
        write_line(out, {{"tried", box.row}});
      }
      if (!clicked) unclicked.push_back(box.row);
    }
    // Each gauge's whole result goes in one line, after all its trials.
    write_line(out, {{"gauge", name}, {"trials", std::move(trials)}, {"unclicked", std::move(unclicked)}});
  }
  write_line(out, {{"done", true}});
  ::_exit(0);
}

// Any name not listed, "answered" among them, maps to answered.
TrialOutcome outcome_named(const std::string& name) {
  if (name == "crashed") return TrialOutcome::crashed;
  if (name == "hung") return TrialOutcome::hung;
  if (name == "unreachable") return TrialOutcome::unreachable;
  return TrialOutcome::answered;
}

// Parses one gauge line; optional fields default to empty, while a missing gauge, row, flags, x, y
// or outcome throws.
GaugeTrials gauge_trials_from(const json& line) {
  GaugeTrials result;
  result.gauge = line.at("gauge").get<std::string>();
  if (line.contains("problem")) result.problem = line["problem"].get<std::string>();
  for (const json& row : line.value("unclicked", json::array())) result.unclicked_rows.push_back(row.get<std::size_t>());
  for (const json& entry : line.value("trials", json::array())) {
    ClickTrial trial;
    trial.row = entry.at("row").get<std::size_t>();
    trial.flags = entry.at("flags").get<FLAGS32>();
    trial.point = {entry.at("x").get<std::int32_t>(), entry.at("y").get<std::int32_t>()};
    trial.outcome = outcome_named(entry.at("outcome").get<std::string>());
    trial.problem = entry.value("problem", "");
    if (entry.contains("first")) trial.first = answer_from(entry["first"]);
    if (entry.contains("second")) trial.second = answer_from(entry["second"]);
    trial.second_problem = entry.value("second_problem", "");
    result.trials.push_back(std::move(trial));
  }
  return result;
}

// Falls back to the path as given when weakly_canonical fails, so the cache still has a key.
std::string canonical_text(const std::filesystem::path& path) {
  std::error_code error;
  const auto canonical = std::filesystem::weakly_canonical(path, error);
  return (error ? path : canonical).string();
}

}  // namespace

// Toggles compare by window id, in order, and open_after is ignored: a click that opens window 3
// and one that closes it mean the same.
bool ClickAnswer::same_meaning(const ClickAnswer& other) const {
  const auto same_window = [](const WindowToggle& a, const WindowToggle& b) { return a.window_id == b.window_id; };
  return handled == other.handled && result == other.result && key_events == other.key_events &&
         std::equal(window_toggles.begin(), window_toggles.end(), other.window_toggles.begin(),
                    other.window_toggles.end(), same_window);
}

// Windows from both the first and the second click of every trial, each once.
std::set<std::uint32_t> GaugeTrials::windows_toggled() const {
  std::set<std::uint32_t> windows;
  for (const ClickTrial& trial : trials) {
    for (const WindowToggle& toggle : trial.first.window_toggles) windows.insert(toggle.window_id);
    if (trial.second)
      for (const WindowToggle& toggle : trial.second->window_toggles) windows.insert(toggle.window_id);
  }
  return windows;
}

std::map<std::string, GaugeTrials> run_click_trials(const std::filesystem::path& module_file,
                                                    const std::vector<std::string>& gauges, TrialLimits limits) {
  std::map<std::string, GaugeTrials> results;
  // No gauges: no folder, pipe or process is made.
  if (gauges.empty()) return results;
  // The trial process's copy of the module goes here, and goes with it.
  std::error_code error;
  // mkdtemp replaces the X's in place, hence writing into the string's own buffer; remove_scratch
  // deletes the folder on every return or throw after this.
  std::string scratch = (std::filesystem::temp_directory_path(error) / "panelhost-trials-XXXXXX").string();
  if (error || !::mkdtemp(scratch.data())) throw HostError("click trials: no folder for the trial process's files");
  struct RemoveScratch {
    std::filesystem::path folder;
    ~RemoveScratch() {
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
    }
  } remove_scratch{scratch};
  auto pipe = make_pipe();
  if (!pipe) throw HostError("click trials: no pipe for the trial process");
  const pid_t child = ::fork();
  if (child < 0) throw HostError(fmt::format("click trials: no trial process: {}", std::strerror(errno)));
  if (child == 0) {
    ::setpgid(0, 0);  // its own group: the clicks' processes end with it
    ::setenv("TMPDIR", scratch.c_str(), 1);
    pipe->reading.reset();
    trial_process(pipe->writing.get(), module_file, gauges, limits);
  }
  ::setpgid(child, child);
  pipe->writing.reset();
  // The quiet limit covers one click plus the set-up time; since every line resets it, the line
  // sent after each click keeps a long run going.
  const bool ended = read_lines(pipe->reading.get(), limits.per_click + kSetUpTime, [&](const std::string& text) {
    const json line = json::parse(text, nullptr, false);
    // Lines that are not objects, the done line and lines whose fields fail to parse are skipped;
    // a gauge not asked for is ignored, and a later line for a gauge replaces an earlier one.
    if (line.is_discarded() || !line.is_object()) return;
    if (line.contains("done")) return;
    try {
      GaugeTrials trials = gauge_trials_from(line);
      if (std::find(gauges.begin(), gauges.end(), trials.gauge) != gauges.end())
        results.insert_or_assign(trials.gauge, std::move(trials));
    } catch (const json::exception&) {
    }
  });
  // The group goes whole, a click's process left behind with it, while its
  // leader is not yet reaped and so still holds the group's number.
  ::kill(-child, SIGKILL);
  ::kill(child, SIGKILL);
  const int status = wait_for(child);
  // Every gauge asked for gets an entry; one with no report says whether the process timed out or
  // ended before reaching it.
  for (const std::string& gauge : gauges) {
    if (results.contains(gauge)) continue;
    GaugeTrials missing;
    missing.gauge = gauge;
    missing.problem = !ended ? fmt::format("the trial process did not answer within {} ms",
                                           (limits.per_click + kSetUpTime).count())
                             : fmt::format("the trial process ended ({}) before trying it", ending_text(status));
    results.emplace(gauge, std::move(missing));
  }
  return results;
}

// Runs the trial process once for all gauges not yet tried under this module path, each name once,
// then returns pointers to entries the cache holds.
std::map<std::string, const GaugeTrials*> ClickTrialCache::trials(const std::filesystem::path& module_file,
                                                                  const std::vector<std::string>& gauges) {
  const std::string file = canonical_text(module_file);
  std::vector<std::string> untried;
  for (const std::string& gauge : gauges)
    if (!tried_.contains({file, gauge}) && std::find(untried.begin(), untried.end(), gauge) == untried.end())
      untried.push_back(gauge);
  if (!untried.empty()) {
    ++runs_;
    for (auto& [gauge, trials] : run_click_trials(module_file, untried, limits_))
      tried_.insert_or_assign({file, gauge}, std::move(trials));
  }
  std::map<std::string, const GaugeTrials*> found;
  // at() finds every gauge here, since run_click_trials returns an entry for each gauge it was
  // given.
  for (const std::string& gauge : gauges) found[gauge] = &tried_.at({file, gauge});
  return found;
}

const GaugeTrials& ClickTrialCache::trials(const std::filesystem::path& module_file, const std::string& gauge) {
  // One gauge by itself goes through the same cache.
  return *trials(module_file, std::vector<std::string>{gauge}).at(gauge);
}

std::string click_flags_name(FLAGS32 flags) {
  if (flags == MOUSE_LEFTSINGLE) return "left click";
  if (flags == MOUSE_RIGHTSINGLE) return "right click";
  // Any other value, a combination of flags included, is shown in hex.
  return fmt::format("mouse event {:#x}", flags);
}

// A failed trial gives its outcome and problem; an answered one lists its first click's key events
// and window toggles, or "sends nothing".
std::string click_trial_text(const ClickTrial& trial) {
  const std::string click = click_flags_name(trial.flags);
  switch (trial.outcome) {
    case TrialOutcome::crashed: return fmt::format("{}: crashes: {}", click, trial.problem);
    case TrialOutcome::hung: return fmt::format("{}: hangs: {}", click, trial.problem);
    case TrialOutcome::unreachable: return fmt::format("{}: never reached: {}", click, trial.problem);
    case TrialOutcome::answered: break;
  }
  std::vector<std::string> parts;
  for (const KeyEvent& event : trial.first.key_events)
    parts.push_back(fmt::format("sends {} value {}", sim::key_event_label(event.id), event.value));
  for (const WindowToggle& toggle : trial.first.window_toggles)
    parts.push_back(fmt::format("toggles window {}", toggle.window_id));
  std::string text = fmt::format("{}: {}", click, parts.empty() ? std::string("sends nothing") : fmt::format("{}", fmt::join(parts, ", ")));
  // An area that does nothing at first likely does something in another
  // state (a bomb release while the doors are closed).
  if (trial.depends_on_state() || parts.empty()) text += " at the gauge's start";
  // A problem with the second click is reported in place of a differing second answer.
  if (!trial.second_problem.empty())
    text += fmt::format(" (a second click: {})", trial.second_problem);
  else if (trial.depends_on_state())
    text += " (a second click answers otherwise)";
  return text;
}

namespace {

// One click's answer in the fewest words: the key events by their
// catalogue names, the windows toggled, "at start" where it depends on state.
std::string brief_text(const ClickTrial& trial) {
  switch (trial.outcome) {
    case TrialOutcome::crashed: return "crashes";
    case TrialOutcome::hung: return "hangs";
    case TrialOutcome::unreachable: return "never reached";
    case TrialOutcome::answered: break;
  }
  std::vector<std::string> parts;
  for (const KeyEvent& event : trial.first.key_events) {
    const auto known = sim::find_key_event(event.id);
    // An id missing from the catalogue is shown in hex, and a zero value is left out.
    std::string part = known ? std::string(known->name) : fmt::format("{:#x}", event.id);
    if (event.value != 0) part += fmt::format(" = {}", event.value);
    parts.push_back(std::move(part));
  }
  for (const WindowToggle& toggle : trial.first.window_toggles) parts.push_back(fmt::format("window {}", toggle.window_id));
  std::string text = parts.empty() ? std::string("nothing") : fmt::format("{}", fmt::join(parts, ", "));
  if (trial.depends_on_state() || parts.empty()) text += " at start";
  return text;
}

}  // namespace

// Joins each row's trials, in trial order, into a brief and a full phrase; a row's first trial
// starts the brief, later ones add their button, as in "window 3; right click: nothing at start".
std::map<std::size_t, RowMeaning> row_meanings(const GaugeTrials& trials) {
  std::map<std::size_t, RowMeaning> meanings;
  for (const ClickTrial& trial : trials.trials) {
    // try_emplace reports whether this is the row's first trial.
    const auto [found, first] = meanings.try_emplace(trial.row);
    RowMeaning& meaning = found->second;
    const std::string brief = brief_text(trial);
    if (first) {
      // A left click is what a click means; any other says which it is.
      meaning.brief = trial.flags == MOUSE_LEFTSINGLE ? brief : fmt::format("{}: {}", click_flags_name(trial.flags), brief);
    } else {
      meaning.brief += fmt::format("; {}: {}", click_flags_name(trial.flags), brief);
    }
    // The full phrase always names the button, since click_trial_text begins with it.
    meaning.full += (first ? "" : "; ") + click_trial_text(trial);
  }
  return meanings;
}

}  // namespace panelhost::panel
