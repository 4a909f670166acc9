// "Fuel Pressure 0/1" and "Oil Pressure 0/1": one geometry, two dials. A
// round dial in a bezel with an arc of graduations over the top, numbered
// only at its ends (0 and 3, or 0 and 10, kilograms per square centimetre),
// and the unit in the lower half; one light needle on a small hub for all
// four gauges. There is no overlay: the needle is drawn last.
#include <cstddef>
#include <iterator>

#include "tools/artgen/canvas.h"
#include "tools/artgen/draw.h"
#include "gauges/engine/pressures.h"
#include "tools/artgen/families.h"
#include "tools/artgen/parts.h"

namespace artgen {

namespace {

// --- Calibration rows ----------------------------------------------------------

using velmar_tavrin::pressures::kMembers;
using velmar_tavrin::pressures::kPivot;
using velmar_tavrin::pressures::kNeedlePivot;
using velmar_tavrin::pressures::Member;
using velmar_tavrin::pressures::Pair;

// A printed scale: its full reading in kg/cm2 (the last row's value) and
// the step of its marks; every `major`-th mark is long.
struct Printed {
  std::span<const CalRow> rows;
  int full;        // kg/cm2
  double step;     // kg/cm2 between marks
  int major;       // marks per long mark
  int medium;      // marks per medium mark
  const char* title;  // what the dial measures, in the lower half
};

//                                          rows                                full  step  major medium title
constexpr Printed kFuelPrinted{velmar_tavrin::pressures::kFuel.rows,   3,    0.25, 4,    2,     "FUEL"};
constexpr Printed kOilPrinted{velmar_tavrin::pressures::kOil.rows,     10,   1.0,  5,    5,     "OIL"};

// A pair's printed scale: 3 kg/cm2 full on the fuel dial, 10 on the oil dial.
const Printed& printed(const Pair& pair) {
  return &pair == &velmar_tavrin::pressures::kFuel ? kFuelPrinted : kOilPrinted;
}

int mark_count(const Printed& s) { return static_cast<int>(s.full / s.step + 0.5); }
double value_of(const Printed& s, double reading) { return reading / s.full * s.rows.back().value; }

// --- Pictures --------------------------------------------------------------------

// The needle reaches 33.5 pixels from the pivot, just onto the graduations'
// inner ends; the graduations differ in their outer ends.
constexpr double kTickInner = 32.0;
constexpr double kMajorOuter = 46.0;
constexpr double kMediumOuter = 42.0;
constexpr double kMinorOuter = 39.0;
constexpr double kNumeralRadius = 45.0;
constexpr double kNumeralBeyond = 15.0;  // degrees past each end of the arc

Image dial(const Printed& s) {
  Canvas canvas(128, 128);
  cairo_t* cr = canvas.cr();
  const Point c = at(kPivot);
  round_dial(cr, c);
  const int n = mark_count(s);
  const double a0 = needle_angle(s.rows, kPivot, 0.0);
  const double a1 = needle_angle(s.rows, kPivot, s.rows.back().value);
  cairo_new_path(cr);
  cairo_arc(cr, c.x, c.y, kTickInner + 0.3, radians(a0), radians(a1));
  set_colour(cr, mix(ink::white, ink::face, 0.45));
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  for (int i = 0; i <= n; ++i) {
    const double a = needle_angle(s.rows, kPivot, value_of(s, i * s.step));
    const bool major = i % s.major == 0;
    const double outer = major ? kMajorOuter : i % s.medium == 0 ? kMediumOuter : kMinorOuter;
    tick(cr, c, a, kTickInner, outer, major ? 2.3 : 1.3, ink::white);
  }
  // The end numerals, outside the ends of the arc.
  text(cr, "0", Font::din_bold, 14.0, polar(c, kNumeralRadius, a0 - kNumeralBeyond), ink::white);
  text(cr, std::to_string(s.full), Font::din_bold, 14.0, polar(c, kNumeralRadius, a1 + kNumeralBeyond),
       ink::white);
  // The unit, kilograms per square centimetre.
  // The face has no superscript two: a small 2 stands at the cap line.
  const TextBox two = measure(cr, "2", Font::din_bold, 7.0);
  const InkBox unit = ink_box(cr, "kg/cm", Font::din_bold, 11.0, Point{c.x - (two.width + 0.6) / 2, c.y + 27.0});
  text(cr, "kg/cm", Font::din_bold, 11.0, Point{c.x - (two.width + 0.6) / 2, c.y + 27.0}, ink::white);
  text(cr, "2", Font::din_bold, 7.0, Point{unit.right + 0.6 + two.width / 2, unit.top + two.height / 2}, ink::white);
  text(cr, s.title, Font::din_bold, 11.0, Point{c.x, c.y + 14.0}, Colour{0.95, 0.80, 0.45});
  // The shared hub cap, on the face: the needle's own small cap, all its
  // narrow picture holds, turns on it as its boss.
  hub_cap(cr, c);
  return canvas.finish(ink_rgb(ink::face));
}

Image fuel_dial(int, int) { return dial(kFuelPrinted); }
Image oil_dial(int, int) { return dial(kOilPrinted); }

// A light bar from a small hub round the pivot; one picture for all four.
Image needle(int w, int h) {
  Canvas canvas(w, h);
  cairo_t* cr = canvas.cr();
  needle_blade(cr, kNeedlePivot.x, w, kNeedlePivot.y, 1.5, 7.0, ink::white);
  hub_cap(cr, at(kNeedlePivot), 3.4);
  return canvas.finish(ink_rgb(ink::face));
}

std::vector<double> marks(const Printed& s) {
  std::vector<double> values;
  for (int i = 0; i <= mark_count(s); ++i) values.push_back(value_of(s, i * s.step));
  return values;
}

}  // namespace

void add_pressures(Catalogue& out) {
  constexpr Module vt = Module::velmar_tavrin;
  // A pair's dials carry one picture; all four needles carry another.
  constexpr const char* kRoles[][2] = {
      {"fuel_pressure0_dial", "fuel_pressure0_needle"},
      {"fuel_pressure1_dial", "fuel_pressure1_needle"},
      {"oil_pressure0_dial",  "oil_pressure0_needle"},
      {"oil_pressure1_dial",  "oil_pressure1_needle"},
  };
  static_assert(std::size(kRoles) == std::size(kMembers));
  for (std::size_t m = 0; m < std::size(kMembers); ++m) {
    const Member& member = kMembers[m];
    const Printed& scale = printed(member.pair);
    const Painter dial_painter = &scale == &kFuelPrinted ? fuel_dial : oil_dial;
    //                         id                                          role          w    h    bits painter
    out.bitmaps.push_back({vt, static_cast<int>(member.dial_bitmap),   kRoles[m][0], 128, 128, 8, dial_painter});
    out.bitmaps.push_back({vt, static_cast<int>(member.needle_bitmap), kRoles[m][1], 37,  8,   8, needle});
    out.scales.push_back({static_cast<int>(member.dial_bitmap), kPivot, scale.rows, marks(scale), kTickInner + 0.5,
                          kMinorOuter - 0.5, static_cast<int>(member.needle_bitmap), kNeedlePivot});
  }
}

}  // namespace artgen
