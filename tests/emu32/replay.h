// Replays a recorded conformance run (tests/conformance/trace_recorder.h
// describes the lines) on one 32-bit module under one x87 control word, and
// compares every recorded outcome with the emulated one, bit for bit:
// every element's value after every update, every mouse event's outcome and
// the key events it sends, every straight callback call. Operations on the
// other module are passed over.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "machine.h"
#include "stand_in_host.h"

namespace emu32 {

using TraceLine = std::vector<std::string>;

std::vector<TraceLine> read_trace(const std::filesystem::path& path);

struct ReplayCounts {
  std::size_t cases = 0;
  std::size_t installs = 0;
  std::size_t updates = 0;
  std::size_t values = 0;         // element axes compared after updates
  std::size_t mouse_events = 0;
  std::size_t key_events = 0;
  std::size_t straight_calls = 0;
};

class Replay final : public Services {
 public:
  Replay(const std::vector<TraceLine>& trace, const Pe32Image& image, std::uint16_t control_word);
  ~Replay() override;

  void run();
  const ReplayCounts& counts() const { return counts_; }
  const std::vector<std::string>& differences() const { return differences_; }
  // The names of the cases that reached the module.
  const std::set<std::string>& cases() const { return cases_; }

 private:
  struct Instance {
    Machine* machine;
    int holders;
  };
  struct Host {
    int id;
    std::unique_ptr<StandInHost> host;
    std::vector<std::string> modules;
  };

  std::uint32_t service(Machine& machine, std::size_t slot, const std::uint32_t* arguments) override;

  bool ours(const std::string& module) const;
  void step();  // one line at the cursor
  void replay_mouse(const TraceLine& line);
  void on_key_event(const panelhost::KeyEvent& event);
  Host& host(int id);
  Gauge32* gauge(const std::string& id);
  void differ(const std::string& what);
  const TraceLine* peek() const { return cursor_ < trace_.size() ? &trace_[cursor_] : nullptr; }

  const std::vector<TraceLine>& trace_;
  const Pe32Image& image_;
  std::uint16_t control_word_;
  std::size_t cursor_ = 0;
  std::string case_name_;
  std::set<std::string> cases_;
  std::vector<std::unique_ptr<Machine>> machines_;
  std::vector<Machine*> free_machines_;
  std::map<std::string, Instance> instances_;
  std::vector<Host> hosts_;  // live hosts, newest last: the newest is the current one
  std::map<std::string, std::pair<Gauge32*, StandInHost*>> gauges_;
  std::size_t mouse_depth_ = 0;
  ReplayCounts counts_;
  std::vector<std::string> differences_;
};

}  // namespace emu32
