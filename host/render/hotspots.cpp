/*
 * Turns a gauge's mouse rectangles into hotspots and draws them as an overlay: dashed outlines in
 * one colour for rows with a parent, solid ones in another for the rest, each with a label.
 * place_labels places rows without a parent first, in input order, then those with a parent,
 * smallest area first. For each request it tries every text, then a numbered marker, at candidate
 * boxes that must fit inside the picture and avoid every box already taken. draw_hotspots chains
 * the outlines, device-space areas, placement and label drawing, and returns the plan whose legend
 * legend_height and draw_legend then size and draw.
 */
#include "host/render/hotspots.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "host/mouse_dispatch.h"

// Labels use cairo's text API, which keeps fontconfig's pattern caches for
// the life of the process; the leak checker of sanitized builds is told
// that these are not ours.
extern "C" const char* __lsan_default_suppressions();
// The leak sanitizer reads this string as its suppression list.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
extern "C" const char* __lsan_default_options();
// Keeps the list of used suppressions out of the leak report.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

namespace panelhost::render {

std::string Hotspot::label() const {
  // Rows with a parent are labelled by their help id in hex (18 gives "help 0x12"), or "no help"
  // when it is zero; other rows by their cursor.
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

bool LabelBox::overlaps(const LabelBox& other) const {
  return x < other.x + other.width && other.x < x + width && y < other.y + other.height && other.y < y + height;
}

bool LabelBox::within(double picture_width, double picture_height) const {
  return x >= 0 && y >= 0 && x + width <= picture_width && y + height <= picture_height;
}

namespace {

constexpr double kPad = 1.0;          // between a label's text and its box's edge
constexpr double kInset = 1.5;        // between a label inside a box and the box's edge
constexpr double kLegendLine = 11.0;  // the legend's line spacing
constexpr double kLegendMargin = 4.0;
// The longest a label outside its box may be: this many times the box's
// width, or the minimum.
constexpr double kOutsideLength = 3.0;
constexpr double kOutsideMinimum = 64.0;

// A 1x1 surface that exists only to measure text in the label font. Copying is deleted because the
// destructor frees both handles.
struct ScratchContext {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* context = cairo_create(surface);
  ScratchContext() { set_label_font(context); }
  ~ScratchContext() {
    cairo_destroy(context);
    cairo_surface_destroy(surface);
  }
  ScratchContext(const ScratchContext&) = delete;
  ScratchContext& operator=(const ScratchContext&) = delete;
  static void set_label_font(cairo_t* context) {
    cairo_select_font_face(context, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(context, kLabelFontSize);
  }
};

LabelSize measured(cairo_t* context, const std::string& text) {
  cairo_text_extents_t extents;
  cairo_text_extents(context, text.c_str(), &extents);
  // Padding goes on every side. y_bearing is negative for ink above the baseline, so with an ink
  // height of 9 and a y_bearing of -9 the box is 11 high and the baseline lies 10 below its top.
  return {extents.x_advance + 2 * kPad, extents.height + 2 * kPad, kPad, kPad - extents.y_bearing};
}

// The places a label of `size` may take for `area`, the preferred first:
// inside the box's corners, top left first, then just outside it.
std::vector<LabelBox> candidate_boxes(const LabelBox& area, const LabelSize& size) {
  std::vector<LabelBox> boxes;
  const double w = size.width, h = size.height;
  const double left = area.x, top = area.y, right = area.x + area.width, bottom = area.y + area.height;
  // The corners are offered only when the label fits with the inset on both sides: a 30x11 label
  // fits a 40x20 area, since 33 <= 40 and 14 <= 20.
  if (w + 2 * kInset <= area.width && h + 2 * kInset <= area.height) {
    boxes.push_back({left + kInset, top + kInset, w, h});
    boxes.push_back({right - kInset - w, top + kInset, w, h});
    boxes.push_back({left + kInset, bottom - kInset - h, w, h});
    boxes.push_back({right - kInset - w, bottom - kInset - h, w, h});
  }
  // Outside, a label much longer than its box would seem to name a
  // neighbour: that one takes a shorter text or a marker instead.
  if (w > std::max(kOutsideLength * area.width, kOutsideMinimum)) return boxes;
  boxes.push_back({left, bottom + 1, w, h});  // below
  boxes.push_back({left, top - 1 - h, w, h});  // above
  // Right-aligned (and to the left) only where it stays short: reaching
  // far to the left it would seem to name the box there.
  if (w <= std::max(1.5 * area.width, kOutsideMinimum)) {
    boxes.push_back({right - w, bottom + 1, w, h});
    boxes.push_back({right - w, top - 1 - h, w, h});
  }
  boxes.push_back({right + 1, top, w, h});  // to the right
  if (w <= std::max(1.5 * area.width, kOutsideMinimum)) boxes.push_back({left - 1 - w, top, w, h});  // to the left
  return boxes;
}

// The picture's size, where the context draws into an image.
std::pair<double, double> target_size(cairo_t* context) {
  cairo_surface_t* target = cairo_get_target(context);
  // Any other target counts as practically unbounded, so within never rejects a box there.
  if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) return {1e9, 1e9};
  return {cairo_image_surface_get_width(target), cairo_image_surface_get_height(target)};
}

// The device-space box around a user-space rectangle under the context's
// current transformation.
LabelBox device_box(cairo_t* context, double x, double y, double width, double height) {
  double xs[] = {x, x + width, x, x + width};
  double ys[] = {y, y, y + height, y + height};
  // All four corners are transformed, because under rotation any of them can become an extreme.
  for (int i = 0; i < 4; ++i) cairo_user_to_device(context, &xs[i], &ys[i]);
  const auto [x0, x1] = std::minmax({xs[0], xs[1], xs[2], xs[3]});
  const auto [y0, y1] = std::minmax({ys[0], ys[1], ys[2], ys[3]});
  return {x0, y0, x1 - x0, y1 - y0};
}

// Words to lines no wider than `width` (a word longer than that on a line
// of its own).
std::vector<std::string> wrapped(cairo_t* context, const std::string& text, double width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t space = text.find(' ', at);
    const std::string word = text.substr(at, space == std::string::npos ? std::string::npos : space - at);
    at = space == std::string::npos ? text.size() : space + 1;
    const std::string longer = line.empty() ? word : line + " " + word;
    // The first word of a line always stays on it, however wide it is.
    if (!line.empty() && measured(context, longer).width > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = longer;
    }
  }
  // Empty text still yields one empty line, so each legend entry takes at least one line.
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}

std::vector<std::string> legend_lines(cairo_t* context, const std::vector<std::string>& legend, double width) {
  std::vector<std::string> lines;
  for (const std::string& entry : legend)
    for (std::string& line : wrapped(context, entry, std::max(1.0, width - 2 * kLegendMargin)))
      lines.push_back(std::move(line));
  return lines;
}

}  // namespace

LabelMeasure label_measure() {
  // The shared pointer keeps the scratch context alive for as long as any copy of the returned
  // function exists.
  auto scratch = std::make_shared<ScratchContext>();
  return [scratch](const std::string& text) { return measured(scratch->context, text); };
}

LabelPlan place_labels(std::span<const LabelRequest> requests, double width, double height,
                       const LabelMeasure& measure) {
  LabelPlan plan;
  // Placements keep the requests' indices, whatever order they are placed in.
  plan.placements.resize(requests.size());
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < requests.size(); ++i)
    if (!requests[i].parent) order.push_back(i);
  const std::size_t children = order.size();
  for (std::size_t i = 0; i < requests.size(); ++i)
    if (requests[i].parent) order.push_back(i);
  const auto area = [&](std::size_t i) { return requests[i].area.width * requests[i].area.height; };
  // The stable sort orders only the parent rows, smallest area first; equal areas keep input
  // order.
  std::stable_sort(order.begin() + static_cast<std::ptrdiff_t>(children), order.end(),
                   [&](std::size_t a, std::size_t b) { return area(a) < area(b); });
  // Every placed box goes in here, so each later label avoids all earlier ones.
  std::vector<LabelBox> taken;
  const auto place = [&](const LabelRequest& request, const std::string& text, LabelPlacement& placement) {
    const LabelSize size = measure(text);
    for (const LabelBox& box : candidate_boxes(request.area, size)) {
      if (!box.within(width, height)) continue;
      if (std::any_of(taken.begin(), taken.end(), [&](const LabelBox& other) { return box.overlaps(other); })) continue;
      taken.push_back(box);
      placement.text = text;
      placement.box = box;
      placement.text_x = box.x + size.text_x;
      placement.baseline = box.y + size.baseline;
      return true;
    }
    return false;
  };
  for (const std::size_t i : order) {
    const LabelRequest& request = requests[i];
    LabelPlacement& placement = plan.placements[i];
    // Such a request keeps its default placement and is not counted as left out.
    if (request.texts.empty() || request.area.width <= 0 || request.area.height <= 0) continue;
    // The number is used only when a legend entry is pushed, so legend numbers stay consecutive.
    const std::size_t number = plan.legend.size() + 1;
    const std::string legend = request.legend.empty() ? request.texts.front() : request.legend;
    bool placed = false;
    for (std::size_t t = 0; t < request.texts.size() && !placed; ++t) {
      // A stand-in text names its legend entry, where the legend says more.
      const bool stands_in = t > 0 && legend != request.texts[t];
      placed = place(request, stands_in ? fmt::format("{} [{}]", request.texts[t], number) : request.texts[t], placement);
      if (placed && stands_in) placement.legend = number;
    }
    if (placed) {
      placement.kind = LabelPlacement::Kind::label;
    } else if (place(request, std::to_string(number), placement)) {
      placement.kind = LabelPlacement::Kind::marker;
      placement.legend = number;
    } else {
      // A label left out gets no legend entry and uses up no number.
      placement.kind = LabelPlacement::Kind::left_out;
      ++plan.left_out;
      continue;
    }
    if (placement.legend) plan.legend.push_back(fmt::format("{}: {}", number, legend));
  }
  return plan;
}

void draw_hotspot_outlines(cairo_t* context, std::span<const Hotspot> spots) {
  cairo_save(context);
  // Lines keep their screen size whatever the gauge's scale.
  double unit_x = 1.0, unit_y = 0.0;
  // One device pixel measured in user units; the floor keeps it nonzero under a degenerate scale.
  cairo_device_to_user_distance(context, &unit_x, &unit_y);
  const double unit = std::max(1e-6, std::hypot(unit_x, unit_y));
  for (const Hotspot& spot : spots) {
    if (spot.size.x <= 0 || spot.size.y <= 0) continue;
    // The inset keeps the stroke inside the spot, and the two kinds differ by one unit, so
    // outlines of the same rectangle stay apart.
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
  cairo_restore(context);
}

void draw_labels(cairo_t* context, std::span<const LabelRequest> requests, const LabelPlan& plan) {
  cairo_save(context);
  // Placements are in device pixels (see device_box), so drawing happens in device space,
  // unclipped.
  cairo_identity_matrix(context);
  cairo_reset_clip(context);
  ScratchContext::set_label_font(context);
  // Both bounds are checked in case the plan and the requests differ in length.
  for (std::size_t i = 0; i < plan.placements.size() && i < requests.size(); ++i) {
    const LabelPlacement& placement = plan.placements[i];
    if (placement.kind != LabelPlacement::Kind::label && placement.kind != LabelPlacement::Kind::marker) continue;
    // Nearly opaque, so the artwork's lettering does not show through.
    cairo_rectangle(context, placement.box.x, placement.box.y, placement.box.width, placement.box.height);
    cairo_set_source_rgba(context, 0, 0, 0, 0.9);
    cairo_fill(context);
    cairo_move_to(context, placement.text_x, placement.baseline);
    if (requests[i].parent) {
      cairo_set_source_rgb(context, 1.0, 0.75, 0.1);
    } else {
      cairo_set_source_rgb(context, 0.2, 0.9, 1.0);
    }
    cairo_show_text(context, placement.text.c_str());
  }
  cairo_restore(context);
}

LabelPlan draw_hotspots(cairo_t* context, std::span<const Hotspot> spots) {
  draw_hotspot_outlines(context, spots);
  std::vector<LabelRequest> requests;
  for (const Hotspot& spot : spots) {
    LabelRequest& request = requests.emplace_back();
    // Areas are taken in device space so that placement matches the target's pixels.
    request.area = device_box(context, spot.origin.x, spot.origin.y, spot.size.x, spot.size.y);
    request.parent = spot.parent;
    request.texts = {spot.label()};
  }
  const auto [width, height] = target_size(context);
  LabelPlan plan = place_labels(requests, width, height, label_measure());
  draw_labels(context, requests, plan);
  return plan;
}

double legend_height(const std::vector<std::string>& legend, double width) {
  if (legend.empty()) return 0;
  // The same font as draw_legend, so the line count, and with it the height, matches what is
  // drawn.
  ScratchContext scratch;
  // For example, three lines give 3 x 11 + 2 x 4 = 41.
  return static_cast<double>(legend_lines(scratch.context, legend, width).size()) * kLegendLine + 2 * kLegendMargin;
}

void draw_legend(cairo_t* context, const std::vector<std::string>& legend, double top, double width) {
  if (legend.empty()) return;
  cairo_save(context);
  cairo_identity_matrix(context);
  ScratchContext::set_label_font(context);
  const std::vector<std::string> lines = legend_lines(context, legend, width);
  cairo_rectangle(context, 0, top, width, static_cast<double>(lines.size()) * kLegendLine + 2 * kLegendMargin);
  cairo_set_source_rgb(context, 0.08, 0.08, 0.08);
  cairo_fill(context);
  cairo_set_source_rgb(context, 0.2, 0.9, 1.0);
  // The first baseline lies one font size below the top margin.
  double baseline = top + kLegendMargin + kLabelFontSize;
  for (const std::string& line : lines) {
    cairo_move_to(context, kLegendMargin, baseline);
    cairo_show_text(context, line.c_str());
    baseline += kLegendLine;
  }
  cairo_restore(context);
}

}  // namespace panelhost::render
