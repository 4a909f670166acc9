// "Fuel": two half-scales on one dial, L on the left and R on the right, each
// 0 (red, at the bottom) to 10 hundred litres (at the top); two identical
// needles; an overlay of bezel, divider bar and hub cap.
#include "tools/artgen/canvas.h"
#include "tools/artgen/draw.h"
#include "gauges/engine/fuel.h"
#include "tools/artgen/families.h"

namespace artgen {

namespace {

// --- Calibration rows ----------------------------------------------------------

using namespace velmar_tavrin::fuel;

// One division is a hundred litres: 10 divisions over the 264 units.
constexpr double kUnitsPerDivision = 26.4;

// --- Pictures --------------------------------------------------------------------


// The needles reach 38.5 pixels from the pivot (pivot column 5 of a 44-pixel
// bar), so every graduation spans that radius and the numerals stand beyond
// it, where no needle passes. The 0 and 10 marks run on out through the table
// points, about 52 pixels out.
constexpr double kNeedleReach = 38.5;
constexpr double kTickInner = 32.0;
constexpr double kMinorOuter = 41.0;
constexpr double kMiddleOuter = 43.0;
constexpr double kEndOuter = 53.5;
constexpr double kNumeralRadius = 47.0;
// The end numerals stand beyond the ends of their half-scale, in degrees.
constexpr double kNumeralBeyond = 10.0;
constexpr double kNumeralSize = 12.0;

// The direction of a half-scale's 10 seen from its 0: +1 clockwise (left), -1.
double sweep(std::span<const CalRow> rows) {
  return needle_angle(rows, kPivot, 264.0) > needle_angle(rows, kPivot, 0.0) ? 1.0 : -1.0;
}

void scale(cairo_t* cr, std::span<const CalRow> rows) {
  const Point c = at(kPivot);
  const double turn = sweep(rows);
  for (int d = 0; d <= 10; ++d) {
    const double a = needle_angle(rows, kPivot, d * kUnitsPerDivision);
    const Colour colour = d == 0 ? ink::red : ink::white;
    if (d == 0 || d == 10)
      tick(cr, c, a, kTickInner, kEndOuter, 2.0, colour);
    else if (d == 5)
      tick(cr, c, a, kTickInner, kMiddleOuter, 2.0, colour);
    else
      tick(cr, c, a, kTickInner + 1.5, kMinorOuter, 1.4, colour);
  }
  const double a0 = needle_angle(rows, kPivot, 0.0);
  const double a5 = needle_angle(rows, kPivot, 5 * kUnitsPerDivision);
  const double a10 = needle_angle(rows, kPivot, 10 * kUnitsPerDivision);
  text(cr, "0", Font::din_bold, kNumeralSize, polar(c, kNumeralRadius, a0 - turn * kNumeralBeyond), ink::red);
  text(cr, "5", Font::din_bold, kNumeralSize, polar(c, kNumeralRadius + 1.0, a5), ink::white);
  text(cr, "10", Font::din_bold, kNumeralSize, polar(c, kNumeralRadius, a10 + turn * kNumeralBeyond),
       ink::white);
}

Image dial(int w, int h) {
  Canvas canvas(w, h);
  cairo_t* cr = canvas.cr();
  const Point c = at(kPivot);
  round_dial(cr, c);
  scale(cr, kLeftRows);
  scale(cr, kRightRows);
  // The half-scales' letters at the top and the unit at the bottom, where
  // neither needle ever passes.
  text(cr, "L", Font::din_bold, 13.0, Point{55.0, 33.0}, ink::white);
  text(cr, "R", Font::din_bold, 13.0, Point{74.5, 33.0}, ink::white);
  text(cr, "LITRES", Font::din_bold, 10.0, Point{64.5, 98.5}, ink::white);
  text(cr, "\u00d7100", Font::din_bold, 10.0, Point{64.5, 109.5}, ink::white);
  return canvas.finish(ink_rgb(ink::face));
}

// A light bar along the pivot row, pointing +x, with a red tip.
Image needle(int w, int h) {
  Canvas canvas(w, h);
  cairo_t* cr = canvas.cr();
  const double axis = 4.5;  // pixel row 4, the pivot's
  static_assert(kNeedleReach == 44 - 5.5);
  cairo_new_path(cr);
  blade_path(cr, 0.0, w - 7.0, w, axis, 1.6, 1.6);
  set_colour(cr, ink::white);
  cairo_fill(cr);
  cairo_new_path(cr);
  blade_path(cr, w - 12.0, w - 7.0, w, axis, 1.6, 1.6);
  set_colour(cr, ink::red);
  cairo_fill(cr);
  disc(cr, Point{5.5, axis}, 3.4, Colour{0.80, 0.80, 0.76});
  return canvas.finish(ink_rgb(ink::face));
}

// The bezel, the divider between the half-scales down to the unit legend,
// and a cap over the needles' hubs.
Image overlay(int w, int h) {
  Canvas canvas(w, h);
  cairo_t* cr = canvas.cr();
  const Point c = at(kPivot);
  // The divider runs from under the bezel's lip.
  const double top = c.y - kRoundFaceRadius - 1.0;
  constexpr double kBottom = 84.0;
  cairo_new_path(cr);
  cairo_rectangle(cr, 62.5, top, 4.0, kBottom - top);
  set_colour(cr, Colour{0.30, 0.30, 0.32});
  cairo_fill(cr);
  cairo_new_path(cr);
  cairo_rectangle(cr, 63.5, top, 1.0, kBottom - top);
  set_colour(cr, Colour{0.50, 0.50, 0.52});
  cairo_fill(cr);
  round_bezel(cr, c);
  hub_cap(cr, c, 7.5);
  return canvas.finish(ink_rgb(ink::face));
}

}  // namespace

void add_fuel_quantity(Catalogue& out) {
  constexpr Module vt = Module::velmar_tavrin;
  // module id      role                  w    h    bits painter
  out.bitmaps.push_back({vt, kDialBitmap,        "fuel_dial",          128, 128, 8, dial});
  out.bitmaps.push_back({vt, kLeftNeedleBitmap,  "fuel_left_needle",   44,  8,   8, needle});
  out.bitmaps.push_back({vt, kRightNeedleBitmap, "fuel_right_needle",  44,  8,   8, needle});
  out.bitmaps.push_back({vt, kOverlayBitmap,     "fuel_overlay",       128, 128, 8, overlay});

  std::vector<double> marks;
  for (int d = 0; d <= 10; ++d) marks.push_back(d * kUnitsPerDivision);
  out.scales.push_back({kDialBitmap, kPivot, kLeftRows, marks, kTickInner + 2.5, kMinorOuter - 0.5,
                        kLeftNeedleBitmap, kNeedlePivot});
  out.scales.push_back({kDialBitmap, kPivot, kRightRows, marks, kTickInner + 2.5, kMinorOuter - 0.5,
                        kRightNeedleBitmap, kNeedlePivot});
}

}  // namespace artgen
