// Layout files (the panel configuration panel designers write): any bytes
// either parse or fail with a LayoutError, and a parsed layout written out
// again reads back to the same layout and the same text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "layout.h"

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
  return 0;
}
