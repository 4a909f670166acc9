// "Turn Coordinator": a dial with an index mark at the top, L and R legends
// and a curved tube across its lower part; the ball rides the tube on an
// invisible arm pivoted at the top index, and the turn pointer stands on a
// pivot below the tube.
#include <cmath>

#include "tools/artgen/canvas.h"
#include "tools/artgen/draw.h"
#include "tools/artgen/families.h"
#include "gauges/flight/turn_coordinator.h"

namespace artgen {

namespace {

// --- Calibration rows ----------------------------------------------------------

using namespace velmar_tavrin::turn_coordinator;

// --- Geometry shared by the dial and the ball ------------------------------------

// The ball's centre runs on a circle about the ball pivot: the ball bitmap's
// centre column 82 is 81 pixels out from its pivot column 1.
constexpr int kBallCentreColumn = 82;
constexpr double kBallArm = kBallCentreColumn - kBallBitmapPivot.x;
constexpr double kBallRadius = 6.5;
constexpr double kTubeHalfWidth = 8.0;

// The pointer reaches from its pivot column 7 to the end of its 86 columns.
constexpr double kPointerReach = 86 - (kPointerBitmapPivot.x + 0.5);
// Where the tube lies along the pointer at rest, from the pointer's pivot:
// the rod is open there, so it passes behind the tube and the ball instead
// of cutting the ball in half.
constexpr double kPivotsApart = kPointerPivot.y - kBallPivot.y;
constexpr double kTubeNear = kPivotsApart - (kBallArm + kTubeHalfWidth);
constexpr double kTubeFar = kPivotsApart - (kBallArm - kTubeHalfWidth);
// The top index mark runs out to the table's point for 0, 98 pixels out.
constexpr double kIndexOuter = 100.0;

double ball_angle(double value) { return needle_angle(kBallRows, kBallPivot, value); }

// --- Pictures --------------------------------------------------------------------

Image dial(int w, int h) {
  Canvas canvas(w, h);
  cairo_t* cr = canvas.cr();
  const Point c{64.0, 64.0};
  instrument_plate(cr, w, h);
  round_dial(cr, c, 60.0);

  // The tube: a white band along the ball's arc, a little longer than the
  // ball's travel, with rounded ends and shading along its edges.
  const Point bp = at(kBallPivot);
  const double a0 = ball_angle(kBallLimit) - 5.5;
  const double a1 = ball_angle(-kBallLimit) + 5.5;
  cairo_new_path(cr);
  cairo_arc(cr, bp.x, bp.y, kBallArm + kTubeHalfWidth, radians(a0), radians(a1));
  cairo_arc_negative(cr, bp.x, bp.y, kBallArm - kTubeHalfWidth, radians(a1), radians(a0));
  cairo_close_path(cr);
  set_colour(cr, Colour{0.30, 0.30, 0.31});
  cairo_set_line_width(cr, 2.0);
  cairo_stroke_preserve(cr);
  cairo_pattern_t* p = cairo_pattern_create_radial(bp.x, bp.y, kBallArm - kTubeHalfWidth, bp.x, bp.y,
                                                   kBallArm + kTubeHalfWidth);
  cairo_pattern_add_color_stop_rgb(p, 0.0, 0.70, 0.72, 0.72);
  cairo_pattern_add_color_stop_rgb(p, 0.35, 0.96, 0.96, 0.94);
  cairo_pattern_add_color_stop_rgb(p, 1.0, 0.74, 0.75, 0.74);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // Two dark centre lines, just clear of the ball at rest.
  const double half = (kBallRadius + 1.2) / kBallArm * 180.0 / kPi;
  for (const double a : {ball_angle(0.0) - half, ball_angle(0.0) + half})
    tick(cr, bp, a, kBallArm - kTubeHalfWidth, kBallArm + kTubeHalfWidth, 1.4, Colour{0.15, 0.15, 0.16});

  // The index mark at the top runs from the table's point down to where the
  // pointer's tip reaches; short indices where the pointer stands at full
  // deflection, under the L and R legends. The legend stands in the band
  // beyond the pointer's reach, either side of the index, so the pointer
  // never covers it.
  const Point pp = at(kPointerPivot);
  tick(cr, pp, needle_angle(kPointerRows, kPointerPivot, 0.0), kPointerReach - 1.0, kIndexOuter, 3.0, ink::white);
  for (const double v : {-kPointerLimit, kPointerLimit})
    tick(cr, pp, needle_angle(kPointerRows, kPointerPivot, v), kPointerReach - 1.0, 88.0, 2.6, ink::white);
  text(cr, "L", Font::din_bold, 14.0, Point{15.0, 47.0 + 8.5}, ink::white);
  text(cr, "R", Font::din_bold, 14.0, Point{112.0, 47.0 + 8.5}, ink::white);
  text(cr, "2 MIN", Font::din_bold, 10.0, Point{44.0, 26.0}, ink::white);
  text(cr, "TURN", Font::din_bold, 10.0, Point{84.5, 26.0}, ink::white);
  // The pointer's pivot boss.
  disc(cr, pp, 6.0, Colour{0.25, 0.25, 0.26});
  return canvas.finish(ink_rgb(ink::face));
}

// The ball at the far end of an invisible arm: shaded, lit from above.
Image ball(int w, int h) {
  Canvas canvas(w, h);
  cairo_t* cr = canvas.cr();
  const Point b = at(kBallCentreColumn, kBallBitmapPivot.y);
  cairo_pattern_t* p = cairo_pattern_create_radial(b.x - 2.0, b.y - 2.5, 0.5, b.x, b.y, kBallRadius);
  cairo_pattern_add_color_stop_rgb(p, 0.0, 0.75, 0.75, 0.78);
  cairo_pattern_add_color_stop_rgb(p, 0.45, 0.22, 0.22, 0.24);
  cairo_pattern_add_color_stop_rgb(p, 1.0, 0.07, 0.07, 0.08);
  fill_disc(cr, b, kBallRadius, p);
  return canvas.finish(Rgb{240, 240, 236});
}

// A thin rod from the pivot (7,5) along +x with a light rectangular tip,
// open where the tube crosses it at rest.
Image pointer(int w, int h) {
  Canvas canvas(w, h);
  cairo_t* cr = canvas.cr();
  const Point p = at(kPointerBitmapPivot);
  cairo_new_path(cr);
  cairo_rectangle(cr, 0.5, p.y - 1.0, p.x + kTubeNear - 0.5 - 0.5, 2.0);
  cairo_rectangle(cr, p.x + kTubeFar + 0.5, p.y - 1.0, w - 12.0 - (p.x + kTubeFar), 2.0);
  set_colour(cr, Colour{0.82, 0.82, 0.80});
  cairo_fill(cr);
  cairo_new_path(cr);
  cairo_rectangle(cr, w - 13.0, p.y - 2.5, 13.0, 5.0);
  set_colour(cr, ink::white);
  cairo_fill(cr);
  hub_cap(cr, p, 5.0);
  return canvas.finish(ink_rgb(ink::face));
}

}  // namespace

void add_turn_coordinator(Catalogue& out) {
  constexpr Module vt = Module::velmar_tavrin;
  // module id      role            w    h    bits painter
  out.bitmaps.push_back({vt, kDialBitmap,    "turn_dial",    128, 128, 8, dial});
  out.bitmaps.push_back({vt, kBallBitmap,    "turn_ball",    90,  14,  8, ball});
  out.bitmaps.push_back({vt, kPointerBitmap, "turn_pointer", 86,  11,  8, pointer});

  out.scales.push_back({kDialBitmap, kPointerPivot, kPointerRows, {-kPointerLimit, kPointerLimit}, 80.0, 87.0,
                        kPointerBitmap, kPointerBitmapPivot});
  out.scales.push_back({kDialBitmap, kPointerPivot, kPointerRows, {0.0}, kPointerReach, 97.0, kPointerBitmap,
                        kPointerBitmapPivot});
}

}  // namespace artgen
