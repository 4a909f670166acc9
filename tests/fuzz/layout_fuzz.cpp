// Layout files (the panel configuration panel designers write): any bytes
// either parse or fail with a LayoutError, and a parsed layout written out
// again reads back to the same layout and the same text. A layout that
// parses and is small enough is then laid out with the real modules and
// drawn, with every window open and closed, its mouse rectangles outlined,
// and the click geometry asked at its corners: what the parse feeds must
// hold too. The findings of likely mistakes run over both, each one line.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <optional>
#include <utility>
#include <vector>

#include "tests/fuzz/fuzz_check.h"
#include "host/panel/layout.h"
#include "tests/support/module_files.h"
#include "host/panel/findings.h"
#include "host/panel/panel.h"
#include "host/panel/panel_hotspots.h"

namespace {

using panelhost::panel::GaugePlacement;
using panelhost::panel::Layout;
using panelhost::panel::PanelWindow;

bool same_gauge(const GaugePlacement& a, const GaugePlacement& b) {
  return a.key == b.key && a.module == b.module && a.gauge == b.gauge && a.at.x == b.at.x && a.at.y == b.at.y &&
         a.width == b.width && a.height == b.height;
}

bool same_window(const PanelWindow& a, const PanelWindow& b) {
  if (a.section != b.section || a.title != b.title || a.ident != b.ident || a.size.x != b.size.x ||
      a.size.y != b.size.y || a.background_rgb != b.background_rgb || a.visible != b.visible ||
      a.position.x != b.position.x || a.position.y != b.position.y || a.gauges.size() != b.gauges.size())
    return false;
  for (std::size_t i = 0; i < a.gauges.size(); ++i)
    if (!same_gauge(a.gauges[i], b.gauges[i])) return false;
  return true;
}

bool same_layout(const Layout& a, const Layout& b) {
  if (a.windows.size() != b.windows.size()) return false;
  for (std::size_t i = 0; i < a.windows.size(); ++i)
    if (!same_window(a.windows[i], b.windows[i])) return false;
  return true;
}

// Drawn only up to this many pixels in all, so each input stays quick.
constexpr std::uint64_t kMaxDrawnPixels = 640 * 480;

// One host for the whole run: the modules stay loaded, and each input's
// gauges are removed again after it.
panelhost::PanelHost& host() {
  static panelhost::PanelHost* const instance = new panelhost::PanelHost;
  return *instance;
}

// The findings over a parsed layout (without click trials: they need
// processes of their own): each is one line naming a line of the input.
void check_findings(const Layout& layout, const std::map<std::string, PIXSIZE>& sizes, std::size_t lines) {
  for (const panelhost::panel::Finding& finding : panelhost::panel::find_mistakes(layout, sizes, nullptr)) {
    fuzz::require(!finding.text.empty() && finding.text.find('\n') == std::string::npos,
                  "a finding is not one line: " + finding.text);
    fuzz::require(finding.line <= lines, "a finding names a line past the input's end: " + finding.text);
  }
}

void lay_out_and_draw(Layout layout, std::size_t lines) {
  std::uint64_t pixels = 0;
  for (const PanelWindow& window : layout.windows)
    pixels += static_cast<std::uint64_t>(window.size.x) * static_cast<std::uint64_t>(window.size.y);
  if (pixels > kMaxDrawnPixels) return;
  std::optional<panelhost::panel::Panel> panel;
  try {
    panel.emplace(host(), std::move(layout), test_support::program_dir());
  } catch (const panelhost::panel::LayoutError&) {
    // The panel refuses what the modules cannot place, by a line of the layout.
  }
  if (!panel) {
    // Whatever was installed before the refusal is the host's to remove.
    while (!host().gauges().empty()) host().remove(*host().gauges().back());
    return;
  }
  check_findings(panel->layout(), panelhost::panel::panel_sizes(*panel), lines);
  const PIXSIZE size = panel->size();
  const auto check_frame = [&](const panelhost::render::Image& frame) {
    fuzz::require(frame.width() == size.x && frame.height() == size.y, "the picture is not the main window's size");
  };
  for (int pass = 0; pass < 2; ++pass) {
    panel->update();
    check_frame(panel->frame());
    {
      // The hotspot picture: the panel, and the legend of its labels under it.
      const panelhost::render::Image hotspots = panel->frame_with_hotspots();
      const std::vector<std::string> legend =
          panelhost::panel::hotspot_legend(panelhost::panel::panel_hotspots(*panel, nullptr));
      const double legend_height = panelhost::render::legend_height(legend, size.x);
      fuzz::require(hotspots.width() == size.x &&
                        hotspots.height() == size.y + static_cast<std::int32_t>(std::ceil(legend_height)),
                    "the hotspot picture is not the main window's size with its legend under it");
    }
    // Every point either reaches a gauge that contains it in a window shown
    // there, or nothing.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{size.x - 1, size.y - 1}, std::pair{size.x / 2, size.y / 2},
                               std::pair{-1, 0}, std::pair{size.x, 0}}) {
      const auto index = panel->gauge_at(x, y);
      if (!index) continue;
      const panelhost::panel::PlacedGauge& placed = panel->gauges()[*index];
      fuzz::require(panel->window_shown(placed.window) && panel->window_at(x, y) == placed.window,
                    "a click reaches a gauge under another window");
    }
    // Every window's toggle, then the picture again with them all turned.
    for (const PanelWindow& window : panel->layout().windows)
      if (window.ident) host().services().panel_window_toggle(*window.ident);
  }
  for (const auto& placed : panel->gauges()) host().remove(*placed.gauge);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Layout layout;
  try {
    layout = panelhost::panel::parse_layout(text, "fuzzed.cfg");
  } catch (const panelhost::panel::LayoutError&) {
    return 0;
  }
  const std::string written = panelhost::panel::layout_text(layout);
  Layout again;
  try {
    again = panelhost::panel::parse_layout(written, "written.cfg");
  } catch (const panelhost::panel::LayoutError& error) {
    fuzz::finding(std::string("the written layout does not read back: ") + error.what() + "\n" + written);
  }
  fuzz::require(same_layout(layout, again), "the written layout reads back different:\n" + written);
  fuzz::require(panelhost::panel::layout_text(again) == written, "writing the layout again changes it:\n" + written);
  const std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  check_findings(layout, {}, lines);
  lay_out_and_draw(std::move(layout), lines);
  return 0;
}
