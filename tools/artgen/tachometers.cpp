// "Tachometer 0" and "Tachometer 1": one dark dial (shared by both gauges)
// graduated every hundred revolutions per minute from 600 to 3500, with the
// hundreds 6, 10, 15 ... 35 running clockwise from the bottom beyond the
// graduations, out of the needle's path; a white needle; a stop pin at zero
// and another just past the red line at the maximum; an overlay of bezel,
// hub cap and the unit, where the needle never goes.
#include <cstddef>
#include <iterator>

#include "tools/artgen/canvas.h"
#include "tools/artgen/draw.h"
#include "gauges/engine/tachometers.h"
#include "tools/artgen/families.h"
#include "tools/artgen/parts.h"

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

// The needle reaches 48.5 pixels from the pivot (pivot column 3 of a
// 52-pixel blade): the graduations reach in under its tip, and the numerals
// stand beyond them, out of its path.
constexpr double kTickOuter = 50.5;
constexpr double kMajorInner = 39.0;
constexpr double kMinorInner = 43.5;
constexpr double kNumeralRadius = (kTickOuter + kRoundFaceRadius) / 2.0 + 0.3;
constexpr double kNumeralSize = 9.6;
// The stop pin past the red line, in degrees beyond it.
constexpr double kStopBeyond = 7.0;

bool numbered(int rpm) {
  for (const int n : kNumerals)
    if (n * 100 == rpm) return true;
  return false;
}

Image dial(int w, int h) {
  Canvas canvas(w, h);
  cairo_t* cr = canvas.cr();
  const Point c = at(kPivot);
  face(cr, c, kRoundFaceRadius + 1.0);
  const double first = needle_angle(kRows, kPivot, kFirstMark);
  const double last = needle_angle(kRows, kPivot, kLastMark);
  // A fine ring joining the inner ends of the graduations.
  cairo_new_path(cr);
  cairo_arc(cr, c.x, c.y, kMinorInner + 0.3, radians(first), radians(last));
  set_colour(cr, mix(ink::white, ink::face, 0.45));
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  for (int rpm = kFirstMark; rpm < kLastMark; rpm += kMarkStep) {
    const double a = needle_angle(kRows, kPivot, rpm);
    const bool major = numbered(rpm);
    tick(cr, c, a, major ? kMajorInner : kMinorInner, major ? kTickOuter : kTickOuter - 1.5, major ? 2.4 : 1.3,
         ink::white);
  }
  // The red line at the maximum, the whole length of a long mark, and the
  // stop pin just past it.
  tick(cr, c, last, kMajorInner, kTickOuter, 2.8, ink::red);
  stop_pin(cr, polar(c, kMinorInner + 1.0, last + kStopBeyond));
  // The zero: a short mark where the needle rests, and the stop pin it rests
  // against, just anticlockwise of it.
  const double zero = needle_angle(kRows, kPivot, 0.0);
  tick(cr, c, zero, kMinorInner, kTickOuter - 1.5, 1.3, ink::white);
  stop_pin(cr, polar(c, kMinorInner + 1.0, zero - 5.0));
  for (const int n : kNumerals) {
    const double a = needle_angle(kRows, kPivot, n * 100.0);
    text(cr, std::to_string(n), Font::din_bold, kNumeralSize, polar(c, kNumeralRadius, a),
         n * 100 == kLastMark ? ink::red : ink::white);
  }
  return canvas.finish(ink_rgb(ink::face));
}

// A white blade with a pointed tip from a small hub on the pivot.
Image needle(int w, int h) {
  Canvas canvas(w, h);
  cairo_t* cr = canvas.cr();
  needle_blade(cr, 0.0, w, kNeedlePivot.y, 1.6, 9.0, ink::white);
  disc(cr, at(kNeedlePivot), 3.4, Colour{0.78, 0.78, 0.74});
  return canvas.finish(ink_rgb(ink::face));
}

// The bezel, the hub cap over the needle, and the unit in the lower right,
// between the red line's stop and the zero, where the needle never goes.
Image overlay(int w, int h) {
  Canvas canvas(w, h);
  cairo_t* cr = canvas.cr();
  const Point c = at(kPivot);
  round_bezel(cr, c);
  hub_cap(cr, c);
  const double free_from = needle_angle(kRows, kPivot, kLastMark) + kStopBeyond;
  const double free_to = needle_angle(kRows, kPivot, 0.0) + 360.0;
  const Point legend = polar(c, 31.0, (free_from + free_to) / 2.0);
  text(cr, "RPM", Font::din_bold, 9.8, Point{legend.x, legend.y - 5.0}, ink::white);
  text(cr, "\u00d7100", Font::din_bold, 9.8, Point{legend.x, legend.y + 5.0}, ink::white);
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
    out.scales.push_back({kDialBitmap, kPivot, kRows, marks, kMinorInner + 0.5, kTickOuter - 2.0,
                          static_cast<int>(member.needle_bitmap), kNeedlePivot});
}

}  // namespace artgen
