// What every conformance test needs: the module loaded the way the host
// loads it, from the folder the test program runs from, and small helpers to
// reach a gauge's elements and compare doubles bit for bit.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <memory>
#include <random>
#include <string>

#include "tests/support/module_files.h"
#include "host/panel_host.h"
#include "gauges/velmar_tavrin.h"

namespace conformance {

using test_support::module_path;

inline std::uint64_t bits(double value) { return std::bit_cast<std::uint64_t>(value); }

// Compares two doubles bit for bit, printing both readably.
#define EXPECT_SAME_DOUBLE(expected, actual)                                                         \
  EXPECT_EQ(::conformance::bits(expected), ::conformance::bits(actual))                              \
      << "expected " << (expected) << " (" << std::hexfloat << (expected) << "), got " << (actual) \
      << " (" << (actual) << ")" << std::defaultfloat

template <typename Element>
Element* element_at(const panelhost::GaugeInstance& gauge, std::size_t index) {
  return reinterpret_cast<Element*>(gauge.elements().at(index).element);
}

// The middle pixel of a click area given by its corner and size.
template <typename Area>
constexpr PIXPOINT centre(const Area& area) {
  return {area.x + area.width / 2, area.y + area.height / 2};
}

// A gauge header of a loaded module by its name literal, or null.
inline GAUGEHDR* gauge_named(const panelhost::ModuleLibrary& module, const std::string& name) {
  for (GAUGEHDR* const* entry = module.gauge_table(); *entry; ++entry)
    if (name == (*entry)->gauge_name) return *entry;
  return nullptr;
}

// A copy of a module under a name of its own, for cases that need the module
// as it is at load: a loader keeps one instance per file, and another case
// in the same process may already have moved the module's state on. The copy
// is removed when this goes, after whatever loaded it has let it go.
class FreshModuleCopy {
 public:
  explicit FreshModuleCopy(const std::string& module_name) {
    // Test programs may run side by side: a random part keeps their copies apart.
    path_ = std::filesystem::temp_directory_path() /
            (module_name + "_fresh_" + std::to_string(std::random_device{}()) + ".gau");
    std::filesystem::copy_file(module_path(module_name), path_, std::filesystem::copy_options::overwrite_existing);
  }
  ~FreshModuleCopy() {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }
  FreshModuleCopy(const FreshModuleCopy&) = delete;
  FreshModuleCopy& operator=(const FreshModuleCopy&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Velmar_Tavrin opened straight from a fresh copy, with no host: nothing
// fills its ImportTable, so it has no services to call.
class HostlessModule {
 public:
  HostlessModule() : module_(panelhost::ModuleLibrary::open(copy_.path())) {}
  const panelhost::ModuleLibrary* operator->() const { return module_.get(); }
  // The header of the gauge at `position`, or null.
  GAUGEHDR* gauge(velmar_tavrin::Position position) const {
    return gauge_named(*module_, velmar_tavrin::gauge_name(position));
  }

 private:
  FreshModuleCopy copy_{velmar_tavrin::kModuleName};  // outlives the module loaded from it
  std::unique_ptr<panelhost::ModuleLibrary> module_;
};

// Calls every handler of a gauge's mouse rows straight, as a click at (0, 0)
// with the row's own flags; each must return `expected`.
inline void expect_handlers_return(const GAUGEHDR& gauge, int expected) {
  PIXPOINT point{0, 0};
  for (MOUSERECT* row = gauge.mouse_rect; row->kind != MOUSE_RECT_EOL; ++row)
    if (row->handler) { EXPECT_EQ(row->handler(&point, row->mouse_flags), expected); }
}

class ModuleTest : public ::testing::Test {
 protected:
  panelhost::ModuleLibrary& load(const std::string& module_name) { return host.load(module_path(module_name)); }
  panelhost::GaugeInstance& install(const std::string& module_name, const std::string& gauge_name) {
    return host.install(load(module_name), gauge_name);
  }

  panelhost::PanelHost host;
};

// One gauge of Velmar_Tavrin, installed afresh for each case.
template <velmar_tavrin::Position kPosition>
class GaugeTest : public ModuleTest {
 protected:
  void SetUp() override { gauge = &install(velmar_tavrin::kModuleName, velmar_tavrin::gauge_name(kPosition)); }
  template <typename Element>
  Element* element(std::size_t index) const {
    return element_at<Element>(*gauge, index);
  }
  ELEMENT_NEEDLE* needle(std::size_t index) const { return element<ELEMENT_NEEDLE>(index); }
  panelhost::GaugeInstance* gauge = nullptr;
};

// Gauges of Velmar_Tavrin built alike, one for each entry of their member
// table (each entry with its `position`), installed afresh for each case.
template <const auto& kMembers>
class MembersTest : public ModuleTest {
 protected:
  static constexpr std::size_t kCount = std::size(kMembers);
  void SetUp() override {
    for (std::size_t m = 0; m < kCount; ++m)
      gauges[m] = &install(velmar_tavrin::kModuleName, velmar_tavrin::gauge_name(kMembers[m].position));
  }
  panelhost::GaugeInstance* gauges[kCount] = {};
};

}  // namespace conformance
