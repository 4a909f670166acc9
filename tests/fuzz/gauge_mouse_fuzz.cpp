// Every mouse handler of both modules, in any interleaving with updates,
// variable changes and the stand-in simulator's time: clicks and drags at
// arbitrary points (far off the gauge included) with arbitrary flags. The
// gauges stay in their documented states (every state icon shows one of its
// pictures), the levers send only values from 0 to 16384, and the
// sanitizers watch the host's dispatch and the handlers.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>

#include <fuzzer/FuzzedDataProvider.h>

#include "quadrant/engine_controls.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/gauge_bench.h"

namespace {

enum class Step : std::uint8_t { click, drag, update, set, advance, count };

bool is_lever_event(std::uint32_t id) {
  for (const quadrant::Lever& lever : quadrant::kLevers)
    if (lever.event == id) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  fuzz::GaugeBench& bench = fuzz::gauge_bench();
  panelhost::PanelHost& host = bench.host;
  for (std::size_t steps = 0; steps < 64 && input.remaining_bytes() > 0; ++steps) {
    const auto step = static_cast<Step>(input.ConsumeIntegralInRange<int>(0, static_cast<int>(Step::count) - 1));
    panelhost::GaugeInstance& gauge =
        *bench.gauges[input.ConsumeIntegralInRange<std::size_t>(0, bench.gauges.size() - 1)];
    switch (step) {
      case Step::click:
      case Step::drag: {
        const PIXPOINT point{input.ConsumeIntegral<std::int32_t>(), input.ConsumeIntegral<std::int32_t>()};
        const FLAGS32 flags = step == Step::drag ? MOUSE_LEFTDRAG : input.ConsumeIntegral<std::uint32_t>();
        const std::size_t events_before = host.key_events().size();
        host.mouse(gauge, point, flags);
        for (std::size_t i = events_before; i < host.key_events().size(); ++i) {
          const panelhost::KeyEvent& event = host.key_events()[i];
          if (is_lever_event(event.id))
            fuzz::require(event.value <= static_cast<std::uint32_t>(quadrant::kLeverMaximum),
                          "lever event value " + std::to_string(event.value));
        }
        break;
      }
      case Step::update:
        host.update(gauge);
        fuzz::check_values(gauge);
        break;
      case Step::set: {
        const std::uint32_t id = bench.variables[input.ConsumeIntegralInRange<std::size_t>(0, bench.variables.size() - 1)];
        host.variables().set_f64(id, std::bit_cast<double>(input.ConsumeIntegral<std::uint64_t>()));
        break;
      }
      case Step::advance:
        bench.model->advance(input.ConsumeFloatingPointInRange<double>(0.0, 10.0));
        break;
      case Step::count: break;
    }
  }
  return 0;
}
