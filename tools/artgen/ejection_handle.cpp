// "Ejection Seat Handle": a yellow oval plate with a red rim and EJECT in
// red across its middle, where the click area lies: a moulded pull handle,
// its grip bar rounded and lit along the top over a dark finger slot, with
// black and yellow warning stripes at its ends.
#include "tools/artgen/canvas.h"
#include "gauges/controls/ejection_handle.h"
#include "tools/artgen/draw.h"
#include "tools/artgen/families.h"

namespace artgen {

namespace {

namespace facts = velmar_tavrin::ejection_handle;

// The legend sits in the middle of the click area, x 77..176 and y 11..28,
// on the grip bar above the finger slot.
constexpr double kLegendX = facts::kClickArea.x + facts::kClickArea.width / 2.0;
constexpr double kLegendY = facts::kClickArea.y + 5.5;

Image handle(int w, int h) {
  Canvas canvas(w, h);
  cairo_t* cr = canvas.cr();
  auto oval = [&](double inset) {
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, w / 2.0, h / 2.0);
    cairo_scale(cr, w / 2.0 - inset, h / 2.0 - inset);
    cairo_arc(cr, 0, 0, 1.0, 0, 2 * kPi);
    cairo_restore(cr);
  };
  oval(0.5);
  set_colour(cr, Colour{0.62, 0.08, 0.06});
  cairo_fill(cr);
  oval(2.0);
  set_colour(cr, ink::red);
  cairo_fill(cr);
  // The yellow moulding, rounded: a bright band along its upper part, dark
  // towards its lower edge.
  oval(4.5);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 4.0, 0, h - 4.0);
  cairo_pattern_add_color_stop_rgb(p, 0.0, 0.86, 0.66, 0.08);
  cairo_pattern_add_color_stop_rgb(p, 0.22, 1.00, 0.95, 0.55);
  cairo_pattern_add_color_stop_rgb(p, 0.5, 0.97, 0.80, 0.14);
  cairo_pattern_add_color_stop_rgb(p, 1.0, 0.70, 0.50, 0.05);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // Warning stripes at both ends, clipped to the moulding.
  cairo_save(cr);
  oval(4.5);
  cairo_clip(cr);
  for (const double end : {0.0, static_cast<double>(w)}) {
    const double dir = end == 0.0 ? 1.0 : -1.0;
    for (int i = 0; i < 4; ++i) {
      const double x = end + dir * (6.0 + 9.0 * i);
      cairo_new_path(cr);
      cairo_move_to(cr, x, 0);
      cairo_line_to(cr, x + dir * 4.5, 0);
      cairo_line_to(cr, x + dir * 4.5 - 8.0, h);
      cairo_line_to(cr, x - 8.0, h);
      cairo_close_path(cr);
      set_colour(cr, Colour{0.10, 0.09, 0.08});
      cairo_fill(cr);
    }
  }
  cairo_restore(cr);
  // The finger slot under the grip bar: a dark recess, shadowed under the
  // bar and catching the light on its lower lip.
  const double slot_y = kLegendY + 8.5;
  cairo_new_path(cr);
  rounded_rect_path(cr, 50.0, slot_y, w - 100.0, 9.0, 4.5);
  p = cairo_pattern_create_linear(0, slot_y, 0, slot_y + 9.0);
  cairo_pattern_add_color_stop_rgb(p, 0.0, 0.05, 0.05, 0.05);
  cairo_pattern_add_color_stop_rgb(p, 0.7, 0.16, 0.14, 0.10);
  cairo_pattern_add_color_stop_rgb(p, 1.0, 0.55, 0.42, 0.06);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  text(cr, "EJECT", Font::din_bold, 14.0, Point{kLegendX, kLegendY}, Colour{0.80, 0.06, 0.04});
  return canvas.finish(Rgb{30, 30, 30});
}

}  // namespace

void add_ejection_handle(Catalogue& out) {
  constexpr Module vt = Module::velmar_tavrin;
  // module id                   role               w    h   bits painter
  out.bitmaps.push_back({vt, facts::kHandleBitmap, "ejection_handle",  256, 41, 8, handle});
}

}  // namespace artgen
