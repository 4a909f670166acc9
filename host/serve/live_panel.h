// A panel kept running for a live page: the host, the stand-in aircraft and
// the composed panel, updated at the simulator's rate, answering mouse
// events, variable settings and window toggles given in panel pixels, and
// reloading a module when its file is rebuilt and the layout when its file
// is edited.
//
// Everything is guarded by one lock, so requests arriving on any thread see
// the host between updates, never in the middle of one.
//
// Modules are loaded from a private copy of their files, made afresh for
// each load: a rebuild writing the original file never touches the code
// that runs, and the rebuilt file loads as a new library. A reload first
// builds the whole panel from the new copy on a scratch host; only if that
// succeeds is the running panel replaced, with its host variables and open
// windows carried over (and the pause, which is the live panel's own). A
// module that fails to load or to pass the record checks leaves the
// previous panel running and is reported; so is a module file that is
// replaced by what is not a file (a folder, a FIFO, a link to a device or
// to nowhere) or deleted.
//
// The layout file (when one is given) is followed the same way: an edited
// layout is read, its modules copied and the whole panel built anew on a
// scratch host, then swapped in with the same state carried over. A layout
// that does not read, names what the modules lack or places what does not
// fit is reported (and kept in the state as the layout's problem until a
// good one loads), and the last good layout stays running. Every reload and
// every refusal is one message, which the terminal hears too.
//
// Pictures go out as changes: each update gives a generation number, and
// every gauge whose pixels changed keeps the generation and a PNG of its
// rectangle of the panel picture. A page that has seen generation G asks
// for what changed since G: the patches newer than G, or the whole picture
// when windows opened or closed (or the panel was reloaded) since G. There
// is no queue per page to grow: a slow page simply receives the latest
// pixels of what changed in between.
//
// A file for each job: live_modules.cpp loads and reloads the modules,
// live_stream.cpp runs the updates and the picture stream, live_requests.cpp
// answers the page's requests, live_state.cpp writes the state JSON;
// live_session.h holds what they share.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/panel/panel_hotspots.h"
#include "host/host_variables.h"
#include "host/panel/click_trials.h"
#include "host/panel/layout.h"

namespace panelhost::serve {

// A request the live panel refuses, with the HTTP status that says why.
class RequestError : public std::runtime_error {
 public:
  RequestError(int status, const std::string& message) : std::runtime_error(message), status_(status) {}
  int status() const { return status_; }

 private:
  int status_;
};

enum class MouseAction { press, drag, release, right };

struct LiveOptions {
  std::filesystem::path modules_dir;
  std::optional<std::string> layout_file;  // default: the built-in layout
  double rate = 18.0;                      // updates per second
  // Hears every message the page is sent ("info" or "error", and its text),
  // as it is sent: the terminal's copy. Called with the panel locked.
  std::function<void(const std::string& level, const std::string& text)> on_message;
};

// What a page has seen, carried from one wait to the next.
struct StreamCursor {
  std::uint64_t generation = 0;  // 0: nothing yet, send the whole picture
  std::uint64_t key_events = 0;  // key events seen
  std::uint64_t messages = 0;    // messages seen
};

class LivePanel {
 public:
  // Loads the layout's modules and installs its gauges; throws (LayoutError,
  // ModuleError, HostError) when the first load fails.
  explicit LivePanel(LiveOptions options);
  ~LivePanel();
  LivePanel(const LivePanel&) = delete;
  LivePanel& operator=(const LivePanel&) = delete;

  // One update at the rate's time step, unless paused.
  void tick();
  // One update now, paused or not.
  void step();
  void set_paused(bool paused);
  bool paused() const;

  // A mouse event at (x, y) in panel pixels. A press goes to the gauge
  // under the pointer, drags to the gauge the press chose (wherever the
  // pointer is), a release ends the drag. The answer names the gauge, the
  // mouse row and the handler's result, or says that nothing was there. A
  // point more than 2^20 pixels from the panel's corner is refused (422)
  // before anything else, the drag in progress kept.
  nlohmann::json mouse(std::int32_t x, std::int32_t y, MouseAction action);
  // The gauge, help id and cursor under (x, y) in panel pixels; points as
  // for mouse().
  nlohmann::json hover(std::int32_t x, std::int32_t y) const;
  // Sets a host variable the catalogue knows. `value` is a JSON number, or
  // "nan", "inf", "-inf" for a float variable; integer-coded variables take
  // whole numbers from 0 to 2^32 - 1. Throws RequestError otherwise.
  nlohmann::json set_variable(std::uint32_t id, const nlohmann::json& value);
  // Toggles a panel window by its id on this panel's own host, as the
  // window service does for its gauges.
  nlohmann::json toggle_window(std::uint32_t id);

  // The panel's shape for the page: size, gauges, mouse rectangles,
  // variables (with sensible ranges), windows, state.
  nlohmann::json state() const;
  // The current picture as PNG.
  std::string picture_png();

  // Waits up to `timeout` for an update newer than the cursor, then returns
  // what changed since (or nothing on timeout or stop), moving the cursor.
  std::optional<nlohmann::json> changes_since(StreamCursor& cursor, std::chrono::milliseconds timeout);
  // Waits up to `timeout` for a generation newer than `seen`, then returns
  // the generation; nothing once stopped.
  std::optional<std::uint64_t> wait_for_change(std::uint64_t seen, std::chrono::milliseconds timeout);
  // Wakes every waiting page for good.
  void stop();

  // Reloads when a module file or the layout file has changed since it was
  // loaded (and has stood still since the last look, so a half-written file
  // is not taken). A file that is not a regular file at two looks in a row
  // is reported once (until it changes again). Returns whether a reload was
  // tried.
  bool check_files();

  std::uint64_t generation() const;
  std::uint64_t reloads() const;
  // What in the panel is likely a mistake (panel/findings.h), a line each,
  // as found when it started.
  const std::vector<std::string>& warnings() const { return warnings_; }
  double rate() const { return options_.rate; }

 private:
  struct Session;
  struct GaugePatch {
    std::uint64_t generation = 0;
    std::vector<unsigned char> pixels;  // the rectangle's RGB24 rows, for comparing
    std::string png;  // base64
  };
  // A file the panel follows: a module or the layout.
  struct WatchedFile {
    std::filesystem::path path;
    std::filesystem::file_time_type loaded_time{};
    std::uintmax_t loaded_size = 0;
    std::optional<std::filesystem::file_time_type> seen_time;  // changed, not yet taken
    std::optional<std::string> seen_problem;      // why it is not a module file, at the last look
    std::optional<std::string> reported_problem;  // said on the page, not said again
  };
  struct ModuleFile : WatchedFile {
    std::string name;  // as the layout names it
  };
  // What a look at a watched file found.
  // unchanged, changing (or not a file yet: looked at again), due (changed
  // and standing still: take it), back (a file again, as it was loaded).
  enum class Look { unchanged, settling, due, back };

  Look look_at(WatchedFile& file, const char* kept);
  void mark_taken(WatchedFile& file) const;
  void set_layout_problem_locked(std::optional<std::string> problem);
  std::vector<ModuleFile> module_files_for(const panel::Layout& layout) const;
  // Builds the panel again from the module files (and `layout`, when it is
  // new) on a scratch host, then swaps it in with the state carried over.
  // False, with the reason in `problem`, where the new panel did not build.
  bool reload(const std::optional<panel::Layout>& layout, std::string& problem);

  std::filesystem::path copy_modules();
  std::unique_ptr<Session> build_session(const std::filesystem::path& folder, const panel::Layout* layout) const;
  void start_session(std::unique_ptr<Session> session);
  // Finds the running panel's likely mistakes again, as warnings_; with
  // `trials`, what its clicks do too (trying them forks: only before the
  // server's threads run).
  void find_warnings(panel::ClickTrialCache* trials);
  void update_locked(bool advance_model);
  void publish_locked(bool whole);
  void message_locked(const std::string& level, const std::string& text);
  nlohmann::json variables_locked() const;

  LiveOptions options_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::filesystem::path copies_;  // the private copies' folder
  std::unique_ptr<Session> session_;
  std::vector<ModuleFile> module_files_;
  std::optional<WatchedFile> layout_file_;  // the layout file, when one is given
  std::optional<panel::Layout> layout_;     // the last good one read from it
  std::optional<std::string> layout_problem_;  // why the file's newest text is not the one running
  std::size_t loads_ = 0;
  std::uint64_t reloads_ = 0;
  bool paused_ = false;
  bool stopping_ = false;

  std::uint64_t generation_ = 0;
  std::uint64_t whole_generation_ = 0;  // the last time the whole picture changed
  std::uint64_t variables_generation_ = 0;
  std::uint64_t state_generation_ = 0;  // the last time gauges or rectangles changed
  std::vector<GaugePatch> patches_;     // one per placed gauge
  std::string whole_png_;  // base64
  std::uint64_t whole_png_generation_ = 0;
  nlohmann::json last_variables_;

  std::deque<nlohmann::json> key_log_;  // the newest key events
  std::uint64_t key_events_total_ = 0;
  std::size_t key_events_logged_ = 0;  // the host's key events already in the log
  std::deque<nlohmann::json> messages_;
  std::uint64_t messages_total_ = 0;
  static constexpr std::size_t kKeyLogKept = 200;
  static constexpr std::size_t kMessagesKept = 50;

  std::optional<std::size_t> drag_gauge_;  // the placed gauge the last press chose
  std::vector<std::string> warnings_;
  // What each click area does, tried as the server starts; a module
  // reloaded with other contents has its gauges left out from then on.
  panel::PanelMeanings meanings_;
  std::map<std::string, std::size_t> tried_contents_;  // each module's contents when tried, hashed
};

}  // namespace panelhost::serve
