// Scenarios: any bytes either parse or fail with a ScenarioError naming the
// file, the line and column and the JSON path, and a parsed scenario plans a run the player can
// make: its update count within the cap, every event and still inside the
// run, every time converted to an update without overflow.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "tests/fuzz/fuzz_check.h"
#include "host/scenario/scenario.h"

namespace {

using namespace panelhost::scenario;

constexpr std::size_t kMaxUpdates = 1'000'000 + 1;  // a million updates after the one at time 0

// The update at which the player applies something due at `at` seconds: the
// first whose time reaches it, as the player counts time.
std::size_t due_update(double at, double rate) {
  fuzz::require(std::isfinite(at) && at >= 0.0, "a time that is not a finite time from the start");
  const double ticks = std::ceil(at * rate - 1e-9 * rate);
  fuzz::require(ticks <= static_cast<double>(kMaxUpdates), "a time beyond the cap on updates");
  return ticks <= 0.0 ? 0 : static_cast<std::size_t>(ticks);
}

void plan(const Scenario& scenario) {
  fuzz::require(scenario.rate > 0.0 && scenario.rate <= 1000.0, "rate out of range");
  fuzz::require(std::isfinite(scenario.duration) && scenario.duration >= 0.0, "duration not a finite time");
  fuzz::require(scenario.animation_every >= 1, "animation takes no updates");
  fuzz::require(scenario.duration * scenario.rate <= static_cast<double>(kMaxUpdates), "duration beyond the cap");
  const std::size_t updates = scenario.updates();
  fuzz::require(updates >= 1 && updates <= kMaxUpdates, "update count " + std::to_string(updates) + " beyond the cap");

  double previous = 0.0;
  for (const Event& event : scenario.events) {
    fuzz::require(event.at >= previous, event.path.text() + ": events out of time order");
    previous = event.at;
    fuzz::require(event.at <= scenario.duration, event.path.text() + ": starts after the end");
    due_update(event.at, scenario.rate);
    if (const auto* ramp = std::get_if<RampAction>(&event.action)) {
      fuzz::require(ramp->until >= event.at && ramp->until <= scenario.duration, event.path.text() + ": ramp ends outside");
      fuzz::require(std::isfinite(ramp->start) && std::isfinite(ramp->end), event.path.text() + ": ramp not finite");
      due_update(ramp->until, scenario.rate);
    }
    if (const auto* drag = std::get_if<DragAction>(&event.action)) {
      fuzz::require(drag->seconds >= 0.0 && event.at + drag->seconds <= scenario.duration,
                    event.path.text() + ": drag ends outside");
      due_update(event.at + drag->seconds, scenario.rate);
    }
    const bool on_gauge =
        std::holds_alternative<ClickAction>(event.action) || std::holds_alternative<DragAction>(event.action);
    fuzz::require((event_gauge(event) != nullptr) == on_gauge, event.path.text() + ": gauge reference");
  }
  for (const double at : scenario.frames) {
    fuzz::require(at <= scenario.duration, "a still after the end");
    // The player's rounding of a still's time to its update.
    const long long nearest = std::llround(at * scenario.rate);
    fuzz::require(nearest >= 0 && static_cast<std::size_t>(nearest) < updates + 1, "a still beyond the run");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Scenario scenario;
  try {
    scenario = parse_scenario(text, "fuzzed.json");
  } catch (const ScenarioError& error) {
    // "fuzzed.json:LINE:COLUMN: ", and the line and column inside the text.
    const std::string_view what = error.what();
    fuzz::require(what.starts_with("fuzzed.json:"), "error without the file name");
    std::size_t line = 0, column = 0;
    const auto numbers = std::sscanf(error.what(), "fuzzed.json:%zu:%zu: ", &line, &column);
    fuzz::require(numbers == 2 && line >= 1 && column >= 1, "error without the line and column");
    fuzz::require(line <= 1 + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')),
                  "error on a line past the end");
    return 0;
  }
  plan(scenario);
  return 0;
}
