// Mouse rectangles made visible, for gauge authors checking their click
// areas: every parent rectangle outlined in amber and labelled with its help
// id, every child rectangle outlined in cyan and labelled with its cursor.
// The geometry is dispatch's own walk of the table (mouse_boxes): each box
// is placed relative to its enclosing parent, and a parent without a size
// spans its enclosing area.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "frame/gauge_records.h"

namespace panelhost::render {

struct Hotspot {
  std::size_t row = 0;  // in the mouse table
  bool parent = false;
  PIXPOINT origin{};  // gauge pixels
  PIXSIZE size{};
  std::int32_t cursor = CURSOR_NONE;
  std::uint32_t help_id = 0;
  FLAGS32 mouse_flags = 0;
  std::string label() const;  // "help 0xab2d", "cursor 5"
};

// The rectangles of a table, up to its end-of-table row.
std::vector<Hotspot> hotspots(std::span<const MOUSERECT> rows, PIXSIZE gauge_size);

// A label's box in device pixels.
struct LabelBox {
  double x, y, width, height;
};

// The labels of one picture: where they sit, and how many were left out
// because they would not fit their box or would cover another label.
class HotspotLabels {
 public:
  std::size_t hidden() const { return hidden_; }
  const std::vector<LabelBox>& taken() const { return taken_; }

 private:
  friend void draw_hotspots(cairo_t*, std::span<const Hotspot>, HotspotLabels&);
  bool take(const LabelBox& box);
  std::vector<LabelBox> taken_;
  std::size_t hidden_ = 0;
};

// Draws the outlines and labels; the context's user space is the gauge's
// pixel space. Labels of several gauges of one picture share `labels`, so
// none covers another.
void draw_hotspots(cairo_t* context, std::span<const Hotspot> spots);
void draw_hotspots(cairo_t* context, std::span<const Hotspot> spots, HotspotLabels& labels);

// Where labels were left out, a note at the picture's bottom right says so
// and how to see them all, kept inside the picture: on a narrow picture a
// shorter note or smaller type, on one too small for any (or where the note
// would take more than half its height) no note. Returns the note drawn,
// empty for none.
std::string draw_hidden_labels_note(cairo_t* context, const HotspotLabels& labels, double width, double height);

}  // namespace panelhost::render
