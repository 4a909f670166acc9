// The whole built-in cockpit, measured against the machine's own limits.
// benchmarks/run.sh builds this in release, runs it and prints each case as
// a ratio to its yardstick, measured in the same run:
//
//  - module_side: one update's evaluation of every element of every gauge
//    (variables delivered, value callbacks called, the host's bookkeeping),
//    against indirect_calls: as many calls through function pointers to a
//    function that does nothing, the least an update can cost;
//  - every_needle_moves: every variable the gauges read switches between two
//    values each update (so every needle, strip, sprite and icon a variable
//    moves changes), one update plus drawing of the cockpit;
//  - flight_second: the built-in sortie's updates, what really changes from
//    one update to the next, the panel's update plus drawing on average;
//  - nothing_changed: the same values every update;
//  - memcpy_reference: a plain copy of the cockpit picture's bytes, the
//    yardstick of the three drawing cases;
//  - scaling_module_side/N and scaling_drawing/N: the module side and the
//    every-needle drawing for N gauge instances (one gauge, the cockpit once,
//    ten and a hundred times over); run.sh divides by N.
#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "benchmarks/cockpit.h"
#include "tests/support/module_files.h"
#include "host/scenario/player.h"

namespace {

using panelhost::bench::Cockpit;
using panelhost::bench::cockpit_gauges;

Cockpit& cockpit() {
  static Cockpit instance(cockpit_gauges());
  return instance;
}

// A cockpit of `gauges` instances, kept while the runs for that size last.
Cockpit& cockpit_of(std::size_t gauges) {
  // One at a time, the newest host the current one: a cockpit's modules
  // reach the host that is current.
  static std::pair<std::size_t, std::unique_ptr<Cockpit>> held;
  if (gauges == cockpit_gauges()) {
    held = {0, nullptr};
    return cockpit();
  }
  if (held.first != gauges) {
    held.second.reset();
    held = {gauges, std::make_unique<Cockpit>(gauges)};
  }
  return *held.second;
}

void count_elements(benchmark::State& state, Cockpit& c) {
  state.counters["gauges"] = static_cast<double>(c.gauges());
  state.counters["elements"] = static_cast<double>(c.elements());
  state.counters["frame_bytes"] = static_cast<double>(c.frame_bytes());
}

// --- Yardsticks ----------------------------------------------------------------

void memcpy_reference(benchmark::State& state) {
  const std::size_t bytes = cockpit().frame_bytes();
  std::vector<unsigned char> from(bytes, 0x5A), to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.counters["frame_bytes"] = static_cast<double>(bytes);
}

// What a value callback that does nothing costs: called through a pointer
// the compiler cannot see through, with an element record's address.
[[gnu::noinline]] double trivial(const void* element) {
  benchmark::DoNotOptimize(element);
  return 0.0;
}

void indirect_calls(benchmark::State& state) {
  const std::size_t calls = cockpit().elements();
  std::vector<double (*)(const void*)> functions(calls, &trivial);
  std::vector<double> out(calls);
  for (auto _ : state) {
    benchmark::DoNotOptimize(functions.data());
    for (std::size_t i = 0; i < calls; ++i) out[i] = functions[i](&out[i]);
    benchmark::ClobberMemory();
  }
  state.counters["calls"] = static_cast<double>(calls);
}

// --- The cockpit -----------------------------------------------------------------

void module_side(benchmark::State& state) {
  Cockpit& c = cockpit();
  c.drive(0);
  for (auto _ : state) c.evaluate();
  count_elements(state, c);
}

void every_needle_moves(benchmark::State& state) {
  Cockpit& c = cockpit();
  int phase = 0;
  for (auto _ : state) {
    phase ^= 1;
    c.drive(phase);
    benchmark::DoNotOptimize(c.update_and_draw().data());
  }
  // What one update changes, counted outside the timed loop.
  c.count_changes();
  c.drive(phase ^ 1);
  c.update_and_draw();
  state.counters["elements_changed"] = static_cast<double>(c.count_changes());
  state.counters["elements_moving"] = static_cast<double>(c.moving_elements());
  state.counters["gauges_repainted"] = static_cast<double>(c.panel().repainted());
  count_elements(state, c);
}

void nothing_changed(benchmark::State& state) {
  Cockpit& c = cockpit();
  c.drive(0);
  c.update_and_draw();
  for (auto _ : state) benchmark::DoNotOptimize(c.update_and_draw().data());
  state.counters["gauges_repainted"] = static_cast<double>(c.panel().repainted());
  count_elements(state, c);
}

// The built-in sortie flown whole, writing nothing; the time is the
// processor time of the panel's update and drawing per update, on average
// over the flight.
void flight_second(benchmark::State& state) {
  const panelhost::scenario::Scenario sortie = panelhost::scenario::default_scenario();
  panelhost::scenario::PlayOptions options;
  options.modules_dir = panelhost::bench::flight_modules();
  options.write_files = false;
  std::size_t updates = 0;
  for (auto _ : state) {
    const panelhost::scenario::PlayReport report = panelhost::scenario::play(sortie, options);
    updates = report.updates;
    state.SetIterationTime(report.panel_cpu_seconds / static_cast<double>(report.updates));
  }
  state.counters["updates"] = static_cast<double>(updates);
}

// --- Scaling -----------------------------------------------------------------------

void scaling_module_side(benchmark::State& state) {
  Cockpit& c = cockpit_of(static_cast<std::size_t>(state.range(0)));
  c.drive(0);
  for (auto _ : state) c.evaluate();
  count_elements(state, c);
}

void scaling_drawing(benchmark::State& state) {
  Cockpit& c = cockpit_of(static_cast<std::size_t>(state.range(0)));
  int phase = 0;
  for (auto _ : state) {
    phase ^= 1;
    c.drive(phase);
    benchmark::DoNotOptimize(c.update_and_draw().data());
  }
  count_elements(state, c);
}

BENCHMARK(memcpy_reference);
BENCHMARK(indirect_calls);
BENCHMARK(module_side);
BENCHMARK(every_needle_moves);
BENCHMARK(nothing_changed);
BENCHMARK(flight_second)->UseManualTime()->Iterations(1);
// Sizes in turn (a hundred cockpits take a while to load), smallest first.
BENCHMARK(scaling_module_side)->Arg(1)->Arg(36);
BENCHMARK(scaling_drawing)->Arg(1)->Arg(36);
BENCHMARK(scaling_module_side)->Arg(360);
BENCHMARK(scaling_drawing)->Arg(360);
BENCHMARK(scaling_module_side)->Arg(3600);
BENCHMARK(scaling_drawing)->Arg(3600);

}  // namespace

BENCHMARK_MAIN();
