#include "host/render/hotspots.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "host/mouse_dispatch.h"

// Labels use cairo's text API, which keeps fontconfig's pattern caches for
// the life of the process; the leak checker of sanitized builds is told
// that these are not ours.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
extern "C" const char* __lsan_default_options();
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

namespace panelhost::render {

std::string Hotspot::label() const {
  if (parent) return help_id ? fmt::format("help {:#x}", help_id) : "no help";
  return fmt::format("cursor {}", cursor);
}

std::vector<Hotspot> hotspots(std::span<const MOUSERECT> rows, PIXSIZE gauge_size) {
  std::vector<Hotspot> spots;
  for (const MouseBox& box : mouse_boxes(rows, gauge_size)) {
    const MOUSERECT& row = rows[box.row];
    spots.push_back({box.row, box.parent, box.origin, box.extent, row.cursor, row.help_id, row.mouse_flags});
  }
  return spots;
}

bool HotspotLabels::take(const LabelBox& box) {
  for (const LabelBox& other : taken_)
    if (box.x < other.x + other.width && other.x < box.x + box.width && box.y < other.y + other.height &&
        other.y < box.y + box.height)
      return false;
  taken_.push_back(box);
  return true;
}

namespace {

// The device-space box around a user-space rectangle under the context's
// current transformation.
LabelBox device_box(cairo_t* context, double x, double y, double width, double height) {
  double xs[] = {x, x + width, x, x + width};
  double ys[] = {y, y, y + height, y + height};
  for (int i = 0; i < 4; ++i) cairo_user_to_device(context, &xs[i], &ys[i]);
  const auto [x0, x1] = std::minmax({xs[0], xs[1], xs[2], xs[3]});
  const auto [y0, y1] = std::minmax({ys[0], ys[1], ys[2], ys[3]});
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

void draw_hotspots(cairo_t* context, std::span<const Hotspot> spots) {
  HotspotLabels labels;
  draw_hotspots(context, spots, labels);
}

void draw_hotspots(cairo_t* context, std::span<const Hotspot> spots, HotspotLabels& labels) {
  cairo_save(context);
  // Lines and labels keep their screen size whatever the gauge's scale.
  double unit_x = 1.0, unit_y = 0.0;
  cairo_device_to_user_distance(context, &unit_x, &unit_y);
  const double unit = std::max(1e-6, std::hypot(unit_x, unit_y));
  cairo_select_font_face(context, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(context, 9.0 * unit);
  // Outlines first, then the labels over every outline.
  for (const Hotspot& spot : spots) {
    if (spot.size.x <= 0 || spot.size.y <= 0) continue;
    const double inset = spot.parent ? 0.5 * unit : 1.5 * unit;
    cairo_rectangle(context, spot.origin.x + inset, spot.origin.y + inset, spot.size.x - 2 * inset,
                    spot.size.y - 2 * inset);
    cairo_set_line_width(context, unit);
    if (spot.parent) {
      const double dash[] = {3.0 * unit, 2.0 * unit};
      cairo_set_dash(context, dash, 2, 0);
      cairo_set_source_rgb(context, 1.0, 0.75, 0.1);
    } else {
      cairo_set_dash(context, nullptr, 0, 0);
      cairo_set_source_rgb(context, 0.2, 0.9, 1.0);
    }
    cairo_stroke(context);
  }
  // Children first: theirs is the label one clicks by. A label goes along
  // the box's top (a child) or bottom (a parent), or down its side where the
  // box is too narrow; a label that would leave its box or cover another
  // label is left out and counted.
  // Smaller parents go before the ones enclosing them, so that each lever's
  // help shows before the whole gauge's.
  std::vector<const Hotspot*> order;
  for (const Hotspot& spot : spots)
    if (!spot.parent) order.push_back(&spot);
  const std::size_t children = order.size();
  for (const Hotspot& spot : spots)
    if (spot.parent) order.push_back(&spot);
  const auto area = [](const Hotspot* spot) { return std::int64_t{spot->size.x} * spot->size.y; };
  std::stable_sort(order.begin() + static_cast<std::ptrdiff_t>(children), order.end(),
                   [&](const Hotspot* a, const Hotspot* b) { return area(a) < area(b); });
  for (const Hotspot* spot_pointer : order) {
    const Hotspot& spot = *spot_pointer;
    if (spot.size.x <= 0 || spot.size.y <= 0) continue;
    const std::string text = spot.label();
    cairo_text_extents_t extents;
    cairo_text_extents(context, text.c_str(), &extents);
    const double ascent = -extents.y_bearing;
    const double along = extents.x_advance + 2 * unit;   // the label's length with its margin
    const double across = extents.height + 2 * unit;     // and its thickness
    const double margin = 1.5 * unit;
    const bool fits_across = along + 2 * margin <= spot.size.x && across + 2 * margin <= spot.size.y;
    const bool fits_down = along + 2 * margin <= spot.size.y && across + 2 * margin <= spot.size.x;
    if (!fits_across && !fits_down) {
      labels.hidden_ += 1;
      continue;
    }
    cairo_save(context);
    if (fits_across && spot.parent) {
      cairo_translate(context, spot.origin.x + margin + unit, spot.origin.y + spot.size.y - margin - unit -
                                                                   (extents.height + extents.y_bearing));
    } else if (fits_across) {
      cairo_translate(context, spot.origin.x + margin + unit, spot.origin.y + margin + unit + ascent);
    } else if (spot.parent) {
      cairo_translate(context, spot.origin.x + margin + unit + ascent, spot.origin.y + spot.size.y - margin - unit);
      cairo_rotate(context, -std::numbers::pi / 2);
    } else {
      cairo_translate(context, spot.origin.x + spot.size.x - margin - unit - ascent, spot.origin.y + margin + unit);
      cairo_rotate(context, std::numbers::pi / 2);
    }
    const double box_x = -unit;
    const double box_y = extents.y_bearing - unit;
    if (!labels.take(device_box(context, box_x, box_y, along, across))) {
      labels.hidden_ += 1;
      cairo_restore(context);
      continue;
    }
    cairo_rectangle(context, box_x, box_y, along, across);
    cairo_set_source_rgba(context, 0, 0, 0, 0.7);
    cairo_fill(context);
    cairo_move_to(context, 0, 0);
    if (spot.parent) {
      cairo_set_source_rgb(context, 1.0, 0.75, 0.1);
    } else {
      cairo_set_source_rgb(context, 0.2, 0.9, 1.0);
    }
    cairo_show_text(context, text.c_str());
    cairo_restore(context);
  }
  cairo_restore(context);
}

std::string draw_hidden_labels_note(cairo_t* context, const HotspotLabels& labels, double width, double height) {
  if (labels.hidden() == 0) return "";
  const std::size_t hidden = labels.hidden();
  const bool one = hidden == 1;
  // The whole note where it fits, shorter ones on smaller pictures, smaller
  // type after that; a picture too small for any keeps its pixels.
  const std::string texts[] = {
      fmt::format("{} label{} left out where {} would not fit or would cover another: render with a larger --zoom to "
                  "see all",
                  hidden, one ? "" : "s", one ? "it" : "they"),
      fmt::format("{} label{} left out: use a larger --zoom", hidden, one ? "" : "s"),
      fmt::format("{} label{} left out", hidden, one ? "" : "s"),
  };
  cairo_save(context);
  cairo_identity_matrix(context);
  cairo_select_font_face(context, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  for (const double size : {11.0, 8.0}) {
    cairo_set_font_size(context, size);
    for (const std::string& text : texts) {
      cairo_text_extents_t extents;
      cairo_text_extents(context, text.c_str(), &extents);
      // Its box within the picture, and at most half its height.
      const double box_width = extents.x_advance + 6.0;
      const double box_height = extents.height + 6.0;
      if (box_width + 4.0 > width || 2.0 * (box_height + 3.0) > height) continue;
      const double x = width - extents.x_advance - 6.0;
      const double y = height - 6.0;
      cairo_rectangle(context, x - 3.0, y + extents.y_bearing - 3.0, box_width, box_height);
      cairo_set_source_rgba(context, 0, 0, 0, 0.8);
      cairo_fill(context);
      cairo_move_to(context, x, y);
      cairo_set_source_rgb(context, 1.0, 1.0, 1.0);
      cairo_show_text(context, text.c_str());
      cairo_restore(context);
      return text;
    }
  }
  cairo_restore(context);
  return "";
}

}  // namespace panelhost::render
