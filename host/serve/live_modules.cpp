// The live panel's modules and layout: loading the modules from private
// copies, and reloading a module file when it is rebuilt or the layout file
// when it is edited, the running panel kept when the new one fails.
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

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

// A module file's contents, hashed: a file rewritten with the same bytes
// (a rebuild that changed nothing) behaves as before.
std::size_t contents_hash(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return std::hash<std::string>{}(bytes.str());
}

fs::path make_copies_folder() {
  std::string pattern = (fs::temp_directory_path() / "panelhost-serve-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder for module copies: " + std::string(std::strerror(errno)));
  return pattern;
}

}  // namespace

LivePanel::LivePanel(LiveOptions options) : options_(std::move(options)), copies_(make_copies_folder()) {
  try {
    if (options_.layout_file) {
      WatchedFile file;
      file.path = *options_.layout_file;
      mark_taken(file);
      layout_ = panel::read_layout(*options_.layout_file);
      layout_file_ = std::move(file);
      module_files_ = module_files_for(*layout_);
    } else {
      const std::vector<std::string> names = panel::default_modules(options_.modules_dir);
      if (names.empty()) throw std::runtime_error(panel::no_default_modules(options_.modules_dir));
      for (const std::string& name : names) {
        ModuleFile file;
        file.path = options_.modules_dir / (name + ".gau");
        file.name = name;
        module_files_.push_back(std::move(file));
      }
    }
    const fs::path folder = copy_modules();
    start_session(build_session(folder, layout_ ? &*layout_ : nullptr));
    // The panel's likely mistakes, found once as it starts (before any
    // thread of the server runs: the click trials fork).
    panel::ClickTrialCache trials;
    find_warnings(&trials);
    meanings_ = panel::panel_meanings(*session_->panel, trials);  // the same trials, not tried again
    for (const ModuleFile& file : module_files_)
      tried_contents_[file.name] = contents_hash(session_->folder / (file.name + ".gau"));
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

// The module files a layout names, each once, in the order it names them.
std::vector<LivePanel::ModuleFile> LivePanel::module_files_for(const panel::Layout& layout) const {
  std::vector<ModuleFile> files;
  for (const auto& window : layout.windows)
    for (const auto& placement : window.gauges) {
      if (std::any_of(files.begin(), files.end(), [&](const ModuleFile& f) { return f.name == placement.module; }))
        continue;
      ModuleFile file;
      file.path = options_.modules_dir / (placement.module + ".gau");
      file.name = placement.module;
      files.push_back(std::move(file));
    }
  return files;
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

std::unique_ptr<LivePanel::Session> LivePanel::build_session(const fs::path& folder, const panel::Layout* layout) const {
  auto session = std::make_unique<Session>(folder);
  panel::Layout chosen = layout ? *layout : panel::default_layout(session->host, folder);
  session->panel = std::make_unique<panel::Panel>(session->host, std::move(chosen), folder);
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

// The file as it is now counts as loaded: not tried again until it changes.
void LivePanel::mark_taken(WatchedFile& file) const {
  std::error_code ignored;
  file.loaded_time = fs::last_write_time(file.path, ignored);
  file.loaded_size = fs::file_size(file.path, ignored);
  file.seen_time.reset();
}

LivePanel::Look LivePanel::look_at(WatchedFile& file, const char* kept) {
  // What is not a file any more is said once it stands still (a rebuild
  // may delete a file a moment before writing it anew).
  if (auto problem = input_file_problem(file.path)) {
    file.seen_time.reset();
    if (problem == file.reported_problem) return Look::unchanged;
    if (problem != file.seen_problem) {
      file.seen_problem = std::move(problem);
      return Look::settling;
    }
    message_locked("error", fmt::format("{}: {}; {}", file.path.string(), *problem, kept));
    file.reported_problem = std::move(problem);
    file.seen_problem.reset();
    return Look::unchanged;
  }
  file.seen_problem.reset();
  const bool was_reported = file.reported_problem.has_value();
  file.reported_problem.reset();
  std::error_code error;
  const auto time = fs::last_write_time(file.path, error);
  const auto size = error ? 0 : fs::file_size(file.path, error);
  if (error) return Look::settling;  // changing under the look: look again later
  if (time == file.loaded_time && size == file.loaded_size) {
    file.seen_time.reset();
    if (was_reported) {
      message_locked("info", fmt::format("{}: back as it was loaded; nothing to reload", file.path.string()));
      return Look::back;
    }
    return Look::unchanged;
  }
  if (file.seen_time == time) return Look::due;
  file.seen_time = time;  // take it once it stands still
  return Look::settling;
}

void LivePanel::set_layout_problem_locked(std::optional<std::string> problem) {
  if (problem == layout_problem_) return;
  layout_problem_ = std::move(problem);
  ++state_generation_;
  ++generation_;
  changed_.notify_all();
}

bool LivePanel::check_files() {
  std::lock_guard lock(mutex_);
  if (stopping_) return false;
  constexpr const char* kLayoutKept = "the last good layout stays";
  // An edited layout is read first: one that does not read is refused here.
  std::optional<panel::Layout> layout;
  bool tried = false;
  if (layout_file_) {
    const std::string name = layout_file_->path.string();
    const Look look = look_at(*layout_file_, kLayoutKept);
    if (layout_file_->reported_problem) {
      set_layout_problem_locked(fmt::format("{}: {}", name, *layout_file_->reported_problem));
    } else if (look == Look::back) {
      set_layout_problem_locked(std::nullopt);
    } else if (look == Look::due) {
      tried = true;
      mark_taken(*layout_file_);
      try {
        layout = panel::read_layout(name);
      } catch (const std::exception& error) {
        set_layout_problem_locked(error.what());
        message_locked("error", fmt::format("{}; {}", error.what(), kLayoutKept));
      }
    }
  }
  std::vector<std::string> changed, changed_modules;
  if (layout) changed.push_back(layout_file_->path.string());
  for (ModuleFile& file : module_files_)
    if (look_at(file, "the previous module stays loaded") == Look::due) {
      changed.push_back(file.name + ".gau");
      changed_modules.push_back(file.name);
    }
  if (changed.empty()) return tried;

  const std::string names = fmt::format("{}", fmt::join(changed, ", "));
  std::string problem;
  if (!reload(layout, problem)) {
    if (layout) {
      set_layout_problem_locked(problem);
      message_locked("error", fmt::format("{} changed but {} not loaded; {}: {}", names,
                                          changed.size() == 1 ? "was" : "were", kLayoutKept, problem));
    } else {
      message_locked("error", fmt::format("{} changed but {} not loaded; the previous module stays loaded: {}", names,
                                          changed.size() == 1 ? "was" : "were", problem));
    }
    return true;
  }
  ++reloads_;
  // What a rebuilt module's clicks do is not known until the next start,
  // unless its bytes are those tried.
  for (const std::string& name : changed_modules) {
    const auto known = tried_contents_.find(name);
    if (known != tried_contents_.end() && known->second == contents_hash(session_->folder / (name + ".gau"))) continue;
    tried_contents_.erase(name);
    std::erase_if(meanings_, [&](const auto& entry) { return entry.first.starts_with(name + "!"); });
  }
  if (layout) set_layout_problem_locked(std::nullopt);
  message_locked("info", fmt::format("reloaded {}: variables, windows and pause kept (reload {})", names, reloads_));
  if (layout)
    for (const std::string& warning : warnings_) message_locked("warning", warning);
  return true;
}

bool LivePanel::reload(const std::optional<panel::Layout>& layout, std::string& problem) {
  const std::vector<ModuleFile> previous_files = module_files_;
  if (layout) module_files_ = module_files_for(*layout);
  const panel::Layout* previous_layout = layout_ ? &*layout_ : nullptr;
  const panel::Layout* next_layout = layout ? &*layout : previous_layout;
  // Try the new files on a scratch host first: the running panel stays as
  // it is unless they load, pass the checks and install.
  // Each load has copies of its own, so that a library the scratch host
  // has closed is never opened again from the same file.
  fs::path folder;
  std::error_code ignored;
  try {
    // A module the new layout names that is not there is blamed on its line.
    if (layout)
      for (const auto& window : layout->windows)
        for (const auto& placement : window.gauges) {
          const fs::path file = options_.modules_dir / (placement.module + ".gau");
          if (const auto why = input_file_problem(file))
            throw panel::LayoutError(fmt::format("{}:{}: module \"{}\": {}: {}", layout->source, placement.line,
                                                 placement.module, file.string(), *why));
        }
    folder = copy_modules();
    build_session(folder, next_layout).reset();
    fs::remove_all(folder, ignored);
    folder = copy_modules();
  } catch (const std::exception& error) {
    if (!folder.empty()) fs::remove_all(folder, ignored);
    // Not tried again until the files change once more; a refused layout
    // keeps the modules of the last good one.
    for (ModuleFile& file : module_files_) mark_taken(file);
    if (layout) module_files_ = previous_files;
    // Name the files as the user knows them, not by their private copies.
    problem = error.what();
    for (std::size_t at; !folder.empty() && (at = problem.find(folder.string())) != std::string::npos;)
      problem.replace(at, folder.string().size(), options_.modules_dir.string());
    return false;
  }

  // Carry the host's state over to the new panel.
  const std::map<std::uint32_t, HostValue> variables = session_->host.variables().all();
  const std::map<std::uint32_t, bool> windows = session_->host.windows();
  const fs::path old_folder = session_->folder;
  session_.reset();
  std::unique_ptr<Session> fresh;
  try {
    fresh = build_session(folder, next_layout);
  } catch (const std::exception& error) {
    // Loaded on the scratch host but not again: back to the previous copies.
    fresh = build_session(old_folder, previous_layout);
    if (layout) module_files_ = previous_files;
    problem = error.what();
  }
  const bool reloaded = fresh->folder == folder;
  fs::remove_all(reloaded ? old_folder : folder, ignored);
  for (const auto& [id, value] : variables) fresh->host.variables().set(id, value);
  for (const auto& [id, open] : windows)
    if (fresh->host.window_open(id) != open) fresh->host.toggle_window(id);
  start_session(std::move(fresh));
  if (reloaded && layout) {
    layout_ = *layout;
    // The edited layout's own mistakes; what its clicks do is tried only
    // as the server starts, since trying forks and the server's threads
    // are running now.
    find_warnings(nullptr);
  }
  return reloaded;
}

void LivePanel::find_warnings(panel::ClickTrialCache* trials) {
  const panel::Panel& running = *session_->panel;
  const std::vector<panel::Finding> findings =
      trials ? panel::panel_findings(running, *trials)
             : panel::find_mistakes(running.layout(), panel::panel_sizes(running), nullptr);
  warnings_.clear();
  for (const panel::Finding& finding : findings) warnings_.push_back(finding.text);
}

std::uint64_t LivePanel::reloads() const {
  std::lock_guard lock(mutex_);
  return reloads_;
}

}  // namespace panelhost::serve
