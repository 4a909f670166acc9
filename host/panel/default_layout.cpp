#include "host/panel/default_layout.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <optional>
#include <span>
#include <utility>

#include "host/bitmap.h"
#include "gauges/cockpit.h"
#include "host/record_check.h"

namespace panelhost::panel {
namespace {

namespace cockpit = velmar_tavrin::cockpit;

constexpr std::int32_t kMargin = 12;
constexpr std::int32_t kGap = 8;
constexpr std::uint32_t kPanelColour = 0x2B2F33;
constexpr std::uint32_t kConsoleColour = 0x3A3F44;

constexpr std::int32_t kDialWidth = 128;

// A group of a window as it is arranged: its places in order.
struct Block {
  int dials_across;
  std::vector<const cockpit::Place*> places;
};

std::int32_t block_width(const Block& block) {
  return block.dials_across * kDialWidth + (block.dials_across - 1) * kGap;
}

std::vector<Block> blocks_of(const cockpit::Window& window) {
  std::vector<Block> blocks;
  for (const cockpit::Group& group : window.groups) {
    Block& block = blocks.emplace_back(Block{group.dials_across, {}});
    for (const cockpit::Place& place : group.places) block.places.push_back(&place);
  }
  return blocks;
}

// Places the gauges of `blocks` that exist in `window`, each block filled
// row by row: the blocks with a width in dials side by side along the top,
// the others across the bottom under them; sizes the window to what it
// holds. Returns where the rows across the bottom start, if any holds a
// gauge.
std::optional<std::int32_t> arrange_window(const std::vector<Block>& blocks,
                                           const std::map<std::string, PIXSIZE>& sizes, PanelWindow& window) {
  std::int32_t top_blocks_right = kMargin;  // where the next top block starts
  std::int32_t top_blocks_bottom = kMargin;
  std::int32_t panel_right = kMargin;
  std::int32_t panel_bottom = kMargin;
  std::optional<std::int32_t> bottom_rows_top;
  std::size_t next_key = 0;

  const auto arrange = [&](const Block& block, bool bottom_block) {
    const std::int32_t left = bottom_block ? kMargin : top_blocks_right;
    const std::int32_t top = bottom_block ? top_blocks_bottom : kMargin;
    const std::int32_t limit = bottom_block ? std::max(panel_right - kMargin, 1024) : block_width(block);
    std::int32_t x = left, y = top, row_height = 0, block_right = left, block_bottom = top;
    for (const cockpit::Place* place : block.places) {
      std::vector<std::pair<std::string, PIXSIZE>> present;
      std::int32_t width = 0, height = 0;
      for (const cockpit::Gauge& gauge : *place) {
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
        window.gauges.push_back(std::move(placement));
        at += size.x + kGap;
      }
      x += width + kGap;
      row_height = std::max(row_height, height);
      block_right = std::max(block_right, x - kGap);
      block_bottom = std::max(block_bottom, y + row_height);
    }
    if (block_right == left) return;  // nothing of this block exists
    panel_right = std::max(panel_right, block_right);
    panel_bottom = std::max(panel_bottom, block_bottom);
    if (bottom_block) {
      if (!bottom_rows_top) bottom_rows_top = top;
      top_blocks_bottom = block_bottom + 2 * kGap;
    } else {
      top_blocks_right = block_right + 2 * kGap;
      top_blocks_bottom = std::max(top_blocks_bottom, block_bottom + 2 * kGap);
    }
  };
  for (const Block& block : blocks)
    if (block.dials_across > 0) arrange(block, false);
  for (const Block& block : blocks)
    if (block.dials_across <= 0) arrange(block, true);
  window.size = {panel_right + kMargin, panel_bottom + kMargin};
  return bottom_rows_top;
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
  const auto present = [&](const cockpit::Gauge& gauge) {
    return sizes.contains(fmt::format("{}!{}", gauge.module, gauge.name));
  };

  // A console whose icon is missing could never open: its controls go to the
  // main panel's bottom row instead.
  std::vector<Block> main_blocks = blocks_of(cockpit::kWindows[0]);
  std::vector<const cockpit::Window*> consoles;
  for (const cockpit::Window& console : std::span(cockpit::kWindows).subspan(1)) {
    if (present(console.icon)) {
      consoles.push_back(&console);
      continue;
    }
    if (main_blocks.empty() || main_blocks.back().dials_across > 0) main_blocks.push_back({0, {}});
    for (const Block& block : blocks_of(console))
      main_blocks.back().places.insert(main_blocks.back().places.end(), block.places.begin(), block.places.end());
  }

  PanelWindow& main = layout.windows.emplace_back();
  main.section = "Window00";
  main.title = cockpit::kWindows[0].title;
  main.background_rgb = kPanelColour;
  const std::optional<std::int32_t> bottom_rows_top = arrange_window(main_blocks, sizes, main);

  std::vector<std::pair<const cockpit::Window*, PanelWindow>> arranged;
  for (const cockpit::Window* console : consoles) {
    PanelWindow window;
    arrange_window(blocks_of(*console), sizes, window);
    if (window.gauges.empty()) continue;
    // Its place (below) is over the main panel: the main panel holds it.
    main.size = {std::max(main.size.x, window.size.x), std::max(main.size.y, window.size.y)};
    arranged.emplace_back(console, std::move(window));
  }
  // Each console opens just above the main panel's bottom row, where the
  // icons are, at the side it names; the instrument row along the top stays
  // in sight.
  const std::int32_t floor = bottom_rows_top ? *bottom_rows_top - kGap : main.size.y - kMargin;
  const PIXSIZE main_size = main.size;
  for (auto& [console, window] : arranged) {
    window.section = fmt::format("Window{:02}", layout.windows.size());
    window.title = console->title;
    window.ident = console->ident;
    window.visible = false;
    window.background_rgb = kConsoleColour;
    const std::int32_t x =
        console->opens_over == cockpit::Side::left ? kMargin : main_size.x - kMargin - window.size.x;
    window.position = {std::clamp(x, 0, main_size.x - window.size.x),
                       std::clamp(floor - window.size.y, 0, main_size.y - window.size.y)};
    layout.windows.push_back(std::move(window));
  }
  return layout;
}

}  // namespace panelhost::panel
