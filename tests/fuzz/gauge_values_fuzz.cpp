// Every value callback of both modules: every host variable a gauge reads
// takes an arbitrary 64-bit pattern (read as a float, or as an integer-coded
// value in its low 32 bits), every gauge updates, and every value stays
// inside what its gauge documents. The sanitizers watch the arithmetic.
#include <bit>
#include <cstddef>
#include <cstdint>

#include <fuzzer/FuzzedDataProvider.h>

#include "tests/fuzz/gauge_bench.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  fuzz::GaugeBench& bench = fuzz::gauge_bench();
  for (const std::uint32_t id : bench.variables) {
    const auto pattern = input.ConsumeIntegral<std::uint64_t>();
    if (input.ConsumeBool()) {
      bench.host.variables().set_u32(id, static_cast<std::uint32_t>(pattern));
    } else {
      bench.host.variables().set_f64(id, std::bit_cast<double>(pattern));
    }
  }
  for (panelhost::GaugeInstance* gauge : bench.gauges) {
    bench.host.update(*gauge);
    fuzz::check_values(*gauge);
  }
  return 0;
}
