#include "host/panel/default_layout.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>

#include "host/bitmap.h"
#include "gauges/cockpit.h"
#include "host/record_check.h"

namespace panelhost::panel {
namespace {

constexpr std::int32_t kMargin = 12;
constexpr std::int32_t kGap = 8;
constexpr std::uint32_t kPanelColour = 0x2B2F33;

constexpr std::int32_t kDialWidth = 128;

std::int32_t group_width(const velmar_tavrin::cockpit::Group& group) {
  return group.dials_across * kDialWidth + (group.dials_across - 1) * kGap;
}

}  // namespace

std::vector<std::string> default_modules(const std::filesystem::path& modules_dir) {
  std::vector<std::string> found;
  for (const std::string_view name : velmar_tavrin::cockpit::kModules)
    if (std::filesystem::exists(modules_dir / (std::string(name) + ".gau"))) found.emplace_back(name);
  return found;
}

std::string no_default_modules(const std::filesystem::path& modules_dir) {
  std::vector<std::string> files;
  for (const std::string_view name : velmar_tavrin::cockpit::kModules) files.push_back(std::string(name) + ".gau");
  return fmt::format("no gauge module ({}) in {}", fmt::join(files, ", "), modules_dir.string());
}

std::map<std::string, PIXSIZE> gauge_sizes(PanelHost& host, const std::filesystem::path& modules_dir) {
  const std::vector<std::string> names = default_modules(modules_dir);
  if (names.empty()) throw LayoutError("default layout: " + no_default_modules(modules_dir));
  std::map<std::string, PIXSIZE> sizes;
  for (const std::string& name : names) {
    const std::filesystem::path file = modules_dir / (name + ".gau");
    // The host keeps what it checks here, for the panel that installs these
    // gauges next.
    ModuleLibrary& module = host.load(file);
    const std::size_t gauges = host.gauge_table(module).size();
    for (std::size_t i = 0; i < gauges; ++i) {
      const std::string gauge = host.gauge_name(module, i);
      const auto elements = host.gauge_elements(module, i, fmt::format("gauge \"{}\"", gauge));
      const std::uint32_t id = elements.front().element->bitmap_id;
      std::optional<BitmapSize> size;
      try {
        size = host.bitmap_size(module, id, bitmap_name(id));
      } catch (const BitmapError& error) {
        throw LayoutError(fmt::format("default layout: {}: gauge \"{}\": {}", file.string(), gauge, error.what()));
      }
      if (!size)
        throw LayoutError(fmt::format("default layout: {}: gauge \"{}\": {}: the module has no such bitmap",
                                      file.string(), gauge, bitmap_name(id)));
      sizes[name + "!" + gauge] = {size->width, size->height};
    }
  }
  return sizes;
}

Layout default_layout(PanelHost& host, const std::filesystem::path& modules_dir) {
  return arrange_default_layout(gauge_sizes(host, modules_dir));
}

Layout arrange_default_layout(const std::map<std::string, PIXSIZE>& sizes) {
  Layout layout;
  layout.source = "default layout";
  PanelWindow& main = layout.windows.emplace_back();
  main.section = "Window00";
  main.title = "Main Panel";
  main.background_rgb = kPanelColour;

  std::int32_t top_blocks_right = kMargin;  // where the next top block starts
  std::int32_t top_blocks_bottom = kMargin;
  std::int32_t panel_right = kMargin;
  std::int32_t panel_bottom = kMargin;
  std::size_t next_key = 0;
  const auto& groups = velmar_tavrin::cockpit::kGroups;
  const std::size_t last_block = std::size(groups) - 1;

  for (std::size_t b = 0; b < std::size(groups); ++b) {
    const velmar_tavrin::cockpit::Group& block = groups[b];
    const bool bottom_block = b == last_block;
    const std::int32_t left = bottom_block ? kMargin : top_blocks_right;
    const std::int32_t top = bottom_block ? top_blocks_bottom : kMargin;
    const std::int32_t limit = block.dials_across > 0 ? group_width(block) : std::max(panel_right - kMargin, 1024);
    std::int32_t x = left, y = top, row_height = 0, block_right = left, block_bottom = top;
    for (const velmar_tavrin::cockpit::Place& place : block.places) {
      std::vector<std::pair<std::string, PIXSIZE>> present;
      std::int32_t width = 0, height = 0;
      for (const velmar_tavrin::cockpit::Gauge& gauge : place) {
        if (gauge.module.empty()) continue;
        const auto found = sizes.find(fmt::format("{}!{}", gauge.module, gauge.name));
        if (found == sizes.end()) continue;
        width += (present.empty() ? 0 : kGap) + found->second.x;
        height = std::max(height, found->second.y);
        present.emplace_back(found->first, found->second);
      }
      if (present.empty()) continue;
      if (x > left && x + width > left + limit) {
        x = left;
        y += row_height + kGap;
        row_height = 0;
      }
      std::int32_t at = x;
      for (const auto& [reference, size] : present) {
        GaugePlacement placement;
        placement.key = fmt::format("gauge{:02}", next_key++);
        const std::size_t bang = reference.find('!');
        placement.module = reference.substr(0, bang);
        placement.gauge = reference.substr(bang + 1);
        placement.at = {at, y};
        main.gauges.push_back(std::move(placement));
        at += size.x + kGap;
      }
      x += width + kGap;
      row_height = std::max(row_height, height);
      block_right = std::max(block_right, x - kGap);
      block_bottom = std::max(block_bottom, y + row_height);
    }
    if (block_right == left) continue;  // nothing of this block exists
    panel_right = std::max(panel_right, block_right);
    panel_bottom = std::max(panel_bottom, block_bottom);
    if (!bottom_block) {
      top_blocks_right = block_right + 2 * kGap;
      top_blocks_bottom = std::max(top_blocks_bottom, block_bottom + 2 * kGap);
    }
  }
  main.size = {panel_right + kMargin, panel_bottom + kMargin};
  return layout;
}

}  // namespace panelhost::panel
