/*
 * Shared drawing parts built on cairo and the `draw.h` helpers. The free functions draw onto a
 * caller's context. Painters such as the lamp pictures and `switch_picture` make their own
 * `Canvas` and finish it against the panel ink. `switch_well` and `switch_lettering` both take
 * their geometry from `well_shape`, so a square's lettering stays aligned with its well at any
 * size. Gradients are made, used as the source and destroyed within each call.
 */
#include "tools/artgen/parts.h"

#include <algorithm>
#include <utility>

#include "tools/artgen/canvas.h"

namespace artgen {

// `axis_row + 0.5` puts the blade's centre line through the middle of that pixel row. The vertical
// gradient runs from a lightened top edge, through the colour, to a shaded lower edge.
void needle_blade(cairo_t* cr, double x0, double x_tip, int axis_row, double half_width, double taper,
                  Colour colour) {
  const double axis = axis_row + 0.5;
  cairo_new_path(cr);
  blade_path(cr, x0, x_tip - taper, x_tip, axis, half_width, half_width);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, axis - half_width, 0, axis + half_width);
  const Colour lit = mix(colour, Colour{1, 1, 1}, 0.35);
  const Colour shade = mix(colour, ink::shadow, 0.25);
  cairo_pattern_add_color_stop_rgb(p, 0.0, lit.r, lit.g, lit.b);
  cairo_pattern_add_color_stop_rgb(p, 0.5, colour.r, colour.g, colour.b);
  cairo_pattern_add_color_stop_rgb(p, 1.0, shade.r, shade.g, shade.b);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

namespace {

// The radius leaves half a pixel of margin: a 32x32 picture gets a lamp of radius 15.5 centred at
// (16, 16).
Image lamp_picture(int w, int h, Colour tint, bool lit) {
  Canvas canvas(w, h);
  const Point c{w / 2.0, h / 2.0};
  lamp(canvas.cr(), c, std::min(w, h) / 2.0 - 0.5, tint, lit);
  return canvas.finish(ink_rgb(ink::panel));
}

}  // namespace

Image lamp_unlit(int w, int h) { return lamp_picture(w, h, lens::smoke, false); }
Image lamp_lit_red(int w, int h) { return lamp_picture(w, h, lens::red, true); }
Image lamp_lit_green(int w, int h) { return lamp_picture(w, h, lens::green, true); }

// Drawn at 1.2 scale, larger than the lever in a 64-pixel well, which uses 0.8.
void panel_toggle(cairo_t* cr, Point c, bool up) { toggle_switch(cr, c, 1.2, up); }

namespace {

// The well in a square of size 64: its columns, rows and the lever's scale.
struct WellShape {
  double x0, y0, x1, y1;
  Point pivot;
};

// Geometry is laid out on a 64-pixel design and scaled by `k`. For Square{0, 0, 64}, the well
// spans x 21.5–42.5 and y 12.5–58.5, with the pivot at (32, 35.5).
WellShape well_shape(const Square& s) {
  const double k = s.size / 64.0;
  const double cx = s.x + s.size / 2.0;
  return WellShape{cx - 10.5 * k, s.y + 12.5 * k, cx + 10.5 * k, s.y + 58.5 * k, Point{cx, s.y + 35.5 * k}};
}

}  // namespace

void switch_well(cairo_t* cr, const Square& s, bool up) {
  const WellShape w = well_shape(s);
  // The recess: darker than the panel, its upper edge in shadow and its lower
  // edge catching the light.
  cairo_new_path(cr);
  // The corner radius stays 6 pixels at every size.
  rounded_rect_path(cr, w.x0, w.y0, w.x1 - w.x0, w.y1 - w.y0, 6.0);
  // The gradient goes top to bottom: full shadow for the first 12%, then a flat deep tone until
  // 94%, then a light lip at the bottom edge.
  cairo_pattern_t* p = cairo_pattern_create_linear(0, w.y0, 0, w.y1);
  const Colour deep = mix(ink::panel, ink::shadow, 0.55);
  const Colour lip = mix(ink::panel, Colour{1, 1, 1}, 0.10);
  cairo_pattern_add_color_stop_rgb(p, 0.0, ink::shadow.r, ink::shadow.g, ink::shadow.b);
  cairo_pattern_add_color_stop_rgb(p, 0.12, deep.r, deep.g, deep.b);
  cairo_pattern_add_color_stop_rgb(p, 0.94, deep.r, deep.g, deep.b);
  cairo_pattern_add_color_stop_rgb(p, 1.0, lip.r, lip.g, lip.b);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // The lever scales with the square: 0.8 in a 64-pixel square.
  toggle_switch(cr, w.pivot, 0.8 * s.size / 64.0, up);
}

void switch_lettering(cairo_t* cr, const Square& s, const char* title, SwitchLegends legends, LegendSide side) {
  const WellShape w = well_shape(s);
  // The title a clear two pixels below the plate's edge.
  plate_label(cr, title, Point{s.x + s.size / 2.0, s.y + 7.0});
  // The legends start just beside the well, level with the lever's ends.
  for (const auto& [legend, dy] : {std::pair{legends.up, -13.0}, std::pair{legends.down, 13.0}}) {
    // Each legend is centred half its width beyond a 3-pixel gap. In a 64-pixel square, a
    // 10-pixel-wide legend on the right is centred at 42.5 + 3 + 5 = 50.5.
    const double width = measure(cr, legend, Font::din_bold, kPlateLabelSize).width;
    const double x = side == LegendSide::right ? w.x1 + 3.0 + width / 2.0 : w.x0 - 3.0 - width / 2.0;
    // The up legend sits 13 pixels above the pivot and the down legend 13 below, near the lever's
    // two ends.
    plate_label(cr, legend, Point{x, w.pivot.y + dy});
  }
}

// The well fills a square at the origin, so the picture lines up with a panel square of the same
// size.
Image switch_picture(int size, bool up) {
  Canvas canvas(size, size);
  switch_well(canvas.cr(), Square{0, 0, size}, up);
  return canvas.finish(ink_rgb(ink::panel));
}

void push_button(cairo_t* cr, Point c, double r, Colour cap) {
  // Knurled collar: a chrome ring with fine dark notches round its edge.
  shaded_disc(cr, c, r, Colour{0.86, 0.86, 0.85}, Colour{0.50, 0.50, 0.51}, Colour{0.20, 0.20, 0.21});
  // 36 notches, one every 10 degrees, near the collar's outer edge.
  for (int i = 0; i < 36; ++i) tick(cr, c, i * 10.0, r - 2.2, r - 0.3, 0.8, Colour{0.28, 0.28, 0.29});
  // The cap: domed, lit from the upper left.
  const double cap_r = r * 0.74;
  disc(cr, c, cap_r + 1.0, Colour{0.10, 0.10, 0.11});
  // The radial gradient's bright centre sits up and to the left of the cap's centre, which gives
  // the dome its light.
  cairo_pattern_t* p = cairo_pattern_create_radial(c.x - cap_r * 0.35, c.y - cap_r * 0.4, cap_r * 0.1, c.x, c.y, cap_r);
  const Colour top = mix(cap, Colour{1, 1, 1}, 0.45);
  const Colour edge = mix(cap, ink::shadow, 0.45);
  cairo_pattern_add_color_stop_rgb(p, 0.0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(p, 0.55, cap.r, cap.g, cap.b);
  cairo_pattern_add_color_stop_rgb(p, 1.0, edge.r, edge.g, edge.b);
  fill_disc(cr, c, cap_r, p);
  // A small, near-white spot at the same upper-left offset serves as the highlight.
  disc(cr, Point{c.x - cap_r * 0.38, c.y - cap_r * 0.42}, cap_r * 0.18, mix(cap, Colour{1, 1, 1}, 0.8));
}

// The outline is built in rotated coordinates between save and restore. Cairo keeps the path in
// device space, so restoring the transform keeps the turned shape, while the shading and the white
// line are placed in unrotated panel coordinates.
void knob_grip(cairo_t* cr, Point shaft, double degrees, const KnobGrip& g) {
  cairo_save(cr);
  cairo_translate(cr, shaft.x, shaft.y);
  cairo_rotate(cr, radians(degrees));
  cairo_new_path(cr);
  cairo_move_to(cr, g.heel, -g.heel_half);
  cairo_line_to(cr, g.shoulder, -g.shoulder_half);
  cairo_line_to(cr, g.tip, -g.tip_half);
  cairo_line_to(cr, g.tip, g.tip_half);
  cairo_line_to(cr, g.shoulder, g.shoulder_half);
  cairo_line_to(cr, g.heel, g.heel_half);
  // The half circle from +heel_half round the back to −heel_half rounds the heel behind the shaft.
  cairo_arc(cr, g.heel, 0.0, g.heel_half, kPi / 2, 3 * kPi / 2);
  cairo_close_path(cr);
  cairo_restore(cr);
  // The gradient runs along the panel's diagonal, so the grip stays lit from the upper left at any
  // angle.
  cairo_pattern_t* p = cairo_pattern_create_linear(shaft.x - g.shade_reach, shaft.y - g.shade_reach,
                                                   shaft.x + g.shade_reach, shaft.y + g.shade_reach);
  cairo_pattern_add_color_stop_rgb(p, 0.0, g.light.r, g.light.g, g.light.b);
  cairo_pattern_add_color_stop_rgb(p, 1.0, g.dark.r, g.dark.g, g.dark.b);
  cairo_set_source(cr, p);
  // `fill_preserve` keeps the path so the outline strokes the same shape.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  set_colour(cr, g.outline);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
  // The white line's ends come from `polar` at the same angle, since the rotation has already been
  // restored.
  const Point a = polar(shaft, g.line_from, degrees);
  const Point b = polar(shaft, g.line_to, degrees);
  cairo_new_path(cr);
  cairo_move_to(cr, a.x, a.y);
  cairo_line_to(cr, b.x, b.y);
  set_colour(cr, ink::white);
  cairo_set_line_width(cr, 2.4);
  cairo_stroke(cr);
}

}  // namespace artgen
