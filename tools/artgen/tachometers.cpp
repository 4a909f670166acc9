// "Tachometer 0" and "Tachometer 1": one dark dial (shared by both gauges)
// graduated every hundred revolutions per minute from 600 to 3500, with the
// hundreds 6, 10, 15 ... 35 running clockwise from the bottom; a white needle;
// a zero stop pin and a red line at the maximum; an overlay of bezel and a
// centre cap lettered with the unit.
#include <cstddef>
#include <iterator>

#include "canvas.h"
#include "draw.h"
#include "engine/tachometers.h"
#include "families.h"
#include "parts.h"

namespace artgen {

namespace {

// --- Calibration rows ----------------------------------------------------------

using namespace velmar_tavrin::tachometers;

constexpr int kFirstMark = 600;   // rpm
constexpr int kLastMark = 3500;
constexpr int kMarkStep = 100;

// Numbered marks, in hundreds of rpm.
constexpr int kNumerals[] = {6, 10, 15, 20, 25, 30, 35};

// --- Pictures --------------------------------------------------------------------

constexpr double kFaceRadius = 58.0;
constexpr double kBezelInner = 55.5;
constexpr double kBezelOuter = 63.5;
constexpr double kTickOuter = 54.0;
constexpr double kMajorInner = 43.0;
constexpr double kMinorInner = 45.5;
constexpr double kNumeralRadius = 34.0;

bool numbered(int rpm) {
  for (const int n : kNumerals)
    if (n * 100 == rpm) return true;
  return false;
}

Image dial(int w, int h) {
  Canvas canvas(w, h);
  cairo_t* cr = canvas.cr();
  const Point c = at(kPivot);
  face(cr, c, kFaceRadius);
  // A fine ring joining the foot of the graduations.
  cairo_new_path(cr);
  cairo_arc(cr, c.x, c.y, kTickOuter - 0.3, radians(needle_angle(kRows, kPivot, kFirstMark)),
            radians(needle_angle(kRows, kPivot, kLastMark)));
  set_colour(cr, mix(ink::white, ink::face, 0.45));
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  for (int rpm = kFirstMark; rpm <= kLastMark; rpm += kMarkStep) {
    const double a = needle_angle(kRows, kPivot, rpm);
    const bool major = numbered(rpm);
    tick(cr, c, a, major ? kMajorInner : kMinorInner, kTickOuter, major ? 2.4 : 1.3, ink::white);
  }
  // The red line at the maximum: the outer half of its mark, out across the
  // ring to the rim; the inner half, under the needle's tip, stays white.
  tick(cr, c, needle_angle(kRows, kPivot, kLastMark), kMinorInner + 4.0, kFaceRadius - 0.5, 2.8, ink::red);
  // The zero: a short mark where the needle rests, and the stop pin it rests
  // against, just anticlockwise of it.
  const double zero = needle_angle(kRows, kPivot, 0.0);
  tick(cr, c, zero, kMinorInner, kTickOuter, 1.3, ink::white);
  const Point pin = polar(c, kMinorInner - 2.0, zero - 5.0);
  disc(cr, pin, 2.4, Colour{0.12, 0.12, 0.13});
  shaded_disc(cr, pin, 1.9, Colour{0.85, 0.85, 0.83}, Colour{0.35, 0.35, 0.36});
  for (const int n : kNumerals) {
    const double a = needle_angle(kRows, kPivot, n * 100.0);
    text(cr, std::to_string(n), Font::din_bold, 11.0, polar(c, kNumeralRadius, a), ink::white);
  }
  return canvas.finish(ink_rgb(ink::face));
}

// A white blade with a pointed tip from a small hub on the pivot.
Image needle(int w, int h) {
  Canvas canvas(w, h);
  cairo_t* cr = canvas.cr();
  needle_blade(cr, 0.0, w, kNeedlePivot.y, 1.7, 9.0, ink::white);
  disc(cr, at(kNeedlePivot), 3.4, Colour{0.78, 0.78, 0.74});
  return canvas.finish(ink_rgb(ink::face));
}

Image overlay(int w, int h) {
  Canvas canvas(w, h);
  cairo_t* cr = canvas.cr();
  const Point c = at(kPivot);
  bezel(cr, c, kBezelOuter, kBezelInner);
  // The centre cap over the needle's hub, lettered with the unit.
  disc(cr, c, 14.5, Colour{0.30, 0.30, 0.32});
  face(cr, c, 13.5, Colour{0.15, 0.15, 0.16});
  text(cr, "RPM", Font::din_bold, 9.8, Point{c.x, c.y - 4.6}, ink::white);
  text(cr, "\u00d7100", Font::din_bold, 9.8, Point{c.x, c.y + 4.6}, ink::white);
  return canvas.finish(ink_rgb(ink::face));
}

}  // namespace

void add_tachometers(Catalogue& out) {
  constexpr Module vt = Module::velmar_tavrin;
  // One dial for both; each tachometer's own needle and overlay resources
  // carry the same pictures.
  //                         role                    w    h    bits painter
  out.bitmaps.push_back({vt, kDialBitmap, "tachometer_dial",  128, 128, 24, dial});
  constexpr const char* kRoles[][2] = {
      {"tachometer0_needle", "tachometer0_overlay"},
      {"tachometer1_needle", "tachometer1_overlay"},
  };
  static_assert(std::size(kRoles) == std::size(kMembers));
  for (std::size_t m = 0; m < std::size(kMembers); ++m) {
    const Member& member = kMembers[m];
    out.bitmaps.push_back({vt, static_cast<int>(member.needle_bitmap),  kRoles[m][0], 52,  8,   8, needle});
    out.bitmaps.push_back({vt, static_cast<int>(member.overlay_bitmap), kRoles[m][1], 128, 128, 8, overlay});
  }

  std::vector<double> marks;
  for (int rpm = kFirstMark; rpm <= kLastMark; rpm += kMarkStep) marks.push_back(rpm);
  for (const Member& member : kMembers)
    out.scales.push_back({kDialBitmap, kPivot, kRows, marks, kMinorInner + 0.5, kTickOuter - 0.5,
                          static_cast<int>(member.needle_bitmap), kNeedlePivot});
}

}  // namespace artgen
