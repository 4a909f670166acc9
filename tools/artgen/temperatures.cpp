// "Radiator Temp 0/1" and "Oil Temp 0/1": four gauges, one set of pictures.
// A dark round face with an arc of graduations over the top, 0 to 120 degrees
// Celsius from left to right about a pivot 16 pixels below the centre, the
// 40 and 80 beyond the graduations and 0 and 120 beyond the arc's ends, all
// out of the needle's path; a white needle; an overlay of the shared square
// plate and round bezel, hub cap and the unit.
#include <cstddef>
#include <iterator>

#include "tools/artgen/canvas.h"
#include "tools/artgen/draw.h"
#include "gauges/engine/temperatures.h"
#include "tools/artgen/families.h"
#include "tools/artgen/parts.h"

namespace artgen {

namespace {

// --- Calibration rows ----------------------------------------------------------

using namespace velmar_tavrin::temperatures;

// The printed scale in degrees Celsius; its ends are the table's rows,
// 492 and 708 degrees Rankine.
constexpr int kLowCelsius = 0;
constexpr int kHighCelsius = 120;
constexpr int kMarkStep = 10;      // degrees Celsius
constexpr int kNumeralStep = 40;

double value_of(double celsius) {
  return kRows[0].value + (celsius - kLowCelsius) / (kHighCelsius - kLowCelsius) * (kRows[1].value - kRows[0].value);
}

// --- Pictures --------------------------------------------------------------------

constexpr Point kCentre{64.0, 64.0};  // of the face and the bezel's opening
constexpr double kFaceRadius = 60.0;
constexpr double kOpening = 57.0;
// The needle reaches 50.5 pixels from the pivot (pivot column 1 of a 52-pixel
// blade): the graduations reach in under its tip; the numerals stand beyond
// them, or beyond the arc's ends, where it never lies.
constexpr double kTickOuter = 52.0;   // from the pivot
constexpr double kMajorInner = 43.0;
constexpr double kMinorInner = 47.0;
constexpr double kNumeralRadius = 61.0;
constexpr double kEndNumeralRadius = 38.0;
constexpr double kNumeralBeyond = 12.0;  // degrees past each end of the arc

Image dial(int w, int h) {
  Canvas canvas(w, h);
  cairo_t* cr = canvas.cr();
  const Point pivot = at(kPivot);
  face(cr, kCentre, kFaceRadius);
  // A hot band from 100 degrees to the end of the scale.
  arc_band(cr, pivot, kTickOuter + 0.5, kTickOuter + 3.0, needle_angle(kRows, kPivot, value_of(100)),
           needle_angle(kRows, kPivot, value_of(kHighCelsius)), ink::red);
  for (int t = kLowCelsius; t <= kHighCelsius; t += kMarkStep) {
    const bool major = t % kNumeralStep == 0;
    tick(cr, pivot, needle_angle(kRows, kPivot, value_of(t)), major ? kMajorInner : kMinorInner, kTickOuter,
         major ? 2.4 : 1.4, ink::white);
  }
  // The end numerals stand beyond the ends of the arc, where the needle
  // never lies, so it covers neither at the table's two rows.
  for (int t = kLowCelsius; t <= kHighCelsius; t += kNumeralStep) {
    const bool end = t == kLowCelsius || t == kHighCelsius;
    const double beyond = t == kLowCelsius ? -kNumeralBeyond : t == kHighCelsius ? kNumeralBeyond : 0.0;
    text(cr, std::to_string(t), Font::din_bold, 11.0,
         polar(pivot, end ? kEndNumeralRadius : kNumeralRadius, needle_angle(kRows, kPivot, value_of(t)) + beyond),
         ink::white);
  }
  return canvas.finish(ink_rgb(ink::face));
}

// A white blade with a pointed tip on the pivot's row.
Image needle(int w, int h) {
  Canvas canvas(w, h);
  needle_blade(canvas.cr(), 0.0, w, kNeedlePivot.y, 1.5, 7.0, ink::white);
  return canvas.finish(ink_rgb(ink::face));
}

Image overlay(int w, int h) {
  Canvas canvas(w, h);
  cairo_t* cr = canvas.cr();
  // The shared square plate, with the round opening cut out of it, and the
  // shared bezel round the opening.
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_rectangle(cr, 0.0, 0.0, w, h);
  cairo_new_sub_path(cr);
  cairo_arc_negative(cr, kCentre.x, kCentre.y, kOpening, 2 * kPi, 0);
  cairo_clip(cr);
  instrument_plate(cr, w, h);
  round_bezel(cr, kCentre, kOpening + kRoundBezelWidth);
  cairo_restore(cr);
  hub_cap(cr, at(kPivot), 5.0);
  // Degrees Celsius; the face has no degree sign, so it is drawn.
  const InkBox celsius = ink_box(cr, "C", Font::din_bold, 13.0, Point{66.5, 103.5});
  text(cr, "C", Font::din_bold, 13.0, Point{66.5, 103.5}, ink::white);
  degree_sign(cr, Point{celsius.left - 6.0, celsius.top}, celsius.bottom - celsius.top, ink::white);
  return canvas.finish(ink_rgb(ink::face));
}

}  // namespace

void add_temperatures(Catalogue& out) {
  constexpr Module vt = Module::velmar_tavrin;
  // All four gauges' resources of a role carry one picture.
  constexpr const char* kRoles[][3] = {
      {"radiator_temp0_dial", "radiator_temp0_needle", "radiator_temp0_overlay"},
      {"radiator_temp1_dial", "radiator_temp1_needle", "radiator_temp1_overlay"},
      {"oil_temp0_dial",      "oil_temp0_needle",      "oil_temp0_overlay"},
      {"oil_temp1_dial",      "oil_temp1_needle",      "oil_temp1_overlay"},
  };
  static_assert(std::size(kRoles) == std::size(kMembers));
  std::vector<double> marks;
  for (int t = kLowCelsius; t <= kHighCelsius; t += kMarkStep) marks.push_back(value_of(t));
  for (std::size_t m = 0; m < std::size(kMembers); ++m) {
    const Member& member = kMembers[m];
    //                         id                                           role          w    h    bits painter
    out.bitmaps.push_back({vt, static_cast<int>(member.dial_bitmap),    kRoles[m][0], 128, 128, 24, dial});
    out.bitmaps.push_back({vt, static_cast<int>(member.needle_bitmap),  kRoles[m][1], 52,  4,   8,  needle});
    out.bitmaps.push_back({vt, static_cast<int>(member.overlay_bitmap), kRoles[m][2], 128, 128, 24, overlay});
    out.scales.push_back({static_cast<int>(member.dial_bitmap), kPivot, kRows, marks, kMinorInner + 0.5,
                          kTickOuter - 0.5, static_cast<int>(member.needle_bitmap), kNeedlePivot});
  }
}

}  // namespace artgen
