// Every limit README's "What panelhost guarantees about bad input" states,
// tried at its edge, which is accepted, and one past it, which is refused
// with a message that says so.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "host/panel/layout.h"
#include "tests/support/module_files.h"
#include "host/cli/options.h"
#include "host/cli/render_command.h"
#include "host/scenario/scenario.h"

namespace panelhost {
namespace {

namespace fs = std::filesystem;

// Owns a per-process folder in the temp directory: it is created on construction and removed with
// its contents on destruction. Removal errors go to an error_code, so the destructor does not
// throw. Copying is deleted, so only one object removes the folder.
class Scratch {
 public:
  Scratch() : dir_(fs::temp_directory_path() / ("panelhost_limits_" + std::to_string(::getpid()))) {
    fs::create_directories(dir_);
  }
  ~Scratch() {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  // Creates or truncates the file; the stream is a temporary, so the file is closed before the
  // path is returned.
  fs::path write(const std::string& name, const std::string& text) const {
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // Only builds the name; nothing is created, which suits outputs that another step writes.
  fs::path path(const std::string& name) const { return dir_ / name; }

 private:
  fs::path dir_;
};

// Text of exactly `bytes` bytes: `head`, then `fill` up to one byte short,
// then `tail` (one byte).
std::string sized(const std::string& head, std::size_t bytes, char fill, char tail) {
  // `bytes` must exceed head.size(). For example, a 5-byte head and bytes 10 give the head, 4 fill
  // bytes and the tail, 10 in all.
  std::string text = head;
  text.append(bytes - head.size() - 1, fill);
  text += tail;
  return text;
}

// std::stoull throws on a non-numeric string, so this serves only limits whose values are whole
// numbers.
std::size_t count(const std::string& n) { return static_cast<std::size_t>(std::stoull(n)); }

void parse_layout_text(const std::string& text) { panel::parse_layout(text, "p.cfg"); }

void parse_scenario_text(const std::string& text) { scenario::parse_scenario(text, "s.json"); }

// One limit: the input at the edge and one past it. `attempt` reads the input
// made from the value and throws what panelhost would report. A refusal
// ending in '$' must end the message.
struct Limit {
  std::string guarantee;
  std::string edge;
  std::string past;
  std::string refusal;
  std::function<void(const std::string&)> attempt;
  // When it is set, the edge must also be refused, and with this message; the 48-byte case uses it
  // because any stray text in a layout is refused, but a 48-byte line is quoted whole.
  std::string edge_message = {};  // a message the edge gives too, where every input is refused
};

bool says(const std::string& message, const std::string& expected) {
  // A trailing '$' anchors the text at the end of the message. For example, "found \"xx…x\"$"
  // passes only if nothing follows the closing quote.
  if (expected.ends_with('$')) return message.ends_with(expected.substr(0, expected.size() - 1));
  return message.find(expected) != std::string::npos;
}

TEST(GuaranteedLimits, EachIsAcceptedAtItsEdgeAndRefusedOnePast) {
  const Scratch scratch;
  const std::string window = "[Window00]\nsize_mm=10,10\n";
  const std::string x48(48, 'x');
  // One gauge with no callbacks: a million updates take a moment.
  const auto render = [&](const std::string& n) {
    panel::RenderOptions options;
    options.modules_dir = test_support::program_dir();
    options.gauge = "Velmar_Tavrin!Ejection Seat Handle";
    // "0" becomes 0 updates, which run_render must refuse.
    options.updates = count(n);
    options.out = scratch.path("updates.png");
    std::ostringstream out, warnings;
    // The out and warnings streams are local and discarded; only whether run_render throws
    // matters.
    panel::run_render(options, out, warnings);
  };
  const Limit limits[] = {
      {"a layout file of at most 16 MiB", "16777216", "16777217", "more than the 16 MiB a file may have",
       [&](const std::string& n) {
         // One window, then a "//" line padded with spaces and ended by a newline, so the file is
         // exactly n bytes.
         panel::read_layout(scratch.write("big.cfg", sized(window + "//", count(n), ' ', '\n')).string());
       }},
      {"a scenario file of at most 16 MiB", "16777216", "16777217", "more than the 16 MiB a file may have",
       [&](const std::string& n) {
         scenario::read_scenario(scratch.write("big.json", sized(R"({"events": [])", count(n), ' ', '}')));
       }},
      {"at most 64 windows", "64", "65", "more than 64 windows",
       [&](const std::string& n) {
         std::string text;
         // Windows are numbered from 00, so at n = 65 the last one is Window64.
         for (std::size_t w = 0; w < count(n); ++w) text += fmt::format("[Window{:02}]\nsize_mm=10,10\n", w);
         parse_layout_text(text);
       }},
      {"a window at most 4096 pixels wide", "4096", "4097", "size_mm 4097 is outside 1 to 4096",
       [&](const std::string& n) { parse_layout_text("[Window00]\nsize_mm=" + n + ",10\n"); }},
      {"a window at most 4096 pixels high", "4096", "4097", "size_mm 4097 is outside 1 to 4096",
       [&](const std::string& n) { parse_layout_text("[Window00]\nsize_mm=10," + n + "\n"); }},
      {"at most 32 Mi pixels in all windows", "33554432", "33554433",
       "hold 33554433 pixels in all, more than the 33554432 a panel may have",
       [&](const std::string& n) {
         std::string text = "[Window00]\nsize_mm=4096,4096\n[Window01]\nsize_mm=4096,4096\n";
         // Two 4096 by 4096 windows hold 33554432 pixels, exactly the cap, so at the edge `more`
         // is 0 and no third window is added. One past adds a window 1 wide and 1 high.
         const std::size_t more = count(n) - 2 * 4096 * 4096;
         if (more > 0) text += fmt::format("[Window02]\nsize_mm=1,{}\n", more);
         parse_layout_text(text);
       }},
      {"an event time at the last of 1,000,000 updates, at 1000 a second", "1000", "1000.001",
       "is beyond the 1000000 updates a run may make",
       [&](const std::string& t) {
         // At 1000 a second, time 1000 is update 1,000,000 and 1000.001 falls after it.
         parse_scenario_text(R"({"rate": 1000, "events": [{"at": )" + t + R"(, "set": 304, "value": 1}]})");
       }},
      // The time of update 1,000,000 at 30 a second is no double: the nearest
      // one, a hair beyond, is that update's time.
      {"an event time at the last of 1,000,000 updates, at 30 a second", "33333.333333333336", "33333.36666666667",
       "is beyond the 1000000 updates a run may make",
       [&](const std::string& t) {
         // The past value is the edge plus 1/30 of a second, one update later.
         parse_scenario_text(R"({"rate": 30, "events": [{"at": )" + t + R"(, "set": 304, "value": 1}]})");
       }},
      {"a duration ending at the last of 1,000,000 updates, at 30 a second", "33333.333333333336", "33333.36666666667",
       "is beyond the 1000000 updates a run may make",
       [&](const std::string& t) {
         const scenario::Scenario s =
             scenario::parse_scenario(R"({"rate": 30, "duration": )" + t + R"(, "events": []})", "s.json");
         // Only the edge reaches this check; one past, parse_scenario throws first.
         EXPECT_EQ(s.updates(), 1'000'001u) << "update 0 at the start, update 1,000,000 at the end";
       }},
      {"numbers within a double's range", "1.7976931348623157e308", "1.7976931348623159e308",
       "the number 1.7976931348623159e308 is beyond the range of a double",
       [&](const std::string& v) {
         // 1.7976931348623157e308 is the largest finite double; the next decimal up must be
         // refused rather than read as infinity.
         parse_scenario_text(R"({"events": [{"at": 0, "set": 304, "value": )" + v + "}]}");
       }},
      {"messages quote at most 48 bytes", x48, x48 + "x", "found \"" + x48 + "\"... (49 bytes)$",
       [&](const std::string& text) { parse_layout_text(window + text + "\n"); }, "found \"" + x48 + "\"$"},
      {"render --updates at most 1,000,000", "1000000", "1000001", "--updates must lie from 1 to 1000000", render},
      {"render --updates at least 1", "1", "0", "--updates must lie from 1 to 1000000", render},
  };
  // The edge and one past are tried in separate try blocks, so a failure at the edge still lets
  // the past case run.
  for (const Limit& limit : limits) {
    SCOPED_TRACE(limit.guarantee);
    try {
      limit.attempt(limit.edge);
      EXPECT_TRUE(limit.edge_message.empty()) << "the edge gives no message";
    } catch (const std::exception& error) {
      if (limit.edge_message.empty())
        ADD_FAILURE() << "the edge " << limit.edge.substr(0, 60) << " is refused: " << error.what();
      else
        EXPECT_TRUE(says(error.what(), limit.edge_message)) << error.what();
    }
    try {
      limit.attempt(limit.past);
      ADD_FAILURE() << "one past the edge, " << limit.past.substr(0, 60) << ", is accepted";
    } catch (const std::exception& error) {
      // On a mismatch, the expected and actual messages are printed one above the other.
      EXPECT_TRUE(says(error.what(), limit.refusal)) << "expected: " << limit.refusal << "\n     got: " << error.what();
    }
  }
}

}  // namespace
}  // namespace panelhost
