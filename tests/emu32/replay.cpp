#include "replay.h"

#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace emu32 {
namespace {

std::uint64_t hex64(const std::string& text) { return std::stoull(text, nullptr, 16); }

std::string hex(std::uint64_t bits) {
  char text[19];
  std::snprintf(text, sizeof text, "0x%016" PRIx64, bits);
  return text;
}

// The module file a trace's module name stands for: a fresh copy is named
// after its original with "_fresh_" and a number.
std::string file_stem(const std::string& module) { return module.substr(0, module.find("_fresh_")); }

}  // namespace

std::vector<TraceLine> read_trace(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error(path.string() + ": cannot read the conformance trace");
  std::vector<TraceLine> lines;
  std::string text;
  while (std::getline(in, text)) {
    TraceLine line;
    if (text.rfind("case ", 0) == 0) {
      line = {"case", text.substr(5)};
    } else {
      std::istringstream words(text);
      for (std::string word; words >> word;) line.push_back(word);
    }
    if (!line.empty()) lines.push_back(std::move(line));
  }
  return lines;
}

Replay::Replay(const std::vector<TraceLine>& trace, const Pe32Image& image, std::uint16_t control_word)
    : trace_(trace), image_(image), control_word_(control_word) {}

Replay::~Replay() = default;

void Replay::run() {
  while (cursor_ < trace_.size()) step();
  counts_.cases = cases_.size();
}

bool Replay::ours(const std::string& module) const { return file_stem(module) == image_.path.stem().string(); }

void Replay::differ(const std::string& what) { differences_.push_back(case_name_ + ": " + what); }

Replay::Host& Replay::host(int id) {
  for (Host& live : hosts_)
    if (live.id == id) return live;
  throw EmulationError("the trace names host " + std::to_string(id) + ", which is not alive");
}

Gauge32* Replay::gauge(const std::string& id) {
  const auto found = gauges_.find(id);
  return found == gauges_.end() ? nullptr : found->second.first;
}

// The module reaches the newest live host, as it reaches panelhost's current one.
std::uint32_t Replay::service(Machine& machine, std::size_t slot, const std::uint32_t* arguments) {
  if (hosts_.empty()) return 0;
  return hosts_.back().host->service(machine, slot, arguments);
}

void Replay::step() {
  const TraceLine& line = trace_[cursor_++];
  const std::string& op = line[0];
  try {
    if (op == "case") {
      case_name_ = line.at(1);
    } else if (op == "host") {
      Host live{std::stoi(line.at(1)), std::make_unique<StandInHost>(), {}};
      live.host->on_key_event = [this](const panelhost::KeyEvent& event) { on_key_event(event); };
      hosts_.push_back(std::move(live));
    } else if (op == "end") {
      const int id = std::stoi(line.at(1));
      for (const std::string& module : host(id).modules) {
        Instance& instance = instances_.at(module);
        if (--instance.holders == 0) {
          free_machines_.push_back(instance.machine);
          instances_.erase(module);
        }
      }
      std::erase_if(gauges_, [&](const auto& entry) { return entry.second.second == host(id).host.get(); });
      std::erase_if(hosts_, [&](const Host& live) { return live.id == id; });
    } else if (op == "load") {
      const std::string& module = line.at(2);
      if (!ours(module)) return;
      Host& owner = host(std::stoi(line.at(1)));
      auto found = instances_.find(module);
      if (found == instances_.end()) {
        // A module no host holds is loaded afresh, its data as in the file.
        Machine* machine = nullptr;
        if (free_machines_.empty()) {
          machine = machines_.emplace_back(std::make_unique<Machine>(image_, *this)).get();
        } else {
          machine = free_machines_.back();
          free_machines_.pop_back();
          machine->reset_data();
        }
        machine->set_control_word(control_word_);
        found = instances_.emplace(module, Instance{machine, 0}).first;
      }
      ++found->second.holders;
      owner.modules.push_back(module);
      owner.host->load(*found->second.machine);
    } else if (op == "var") {
      panelhost::HostVariables& variables = host(std::stoi(line.at(1))).host->variables();
      const auto token = static_cast<std::uint32_t>(std::stoul(line.at(2)));
      if (line.at(3) == "u")
        variables.set_u32(token, static_cast<std::uint32_t>(std::stoul(line.at(4))));
      else
        variables.set_f64(token, std::bit_cast<double>(hex64(line.at(4))));
    } else if (op == "install") {
      if (!ours(line.at(3))) return;
      cases_.insert(case_name_);
      ++counts_.installs;
      StandInHost& owner = *host(std::stoi(line.at(1))).host;
      Gauge32& installed = owner.install(*instances_.at(line.at(3)).machine, std::stoul(line.at(4)));
      gauges_[line.at(2)] = {&installed, &owner};
    } else if (op == "remove") {
      const auto found = gauges_.find(line.at(1));
      if (found == gauges_.end()) return;
      found->second.second->remove(*found->second.first);
      gauges_.erase(found);
    } else if (op == "update") {
      Gauge32* target = gauge(line.at(1));
      if (!target) return;
      cases_.insert(case_name_);
      ++counts_.updates;
      gauges_[line.at(1)].second->update(*target);
      if (line.size() - 2 != target->elements.size()) {
        differ("gauge \"" + target->name + "\": " + std::to_string(target->elements.size()) + " elements, recorded " +
               std::to_string(line.size() - 2));
        return;
      }
      for (std::size_t index = 0; index < target->elements.size(); ++index) {
        std::istringstream axes(line[2 + index]);
        std::size_t axis = 0;
        for (std::string bits; std::getline(axes, bits, ',');) {
          if (bits == "-") continue;
          ++counts_.values;
          const std::uint64_t expected = hex64(bits);
          if (axis >= target->axes[index] || target->values[index][axis] != expected)
            differ("gauge \"" + target->name + "\", update, element " + std::to_string(index) + " axis " +
                   std::to_string(axis) + ": expected " + hex(expected) + ", got " +
                   (axis < target->axes[index] ? hex(target->values[index][axis]) : "no such axis"));
          ++axis;
        }
      }
    } else if (op == "mouse") {
      replay_mouse(line);
    } else if (op == "call") {
      Gauge32* target = gauge(line.at(1));
      if (!target) return;
      cases_.insert(case_name_);
      ++counts_.straight_calls;
      const std::uint64_t input = hex64(line.at(4));
      const std::uint64_t expected = hex64(line.at(5));
      const std::uint64_t got = gauges_[line.at(1)].second->call_axis(*target, std::stoul(line.at(2)),
                                                                       std::stoul(line.at(3)), input);
      if (got != expected)
        differ("gauge \"" + target->name + "\", callback of element " + line.at(2) + " axis " + line.at(3) +
               " called with " + hex(input) + ": expected " + hex(expected) + ", got " + hex(got));
    }
    // "key" outside a mouse event: a handler the case called straight.
  } catch (const std::exception& error) {
    differ(std::string(op) + ": " + error.what());
  }
}

void Replay::replay_mouse(const TraceLine& line) {
  Gauge32* target = gauge(line.at(1));
  if (!target) {
    // Another module's event: pass over it and whatever happened within it.
    while (cursor_ < trace_.size() && trace_[cursor_][0] != "mouse_end") ++cursor_;
    ++cursor_;
    return;
  }
  cases_.insert(case_name_);
  ++counts_.mouse_events;
  StandInHost& owner = *gauges_[line.at(1)].second;
  const PIXPOINT point{std::stoi(line.at(2)), std::stoi(line.at(3))};
  const auto flags = static_cast<FLAGS32>(std::stoul(line.at(4), nullptr, 16));
  // The gauge's size record as the case left it (cases may change it).
  if (const Address record = target->size_record()) {
    const std::int32_t size[2] = {std::stoi(line.at(5)), std::stoi(line.at(6))};
    target->machine->write(record, size, sizeof size);
  }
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
  while (peek() && (*peek())[0] != "mouse_end") {
    if ((*peek())[0] == "key") differ("gauge \"" + target->name + "\": a recorded key event was not sent");
    ++cursor_;
  }
  if (!peek()) return differ("the trace ends inside a mouse event");
  const TraceLine end = trace_[cursor_++];
  std::vector<std::string> got{"mouse_end", line.at(1), outcome.handled ? "1" : "0", std::to_string(outcome.row),
                               std::to_string(outcome.result), "K"};
  for (const auto& event : outcome.key_events) {
    got.push_back(std::to_string(event.id));
    got.push_back(std::to_string(event.value));
  }
  got.push_back("T");
  for (const auto& toggle : outcome.window_toggles) {
    got.push_back(std::to_string(toggle.window_id));
    got.push_back(toggle.open_after ? "1" : "0");
  }
  if (got != end) {
    const auto join = [](const std::vector<std::string>& words) {
      std::string text;
      for (const auto& word : words) text += (text.empty() ? "" : " ") + word;
      return text;
    };
    differ("gauge \"" + target->name + "\", mouse at " + line.at(2) + "," + line.at(3) + " flags " + line.at(4) +
           ": expected \"" + join(end) + "\", got \"" + join(got) + "\"");
  }
}

// A key event the module sends while a mouse event is replayed: it must be
// the next one recorded; then whatever the case did on hearing it (an
// update from its own listener) is replayed here, inside the handler.
void Replay::on_key_event(const panelhost::KeyEvent& event) {
  ++counts_.key_events;
  if (mouse_depth_ == 0) return;
  const TraceLine* next = peek();
  if (!next || (*next)[0] != "key") return differ("an unrecorded key event " + std::to_string(event.id));
  if (std::stoul((*next)[1]) != event.id || std::stoul((*next)[2]) != event.value)
    differ("key event " + std::to_string(event.id) + " " + std::to_string(event.value) + ", recorded " +
           (*next)[1] + " " + (*next)[2]);
  ++cursor_;
  while (peek() && (*peek())[0] != "key" && (*peek())[0] != "mouse_end") step();
}

}  // namespace emu32
