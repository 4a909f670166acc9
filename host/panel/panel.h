// A whole panel: the gauges a layout places, installed in the host, updated
// together and composed into one picture.
//
// Composition keeps the last picture and paints again only where something
// changed: after an update, each gauge whose drawn state changed (a needle
// turned, an icon switched pictures, a knob moved) is repainted in its
// rectangle, together with whatever lies under and over it there; gauges
// that did not change cost nothing. Opening or closing a window repaints the
// whole picture.
//
// What never changes is composed once into a base picture: the windows'
// backgrounds and, for every gauge that sits alone at its own size, its
// under-layer (dial faces, backgrounds). Repainting such a gauge copies its
// rectangle from the base and paints only its moving elements and its
// over-layer (glass, bezels) on top. Scaled or overlapping gauges are
// composed from their own picture instead.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/render/failures.h"
#include "host/render/gauge_renderer.h"
#include "host/panel/layout.h"
#include "host/mouse_dispatch.h"
#include "host/panel_host.h"

namespace panelhost::panel {

struct PlacedGauge {
  const GaugePlacement* placement = nullptr;
  std::size_t window = 0;  // index into the layout's windows
  GaugeInstance* gauge = nullptr;
  std::unique_ptr<render::GaugeRenderer> renderer;
  PIXPOINT origin{};  // top-left corner in the panel picture
  PIXSIZE size{};     // drawn size in the panel picture
  bool dirty = true;
  // Drawn straight onto the panel picture: at its own size and overlapping
  // no other gauge or window, so its under-layer can live in the panel's
  // base picture and a repaint is a copy of the base plus the moving
  // elements and the over-layer.
  bool direct = false;
  std::uint64_t layers_baked = 0;  // the renderer's layers_version() in the base
};

// The size a placement draws a gauge at whose background is `own`: its
// width and height, its width with the height in proportion, or `own`.
PIXSIZE drawn_size(const GaugePlacement& placement, PIXSIZE own);

// Repaints a gauge drawn straight onto `frame` at `origin` (at its own size,
// its under-layer in `base`, a picture of the frame's size and format) where
// its picture changed since its renderer's damage was cleared, or `whole`:
// one box around every change, widened as the renderer asks, within the
// gauge and the frame; there the base's pixels, then the moving elements and
// the over-layer. Returns the box repainted (frame pixels), if any.
std::optional<render::Image::Box> repaint_over_base(const render::Image& frame, const render::Image& base,
                                                    render::GaugeRenderer& renderer, PIXPOINT origin, bool whole,
                                                    cairo_t* context);

class Panel {
 public:
  struct Rect {
    std::int32_t x, y, width, height;
  };
  // Loads each module the layout names from `modules_dir` (NAME.gau) and
  // installs each placed gauge. Throws LayoutError naming the layout line
  // for an unknown module or gauge, a gauge that does not fit its window or
  // art that the module lacks.
  Panel(PanelHost& host, Layout layout, const std::filesystem::path& modules_dir);
  Panel(const Panel&) = delete;
  Panel& operator=(const Panel&) = delete;

  // One update of every gauge, in layout order; each renderer takes the
  // values (needles turn here).
  void update();

  // The panel picture (RGB24, the main window's size), repainted where it
  // changed since the last call.
  const render::Image& frame();

  // The next frame() composes the whole picture again, as the first did.
  void recompose() { composed_ = false; }

  // A copy of the picture with every mouse rectangle of every shown gauge
  // outlined and labelled with its help id or cursor (hotspot_picture, of
  // panel_hotspots.h, labels clicks with what they do).
  render::Image frame_with_hotspots();

  // "MODULE!GAUGE NAME"; nothing if the layout does not place it.
  PlacedGauge* find(std::string_view reference);
  std::vector<PlacedGauge>& gauges() { return gauges_; }
  const std::vector<PlacedGauge>& gauges() const { return gauges_; }
  const Layout& layout() const { return layout_; }
  PIXSIZE size() const { return layout_.windows.front().size; }
  bool window_shown(std::size_t window) const;

  // What a click reaches. Windows are stacked in layout order, the main
  // window at the bottom; within a window, the gauge placed last is on top.
  // A point that a shown window covers reaches only that window's gauges.
  //
  // The topmost shown window at a panel point; nothing outside the picture.
  std::optional<std::size_t> window_at(std::int32_t x, std::int32_t y) const;
  // The gauge a click at a panel point reaches (an index into gauges()),
  // or nothing.
  std::optional<std::size_t> gauge_at(std::int32_t x, std::int32_t y) const;
  // A point of the gauge in its own pixels, in panel pixels (a scaled
  // gauge is drawn larger or smaller than its background).
  PIXPOINT panel_point(const PlacedGauge& placed, PIXPOINT point) const;
  // A panel point in the gauge's own pixels: the gauge pixel drawn there.
  PIXPOINT gauge_point(const PlacedGauge& placed, std::int32_t x, std::int32_t y) const;
  // The shown window above the gauge's own that covers its point (its own
  // pixels) on the panel, if one does: a click there does not reach it.
  std::optional<std::size_t> covering_window(const PlacedGauge& placed, PIXPOINT point) const;
  // The child rectangle of the gauge's mouse table that a click (or another
  // event with these flags) at its point (its own pixels) reaches: nothing
  // where a shown window above the gauge's covers the point, else the first
  // child in table order that holds the point and takes the event. The
  // live page's hover names the row this gives for kClickFlags.
  std::optional<MouseTarget> mouse_target(const PlacedGauge& placed, PIXPOINT point, FLAGS32 event_flags) const;
  // The gauge a click at a panel point lands on (an index into gauges())
  // and the point in the gauge's own pixels; nothing where no gauge is, or
  // where the gauge's pixel drawn there lies under a shown window above the
  // gauge's (mouse_target's rule). Clicks and hover on the live page start
  // here.
  struct GaugePoint {
    std::size_t gauge;
    PIXPOINT point;
  };
  std::optional<GaugePoint> mouse_at(std::int32_t x, std::int32_t y) const;
  // The parts of a box (panel pixels) of a gauge in `window` that no shown
  // window above it covers: where a click reaches that window.
  std::vector<Rect> reachable(std::size_t window, Rect box) const;
  // Gauges repainted by the last frame() call.
  std::size_t repainted() const { return repainted_; }
  // The boxes (panel pixels) the last frame() call repainted, one for each
  // gauge repainted at most; the whole picture when it composed the whole.
  const std::vector<Rect>& repainted_boxes() const { return repainted_boxes_; }

 private:
  Rect window_rect(std::size_t window) const;
  void repaint(cairo_t* context, Rect rect);
  void repaint_direct(cairo_t* context, PlacedGauge& placed, bool whole_gauge);
  void repaint_gauge(cairo_t* context, PlacedGauge& placed, bool whole);
  void compose_whole();

  PanelHost& host_;
  Layout layout_;
  std::vector<PlacedGauge> gauges_;
  render::Image frame_;
  render::Image base_;
  std::vector<bool> shown_;  // windows as last composed
  bool composed_ = false;
  std::size_t repainted_ = 0;
  std::vector<Rect> repainted_boxes_;
};

// The failure keys the failure tables of the panel's gauges name, once
// each: a failure with any other key changes nothing on this panel.
render::Failures failure_keys(const Panel& panel);

}  // namespace panelhost::panel
