// An update allocates nothing: every operator new of this program is
// counted, and updates of the whole of both modules' gauges, after a first
// one, must not add to the count, whether or not the record of service
// calls has been read. A program of its own, so that no other test shares
// its operator new.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "host/panel_host.h"
#include "tests/support/module_files.h"

namespace {

std::atomic<std::size_t> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

TEST(UpdateAllocation, UpdatesAllocateNothing) {
  const std::size_t at_start = allocations.load();
  panelhost::PanelHost host;
  std::vector<panelhost::GaugeInstance*> gauges;
  for (const char* name : {"Velmar_Tavrin", "quadrant", "evaluation_fixture"}) {
    panelhost::ModuleLibrary& module = host.load(test_support::module_path(name));
    for (std::size_t position = 0; position < host.gauge_table(module).size(); ++position)
      gauges.push_back(&host.install(module, host.gauge_name(module, position)));
  }
  ASSERT_GT(allocations.load(), at_start);  // the count sees the host's allocations
  const auto update_all = [&] {
    for (panelhost::GaugeInstance* gauge : gauges) host.update(*gauge);
  };
  // The first update keeps the variables each gauge looks up itself.
  update_all();
  for (const bool record_read : {false, true}) {
    SCOPED_TRACE(record_read ? "the record of service calls read" : "the record never read");
    if (record_read) {
      ASSERT_FALSE(host.service_calls().empty());
    }
    for (int round = 0; round < 20; ++round) {
      // New values for variables already set: nothing is added.
      for (const auto& [token, value] : host.variables().all())
        if (!value.integer_coded) host.variables().set_f64(token, value.f64 + 1.0);
      const std::size_t before = allocations.load();
      update_all();
      EXPECT_EQ(allocations.load() - before, 0u) << "round " << round;
    }
  }
}

}  // namespace
