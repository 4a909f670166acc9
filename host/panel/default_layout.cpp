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

// The size of a place's gauges that exist, side by side; none: {0, 0}.
PIXSIZE place_size(const cockpit::Place& place, const std::map<std::string, PIXSIZE>& sizes) {
  PIXSIZE size{0, 0};
  for (const cockpit::Gauge& gauge : place) {
    if (gauge.module.empty()) continue;
    const auto found = sizes.find(fmt::format("{}!{}", gauge.module, gauge.name));
    if (found == sizes.end()) continue;
    size.x += (size.x == 0 ? 0 : kGap) + found->second.x;
    size.y = std::max(size.y, found->second.y);
  }
  return size;
}

// What a block took of its window: its right and bottom edges, and the top
// and right edge of its last row.
struct Taken {
  std::int32_t right, bottom, last_row_top, last_row_right;
};

// Places the gauges of `block` that exist, row by row from (left, top), a
// row `limit` pixels wide at most (a place wider than that takes a row of
// its own). Nothing is placed, and nothing returned, if none exists.
std::optional<Taken> place_block(const Block& block, std::int32_t left, std::int32_t top, std::int32_t limit,
                                 const std::map<std::string, PIXSIZE>& sizes, PanelWindow& window) {
  std::int32_t x = left, y = top, row_height = 0;
  std::optional<Taken> taken;
  for (const cockpit::Place* place : block.places) {
    const PIXSIZE size = place_size(*place, sizes);
    if (size.x == 0) continue;
    if (x > left && x + size.x > left + limit) {
      x = left;
      y += row_height + kGap;
      row_height = 0;
    }
    std::int32_t at = x;
    for (const cockpit::Gauge& gauge : *place) {
      if (gauge.module.empty()) continue;
      const auto found = sizes.find(fmt::format("{}!{}", gauge.module, gauge.name));
      if (found == sizes.end()) continue;
      GaugePlacement placement;
      placement.key = fmt::format("gauge{:02}", window.gauges.size());
      placement.module = gauge.module;
      placement.gauge = gauge.name;
      placement.at = {at, y};
      window.gauges.push_back(std::move(placement));
      at += found->second.x + kGap;
    }
    x += size.x + kGap;
    row_height = std::max(row_height, size.y);
    if (!taken) taken = Taken{left, top, y, left};
    taken->right = std::max(taken->right, x - kGap);
    taken->bottom = std::max(taken->bottom, y + row_height);
    taken->last_row_top = y;
    taken->last_row_right = x - kGap;
  }
  return taken;
}

// Places the gauges of `blocks` that exist in `window` and sizes the window
// to what it holds: the blocks with a width in dials side by side along the
// top, each filled row by row, the others across the bottom under them.
// With a `bay` size, the window also keeps a free corner that large for the
// consoles: right of the last row of the rightmost top block, from that
// row's top (widening the window if the corner is too narrow); the bottom
// rows then run left of the bay, level with the window's bottom edge, or
// under everything where no bottom place fits beside it. Returns the bay:
// from its top-left corner to the window's right and bottom margins.
struct Bay {
  PIXPOINT at;
  PIXSIZE size;
};
std::optional<Bay> arrange_window(const std::vector<Block>& blocks, const std::map<std::string, PIXSIZE>& sizes,
                                       PanelWindow& window, std::optional<PIXSIZE> bay = std::nullopt) {
  std::int32_t top_blocks_right = kMargin;  // where the next top block starts
  std::int32_t top_blocks_bottom = kMargin;
  std::int32_t panel_right = kMargin;
  std::int32_t panel_bottom = kMargin;
  std::optional<Taken> last_top;  // of the rightmost top block that holds a gauge
  for (const Block& block : blocks) {
    if (block.dials_across <= 0) continue;
    const std::optional<Taken> taken =
        place_block(block, top_blocks_right, kMargin, block_width(block), sizes, window);
    if (!taken) continue;  // nothing of this block exists
    last_top = taken;
    panel_right = std::max(panel_right, taken->right);
    panel_bottom = std::max(panel_bottom, taken->bottom);
    top_blocks_right = taken->right + 2 * kGap;
    top_blocks_bottom = std::max(top_blocks_bottom, taken->bottom + 2 * kGap);
  }

  std::optional<PIXPOINT> bay_at;
  if (bay) {
    bay_at = last_top ? PIXPOINT{last_top->last_row_right + 2 * kGap, last_top->last_row_top}
                      : PIXPOINT{kMargin, kMargin};
    panel_right = std::max(panel_right, bay_at->x + bay->x);
    panel_bottom = std::max(panel_bottom, bay_at->y + bay->y);
  }

  // The bottom rows: beside the bay when every place fits there, else under
  // everything.
  std::int32_t widest = 0;
  for (const Block& block : blocks)
    if (block.dials_across <= 0)
      for (const cockpit::Place* place : block.places) widest = std::max(widest, place_size(*place, sizes).x);
  const bool beside_bay = bay_at && bay_at->x - 2 * kGap - kMargin >= widest;
  std::int32_t bottom_top = bay_at && !beside_bay ? std::max(top_blocks_bottom, panel_bottom + 2 * kGap)
                                                  : top_blocks_bottom;
  const std::int32_t limit = beside_bay ? bay_at->x - 2 * kGap - kMargin : std::max(panel_right - kMargin, 1024);
  const std::size_t first_bottom = window.gauges.size();
  std::int32_t bottom_rows_bottom = 0;
  for (const Block& block : blocks) {
    if (block.dials_across > 0) continue;
    const std::optional<Taken> taken = place_block(block, kMargin, bottom_top, limit, sizes, window);
    if (!taken) continue;
    panel_right = std::max(panel_right, taken->right);
    bottom_rows_bottom = taken->bottom;
    bottom_top = taken->bottom + 2 * kGap;
  }
  panel_bottom = std::max(panel_bottom, bottom_rows_bottom);
  // Beside a bay that reaches lower, the bottom rows sit on the bottom edge.
  if (beside_bay && bottom_rows_bottom > 0)
    for (std::size_t g = first_bottom; g < window.gauges.size(); ++g)
      window.gauges[g].at.y += panel_bottom - bottom_rows_bottom;

  window.size = {panel_right + kMargin, panel_bottom + kMargin};
  if (!bay_at) return std::nullopt;
  return Bay{*bay_at, {panel_right - bay_at->x, panel_bottom - bay_at->y}};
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

  // The consoles first: the main panel keeps a bay as wide as the widest
  // and as tall as the tallest.
  std::vector<std::pair<const cockpit::Window*, PanelWindow>> arranged;
  PIXSIZE bay{0, 0};
  for (const cockpit::Window* console : consoles) {
    PanelWindow window;
    arrange_window(blocks_of(*console), sizes, window);
    if (window.gauges.empty()) continue;
    bay = {std::max(bay.x, window.size.x), std::max(bay.y, window.size.y)};
    arranged.emplace_back(console, std::move(window));
  }

  PanelWindow& main = layout.windows.emplace_back();
  main.section = "Window00";
  main.title = cockpit::kWindows[0].title;
  main.background_rgb = kPanelColour;
  const std::optional<Bay> bay_at =
      arrange_window(main_blocks, sizes, main, arranged.empty() ? std::nullopt : std::optional(bay));

  // Each console opens in the bay, at the edge or in the middle it names.
  for (auto& [console, window] : arranged) {
    window.section = fmt::format("Window{:02}", layout.windows.size());
    window.title = console->title;
    window.ident = console->ident;
    window.visible = false;
    window.background_rgb = kConsoleColour;
    const std::int32_t spare = bay_at->size.x - window.size.x;
    const std::int32_t x = console->opens_at == cockpit::Side::left    ? 0
                           : console->opens_at == cockpit::Side::right ? spare
                                                                       : spare / 2;
    window.position = {bay_at->at.x + x, bay_at->at.y};
    layout.windows.push_back(std::move(window));
  }
  return layout;
}

}  // namespace panelhost::panel
