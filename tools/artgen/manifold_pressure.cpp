// "Manifold Pressure 0" and "Manifold Pressure 1": a square case with four
// corner screws round a circular scale of atmospheres absolute, 0.6 at the
// lower left clockwise over the top to 1.8 at the bottom, red along the high
// end, a stop pin past 1.8 and ATA between the scale's ends beyond the
// needle's reach, and a large hub; a light needle with a dark counterweight.
// There is no overlay: the needle is drawn last.
//
// The table puts 0 a few degrees short of 1.8, so the needle at rest and at
// full scale lie side by side at the bottom: the scale ends at 1.8 with the
// stop just past it, and its numeral stands on the far side of its mark.
#include <cstdio>
#include <iterator>

#include "tools/artgen/canvas.h"
#include "tools/artgen/draw.h"
#include "gauges/engine/manifold_pressure.h"
#include "tools/artgen/families.h"
#include "tools/artgen/parts.h"

namespace artgen {

namespace {

// --- Calibration rows ----------------------------------------------------------

using namespace velmar_tavrin::manifold_pressure;

// The printed scale, in atmospheres absolute, and the host value of a
// reading: the scale's ends are the table's rows 1 and 2.
constexpr double kLowAta = 0.6;
constexpr double kHighAta = 1.8;
constexpr double kRedFromAta = 1.6;

double value_of(double ata) {
  return kRows[1].value + (ata - kLowAta) / (kHighAta - kLowAta) * (kRows[2].value - kRows[1].value);
}

// Marks every 0.05 ata: the tenths longer, the numbered fifths longest.
constexpr int kTwentiethsOnScale = 24;

// --- Pictures --------------------------------------------------------------------

constexpr double kBezelOuter = 61.5;
// The needle reaches 35.5 pixels from the pivot: into the graduations. The
// numerals and the unit stand beyond it.
constexpr double kTickOuter = 39.0;
constexpr double kMajorInner = 27.0;
constexpr double kTenthInner = 31.0;
constexpr double kMinorInner = 33.0;
constexpr double kNumeralRadius = 48.0;
constexpr double kHubRadius = 11.0;
// The stop, in degrees past the 1.8 mark.
constexpr double kStopBeyond = 6.0;

Image dial(int w, int h) {
  Canvas canvas(w, h);
  cairo_t* cr = canvas.cr();
  const Point c = at(kPivot);
  instrument_plate(cr, w, h);
  round_dial(cr, c, kBezelOuter);
  const double top = needle_angle(kRows, kPivot, value_of(kHighAta));
  // Red along the high end, just outside the graduations.
  arc_band(cr, c, kTickOuter + 0.5, kTickOuter + 3.0, needle_angle(kRows, kPivot, value_of(kRedFromAta)), top,
           ink::red);
  for (int i = 0; i <= kTwentiethsOnScale; ++i) {
    const double a = needle_angle(kRows, kPivot, value_of(kLowAta + i * 0.05));
    const double inner = i % 4 == 0 ? kMajorInner : i % 2 == 0 ? kTenthInner : kMinorInner;
    tick(cr, c, a, inner, kTickOuter, i % 4 == 0 ? 2.2 : 1.3, ink::white);
  }
  for (int i = 0; i <= kTwentiethsOnScale; i += 4) {
    const double ata = kLowAta + i * 0.05;
    char label[8];
    std::snprintf(label, sizeof label, "%.1f", ata);
    // 1.8 stands on the scale's side of its mark, away from the stop.
    const double ease = i == kTwentiethsOnScale ? -7.0 : 0.0;
    const double a = needle_angle(kRows, kPivot, value_of(ata)) + ease;
    text(cr, label, Font::din_bold, 9.8, polar(c, kNumeralRadius, a), ink::white);
  }
  // The stop just past 1.8, and the unit in the gap between the scale's
  // ends, beyond the needle's reach.
  stop_pin(cr, polar(c, kTickOuter - 2.0, top + kStopBeyond));
  const double low = needle_angle(kRows, kPivot, value_of(kLowAta));
  const double stop = top + kStopBeyond - 360.0;
  text(cr, "ATA", Font::din_bold, 10.0, polar(c, kNumeralRadius, stop + (low - stop) / 3.0), ink::white);
  // The hub: a turned boss the needle's counterweight sits on.
  hub_cap(cr, c, kHubRadius + 1.0);
  return canvas.finish(ink_rgb(ink::face));
}

// A light shaft from a dark counterweight round the pivot (15, 8).
Image needle(int w, int h) {
  Canvas canvas(w, h);
  cairo_t* cr = canvas.cr();
  const Point pivot = at(kNeedlePivot);
  // Counterweight: a rounded tail behind the pivot and a disc on it.
  cairo_new_path(cr);
  rounded_rect_path(cr, 1.0, pivot.y - 3.5, pivot.x, 7.0, 3.5);
  set_colour(cr, Colour{0.20, 0.20, 0.21});
  cairo_fill(cr);
  disc(cr, pivot, 7.0, Colour{0.20, 0.20, 0.21});
  needle_blade(cr, pivot.x, w, kNeedlePivot.y, 1.8, 8.0, ink::white);
  disc(cr, pivot, 3.0, Colour{0.55, 0.55, 0.56});
  return canvas.finish(ink_rgb(ink::face));
}

}  // namespace

void add_manifold_pressure(Catalogue& out) {
  constexpr Module vt = Module::velmar_tavrin;
  // Each gauge's own dial and needle resources; both carry the same pictures.
  constexpr const char* kRoles[][2] = {
      {"manifold0_dial", "manifold0_needle"},
      {"manifold1_dial", "manifold1_needle"},
  };
  static_assert(std::size(kRoles) == std::size(kMembers));
  std::vector<double> marks;
  for (int i = 0; i <= kTwentiethsOnScale; ++i) marks.push_back(value_of(kLowAta + i * 0.05));
  for (std::size_t m = 0; m < std::size(kMembers); ++m) {
    const Member& member = kMembers[m];
    //                         id                                          role          w    h    bits painter
    out.bitmaps.push_back({vt, static_cast<int>(member.dial_bitmap),   kRoles[m][0], 128, 128, 8, dial});
    out.bitmaps.push_back({vt, static_cast<int>(member.needle_bitmap), kRoles[m][1], 51,  17,  8, needle});
    out.scales.push_back({static_cast<int>(member.dial_bitmap), kPivot, kRows, marks, kMinorInner + 0.5,
                          kTickOuter - 0.5, static_cast<int>(member.needle_bitmap), kNeedlePivot});
  }
}

}  // namespace artgen
