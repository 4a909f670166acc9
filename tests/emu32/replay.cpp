/*
 * Replays a trace one line at a time, choosing what to do by each line's first word. The trace is
 * read whole, and its non-empty lines are kept as views into the text. Hosts are kept newest last,
 * and each runs the module as a StandInHost. A module loaded by several hosts shares one Machine,
 * counted by holders; machines whose last holder ended wait in a free list and are reset when
 * reused. A mouse event runs nested: key events the module sends during the handler come back
 * through on_key_event, which checks them against the recorded key lines and steps through what
 * followed them. Every mismatch, and every exception inside a step, becomes a difference prefixed
 * with the case name.
 */
#include "tests/emu32/replay.h"

#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <fstream>

namespace emu32 {
namespace {

// A number of the trace; a malformed one is an error of the trace.
template <typename Number = int>
Number number(std::string_view text, int base = 10) {
  // from_chars must consume the whole text: "12x" parses 12 but leaves "x", and an empty word
  // parses nothing, so both throw.
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (error != std::errc{} || end != text.data() + text.size())
    throw std::runtime_error("the trace has a malformed number \"" + std::string(text) + "\"");
  return value;
}

// A 64-bit pattern written as bare hex digits without "0x", used for doubles and element values so
// that they compare bit for bit.
std::uint64_t bits(std::string_view text) { return number<std::uint64_t>(text, 16); }

std::string hex(std::uint64_t value) {
  // Room for "0x", sixteen zero-padded digits and the terminating NUL.
  char text[19];
  std::snprintf(text, sizeof text, "0x%016" PRIx64, value);
  return text;
}

// The module file a trace's module name stands for: a fresh copy is named
// after its original with "_fresh_" and a number.
std::string_view file_stem(std::string_view module) { return module.substr(0, module.find("_fresh_")); }

// Joins the words with single spaces, with none leading or trailing; no words give an empty
// string.
std::string join(const std::vector<std::string>& words) {
  std::string text;
  for (const auto& word : words) text += (text.empty() ? "" : " ") + word;
  return text;
}

}  // namespace

// Opened in binary, so the bytes are kept exactly as written. lines_ holds views into text_, so
// text_ is sized and filled before the split and never changes after it.
Trace::Trace(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path.string() + ": cannot read the conformance trace");
  text_.resize(std::filesystem::file_size(path));
  in.read(text_.data(), static_cast<std::streamsize>(text_.size()));
  // Shrinks to what was actually read, in case the read returned fewer bytes than file_size
  // reported.
  text_.resize(static_cast<std::size_t>(in.gcount()));
  for (std::size_t start = 0; start < text_.size();) {
    std::size_t end = text_.find('\n', start);
    if (end == std::string::npos) end = text_.size();
    // Empty lines are dropped; a last line with no newline is still kept.
    if (end > start) lines_.emplace_back(text_.data() + start, end - start);
    start = end + 1;
  }
}

TraceLine words(std::string_view line) {
  // A case line keeps its name whole, spaces included: "case a b" gives {"case", "a b"}.
  if (line.starts_with("case ")) return {line.substr(0, 4), line.substr(5)};
  TraceLine result;
  result.reserve(16);
  for (std::size_t start = 0; start < line.size();) {
    std::size_t end = line.find(' ', start);
    if (end == std::string_view::npos) end = line.size();
    // A run of spaces produces no empty words.
    if (end > start) result.push_back(line.substr(start, end - start));
    start = end + 1;
  }
  return result;
}

Replay::Replay(const Trace& trace, const Pe32Image& image, std::uint16_t control_word)
    : trace_(trace), image_(image), stem_(image.path.stem().string()), control_word_(control_word) {}

Replay::~Replay() = default;

void Replay::run() {
  while (cursor_ < trace_.size()) step();
  // Counted from the set, so a case name that appears again is counted once.
  counts_.cases = cases_.size();
}

// For example "foo_fresh_3" and "foo" both give "foo"; a name without "_fresh_" is compared whole,
// because find returns npos.
bool Replay::ours(std::string_view module) const { return file_stem(module) == stem_; }

void Replay::count_case() {
  // Marks the current case at most once per case line.
  if (case_counted_) return;
  case_counted_ = true;
  cases_.insert(case_name_);
}

void Replay::differ(const std::string& what) { differences_.push_back(case_name_ + ": " + what); }

std::string_view Replay::next_op() const {
  if (cursor_ >= trace_.size()) return {};
  const std::string_view line = trace_.line(cursor_);
  // With no space in the line, the whole line is its op.
  return line.substr(0, line.find(' '));
}

Replay::Host& Replay::host(int id) {
  for (Host& live : hosts_)
    if (live.id == id) return live;
  // Thrown into step, whose catch turns it into a difference.
  throw EmulationError("the trace names host " + std::to_string(id) + ", which is not alive");
}

Gauge32* Replay::gauge(int id) {
  const auto found = gauges_.find(id);
  // Null for ids never installed, already removed, or installed by the other module.
  return found == gauges_.end() ? nullptr : found->second.first;
}

// The module reaches the newest live host, as it reaches panelhost's current one.
std::uint32_t Replay::service(Machine& machine, std::size_t slot, const std::uint32_t* arguments) {
  // With no host alive, the service returns 0.
  if (hosts_.empty()) return 0;
  return hosts_.back().host->service(machine, slot, arguments);
}

void Replay::step() {
  // The cursor moves past this line before the line is handled, so nested steps from on_key_event
  // and the skipping in replay_mouse continue after it.
  const TraceLine line = words(trace_.line(cursor_++));
  const std::string_view op = line.at(0);
  try {
    if (op == "case") {
      case_name_ = line.at(1);
      case_counted_ = false;
    } else if (op == "host") {
      // "host <id>": a new host that is also the newest, so module services go to it from now on.
      Host live{number(line.at(1)), std::make_unique<StandInHost>(), {}};
      live.host->on_key_event = [this](const panelhost::KeyEvent& event) { on_key_event(event); };
      hosts_.push_back(std::move(live));
    } else if (op == "end") {
      // "end <id>": each module the host loaded loses one holder. A module whose count reaches
      // zero gives its machine back to the free list.
      Host& ending = host(number(line.at(1)));
      for (const std::string& module : ending.modules) {
        const auto instance = instances_.find(module);
        if (--instance->second.holders == 0) {
          free_machines_.push_back(instance->second.machine);
          instances_.erase(instance);
        }
      }
      const StandInHost* gone = ending.host.get();
      // The host's gauges are dropped from gauges_ before the host is destroyed, since gauges_
      // holds raw pointers into it.
      std::erase_if(gauges_, [&](const auto& entry) { return entry.second.second == gone; });
      std::erase_if(hosts_, [&](const Host& live) { return live.host.get() == gone; });
    } else if (op == "load") {
      // "load <host> <module>": only modules whose file stem matches this image are run.
      const std::string_view module = line.at(2);
      if (!ours(module)) return;
      Host& owner = host(number(line.at(1)));
      auto found = instances_.find(module);
      if (found == instances_.end()) {
        // A module no host holds is loaded afresh, its data as in the file.
        Machine* machine = nullptr;
        if (free_machines_.empty()) {
          machine = machines_.emplace_back(std::make_unique<Machine>(image_, *this)).get();
        } else {
          machine = free_machines_.back();
          free_machines_.pop_back();
          // A recycled machine has its data put back as in the file, so no state carries over from
          // the instance that ended.
          machine->reset_data();
        }
        // Set on every load, whether the machine is new or recycled.
        machine->set_control_word(control_word_);
        found = instances_.emplace(std::string(module), Instance{machine, 0}).first;
      }
      // A host that loads the same module twice holds it twice, and its end releases it twice.
      ++found->second.holders;
      owner.modules.emplace_back(module);
      owner.host->load(*found->second.machine);
    } else if (op == "var") {
      // "var <host> <token> u <decimal>" sets an unsigned value; any other type word takes the
      // value as a double's hex bit pattern.
      panelhost::HostVariables& variables = host(number(line.at(1))).host->variables();
      const auto token = number<std::uint32_t>(line.at(2));
      if (line.at(3) == "u")
        variables.set_u32(token, number<std::uint32_t>(line.at(4)));
      else
        variables.set_f64(token, std::bit_cast<double>(bits(line.at(4))));
    } else if (op == "install") {
      // "install <host> <gauge id> <module> <table position>".
      if (!ours(line.at(3))) return;
      count_case();
      ++counts_.installs;
      StandInHost& owner = *host(number(line.at(1))).host;
      Gauge32& installed = owner.install(*instances_.find(line.at(3))->second.machine, number<std::size_t>(line.at(4)));
      // A repeated trace gauge id replaces the earlier entry.
      gauges_[number(line.at(2))] = {&installed, &owner};
    } else if (op == "remove") {
      const auto found = gauges_.find(number(line.at(1)));
      // A remove for a gauge that is not tracked here belongs to the other module and is ignored.
      if (found == gauges_.end()) return;
      found->second.second->remove(*found->second.first);
      gauges_.erase(found);
    } else if (op == "update") {
      // "update <id>" followed by one word per element in tree order: "-" skips an element,
      // otherwise the word lists hex values for the element's axes, separated by commas.
      const int id = number(line.at(1));
      Gauge32* target = gauge(id);
      if (!target) return;
      count_case();
      ++counts_.updates;
      gauges_[id].second->update(*target);
      // The two leading words are the op and the gauge id, so the rest must be one word per
      // element.
      if (line.size() - 2 != target->elements.size())
        return differ("gauge \"" + target->name + "\": " + std::to_string(target->elements.size()) +
                      " elements, recorded " + std::to_string(line.size() - 2));
      for (std::size_t index = 0; index < target->elements.size(); ++index) {
        if (line[2 + index] == "-") continue;
        std::string_view rest = line[2 + index];
        for (std::size_t axis = 0; !rest.empty(); ++axis) {
          const std::size_t comma = rest.find(',');
          const std::uint64_t expected = bits(rest.substr(0, comma));
          rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
          ++counts_.values;
          // A recorded axis beyond the element's count is reported as "no such axis"; recording
          // fewer axes than the element has is not a difference.
          if (axis >= target->axes[index] || target->values[index][axis] != expected)
            differ("gauge \"" + target->name + "\", update, element " + std::to_string(index) + " axis " +
                   std::to_string(axis) + ": expected " + hex(expected) + ", got " +
                   (axis < target->axes[index] ? hex(target->values[index][axis]) : "no such axis"));
        }
      }
    } else if (op == "mouse") {
      replay_mouse(line);
    } else if (op == "call") {
      // "call <id> <element> <axis> <input bits> <expected bits>": one callback run directly on
      // its own input.
      const int id = number(line.at(1));
      Gauge32* target = gauge(id);
      if (!target) return;
      count_case();
      ++counts_.straight_calls;
      const std::uint64_t input = bits(line.at(4));
      const std::uint64_t expected = bits(line.at(5));
      const std::uint64_t got = gauges_[id].second->call_axis(*target, number<std::size_t>(line.at(2)),
                                                              number<std::size_t>(line.at(3)), input);
      if (got != expected)
        differ("gauge \"" + target->name + "\", callback of element " + std::string(line.at(2)) + " axis " +
               std::string(line.at(3)) + " called with " + hex(input) + ": expected " + hex(expected) + ", got " +
               hex(got));
    }
    // "key" outside a mouse event: a handler the case called straight.
  } catch (const std::exception& error) {
    // The op is named in the difference, and the replay goes on with the next line.
    differ(std::string(op) + ": " + error.what());
  }
}

void Replay::replay_mouse(const TraceLine& line) {
  // "mouse <id> <x> <y> <flags in hex> <width> <height>".
  const int id = number(line.at(1));
  Gauge32* target = gauge(id);
  if (!target) {
    // Another module's event: pass over it and whatever happened within it.
    while (cursor_ < trace_.size() && next_op() != "mouse_end") ++cursor_;
    ++cursor_;
    return;
  }
  count_case();
  ++counts_.mouse_events;
  StandInHost& owner = *gauges_[id].second;
  const PIXPOINT point{number<std::int32_t>(line.at(2)), number<std::int32_t>(line.at(3))};
  const auto flags = number<FLAGS32>(line.at(4), 16);
  // The gauge's size record as the case left it (cases may change it).
  if (const Address record = target->size_record()) {
    const std::int32_t size[2] = {number<std::int32_t>(line.at(5)), number<std::int32_t>(line.at(6))};
    // Writes the recorded width and height into the root image record before the handler runs.
    target->machine->write(record, size, sizeof size);
  }
  // While this is non-zero, on_key_event checks and replays key events. It is restored before an
  // exception goes on to step.
  ++mouse_depth_;
  MouseResult32 outcome;
  try {
    outcome = owner.mouse(*target, point, flags);
  } catch (...) {
    --mouse_depth_;
    throw;
  }
  --mouse_depth_;
  // Key events the module did not send, and what the case did after them.
  while (cursor_ < trace_.size() && next_op() != "mouse_end") {
    // Lines left before mouse_end were not consumed by on_key_event, so a key line among them is
    // one the module never sent.
    if (next_op() == "key") differ("gauge \"" + target->name + "\": a recorded key event was not sent");
    ++cursor_;
  }
  if (cursor_ == trace_.size()) return differ("the trace ends inside a mouse event");
  // Compared word for word against "mouse_end <id> <handled> <row> <result> K <id value>... T
  // <window open>...", built in the same order.
  const TraceLine recorded = words(trace_.line(cursor_++));
  std::vector<std::string> expected(recorded.begin(), recorded.end());
  std::vector<std::string> got{"mouse_end", std::string(line.at(1)), outcome.handled ? "1" : "0",
                               std::to_string(outcome.row), std::to_string(outcome.result), "K"};
  for (const auto& event : outcome.key_events) {
    got.push_back(std::to_string(event.id));
    got.push_back(std::to_string(event.value));
  }
  got.push_back("T");
  for (const auto& toggle : outcome.window_toggles) {
    got.push_back(std::to_string(toggle.window_id));
    got.push_back(toggle.open_after ? "1" : "0");
  }
  if (got != expected)
    differ("gauge \"" + target->name + "\", mouse at " + std::string(line.at(2)) + "," + std::string(line.at(3)) +
           " flags " + std::string(line.at(4)) + ": expected \"" + join(expected) + "\", got \"" + join(got) + "\"");
}

// A key event the module sends while a mouse event is replayed: it must be
// the next one recorded; then whatever the case did on hearing it (an
// update from its own listener) is replayed here, inside the handler.
void Replay::on_key_event(const panelhost::KeyEvent& event) {
  // Counted even when the key event is not checked.
  ++counts_.key_events;
  // Key events outside a mouse event, for example from an update, are not compared.
  if (mouse_depth_ == 0) return;
  if (next_op() != "key") return differ("an unrecorded key event " + std::to_string(event.id));
  const TraceLine recorded = words(trace_.line(cursor_++));
  if (number<std::uint32_t>(recorded.at(1)) != event.id || number<std::uint32_t>(recorded.at(2)) != event.value)
    differ("key event " + std::to_string(event.id) + " " + std::to_string(event.value) + ", recorded " +
           std::string(recorded.at(1)) + " " + std::string(recorded.at(2)));
  while (cursor_ < trace_.size() && next_op() != "key" && next_op() != "mouse_end") step();
}

}  // namespace emu32
