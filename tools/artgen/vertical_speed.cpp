// "Vertical Speed Indicator": metres per second, zero at 9 o'clock, climb
// over the upper half to 40 and sink over the lower half to 20. A cover with
// the bezel, the hub and a stop out to 3 o'clock (a dark groove over the
// face, a wedge of metal at the ring) sits over the needle.
#include "tools/artgen/canvas.h"
#include "tools/artgen/draw.h"
#include "tools/artgen/families.h"
#include "gauges/flight/vertical_speed.h"

namespace artgen {

namespace {

// --- Calibration rows ----------------------------------------------------------

using namespace velmar_tavrin::vertical_speed;

// --- Pictures --------------------------------------------------------------------

// The needle reaches 47.5 pixels from the pivot (pivot column 4 of a 52-pixel
// blade): every graduation reaches in under that radius.
constexpr double kTickOuter = kRoundFaceRadius - 1.0;

double units(double mps) { return mps * kUnitsPerMetrePerSecond; }

// Every mark of the dial in m/s, negative for sink. Both sides alike: ones up
// to 5, where the scale is open, then every two and a half to 30, then fives.
std::vector<double> marks_mps() {
  std::vector<double> m;
  for (int tenths = -200; tenths <= 400; tenths += 5) {
    const int a = tenths < 0 ? -tenths : tenths;
    if ((a <= 50 && a % 10 == 0) || (a > 50 && a <= 300 && a % 25 == 0) || a % 50 == 0)
      m.push_back(tenths / 10.0);
  }
  return m;
}

Image dial(int w, int h) {
  Canvas canvas(w, h);
  cairo_t* cr = canvas.cr();
  const Point c = at(kPivot);
  round_dial(cr, c);
  const Colour sink_ink{0.95, 0.70, 0.35};
  for (const double v : marks_mps()) {
    const double a = needle_angle(kRows, kPivot, units(v));
    const double m = v < 0 ? -v : v;
    const bool whole = m == static_cast<int>(m);
    const bool labelled = m == 5 || m == 10 || m == 20 || m == 30 || m == 40;
    if (m == 0)
      tick(cr, c, a, 43.0, kTickOuter, 2.6, ink::white);
    else if (labelled)
      tick(cr, c, a, 44.0, kTickOuter, 2.0, ink::white);
    else if (whole && static_cast<int>(m) % 5 == 0)
      tick(cr, c, a, 45.0, kTickOuter, 1.6, ink::white);
    else
      tick(cr, c, a, 46.0, kTickOuter - 2.5, 1.1, ink::white);
    if (labelled) {
      // 5 and 10 stand close together: their numerals are eased apart.
      double nudge = 0.0;
      if (m == 5) nudge = v > 0 ? -6.0 : 6.0;
      if (m == 10) nudge = v > 0 ? 4.0 : -4.0;
      // So do 30 and 40, where the scale closes up again.
      if (m == 30 && v > 0) nudge = -3.0;
      if (m == 40) nudge = 4.0;
      text(cr, std::to_string(static_cast<int>(m)), Font::din_bold, 10.0, polar(c, 38.5, a + nudge),
           v < 0 ? sink_ink : ink::white);
    }
  }
  // The 0 stands just above the level-flight line, so the needle at rest
  // lies under it rather than across it.
  text(cr, "0", Font::din_bold, 11.0, polar(c, 39.5, 191.0), ink::white);
  // Legends: climb, sink and the unit, stacked in the lower right between
  // 3 and 6 o'clock, which the needle never sweeps. The face has no
  // arrows: they are drawn after the words.
  const InkBox climb = ink_box(cr, "CLIMB", Font::din_bold, 10.0, Point{86.0, 77.0});
  text(cr, "CLIMB", Font::din_bold, 10.0, Point{86.0, 77.0}, ink::white);
  arrow_sign(cr, Point{climb.right + 4.0, 77.0}, climb.bottom - climb.top, true, ink::white);
  const InkBox sink = ink_box(cr, "SINK", Font::din_bold, 10.0, Point{86.0, 90.0});
  text(cr, "SINK", Font::din_bold, 10.0, Point{86.0, 90.0}, sink_ink);
  arrow_sign(cr, Point{sink.right + 4.0, 90.0}, sink.bottom - sink.top, false, sink_ink);
  text(cr, "M/S", Font::din_bold, 10.0, Point{88.0, 103.0}, ink::white);
  return canvas.finish(ink_rgb(ink::face));
}

// White pointer along +x from the pivot (4,4), with a short rounded tail.
Image needle(int w, int h) {
  Canvas canvas(w, h);
  cairo_t* cr = canvas.cr();
  const Point p = at(kNeedlePivot);
  cairo_new_path(cr);
  blade_path(cr, 0.5, w - 9.0, w, p.y, 2.0, 1.4);
  set_colour(cr, ink::white);
  cairo_fill(cr);
  return canvas.finish(ink_rgb(ink::face));
}

// The bezel, the hub cap, and the stop between full climb and full sink: a
// hairline groove darker than the face from the hub out over the face, so
// it never reads as a second pointer nor as the needle's tail at zero, that
// opens into a wedge of the bezel's own metal only where it meets the ring:
// a lug of the case the needle could stop against.
Image cover(int w, int h) {
  Canvas canvas(w, h);
  cairo_t* cr = canvas.cr();
  const Point c = at(kPivot);
  const double root = kRoundFaceRadius + 0.5;
  // The groove: the pivot's pixel row alone, from under the hub cap to the
  // wedge.
  constexpr double kWedgeFrom = 44.0;  // beyond every numeral and legend
  constexpr double kWedgeHalf = 3.5;   // at the ring
  const Colour groove{0.035, 0.035, 0.04};
  cairo_new_path(cr);
  cairo_rectangle(cr, c.x, c.y - 0.5, kWedgeFrom + 1.0, 1.0);
  set_colour(cr, groove);
  cairo_fill(cr);
  // The wedge: dark at its point, the bezel's metal where it meets the ring.
  cairo_new_path(cr);
  cairo_move_to(cr, c.x + kWedgeFrom, c.y - 0.5);
  cairo_line_to(cr, c.x + root, c.y - kWedgeHalf);
  cairo_line_to(cr, c.x + root, c.y + kWedgeHalf);
  cairo_line_to(cr, c.x + kWedgeFrom, c.y + 0.5);
  cairo_close_path(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(c.x + kWedgeFrom, 0, c.x + root, 0);
  const Colour metal = mix(ink::metal_light, ink::metal_dark, 0.55);
  cairo_pattern_add_color_stop_rgb(p, 0.0, groove.r, groove.g, groove.b);
  cairo_pattern_add_color_stop_rgb(p, 1.0, metal.r, metal.g, metal.b);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  round_bezel(cr, c);
  hub_cap(cr, c);
  return canvas.finish(ink_rgb(ink::face));
}

}  // namespace

void add_vertical_speed(Catalogue& out) {
  constexpr Module vt = Module::velmar_tavrin;
  // module id      role          w    h    bits painter
  out.bitmaps.push_back({vt, kDialBitmap,   "vsi_dial",   128, 128, 8, dial});
  out.bitmaps.push_back({vt, kNeedleBitmap, "vsi_needle", 52,  8,   8, needle});
  out.bitmaps.push_back({vt, kCoverBitmap,  "vsi_cover",  128, 128, 8, cover});

  std::vector<double> marks;
  for (const double v : marks_mps()) marks.push_back(units(v));
  out.scales.push_back({kDialBitmap, kPivot, kRows, marks, 46.5, kTickOuter - 3.0, kNeedleBitmap, kNeedlePivot});
}

}  // namespace artgen
