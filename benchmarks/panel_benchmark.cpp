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
//    yardstick of the three drawing cases; it is bound by the memory's
//    speed, which differs more between machines than the drawing does;
//  - plain_composite: the boxes one every-needle update repaints, each
//    composited from a premultiplied ARGB picture of its own size with a
//    plain OVER (no turning, no filter), the like-for-like yardstick of
//    every_needle_moves;
//  - copies_module_side/N and copies_drawing/N: the module side and the
//    every-needle drawing for N gauges from copies of the modules (one
//    gauge, the cockpit once, ten and a hundred times over, each copy of
//    the cockpit from its own copy of the module files);
//  - placements_module_side/N and placements_drawing/N: the same for N
//    placements of the one cockpit's gauges (cockpit.h), what the host does
//    for a panel that places the same gauges many times.
// run.sh divides the scaling cases by N.
#include <benchmark/benchmark.h>

#include <cstdint>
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
using panelhost::bench::Placements;

Cockpit& cockpit() {
  static Cockpit instance(cockpit_gauges());
  return instance;
}

// What the scaling runs of one size use, kept while they last: one at a time,
// the newest host the current one (a cockpit's modules reach the host that
// is current; placements use the cockpit's own host).
struct Scaling {
  std::size_t gauges = 0;
  std::unique_ptr<Cockpit> copies;
  std::unique_ptr<Placements> placements;
};
Scaling& scaling() {
  static Scaling held;
  return held;
}

// `gauges` gauges from copies of the modules.
Cockpit& copies_of(std::size_t gauges) {
  Scaling& held = scaling();
  held.placements.reset();
  if (gauges == cockpit_gauges()) {
    held = {};
    return cockpit();
  }
  if (held.gauges != gauges || !held.copies) {
    held = {};
    held = {gauges, std::make_unique<Cockpit>(gauges), nullptr};
  }
  return *held.copies;
}

// `gauges` placements of the cockpit's gauges.
Placements& placements_of(std::size_t gauges) {
  Scaling& held = scaling();
  if (held.gauges != gauges || !held.placements) {
    held = {};
    held = {gauges, nullptr, std::make_unique<Placements>(cockpit(), gauges)};
  }
  return *held.placements;
}

template <typename Subject>
void count_elements(benchmark::State& state, Subject& c) {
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

// The boxes (panel pixels) one every-needle update repaints, each
// composited with a plain OVER from a premultiplied ARGB picture of its own
// size: the same pixels as the update's drawing, without turning or
// filtering. Every source pixel is partly transparent, so each one is
// blended (no opaque or clear run for pixman to copy or skip).
void plain_composite(benchmark::State& state) {
  Cockpit& c = cockpit();
  c.drive_other();
  c.update_and_draw();
  const std::vector<panelhost::panel::Panel::Rect> boxes = c.panel().repainted_boxes();
  std::vector<panelhost::render::Image> sources;
  double pixels = 0;
  for (const auto& box : boxes) {
    panelhost::render::Image& source = sources.emplace_back(box.width, box.height);
    source.flush();
    for (std::int32_t y = 0; y < box.height; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(source.data() + static_cast<std::ptrdiff_t>(y) * source.stride());
      for (std::int32_t x = 0; x < box.width; ++x) {
        const std::uint32_t alpha = 0x40 + static_cast<std::uint32_t>(x * 7 + y * 13) % 0x80;
        row[x] = alpha << 24 | (alpha / 2) << 16 | (alpha / 3) << 8 | alpha / 4;
      }
    }
    source.mark_dirty();
    pixels += static_cast<double>(box.width) * box.height;
  }
  const PIXSIZE size = c.panel().size();
  const panelhost::render::Image target(size.x, size.y, CAIRO_FORMAT_RGB24);
  panelhost::render::fill(target, 0xFF5A5A5A);
  for (auto _ : state) {
    for (std::size_t i = 0; i < boxes.size(); ++i)
      pixman_image_composite32(PIXMAN_OP_OVER, sources[i].pixels(), nullptr, target.pixels(), 0, 0, 0, 0, boxes[i].x,
                               boxes[i].y, boxes[i].width, boxes[i].height);
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
  state.counters["boxes"] = static_cast<double>(boxes.size());
  state.counters["box_pixels"] = pixels;
  state.counters["frame_pixels"] = static_cast<double>(size.x) * size.y;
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

template <typename Subject>
void module_side_of(benchmark::State& state, Subject& c) {
  c.drive(0);
  for (auto _ : state) c.evaluate();
  count_elements(state, c);
}

void module_side(benchmark::State& state) { module_side_of(state, cockpit()); }

void every_needle_moves(benchmark::State& state) {
  Cockpit& c = cockpit();
  for (auto _ : state) {
    c.drive_other();
    benchmark::DoNotOptimize(c.update_and_draw().data());
  }
  // What one update changes, counted outside the timed loop.
  c.count_changes();
  c.drive_other();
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

template <typename Subject>
void drawing_of(benchmark::State& state, Subject& c) {
  for (auto _ : state) {
    c.drive_other();
    benchmark::DoNotOptimize(c.update_and_draw().data());
  }
  count_elements(state, c);
}

void copies_module_side(benchmark::State& state) {
  module_side_of(state, copies_of(static_cast<std::size_t>(state.range(0))));
}
void copies_drawing(benchmark::State& state) { drawing_of(state, copies_of(static_cast<std::size_t>(state.range(0)))); }
void placements_module_side(benchmark::State& state) {
  module_side_of(state, placements_of(static_cast<std::size_t>(state.range(0))));
}
void placements_drawing(benchmark::State& state) {
  drawing_of(state, placements_of(static_cast<std::size_t>(state.range(0))));
}

BENCHMARK(memcpy_reference);
BENCHMARK(plain_composite);
BENCHMARK(indirect_calls);
BENCHMARK(module_side);
BENCHMARK(every_needle_moves);
BENCHMARK(nothing_changed);
BENCHMARK(flight_second)->UseManualTime()->Iterations(1);
// Sizes in turn (a hundred cockpits take a while to load), smallest first.
BENCHMARK(copies_module_side)->Arg(1)->Arg(36);
BENCHMARK(copies_drawing)->Arg(1)->Arg(36);
BENCHMARK(copies_module_side)->Arg(360);
BENCHMARK(copies_drawing)->Arg(360);
BENCHMARK(copies_module_side)->Arg(3600);
BENCHMARK(copies_drawing)->Arg(3600);
BENCHMARK(placements_module_side)->Arg(36);
BENCHMARK(placements_drawing)->Arg(36);
BENCHMARK(placements_module_side)->Arg(360);
BENCHMARK(placements_drawing)->Arg(360);
BENCHMARK(placements_module_side)->Arg(3600);
BENCHMARK(placements_drawing)->Arg(3600);

}  // namespace

BENCHMARK_MAIN();
