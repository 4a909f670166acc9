// Scenario files: what they hold, the errors their authors meet, and a run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

#include <fmt/format.h>

#include <cmath>

#include "gauges/flight/clock.h"
#include "tests/support/module_files.h"
#include "host/panel/panel.h"
#include "host/scenario/player.h"
#include "host/scenario/scenario.h"

namespace panelhost::scenario {
namespace {


// One event of each kind, plus names in place of numbers. Each event's fields become a typed
// action in `events`, in file order.
TEST(Scenario, ReadsEveryKindOfEvent) {
  // The second argument is the file name used in error messages.
  const Scenario scenario = parse_scenario(R"({
    "name": "hop", "rate": 10, "frames": [0.5],
    "events": [
      {"at": 0, "set": 304, "value": 250},
      {"at": 0, "set": 307, "value": 2},
      {"at": 0, "set": 364, "int": 1},
      {"at": 0, "set": 61, "value": "-inf"},
      {"from": 0.5, "to": 2, "ramp": 61, "start": 0, "end": 486},
      {"at": 1, "click": "Velmar_Tavrin!Fuel Tank Switch", "x": 20, "y": 60, "flags": ["left", "drag"]},
      {"at": 1, "click": "Velmar_Tavrin!Fuel Tank Switch", "x": 20, "y": 60, "flags": 2147483648},
      {"at": 1.5, "drag": "quadrant!Engine Controls", "from": [10, 200], "to": [10, 0], "seconds": 0.5},
      {"at": 3, "toggle_window": 50},
      {"at": 3, "key": "0x101A5", "value": 7},
      {"at": 3, "fail": 20},
      {"at": 3, "repair": "0x14"},
      {"at": 3, "set": "fuel tank selection", "value": 1},
      {"from": 3, "to": 4, "ramp": "airspeed", "start": 0, "end": 1},
      {"at": 4, "key": "fuel selector: left tank"}
    ]})",
                                           "s.json");
  EXPECT_EQ(scenario.name, "hop");
  EXPECT_EQ(scenario.rate, 10.0);
  EXPECT_EQ(scenario.duration, 5.0);  // a second after the last event
  // 5 s at 10 updates per second, plus the update at time 0, gives 51.
  EXPECT_EQ(scenario.updates(), 51u);
  ASSERT_EQ(scenario.events.size(), 15u);
  // HostValue here is float-coded, holding 250 as a double, because 304 is not integer-coded.
  const auto& fuel = std::get<SetAction>(scenario.events[0].action);
  EXPECT_EQ(fuel.variable, 304u);
  EXPECT_EQ(fuel.value, (HostValue{false, 250.0, 0}));
  // 307 is integer-coded by the simulator: its value becomes an integer.
  EXPECT_EQ(std::get<SetAction>(scenario.events[1].action).value, (HostValue{true, 0.0, 2}));
  // The "int" key always gives an integer-coded value.
  EXPECT_EQ(std::get<SetAction>(scenario.events[2].action).value, (HostValue{true, 0.0, 1}));
  // The string "-inf" is accepted for a set and becomes negative infinity.
  EXPECT_EQ(std::get<SetAction>(scenario.events[3].action).value.f64, -std::numeric_limits<double>::infinity());
  const auto& ramp = std::get<RampAction>(scenario.events[4].action);
  // A ramp's "from" becomes the event's time and "to" becomes `until`.
  EXPECT_EQ(scenario.events[4].at, 0.5);
  EXPECT_EQ(ramp.until, 2.0);
  EXPECT_EQ(ramp.end, 486.0);
  // A list of flag names is ORed together.
  EXPECT_EQ(std::get<ClickAction>(scenario.events[5].action).flags, MOUSE_LEFTSINGLE | MOUSE_LEFTDRAG);
  // A number given for flags is taken as the bits as they stand; this one must equal
  // MOUSE_RIGHTSINGLE.
  EXPECT_EQ(std::get<ClickAction>(scenario.events[6].action).flags, MOUSE_RIGHTSINGLE);
  const auto& drag = std::get<DragAction>(scenario.events[7].action);
  EXPECT_EQ(drag.to.y, 0);
  EXPECT_EQ(drag.seconds, 0.5);
  EXPECT_EQ(std::get<WindowAction>(scenario.events[8].action).window, 50u);
  // A key event given as a hex string.
  EXPECT_EQ(std::get<KeyAction>(scenario.events[9].action).event, 0x101A5u);
  EXPECT_EQ(std::get<KeyAction>(scenario.events[9].action).value, 7u);
  // "fail" and "repair" both become a FailAction; `in_force` tells them apart. "0x14" is hex for
  // 20, so the repair names the same key.
  EXPECT_EQ(std::get<FailAction>(scenario.events[10].action).key, 20u);
  EXPECT_TRUE(std::get<FailAction>(scenario.events[10].action).in_force);
  EXPECT_EQ(std::get<FailAction>(scenario.events[11].action).key, 20u);
  EXPECT_FALSE(std::get<FailAction>(scenario.events[11].action).in_force);
  // Variables and key events by their catalogue names, coded as by number.
  EXPECT_EQ(std::get<SetAction>(scenario.events[12].action).variable, 307u);
  // By name, the selector resolves to 307; being integer-coded, its value 1 becomes an integer.
  EXPECT_EQ(std::get<SetAction>(scenario.events[12].action).value, (HostValue{true, 0.0, 1}));
  EXPECT_EQ(std::get<RampAction>(scenario.events[13].action).variable, 61u);
  // With no "value", a key event's value is 0.
  EXPECT_EQ(std::get<KeyAction>(scenario.events[14].action).event, 0x101A5u);
  EXPECT_EQ(std::get<KeyAction>(scenario.events[14].action).value, 0u);
}

// Parsing `json` fails with a message that begins with `message`.
void expect_refused(const std::string& json, const std::string& message) {
  // Prefix matching lets a case give only the start of a long message.
  try {
    parse_scenario(json, "s.json");
    // Reaching this line means the JSON was accepted.
    ADD_FAILURE() << "no error for " << json;
  } catch (const ScenarioError& error) {
    EXPECT_TRUE(std::string(error.what()).starts_with(message)) << "expected: " << message << "\n     got: " << error.what();
  }
}

// Each message has the form "file:line:column: $.path: problem", and the column is where the value
// at fault begins. In `{"events": [{"at": 0, "set": 999`, the 999 starts at column 30. Unknown
// numbers are echoed in hex as well, as in 999 (0x3e7).
TEST(Scenario, ErrorsNameTheJsonPathAndTheProblem) {
  const struct {
    const char* json;
    const char* message;
  } cases[] = {
      {R"({"events": [)", "s.json:1:13: not valid JSON: syntax error while parsing value"},
      {R"([])", "s.json:1:1: $: a scenario is a JSON object"},
      {R"({})", "s.json:1:1: $: \"events\" is missing"},
      {R"({"events": [], "speed": 2})", "s.json:1:25: $.speed: unknown key"},
      {R"({"events": [{"at": 0, "set": 999, "value": 1}]})", "s.json:1:30: $.events[0].set: unknown host variable 999 (0x3e7)"},
      {R"({"events": [{"at": 0, "set": "fuel", "value": 1}]})", "s.json:1:30: $.events[0].set: unknown host variable \"fuel\""},
      {R"({"events": [{"at": 0, "key": "eject"}]})", "s.json:1:30: $.events[0].key: unknown key event \"eject\""},
      // A misspelt name gets the nearest ones, a mistyped number the nearest numbers.
      {R"({"events": [{"at": 0, "set": "airsped", "value": 1}]})",
       "s.json:1:30: $.events[0].set: unknown host variable \"airsped\" (did you mean 'airspeed'?)"},
      {R"({"events": [{"at": 0, "set": 3044, "value": 1}]})",
       "s.json:1:30: $.events[0].set: unknown host variable 3044 (0xbe4): did you mean '304 (fuel left tank)'?"},
      {R"({"events": [{"from": 0, "to": 1, "ramp": "Fuel Left Tnak", "start": 0, "end": 1}]})",
       "s.json:1:42: $.events[0].ramp: unknown host variable \"Fuel Left Tnak\" (did you mean 'fuel left tank'?)"},
      {R"({"events": [{"at": 0, "key": "fuel selector: left"}]})",
       "s.json:1:30: $.events[0].key: unknown key event \"fuel selector: left\" (did you mean 'fuel selector: off' or "
       "'fuel selector: left tank'?)"},
      {R"({"events": [{"at": 0, "set": 304}]})", "s.json:1:13: $.events[0]: give the new value as \"value\" or as \"int\""},
      {R"({"events": [{"at": 0, "set": 304, "value": "lots"}]})", "s.json:1:44: $.events[0].value: expected a number"},
      {R"({"events": [{"at": 0, "set": 307, "value": 2.5}]})",
       "s.json:1:44: $.events[0].value: host variable 307 is integer-coded: expected a whole number, found 2.5"},
      {R"({"events": [{"at": 0, "set": 304, "int": -1}]})", "s.json:1:42: $.events[0].int: expected a whole number"},
      {R"({"events": [{"at": -1, "set": 304, "value": 1}]})", "s.json:1:20: $.events[0].at: a time of -1 s is before the start"},
      {R"({"events": [{"at": 2, "set": 304, "value": 1}, {"at": 1, "set": 304, "value": 2}]})",
       "s.json:1:48: $.events[1]: starts at 1 s, before the event before it (2 s): events must be in time order"},
      {R"({"events": [{"from": 2, "to": 1, "ramp": 61, "start": 0, "end": 1}]})",
       "s.json:1:31: $.events[0].to: a ramp must end at or after its start"},
      {R"({"events": [{"from": 0, "to": 1, "ramp": 307, "start": 0, "end": 3}]})",
       "s.json:1:42: $.events[0].ramp: host variable 307 is integer-coded and cannot be ramped"},
      {R"({"events": [{"from": 0, "to": 1, "ramp": 61, "start": 0, "end": "nan"}]})",
       "s.json:1:65: $.events[0].end: must be a finite number"},
      {R"({"events": [{"at": 0, "click": "Fuel", "x": 1, "y": 1}]})",
       "s.json:1:32: $.events[0].click: expected \"MODULE!GAUGE NAME\", found \"Fuel\""},
      {R"({"events": [{"at": 0, "click": "a!b", "x": 1.5, "y": 1}]})", "s.json:1:44: $.events[0].x: expected a whole number"},
      {R"({"events": [{"at": 0, "click": "a!b", "x": 1, "y": 1, "flags": ["middle"]}]})",
       "s.json:1:65: $.events[0].flags[0]: unknown mouse event \"middle\""},
      {R"({"events": [{"at": 0, "drag": "a!b", "from": [1], "to": [1, 2]}]})", "s.json:1:46: $.events[0].from: expected a point"},
      {R"({"events": [{"at": 0, "jump": 1}]})", "s.json:1:13: $.events[0]: unknown event"},
      {R"({"events": [{"at": 0, "fail": 0}]})",
       "s.json:1:31: $.events[0].fail: failure key 0 ends a failure table and names no failure"},
      {R"({"events": [{"at": 0, "repair": 8, "fail": 8}]})", "s.json:1:33: $.events[0].repair: unknown key"},
      {R"({"events": [{"at": 0, "set": 304, "value": 1, "unit": "kg"}]})", "s.json:1:55: $.events[0].unit: unknown key"},
      {R"({"events": [{"at": 5, "set": 304, "value": 1}], "duration": 2})",
       "s.json:1:61: $.duration: 2 s ends before the last event (5 s)"},
      {R"({"events": [], "frames": [3]})", "s.json:1:27: $.frames[0]: 3 s is after the end (1 s)"},
      {R"({"events": [], "rate": 0})", "s.json:1:24: $.rate: updates per second must lie in (0, 1000]"},
      {R"({"events": [], "name": "../x"})", "s.json:1:24: $.name: must be a plain file name"},
      // Names become file names: printable only.
      {R"({"events": [], "name": "a\u0000b"})", "s.json:1:24: $.name: must be a plain file name of printable characters"},
      {R"({"events": [], "name": "a\u001b[31mred"})", "s.json:1:24: $.name: must be a plain file name of printable characters"},
      {R"({"events": [], "name": "two\nlines"})", "s.json:1:24: $.name: must be a plain file name of printable characters"},
      {R"({"events": [], "name": "del\u007f"})", "s.json:1:24: $.name: must be a plain file name of printable characters"},
      {R"({"events": [], "missing_gauges": "ignore"})", "s.json:1:34: $.missing_gauges: expected \"error\" or \"skip\""},
  };
  // Each case is checked on its own; a failure names the expected and actual messages.
  for (const auto& c : cases) expect_refused(c.json, c.message);
}

// Every time is held to the most updates a run makes (a million) before it
// becomes a count, whichever keys the scenario gives; JSON faults name the
// file and the path; messages quote a short excerpt.
TEST(Scenario, TimesJsonFaultsAndLongValuesAreReportedWithThePath) {
  // A million-character value, to check that messages quote only a short excerpt of it.
  const std::string long_name(1'000'000, 'g');
  // One hundred nested arrays: the error must name the path into them, not just the file.
  const std::string deep = std::string(100, '[') + std::string(100, ']');
  // By the first message, the default rate is 18 per second, so a million updates last 55555.6 s.
  // At 55555 s, a 1-second drag ends at 55556 s, which is past the cap. At a rate of 1000, the cap
  // is 1000 s, so 1001 is refused. 1e999 does not fit in a double and is refused as a number.
  const struct {
    std::string json;
    std::string message;
  } cases[] = {
      {R"({"events": [{"at": 4e9, "set": 304, "value": 1}]})",
       "s.json:1:20: $.events[0].at: 4e+09 s is beyond the 1000000 updates a run may make (55555.6 s at 18 per second)"},
      {R"({"events": [{"at": 1e18, "set": 304, "value": 1}]})", "s.json:1:20: $.events[0].at: 1e+18 s is beyond"},
      {R"({"events": [{"at": 1e308, "set": 304, "value": 1}]})", "s.json:1:20: $.events[0].at: 1e+308 s is beyond"},
      {R"({"events": [{"from": 0, "to": 1e9, "ramp": 61, "start": 0, "end": 1}]})", "s.json:1:31: $.events[0].to: 1e+09 s is beyond"},
      {R"({"events": [{"at": 0, "drag": "a!b", "from": [1, 1], "to": [1, 2], "seconds": 1e9}]})",
       "s.json:1:79: $.events[0].seconds: 1e+09 s is beyond"},
      {R"({"events": [{"at": 55555, "drag": "a!b", "from": [1, 1], "to": [1, 2], "seconds": 1}]})",
       "s.json:1:83: $.events[0].seconds: 55556 s is beyond"},
      {R"({"events": [], "frames": [1e308]})", "s.json:1:27: $.frames[0]: 1e+308 s is beyond"},
      {R"({"events": [{"at": 1001, "set": 304, "value": 1}], "rate": 1000})",
       "s.json:1:20: $.events[0].at: 1001 s is beyond the 1000000 updates a run may make (1000.0 s at 1000 per second)"},
      {R"({"events": [{"at": 1e999, "set": 304, "value": 1}]})",
       "s.json:1:20: $.events[0].at: the number 1e999 is beyond the range of a double"},
      {R"({"events": [], "frames": [1, -1e999]})", "s.json:1:30: $.frames[1]: the number -1e999 is beyond"},
      {R"({"events": [{"at": 0, "set": 304, "value": 1}], "events": []})", "s.json:1:59: $.events: the key is given twice"},
      {R"({"events": [{"at": 0, "at": 1, "set": 304, "value": 1}]})", "s.json:1:29: $.events[0].at: the key is given twice"},
      {R"({"events": )" + deep + "}", "s.json:1:43: $.events[0][0][0]"},
      {R"({"events": [{"at": 0, "click": ")" + long_name + R"(", "x": 1, "y": 1}]})",
       "s.json:1:32: $.events[0].click: expected \"MODULE!GAUGE NAME\", found \"ggg"},
      {R"({"events": [{"at": 0, "click": "a!b", "x": ")" + long_name + R"(", "y": 1}]})",
       "s.json:1:44: $.events[0].x: expected a whole number of pixels, found \"ggg"},
      {"{\"events\": [], \"" + long_name + "\": 1}", "s.json:1:1000020: $.ggg"},
      {"{\"events\": [\x01" + long_name + "]}", "s.json:1:13: not valid JSON: syntax error while parsing value"},
  };
  // Every case must both fail with the right prefix and keep its message short.
  for (const auto& c : cases) {
    try {
      parse_scenario(c.json, "s.json");
      // Only the first 200 characters are printed, because some inputs are a million characters
      // long.
      ADD_FAILURE() << "no error for " << c.json.substr(0, 200);
    } catch (const ScenarioError& error) {
      EXPECT_TRUE(std::string(error.what()).starts_with(c.message))
          << "expected: " << c.message << "\n     got: " << error.what();
      // Under 300 characters even when the offending value is a million characters long.
      EXPECT_LT(std::string(error.what()).size(), 300u) << std::string(error.what()).substr(0, 300);
    }
  }
  // Without "duration", a run ends one second after its last event, or at the cap.
  const Scenario last = parse_scenario(R"({"events": [{"at": 55555, "set": 304, "value": 1}]})", "s.json");
  // 55555 × 18 = 999,990 updates fits the cap. One more second would be 1,000,008, so the run is
  // capped at 1,000,000 updates, plus the one at time 0.
  EXPECT_EQ(last.updates(), 1'000'001u);
}

// Scenario files as people write them: comments wherever white space may
// be, and every error pointing at the line and column where the value at
// fault begins (a column counts characters, not bytes), past comments and
// on any line.
TEST(Scenario, CommentsAreReadAndErrorsNameTheLineAndColumn) {
  // Line and block comments are accepted before, inside and after the object, including a block
  // comment that spans two lines.
  const Scenario read = parse_scenario(R"(// a short hop
{
  "name": "hop",  /* names the files */
  "events": [  // in time order
    {"at": 0, "set": 304, "value": 250},  /* a comment
    over two lines */ {"at": 1, /* inside */ "set": 304, "value": 1}
  ]  // the end
}
// and after the end)",
                                       "s.json");
  EXPECT_EQ(read.name, "hop");
  ASSERT_EQ(read.events.size(), 2u);
  // The comment between "at" and its neighbours did not disturb the value.
  EXPECT_EQ(read.events[1].at, 1.0);

  const struct {
    const char* json;
    const char* message;
  } cases[] = {
      {"{\n  \"events\": [\n    {\"at\": 0, \"set\": 304, \"value\": 250},\n    {\"at\": 1, \"set\": \"fuel\", \"value\": 1}\n  ]\n}",
       "s.json:4:22: $.events[1].set: unknown host variable \"fuel\""},
      {"{\"events\": [\n  /* x */ {\"set\": 304, \"value\": 1}\n]}", "s.json:2:11: $.events[0]: \"at\" is missing"},
      {"{\n \"events\": [],\n \"events\": []\n}", "s.json:3:12: $.events: the key is given twice"},
      {"{ // open\n  \"events\": [,]\n}", "s.json:2:14: not valid JSON: syntax error while parsing value - unexpected ','"},
      {"{\"events\": [] /* never closed",
       "s.json:1:30: not valid JSON: syntax error while parsing object - invalid comment; missing closing '*/'"},
      // A key that holds what a path writes (a dot, a bracket) is still found.
      {"{\"events\": [],\n \"a.b[0]\": 1}", "s.json:2:12: $.a.b[0]: unknown key"},
      // Two-byte and three-byte characters are one column each.
      {"{\"name\": \"\xc3\xa9\xe2\x82\xac\", \"rate\": 0, \"events\": []}", "s.json:1:24: $.rate: updates per second"},
      // "//" inside a string is no comment.
      {"{\"layout\": \"dir//p.cfg\", \"events\": [{\"at\": -1, \"set\": 304, \"value\": 1}]}",
       "s.json:1:44: $.events[0].at: a time of -1 s is before the start"},
  };
  // The same prefix check as the other error tables.
  for (const auto& c : cases) expect_refused(c.json, c.message);
}

// A variable or key event by number, by number in a string, or by name.
TEST(Scenario, VariablesAndKeyEventsByNumberOrName) {
  // Four spellings of one variable: a number, a number in a string, hex in a string (0x130 is
  // 304), and its catalogue name.
  for (const char* variable : {"304", "\"304\"", "\"0x130\"", "\"fuel left tank\""}) {
    const Scenario scenario = parse_scenario(
        fmt::format(R"({{"events": [{{"at": 0, "set": {}, "value": 1}}]}})", variable), "s.json");
    EXPECT_EQ(std::get<SetAction>(scenario.events.at(0).action).variable, 304u) << variable;
  }
  // 65957 in decimal is 0x101A5, so both spellings name the same key event.
  for (const char* key : {"65957", "\"0x101A5\""}) {
    const Scenario scenario =
        parse_scenario(fmt::format(R"({{"events": [{{"at": 0, "key": {}}}]}})", key), "s.json");
    EXPECT_EQ(std::get<KeyAction>(scenario.events.at(0).action).event, 0x101A5u) << key;
  }
}

// The run reaches every event: one that ends between the last tick and the
// duration gets one tick more; one on a tick, or a duration on a tick, none.
TEST(Scenario, EveryEventEndsWithinTheRun) {
  // Updates run from time 0 to the end at `rate` per second. For example, rate 10 and duration
  // 1.05 give updates at 0, 0.1 … 1.0, which is 11. An event ending at 1.03 needs one more update,
  // at 1.1, which makes 12.
  struct Case {
    const char* json;
    std::size_t updates;
  };
  // The drag case starts at 0.9 and lasts 0.15 s, so it ends at 1.05, after the update at 1.0, and
  // needs 12 updates. Products a hair under a whole number count as that number: 4.6 × 25 gives
  // 115 + 1 = 116, and 0.3 × 10 gives 3 + 1 = 4.
  const Case cases[] = {
      {R"({"rate": 10, "duration": 1, "events": [{"at": 1, "set": 304, "value": 1}]})", 11},
      {R"({"rate": 10, "duration": 1.05, "events": [{"at": 0.5, "set": 304, "value": 1}]})", 11},
      {R"({"rate": 10, "duration": 1.05, "events": [{"at": 1.03, "set": 304, "value": 1}]})", 12},
      {R"({"rate": 10, "duration": 1.05, "events": [{"from": 0.5, "to": 1.04, "ramp": 61, "start": 0, "end": 1}]})", 12},
      {R"({"rate": 10, "duration": 1.05, "events": [{"at": 0.9, "drag": "quadrant!Engine Controls",
                                                      "from": [10, 200], "to": [10, 0], "seconds": 0.15}]})", 12},
      // Durations whose product with the rate lands a hair under a whole
      // number still make the update at their end: 4.6 * 25 is
      // 114.99999999999999, 0.3 * 10 is 2.9999999999999996.
      {R"({"rate": 25, "duration": 4.6, "events": []})", 116},
      {R"({"rate": 25, "duration": 4.6, "events": [{"at": 4.6, "set": 304, "value": 1}]})", 116},
      {R"({"rate": 10, "duration": 0.3, "events": []})", 4},
  };
  for (const Case& c : cases) {
    const Scenario scenario = parse_scenario(c.json, "s.json");
    EXPECT_EQ(scenario.updates(), c.updates) << c.json;
    // The last update comes at or after every event's end.
    const double last = static_cast<double>(scenario.updates() - 1) / scenario.rate;
    for (const Event& event : scenario.events) EXPECT_GE(last + 1e-9, event.at) << c.json;
  }
}

TEST(Scenario, TheBuiltInSortieIsAValidScenario) {
  // The scenario built into the program, with no file read.
  const Scenario sortie = default_scenario();
  EXPECT_EQ(sortie.name, "sortie");
  EXPECT_FALSE(sortie.skip_missing_gauges);  // every gauge it clicks is built
  EXPECT_GT(sortie.events.size(), 50u);
  EXPECT_FALSE(sortie.frames.empty());
}

// Fixture that plays scenarios on the built-in modules into a per-test output folder. SetUp
// removes the folder but does not create it, so a run that fails early leaves no folder behind.
class PlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    out = std::filesystem::temp_directory_path() /
          ("panelhost_play_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(out);
  }
  void TearDown() override { std::filesystem::remove_all(out); }

  // Options a test set earlier (layout, warnings, after_update) are kept. Only the module folder,
  // output folder and animation switch are set here, and the JSON is parsed under the name
  // "s.json".
  PlayReport run(const std::string& json, bool animation = true) {
    options.modules_dir = test_support::program_dir();
    options.out_dir = out;
    options.animation = animation;
    return play(parse_scenario(json, "s.json"), options);
  }

  // Reads a file from the output folder by its bare name.
  std::string read(const std::string& name) const {
    std::ifstream in(out / name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::filesystem::path out;
  PlayOptions options;
};

// A short run that writes stills, the animation and the log.
TEST_F(PlayTest, WritesFramesAnimationAndLog) {
  const PlayReport report = run(R"({
    "name": "hop", "rate": 10, "duration": 1, "frames": [0, 0.5],
    "events": [
      {"at": 0, "set": 307, "value": 1},
      {"at": 0.2, "click": "Velmar_Tavrin!Fuel Tank Switch", "x": 100, "y": 60},
      {"at": 0.3, "drag": "quadrant!Engine Controls", "from": [10, 209], "to": [10, 0], "seconds": 0.2},
      {"from": 0.3, "to": 0.8, "ramp": 304, "start": 0, "end": 264}
    ]})");
  // 1 s at 10 per second, plus the update at time 0.
  EXPECT_EQ(report.updates, 11u);
  // Two stills, one GIF and one log: frames 0 and 0.5 are updates 0 and 5, which appear in the
  // still names.
  EXPECT_EQ(report.written.size(), 4u);
  for (const char* name : {"hop_00000_t0.00s.png", "hop_00005_t0.50s.png", "hop.gif", "hop.log"})
    EXPECT_TRUE(std::filesystem::is_regular_file(out / name)) << name;
  const std::string log = read("hop.log");
  // Each log line starts with the time right-aligned to three decimals. Effects of an event follow
  // it, indented two more spaces: the key event sent, then the variable it changed.
  for (const char* line : {"    0.200  click Velmar_Tavrin!Fuel Tank Switch at (100, 60) [left]: mouse row 3",
                           "    0.200    key 0x101a6 (65958) value 0: fuel tank selection: right tank (307 = 3)",
                           "    0.200    307 (fuel tank selection) = 3 (int)",
                           "    0.300  press quadrant!Engine Controls at (10, 209)",
                           "    0.500    129 (engine 0 lever, first pair) = 16384",
                           "    0.800  ramp 304 (fuel left tank) ends at 264"})
    EXPECT_NE(log.find(line), std::string::npos) << "missing: " << line << "\nlog:\n" << log;
}

// The built-in sortie on the built-in panel, read from its log: each console
// is opened by its icon before a click inside it and closed after, every
// click and drag reaches a mouse row of its gauge, every gauge that takes
// clicks is clicked, and at least one still shows a console open.
TEST_F(PlayTest, TheBuiltInSortieOpensEachConsoleBeforeItClicksInside) {
  // The built-in sortie is played with a probe that records the panel's facts at update 0 and
  // watches the stills. The log is then replayed to track which console is open at each mouse
  // event.
  const Scenario sortie = default_scenario();
  std::set<std::size_t> stills;
  // A still's update is its time times the rate, rounded to the nearest whole update.
  for (const double at : sortie.frames) stills.insert(static_cast<std::size_t>(std::llround(at * sortie.rate)));
  std::map<std::string, std::optional<std::uint32_t>> window_of;  // gauge: its window's ident
  // The gauges with at least one mouse row that has a handler or a key event.
  std::set<std::string> takes_clicks;
  // The ident of every window that has one.
  std::set<std::uint32_t> consoles;
  bool console_in_a_still = false;
  // Called after every update. Update 0 collects the static facts; every still update records
  // whether any window from index 1 on is shown.
  options.after_update = [&](std::size_t update, const panel::Panel& panel) {
    const auto& windows = panel.layout().windows;
    if (update == 0) {
      for (const panel::PlacedGauge& placed : panel.gauges()) {
        // A gauge in a window without an ident maps to an empty optional, so its clicks need no
        // open console.
        window_of[placed.placement->reference()] = windows[placed.window].ident;
        for (const MOUSERECT& row : placed.gauge->mouse_rows())
          if (row.handler || row.key_event_id) takes_clicks.insert(placed.placement->reference());
      }
      for (const panel::PanelWindow& window : windows)
        if (window.ident) consoles.insert(*window.ident);
    }
    if (stills.contains(update))
      for (std::size_t w = 1; w < windows.size(); ++w) console_in_a_still = console_in_a_still || panel.window_shown(w);
  };
  options.modules_dir = test_support::program_dir();
  options.out_dir = out;
  options.animation = false;
  // Stills and log only; the animation is not needed here.
  play(sortie, options);
  // The layout has exactly three consoles with idents.
  EXPECT_EQ(consoles, (std::set<std::uint32_t>{50, 51, 52}));
  EXPECT_TRUE(console_in_a_still);

  // A mouse line: time, kind, gauge, point, flags in brackets, then the outcome. The outcome must
  // name a mouse row.
  static const std::regex kMouse(R"(^ *[0-9.]+  (click|press|drag) (.+) at \(-?[0-9]+, -?[0-9]+\) \[[a-z+]+\]: (.*)$)");
  // Matches both the nested "  window N opened" line written under a click and the "toggle window
  // N: opened" event line.
  static const std::regex kWindow(R"(^ *[0-9.]+  (?:  window |toggle window )([0-9]+):? (opened|closed)$)");
  // `open` holds the consoles open at the current log line; `opened` and `closed` collect every
  // console that was ever opened or closed.
  std::set<std::uint32_t> open, opened, closed;
  std::set<std::string> clicked;
  std::istringstream log(read("sortie.log"));
  for (std::string line; std::getline(log, line);) {
    std::smatch match;
    if (std::regex_match(line, match, kWindow)) {
      const auto window = static_cast<std::uint32_t>(std::stoul(match[1]));
      if (match[2] == "opened") {
        // Inserting a console already in `open` means it was opened twice without being closed.
        EXPECT_TRUE(open.insert(window).second) << line;
        opened.insert(window);
      } else {
        // Erasing exactly one entry shows the console was open when it was closed.
        EXPECT_EQ(open.erase(window), 1u) << line;
        closed.insert(window);
      }
    } else if (std::regex_match(line, match, kMouse)) {
      const std::string gauge = match[2];
      EXPECT_TRUE(match[3].str().starts_with("mouse row ")) << line;
      ASSERT_TRUE(window_of.contains(gauge)) << line;
      // Only gauges inside an identified console need it open at the moment of the click.
      if (const auto window = window_of.at(gauge)) {
        EXPECT_TRUE(open.contains(*window)) << "closed: " << line;
      }
      clicked.insert(gauge);
    }
  }
  // Every gauge that takes clicks was clicked, and no gauge outside that set was.
  EXPECT_EQ(clicked, takes_clicks);
  EXPECT_EQ(opened, consoles);
  EXPECT_EQ(closed, consoles);
  // Each console's close must follow its open, so none is left open at the end.
  EXPECT_TRUE(open.empty()) << "a console is left open at the end";
}

// The file name is the scenario name, the update padded to at least five digits, and the update's
// time with two decimals. For example, 45 / 18 = 2.5 gives t2.50s, and 1 / 18 ≈ 0.056 gives
// t0.06s. 123456 keeps all six digits.
TEST(FrameFiles, NameTheUpdateAndTheTime) {
  const struct {
    const char* name;
    std::size_t update;
    double rate;
    const char* file;
  } cases[] = {
      {"sortie", 0, 18.0, "sortie_00000_t0.00s.png"},
      {"sortie", 45, 18.0, "sortie_00045_t2.50s.png"},
      {"sortie", 1, 18.0, "sortie_00001_t0.06s.png"},
      {"long", 123456, 10.0, "long_123456_t12345.60s.png"},
  };
  for (const auto& c : cases) EXPECT_EQ(frame_file_name(c.name, c.update, c.rate), c.file);
}

// The layout in the options wins over the scenario's "layout": "no.cfg" is never read.
TEST_F(PlayTest, ALayoutGivenToThePlayerReplacesTheScenarios) {
  const auto layout = std::filesystem::temp_directory_path() / "panelhost_play_small.cfg";
  {
    std::ofstream file(layout);
    // One main window of 200 by 150 holding the fuel tank switch; the still's pixel size is
    // checked against these numbers below.
    file << "[Window00]\nsize_mm=200,150\ngauge00=Velmar_Tavrin!Fuel Tank Switch, 10, 10\n";
  }
  options.layout = layout;
  // Rate 4 and duration 0.5 give updates 0 to 2; the still at 0.5 s is update 2.
  const PlayReport report = run(R"({"name": "small", "rate": 4, "duration": 0.5, "frames": [0.5], "layout": "no.cfg",
    "events": [{"at": 0.25, "click": "Velmar_Tavrin!Fuel Tank Switch", "x": 20, "y": 60}]})",
                                false);
  // A gauge the given layout lacks is an error.
  EXPECT_THROW(run(R"({"events": [{"at": 0, "click": "Velmar_Tavrin!Fuel", "x": 1, "y": 1}]})"), ScenarioError);
  // The layout is removed before the assertions, so a failed check does not leave it behind.
  std::filesystem::remove(layout);
  ASSERT_FALSE(report.written.empty());
  const std::string still = read("small_00002_t0.50s.png");
  // A PNG starts with an 8-byte signature, then the IHDR chunk's length and type. The width is at
  // byte 16 and the height at byte 20, both big-endian, so 24 bytes are needed.
  ASSERT_GE(still.size(), 24u);
  // The PNG header's width and height: the given layout's main window.
  const auto be32 = [&](std::size_t at) {
    // Assembles four bytes most-significant first, casting each through unsigned char so bytes
    // above 0x7F are not sign-extended.
    return (std::uint32_t{static_cast<unsigned char>(still[at])} << 24) |
           (std::uint32_t{static_cast<unsigned char>(still[at + 1])} << 16) |
           (std::uint32_t{static_cast<unsigned char>(still[at + 2])} << 8) | static_cast<unsigned char>(still[at + 3]);
  };
  EXPECT_EQ(be32(16), 200u);
  EXPECT_EQ(be32(20), 150u);
}

TEST_F(PlayTest, AClickUnderAnOpenWindowReachesNothing) {
  // The tank switch at the main window's corner, under a window that starts
  // open: the click is logged as covered and sends nothing; once the window
  // is closed, the same click turns the switch.
  const auto layout = std::filesystem::temp_directory_path() / "panelhost_play_covered.cfg";
  {
    std::ofstream file(layout);
    // Window01 is 120 by 120 at (0, 0), over the switch at the main window's corner. It has no
    // visible=0, so it starts open.
    file << "[Window00]\nsize_mm=200,150\ngauge00=Velmar_Tavrin!Fuel Tank Switch, 0, 0\n"
            "[Window01]\nident=50\nwindow_pos=0,0\nsize_mm=120,120\n";
  }
  options.layout = layout;
  // The same click before and after the window is toggled at 0.4.
  run(R"({"name": "covered", "rate": 10, "duration": 1,
    "events": [{"at": 0.2, "click": "Velmar_Tavrin!Fuel Tank Switch", "x": 20, "y": 60},
               {"at": 0.4, "toggle_window": 50},
               {"at": 0.6, "click": "Velmar_Tavrin!Fuel Tank Switch", "x": 20, "y": 60}]})",
      false);
  std::filesystem::remove(layout);
  const std::string log = read("covered.log");
  EXPECT_NE(log.find("click Velmar_Tavrin!Fuel Tank Switch at (20, 60) [left]: under [Window01], which is open "
                     "over it; nothing takes it"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("handler returned"), std::string::npos) << log;
  // find equal to rfind means "handler returned" is logged once: only the click after the window
  // closed reached the switch.
  EXPECT_EQ(log.find("handler returned"), log.rfind("handler returned")) << log;
}

TEST_F(PlayTest, NotesWhatTheScreenWouldNotShow) {
  // The tank switch in a console that starts closed, whose icon is on the
  // panel; the left console's icon toggles a window the layout lacks.
  const auto layout = std::filesystem::temp_directory_path() / "panelhost_play_notes.cfg";
  {
    std::ofstream file(layout);
    // The switch sits in Window01 (ident 50), which starts hidden. The engine console icon opens
    // it; the left console icon toggles ident 51, which the layout lacks.
    file << "[Window00]\nsize_mm=300,200\ngauge00=Velmar_Tavrin!Icon Engine Console, 0, 0\n"
            "gauge01=Velmar_Tavrin!Icon Left Console, 40, 0\ngauge02=Velmar_Tavrin!Fuel, 0, 60\n"
            "[Window01]\nident=50\nvisible=0\nwindow_pos=100,0\nsize_mm=130,130\n"
            "gauge00=Velmar_Tavrin!Fuel Tank Switch, 0, 0\n";
  }
  options.layout = layout;
  std::ostringstream warnings;
  // Warnings the panel finds before the run are gathered here instead of on standard error.
  options.warnings = &warnings;
  // A click into the closed console, the icon that opens it, the same click again, the icon to the
  // missing window, a toggle of another missing window, a failure no gauge acts on, and failure
  // 10.
  run(R"({"name": "notes", "rate": 10, "duration": 1,
    "events": [{"at": 0.1, "click": "Velmar_Tavrin!Fuel Tank Switch", "x": 100, "y": 60},
               {"at": 0.2, "click": "Velmar_Tavrin!Icon Engine Console", "x": 14, "y": 14},
               {"at": 0.3, "click": "Velmar_Tavrin!Fuel Tank Switch", "x": 100, "y": 60},
               {"at": 0.4, "click": "Velmar_Tavrin!Icon Left Console", "x": 14, "y": 14},
               {"at": 0.5, "toggle_window": 77},
               {"at": 0.6, "fail": 999},
               {"at": 0.7, "fail": 10}]})",
      false);
  std::filesystem::remove(layout);
  const std::string log = read("notes.log");
  const struct {
    const char* line;
    std::size_t count;  // times it is in the log
  } cases[] = {
      {"    0.100    note: Velmar_Tavrin!Fuel Tank Switch is in [Window01], which is closed: on the screen no one "
       "could click it\n",
       1},
      {"    0.200    window 50 opened\n", 1},
      {"    0.400    window 51 opened\n    0.400    note: the layout has no window with ident 51: nothing on the "
       "panel shows this toggle\n",
       1},
      {"    0.500  toggle window 77: opened\n    0.500    note: the layout has no window with ident 77", 1},
      {"    0.600  start failure 999\n    0.600    note: no gauge on the panel acts on failure 999: its failure "
       "tables do not name it\n",
       1},
      {"    0.700  start failure 10\n", 1},
      {"note:", 4},
  };
  // Occurrences are counted, not just found: a note must appear exactly as many times as given.
  for (const auto& c : cases) {
    std::size_t count = 0;
    // Searching again from one past each match counts every occurrence of the line.
    for (std::size_t at = log.find(c.line); at != std::string::npos; at = log.find(c.line, at + 1)) ++count;
    EXPECT_EQ(count, c.count) << c.line << "\nlog:\n" << log;
  }
  // The panel's findings came before the run, as warnings: the console
  // icon's window the layout lacks. (Failure 10 darkens the fuel gauge.)
  EXPECT_NE(warnings.str().find("panelhost: warning: " + layout.string() +
                                ":4: [Window00]: a click on Velmar_Tavrin!Icon Left Console (mouse row 1) toggles "
                                "window 51"),
            std::string::npos)
      << warnings.str();
}

// At 10 per second, the stills at 3.0, 3.2 and 3.4 s are updates 30, 32 and 34. Only update 32
// falls between the failure at 3.1 and its repair at 3.3.
TEST_F(PlayTest, FailuresStartAndEndOnTheTimeline) {
  run(R"({
    "name": "failing", "rate": 10, "duration": 3.4, "frames": [3.0, 3.2, 3.4],
    "events": [
      {"at": 0, "set": 304, "value": 200},
      {"at": 3.1, "fail": 10},
      {"at": 3.3, "repair": 10}
    ]})",
      false);
  const std::string log = read("failing.log");
  for (const char* line : {"    3.100  start failure 10", "    3.300  end failure 10"})
    EXPECT_NE(log.find(line), std::string::npos) << "missing: " << line << "\nlog:\n" << log;
  // Failure 10 darkens the fuel gauge: the frame in the middle differs from
  // the frames before and after it, which are alike once every needle of the
  // cockpit has settled.
  const std::string before = read("failing_00030_t3.00s.png");
  const std::string during = read("failing_00032_t3.20s.png");
  const std::string after = read("failing_00034_t3.40s.png");
  EXPECT_NE(before, during);
  // The byte-for-byte equality shows the repair fully undoes the failure's effect on the picture.
  EXPECT_EQ(before, after);
}

// Checks that need the panel (gauge names, points on the gauge, the one mouse, the layout file)
// fail before the run writes anything.
TEST_F(PlayTest, EventsThatDoNotFitThePanelAreErrorsBeforeAnythingIsWritten) {
  const struct {
    const char* json;
    const char* message;
  } cases[] = {
      {R"({"events": [{"at": 0, "click": "Velmar_Tavrin!Nothing", "x": 1, "y": 1}]})",
       "s.json:1:32: $.events[0].click: gauge Velmar_Tavrin!Nothing is not on the panel (default layout)"},
      {R"({"events": [{"at": 0, "click": "Velmar_Tavrin!Fuel Tank Swich", "x": 1, "y": 1}]})",
       "s.json:1:32: $.events[0].click: gauge Velmar_Tavrin!Fuel Tank Swich is not on the panel (default layout) (did you "
       "mean 'Velmar_Tavrin!Fuel Tank Switch'?)"},
      {R"({"events": [{"at": 0, "click": "Velmar_Tavrin!Fuel Tank Switch", "x": 128, "y": 1}]})",
       "s.json:1:13: $.events[0]: point (128, 1) is off the gauge Velmar_Tavrin!Fuel Tank Switch (128x128: x 0 to 127, y 0 "
       "to 127)"},
      {R"({"events": [{"at": 0, "drag": "quadrant!Engine Controls", "from": [1, 1], "to": [1, -1]}]})",
       "s.json:1:81: $.events[0].to: point (1, -1) is off the gauge quadrant!Engine Controls"},
      {R"({"layout": "/nonexistent/p.cfg", "events": []})", "/nonexistent/p.cfg: cannot read the layout file"},
      // One mouse: nothing else presses while a drag holds it.
      {R"({"events": [{"at": 0, "drag": "quadrant!Engine Controls", "from": [10, 209], "to": [10, 0], "seconds": 1},
                      {"at": 0.5, "drag": "quadrant!Engine Controls", "from": [32, 209], "to": [32, 0], "seconds": 1}]})",
       "s.json:2:23: $.events[1]: starts at 0.5 s while the drag of $.events[0] holds the mouse until 1 s; one mouse drags "
       "one lever at a time: start it at 1 s or later"},
      {R"({"events": [{"at": 0, "drag": "quadrant!Engine Controls", "from": [10, 209], "to": [10, 0], "seconds": 1},
                      {"at": 0.9, "click": "Velmar_Tavrin!Fuel Tank Switch", "x": 20, "y": 60}]})",
       "s.json:2:23: $.events[1]: starts at 0.9 s while the drag of $.events[0] holds the mouse until 1 s"},
      {R"({"events": [{"at": 1, "drag": "quadrant!Engine Controls", "from": [10, 209], "to": [10, 0], "seconds": 0},
                      {"at": 1, "click": "quadrant!Engine Controls", "x": 32, "y": 100}]})",
       "s.json:2:23: $.events[1]: starts at 1 s while the drag of $.events[0] holds the mouse until 1 s"},
  };
  // Each case runs in turn; the output folder must still not exist after it fails.
  for (const auto& c : cases) {
    try {
      run(c.json);
      ADD_FAILURE() << "no error for " << c.json;
    } catch (const std::exception& error) {
      EXPECT_TRUE(std::string(error.what()).starts_with(c.message))
          << "expected: " << c.message << "\n     got: " << error.what();
    }
    // No output folder means the error came before any file was written.
    EXPECT_FALSE(std::filesystem::exists(out)) << c.json;
  }
}

// A ramp that ends as the next one on its variable starts: the end is
// logged, and takes effect, before the new start.
TEST_F(PlayTest, ARampEndsBeforeTheNextStartsAtTheSameTime) {
  // Two ramps on airspeed meet at 1 s, and a set follows at 2 s, where the second ramp ends.
  run(R"({
    "name": "ramps", "rate": 10, "duration": 2,
    "events": [
      {"from": 0, "to": 1, "ramp": "airspeed", "start": 0, "end": 160},
      {"from": 1, "to": 2, "ramp": "airspeed", "start": 160, "end": 220},
      {"at": 2, "set": "airspeed", "value": 300}
    ]})",
      false);
  const std::string log = read("ramps.log");
  // These lines must appear in this order: each end is logged before the start or set at the same
  // time.
  const std::string lines[] = {"    1.000  ramp 61 (airspeed) ends at 160", "    1.000  ramp 61 (airspeed) from 160 to 220",
                               "    2.000  ramp 61 (airspeed) ends at 220", "    2.000  set 61 (airspeed) = 300"};
  // The position of the previous line; each line must be found at or after it.
  std::size_t last = 0;
  for (const std::string& line : lines) {
    const std::size_t at = log.find(line);
    ASSERT_NE(at, std::string::npos) << "missing: " << line << "\nlog:\n" << log;
    EXPECT_GE(at, last) << line << " comes too early:\n" << log;
    last = at;
  }
}

// A still shows its time as an event at that time finds it: at the first
// update at or after it, with the events due there applied, whether the
// time falls on an update (3 s at 7 a second) or between two (3.05 s).
TEST_F(PlayTest, AStillShowsTheEventsAtItsTime) {
  // At 7 per second, a time goes to update ceil(t × 7). 3.05 s gives 21.35, so update 22; 3.0 s
  // gives exactly 21; 3.1 s gives 21.7, so update 22. So a still at 3.0 is dark only if the event
  // is also at 3.0. With the event at 3.05, stills at 3.05 and 3.1 land on update 22 with it and
  // are dark.
  const auto layout = std::filesystem::temp_directory_path() / "panelhost_play_fuel_only.cfg";
  {
    std::ofstream file(layout);
    // Only the fuel gauge, so failure 10 is the only thing that changes the picture.
    file << "[Window00]\nsize_mm=140,140\ngauge00=Velmar_Tavrin!Fuel, 6, 6\n";
  }
  options.layout = layout;
  const struct {
    double event;  // failure 10 darkens the fuel gauge from here
    double still;
    bool dark;
  } cases[] = {{3.05, 3.05, true}, {3.0, 3.0, true}, {3.05, 3.0, false}, {3.05, 3.1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(fmt::format("event at {} s, still at {} s", c.event, c.still));
    // The folder is cleared each case so only this run's three stills are listed.
    std::filesystem::remove_all(out);
    // A lit still well before and a dark one well after, the needle settled.
    run(fmt::format(R"({{"name": "still", "rate": 7, "duration": 5, "frames": [2.5, {}, 4.5],
      "events": [{{"at": 0, "set": 304, "value": 200}}, {{"at": {}, "fail": 10}}]}})",
                    c.still, c.event),
        false);
    std::vector<std::string> stills;
    for (const auto& entry : std::filesystem::directory_iterator(out))
      if (entry.path().extension() == ".png") stills.push_back(entry.path().filename().string());
    std::sort(stills.begin(), stills.end());
    ASSERT_EQ(stills.size(), 3u);
    // Subtracting 1e-9 before ceil keeps a product a hair above a whole number on that update.
    EXPECT_EQ(stills[1], frame_file_name("still", static_cast<std::size_t>(std::ceil(c.still * 7 - 1e-9)), 7));
    const std::string lit = read(stills[0]), shown = read(stills[1]), dark = read(stills[2]);
    // The references must differ, or comparing against them would prove nothing.
    EXPECT_NE(lit, dark);
    EXPECT_EQ(shown, c.dark ? dark : lit);
  }
  std::filesystem::remove(layout);
}

TEST_F(PlayTest, ADragThatStartsAsThePreviousOneEndsLeavesEachStepOnItsOwnLever) {
  // The first drag's last step falls on the update where the second presses:
  // the first lever still arrives at the top, and the second stops where its
  // own drag ends, half way.
  run(R"({
    "name": "levers", "rate": 10, "duration": 1,
    "events": [
      {"at": 0.3, "drag": "quadrant!Engine Controls", "from": [10, 209], "to": [10, 0], "seconds": 0.2},
      {"at": 0.5, "drag": "quadrant!Engine Controls", "from": [32, 209], "to": [32, 105], "seconds": 0.2}
    ]})",
      false);
  const std::string log = read("levers.log");
  // The first drag runs from 0.3 for 0.2 s, so its last step is at 0.5, the same update the second
  // drag presses. The second stops at y 105, about half of 209, which logs half of 16384.
  for (const char* line : {"    0.500  drag quadrant!Engine Controls at (10, 0) [drag]: mouse row 2",
                           "    0.500    129 (engine 0 lever, first pair) = 16384",
                           "    0.500  press quadrant!Engine Controls at (32, 209)",
                           "    0.700  drag quadrant!Engine Controls at (32, 105) [drag]: mouse row 11",
                           "    0.700    164 (engine 1 lever, first pair) = 8192"})
    EXPECT_NE(log.find(line), std::string::npos) << "missing: " << line << "\nlog:\n" << log;
  // The drag's step comes before the next press in the log, and the second
  // lever never reaches the top.
  EXPECT_LT(log.find("0.500  drag"), log.find("0.500  press"));
  // The second lever never takes the value of the top.
  EXPECT_EQ(log.find("164 (engine 1 lever, first pair) = 16384"), std::string::npos) << log;
}

TEST_F(PlayTest, SkippedGaugesAreLoggedWhenTheScenarioAllowsIt) {
  // With "skip", an event on a gauge the panel lacks is logged and left out instead of refused.
  const PlayReport report = run(R"({"missing_gauges": "skip", "rate": 4,
    "events": [{"at": 0, "click": "Velmar_Tavrin!Nothing", "x": 1, "y": 1}]})",
                                false);
  // One event was skipped.
  EXPECT_EQ(report.skipped_events, 1u);
  // A scenario without a name writes its files as "scenario".
  EXPECT_NE(read("scenario.log").find("$.events[0]: skipped, Velmar_Tavrin!Nothing is not on the panel"),
            std::string::npos);
  // Animation is off, so no GIF is written.
  EXPECT_FALSE(std::filesystem::exists(out / "scenario.gif"));
}

// A whole day on the clock, an hour a second: both hands pass their tables'
// last rows (the long hand 45 to 60, the short hand 21 to 24) and wrap back
// to 0 at every hour and at midnight. Seen update by update, a hand only
// ever turns forward (clockwise, less than a half turn), never back round
// the dial.
TEST_F(PlayTest, TheClockRunsThroughAWholeDayWithoutTurningBack) {
  namespace clock = velmar_tavrin::clock;
  // The rate is chosen so the last update of each second falls at 17/18 of it.
  constexpr int kRate = 18;
  constexpr double kLast = (kRate - 1.0) / kRate;  // the last update of each second
  // The folder is created first, because the layout and the scenario file are written into it.
  std::filesystem::create_directories(out);
  // The clock.cfg layout goes next to day.json, which names it by the relative path "clock.cfg".
  std::ofstream(out / "clock.cfg") << "[Window00]\nsize_mm=80,80\ngauge00=Velmar_Tavrin!Clock, 0, 0\n";
  // The hours value rises from 0 to 23 + 17/18 across the same span of seconds, so it equals the
  // time in seconds: an hour each second.
  std::string events = fmt::format(
      R"({{"from": 0, "to": {}, "ramp": "clock hours", "start": 0, "end": {}}})", 23 + kLast, 23 + kLast);
  // Each second, the minutes ramp from 0 to 60 × 17/18 ≈ 56.7 by that second's last update, then
  // start again from 0 at the next second.
  for (int hour = 0; hour < 24; ++hour)
    events += fmt::format(R"(, {{"from": {}, "to": {}, "ramp": "clock minutes", "start": 0, "end": {}}})", hour,
                          hour + kLast, 60 * kLast);
  // At 24 s both values are set to 0, which is midnight.
  events += R"(, {"at": 24, "set": "clock hours", "value": 0}, {"at": 24, "set": "clock minutes", "value": 0})";
  std::ofstream(out / "day.json") << fmt::format(
      R"({{"name": "day", "rate": {}, "duration": 25, "layout": "clock.cfg", "events": [{}]}})", kRate, events);

  // One clock hand, found by its bitmap id. `last` is the angle at the previous update, empty
  // before the first.
  struct Hand {
    std::uint32_t bitmap;
    const char* name;
    std::optional<double> last;
    double furthest = 0.0;  // the largest angle within one turn it has shown
  };
  // Entry 0 is the long hand and entry 1 the short hand; at_midnight gets their angles in this
  // order.
  Hand hands[] = {{clock::kLongHandBitmap, "long hand", {}, 0.0}, {clock::kShortHandBitmap, "short hand", {}, 0.0}};
  std::vector<double> at_midnight;
  options.modules_dir = test_support::program_dir();
  options.out_dir = out;
  options.animation = false;
  // After each update, the probe finds each hand's element in the only gauge on the panel and
  // reads its first state value as an angle folded into one turn.
  options.after_update = [&](std::size_t update, const panel::Panel& panel) {
    const render::GaugeRenderer& renderer = *panel.gauges().front().renderer;
    for (Hand& hand : hands) {
      for (std::size_t e = 0; e < renderer.elements().size(); ++e) {
        if (renderer.elements()[e].element->bitmap_id != hand.bitmap) continue;
        const double angle = render::wrap_degrees(renderer.states()[e].value[0]);
        if (hand.last) {
          // The step is folded into one turn as well. A forward step across the top, such as 350
          // to 5, comes out as 15. A step backwards comes out close to 360, so the check below
          // catches it.
          const double turn = render::wrap_degrees(angle - *hand.last);
          EXPECT_LT(turn, 180.0) << hand.name << " turned back at update " << update << ": from " << *hand.last
                                 << " to " << angle << " degrees";
        }
        hand.last = angle;
        hand.furthest = std::max(hand.furthest, angle);
        // Update 24 × 18 = 432 is the update at 24 s, where both hands were set to 0.
        if (update == 24u * kRate) at_midnight.push_back(angle);
      }
    }
  };
  // Read from disk, so the relative layout path is taken from the scenario file.
  const PlayReport report = play(read_scenario(out / "day.json"), options);
  // More than 432 updates shows the run reached midnight.
  EXPECT_GT(report.updates, 24u * kRate);
  // Past 330 degrees means each hand entered its dial's last twelfth before wrapping.
  for (const Hand& hand : hands) EXPECT_GT(hand.furthest, 330.0) << hand.name << " never reached the last quarter";
  // Both hands sit at exactly 0 degrees at midnight.
  EXPECT_EQ(at_midnight, (std::vector<double>{0.0, 0.0}));
}

}  // namespace
}  // namespace panelhost::scenario
