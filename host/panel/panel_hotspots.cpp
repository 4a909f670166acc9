/*
 * Turns a panel's gauges into the click areas the hotspot picture and the live page show.
 * panel_hotspots walks every shown gauge and maps each mouse hotspot from the gauge's own pixels
 * to panel pixels. It splits each box into the parts a click reaches and queues one label request
 * per part, then places all labels at once. hotspot_legend adds a line for each label left out.
 * hotspot_picture copies the current frame, outlines the reachable areas, and draws the labels and
 * the legend below.
 */
#include "host/panel/panel_hotspots.h"

#include <fmt/format.h>

#include <cmath>

#include "host/panel/findings.h"

namespace panelhost::panel {

PanelMeanings panel_meanings(const Panel& panel, ClickTrialCache& cache) {
  PanelMeanings meanings;
  // Each reference's trials become that reference's meanings by row.
  for (const auto& [reference, trials] : panel_trials(panel, cache)) meanings[reference] = row_meanings(*trials);
  return meanings;
}

PanelHotspots panel_hotspots(const Panel& panel, const PanelMeanings* meanings) {
  PanelHotspots found;
  for (std::size_t i = 0; i < panel.gauges().size(); ++i) {
    const PlacedGauge& placed = panel.gauges()[i];
    // Hidden windows add neither spots nor requests, but entry.gauge keeps the index i into
    // gauges(), not a count of shown gauges.
    if (!panel.window_shown(placed.window)) continue;
    const PIXSIZE own = placed.gauge->size();
    const std::string reference = placed.placement->reference();
    const std::map<std::size_t, RowMeaning>* rows = nullptr;
    // With null meanings, or no entry for this reference, rows stays null and every spot is
    // labelled by spot.label() alone.
    if (meanings)
      if (const auto it = meanings->find(reference); it != meanings->end()) rows = &it->second;
    // Scales one gauge coordinate to the panel: at 10 in a gauge 100 wide drawn 150 wide at origin
    // 20 gives 20 + round(10 * 150 / 100) = 35. A size of zero or less maps to the origin instead
    // of dividing by it.
    const auto to_panel = [&](std::int32_t at, std::int32_t origin, std::int32_t drawn, std::int32_t size) {
      return size <= 0 ? origin
                       : origin + static_cast<std::int32_t>(std::lround(static_cast<double>(at) * drawn / size));
    };
    for (const render::Hotspot& spot : render::hotspots(placed.gauge->mouse_rows(), own)) {
      // Both corners are mapped and the width and height taken as their difference, so boxes that
      // share an edge in the gauge still share it on the panel after rounding.
      const std::int32_t x0 = to_panel(spot.origin.x, placed.origin.x, placed.size.x, own.x);
      const std::int32_t y0 = to_panel(spot.origin.y, placed.origin.y, placed.size.y, own.y);
      const std::int32_t x1 = to_panel(spot.origin.x + spot.size.x, placed.origin.x, placed.size.x, own.x);
      const std::int32_t y1 = to_panel(spot.origin.y + spot.size.y, placed.origin.y, placed.size.y, own.y);
      // Only where a click reaches it: a window shown over it takes the rest.
      const std::vector<Panel::Rect> parts = panel.reachable(placed.window, {x0, y0, x1 - x0, y1 - y0});
      // The part with the greatest area is chosen, with products taken in 64 bits. A tie keeps the
      // earlier part. With no parts nothing below runs, so the spot adds no entry.
      std::size_t largest = 0;
      for (std::size_t p = 1; p < parts.size(); ++p)
        if (std::int64_t{parts[p].width} * parts[p].height >
            std::int64_t{parts[largest].width} * parts[largest].height)
          largest = p;
      const RowMeaning* meaning = nullptr;
      // Only a spot with no parent set looks up a meaning for its row.
      if (rows && !spot.parent)
        if (const auto it = rows->find(spot.row); it != rows->end()) meaning = &it->second;
      // Every part adds one spot and one request, so found.spots, found.requests and the later
      // placements stay index for index.
      for (std::size_t p = 0; p < parts.size(); ++p) {
        PanelHotspot& entry = found.spots.emplace_back();
        entry.gauge = i;
        entry.spot = spot;
        entry.part = parts[p];
        if (meaning) entry.does = meaning->full;
        render::LabelRequest& request = found.requests.emplace_back();
        request.area = {static_cast<double>(parts[p].x), static_cast<double>(parts[p].y),
                        static_cast<double>(parts[p].width), static_cast<double>(parts[p].height)};
        request.parent = spot.parent;
        // Parts other than the largest keep empty texts and legend.
        if (p != largest) continue;
        if (meaning) {
          // The brief meaning comes first, and the spot's own label is the shorter choice.
          request.texts = {meaning->brief, spot.label()};
          request.legend = fmt::format("{}, row {}: {}", reference, spot.row, meaning->full);
        } else {
          request.texts = {spot.label()};
          request.legend = fmt::format("{}, row {}: {}", reference, spot.row, spot.label());
        }
      }
    }
  }
  found.labels = render::place_labels(found.requests, panel.size().x, panel.size().y, render::label_measure());
  return found;
}

std::vector<std::string> hotspot_legend(const PanelHotspots& found) {
  std::vector<std::string> lines = found.labels.legend;
  // A label with no room even for a marker is named here, under the
  // picture: a note over the picture would cover labels placed there.
  for (std::size_t i = 0; i < found.labels.placements.size(); ++i) {
    if (found.labels.placements[i].kind != render::LabelPlacement::Kind::left_out) continue;
    const render::LabelRequest& request = found.requests[i];
    const std::string& text = request.legend.empty() ? request.texts.front() : request.legend;
    lines.push_back(fmt::format("not drawn (no room; try a larger --zoom): {}", text));
  }
  return lines;
}

render::Image hotspot_picture(Panel& panel, const PanelMeanings* meanings) {
  // frame() runs first so the copy starts from a picture repainted where it changed.
  const render::Image& picture = panel.frame();
  const PanelHotspots found = panel_hotspots(panel, meanings);
  const std::vector<std::string> legend_lines = hotspot_legend(found);
  const double legend = render::legend_height(legend_lines, picture.width());
  // The copy grows downward by the legend height rounded up, leaving room for draw_legend below
  // the picture.
  render::Image copy(picture.width(), picture.height() + static_cast<std::int32_t>(std::ceil(legend)),
                     CAIRO_FORMAT_RGB24);
  const render::ContextPtr context = copy.context();
  cairo_set_source_surface(context.get(), picture.surface(), 0, 0);
  // SOURCE copies the frame's pixels outright; later drawing blends with OVER.
  cairo_set_operator(context.get(), CAIRO_OPERATOR_SOURCE);
  cairo_paint(context.get());
  cairo_set_operator(context.get(), CAIRO_OPERATOR_OVER);
  for (const PlacedGauge& placed : panel.gauges()) {
    if (!panel.window_shown(placed.window)) continue;
    const PIXSIZE own = placed.gauge->size();
    // Save and restore keep each gauge's clip and transform from reaching the next gauge.
    cairo_save(context.get());
    // Only what a click can reach.
    for (const Panel::Rect& part :
         panel.reachable(placed.window, {placed.origin.x, placed.origin.y, placed.size.x, placed.size.y}))
      cairo_rectangle(context.get(), part.x, part.y, part.width, part.height);
    // When reachable returns no part, the clip is empty and none of this gauge's outlines show.
    cairo_clip(context.get());
    cairo_translate(context.get(), placed.origin.x, placed.origin.y);
    // Outlines are given in gauge pixels, so the scale makes them land at the gauge's drawn size.
    cairo_scale(context.get(), static_cast<double>(placed.size.x) / own.x, static_cast<double>(placed.size.y) / own.y);
    render::draw_hotspot_outlines(context.get(), render::hotspots(placed.gauge->mouse_rows(), own));
    cairo_restore(context.get());
  }
  // Labels go on after every outline, so no outline covers a label.
  render::draw_labels(context.get(), found.requests, found.labels);
  render::draw_legend(context.get(), legend_lines, picture.height(), picture.width());
  render::check(context.get(), "hotspots");
  return copy;
}

}  // namespace panelhost::panel
