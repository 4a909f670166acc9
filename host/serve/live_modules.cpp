// The live panel's modules: loading them from private copies and reloading
// a module file when it is rebuilt, the running panel kept when the new one
// fails.
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include "host/panel/default_layout.h"
#include "host/panel/findings.h"
#include "host/input_files.h"
#include "host/serve/live_session.h"

namespace panelhost::serve {
namespace fs = std::filesystem;

namespace {

// Copies a module file that is a regular file, opened so that a FIFO or a
// device put in its place can neither block the copy nor feed it for ever.
void copy_module_file(const fs::path& from, const fs::path& to) {
  const int in = open(from.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (in < 0) throw std::runtime_error(fmt::format("{}: {}", from.string(), std::strerror(errno)));
  struct Closer {
    int fd;
    ~Closer() { close(fd); }
  } closer{in};
  struct stat info {};
  if (fstat(in, &info) != 0) throw std::runtime_error(fmt::format("{}: {}", from.string(), std::strerror(errno)));
  if (!S_ISREG(info.st_mode)) throw std::runtime_error(fmt::format("{}: not a regular file", from.string()));
  std::ofstream out(to, std::ios::binary | std::ios::trunc);
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = read(in, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw std::runtime_error(fmt::format("{}: {}", from.string(), std::strerror(errno)));
    if (got == 0) break;
    out.write(buffer, got);
  }
  out.close();
  if (!out) throw std::runtime_error(fmt::format("cannot copy {} to {}", from.string(), to.string()));
}

fs::path make_copies_folder() {
  std::string pattern = (fs::temp_directory_path() / "panelhost-serve-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder for module copies: " + std::string(std::strerror(errno)));
  return pattern;
}

}  // namespace

LivePanel::LivePanel(LiveOptions options) : options_(std::move(options)), copies_(make_copies_folder()) {
  try {
    std::vector<std::string> names;
    if (options_.layout_file) {
      for (const auto& window : panel::read_layout(*options_.layout_file).windows)
        for (const auto& placement : window.gauges)
          if (std::find(names.begin(), names.end(), placement.module) == names.end()) names.push_back(placement.module);
    } else {
      names = panel::default_modules(options_.modules_dir);
      if (names.empty()) throw std::runtime_error(panel::no_default_modules(options_.modules_dir));
    }
    for (const std::string& name : names) module_files_.push_back({name, options_.modules_dir / (name + ".gau")});
    const fs::path folder = copy_modules();
    start_session(build_session(folder));
    // The panel's likely mistakes, found once as it starts (before any
    // thread of the server runs: the click trials fork).
    panel::ClickTrialCache trials;
    for (const panel::Finding& finding : panel::panel_findings(*session_->panel, trials))
      warnings_.push_back(finding.text);
  } catch (...) {
    std::error_code ignored;
    fs::remove_all(copies_, ignored);
    throw;
  }
}

LivePanel::~LivePanel() {
  session_.reset();
  std::error_code ignored;
  fs::remove_all(copies_, ignored);
}

// Copies the module files into a new folder of their own.
fs::path LivePanel::copy_modules() {
  const fs::path folder = copies_ / std::to_string(++loads_);
  fs::create_directories(folder);
  try {
    for (ModuleFile& file : module_files_) {
      std::error_code error;
      const auto time = fs::last_write_time(file.path, error);
      const auto size = error ? 0 : fs::file_size(file.path, error);
      if (error) throw std::runtime_error(fmt::format("{}: {}", file.path.string(), error.message()));
      copy_module_file(file.path, folder / (file.name + ".gau"));
      file.loaded_time = time;
      file.loaded_size = size;
      file.seen_time.reset();
    }
  } catch (...) {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    throw;
  }
  return folder;
}

std::unique_ptr<LivePanel::Session> LivePanel::build_session(const fs::path& folder) const {
  auto session = std::make_unique<Session>(folder);
  panel::Layout layout = options_.layout_file ? panel::read_layout(*options_.layout_file)
                                              : panel::default_layout(session->host, folder);
  session->panel = std::make_unique<panel::Panel>(session->host, std::move(layout), folder);
  return session;
}

void LivePanel::start_session(std::unique_ptr<Session> session) {
  session_ = std::move(session);
  key_events_logged_ = 0;
  drag_gauge_.reset();
  patches_.assign(session_->panel->gauges().size(), {});
  session_->panel->update();
  ++state_generation_;
  publish_locked(true);
}

bool LivePanel::check_modules() {
  std::lock_guard lock(mutex_);
  if (stopping_) return false;
  bool due = false;
  std::vector<std::string> changed;
  for (ModuleFile& file : module_files_) {
    // What is not a module file any more is said once it stands still (a
    // rebuild may delete a file a moment before writing it anew).
    if (auto problem = input_file_problem(file.path)) {
      file.seen_time.reset();
      if (problem == file.reported_problem) continue;
      if (problem != file.seen_problem) {
        file.seen_problem = std::move(problem);
        continue;
      }
      message_locked("error", fmt::format("{}: {}; the previous module stays loaded", file.path.string(), *problem));
      file.reported_problem = std::move(problem);
      file.seen_problem.reset();
      continue;
    }
    file.seen_problem.reset();
    const bool was_reported = file.reported_problem.has_value();
    file.reported_problem.reset();
    std::error_code error;
    const auto time = fs::last_write_time(file.path, error);
    const auto size = error ? 0 : fs::file_size(file.path, error);
    if (error) continue;  // changing under the look: look again later
    if (time == file.loaded_time && size == file.loaded_size) {
      file.seen_time.reset();
      if (was_reported)
        message_locked("info", fmt::format("{}: back as it was loaded; nothing to reload", file.path.string()));
      continue;
    }
    if (file.seen_time == time) {
      due = true;
      changed.push_back(file.name + ".gau");
    } else {
      file.seen_time = time;  // take it once it stands still
    }
  }
  if (!due) return false;

  const std::string names = fmt::format("{}", fmt::join(changed, ", "));
  // Try the new files on a scratch host first: the running panel stays as
  // it is unless they load, pass the checks and install.
  // Each load has copies of its own, so that a library the scratch host
  // has closed is never opened again from the same file.
  fs::path folder;
  std::error_code ignored;
  try {
    folder = copy_modules();
    build_session(folder).reset();
    fs::remove_all(folder, ignored);
    folder = copy_modules();
  } catch (const std::exception& error) {
    if (!folder.empty()) fs::remove_all(folder, ignored);
    // Not tried again until the files change once more.
    for (ModuleFile& file : module_files_) {
      file.loaded_time = fs::last_write_time(file.path, ignored);
      file.loaded_size = fs::file_size(file.path, ignored);
      file.seen_time.reset();
    }
    // Name the files as the user knows them, not by their private copies.
    std::string problem = error.what();
    for (std::size_t at; !folder.empty() && (at = problem.find(folder.string())) != std::string::npos;)
      problem.replace(at, folder.string().size(), options_.modules_dir.string());
    message_locked("error", fmt::format("{} changed but was not loaded; the previous module stays loaded: {}", names,
                                        problem));
    return true;
  }

  // Carry the host's state over to the new panel.
  const std::map<std::uint32_t, HostValue> variables = session_->host.variables().all();
  const std::map<std::uint32_t, bool> windows = session_->host.windows();
  const fs::path old_folder = session_->folder;
  session_.reset();
  std::unique_ptr<Session> fresh;
  try {
    fresh = build_session(folder);
  } catch (const std::exception& error) {
    // Loaded on the scratch host but not again: back to the previous copies.
    fresh = build_session(old_folder);
    message_locked("error", fmt::format("{}: the previous module stays loaded: {}", names, error.what()));
  }
  fs::remove_all(fresh->folder == folder ? old_folder : folder, ignored);
  const bool reloaded = fresh->folder == folder;
  for (const auto& [id, value] : variables) fresh->host.variables().set(id, value);
  for (const auto& [id, open] : windows)
    if (fresh->host.window_open(id) != open) fresh->host.toggle_window(id);
  start_session(std::move(fresh));
  if (reloaded) {
    ++reloads_;
    message_locked("info", fmt::format("reloaded {}: variables and windows kept (reload {})", names, reloads_));
  }
  return true;
}

std::uint64_t LivePanel::reloads() const {
  std::lock_guard lock(mutex_);
  return reloads_;
}

}  // namespace panelhost::serve
