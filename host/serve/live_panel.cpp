/*
 * Serves one live panel to a page: a Session holds a host, a simulator model and a panel built
 * from private copies of the module files, and ticks advance the model, redraw and publish.
 * publish_locked cuts the frame into one base64 PNG patch per gauge, stamped with the generation
 * it changed in, and keeps bounded logs of key events and messages. changes_since hands each page
 * whatever is newer than its cursor. The request methods take mutex_, the _locked ones expect it
 * held, and changed_ wakes readers whenever generation_ moves. check_modules polls the module
 * files and swaps in a new session only after a scratch build of fresh copies succeeds, carrying
 * variables and window states over.
 */
#include "live_panel.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <set>

#include "default_layout.h"
#include "element_kinds.h"
#include "hotspots.h"
#include "input_files.h"
#include "number_text.h"
#include "output.h"
#include "panel.h"
#include "sim_model.h"
#include "variable_catalogue.h"

namespace panelhost::serve {
namespace fs = std::filesystem;

// One loaded panel: its own host (made current while it lives), the model
// answering its key events, and the panel itself, from the copies in
// `folder`.
struct LivePanel::Session {
  // The folder of copies this session's modules were loaded from; a reload compares it to tell
  // whether the new copies or the old ones were taken.
  fs::path folder;
  PanelHost host;
  // Declared after host so that host is built first and the model is given a constructed host;
  // members die in reverse order, so the panel goes before the model and the host.
  sim::SimModel model{host};
  std::unique_ptr<panel::Panel> panel;
  // Compared in publish_locked with what the panel shows now; a difference forces a whole picture.
  std::vector<bool> shown;  // windows as last sent
  // Compared in publish_locked with the host's record; a difference bumps state_generation_ so
  // pages fetch the state again.
  std::map<std::uint32_t, bool> windows;  // the host's open/closed record as last sent

  explicit Session(fs::path copies) : folder(std::move(copies)) {}
};

namespace {

// 1 << 20 is 1048576 pixels either way from the panel's corner.
constexpr std::int32_t kMaxCoordinate = 1 << 20;

// Refuses a point far outside any panel, whatever its coordinates: compared
// as they are, never negated (-2^31 has no positive twin).
void check_point(std::int32_t x, std::int32_t y) {
  // Both bounds are tested on the value as given: x = -2147483648 is simply less than -1048576,
  // with no negation to overflow.
  const auto far = [](std::int32_t at) { return at < -kMaxCoordinate || at > kMaxCoordinate; };
  if (far(x) || far(y))
    throw RequestError(422, fmt::format("point ({}, {}) is far outside the panel: at most {} pixels from its corner",
                                        x, y, kMaxCoordinate));
}

// Copies a module file that is a regular file, opened so that a FIFO or a
// device put in its place can neither block the copy nor feed it for ever.
void copy_module_file(const fs::path& from, const fs::path& to) {
  // O_NONBLOCK keeps open from waiting for a writer when a FIFO sits at the path; O_CLOEXEC keeps
  // the descriptor out of any forked child.
  const int in = open(from.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (in < 0) throw std::runtime_error(fmt::format("{}: {}", from.string(), std::strerror(errno)));
  // Closes the descriptor on every way out, the throws below included.
  struct Closer {
    int fd;
    ~Closer() { close(fd); }
  } closer{in};
  struct stat info {};
  if (fstat(in, &info) != 0) throw std::runtime_error(fmt::format("{}: {}", from.string(), std::strerror(errno)));
  // The type is taken from the open descriptor, not from the path, so the file checked is the one
  // actually read.
  if (!S_ISREG(info.st_mode)) throw std::runtime_error(fmt::format("{}: not a regular file", from.string()));
  std::ofstream out(to, std::ios::binary | std::ios::trunc);
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = read(in, buffer, sizeof buffer);
    // A read cut short by a signal is simply retried.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw std::runtime_error(fmt::format("{}: {}", from.string(), std::strerror(errno)));
    if (got == 0) break;
    out.write(buffer, got);
  }
  // Closing flushes the stream; the state checked next then reports a failed open, write or flush
  // alike.
  out.close();
  if (!out) throw std::runtime_error(fmt::format("cannot copy {} to {}", from.string(), to.string()));
}

std::string cursor_css(std::int32_t cursor) {
  // The host's choice of shapes for the cursor numbers the rows name.
  switch (cursor) {
    case 0: return "default";
    case 1: return "n-resize";
    case 2: return "s-resize";
    case 3: return "w-resize";
    case 4: return "e-resize";
    case 5: return "pointer";
    case 6: return "crosshair";
    case 7: return "grab";
    // Any number outside 0 to 7 shows the default cursor.
    default: return "default";
  }
}

nlohmann::json value_json(const HostValue& value) {
  // Integer-coded values report their u32 field, as a number and as decimal text; others use the
  // f64 field.
  if (value.integer_coded) return {{"value", value.u32}, {"text", std::to_string(value.u32)}};
  return {{"value", double_json(value.f64)}, {"text", double_text(value.f64)}};
}

// The variables the panel's gauges read, with a range taken from what the
// gauges show: a needle's calibration values, a moving image's range, an
// icon's pictures; a plain 0 to 1 where nothing says more.
struct VariableRange {
  // Starts empty with low above high, so a range nothing was taken into fails low < high; state()
  // widens such a range, or one of a single value, to 0 to 1.
  double low = std::numeric_limits<double>::infinity();
  double high = -std::numeric_limits<double>::infinity();
  void take(double value) {
    // NaN and infinities are dropped so they cannot fix either bound.
    if (!std::isfinite(value)) return;
    low = std::min(low, value);
    high = std::max(high, value);
  }
};

// What an element's record says of the values its variable takes beyond the
// axis's own bounds: a needle's calibration rows, an icon's pictures.
template <typename Element>
void take_own_range(VariableRange&, const Element&) {}

// This non-template overload is chosen over the template for needles; at most 256 calibration rows
// are read, whatever nonlinearity_rows says.
void take_own_range(VariableRange& range, const ELEMENT_NEEDLE& needle) {
  if (needle.nonlinearity)
    for (std::uint32_t r = 0; r < needle.nonlinearity_rows && r < 256; ++r) range.take(needle.nonlinearity[r].value);
}

// An icon's values run over its picture indices: 4 pictures give 0 to 3, none gives just 0.
void take_own_range(VariableRange& range, const ELEMENT_ICON& icon) {
  range.take(0.0);
  if (icon.picture_count > 0) range.take(static_cast<double>(icon.picture_count - 1));
}

// Collects, for every variable an element axis names, the bounds its records give; ids of 0 are
// skipped, and the second callback leaves unknown element kinds out.
std::map<std::uint32_t, VariableRange> variables_read(panel::Panel& panel) {
  std::map<std::uint32_t, VariableRange> read;
  for (const panel::PlacedGauge& placed : panel.gauges()) {
    for (const ElementNode& node : placed.gauge->elements()) {
      visit_element(
          static_cast<const ELEMENT_HEADER*>(node.element),
          [&](const auto* record, auto kind) {
            for (const auto& axis : kind.axes) {
              const MODULE_VAR& var = record->*axis.variable;
              if (var.id == 0) continue;
              // operator[] makes an empty range for a first sighting, then takes the axis's
              // minimum and maximum if it has them.
              VariableRange& range = read[var.id];
              if (axis.minimum) range.take(record->*axis.minimum);
              if (axis.maximum) range.take(record->*axis.maximum);
              take_own_range(range, *record);
            }
          },
          [] {});
    }
    // What the gauge's code looks up itself: no record says its span.
    for (const std::uint32_t id : placed.gauge->looked_up()) read.try_emplace(id);
  }
  return read;
}

// Takes a JSON number only if it is a whole value from 0 to 4294967295: 7 and 7.0 give 7, while
// 7.5, -1 and 4294967296 give nothing.
std::optional<std::uint32_t> whole_u32(const nlohmann::json& value) {
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    if (number <= std::numeric_limits<std::uint32_t>::max()) return static_cast<std::uint32_t>(number);
    return std::nullopt;
  }
  if (value.is_number_integer()) {
    const auto number = value.get<std::int64_t>();
    if (number >= 0 && number <= std::numeric_limits<std::uint32_t>::max()) return static_cast<std::uint32_t>(number);
    return std::nullopt;
  }
  if (value.is_number_float()) {
    const double number = value.get<double>();
    // The floor test refuses fractions; the bound check before it keeps the cast in range.
    if (number >= 0 && number <= std::numeric_limits<std::uint32_t>::max() && number == std::floor(number))
      return static_cast<std::uint32_t>(number);
  }
  return std::nullopt;
}

// PNG bytes as base64, for a JSON string the page decodes.
std::string base64(std::string_view bytes) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  // Four characters for every three bytes or part of three: 5 bytes reserve (5 + 2) / 3 * 4 = 8.
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t left = bytes.size() - i;
    // Packs up to three bytes into 24 bits, the first in the top eight; missing bytes stay zero.
    std::uint32_t group = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
    if (left > 1) group |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
    if (left > 2) group |= static_cast<unsigned char>(bytes[i + 2]);
    text += kDigits[(group >> 18) & 63];
    text += kDigits[(group >> 12) & 63];
    // A group of one byte gives two digits and "==", of two bytes three digits and "=".
    text += left > 1 ? kDigits[(group >> 6) & 63] : '=';
    text += left > 2 ? kDigits[group & 63] : '=';
  }
  return text;
}

fs::path make_copies_folder() {
  std::string pattern = (fs::temp_directory_path() / "panelhost-serve-XXXXXX").string();
  // mkdtemp rewrites the XXXXXX in the string itself while creating a new, uniquely named folder,
  // so pattern ends up holding that folder's path.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder for module copies: " + std::string(std::strerror(errno)));
  return pattern;
}

}  // namespace

LivePanel::LivePanel(LiveOptions options) : options_(std::move(options)), copies_(make_copies_folder()) {
  try {
    std::vector<std::string> names;
    if (options_.layout_file) {
      // Module names are taken from the layout file, each once, in the order its windows and
      // gauges first name them.
      for (const auto& window : panel::read_layout(*options_.layout_file).windows)
        for (const auto& placement : window.gauges)
          if (std::find(names.begin(), names.end(), placement.module) == names.end()) names.push_back(placement.module);
    } else {
      names = panel::default_modules(options_.modules_dir);
      if (names.empty()) throw std::runtime_error(panel::no_default_modules(options_.modules_dir));
    }
    // Each module is looked for as <name>.gau in the modules folder.
    for (const std::string& name : names) module_files_.push_back({name, options_.modules_dir / (name + ".gau")});
    const fs::path folder = copy_modules();
    start_session(build_session(folder));
  } catch (...) {
    std::error_code ignored;
    fs::remove_all(copies_, ignored);
    throw;
  }
}

LivePanel::~LivePanel() {
  // The session goes first so that nothing loaded from the copies still holds them when their
  // folder is deleted.
  session_.reset();
  std::error_code ignored;
  fs::remove_all(copies_, ignored);
}

// Copies the module files into a new folder of their own.
fs::path LivePanel::copy_modules() {
  // Folders are numbered 1, 2, 3 and so on, one per load, and never reused.
  const fs::path folder = copies_ / std::to_string(++loads_);
  fs::create_directories(folder);
  try {
    for (ModuleFile& file : module_files_) {
      std::error_code error;
      // The size is read only if the time was; an error from either refuses the whole load.
      const auto time = fs::last_write_time(file.path, error);
      const auto size = error ? 0 : fs::file_size(file.path, error);
      if (error) throw std::runtime_error(fmt::format("{}: {}", file.path.string(), error.message()));
      copy_module_file(file.path, folder / (file.name + ".gau"));
      // The stamps are read before the copy, so a file rewritten while being copied shows a
      // different time at the next poll.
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

// The layout file, when given, is read again for every session, so an edit to it is taken in along
// with any module reload.
std::unique_ptr<LivePanel::Session> LivePanel::build_session(const fs::path& folder) const {
  auto session = std::make_unique<Session>(folder);
  panel::Layout layout = options_.layout_file ? panel::read_layout(*options_.layout_file)
                                              : panel::default_layout(session->host, folder);
  session->panel = std::make_unique<panel::Panel>(session->host, std::move(layout), folder);
  return session;
}

// State that belongs to one session is reset: the count of logged key events starts over against
// the new host, a drag ends, and each gauge gets an empty patch.
void LivePanel::start_session(std::unique_ptr<Session> session) {
  session_ = std::move(session);
  key_events_logged_ = 0;
  drag_gauge_.reset();
  patches_.assign(session_->panel->gauges().size(), {});
  // The first update and a whole publish give the page a full picture of the new panel.
  session_->panel->update();
  ++state_generation_;
  publish_locked(true);
}

void LivePanel::tick() {
  std::lock_guard lock(mutex_);
  // Nothing advances while paused or once stopping.
  if (paused_ || stopping_) return;
  update_locked(true);
}

// Advances one tick even while paused.
void LivePanel::step() {
  std::lock_guard lock(mutex_);
  update_locked(true);
}

void LivePanel::set_paused(bool paused) {
  std::lock_guard lock(mutex_);
  paused_ = paused;
  // Bumping generation_ wakes waiting streams so they send the new paused flag.
  ++generation_;
  changed_.notify_all();
}

bool LivePanel::paused() const {
  std::lock_guard lock(mutex_);
  return paused_;
}

void LivePanel::update_locked(bool advance_model) {
  // Each tick advances the model by 1 / rate seconds: at a rate of 30, about 0.033 s.
  if (advance_model) session_->model.advance(1.0 / options_.rate);
  session_->panel->update();
  publish_locked(false);
}

// Takes the new picture and keeps a patch for each gauge whose pixels
// changed, under a new generation.
void LivePanel::publish_locked(bool whole) {
  panel::Panel& panel = *session_->panel;
  const render::Image& frame = panel.frame();
  // Flushes pending drawing into the frame's pixels before they are read.
  frame.flush();
  // The next generation is committed to generation_ only if something below changed.
  const std::uint64_t generation = generation_ + 1;
  bool any = whole;
  std::vector<bool> shown(panel.layout().windows.size());
  for (std::size_t w = 0; w < shown.size(); ++w) shown[w] = panel.window_shown(w);
  // A window shown or hidden may move any pixels, so every gauge is sent again and the page takes
  // a whole picture.
  if (shown != session_->shown) {
    whole = true;
    ++state_generation_;
    session_->shown = shown;
  }
  if (session_->host.windows() != session_->windows) {
    ++state_generation_;
    session_->windows = session_->host.windows();
    any = true;
  }
  for (std::size_t i = 0; i < patches_.size(); ++i) {
    const panel::PlacedGauge& placed = panel.gauges()[i];
    // Each gauge is clipped to the frame: at x = -10 with width 50 it gives x0 = 0 and x1 = 40;
    // one wholly outside is skipped.
    const std::int32_t x0 = std::clamp(placed.origin.x, 0, frame.width());
    const std::int32_t y0 = std::clamp(placed.origin.y, 0, frame.height());
    const std::int32_t x1 = std::clamp(placed.origin.x + placed.size.x, 0, frame.width());
    const std::int32_t y1 = std::clamp(placed.origin.y + placed.size.y, 0, frame.height());
    if (x1 <= x0 || y1 <= y0) continue;
    std::vector<unsigned char> pixels;
    pixels.reserve(static_cast<std::size_t>((x1 - x0) * (y1 - y0) * 4));
    for (std::int32_t y = y0; y < y1; ++y) {
      // Each row starts stride bytes after the last, at 4 bytes a pixel.
      const unsigned char* row = frame.data() + static_cast<std::ptrdiff_t>(y) * frame.stride() + x0 * 4;
      pixels.insert(pixels.end(), row, row + (x1 - x0) * 4);
    }
    GaugePatch& patch = patches_[i];
    // Unchanged pixels are skipped unless a whole picture is due.
    if (!whole && pixels == patch.pixels) continue;
    const bool changed = pixels != patch.pixels;
    patch.pixels = std::move(pixels);
    // With a whole picture due, an unchanged gauge keeps its PNG and generation; it is only
    // encoded anew if it has none yet.
    if (!changed && !patch.png.empty()) continue;
    render::Image crop(x1 - x0, y1 - y0, CAIRO_FORMAT_RGB24);
    render::blit(frame, {x0, y0, x1 - x0, y1 - y0}, crop, 0, 0, {0, 0, x1 - x0, y1 - y0}, PIXMAN_OP_SRC);
    patch.png = base64(render::encode_png(crop));
    patch.generation = generation;
    any = true;
  }

  // Key events since the last look, with the model's answer to each.
  const auto& events = session_->host.key_events();
  const auto& notes = session_->model.notes();
  // key_events_logged_ indexes the host's event list, and the model's note at the same index, when
  // there is one, is that event's answer.
  for (; key_events_logged_ < events.size(); ++key_events_logged_) {
    const KeyEvent& event = events[key_events_logged_];
    const auto known = sim::find_key_event(event.id);
    key_log_.push_back({{"id", event.id},
                        {"hex", fmt::format("{:#x}", event.id)},
                        {"name", known ? std::string(known->name) : ""},
                        {"value", event.value},
                        {"answer", key_events_logged_ < notes.size() ? notes[key_events_logged_].text : ""}});
    ++key_events_total_;
    // The log keeps the latest kKeyLogKept events, while key_events_total_ keeps counting, so
    // changes_since can tell how many a page missed.
    if (key_log_.size() > kKeyLogKept) key_log_.pop_front();
    any = true;
  }

  nlohmann::json variables = variables_locked();
  // Variables count as changed only when their JSON differs from what was last published.
  if (variables != last_variables_) {
    last_variables_ = std::move(variables);
    variables_generation_ = generation;
    any = true;
  }
  if (whole) whole_generation_ = generation;
  // Readers are woken only when something changed; otherwise generation_ stays as it was.
  if (any) {
    generation_ = generation;
    changed_.notify_all();
  }
}

// Messages go to the callback at once and into a bounded list; messages_total_ keeps counting, as
// the key log's total does.
void LivePanel::message_locked(const std::string& level, const std::string& text) {
  if (options_.on_message) options_.on_message(level, text);
  messages_.push_back({{"level", level}, {"text", text}});
  ++messages_total_;
  if (messages_.size() > kMessagesKept) messages_.pop_front();
  ++generation_;
  changed_.notify_all();
}

nlohmann::json LivePanel::variables_locked() const {
  nlohmann::json values = nlohmann::json::object();
  // Only the ids matter here; the ranges are for state().
  for (const auto& [id, range] : variables_read(*session_->panel)) {
    (void)range;
    values[std::to_string(id)] = value_json(session_->host.variables().get(id));
  }
  return values;
}

nlohmann::json LivePanel::mouse(std::int32_t x, std::int32_t y, MouseAction action) {
  // Checked before the lock, so a refused point never waits on it.
  check_point(x, y);
  std::lock_guard lock(mutex_);
  Session& session = *session_;
  nlohmann::json answer = {{"x", x}, {"y", y}};
  if (action == MouseAction::release) {
    // Reports whether a drag was in progress.
    answer["released"] = drag_gauge_.has_value();
    drag_gauge_.reset();
    return answer;
  }
  std::optional<std::size_t> index;
  if (action == MouseAction::drag) {
    // A drag goes to the gauge the press landed on, wherever the pointer is now.
    index = drag_gauge_;
    if (!index) {
      answer["gauge"] = nullptr;
      answer["message"] = "no drag in progress: press on a gauge first";
      return answer;
    }
  } else {
    index = session.panel->gauge_at(x, y);
    // A press on empty space records no gauge, so a later drag is refused.
    if (action == MouseAction::press) drag_gauge_ = index;
    if (!index) {
      answer["gauge"] = nullptr;
      answer["message"] = fmt::format("no gauge at ({}, {})", x, y);
      return answer;
    }
  }
  panel::PlacedGauge& placed = session.panel->gauges()[*index];
  const PIXPOINT point = session.panel->gauge_point(placed, x, y);
  // A press is a left click, a drag a left drag, and any other action a right click.
  const FLAGS32 flags = action == MouseAction::press  ? MOUSE_LEFTSINGLE
                        : action == MouseAction::drag ? MOUSE_LEFTDRAG
                                                      : MOUSE_RIGHTSINGLE;
  const MouseOutcome outcome = session.panel->mouse(placed, point, flags);
  answer["gauge"] = placed.placement->reference();
  answer["point"] = {point.x, point.y};
  answer["handled"] = outcome.handled;
  if (outcome.handled) {
    answer["row"] = outcome.row;
    answer["result"] = outcome.result;
  } else {
    answer["message"] = "no mouse rectangle of the gauge takes this event there";
  }
  nlohmann::json events = nlohmann::json::array();
  for (const KeyEvent& event : outcome.key_events) events.push_back({{"id", event.id}, {"value", event.value}});
  answer["key_events"] = std::move(events);
  // A window opened or closed shows at once; while paused, key events do
  // too (pictures of gauges wait for a step).
  if (paused_ || !outcome.window_toggles.empty()) publish_locked(false);
  return answer;
}

nlohmann::json LivePanel::hover(std::int32_t x, std::int32_t y) const {
  check_point(x, y);
  std::lock_guard lock(mutex_);
  const panel::Panel& panel = *session_->panel;
  nlohmann::json answer = {{"x", x}, {"y", y}, {"gauge", nullptr}, {"cursor", "default"}};
  const auto index = panel.gauge_at(x, y);
  if (!index) return answer;
  const panel::PlacedGauge& placed = panel.gauges()[*index];
  const PIXPOINT point = panel.gauge_point(placed, x, y);
  answer["gauge"] = placed.placement->reference();
  answer["point"] = {point.x, point.y};
  const auto rows = placed.gauge->mouse_rows();
  // help_id comes from the help rows over the point, which need not be the row a click reaches.
  const auto parent = help_parent(rows, placed.gauge->size(), point);
  if (parent && rows[parent->row].help_id) answer["help_id"] = fmt::format("{:#x}", rows[parent->row].help_id);
  // The row a click there reaches, by the rule dispatch follows: a row
  // whose flags take no click is not named.
  if (const auto target = panel.mouse_target(placed, point, kClickFlags)) {
    const MOUSERECT& row = rows[target->row];
    answer["row"] = target->row;
    answer["cursor_number"] = row.cursor;
    answer["cursor"] = cursor_css(row.cursor);
    answer["mouse_flags"] = fmt::format("{:#x}", row.mouse_flags);
    if (row.key_event_id) answer["key_event"] = sim::key_event_label(row.key_event_id);
  }
  return answer;
}

nlohmann::json LivePanel::set_variable(std::uint32_t id, const nlohmann::json& value) {
  const auto info = sim::find_variable(id);
  // Validation runs before the lock, so a refused request never waits on it.
  if (!info) throw RequestError(404, fmt::format("unknown variable {}: the simulator model has no such variable", id));
  HostValue host_value;
  if (info->integer_coded) {
    const auto number = whole_u32(value);
    if (!number)
      throw RequestError(422, fmt::format("variable {} ({}) is integer-coded: give a whole number from 0 to 4294967295, "
                                          "not {}",
                                          id, info->name, value.dump()));
    // Integer-coded variables take only whole numbers from 0 to 4294967295, stored in the u32
    // field.
    host_value = {true, 0.0, *number};
  } else if (value.is_number()) {
    host_value = {false, value.get<double>(), 0};
  } else if (value.is_string() && (value == "nan" || value == "inf" || value == "-inf")) {
    host_value = {false, *parse_double(value.get<std::string>()), 0};
  } else {
    throw RequestError(422, fmt::format("variable {} ({}): {} is not a number (give a number, or \"nan\", \"inf\", "
                                        "\"-inf\")",
                                        id, info->name, value.dump()));
  }
  std::lock_guard lock(mutex_);
  session_->host.variables().set(id, host_value);
  // While paused, the page would otherwise not see the new value until a step.
  if (paused_) publish_locked(false);
  return {{"id", id}, {"name", info->name}, {"set", value_json(host_value)}};
}

nlohmann::json LivePanel::toggle_window(std::uint32_t id) {
  std::lock_guard lock(mutex_);
  const auto& windows = session_->panel->layout().windows;
  // A window counts if the layout places it or the host already has a record of it.
  const bool known = std::any_of(windows.begin(), windows.end(), [&](const auto& w) { return w.ident == id; });
  if (!known && !session_->host.windows().contains(id))
    throw RequestError(404, fmt::format("no panel window with id {}: the layout places none and no gauge toggled one", id));
  session_->host.toggle_window(id);
  publish_locked(false);
  return {{"id", id}, {"open", session_->host.window_open(id)}};
}

nlohmann::json LivePanel::state() const {
  std::lock_guard lock(mutex_);
  Session& session = *session_;
  panel::Panel& panel = *session.panel;
  nlohmann::json gauges = nlohmann::json::array();
  nlohmann::json hotspots = nlohmann::json::array();
  for (std::size_t i = 0; i < panel.gauges().size(); ++i) {
    const panel::PlacedGauge& placed = panel.gauges()[i];
    const bool shown = panel.window_shown(placed.window);
    gauges.push_back({{"index", i},
                      {"reference", placed.placement->reference()},
                      {"window", placed.window},
                      {"shown", shown},
                      {"x", placed.origin.x},
                      {"y", placed.origin.y},
                      {"width", placed.size.x},
                      {"height", placed.size.y}});
    if (!shown) continue;
    const PIXSIZE own = placed.gauge->size();
    const auto to_panel = [&](std::int32_t at, std::int32_t origin, std::int32_t drawn, std::int32_t size) {
      // Scales a point from the gauge's own size to its drawn size: own width 100 drawn at 200
      // turns 30 into origin + 60; a size of 0 or less gives the origin.
      return size <= 0 ? origin : origin + static_cast<std::int32_t>(std::lround(static_cast<double>(at) * drawn / size));
    };
    for (const render::Hotspot& spot : render::hotspots(placed.gauge->mouse_rows(), own)) {
      const std::int32_t x0 = to_panel(spot.origin.x, placed.origin.x, placed.size.x, own.x);
      const std::int32_t y0 = to_panel(spot.origin.y, placed.origin.y, placed.size.y, own.y);
      const std::int32_t x1 = to_panel(spot.origin.x + spot.size.x, placed.origin.x, placed.size.x, own.x);
      const std::int32_t y1 = to_panel(spot.origin.y + spot.size.y, placed.origin.y, placed.size.y, own.y);
      // Only where a click reaches it: a window shown over it takes the rest.
      for (const panel::Panel::Rect& part : panel.reachable(placed.window, {x0, y0, x1 - x0, y1 - y0}))
        hotspots.push_back({{"gauge", i},
                            {"row", spot.row},
                            {"parent", spot.parent},
                            {"x", part.x},
                            {"y", part.y},
                            {"width", part.width},
                            {"height", part.height},
                            {"label", spot.label()},
                            {"cursor", cursor_css(spot.cursor)},
                            {"mouse_flags", fmt::format("{:#x}", spot.mouse_flags)}});
    }
  }
  nlohmann::json variables = nlohmann::json::array();
  for (const auto& [id, range] : variables_read(panel)) {
    const auto info = sim::find_variable(id);
    const HostValue value = session.host.variables().get(id);
    VariableRange shown_range = range;
    // A range from no record, or from a single value, becomes 0 to 1.
    if (!(shown_range.low < shown_range.high)) {
      shown_range.take(0.0);
      shown_range.take(1.0);
    }
    // The catalogue's span where it has one: what a person would set.
    const auto scale = sim::variable_scale(id);
    if (scale) {
      shown_range.take(scale->low);
      shown_range.take(scale->high);
    }
    // The current value is taken in too, so it always lies within the range given.
    shown_range.take(value.number());
    nlohmann::json entry = value_json(value);
    entry["unit"] = scale ? std::string(scale->unit) : "";
    entry["id"] = id;
    entry["name"] = info ? std::string(info->name) : "(not in the simulator model)";
    entry["known"] = info.has_value();
    entry["integer_coded"] = info ? info->integer_coded : value.integer_coded;
    entry["low"] = shown_range.low;
    entry["high"] = shown_range.high;
    variables.push_back(std::move(entry));
  }
  nlohmann::json windows = nlohmann::json::array();
  for (std::size_t w = 0; w < panel.layout().windows.size(); ++w) {
    const panel::PanelWindow& window = panel.layout().windows[w];
    nlohmann::json entry = {{"index", w}, {"title", window.title.empty() ? window.section : window.title},
                            {"shown", panel.window_shown(w)}};
    if (window.ident) {
      entry["id"] = *window.ident;
      entry["open"] = session.host.window_open(*window.ident);
    }
    entry["placed"] = true;
    windows.push_back(std::move(entry));
  }
  // Windows the gauges toggled that this layout does not place: their
  // record is kept and shown, though there is nothing to draw.
  for (const auto& [window_id, open] : session.host.windows()) {
    const std::uint32_t id = window_id;  // a binding of its own, for the lambda
    const auto& placed = panel.layout().windows;
    if (std::any_of(placed.begin(), placed.end(), [&](const auto& w) { return w.ident == id; })) continue;
    windows.push_back({{"id", id}, {"title", fmt::format("window {}", id)}, {"shown", false}, {"open", open},
                       {"placed", false}});
  }
  nlohmann::json modules = nlohmann::json::array();
  for (const ModuleFile& file : module_files_) modules.push_back({{"name", file.name}, {"path", file.path.string()}});
  return {{"width", panel.size().x},
          {"height", panel.size().y},
          {"layout", panel.layout().source == "default layout" ? "built-in layout" : panel.layout().source},
          {"rate", options_.rate},
          {"paused", paused_},
          {"generation", generation_},
          {"state_generation", state_generation_},
          {"reloads", reloads_},
          {"gauges", std::move(gauges)},
          {"hotspots", std::move(hotspots)},
          {"variables", std::move(variables)},
          {"windows", std::move(windows)},
          {"modules", std::move(modules)}};
}

std::string LivePanel::picture_png() {
  std::lock_guard lock(mutex_);
  // Raw PNG bytes of the whole frame, not base64.
  return render::encode_png(session_->panel->frame());
}

std::optional<nlohmann::json> LivePanel::changes_since(StreamCursor& cursor, std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  // A cursor at 0 is a new page and is answered at once; otherwise this waits, up to timeout, for
  // a generation past the cursor.
  if (cursor.generation != 0 && cursor.generation >= generation_) {
    changed_.wait_for(lock, timeout, [&] { return stopping_ || generation_ > cursor.generation; });
  }
  // Stopping and timing out both give no update.
  if (stopping_ || (cursor.generation != 0 && generation_ <= cursor.generation)) return std::nullopt;

  nlohmann::json update = {{"generation", generation_}, {"paused", paused_}, {"state_generation", state_generation_},
                           {"reloads", reloads_}};
  // The whole picture when the page has none or windows changed since;
  // then every gauge patch newer than what the page holds.
  std::uint64_t since = cursor.generation;
  if (cursor.generation == 0 || cursor.generation < whole_generation_) {
    // The whole picture is encoded once per whole generation and kept for every page asking after
    // it.
    if (whole_png_generation_ != whole_generation_ || whole_png_.empty()) {
      whole_png_ = base64(render::encode_png(session_->panel->frame()));
      whole_png_generation_ = whole_generation_;
    }
    update["whole"] = whole_png_;
    // Patches at or before the whole picture's generation are already in it.
    since = whole_generation_;
  }
  nlohmann::json patches = nlohmann::json::array();
  for (std::size_t i = 0; i < patches_.size(); ++i) {
    const GaugePatch& patch = patches_[i];
    if (patch.generation <= since) continue;
    const panel::PlacedGauge& placed = session_->panel->gauges()[i];
    // Placed at the clipped corner, matching how publish_locked cropped the patch.
    patches.push_back({{"x", std::max(0, placed.origin.x)}, {"y", std::max(0, placed.origin.y)}, {"png", patch.png}});
  }
  update["patches"] = std::move(patches);
  if (cursor.generation == 0 || variables_generation_ > cursor.generation) update["variables"] = last_variables_;

  nlohmann::json keys = nlohmann::json::array();
  // The first event still kept: with 1200 seen and 1000 kept it is 200, and a cursor at 150 is
  // told 50 were skipped.
  const std::uint64_t first_kept = key_events_total_ - key_log_.size();
  if (cursor.key_events < first_kept) update["key_events_skipped"] = first_kept - cursor.key_events;
  for (std::uint64_t k = std::max(cursor.key_events, first_kept); k < key_events_total_; ++k)
    keys.push_back(key_log_[static_cast<std::size_t>(k - first_kept)]);
  update["key_events"] = std::move(keys);
  nlohmann::json messages = nlohmann::json::array();
  // Messages dropped from the list are passed over without a count.
  const std::uint64_t first_message = messages_total_ - messages_.size();
  for (std::uint64_t m = std::max(cursor.messages, first_message); m < messages_total_; ++m)
    messages.push_back(messages_[static_cast<std::size_t>(m - first_message)]);
  update["messages"] = std::move(messages);

  // The cursor moves past everything sent, so the next call answers only what is newer.
  cursor.generation = generation_;
  cursor.key_events = key_events_total_;
  cursor.messages = messages_total_;
  return update;
}

std::optional<std::uint64_t> LivePanel::wait_for_change(std::uint64_t seen, std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  // On timeout this returns the generation as it stands, perhaps still equal to seen.
  changed_.wait_for(lock, timeout, [&] { return stopping_ || generation_ > seen; });
  if (stopping_) return std::nullopt;
  return generation_;
}

void LivePanel::stop() {
  std::lock_guard lock(mutex_);
  stopping_ = true;
  // Wakes every waiter so streams end.
  changed_.notify_all();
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
    // Stamps that cannot be read now are read again at the next poll.
    if (error) continue;  // changing under the look: look again later
    // Back at the stamps last loaded: nothing to do, though a reported problem is said to be over.
    if (time == file.loaded_time && size == file.loaded_size) {
      file.seen_time.reset();
      if (was_reported)
        message_locked("info", fmt::format("{}: back as it was loaded; nothing to reload", file.path.string()));
      continue;
    }
    // A new stamp must stand still over two polls: the first sees time T and notes it, the second
    // sees T again and the file is due.
    if (file.seen_time == time) {
      due = true;
      changed.push_back(file.name + ".gau");
    } else {
      file.seen_time = time;  // take it once it stands still
    }
  }
  // Returns false when no file is due, true whenever a reload was tried below.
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
    // The scratch session is built and destroyed at once, only to see whether the copies load.
    build_session(folder).reset();
    fs::remove_all(folder, ignored);
    // A second, fresh set of copies is made for the session that will run.
    folder = copy_modules();
  } catch (const std::exception& error) {
    if (!folder.empty()) fs::remove_all(folder, ignored);
    // Not tried again until the files change once more.
    for (ModuleFile& file : module_files_) {
      // Every file counts as loaded as it is now, so a failing build is not retried until a file
      // changes again.
      file.loaded_time = fs::last_write_time(file.path, ignored);
      file.loaded_size = fs::file_size(file.path, ignored);
      file.seen_time.reset();
    }
    // Name the files as the user knows them, not by their private copies.
    std::string problem = error.what();
    // Every mention of the copies folder is replaced by the modules folder: a path inside folder 3
    // is named inside modules_dir instead.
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
  // The running session is dropped before the new one is built, so only one host lives at a time.
  session_.reset();
  std::unique_ptr<Session> fresh;
  try {
    fresh = build_session(folder);
  } catch (const std::exception& error) {
    // Loaded on the scratch host but not again: back to the previous copies.
    fresh = build_session(old_folder);
    message_locked("error", fmt::format("{}: the previous module stays loaded: {}", names, error.what()));
  }
  // Whichever folder the running session does not use is removed.
  fs::remove_all(fresh->folder == folder ? old_folder : folder, ignored);
  const bool reloaded = fresh->folder == folder;
  // Variable values are restored, and each window is toggled only where its open state differs
  // from before.
  for (const auto& [id, value] : variables) fresh->host.variables().set(id, value);
  for (const auto& [id, open] : windows)
    if (fresh->host.window_open(id) != open) fresh->host.toggle_window(id);
  start_session(std::move(fresh));
  if (reloaded) {
    // The count and the message come only when the new copies were taken.
    ++reloads_;
    message_locked("info", fmt::format("reloaded {}: variables and windows kept (reload {})", names, reloads_));
  }
  return true;
}

std::uint64_t LivePanel::generation() const {
  std::lock_guard lock(mutex_);
  return generation_;
}

std::uint64_t LivePanel::reloads() const {
  std::lock_guard lock(mutex_);
  return reloads_;
}

}  // namespace panelhost::serve
