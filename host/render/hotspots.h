// Mouse rectangles made visible, for gauge authors checking their click
// areas: every parent rectangle outlined in amber and labelled with its help
// id, every child rectangle outlined in cyan and labelled with what a click
// does (or its cursor). The geometry is dispatch's own walk of the table
// (mouse_boxes): each box is placed relative to its enclosing parent, and a
// parent without a size spans its enclosing area.
//
// Labels are placed by one rule (place_labels), in picture pixels, for the
// rendered picture and for the live page alike: each label goes inside its
// box's top left corner, else another inside corner, else just outside the
// box (below, above), never over another label nor off the picture; a text
// that fits nowhere gives way to the next shorter one, and the last resort
// is a numbered marker whose text the legend under the picture carries.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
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

// A box in picture pixels.
struct LabelBox {
  double x = 0, y = 0, width = 0, height = 0;
  bool overlaps(const LabelBox& other) const;
  bool within(double picture_width, double picture_height) const;
};

// A label's box around its text, and where the text's baseline starts in it.
struct LabelSize {
  double width = 0, height = 0;
  double text_x = 0, baseline = 0;
};
using LabelMeasure = std::function<LabelSize(const std::string&)>;
// Labels as drawn: bold 9 pixel type with a pixel of dark box around it.
LabelMeasure label_measure();
inline constexpr double kLabelFontSize = 9.0;

struct LabelRequest {
  LabelBox area;  // the click area, picture pixels
  bool parent = false;
  std::vector<std::string> texts;  // the preferred first; none: no label
  // What the legend says where a shorter text or a marker stands in for
  // the first; empty: the legend leaves it out.
  std::string legend;
};

struct LabelPlacement {
  enum class Kind { none, label, marker, left_out };
  Kind kind = Kind::none;
  std::string text;  // as drawn: one of the request's texts, a marker's number
  LabelBox box{};
  double text_x = 0, baseline = 0;  // the text's start, picture pixels
  std::size_t legend = 0;           // its number in the legend; 0 for none
};

struct LabelPlan {
  std::vector<LabelPlacement> placements;  // one per request, in its order
  std::vector<std::string> legend;         // entry N - 1 is "N: TEXT"
  std::size_t left_out = 0;                // not even a marker found room
};

// Places the labels of one picture `width` x `height`. Children's labels go
// first (theirs is the label one clicks by), then parents', the smaller
// before those enclosing them. A text that is not the request's first, or
// a marker, carries its legend number: "cursor 5 [3]", "3".
LabelPlan place_labels(std::span<const LabelRequest> requests, double width, double height,
                       const LabelMeasure& measure);

// Draws the outlines; the context's user space is the gauge's pixel space.
void draw_hotspot_outlines(cairo_t* context, std::span<const Hotspot> spots);
// Draws the placed labels, in picture pixels whatever the context's
// transformation.
void draw_labels(cairo_t* context, std::span<const LabelRequest> requests, const LabelPlan& plan);
// One gauge's outlines and labels (its first texts: help ids and cursors),
// placed within the context's picture; returns the plan.
LabelPlan draw_hotspots(cairo_t* context, std::span<const Hotspot> spots);

// The legend's lines wrapped to `width`, and the height they take; drawn
// from (0, top) in picture pixels.
double legend_height(const std::vector<std::string>& legend, double width);
void draw_legend(cairo_t* context, const std::vector<std::string>& legend, double top, double width);

}  // namespace panelhost::render
