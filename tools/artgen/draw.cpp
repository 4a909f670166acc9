/*
 * Implements the shared drawing helpers on top of cairo paths, lit by one convention: light from
 * the upper left, mostly as a gradient along a shape's diagonal. fill_disc takes ownership of the
 * pattern it is given, so the shaded shapes build a pattern and hand it over. A dial is built from
 * bezel, then face (gradient, grain, sheen), then the marks drawn over it. All lettering goes
 * through text_turned, which also records each ink box into the innermost live LetteringLog.
 */
#include "tools/artgen/draw.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cstdint>

namespace artgen {

// With y pointing down, angles grow clockwise: polar({0,0}, 10, 90) is (0, 10), straight below the
// centre.
Point polar(Point centre, double radius, double degrees) {
  const double a = radians(degrees);
  return Point{centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)};
}

void set_colour(cairo_t* cr, Colour c, double alpha) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

// Each channel is clamped to 0..1 and then rounded, so 0.5 becomes 128 and 1.2 becomes 255.
Rgb ink_rgb(Colour c) {
  auto channel = [](double v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
  };
  return Rgb{channel(c.r), channel(c.g), channel(c.b)};
}

// At t = 0 the result is a, at t = 1 it is b. t is not clamped.
Colour mix(Colour a, Colour b, double t) {
  return Colour{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

namespace {

void add_stop(cairo_pattern_t* p, double offset, Colour c, double alpha = 1.0) {
  cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, alpha);
}

// A gradient along the diagonal of the square round a disc, from its upper
// left to its lower right.
cairo_pattern_t* diagonal(Point c, double r) {
  // The line runs corner to corner of the square that bounds the disc, so gradient offset 0.5
  // falls on the disc's centre.
  return cairo_pattern_create_linear(c.x - r, c.y - r, c.x + r, c.y + r);
}

}  // namespace

void disc(cairo_t* cr, Point c, double r, Colour colour) {
  cairo_new_path(cr);
  cairo_arc(cr, c.x, c.y, r, 0, 2 * kPi);
  set_colour(cr, colour);
  cairo_fill(cr);
}

// The pattern is destroyed here whichever branch runs, so the caller must not use it afterwards.
void fill_disc(cairo_t* cr, Point c, double r, cairo_pattern_t* pattern, bool keep_outline) {
  cairo_new_path(cr);
  cairo_arc(cr, c.x, c.y, r, 0, 2 * kPi);
  cairo_set_source(cr, pattern);
  if (keep_outline)
    cairo_fill_preserve(cr);
  else
    cairo_fill(cr);
  cairo_pattern_destroy(pattern);
}

void shaded_disc(cairo_t* cr, Point c, double r, Colour light, Colour dark) {
  cairo_pattern_t* p = diagonal(c, r);
  add_stop(p, 0.0, light);
  add_stop(p, 1.0, dark);
  fill_disc(cr, c, r, p);
}

void shaded_disc(cairo_t* cr, Point c, double r, Colour light, Colour mid, Colour dark) {
  cairo_pattern_t* p = diagonal(c, r);
  add_stop(p, 0.0, light);
  add_stop(p, 0.5, mid);
  add_stop(p, 1.0, dark);
  fill_disc(cr, c, r, p);
}

void rounded_rect_path(cairo_t* cr, double x, double y, double w, double h, double radius) {
  // A new sub-path keeps the rectangle from being joined to whatever point the path was at. The
  // corners are then traced clockwise from the top right.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - radius, y + radius, radius, -kPi / 2, 0);
  cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, kPi / 2);
  cairo_arc(cr, x + radius, y + h - radius, radius, kPi / 2, kPi);
  cairo_arc(cr, x + radius, y + radius, radius, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

namespace {

// A pixel's share of the grain, -1 to 1: a hash of its position, so the
// grain is the same on every run and every face.
double grain_at(int x, int y) {
  // Unsigned arithmetic wraps by definition, so the hash is the same on every platform for a given
  // pixel.
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  // The low 16 bits map onto -1..1: 0 gives -1 and 65535 gives 1.
  return static_cast<double>(h & 0xFFFFu) / 32767.5 - 1.0;
}

}  // namespace

void face_grain(cairo_t* cr, Point c, double r) {
  // The tooth of a matt painted face: every pixel a shade lighter or darker,
  // a few levels at most, so it reads as paint, not as noise.
  constexpr double kLighter = 0.018;
  // Darkening is weighted far more than lightening. At full strength, alpha rounds to 5 of 255 for
  // a lighter pixel and 31 of 255 for a darker one.
  constexpr double kDarker = 0.12;
  const int x0 = static_cast<int>(std::floor(c.x - r)) - 1;
  const int y0 = static_cast<int>(std::floor(c.y - r)) - 1;
  // The grain square covers the disc plus a pixel's margin on each side. For c = (64.5, 64.5) and
  // r = 58.5, x0 = 5 and size = 120, so it spans pixels 5 to 124.
  const int size = static_cast<int>(std::ceil(2.0 * r)) + 3;
  cairo_surface_t* grain = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  unsigned char* data = cairo_image_surface_get_data(grain);
  const int stride = cairo_image_surface_get_stride(grain);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // The hash uses absolute pixel positions, so the grain stays fixed to the canvas wherever
      // the square starts.
      const double g = grain_at(x0 + x, y0 + y);
      const double alpha = g > 0.0 ? g * kLighter : -g * kDarker;
      const auto a = static_cast<std::uint32_t>(std::lround(alpha * 255.0));
      const std::uint32_t grey = g > 0.0 ? a : 0u;  // premultiplied white, or black
      std::uint32_t pixel = (a << 24) | (grey << 16) | (grey << 8) | grey;
      std::memcpy(data + static_cast<std::ptrdiff_t>(y) * stride + x * 4, &pixel, sizeof pixel);
    }
  cairo_surface_mark_dirty(grain);
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_arc(cr, c.x, c.y, r, 0, 2 * kPi);
  // Clipping to the disc keeps the square's corners off the bezel.
  cairo_clip(cr);
  cairo_set_source_surface(cr, grain, x0, y0);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(grain);
}

void face(cairo_t* cr, Point c, double r, Colour colour) {
  // The gradient's focus sits up and to the left of centre, so the face is lightest towards the
  // upper left.
  cairo_pattern_t* p = cairo_pattern_create_radial(c.x - r * 0.35, c.y - r * 0.45, r * 0.1, c.x, c.y, r);
  add_stop(p, 0.0, mix(colour, Colour{1, 1, 1}, 0.06));
  add_stop(p, 1.0, colour);
  fill_disc(cr, c, r, p);
  face_grain(cr, c, r);
  // The glass's sheen: a faint pale crescent near the rim at the upper left,
  // part of the face, so every mark drawn afterwards lies over it.
  cairo_new_path(cr);
  // The crescent's outer edge runs along r - 1 from 195 to 255 degrees. Its inner edge runs back
  // along a circle of the same radius moved 5% of r towards the lower right, so the crescent is
  // widest midway and tapers to its ends.
  cairo_arc(cr, c.x, c.y, r - 1.0, radians(195), radians(255));
  cairo_arc_negative(cr, c.x + r * 0.05, c.y + r * 0.05, r - 1.0, radians(253), radians(197));
  cairo_close_path(cr);
  set_colour(cr, Colour{0.85, 0.88, 0.92}, 0.10);
  cairo_fill(cr);
}

void bezel(cairo_t* cr, Point c, double r_outer, double r_inner) {
  // Turned metal: light at the upper left, dark at the lower right.
  cairo_pattern_t* p = diagonal(c, r_outer);
  add_stop(p, 0.0, ink::metal_light);
  add_stop(p, 0.5, mix(ink::metal_light, ink::metal_dark, 0.55));
  add_stop(p, 1.0, ink::metal_dark);
  cairo_new_path(cr);
  cairo_arc(cr, c.x, c.y, r_outer, 0, 2 * kPi);
  // The inner circle is traced the opposite way, so under the nonzero rule the disc inside r_inner
  // cancels and only the ring is filled.
  cairo_arc_negative(cr, c.x, c.y, r_inner, 2 * kPi, 0);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // The lip: lit the other way round, so the ring reads as raised.
  const double lip = std::max(1.0, (r_outer - r_inner) * 0.3);
  p = diagonal(c, r_outer);
  add_stop(p, 0.0, mix(ink::metal_dark, ink::shadow, 0.5));
  add_stop(p, 1.0, mix(ink::metal_light, ink::metal_dark, 0.3));
  cairo_new_path(cr);
  cairo_arc(cr, c.x, c.y, r_inner + lip, 0, 2 * kPi);
  cairo_arc_negative(cr, c.x, c.y, r_inner, 2 * kPi, 0);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // A fine outer edge.
  cairo_new_path(cr);
  // A 1-wide stroke centred half a pixel in stays inside r_outer.
  cairo_arc(cr, c.x, c.y, r_outer - 0.5, 0, 2 * kPi);
  set_colour(cr, mix(ink::metal_dark, ink::shadow, 0.6));
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
}

void case_plate(cairo_t* cr, double x, double y, double w, double h, double corner, Colour colour) {
  cairo_pattern_t* p = cairo_pattern_create_linear(x, y, x + w, y + h);
  add_stop(p, 0.0, mix(colour, Colour{1, 1, 1}, 0.12));
  add_stop(p, 1.0, mix(colour, ink::shadow, 0.35));
  cairo_new_path(cr);
  rounded_rect_path(cr, x, y, w, h, corner);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_new_path(cr);
  // The outline is inset half a pixel so the 1-wide stroke covers whole pixels just inside the
  // edge. The corner radius keeps at least 0.5.
  rounded_rect_path(cr, x + 0.5, y + 0.5, w - 1, h - 1, std::max(0.5, corner - 0.5));
  set_colour(cr, mix(colour, Colour{1, 1, 1}, 0.25));
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
}

void bezelled_face(cairo_t* cr, Point c, double r_outer, double r_face, Colour colour) {
  // The bezel's lip lies outside r_face, so the face drawn next does not cover it.
  bezel(cr, c, r_outer, r_face);
  face(cr, c, r_face, colour);
}

void round_bezel(cairo_t* cr, Point c, double r_outer) { bezel(cr, c, r_outer, r_outer - kRoundBezelWidth); }

void round_dial(cairo_t* cr, Point c, double r_outer, Colour colour) {
  // With the default r_outer of 63.5 the face gets radius 58.5.
  bezelled_face(cr, c, r_outer, r_outer - kRoundBezelWidth, colour);
}

void hub_cap(cairo_t* cr, Point c, double r) {
  // The full-radius dark disc shows only as a 1-pixel collar, because the cap is drawn one pixel
  // smaller on top of it.
  disc(cr, c, r, Colour{0.10, 0.10, 0.11});
  cairo_pattern_t* p = cairo_pattern_create_radial(c.x - r * 0.35, c.y - r * 0.4, r * 0.1, c.x, c.y, r - 1.0);
  add_stop(p, 0.0, Colour{0.80, 0.80, 0.79});
  add_stop(p, 0.6, Colour{0.46, 0.46, 0.47});
  add_stop(p, 1.0, Colour{0.22, 0.22, 0.23});
  fill_disc(cr, c, r - 1.0, p);
}

void stop_pin(cairo_t* cr, Point c) {
  // The 2.6 dark disc under the 2.0 shaded one leaves a 0.6-pixel dark rim.
  disc(cr, c, 2.6, Colour{0.10, 0.10, 0.11});
  shaded_disc(cr, c, 2.0, Colour{0.88, 0.88, 0.86}, Colour{0.35, 0.35, 0.36});
}

void plate_screws(cairo_t* cr, int w, int h) {
  const double i = kPlateScrewInset;
  // Each screw sits kPlateScrewInset in from both edges: on a 128-wide plate, at x = 8 and x =
  // 120.
  for (const Point s : {Point{i, i}, Point{w - i, i}, Point{i, h - i}, Point{w - i, h - i}})
    screw(cr, s, kPlateScrewRadius);
}

void instrument_plate(cairo_t* cr, int w, int h) {
  case_plate(cr, 0, 0, w, h, kPlateCorner);
  plate_screws(cr, w, h);
}

void plate_label(cairo_t* cr, const std::string& s, Point centre, double size) {
  text(cr, s, Font::din_bold, size, centre, ink::white);
}

void screw(cairo_t* cr, Point c, double r) {
  // The slot looks the same turned half a turn, so the angle only needs to span 180. For c = (8,
  // 8): 296 + 568 = 864, and 864 mod 180 = 144 degrees.
  const double turned = std::fmod(c.x * 37.0 + c.y * 71.0, 180.0);
  screw(cr, c, r, turned);
}

void screw(cairo_t* cr, Point c, double r, double slot_degrees) {
  cairo_pattern_t* p = diagonal(c, r);
  add_stop(p, 0.0, Colour{0.78, 0.78, 0.76});
  add_stop(p, 1.0, Colour{0.30, 0.30, 0.30});
  // The disc's outline stays the current path, so the stroke that follows rims the head.
  fill_disc(cr, c, r, p, true);
  set_colour(cr, Colour{0.12, 0.12, 0.12});
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  const Point a = polar(c, r * 0.8, slot_degrees);
  const Point b = polar(c, r * 0.8, slot_degrees + 180);
  cairo_move_to(cr, a.x, a.y);
  cairo_line_to(cr, b.x, b.y);
  set_colour(cr, Colour{0.14, 0.14, 0.14});
  // The slot is at least a pixel wide, so small screws still show one.
  cairo_set_line_width(cr, std::max(1.0, r * 0.35));
  cairo_stroke(cr);
}

void tick(cairo_t* cr, Point c, double degrees, double r_in, double r_out, double width, Colour colour) {
  const Point a = polar(c, r_in, degrees);
  const Point b = polar(c, r_out, degrees);
  cairo_new_path(cr);
  cairo_move_to(cr, a.x, a.y);
  cairo_line_to(cr, b.x, b.y);
  set_colour(cr, colour);
  cairo_set_line_width(cr, width);
  // Butt caps end the tick exactly at r_in and r_out, where round or square caps would overshoot.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_stroke(cr);
}

void wedge(cairo_t* cr, Point c, double degrees, double r_tip, double r_base, double half_spread, Colour colour) {
  const Point tip = polar(c, r_tip, degrees);
  const Point l = polar(c, r_base, degrees - half_spread);
  const Point r = polar(c, r_base, degrees + half_spread);
  cairo_new_path(cr);
  cairo_move_to(cr, tip.x, tip.y);
  cairo_line_to(cr, l.x, l.y);
  cairo_line_to(cr, r.x, r.y);
  cairo_close_path(cr);
  set_colour(cr, colour);
  cairo_fill(cr);
}

void arc_band(cairo_t* cr, Point c, double r_in, double r_out, double a0, double a1, Colour colour) {
  cairo_new_path(cr);
  cairo_arc(cr, c.x, c.y, r_out, radians(a0), radians(a1));
  // The inner arc runs back from a1 to a0, closing the band into a single outline.
  cairo_arc_negative(cr, c.x, c.y, r_in, radians(a1), radians(a0));
  cairo_close_path(cr);
  set_colour(cr, colour);
  cairo_fill(cr);
}

// The box measures the ink, not the advance. As a side effect it leaves the font set on cr.
TextBox measure(cairo_t* cr, const std::string& s, Font font, double size) {
  set_font(cr, font, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, s.c_str(), &e);
  return TextBox{e.width, e.height};
}

InkBox ink_box(cairo_t* cr, const std::string& s, Font font, double size, Point centre) {
  // For ink 20 wide and 8 high centred on (50, 30), the box runs from (40, 26) to (60, 34).
  const TextBox box = measure(cr, s, font, size);
  return InkBox{centre.x - box.width / 2, centre.y - box.height / 2, centre.x + box.width / 2,
                centre.y + box.height / 2};
}

void degree_sign(cairo_t* cr, Point at, double cap_height, Colour colour) {
  const double r = cap_height * 0.2;
  const double stroke = std::max(0.9, cap_height * 0.13);
  cairo_new_path(cr);
  // The ring's centre is offset by r plus half the stroke, so the outside of the stroked ring
  // touches `at`. With cap_height 10, r is 2, the stroke is 1.3 and the centre sits 2.65 right of
  // and below `at`.
  cairo_arc(cr, at.x + r + stroke / 2, at.y + r + stroke / 2, r, 0.0, 2.0 * kPi);
  cairo_set_line_width(cr, stroke);
  set_colour(cr, colour);
  cairo_stroke(cr);
}

void arrow_sign(cairo_t* cr, Point centre, double height, bool up, Colour colour) {
  const double s = up ? -1.0 : 1.0;
  const double head = height * 0.45;
  const double half = height * 0.32;
  const double stem = std::max(0.9, height * 0.14);
  // s flips the shape: with height 10 pointing up about y = 0, the tip is at -5, the head's base
  // at -0.5 and the stem ends at +5.
  const double tip_y = centre.y + s * height / 2;
  const double base_y = tip_y - s * head;
  cairo_new_path(cr);
  cairo_move_to(cr, centre.x, tip_y);
  cairo_line_to(cr, centre.x + half, base_y);
  cairo_line_to(cr, centre.x + stem / 2, base_y);
  cairo_line_to(cr, centre.x + stem / 2, centre.y - s * height / 2);
  cairo_line_to(cr, centre.x - stem / 2, centre.y - s * height / 2);
  cairo_line_to(cr, centre.x - stem / 2, base_y);
  cairo_line_to(cr, centre.x - half, base_y);
  cairo_close_path(cr);
  set_colour(cr, colour);
  cairo_fill(cr);
}

void text(cairo_t* cr, const std::string& s, Font font, double size, Point centre, Colour colour) {
  text_turned(cr, s, font, size, centre, 0.0, colour);
}

namespace {
// The innermost live log. Each log's constructor pushes itself over the previous one and its
// destructor restores it, so nested logs must end in reverse order, and only the innermost one
// receives entries.
LetteringLog* active_log = nullptr;
}  // namespace

LetteringLog::LetteringLog() : previous_(active_log) { active_log = this; }
LetteringLog::~LetteringLog() { active_log = previous_; }

void text_turned(cairo_t* cr, const std::string& s, Font font, double size, Point centre, double degrees,
                 Colour colour) {
  set_font(cr, font, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, s.c_str(), &e);
  if (active_log != nullptr) {
    // The ±1e300 seeds make the first corner replace every bound.
    Lettering box{s, 1e300, 1e300, -1e300, -1e300, e.height};
    const double c = std::cos(radians(degrees));
    const double n = std::sin(radians(degrees));
    for (const double dx : {-e.width / 2, e.width / 2})
      for (const double dy : {-e.height / 2, e.height / 2}) {
        // The ink box's four corners are turned exactly as the drawing below turns the text, then
        // mapped to device pixels, so the logged box holds under any transform the caller has set,
        // such as a squeeze.
        double x = centre.x + dx * c - dy * n;
        double y = centre.y + dx * n + dy * c;
        cairo_user_to_device(cr, &x, &y);
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x);
        box.top = std::min(box.top, y);
        box.bottom = std::max(box.bottom, y);
      }
    active_log->entries_.push_back(box);
  }
  cairo_save(cr);
  cairo_translate(cr, centre.x, centre.y);
  cairo_rotate(cr, radians(degrees));
  cairo_new_path(cr);
  // Subtracting the bearings puts the ink, not the origin, on the centre: for ink 20 wide with
  // x_bearing 1, the pen starts at -11 and the ink spans -10 to 10.
  cairo_move_to(cr, -e.x_bearing - e.width / 2, -e.y_bearing - e.height / 2);
  cairo_text_path(cr, s.c_str());
  set_colour(cr, colour);
  cairo_fill(cr);
  cairo_restore(cr);
}

void lamp(cairo_t* cr, Point c, double r, Colour lens, bool lit) {
  // Chrome bezel ring.
  shaded_disc(cr, c, r, Colour{0.85, 0.85, 0.84}, Colour{0.45, 0.45, 0.46}, Colour{0.18, 0.18, 0.19});
  // The lens takes 72% of the radius, and the shaded ring outside it forms the chrome bezel.
  const double lens_r = r * 0.72;
  // The lens: a dim, deep tint when dark; bright with a hot centre when lit.
  // Unlit, the smoked glass still reads as glass, a shade lighter at its
  // middle, never as a black hole in the ring.
  const Colour rim = lit ? lens : mix(lens, ink::shadow, 0.62);
  const Colour centre = lit ? mix(lens, Colour{1, 1, 0.92}, 0.65) : mix(lens, ink::shadow, 0.30);
  cairo_pattern_t* p =
      cairo_pattern_create_radial(c.x - lens_r * 0.25, c.y - lens_r * 0.25, lens_r * 0.05, c.x, c.y, lens_r);
  add_stop(p, 0.0, centre);
  add_stop(p, 1.0, rim);
  fill_disc(cr, c, lens_r, p);
  // A cut jewel: a flat octagonal table in the middle and eight facets round
  // it, every other one catching the light, so the lens glitters lit or dark.
  constexpr int kFacets = 8;
  const double table = lens_r * 0.46;
  for (int i = 0; i < kFacets; ++i) {
    // Starting at 22.5 degrees puts the octagon's edges square to the axes. Each facet lies
    // between the table's edge and the lens rim across one 45-degree span.
    const double a0 = 22.5 + 45.0 * i;
    const double a1 = a0 + 45.0;
    const Point t0 = polar(c, table, a0);
    const Point t1 = polar(c, table, a1);
    const Point r0 = polar(c, lens_r, a0);
    cairo_new_path(cr);
    cairo_move_to(cr, t0.x, t0.y);
    cairo_line_to(cr, r0.x, r0.y);
    cairo_arc(cr, c.x, c.y, lens_r, radians(a0), radians(a1));
    cairo_line_to(cr, t1.x, t1.y);
    cairo_close_path(cr);
    // Facets facing the upper left catch the light; those facing away fall
    // into shade.
    const double facing = std::cos(radians(a0 + 22.5 - 225.0));
    if (facing > 0.0)
      set_colour(cr, Colour{1, 1, 1}, (lit ? 0.16 : 0.10) * facing);
    else
      set_colour(cr, ink::shadow, (lit ? 0.22 : 0.18) * -facing);
    cairo_fill(cr);
  }
  // The facets' edges: fine dark lines.
  cairo_new_path(cr);
  for (int i = 0; i < kFacets; ++i) {
    const Point t = polar(c, table, 22.5 + 45.0 * i);
    const Point r0 = polar(c, lens_r, 22.5 + 45.0 * i);
    cairo_move_to(cr, t.x, t.y);
    cairo_line_to(cr, r0.x, r0.y);
  }
  // Running the loop to i = kFacets returns to the first vertex, closing the table's outline.
  for (int i = 0; i <= kFacets; ++i) {
    const Point t = polar(c, table, 22.5 + 45.0 * i);
    if (i == 0) cairo_move_to(cr, t.x, t.y);
    else cairo_line_to(cr, t.x, t.y);
  }
  set_colour(cr, ink::shadow, lit ? 0.22 : 0.30);
  cairo_set_line_width(cr, 0.6);
  cairo_stroke(cr);
  // Specular highlight on the glass.
  disc(cr, Point{c.x - lens_r * 0.38, c.y - lens_r * 0.38}, lens_r * 0.22,
       lit ? Colour{1, 1, 0.95} : mix(lens, Colour{0.8, 0.8, 0.8}, 0.45));
}

void toggle_switch(cairo_t* cr, Point c, double s, bool up) {
  // Hex nut and round boss.
  cairo_new_path(cr);
  for (int i = 0; i < 6; ++i) {
    // The vertices at 30 + 60i put corners straight up and down, leaving flat sides left and
    // right.
    const Point v = polar(c, 9.0 * s, 30.0 + 60.0 * i);
    if (i == 0) cairo_move_to(cr, v.x, v.y);
    else cairo_line_to(cr, v.x, v.y);
  }
  cairo_close_path(cr);
  cairo_pattern_t* p = diagonal(c, 9 * s);
  add_stop(p, 0.0, Colour{0.80, 0.80, 0.78});
  add_stop(p, 1.0, Colour{0.25, 0.25, 0.26});
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  disc(cr, c, 5.0 * s, Colour{0.30, 0.30, 0.31});
  disc(cr, c, 3.5 * s, Colour{0.55, 0.55, 0.56});
  // The bat handle, seen from the front: it leans up or down from the boss,
  // with its ball end towards the viewer lit from above.
  const double dir = up ? -1.0 : 1.0;
  const double len = 20.0 * s;
  const Point tip{c.x, c.y + dir * len};
  cairo_new_path(cr);
  cairo_move_to(cr, c.x - 2.6 * s, c.y);
  cairo_line_to(cr, tip.x - 4.2 * s, tip.y);
  cairo_line_to(cr, tip.x + 4.2 * s, tip.y);
  cairo_line_to(cr, c.x + 2.6 * s, c.y);
  cairo_close_path(cr);
  // The gradient runs across the handle only; its y coordinates are irrelevant to a horizontal
  // gradient.
  p = cairo_pattern_create_linear(c.x - 4.2 * s, 0, c.x + 4.2 * s, 0);
  add_stop(p, 0.0, Colour{0.95, 0.95, 0.94});
  add_stop(p, 0.45, Colour{0.75, 0.75, 0.76});
  add_stop(p, 1.0, Colour{0.30, 0.30, 0.32});
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  p = cairo_pattern_create_radial(tip.x - 1.5 * s, tip.y - 1.5 * s, 0.5 * s, tip.x, tip.y, 5.0 * s);
  add_stop(p, 0.0, Colour{1.0, 1.0, 1.0});
  add_stop(p, 1.0, Colour{0.42, 0.42, 0.44});
  fill_disc(cr, tip, 5.0 * s, p);
}

void blade_path(cairo_t* cr, double x0, double x_shoulder, double x_tip, double y, double half,
                double shoulder_half) {
  // Nothing here starts a new path or fills, so the caller must clear the path beforehand and fill
  // it afterwards.
  cairo_move_to(cr, x0, y - half);
  cairo_line_to(cr, x_shoulder, y - shoulder_half);
  cairo_line_to(cr, x_tip, y);
  cairo_line_to(cr, x_shoulder, y + shoulder_half);
  cairo_line_to(cr, x0, y + half);
  cairo_close_path(cr);
}

void setting_knob(cairo_t* cr, double cx, const SettingKnob& k) {
  cairo_new_path(cr);
  rounded_rect_path(cr, cx - k.width / 2, k.top, k.width, k.height, k.corner);
  cairo_pattern_t* p = cairo_pattern_create_linear(cx - k.width / 2, 0, cx + k.width / 2, 0);
  add_stop(p, 0.0, k.light);
  add_stop(p, 1.0, k.dark);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // Lines fall every 2 pixels from cx - knurl_half to at most cx + knurl_half: with knurl_half 4
  // there are five, at -4, -2, 0, 2 and 4. Each line is its own path and stroke.
  for (double x = cx - k.knurl_half; x <= cx + k.knurl_half; x += 2.0) {
    cairo_new_path(cr);
    cairo_move_to(cr, x, k.knurl_top);
    cairo_line_to(cr, x, k.knurl_bottom);
    set_colour(cr, Colour{0.10, 0.10, 0.11});
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
  }
}

}  // namespace artgen
