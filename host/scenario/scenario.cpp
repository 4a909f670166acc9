/*
 * Turns a scenario's JSON text into a Scenario, checking every value and reporting any problem as
 * a ScenarioError that names the file, line, column and JSON path of the value at fault.
 * parse_scenario reads the text with comments allowed and a depth limit, then a Reader walks the
 * document: the top-level settings first, then the events in order, then the duration and the
 * frames, which depend on the events. Each event object's kind is chosen by which action key it
 * holds, and only that kind's keys are allowed. read_scenario adds reading the file and recording
 * its folder, and Scenario::updates turns the duration and the event ends into a count of updates.
 */
#include "host/scenario/scenario.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include "host/input_files.h"
#include "host/json_input.h"
#include "host/number_text.h"
#include "host/sim/variable_catalogue.h"

namespace panelhost::scenario {
namespace {

// When an event has done its work: a ramp at its "to", a drag when its
// seconds are over, anything else at once.
double event_end(const Event& event) {
  // A ramp's "to" is an absolute time, but a drag's seconds count from its start: a drag at 3
  // lasting 1 second ends at 4.
  if (const auto* ramp = std::get_if<RampAction>(&event.action)) return ramp->until;
  if (const auto* drag = std::get_if<DragAction>(&event.action)) return event.at + drag->seconds;
  return event.at;
}

using nlohmann::json;

// The most updates a run makes; every time in a scenario is held to it
// before it is turned into a count of updates.
constexpr double kMaxUpdates = 1.0e6;
// How deep a scenario may nest.
constexpr std::size_t kMaxDepth = kMaxJsonDepth;

// A JSON value for a message: a short excerpt of its text.
std::string shown(const json& value) { return printable(value.dump(), 48); }

// "FILE:LINE:COLUMN: PATH" for the value at `path` of `text`.
std::string place_in_file(const std::string& source, std::string_view text, const JsonPath& path) {
  // The value's byte offset in the text is turned into a line and column, so a message points
  // where the value begins.
  const TextPosition at = text_position(text, json_value_offset(text, path));
  return fmt::format("{}:{}:{}: {}", source, at.line, at.column, path.text());
}

// A top-level key's path.
JsonPath top(const char* key) { return JsonPath().key(key); }

// Holds the source name and a view of the text only to place its messages. run sets rate_ before
// any time is read, so every time check uses the scenario's own rate.
class Reader {
 public:
  Reader(std::string source, std::string_view text) : source_(std::move(source)), text_(text) {}

  // Being [[noreturn]] lets the methods below end on a call to fail without a return.
  [[noreturn]] void fail(const JsonPath& path, const std::string& problem) const {
    throw ScenarioError(fmt::format("{}: {}", place_in_file(source_, text_, path), problem));
  }

  const json& member(const json& object, const JsonPath& path, const char* key) const {
    // Checking first gives a placed ScenarioError instead of the exception at() would throw for a
    // missing key.
    if (!object.contains(key)) fail(path, fmt::format("\"{}\" is missing", key));
    return object.at(key);
  }

  double number(const json& value, const JsonPath& path) const {
    // Any JSON number is taken. A string is taken only as one of the five non-finite spellings,
    // with "infinity" turned into "inf" before parsing; "12" as a string fails.
    if (value.is_number()) return value.get<double>();
    if (value.is_string()) {
      const std::string text = value.get<std::string>();
      if (text == "nan" || text == "inf" || text == "-inf" || text == "infinity" || text == "-infinity")
        return *parse_double(text == "infinity" ? "inf" : text == "-infinity" ? "-inf" : text);
    }
    fail(path, fmt::format("expected a number (or \"nan\", \"inf\", \"-inf\"), found {}", shown(value)));
  }

  // Rejects NaN and the infinities, so number's string forms pass only where number is called
  // directly (a float "set" value).
  double finite(const json& value, const JsonPath& path) const {
    const double result = number(value, path);
    if (!std::isfinite(result)) fail(path, "must be a finite number");
    return result;
  }

  // The checks run in this order: finite, then not negative, then within the update cap.
  double time(const json& value, const JsonPath& path) const {
    const double result = finite(value, path);
    if (result < 0.0) fail(path, fmt::format("a time of {} s is before the start", double_text(result)));
    within_cap(result, path);
    return result;
  }

  // A time at which the run would pass its last update. A time falls at the
  // first update at or after it, counted as Scenario::updates() counts, with
  // its allowance for a product a hair off a whole number: the time of
  // update 1,000,000 is often no double (1e6 / 30), and the nearest one, a
  // hair beyond, still falls at that update.
  void within_cap(double seconds, const JsonPath& path) const {
    // At rate 18, 55555.6 s gives 1000000.8 updates and fails, while 55555.55 s gives 999999.9 and
    // passes.
    if (seconds * rate_ - 1e-9 > kMaxUpdates)
      fail(path, fmt::format("{} s is beyond the {} updates a run may make ({:.1f} s at {} per second)",
                             double_text(seconds), kMaxUpdates, kMaxUpdates / rate_, double_text(rate_)));
  }

  std::uint32_t unsigned32(const json& value, const JsonPath& path) const {
    // Integers must not be negative, and floats such as 3.0 fail. Strings go to parse_u32 once a
    // leading '-' is ruled out. Integers above UINT32_MAX fall through to the failure.
    if (value.is_number_unsigned() || (value.is_number_integer() && value.get<std::int64_t>() >= 0)) {
      const auto result = value.get<std::uint64_t>();
      if (result <= UINT32_MAX) return static_cast<std::uint32_t>(result);
    } else if (value.is_string() && !value.get<std::string>().starts_with('-')) {
      if (const auto parsed = parse_u32(value.get<std::string>())) return *parsed;
    }
    fail(path, fmt::format("expected a whole number from 0 to 4294967295, found {}", shown(value)));
  }

  std::int32_t signed32(const json& value, const JsonPath& path) const {
    // Only JSON integers within int32 are taken; strings and floats fail.
    if (value.is_number_integer()) {
      const auto result = value.get<std::int64_t>();
      if (result >= INT32_MIN && result <= INT32_MAX) return static_cast<std::int32_t>(result);
    }
    fail(path, fmt::format("expected a whole number of pixels, found {}", shown(value)));
  }

  PIXPOINT point(const json& value, const JsonPath& path) const {
    // A point must be exactly a two-element array; a bad coordinate's message names its index, [0]
    // or [1].
    if (!value.is_array() || value.size() != 2) fail(path, "expected a point [x, y]");
    return {signed32(value[0], path.index(0)), signed32(value[1], path.index(1))};
  }

  // A catalogue name: a string that does not start with a digit (numbers
  // may be written as strings, "304" or "0x130").
  static std::optional<std::string> name_in(const json& value) {
    if (!value.is_string()) return std::nullopt;
    std::string text = value.get<std::string>();
    // A string led by a digit, such as "304" or "0x130", is left to be read as a number.
    if (text.empty() || std::isdigit(static_cast<unsigned char>(text[0]))) return std::nullopt;
    return text;
  }

  // A key event by its number or by its name in the catalogue.
  std::uint32_t key_event(const json& value, const JsonPath& path) const {
    try {
      // An unknown name becomes a placed failure. A number goes to unsigned32 without a catalogue
      // check, unlike a variable's number.
      if (const auto name = name_in(value)) return sim::key_event_named(*name);
    } catch (const sim::UnknownName& error) {
      fail(path, error.what());
    }
    return unsigned32(value, path);
  }

  // A host variable by its number or by its name in the catalogue.
  std::uint32_t variable(const json& value, const JsonPath& path) const {
    try {
      // Both forms go through the catalogue, and an UnknownName from either is reported at the
      // value's place.
      if (const auto name = name_in(value)) return sim::variable_named(*name).id;
      return sim::variable_numbered(unsigned32(value, path)).id;
    } catch (const sim::UnknownName& error) {
      fail(path, error.what());
    }
  }

  std::string gauge(const json& value, const JsonPath& path) const {
    if (!value.is_string()) fail(path, "expected \"MODULE!GAUGE NAME\"");
    const std::string reference = value.get<std::string>();
    const std::size_t bang = reference.find('!');
    // Only the first '!' is checked: "A!B" passes, while "!B" and "A!" fail.
    if (bang == std::string::npos || bang == 0 || bang + 1 == reference.size())
      fail(path, fmt::format("expected \"MODULE!GAUGE NAME\", found {}", excerpt(reference)));
    return reference;
  }

  FLAGS32 flags(const json& value, const JsonPath& path) const {
    // A number is taken as raw flag bits. Names are ORed together, so a repeated name changes
    // nothing and an empty array gives 0.
    if (value.is_number()) return unsigned32(value, path);
    std::vector<json> names;
    if (value.is_string()) {
      names.push_back(value);
    } else if (value.is_array()) {
      names.assign(value.begin(), value.end());
    } else {
      fail(path, "expected a number or names of mouse events (\"left\", \"right\", \"drag\")");
    }
    FLAGS32 result = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
      const JsonPath at = value.is_array() ? path.index(i) : path;
      // A non-string element becomes an empty name and fails with its own index in the path.
      const std::string name = names[i].is_string() ? names[i].get<std::string>() : "";
      if (name == "left") {
        result |= MOUSE_LEFTSINGLE;
      } else if (name == "right") {
        result |= MOUSE_RIGHTSINGLE;
      } else if (name == "drag") {
        result |= MOUSE_LEFTDRAG;
      } else {
        fail(at, fmt::format("unknown mouse event {} (expected \"left\", \"right\" or \"drag\")", shown(names[i])));
      }
    }
    return result;
  }

  // The first unknown key fails, and its message lists every allowed key.
  void only(const json& object, const JsonPath& path, std::initializer_list<const char*> keys) const {
    const std::set<std::string> known(keys.begin(), keys.end());
    for (const auto& [key, unused] : object.items()) {
      if (known.contains(key)) continue;
      std::string list;
      for (const char* k : keys) list += (list.empty() ? "" : ", ") + std::string(k);
      fail(path.key(key), fmt::format("unknown key (expected {})", list));
    }
  }

  Event event(const json& object, const JsonPath& path) const {
    if (!object.is_object()) fail(path, "an event must be an object");
    Event event;
    event.path = path;
    const auto sub = [&](const char* key) { return path.key(key); };
    // The kind is chosen by the first key found in this order. An object with both "set" and
    // "ramp" is read as a set, and only() then rejects "ramp" as unknown.
    if (object.contains("set")) {
      only(object, path, {"at", "set", "value", "int"});
      event.at = time(member(object, path, "at"), sub("at"));
      const std::uint32_t id = variable(object["set"], sub("set"));
      const bool integer = object.contains("int");
      // The equality catches both at once and neither.
      if (integer == object.contains("value")) fail(path, "give the new value as \"value\" or as \"int\", one of them");
      if (integer) {
        event.action = SetAction{id, {true, 0.0, unsigned32(object["int"], sub("int"))}};
      } else if (sim::find_variable(id)->integer_coded) {
        // The simulator codes this one as an integer, so the value must be one.
        const json& value = object["value"];
        // 2 and 2.0 pass, 2.5 fails, and a string such as "nan" fails because it is not a number.
        if (!value.is_number_integer() && !(value.is_number_float() && std::trunc(value.get<double>()) == value.get<double>()))
          fail(sub("value"), fmt::format("host variable {} is integer-coded: expected a whole number, found {}", id,
                                         shown(value)));
        const double whole = value.get<double>();
        // A negative integer passes the whole-number test and is caught here, as is 4294967296.
        if (whole < 0.0 || whole > 4294967295.0)
          fail(sub("value"), fmt::format("host variable {} is integer-coded: {} is outside 0 to 4294967295", id,
                                         shown(value)));
        event.action = SetAction{id, {true, 0.0, static_cast<std::uint32_t>(whole)}};
      } else {
        // A float-coded variable also takes "nan", "inf" and "-inf", since number, not finite,
        // reads the value.
        event.action = SetAction{id, {false, number(object["value"], sub("value")), 0}};
      }
    } else if (object.contains("ramp")) {
      only(object, path, {"from", "to", "ramp", "start", "end"});
      event.at = time(member(object, path, "from"), sub("from"));
      const double until = time(member(object, path, "to"), sub("to"));
      // "to" equal to "from" is allowed, giving a ramp of no length.
      if (until < event.at) fail(sub("to"), "a ramp must end at or after its start");
      const std::uint32_t id = variable(object["ramp"], sub("ramp"));
      // An integer-coded variable is refused here because a ramp's values are fractional.
      if (sim::find_variable(id)->integer_coded)
        fail(sub("ramp"), fmt::format("host variable {} is integer-coded and cannot be ramped", id));
      event.action = RampAction{id, finite(member(object, path, "start"), sub("start")),
                                finite(member(object, path, "end"), sub("end")), until};
    } else if (object.contains("click")) {
      only(object, path, {"at", "click", "x", "y", "flags"});
      event.at = time(member(object, path, "at"), sub("at"));
      event.action = ClickAction{gauge(object["click"], sub("click")),
                                 {signed32(member(object, path, "x"), sub("x")),
                                  signed32(member(object, path, "y"), sub("y"))},
                                 object.contains("flags") ? flags(object["flags"], sub("flags")) : MOUSE_LEFTSINGLE};
    } else if (object.contains("drag")) {
      only(object, path, {"at", "drag", "from", "to", "seconds"});
      event.at = time(member(object, path, "at"), sub("at"));
      // With no "seconds" a drag takes 1 second; 0 is allowed.
      const double seconds = object.contains("seconds") ? finite(object["seconds"], sub("seconds")) : 1.0;
      if (seconds < 0.0) fail(sub("seconds"), "a drag cannot take negative time");
      within_cap(seconds, sub("seconds"));
      // The cap is checked for the length alone and for the drag's end, at + seconds.
      within_cap(event.at + seconds, sub("seconds"));
      event.action = DragAction{gauge(object["drag"], sub("drag")), point(member(object, path, "from"), sub("from")),
                                point(member(object, path, "to"), sub("to")), seconds};
    } else if (object.contains("toggle_window")) {
      only(object, path, {"at", "toggle_window"});
      event.at = time(member(object, path, "at"), sub("at"));
      // The window number is checked only as an unsigned 32-bit value.
      event.action = WindowAction{unsigned32(object["toggle_window"], sub("toggle_window"))};
    } else if (object.contains("key")) {
      only(object, path, {"at", "key", "value"});
      event.at = time(member(object, path, "at"), sub("at"));
      // With no "value" the key event carries 0.
      event.action = KeyAction{key_event(object["key"], sub("key")),
                               object.contains("value") ? unsigned32(object["value"], sub("value")) : 0};
    } else if (object.contains("fail") || object.contains("repair")) {
      // If both "fail" and "repair" are present, "fail" is chosen and only() then rejects
      // "repair".
      const bool in_force = object.contains("fail");
      const char* name = in_force ? "fail" : "repair";
      only(object, path, {"at", name});
      event.at = time(member(object, path, "at"), sub("at"));
      const std::uint32_t key = unsigned32(object[name], sub(name));
      if (key == 0) fail(sub(name), "failure key 0 ends a failure table and names no failure");
      event.action = FailAction{key, in_force};
    } else {
      fail(path, "unknown event: expected one of \"set\", \"ramp\", \"click\", \"drag\", \"toggle_window\", \"key\", "
                 "\"fail\", \"repair\"");
    }
    return event;
  }

  Scenario run(const json& document) {
    if (!document.is_object()) fail(JsonPath(), "a scenario is a JSON object");
    only(document, JsonPath(), {"name", "rate", "duration", "layout", "frames", "animation_every", "missing_gauges", "events"});
    Scenario scenario;
    scenario.source = source_;
    if (document.contains("name")) {
      if (!document["name"].is_string()) fail(top("name"), "expected a string");
      scenario.name = document["name"].get<std::string>();
      // The name becomes part of output file names, so these checks keep it a single printable
      // file name of at most 100 bytes.
      const bool control = std::any_of(scenario.name.begin(), scenario.name.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
      });
      if (scenario.name.empty() || scenario.name.find_first_of("/\\") != std::string::npos || scenario.name[0] == '.' ||
          scenario.name.size() > 100 || control)
        fail(top("name"), "must be a plain file name of printable characters, without / or \\ and not starting with '.' "
                       "(at most 100 bytes)");
    }
    if (document.contains("rate")) {
      scenario.rate = finite(document["rate"], top("rate"));
      if (scenario.rate <= 0.0 || scenario.rate > 1000.0) fail(top("rate"), "updates per second must lie in (0, 1000]");
    }
    // Keys are looked up rather than read in order, so "rate" placed after "events" in the file
    // still applies to every time check.
    rate_ = scenario.rate;
    if (document.contains("layout")) {
      if (!document["layout"].is_string()) fail(top("layout"), "expected a file name");
      scenario.layout = document["layout"].get<std::string>();
    }
    if (document.contains("animation_every")) {
      scenario.animation_every = unsigned32(document["animation_every"], top("animation_every"));
      if (scenario.animation_every == 0) fail(top("animation_every"), "must be at least 1");
    }
    if (document.contains("missing_gauges")) {
      const json& mode = document["missing_gauges"];
      // A non-string mode fails here too, since it equals neither string.
      if (mode != "error" && mode != "skip") fail(top("missing_gauges"), "expected \"error\" or \"skip\"");
      scenario.skip_missing_gauges = mode == "skip";
    }
    // "events" is required but may be empty.
    const json& events = member(document, JsonPath(), "events");
    if (!events.is_array()) fail(top("events"), "expected a list of events");
    double last_end = 0.0;
    for (std::size_t i = 0; i < events.size(); ++i) {
      Event event = this->event(events[i], top("events").index(i));
      // Start times must not decrease; equal starts are allowed, and ends are not ordered.
      if (!scenario.events.empty() && event.at < scenario.events.back().at)
        fail(event.path, fmt::format("starts at {} s, before the event before it ({} s): events must be in time order",
                                     double_text(event.at), double_text(scenario.events.back().at)));
      // The latest end is kept rather than the last event's, since a long ramp may end after later
      // events.
      last_end = std::max(last_end, event_end(event));
      scenario.events.push_back(std::move(event));
    }
    // One second after the last event, or up to the last update a run may make.
    scenario.duration = std::min(last_end + 1.0, kMaxUpdates / scenario.rate);
    if (document.contains("duration")) {
      scenario.duration = time(document["duration"], top("duration"));
      // An explicit duration may not cut off an event; time() has already held it to the cap.
      if (scenario.duration < last_end)
        fail(top("duration"), fmt::format("{} s ends before the last event ({} s)", double_text(scenario.duration),
                                       double_text(last_end)));
    }
    if (document.contains("frames")) {
      const json& frames = document["frames"];
      if (!frames.is_array()) fail(top("frames"), "expected a list of times");
      for (std::size_t i = 0; i < frames.size(); ++i) {
        const JsonPath path = top("frames").index(i);
        const double at = time(frames[i], path);
        // Frames must not pass the duration; their order and duplicates are not checked.
        if (at > scenario.duration)
          fail(path, fmt::format("{} s is after the end ({} s)", double_text(at), double_text(scenario.duration)));
        scenario.frames.push_back(at);
      }
    }
    return scenario;
  }

 private:
  std::string source_;
  std::string_view text_;
  double rate_ = 18.0;  // the scenario's, once read
};

}  // namespace

std::size_t Scenario::updates() const {
  // The +1e-9 lets a product a hair below a whole number count as that number.
  const auto ticks = static_cast<std::size_t>(std::floor(duration * rate + 1e-9));
  // An event that ends between the last tick and the duration still takes
  // effect: at one tick more.
  double last_end = 0.0;
  for (const Event& event : events) last_end = std::max(last_end, event_end(event));
  // At rate 18 with duration 10.02 there are 180 ticks, but an event ending at 10.02 needs
  // ceil(180.36) = 181, so the run makes 182 updates rather than 181.
  const auto covering = static_cast<std::size_t>(std::ceil(last_end * rate - 1e-9));
  return std::max(ticks, covering) + 1;
}

std::string Scenario::where(const JsonPath& path) const {
  // A scenario built without text gets an empty view for the position lookup.
  return place_in_file(source, text ? std::string_view(*text) : std::string_view(), path);
}

Scenario parse_scenario(std::string_view json_text, const std::string& source) {
  json document;
  try {
    // Comments are read as white space, and nesting is limited to kMaxDepth.
    document = read_json(json_text, {.max_depth = kMaxDepth, .comments = true});
  } catch (const JsonInputError& error) {
    const TextPosition at = text_position(json_text, error.offset());
    // A syntax error with no JSON path is placed by its offset alone.
    if (!error.json_path()) throw ScenarioError(fmt::format("{}:{}:{}: {}", source, at.line, at.column, error.problem()));
    throw ScenarioError(fmt::format("{}: {}", place_in_file(source, json_text, *error.json_path()), error.problem()));
  }
  // The Reader keeps only a view of json_text, valid for this call; the text is then copied into
  // the shared string so where() can still place messages later.
  Scenario scenario = Reader(source, json_text).run(document);
  scenario.text = std::make_shared<const std::string>(json_text);
  return scenario;
}

Scenario read_scenario(const std::filesystem::path& path) {
  std::string text;
  try {
    text = read_input_file(path);
  } catch (const InputError& error) {
    // A read failure is reported as a ScenarioError naming the file.
    throw ScenarioError(fmt::format("{}: cannot read the scenario file: {}", path.string(), error.what()));
  }
  Scenario scenario = parse_scenario(text, path.string());
  // The folder is recorded after parsing; relative paths in the scenario, such as "layout", start
  // there.
  scenario.folder = path.parent_path();
  return scenario;
}

// The pointer points into the event and is valid only while the event lives; null means the event
// acts on no gauge.
const std::string* event_gauge(const Event& event) {
  if (const auto* click = std::get_if<ClickAction>(&event.action)) return &click->gauge;
  if (const auto* drag = std::get_if<DragAction>(&event.action)) return &drag->gauge;
  return nullptr;
}

}  // namespace panelhost::scenario
