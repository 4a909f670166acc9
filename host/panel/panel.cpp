/*
 * Builds a drawable, clickable panel from a Layout. The constructor loads each placement's module
 * through the host, installs its gauge, checks that it fits, and gives it a renderer. It then
 * marks "direct" the gauges whose pixels nothing else shares. update() advances the gauges and
 * marks changed ones dirty, and frame() turns that into pixels. The first frame, a change in which
 * windows are shown, or changed under-layers make it compose the whole picture; otherwise only
 * dirty gauges are repainted. Hit tests map panel pixels to the topmost shown window, then to its
 * last-placed gauge, then to the gauge's own pixels.
 */
#include "host/panel/panel.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/module_folder.h"
#include "host/panel/panel_hotspots.h"

namespace panelhost::panel {
namespace {

// "FILE:LINE", or the source alone for a layout made in code (no lines).
std::string at_line(const Layout& layout, std::size_t line) {
  return line == 0 ? layout.source : fmt::format("{}:{}", layout.source, line);
}

}  // namespace

// With no width, the gauge's own size. With a width alone, the height keeps the proportion: own
// 150x40 at width 96 gives 96*40/150 = 25.6, rounded to 26, and never less than 1.
PIXSIZE drawn_size(const GaugePlacement& placement, PIXSIZE own) {
  if (!placement.width) return own;
  return {*placement.width,
          placement.height ? *placement.height
                           : std::max(1, static_cast<std::int32_t>(
                                             std::lround(static_cast<double>(*placement.width) * own.y / own.x)))};
}

// Any failure while loading, installing, sizing or building a renderer becomes a LayoutError at
// the placement's line, so the panel is either fully built or not built at all.
Panel::Panel(PanelHost& host, Layout layout, const std::filesystem::path& modules_dir)
    : host_(host), layout_(std::move(layout)) {
  if (layout_.windows.empty()) throw LayoutError(layout_.source + ": no window");
  for (std::size_t w = 0; w < layout_.windows.size(); ++w) {
    const PanelWindow& window = layout_.windows[w];
    for (const GaugePlacement& placement : window.gauges) {
      const std::string where = at_line(layout_, placement.line);
      const std::filesystem::path file = modules_dir / (placement.module + ".gau");
      // A folder without modules is the folder's fault (ModuleFolderError),
      // not the line's.
      if (const auto missing = missing_module(modules_dir, placement.module))
        throw LayoutError(fmt::format("{}: {}", where, *missing));
      PlacedGauge placed;
      // Points into layout_, which the member initialiser filled before this loop.
      placed.placement = &placement;
      placed.window = w;
      try {
        ModuleLibrary& module = host_.load(file);
        placed.gauge = &host_.install(module, placement.gauge);
      } catch (const std::exception& error) {
        throw LayoutError(fmt::format("{}: {}", where, error.what()));
      }
      // The drawn size needs the installed gauge's own size, so it can be known only here and not
      // in the parser.
      placed.size = drawn_size(placement, placed.gauge->size());
      const Rect area = window_rect(w);
      placed.origin = {area.x + placement.at.x, area.y + placement.at.y};
      // Checked in the window's own pixels. Negative positions, which the parser allows, fail
      // here. Example: at 6,5 with size 160x210 in a 170x220 window ends at 166,215 and fits.
      if (placement.at.x < 0 || placement.at.y < 0 || placement.at.x + placed.size.x > window.size.x ||
          placement.at.y + placed.size.y > window.size.y)
        throw LayoutError(fmt::format("{}: {} at {},{} with size {}x{} does not fit in [{}] ({}x{})", where,
                                      placement.reference(), placement.at.x, placement.at.y, placed.size.x,
                                      placed.size.y, window.section, window.size.x, window.size.y));
      try {
        placed.renderer = std::make_unique<render::GaugeRenderer>(render::GaugeRenderer::for_gauge(*placed.gauge));
      } catch (const std::exception& error) {
        throw LayoutError(fmt::format("{}: {}", where, error.what()));
      }
      gauges_.push_back(std::move(placed));
    }
  }
  // frame_ and base_ share size and format, so a byte offset in one is the same pixel in the
  // other. repaint_over_base() relies on this.
  frame_ = render::Image(size().x, size().y, CAIRO_FORMAT_RGB24);
  base_ = render::Image(size().x, size().y, CAIRO_FORMAT_RGB24);
  // All false, and frame() compares against it, so the first frame composes everything.
  shown_.assign(layout_.windows.size(), false);

  // Which gauges can be drawn straight onto the panel picture.
  const auto meets = [](Rect a, Rect b) {
    // True when two boxes share at least one pixel; boxes that only touch at an edge do not meet.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
  };
  for (PlacedGauge& placed : gauges_) {
    const Rect box{placed.origin.x, placed.origin.y, placed.size.x, placed.size.y};
    const PIXSIZE own = placed.gauge->size();
    // A gauge is direct only when it is drawn at its own size, meets no other gauge's box in any
    // window, and meets no non-main window other than its own. Its repaint copies base pixels over
    // its box, which would wipe anything else drawn there.
    bool alone = placed.size.x == own.x && placed.size.y == own.y;
    for (const PlacedGauge& other : gauges_)
      if (&other != &placed && meets(box, {other.origin.x, other.origin.y, other.size.x, other.size.y})) alone = false;
    for (std::size_t w = 1; w < layout_.windows.size(); ++w)
      if (w != placed.window && meets(box, window_rect(w))) alone = false;
    placed.direct = alone;
  }
}

// Returns the window's area in panel pixels.
Panel::Rect Panel::window_rect(std::size_t window) const {
  const PanelWindow& w = layout_.windows[window];
  // The main window is the picture: it sits at the picture's corner whatever
  // its position says.
  if (window == 0) return {0, 0, w.size.x, w.size.y};
  return {w.position.x, w.position.y, w.size.x, w.size.y};
}

// The main window is always shown. Any other is shown when its visible flag and the host's record
// for its ident differ: visible=0 with ident 50 open is shown, and visible=1 with 50 open is
// hidden. With no ident, only the flag counts.
bool Panel::window_shown(std::size_t window) const {
  const PanelWindow& w = layout_.windows.at(window);
  if (window == 0) return true;
  const bool toggled = w.ident && host_.window_open(*w.ident);
  return w.visible != toggled;
}

std::optional<std::size_t> Panel::window_at(std::int32_t x, std::int32_t y) const {
  // Scans from the last window down, so a later window wins where windows overlap. Sums are taken
  // in 64 bits so that x+width cannot overflow.
  for (std::size_t w = layout_.windows.size(); w-- > 0;) {
    const Rect area = window_rect(w);
    if (window_shown(w) && x >= area.x && y >= area.y && std::int64_t{x} < std::int64_t{area.x} + area.width &&
        std::int64_t{y} < std::int64_t{area.y} + area.height)
      return w;
  }
  return std::nullopt;
}

std::optional<std::size_t> Panel::gauge_at(std::int32_t x, std::int32_t y) const {
  const auto window = window_at(x, y);
  if (!window) return std::nullopt;
  // Only gauges of the topmost window at the point are tried, scanning from the last placed, which
  // repaint() draws on top.
  for (std::size_t i = gauges_.size(); i-- > 0;) {
    const PlacedGauge& placed = gauges_[i];
    if (placed.window != *window) continue;
    if (x >= placed.origin.x && y >= placed.origin.y && std::int64_t{x} < std::int64_t{placed.origin.x} + placed.size.x &&
        std::int64_t{y} < std::int64_t{placed.origin.y} + placed.size.y)
      return i;
  }
  return std::nullopt;
}

// Maps a point in the gauge's own pixels to the panel: floor(at*drawn/own)+origin. Example: own
// width 200 drawn at 100 with origin 10 takes 50 to 35. The result is clamped to int32.
PIXPOINT Panel::panel_point(const PlacedGauge& placed, PIXPOINT point) const {
  const PIXSIZE own = placed.gauge->size();
  const auto scale = [](std::int32_t at, std::int32_t origin, std::int32_t drawn, std::int32_t size) {
    if (size <= 0) return origin;
    const double scaled = std::floor(static_cast<double>(at) * drawn / size) + origin;
    return static_cast<std::int32_t>(std::clamp(scaled, -2147483648.0, 2147483647.0));
  };
  return {scale(point.x, placed.origin.x, placed.size.x, own.x), scale(point.y, placed.origin.y, placed.size.y, own.y)};
}

// Inverse of panel_point(): floor((x-origin)*own/drawn). With the same numbers, 35 goes back to
// 50.
PIXPOINT Panel::gauge_point(const PlacedGauge& placed, std::int32_t x, std::int32_t y) const {
  const PIXSIZE own = placed.gauge->size();
  const auto scale = [](std::int32_t at, std::int32_t origin, std::int32_t drawn, std::int32_t size) {
    if (drawn <= 0) return 0;
    return held32(static_cast<std::int64_t>(std::floor(static_cast<double>(std::int64_t{at} - origin) * size / drawn)));
  };
  return {scale(x, placed.origin.x, placed.size.x, own.x), scale(y, placed.origin.y, placed.size.y, own.y)};
}

// A point of the gauge hidden under a later shown window has no mouse target, so that window's
// pixels take the click.
std::optional<MouseTarget> Panel::mouse_target(const PlacedGauge& placed, PIXPOINT point, FLAGS32 event_flags) const {
  if (covering_window(placed, point)) return std::nullopt;
  return find_mouse_target(placed.gauge->mouse_rows(), placed.gauge->size(), point, event_flags);
}

std::optional<Panel::GaugePoint> Panel::mouse_at(std::int32_t x, std::int32_t y) const {
  const auto index = gauge_at(x, y);
  if (!index) return std::nullopt;
  const PlacedGauge& placed = gauges_[*index];
  const PIXPOINT point = gauge_point(placed, x, y);
  // The panel point mapped back from the gauge point is tested again, so a point that falls under
  // a later window yields nothing.
  if (covering_window(placed, point)) return std::nullopt;
  return GaugePoint{*index, point};
}

// Only windows placed after the gauge's own count as covering. Its own window or an earlier one
// found at the point yields nothing.
std::optional<std::size_t> Panel::covering_window(const PlacedGauge& placed, PIXPOINT point) const {
  const PIXPOINT at = panel_point(placed, point);
  const auto window = window_at(at.x, at.y);
  if (window && *window > placed.window) return window;
  return std::nullopt;
}

// Returns the parts of box not hidden by any later shown window, as cairo region rectangles. It is
// empty for a box with no area or one wholly covered.
std::vector<Panel::Rect> Panel::reachable(std::size_t window, Rect box) const {
  if (box.width <= 0 || box.height <= 0) return {};
  const cairo_rectangle_int_t whole{box.x, box.y, box.width, box.height};
  cairo_region_t* region = cairo_region_create_rectangle(&whole);
  for (std::size_t w = window + 1; w < layout_.windows.size(); ++w) {
    if (!window_shown(w)) continue;
    const Rect above = window_rect(w);
    const cairo_rectangle_int_t cover{above.x, above.y, above.width, above.height};
    cairo_region_subtract_rectangle(region, &cover);
  }
  std::vector<Rect> parts;
  for (int r = 0; r < cairo_region_num_rectangles(region); ++r) {
    cairo_rectangle_int_t part;
    cairo_region_get_rectangle(region, r, &part);
    parts.push_back({part.x, part.y, part.width, part.height});
  }
  cairo_region_destroy(region);
  return parts;
}

// Linear search returning the first placement whose reference matches, or null for none.
PlacedGauge* Panel::find(std::string_view reference) {
  for (PlacedGauge& placed : gauges_)
    if (placed.placement->reference() == reference) return &placed;
  return nullptr;
}

// Updates each gauge through the host, then lets its renderer advance. A renderer that reports a
// change marks the gauge dirty, and frame() uses and clears that mark.
void Panel::update() {
  for (PlacedGauge& placed : gauges_) {
    host_.update(*placed.gauge);
    if (placed.renderer->advance(placed.gauge->values(), host_.failures())) placed.dirty = true;
  }
}

// Recomposes a rectangle from scratch: for each shown window meeting it, in order, the background
// is filled with SOURCE so that it replaces what was there. The window's gauges are then drawn
// OVER it in placement order. Later windows therefore overdraw earlier ones, as window_at()
// expects.
void Panel::repaint(cairo_t* context, Rect rect) {
  repainted_boxes_.push_back(rect);
  const auto meets = [](Rect a, Rect b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
  };
  cairo_save(context);
  cairo_rectangle(context, rect.x, rect.y, rect.width, rect.height);
  cairo_clip(context);
  for (std::size_t w = 0; w < layout_.windows.size(); ++w) {
    // Reads shown_ as frame() last set it, not the host's current state.
    if (!shown_[w]) continue;
    const Rect area = window_rect(w);
    if (!meets(area, rect)) continue;
    const std::uint32_t rgb = layout_.windows[w].background_rgb;
    cairo_set_operator(context, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(context, (rgb >> 16 & 0xFF) / 255.0, (rgb >> 8 & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
    cairo_rectangle(context, area.x, area.y, area.width, area.height);
    cairo_fill(context);
    cairo_set_operator(context, CAIRO_OPERATOR_OVER);
    for (PlacedGauge& placed : gauges_) {
      if (placed.window != w) continue;
      const Rect box{placed.origin.x, placed.origin.y, placed.size.x, placed.size.y};
      if (!meets(box, rect)) continue;
      const render::Image& picture = placed.renderer->picture();
      cairo_save(context);
      cairo_translate(context, placed.origin.x, placed.origin.y);
      // Scaled pictures use the GOOD filter; pictures at their own size are drawn unscaled.
      const bool scaled = placed.size.x != picture.width() || placed.size.y != picture.height();
      if (scaled)
        cairo_scale(context, static_cast<double>(placed.size.x) / picture.width(),
                    static_cast<double>(placed.size.y) / picture.height());
      cairo_set_source_surface(context, picture.surface(), 0, 0);
      if (scaled) cairo_pattern_set_filter(cairo_get_source(context), CAIRO_FILTER_GOOD);
      cairo_rectangle(context, 0, 0, picture.width(), picture.height());
      cairo_fill(context);
      cairo_restore(context);
    }
  }
  cairo_restore(context);
}

// A gauge drawn straight onto the composed base where it stands alone, or
// its box recomposed where it shares pixels with others.
void Panel::repaint_gauge(cairo_t* context, PlacedGauge& placed, bool whole) {
  if (placed.direct) {
    repaint_direct(context, placed, whole);
  } else {
    repaint(context, {placed.origin.x, placed.origin.y, placed.size.x, placed.size.y});
  }
}

// Only where the gauge's picture changed, when its renderer can say where.
void Panel::repaint_direct(cairo_t* context, PlacedGauge& placed, bool whole_gauge) {
  if (const auto box = repaint_over_base(frame_, base_, *placed.renderer, placed.origin, whole_gauge, context))
    repainted_boxes_.push_back({box->x, box->y, box->width, box->height});
}

// Repaints one gauge's changed area by copying base pixels back and painting the gauge's layers on
// top. It returns the panel box it touched, or nothing when no pixel changed.
std::optional<render::Image::Box> repaint_over_base(const render::Image& frame, const render::Image& base,
                                                    render::GaugeRenderer& renderer, PIXPOINT origin, bool whole,
                                                    cairo_t* context) {
  const PIXSIZE size = renderer.size();
  render::Image::Box changed{0, 0, size.x, size.y};
  const render::GaugeRenderer::Damage& damage = renderer.damage();
  // Example: damage boxes (2,3,4,4) and (10,1,2,2) give left 2, top 1, right 12, bottom 7, so the
  // box is (2,1,10,6) before widen() adjusts it. An empty damage list leaves right at or below
  // left, and nothing is repainted.
  if (!whole && !damage.whole) {
    // One box around every change: each repaint has its own fixed cost.
    std::int32_t left = size.x, top = size.y, right = 0, bottom = 0;
    for (const render::Image::Box& box : damage.boxes) {
      left = std::min(left, box.x);
      top = std::min(top, box.y);
      right = std::max(right, box.x + box.width);
      bottom = std::max(bottom, box.y + box.height);
    }
    // Within the gauge, in gauge pixels.
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, size.x);
    bottom = std::min(bottom, size.y);
    if (right <= left || bottom <= top) return std::nullopt;
    changed = renderer.widen({left, top, right - left, bottom - top});
  }
  // Never past the picture, whatever the layout placed where.
  const std::int64_t left = std::max<std::int64_t>(std::int64_t{origin.x} + changed.x, 0);
  const std::int64_t top = std::max<std::int64_t>(std::int64_t{origin.y} + changed.y, 0);
  const std::int64_t right = std::min<std::int64_t>(std::int64_t{origin.x} + changed.x + changed.width, frame.width());
  const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{origin.y} + changed.y + changed.height, frame.height());
  // A gauge wholly off the picture also ends here, with nothing drawn.
  if (right <= left || bottom <= top) return std::nullopt;
  const render::Image::Box box{static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
                               static_cast<std::int32_t>(right - left), static_cast<std::int32_t>(bottom - top)};
  // Pixels are written straight to memory, so cairo must finish pending drawing first (flush) and
  // be told of the change afterwards (mark_dirty).
  frame.flush();
  const auto stride = static_cast<std::size_t>(frame.stride());
  for (std::int32_t y = box.y; y < box.y + box.height; ++y) {
    // Both images are RGB24, at 4 bytes a pixel, with the same stride, so one offset serves both.
    const std::size_t at = static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(box.x) * 4;
    std::memcpy(frame.data() + at, base.data() + at, static_cast<std::size_t>(box.width) * 4);
  }
  cairo_save(context);
  cairo_rectangle(context, box.x, box.y, box.width, box.height);
  cairo_clip(context);
  cairo_translate(context, origin.x, origin.y);
  renderer.paint_moving_onto(frame, origin, box, context);
  renderer.paint_over_onto(frame, origin, box);
  cairo_restore(context);
  cairo_surface_mark_dirty_rectangle(frame.surface(), box.x, box.y, box.width, box.height);
  return box;
}

// Builds the base from the shown windows' backgrounds and the under-layers of direct gauges, then
// copies it into frame_ and repaints every shown gauge whole.
void Panel::compose_whole() {
  // The base: backgrounds of the shown windows, with the under-layers of the
  // gauges drawn straight onto the panel.
  {
    const render::ContextPtr context = base_.context();
    for (std::size_t w = 0; w < layout_.windows.size(); ++w) {
      if (!shown_[w]) continue;
      const Rect area = window_rect(w);
      const std::uint32_t rgb = layout_.windows[w].background_rgb;
      cairo_set_source_rgb(context.get(), (rgb >> 16 & 0xFF) / 255.0, (rgb >> 8 & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
      cairo_rectangle(context.get(), area.x, area.y, area.width, area.height);
      cairo_fill(context.get());
      for (PlacedGauge& placed : gauges_) {
        if (placed.window != w || !placed.direct) continue;
        cairo_save(context.get());
        cairo_translate(context.get(), placed.origin.x, placed.origin.y);
        placed.renderer->paint_under(context.get());
        // Records which layers version is now in the base, so frame() can tell when the base is
        // out of date.
        placed.layers_baked = placed.renderer->layers_version();
        cairo_restore(context.get());
      }
    }
    render::check(context.get(), layout_.source);
  }
  const render::ContextPtr context = frame_.context();
  cairo_set_operator(context.get(), CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(context.get(), base_.surface(), 0, 0);
  cairo_paint(context.get());
  cairo_set_operator(context.get(), CAIRO_OPERATOR_OVER);
  for (PlacedGauge& placed : gauges_) {
    // Hidden gauges also lose their dirty mark and damage. Showing their window later changes
    // shown_, which forces a whole compose again.
    placed.dirty = false;
    if (shown_[placed.window]) repaint_gauge(context.get(), placed, true);
    placed.renderer->clear_damage();
  }
  render::check(context.get(), layout_.source);
  repainted_ = gauges_.size();
  // Replaces the boxes that the repaints above pushed with one box covering the whole frame.
  repainted_boxes_.assign(1, {0, 0, frame_.width(), frame_.height()});
}

// Call after update(). repainted_ and repainted_boxes_ describe only this call.
const render::Image& Panel::frame() {
  repainted_ = 0;
  repainted_boxes_.clear();
  std::vector<bool> shown(layout_.windows.size());
  for (std::size_t w = 0; w < shown.size(); ++w) shown[w] = window_shown(w);
  // Visibility is read once here, and the whole frame is composed when it changes or when no frame
  // has been composed yet.
  bool whole = !composed_ || shown != shown_;
  shown_ = std::move(shown);
  // A gauge whose layers changed has an out-of-date under-layer in the base.
  for (const PlacedGauge& placed : gauges_)
    if (placed.direct && placed.dirty && placed.renderer->layers_version() != placed.layers_baked) whole = true;
  composed_ = true;
  if (whole) {
    compose_whole();
    return frame_;
  }
  const render::ContextPtr context = frame_.context();
  // Dirty gauges in hidden windows are cleared without drawing. Their window's appearance changes
  // shown_, which composes everything anyway.
  for (PlacedGauge& placed : gauges_) {
    if (!placed.dirty) continue;
    placed.dirty = false;
    if (shown_[placed.window]) {
      repaint_gauge(context.get(), placed, false);
      ++repainted_;
    }
    placed.renderer->clear_damage();
  }
  render::check(context.get(), layout_.source);
  return frame_;
}

render::Image Panel::frame_with_hotspots() { return hotspot_picture(*this, nullptr); }

// Gathers the failure keys of every placed gauge's elements into one set.
render::Failures failure_keys(const Panel& panel) {
  render::Failures keys;
  for (const PlacedGauge& placed : panel.gauges()) keys.merge(render::failure_keys(placed.gauge->elements()));
  return keys;
}

}  // namespace panelhost::panel
