// "Airspeed Indicator": a km/h dial whose scale starts at the bottom and runs
// clockwise through the left, the top and the right, labelled 50 to 700; the
// needle is a white pointer with a dark tail. The table runs on past 700 to
// 900 km/h just short of 0 at the bottom, where a stop pin stands between
// them: the needle rests against it at either end of its travel. The stretch
// past 700 is a red band: the scale's end.
#include "tools/artgen/canvas.h"
#include "tools/artgen/draw.h"
#include "tools/artgen/families.h"
#include "gauges/flight/airspeed.h"

namespace artgen {

namespace {

// --- Calibration rows ----------------------------------------------------------

using namespace velmar_tavrin::airspeed;

// --- Pictures --------------------------------------------------------------------

// The needle reaches 51.5 pixels from the pivot (pivot column 12 of a
// 64-pixel blade): every graduation reaches in under its tip.
constexpr double kTickOuter = kRoundFaceRadius - 1.0;

double units(int kmh) { return kmh * kUnitsPerKmh; }

Image dial(int w, int h) {
  Canvas canvas(w, h);
  cairo_t* cr = canvas.cr();
  const Point c = at(kPivot);
  round_dial(cr, c);
  // Past the last numbered mark the needle runs on to the stop unmarked:
  // a red band over the ticks' ring from just past 700 to the end of the
  // travel says the scale ends at 700.
  const double seven_hundred = needle_angle(kRows, kPivot, units(700));
  arc_band(cr, c, 51.0, kTickOuter, seven_hundred + 2.0, needle_angle(kRows, kPivot, kMaximum) - 1.0, ink::red);
  for (int kmh = 50; kmh <= 700; kmh += 10) {
    const double a = needle_angle(kRows, kPivot, units(kmh));
    if (kmh % 100 == 0 || kmh == 50)
      tick(cr, c, a, 46.0, kTickOuter, 2.0, ink::white);
    else if (kmh % 50 == 0)
      tick(cr, c, a, 48.0, kTickOuter, 1.5, ink::white);
    else
      tick(cr, c, a, 49.0, kTickOuter - 1.5, 1.1, ink::white);
  }
  for (int kmh : {50, 100, 200, 300, 400, 500, 600, 700}) {
    const double a = needle_angle(kRows, kPivot, units(kmh));
    const double r = kmh == 100 ? 37.5 : 38.5;
    text(cr, std::to_string(kmh), Font::din_bold, kmh < 100 ? 10.0 : 9.8, polar(c, r, a), ink::white);
  }
  // The stop between the end of the table and 0, just beyond the tip.
  const double zero = needle_angle(kRows, kPivot, kMinimum);
  const double end = needle_angle(kRows, kPivot, kMaximum) - 360.0;
  stop_pin(cr, polar(c, 54.5, (zero + end) / 2.0));
  // The unit in the lower left, between 0 and 50, which the needle only
  // crosses on the ground.
  const double fifty = needle_angle(kRows, kPivot, units(50));
  text(cr, "km/h", Font::din_bold, 10.0, polar(c, 41.0, zero + (fifty - zero) * 0.45), ink::white);
  return canvas.finish(ink_rgb(ink::face));
}

// White pointer along +x from the pivot (12,4), dark tail behind it, under a
// hub cap.
Image needle(int w, int h) {
  Canvas canvas(w, h);
  cairo_t* cr = canvas.cr();
  const Point p = at(kNeedlePivot);
  cairo_new_path(cr);
  cairo_move_to(cr, 0.5, p.y - 2.5);
  cairo_line_to(cr, p.x, p.y - 2.0);
  cairo_line_to(cr, p.x, p.y + 2.0);
  cairo_line_to(cr, 0.5, p.y + 2.5);
  cairo_close_path(cr);
  set_colour(cr, Colour{0.25, 0.25, 0.26});
  cairo_fill(cr);
  cairo_new_path(cr);
  blade_path(cr, p.x, w - 10.0, w, p.y, 2.0, 1.4);
  set_colour(cr, ink::white);
  cairo_fill(cr);
  hub_cap(cr, p, 4.3);
  return canvas.finish(ink_rgb(ink::face));
}

}  // namespace

void add_airspeed(Catalogue& out) {
  constexpr Module vt = Module::velmar_tavrin;
  // module id      role               w    h    bits painter
  out.bitmaps.push_back({vt, kDialBitmap,   "airspeed_dial",   128, 128, 24, dial});
  out.bitmaps.push_back({vt, kNeedleBitmap, "airspeed_needle", 64,  9,   8,  needle});

  std::vector<double> marks;
  for (int kmh = 50; kmh <= 700; kmh += 10) marks.push_back(units(kmh));
  out.scales.push_back({kDialBitmap, kPivot, kRows, marks, 52.0, kTickOuter - 2.0, kNeedleBitmap, kNeedlePivot});
}

}  // namespace artgen
