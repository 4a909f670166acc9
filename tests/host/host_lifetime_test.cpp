// Which host the services reach, and who holds a module's records, while
// several hosts live in one process (a reload builds its new panel while the
// old one still serves).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

#include "tests/support/module_files.h"
#include "host/panel_host.h"

namespace panelhost {
namespace {

TEST(HostLifetime, TheServicesReachTheNewestHostAliveWhateverOrderHostsEndIn) {
  // Each row: hosts made in order 0, 1, 2, then ended in the row's order;
  // after each end, the host the services reach.
  const struct {
    int ends[3];
    int current_after[3];  // -1: none
  } cases[] = {
      {{2, 1, 0}, {1, 0, -1}},
      {{0, 1, 2}, {2, 2, -1}},
      {{1, 0, 2}, {2, 2, -1}},
      {{0, 2, 1}, {2, 1, -1}},
  };
  for (const auto& c : cases) {
    std::unique_ptr<PanelHost> hosts[3];
    PanelHost* made[3];
    for (int i = 0; i < 3; ++i) made[i] = (hosts[i] = std::make_unique<PanelHost>()).get();
    EXPECT_EQ(PanelHost::current(), made[2]);
    for (int k = 0; k < 3; ++k) {
      hosts[c.ends[k]].reset();
      const int expected = c.current_after[k];
      EXPECT_EQ(PanelHost::current(), expected < 0 ? nullptr : made[expected])
          << "after ending host " << c.ends[k] << " (step " << k << ")";
    }
  }
}

TEST(HostLifetime, AModuleBelongsToOneHostAtATime) {
  const std::filesystem::path module = test_support::module_path("quadrant");
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("panelhost_lifetime_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::filesystem::path link = folder / "quadrant.gau";
  std::filesystem::create_symlink(std::filesystem::absolute(module), link);
  {
    PanelHost first;
    ModuleLibrary& loaded = first.load(module);
    // The same file by another name is the module the host already has.
    EXPECT_EQ(&first.load(link), &loaded);
    GaugeInstance& gauge = first.install(loaded, "Engine Controls");
    const PIXSIZE size = gauge.size();
    for (const auto& path : {module, link}) {
      // A second host gets records of its own, named as the file, and
      // installs and removes its gauge without touching the first's.
      PanelHost second;
      ModuleLibrary& copy = second.load(path);
      EXPECT_NE(copy.linkage(), loaded.linkage());
      EXPECT_EQ(copy.path(), path);
      EXPECT_EQ(copy.name(), "quadrant");
      GaugeInstance& other = second.install(copy, "Engine Controls");
      second.update(other);
      second.remove(other);
    }
    // The first host's gauge still has its images and reaches its services.
    EXPECT_EQ(PanelHost::current(), &first);
    first.update(gauge);
    EXPECT_EQ(gauge.size().x, size.x);
    EXPECT_EQ(gauge.size().y, size.y);
    const MouseOutcome outcome = first.mouse(gauge, {10, 0}, MOUSE_LEFTSINGLE);
    EXPECT_TRUE(outcome.handled);
  }
  std::filesystem::remove_all(folder);
}

// While a host holds a module it walks the module's records once: what a
// command checked first (the built-in panel's gauge sizes) is what the
// panel then installs from, and later asks cost no walk. Shown by cutting a
// gauge's chain after the first check: a fresh walk would find the root
// alone, the host still installs the chain it checked.
TEST(HostLifetime, AHostChecksAModulesRecordsOnceWhileItHoldsIt) {
  PanelHost host;
  ModuleLibrary& module = host.load(test_support::module_path("Velmar_Tavrin"));
  const std::vector<GAUGEHDR*> table = host.gauge_table(module);
  ASSERT_FALSE(table.empty());
  const std::string name = host.gauge_name(module, 0);
  const std::vector<ElementNode> checked = host.gauge_elements(module, 0, "gauge \"" + name + "\"");
  ASSERT_GT(checked.size(), 1u);

  ELEMENT_HEADER* root = checked.front().element;
  ELEMENT_HEADER** const children = root->child_list;
  root->child_list = nullptr;
  const std::size_t fresh = check_elements(module, table[0], "a fresh walk").size();
  GaugeInstance& gauge = host.install(module, name);
  root->child_list = children;

  EXPECT_EQ(fresh, 1u);
  EXPECT_EQ(host.gauge_table(module), table);
  ASSERT_EQ(gauge.elements().size(), checked.size());
  for (std::size_t i = 0; i < checked.size(); ++i) EXPECT_EQ(gauge.elements()[i].element, checked[i].element) << i;
}

}  // namespace
}  // namespace panelhost
