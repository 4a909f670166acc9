// The live panel's picture stream: updates at the rate or a step at a
// time, the patches of the gauges whose pixels changed, the key events and
// messages since, and the pages waiting for them.
#include <fmt/format.h>

#include <algorithm>
#include <string_view>

#include "host/serve/live_session.h"
#include "host/render/output.h"
#include "host/sim/variable_catalogue.h"

namespace panelhost::serve {

namespace {

// PNG bytes as base64, for a JSON string the page decodes.
std::string base64(std::string_view bytes) {
  // The 64 digit characters, indexed by each 6-bit piece of a group.
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  // Every 3 input bytes, with a last partial group rounded up, become 4 characters: 5 bytes
  // reserve (7 / 3) * 4 = 8.
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t left = bytes.size() - i;
    // Up to three bytes are packed high byte first into 24 bits; bytes past the end stay zero.
    std::uint32_t group = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
    if (left > 1) group |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
    if (left > 2) group |= static_cast<unsigned char>(bytes[i + 2]);
    text += kDigits[(group >> 18) & 63];
    text += kDigits[(group >> 12) & 63];
    // Padding: a group with one byte writes two digits and "==", and a group with two bytes writes
    // three digits and "=". For the single byte 0xFF, the group is 0xFF0000, the digits are
    // indexes 63 and 48, and then "==" follows.
    text += left > 1 ? kDigits[(group >> 6) & 63] : '=';
    text += left > 2 ? kDigits[group & 63] : '=';
  }
  return text;
}

}  // namespace

// The rate-driven update. While paused or stopping it does nothing, so the model's time stands
// still.
void LivePanel::tick() {
  std::lock_guard lock(mutex_);
  if (paused_ || stopping_) return;
  update_locked(true);
}

// Unlike tick, this advances one tick even while paused. This is what /api/step relies on.
void LivePanel::step() {
  std::lock_guard lock(mutex_);
  update_locked(true);
}

void LivePanel::set_paused(bool paused) {
  std::lock_guard lock(mutex_);
  paused_ = paused;
  // The generation is bumped with no new picture, so waiting streams wake and report the new
  // paused flag.
  ++generation_;
  changed_.notify_all();
}

bool LivePanel::paused() const {
  std::lock_guard lock(mutex_);
  return paused_;
}

void LivePanel::update_locked(bool advance_model) {
  // Each update moves the model on by one tick's time: at rate 30, about 0.033 s. The panel then
  // redraws from the new values.
  if (advance_model) session_->model.advance(1.0 / options_.rate);
  session_->panel->update();
  publish_locked(false);
}

// Takes the new picture and keeps a patch for each gauge whose pixels
// changed, under a new generation.
void LivePanel::publish_locked(bool whole) {
  panel::Panel& panel = *session_->panel;
  const render::Image& frame = panel.frame();
  // Brings the image's pixel data up to date with what was drawn, before the rows are read below.
  frame.flush();
  // A prospective generation: it becomes generation_ at the end only if something changed. An
  // update that changes nothing wakes no one and leaves the page's cursor current.
  const std::uint64_t generation = generation_ + 1;
  bool any = whole;
  std::vector<bool> shown(panel.layout().windows.size());
  for (std::size_t w = 0; w < shown.size(); ++w) shown[w] = panel.window_shown(w);
  // A window shown or hidden changes pixels outside any one gauge's patch, so the whole picture is
  // marked as needed. The state generation also moves, so the page knows the window list changed.
  if (shown != session_->shown) {
    whole = true;
    ++state_generation_;
    session_->shown = shown;
  }
  // The host's open or closed record changed. This is state only: no picture is forced.
  if (session_->host.windows() != session_->windows) {
    ++state_generation_;
    session_->windows = session_->host.windows();
    any = true;
  }
  // Relies on patches_ having one entry per placed gauge, in the same order as panel.gauges().
  for (std::size_t i = 0; i < patches_.size(); ++i) {
    const panel::PlacedGauge& placed = panel.gauges()[i];
    // The gauge's rectangle is clipped to the frame. For example, origin x -10 and width 50 in an
    // 800-wide frame give x0 0 and x1 40. A gauge wholly outside the frame is skipped.
    const std::int32_t x0 = std::clamp(placed.origin.x, 0, frame.width());
    const std::int32_t y0 = std::clamp(placed.origin.y, 0, frame.height());
    const std::int32_t x1 = std::clamp(placed.origin.x + placed.size.x, 0, frame.width());
    const std::int32_t y1 = std::clamp(placed.origin.y + placed.size.y, 0, frame.height());
    if (x1 <= x0 || y1 <= y0) continue;
    std::vector<unsigned char> pixels;
    pixels.reserve(static_cast<std::size_t>((x1 - x0) * (y1 - y0) * 4));
    for (std::int32_t y = y0; y < y1; ++y) {
      // Rows are stride apart in the frame. Each pixel is 4 bytes, so a row of the patch starts x0
      // * 4 bytes in.
      const unsigned char* row = frame.data() + static_cast<std::ptrdiff_t>(y) * frame.stride() + x0 * 4;
      pixels.insert(pixels.end(), row, row + (x1 - x0) * 4);
    }
    GaugePatch& patch = patches_[i];
    if (!whole && pixels == patch.pixels) continue;
    const bool changed = pixels != patch.pixels;
    patch.pixels = std::move(pixels);
    if (!changed && !patch.png.empty()) continue;
    // The crop is encoded and base64'd once here and stored in the patch, so every waiting page is
    // sent the same text.
    render::Image crop(x1 - x0, y1 - y0, CAIRO_FORMAT_RGB24);
    render::blit(frame, {x0, y0, x1 - x0, y1 - y0}, crop, 0, 0, {0, 0, x1 - x0, y1 - y0}, PIXMAN_OP_SRC);
    patch.png = base64(render::encode_png(crop));
    patch.generation = generation;
    any = true;
  }

  // Key events since the last look, with the model's answer to each.
  const auto& events = session_->host.key_events();
  const auto& notes = session_->model.notes();
  // key_events_logged_ walks the host's events once each. The model's note at the same index, if
  // it has written one yet, is taken as that event's answer.
  for (; key_events_logged_ < events.size(); ++key_events_logged_) {
    const KeyEvent& event = events[key_events_logged_];
    const auto known = sim::find_key_event(event.id);
    key_log_.push_back({{"id", event.id},
                        {"hex", fmt::format("{:#x}", event.id)},
                        {"name", known ? std::string(known->name) : ""},
                        {"value", event.value},
                        {"answer", key_events_logged_ < notes.size() ? notes[key_events_logged_].text : ""}});
    ++key_events_total_;
    // Only the newest kKeyLogKept entries are kept, but key_events_total_ counts them all. This
    // lets changes_since tell a lagging page how many it missed.
    if (key_log_.size() > kKeyLogKept) key_log_.pop_front();
    any = true;
  }

  // variables_generation_ moves only when a value differs from the last snapshot, so pages are
  // sent the variables only then.
  nlohmann::json variables = variables_locked();
  if (variables != last_variables_) {
    last_variables_ = std::move(variables);
    variables_generation_ = generation;
    any = true;
  }
  // Pages whose cursor is older than this generation are sent the whole picture.
  if (whole) whole_generation_ = generation;
  if (any) {
    generation_ = generation;
    changed_.notify_all();
  }
}

void LivePanel::message_locked(const std::string& level, const std::string& said) {
  // One line each, on the terminal as on the page.
  std::string text = said;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  // Trailing line ends are dropped first, then inner ones become spaces: "a\nb\n" becomes "a b".
  std::replace_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
  if (options_.on_message) options_.on_message(level, text);
  messages_.push_back({{"level", level}, {"text", text}});
  ++messages_total_;
  // The same bounded log as the key events, with messages_total_ counting every message.
  if (messages_.size() > kMessagesKept) messages_.pop_front();
  ++generation_;
  changed_.notify_all();
}

nlohmann::json LivePanel::variables_locked() const {
  nlohmann::json values = nlohmann::json::object();
  for (const auto& [id, range] : variables_read(*session_->panel)) {
    (void)range;
    // JSON object keys are strings, so each id is written in decimal. The range is not used here;
    // only the ids are.
    values[std::to_string(id)] = value_json(session_->host.variables().get(id));
  }
  return values;
}

// The full frame as raw PNG bytes, not base64, for the download route.
std::string LivePanel::picture_png() {
  std::lock_guard lock(mutex_);
  return render::encode_png(session_->panel->frame());
}

// A cursor at generation 0 is a new page and is answered at once. Any other cursor waits up to the
// timeout for a newer generation. The result is nullopt on stop, or when the wait ends with
// nothing new.
std::optional<nlohmann::json> LivePanel::changes_since(StreamCursor& cursor, std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  if (cursor.generation != 0 && cursor.generation >= generation_) {
    changed_.wait_for(lock, timeout, [&] { return stopping_ || generation_ > cursor.generation; });
  }
  if (stopping_ || (cursor.generation != 0 && generation_ <= cursor.generation)) return std::nullopt;

  nlohmann::json update = {{"generation", generation_}, {"paused", paused_}, {"state_generation", state_generation_},
                           {"reloads", reloads_}};
  // The whole picture when the page has none or windows changed since;
  // then every gauge patch newer than what the page holds.
  std::uint64_t since = cursor.generation;
  if (cursor.generation == 0 || cursor.generation < whole_generation_) {
    // The whole PNG is cached by whole_generation_, so many pages catching up share one encoding.
    if (whole_png_generation_ != whole_generation_ || whole_png_.empty()) {
      whole_png_ = base64(render::encode_png(session_->panel->frame()));
      whole_png_generation_ = whole_generation_;
    }
    update["whole"] = whole_png_;
    // Only patches newer than the whole picture are added to it.
    since = whole_generation_;
  }
  nlohmann::json patches = nlohmann::json::array();
  for (std::size_t i = 0; i < patches_.size(); ++i) {
    const GaugePatch& patch = patches_[i];
    if (patch.generation <= since) continue;
    const panel::PlacedGauge& placed = session_->panel->gauges()[i];
    // The same clamp as the crop's low corner, so each patch lands where it was cut from.
    patches.push_back({{"x", std::max(0, placed.origin.x)}, {"y", std::max(0, placed.origin.y)}, {"png", patch.png}});
  }
  update["patches"] = std::move(patches);
  if (cursor.generation == 0 || variables_generation_ > cursor.generation) update["variables"] = last_variables_;

  nlohmann::json keys = nlohmann::json::array();
  // Example: total 250 with 200 kept gives first_kept 50. A cursor at 30 is told 20 were skipped
  // and is sent entries 50 to 249.
  const std::uint64_t first_kept = key_events_total_ - key_log_.size();
  if (cursor.key_events < first_kept) update["key_events_skipped"] = first_kept - cursor.key_events;
  for (std::uint64_t k = std::max(cursor.key_events, first_kept); k < key_events_total_; ++k)
    keys.push_back(key_log_[static_cast<std::size_t>(k - first_kept)]);
  update["key_events"] = std::move(keys);
  nlohmann::json messages = nlohmann::json::array();
  const std::uint64_t first_message = messages_total_ - messages_.size();
  for (std::uint64_t m = std::max(cursor.messages, first_message); m < messages_total_; ++m)
    messages.push_back(messages_[static_cast<std::size_t>(m - first_message)]);
  update["messages"] = std::move(messages);

  // The cursor moves to everything just sent, so the next call waits for newer changes.
  cursor.generation = generation_;
  cursor.key_events = key_events_total_;
  cursor.messages = messages_total_;
  return update;
}

std::optional<std::uint64_t> LivePanel::wait_for_change(std::uint64_t seen, std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  // The result is the current generation, which can still equal seen when the wait times out. It
  // is nullopt only once stopping.
  changed_.wait_for(lock, timeout, [&] { return stopping_ || generation_ > seen; });
  if (stopping_) return std::nullopt;
  return generation_;
}

void LivePanel::stop() {
  std::lock_guard lock(mutex_);
  // From now on tick is a no-op, and every waiting stream returns nullopt.
  stopping_ = true;
  changed_.notify_all();
}

std::uint64_t LivePanel::generation() const {
  std::lock_guard lock(mutex_);
  return generation_;
}

}  // namespace panelhost::serve
