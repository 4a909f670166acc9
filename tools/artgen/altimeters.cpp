// Altimeters. "Altimeter (Km)": a dial marked 0.1 to 0.9 km with a needle,
// and a rolling counter of whole kilometres behind a small window over a
// transparent notch. "Altimeter (m)": two white triangles running in the
// black gaps of a two-ring dial face over a plain dark backing.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <tuple>
#include <string>

#include "tools/artgen/canvas.h"
#include "tools/artgen/draw.h"
#include "tools/artgen/families.h"
#include "gauges/flight/altimeters.h"

namespace artgen {

namespace {

// --- Calibration rows ----------------------------------------------------------

namespace km = velmar_tavrin::altimeter_km;
namespace metre = velmar_tavrin::altimeter_m;

constexpr Pivot kKmPivot = km::kPivot;
constexpr auto& kKmRows = km::kNeedleRows;

constexpr Pivot kMetrePivot = metre::kPivot;
constexpr auto& kOuterRows = metre::kOuterRows;
constexpr auto& kInnerRows = metre::kInnerRows;

// --- Counter --------------------------------------------------------------------

// The strip holds 0 to 30 at a 19-pixel pitch, 0 at the left: number n
// fills columns 19n to 19n+16, the width of the window.
constexpr int kCounterPitch = 19;
constexpr int kCounterWindowWidth = 17;
constexpr Rgb kCounterGround{46, 52, 64};
// Between two numbers, in the strip's two columns the window never shows at a
// whole value: a dark groove and a lit ridge, the edge of a drum's cell, so a
// number half rolled by shows as cut off by it and not as another figure.
constexpr Colour kCounterGroove{0.05, 0.06, 0.07};
constexpr Colour kCounterRidge{0.42, 0.44, 0.48};

// The notch under the counter window, within columns 49 to 65 and rows 80
// to 93. The window (17x14 at the counter's position) covers columns 48 to
// 64 and rows 78 to 91, so only the part of that rectangle under the
// window's (1,1,1) area is cut: the rest would be a see-through sliver at the
// right and the bottom that nothing draws over.
constexpr int kNotchX0 = 49;
constexpr int kNotchY0 = 80;
constexpr int kNotchX1 = 65;
constexpr int kNotchY1 = 93;
constexpr int kCounterWindowHeight = 14;

// Whether pixel (x, y) of the counter window shows the strip: everything but
// the corners, cut off diagonally.
bool counter_shows(int x, int y) {
  constexpr int kCut = 2;
  if (x < 0 || y < 0 || x >= kCounterWindowWidth || y >= kCounterWindowHeight) return false;
  const int dx = std::min(x, kCounterWindowWidth - 1 - x);
  const int dy = std::min(y, kCounterWindowHeight - 1 - y);
  return dx + dy >= kCut;
}

// --- Metre dial rings (radii from the centre of pixel (64,64)) ----------------------

// The triangles: each a base column, the apex 13 columns on.
constexpr int kOuterTriangle = 102;
constexpr int kInnerTriangle = 79;
constexpr int kTriangleLength = 13;

// A triangle's pixel centres lie from its base column's radius to its apex
// column's. Turned to any angle, such a point falls in a face pixel whose
// centre is at most half a diagonal farther in or out: the face is clear
// (transparent) over that band, and its ring edges blend from the gap's
// dark into the ring over the next pixel out either side.
constexpr double kHalfDiagonal = 0.7072;
struct Gap {
  double clear_in;   // transparent from here ...
  double clear_out;  // ... to here
  double edge_in() const { return clear_in - 0.5; }   // the ring edges,
  double edge_out() const { return clear_out + 0.5; }  //   blended across a pixel
};
constexpr Gap gap_of(int base_column) {
  return Gap{base_column + 0.5 - (kMetrePivot.x + 0.5) - kHalfDiagonal,
             base_column + kTriangleLength + 0.5 - (kMetrePivot.x + 0.5) + kHalfDiagonal};
}
constexpr Gap kOuterGap = gap_of(kOuterTriangle);
constexpr Gap kInnerGap = gap_of(kInnerTriangle);

// The bezel, slimmer than a full dial's so the outer ring can carry its
// labels upright.
constexpr double kMetreBezelWidth = 3.5;
constexpr double kRim = kRoundBezelOuter - kMetreBezelWidth;

// A labelled mark is a stub at the gap's edge and its label beyond it; the
// other marks are ticks a little longer than the stub.
constexpr double kStub = 1.2;
constexpr double kTick = 3.0;
// The labels' figures, upright, as tall as the narrower ring holds them
// above their stubs.
constexpr double kLabelHeight = 6.1;

constexpr Rgb kPointerWhite{246, 246, 240};
constexpr Colour kWire{0.80, 0.80, 0.77};

// --- Km pictures ---------------------------------------------------------------

// The needle reaches 41.5 pixels from the pivot (pivot column 16 of a
// 58-pixel picture); every graduation reaches in under that radius. The
// numerals stand in the band the needle leaves open over the counter's
// radius, so it never covers one.
constexpr double kKmRim = 55.5;
constexpr double kKmTickOuter = kKmRim - kRoundBezelWidth - 1.0;
constexpr double kKmMajorInner = 36.5;
constexpr double kKmMinorInner = 39.0;
constexpr double kKmNumeralRadius = 27.5;

Image km_dial(int w, int h) {
  Canvas canvas(w, h);
  cairo_t* cr = canvas.cr();
  const Point c = at(kKmPivot);
  instrument_plate(cr, w, h);
  // The setting knob below the bezel.
  setting_knob(cr, c.x, SettingKnob{.top = 108.0, .width = 16.0, .height = 15.0, .corner = 3.0,
                                    .light = {0.55, 0.55, 0.56}, .dark = {0.15, 0.15, 0.16},
                                    .knurl_half = 6.0, .knurl_top = 115.0, .knurl_bottom = 122.0});
  round_dial(cr, c, kKmRim);
  // A small red triangle on the bezel at the upper left, pointing in.
  wedge(cr, c, 225.0, kKmRim - kRoundBezelWidth, kKmRim - 0.5, 4.0, ink::red);
  // Scale: fiftieths of a kilometre, the tenths long and numbered.
  for (int i = 0; i <= 45; ++i) {
    const double value = i * 20.0;
    const double a = needle_angle(kKmRows, kKmPivot, value);
    if (i % 5 == 0)
      tick(cr, c, a, kKmMajorInner, kKmTickOuter, 1.8, ink::white);
    else
      tick(cr, c, a, kKmMinorInner, kKmTickOuter, 1.1, ink::white);
    if (i % 5 == 0 && i > 0) {
      // 0.1 and 0.9 stand beside the counter's frame: eased away from it.
      const double ease = i == 5 ? 5.0 : i == 45 ? -5.0 : 0.0;
      const std::string label = "0." + std::to_string(i / 5);
      text(cr, label, Font::din_bold, 9.8, polar(c, kKmNumeralRadius, a + ease), ink::white);
    }
  }
  // The unit beside the hub: above or below it the needle's stub would hide
  // it at every whole kilometre.
  text(cr, "km", Font::din_bold, 10.0, Point{c.x + 14.5, c.y + 0.5}, ink::white);
  // The counter window's frame: a bright turned rim two pixels round the
  // window, dark on its inner edge, so the window reads as a hole in the dial
  // whatever the needle does over it.
  const double wx = km::kCounterPosition.x;
  const double wy = km::kCounterPosition.y;
  cairo_new_path(cr);
  rounded_rect_path(cr, wx - 2.5, wy - 2.5, kCounterWindowWidth + 5.0, kCounterWindowHeight + 5.0, 3.0);
  cairo_pattern_t* rim = cairo_pattern_create_linear(wx, wy - 2.5, wx, wy + kCounterWindowHeight + 2.5);
  cairo_pattern_add_color_stop_rgb(rim, 0.0, 0.78, 0.78, 0.76);
  cairo_pattern_add_color_stop_rgb(rim, 1.0, 0.36, 0.36, 0.37);
  cairo_set_source(cr, rim);
  cairo_fill(cr);
  cairo_pattern_destroy(rim);
  // Dark within the rim: the inner edge, and the window's cut corners.
  cairo_new_path(cr);
  cairo_rectangle(cr, wx - 1.0, wy - 1.0, kCounterWindowWidth + 2.0, kCounterWindowHeight + 2.0);
  set_colour(cr, Colour{0.10, 0.10, 0.11});
  cairo_fill(cr);
  Image image = canvas.finish(ink_rgb(ink::face));
  for (int y = kNotchY0; y <= kNotchY1; ++y)
    for (int x = kNotchX0; x <= kNotchX1; ++x)
      if (counter_shows(x - km::kCounterPosition.x, y - km::kCounterPosition.y)) image.at(x, y) = kTransparent;
  return image;
}

// How far right of its ink box's centre the weight of `s`'s ink lies, when
// text() centres it.
double ink_balance(const std::string& s, double size) {
  constexpr int kSide = 64;
  cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_A8, kSide, kSide);
  cairo_t* cr = cairo_create(scratch);
  // Drawn as text() draws it, but unlogged: this is no lettering of a picture.
  set_font(cr, Font::din_bold, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, s.c_str(), &e);
  cairo_move_to(cr, kSide / 2.0 - e.x_bearing - e.width / 2, kSide / 2.0 - e.y_bearing - e.height / 2);
  cairo_text_path(cr, s.c_str());
  cairo_fill(cr);
  cairo_surface_flush(scratch);
  const unsigned char* data = cairo_image_surface_get_data(scratch);
  const int stride = cairo_image_surface_get_stride(scratch);
  double weight = 0.0;
  double moment = 0.0;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const double a = data[y * stride + x] / 255.0;
      weight += a;
      moment += a * (x + 0.5);
    }
  cairo_destroy(cr);
  cairo_surface_destroy(scratch);
  return weight > 0.0 ? moment / weight - kSide / 2.0 : 0.0;
}

// The counter's numbers as large as the window shows them whole: the
// window's rows less a pixel and a half above and below, and its columns
// less a pixel and a half at each side; a single figure as wide as a 0 that
// fills them, a pair narrowed to fit. Between two whole kilometres the
// window then always holds part of a figure.
Image counter_strip(int w, int h) {
  Canvas canvas(w, h);
  cairo_t* cr = canvas.cr();
  set_colour(cr, Colour{kCounterGround.r / 255.0, kCounterGround.g / 255.0, kCounterGround.b / 255.0});
  cairo_paint(cr);
  constexpr double kFigureHeight = kCounterWindowHeight - 3.0;
  constexpr double kMostWidth = kCounterWindowWidth - 3.0;
  // The size whose figures stand kFigureHeight tall, and the widening that
  // makes a 0 fill the window.
  const double size = 10.0 * kFigureHeight / measure(cr, "0", Font::din_bold, 10.0).height;
  const double widened = kMostWidth / measure(cr, "0", Font::din_bold, size).width;
  for (int n = 0; n <= 30; ++n) {
    const std::string figures = std::to_string(n);
    const double stretch =
        figures.size() == 1 ? widened : kMostWidth / measure(cr, figures, Font::din_bold, size).width;
    // A figure whose weight lies to one side (a 5, a 7) stands half way
    // between centring its box and centring its weight.
    const double balance = -0.5 * ink_balance(figures, size) * stretch;
    const Point centre{n * kCounterPitch + kCounterWindowWidth / 2.0 + balance,
                       (kCounterWindowHeight - 1) / 2.0 + 0.5};
    cairo_save(cr);
    cairo_translate(cr, centre.x, centre.y);
    cairo_scale(cr, stretch, 1.0);
    text(cr, figures, Font::din_bold, size, Point{0.0, 0.0}, ink::white);
    cairo_restore(cr);
  }
  for (int n = 0; n < 30; ++n) {
    const double x = n * kCounterPitch + kCounterWindowWidth;
    cairo_new_path(cr);
    cairo_rectangle(cr, x, 0.0, 1.0, h);
    set_colour(cr, kCounterGroove);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, x + 1.0, 0.0, 1.0, h);
    set_colour(cr, kCounterRidge);
    cairo_fill(cr);
  }
  return canvas.finish(kCounterGround);
}

// (1,1,1) in a rectangle whose corners are cut off diagonally.
Image counter_window(int w, int h) {
  Image image(w, h, kWindow);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (!counter_shows(x, y)) image.at(x, y) = kTransparent;
  return image;
}

// A dark counterweight about the pivot (16,10) under a hub cap, and a light
// pointer along +x whose shaft thins to a wire one pixel wide over the
// counter window's radius: at every whole kilometre it crosses the window,
// and the figure there reads round the wire, while the stub, the wire and
// the head read as one pointer. The numerals stand in the same band, so no
// more than the wire ever rides over them either.
Image km_needle(int w, int h) {
  Canvas canvas(w, h);
  cairo_t* cr = canvas.cr();
  const Point p = at(km::kNeedlePivot);
  // The window's rows seen from the dial's pivot: the open band.
  const double near = km::kCounterPosition.y - (kKmPivot.y + 0.5);
  const double far = near + kCounterWindowHeight;
  // The counterweight, a dark disc centred on the pivot under the shared hub
  // cap, compact so it hides the unit beside the hub at no value.
  cairo_new_path(cr);
  cairo_arc(cr, p.x, p.y, kHubCapRadius + 1.5, 0, 2 * kPi);
  set_colour(cr, Colour{0.24, 0.24, 0.25});
  cairo_fill(cr);
  // The shaft's stub, ending square short of the band.
  cairo_new_path(cr);
  cairo_move_to(cr, p.x, p.y - 1.6);
  cairo_line_to(cr, p.x + near - 1.0, p.y - 1.1);
  cairo_line_to(cr, p.x + near - 1.0, p.y + 1.1);
  cairo_line_to(cr, p.x, p.y + 1.6);
  cairo_close_path(cr);
  set_colour(cr, ink::white);
  cairo_fill(cr);
  // The wire across the band, along the pivot's row, a little dimmer than
  // the blade so it reads as the shaft's thin part.
  cairo_new_path(cr);
  cairo_rectangle(cr, p.x + near - 1.0, p.y - 0.5, far - near + 2.0, 1.0);
  set_colour(cr, kWire);
  cairo_fill(cr);
  // The head beyond the band: a lance whose point lies on the graduations.
  cairo_new_path(cr);
  blade_path(cr, p.x + far + 1.0, w - 4.5, w, p.y, 1.0, 2.0);
  set_colour(cr, ink::white);
  cairo_fill(cr);
  hub_cap(cr, p);
  return canvas.finish(ink_rgb(ink::face));
}

// --- Metre pictures ------------------------------------------------------------

Image metre_backing(int w, int h) {
  Canvas canvas(w, h);
  face(canvas.cr(), at(kMetrePivot), 63.5, Colour{0.06, 0.06, 0.065});
  return canvas.finish(Rgb{16, 16, 18});
}

// A white triangle pointing right: base in column x0 over rows 59 to 69,
// apex in column x0 + 13 on row 64.
Image triangle(int w, int h, int x0) {
  Image image(w, h);
  for (int x = x0; x <= x0 + kTriangleLength; ++x) {
    const int half = static_cast<int>(std::lround(5.0 * (x0 + kTriangleLength - x) / kTriangleLength));
    image.fill_rect(x, 64 - half, x, 64 + half, kPointerWhite);
  }
  return image;
}

Image outer_pointer(int w, int h) { return triangle(w, h, kOuterTriangle); }
Image inner_pointer(int w, int h) { return triangle(w, h, kInnerTriangle); }

// Figures centred on `centre`: upright where the ring runs across (the top
// and the bottom); at the sides, where the ring runs up and down, turned to
// run along it with their tops outwards, as tall as at the top and bottom.
void ring_label(cairo_t* cr, const std::string& figures, Point centre, double size, double turn) {
  if (turn == 0.0)
    text(cr, figures, Font::din_bold, size, centre, ink::white);
  else
    text_turned(cr, figures, Font::din_bold, size, centre, turn, ink::white);
}

// A ring's marks from its gap's outer edge, every `step` round the whole
// turn, the quarters labelled.
void ring_scale(cairo_t* cr, std::span<const CalRow> rows, int step, double edge, double ring_out) {
  const Point c = at(kMetrePivot);
  const double size = 10.0 * kLabelHeight / measure(cr, "0", Font::din_bold, 10.0).height;
  // The table covers the first half turn; the rest of the ring continues at
  // the same rate.
  const double half_turn = rows.back().value;
  for (int v = 0; v < 2 * static_cast<int>(half_turn); v += step) {
    const double a = v <= half_turn ? needle_angle(rows, kMetrePivot, v)
                                    : needle_angle(rows, kMetrePivot, half_turn) + (v - half_turn) / half_turn * 180.0;
    const int quarter = static_cast<int>(half_turn) / 2;
    if (v % quarter == 0) {
      tick(cr, c, a, edge - 0.5, edge + kStub, 1.8, ink::white);
      // The label fills the ring beyond its stub; at the sides it is turned
      // to run along the ring, its top outwards (the left quarter's reads
      // upwards, the right quarter's downwards).
      const int q = v / quarter;
      const double turn = q == 1 ? -90.0 : q == 3 ? 90.0 : 0.0;
      const double inner = edge + kStub + 0.6;
      ring_label(cr, std::to_string(v), polar(c, (inner + ring_out) / 2.0, a), size, turn);
    } else {
      tick(cr, c, a, edge - 0.5, edge + kTick, 1.5, ink::white);
    }
  }
}

Image metre_face(int w, int h) {
  Canvas canvas(w, h);
  cairo_t* cr = canvas.cr();
  const Point c = at(kMetrePivot);
  // The rings are one face under the glass; the gaps are cut from it after.
  bezelled_face(cr, c, kRoundBezelOuter, kRim, Colour{0.23, 0.23, 0.245});
  ring_scale(cr, kOuterRows, 5, kOuterGap.edge_out(), kRim);
  ring_scale(cr, kInnerRows, 50, kInnerGap.edge_out(), kOuterGap.edge_in());
  // The hub, lettered with the unit.
  face(cr, c, kInnerGap.edge_in(), Colour{0.26, 0.26, 0.27});
  text(cr, "m", Font::din_bold, 14.0, Point{c.x, c.y + 0.5}, ink::white);
  Image image = canvas.finish(Rgb{30, 30, 32});
  // The gaps the triangles run in: clear over the triangles' band, and at
  // each edge the ring blended over one pixel towards the backing that shows
  // through, so the rings' edges are as smooth as everything else.
  const Image backing = metre_backing(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double d = std::hypot(x + 0.5 - c.x, y + 0.5 - c.y);
      for (const Gap& gap : {kOuterGap, kInnerGap}) {
        if (d >= gap.clear_in && d <= gap.clear_out) {
          image.at(x, y) = kTransparent;
        } else if (d > gap.edge_in() - 0.5 && d < gap.edge_out() + 0.5) {
          // The share of the pixel that lies in the gap.
          const double in_gap = std::clamp(0.5 + std::min(d - gap.edge_in(), gap.edge_out() - d), 0.0, 1.0);
          const Rgb ring = image.at(x, y);
          const Rgb under = backing.at(x, y);
          auto blend = [&](std::uint8_t a, std::uint8_t b) {
            return static_cast<std::uint8_t>(std::lround(a * (1.0 - in_gap) + b * in_gap));
          };
          image.at(x, y) = visible(Rgb{blend(ring.r, under.r), blend(ring.g, under.g), blend(ring.b, under.b)});
        }
      }
    }
  return image;
}

}  // namespace

void add_altimeters(Catalogue& out) {
  constexpr Module vt = Module::velmar_tavrin;
  // module id      role                            w    h    bits painter
  out.bitmaps.push_back({vt, km::kDialBitmap,             "altimeter_km_dial",            114, 124, 8, km_dial});
  out.bitmaps.push_back({vt, km::kCounterStripBitmap,     "altimeter_km_counter_strip",   592, 18,  8, counter_strip});
  out.bitmaps.push_back({vt, km::kCounterWindowBitmap,    "altimeter_km_counter_window",  17,  14,  8, counter_window});
  out.bitmaps.push_back({vt, km::kNeedleBitmap,           "altimeter_km_needle",          58,  21,  8, km_needle});
  out.bitmaps.push_back({vt, metre::kBackingBitmap,       "altimeter_m_backing",          128, 128, 8, metre_backing});
  out.bitmaps.push_back({vt, metre::kOuterPointerBitmap,  "altimeter_m_outer_pointer",    128, 128, 8, outer_pointer});
  out.bitmaps.push_back({vt, metre::kInnerPointerBitmap,  "altimeter_m_inner_pointer",    128, 128, 8, inner_pointer});
  out.bitmaps.push_back({vt, metre::kFaceBitmap,          "altimeter_m_face",             128, 128, 8, metre_face});

  std::vector<double> km_marks;
  for (int i = 0; i <= 45; ++i) km_marks.push_back(i * 20.0);
  out.scales.push_back({km::kDialBitmap, kKmPivot, kKmRows, km_marks, 43.0, 46.5, km::kNeedleBitmap, km::kNeedlePivot});
  std::vector<double> outer_marks;
  std::vector<double> inner_marks;
  for (int v = 0; v <= 50; v += 5) outer_marks.push_back(v);
  for (int v = 0; v <= 500; v += 50) inner_marks.push_back(v);
  for (const auto& [rows, marks, gap] : {std::tuple{std::span<const CalRow>(kOuterRows), outer_marks, kOuterGap},
                                         std::tuple{std::span<const CalRow>(kInnerRows), inner_marks, kInnerGap}})
    out.scales.push_back({metre::kFaceBitmap, kMetrePivot, rows, marks, gap.edge_out() + 0.2,
                          gap.edge_out() + kStub - 0.3});
}

}  // namespace artgen
