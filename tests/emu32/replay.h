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
#include <string_view>
#include <vector>

#include "tests/emu32/machine.h"
#include "tests/emu32/stand_in_host.h"

namespace emu32 {

// A recorded run: the file's text and where each line starts. Lines are
// split into words when they are replayed.
class Trace {
 public:
  explicit Trace(const std::filesystem::path& path);
  std::size_t size() const { return lines_.size(); }
  std::string_view line(std::size_t index) const { return lines_[index]; }

 private:
  std::string text_;
  std::vector<std::string_view> lines_;
};

// A line's words; a case line is "case" and the case's name.
using TraceLine = std::vector<std::string_view>;
TraceLine words(std::string_view line);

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
  Replay(const Trace& trace, const Pe32Image& image, std::uint16_t control_word);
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

  bool ours(std::string_view module) const;
  void count_case();  // the current case reached the module
  void step();  // one line at the cursor
  void replay_mouse(const TraceLine& line);
  void on_key_event(const panelhost::KeyEvent& event);
  Host& host(int id);
  Gauge32* gauge(int id);
  void differ(const std::string& what);
  // The first word of the line at the cursor; empty at the end.
  std::string_view next_op() const;

  const Trace& trace_;
  const Pe32Image& image_;
  std::string stem_;  // the module's file name without ".gau"
  std::uint16_t control_word_;
  std::size_t cursor_ = 0;
  std::string case_name_;
  bool case_counted_ = false;
  std::set<std::string> cases_;
  std::vector<std::unique_ptr<Machine>> machines_;
  std::vector<Machine*> free_machines_;
  std::map<std::string, Instance, std::less<>> instances_;
  std::vector<Host> hosts_;  // live hosts, newest last: the newest is the current one
  std::map<int, std::pair<Gauge32*, StandInHost*>> gauges_;  // by the trace's gauge id
  std::size_t mouse_depth_ = 0;
  ReplayCounts counts_;
  std::vector<std::string> differences_;
};

}  // namespace emu32
