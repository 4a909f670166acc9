// "Ammo Counter": five columns of seven little windows under lamp glasses,
// behind which red bars rise on three sliding strips (the outer pair of
// columns, the inner pair, the centre column) over a uniform very dark
// ground. The strips' bars and the overlay's windows are laid out to the
// pixel from the tables below; the windows of the strips are all (1,1,1).
//
// The outer guns' rounds fill columns 1, 3 and 5 and the inner guns' columns
// 2 and 4, each column to its own height when the guns are full (the outer
// columns five windows, the centre one two and a bit, the inner ones all
// seven). So the overlay names each column's guns above it and marks, at the
// side of each column, the height its bar stands at with full guns.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "tools/artgen/canvas.h"
#include "tools/artgen/draw.h"
#include "gauges/engine/ammo_counter.h"
#include "tools/artgen/families.h"
#include "tools/artgen/parts.h"

namespace artgen {

namespace {

// --- Layout ----------------------------------------------------------------------

constexpr Rgb kGround{8, 8, 8};

// The widest a column's lettering stands: its pitch less a gap of five pixels.
constexpr double kLabelWidth = 20.5;

struct Span {
  int x0;  // first column, inclusive
  int x1;  // last column, inclusive
};

// The overlay's windows, gauge columns, left to right.
constexpr Span kWindowColumns[] = {{6, 19}, {32, 45}, {57, 71}, {83, 96}, {108, 122}};

// Seven windows per column from row 23 to row 124: 12 rows each, 3 between.
constexpr int kFirstWindowRow = 23;
constexpr int kWindowRows = 12;
constexpr int kWindowPitch = 15;
constexpr int kWindowsPerColumn = 7;

// The strips' bars, strip columns; the first row of red.
struct StripBars {
  int top;
  Span bars[2];
  int count;
};

//                              top  bars                    count
constexpr StripBars kOuter{107, {{0, 16}, {103, 119}},   2};
constexpr StripBars kInner{107, {{0, 17}, {52, 68}},     2};
constexpr StripBars kCentre{108, {{0, 16}, {0, 0}},      1};

// The strips and their windows, in rows.
constexpr int kStripHeight = 210;
constexpr int kStripWindowHeight = 102;

namespace facts = velmar_tavrin::ammo_counter;

// The gauge row where a strip's bar tops out at `value`: the host slides a
// strip by (strip height - window height) / range rows per unit, rounded to
// whole rows, when that comes to under a row per unit, as here.
int bar_top_row(const StripBars& bars, PIXPOINT strip_at, double value) {
  const double pitch = (kStripHeight - kStripWindowHeight) / (facts::kStripMaximum - facts::kStripMinimum);
  const int shift = static_cast<int>(std::lround((value - facts::kStripMinimum) * pitch));
  return strip_at.y + bars.top - shift;
}

// What each column shows: whose rounds, and where its bar stands when full.
struct ColumnMeaning {
  const char* guns;
  const StripBars* bars;
  PIXPOINT strip_at;
  double full;
};
const ColumnMeaning kMeanings[] = {
    {"OUTER", &kOuter,  facts::kOuterStripPosition,  facts::kOuterMaximum},
    {"INNER", &kInner,  facts::kInnerStripPosition,  facts::kInnerMaximum},
    {"OUTER", &kCentre, facts::kCentreStripPosition, facts::kCentreMaximum},
    {"INNER", &kInner,  facts::kInnerStripPosition,  facts::kInnerMaximum},
    {"OUTER", &kOuter,  facts::kOuterStripPosition,  facts::kOuterMaximum},
};

// --- Pictures --------------------------------------------------------------------

Image background(int w, int h) { return Image(w, h, kGround); }

Image window(int w, int h) { return Image(w, h, kWindow); }

// Red bars from their top row to the bottom, lit from the left, with the top
// corners bevelled; everything else transparent.
Image strip(int w, int h, const StripBars& s) {
  constexpr int kBevel = 3;
  Image image(w, h);
  for (int b = 0; b < s.count; ++b) {
    const Span bar = s.bars[b];
    const double width = bar.x1 - bar.x0;
    for (int y = s.top; y < h; ++y) {
      const int inset = std::max(0, kBevel - (y - s.top));
      for (int x = bar.x0 + inset; x <= bar.x1 - inset; ++x) {
        const double t = (x - bar.x0) / width;  // 0 at the left edge, 1 at the right
        // A rounded bar: a highlight a third of the way across, dark at the right.
        const double light = 1.0 - 1.6 * (t - 0.3) * (t - 0.3) - (t > 0.85 ? 0.25 : 0.0);
        const bool facet = y - s.top < kBevel + 2;
        const double boost = facet ? 0.25 : 0.0;
        auto channel = [](double v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0)); };
        image.at(x, y) = Rgb{channel((150.0 + 100.0 * light) * (1.0 + boost)),
                             channel((18.0 + 40.0 * light * light) * (1.0 + 2.0 * boost)),
                             channel((14.0 + 30.0 * light * light) * (1.0 + 2.0 * boost))};
      }
    }
  }
  return image;
}

Image outer_strip(int w, int h) { return strip(w, h, kOuter); }
Image inner_strip(int w, int h) { return strip(w, h, kInner); }
Image centre_strip(int w, int h) { return strip(w, h, kCentre); }

// The panel: a frame for each column with its guns lettered above it (the
// words narrowed to the column's pitch) and the shared lamp glass under the
// lettering; the windows are cut out to the pixel, then the full marks are
// laid on the frames beside them. The windows reach to within six pixels of
// every edge, so the plate has no room for corner screws.
Image overlay(int w, int h) {
  Canvas canvas(w, h);
  cairo_t* cr = canvas.cr();
  case_plate(cr, 0, 0, w, h, 0.0);
  for (std::size_t i = 0; i < std::size(kWindowColumns); ++i) {
    const Span& col = kWindowColumns[i];
    const double cx = (col.x0 + col.x1 + 1) / 2.0;
    cairo_new_path(cr);
    rounded_rect_path(cr, col.x0 - 3.5, 19.5, col.x1 - col.x0 + 8.0, 108.0, 3.0);
    set_colour(cr, ink::metal_dark);
    cairo_fill_preserve(cr);
    set_colour(cr, mix(ink::metal_light, ink::metal_dark, 0.5));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    const double narrowed = std::min(1.0, kLabelWidth / measure(cr, kMeanings[i].guns, Font::din_bold, kPlateLabelSize).width);
    cairo_save(cr);
    cairo_translate(cr, cx, 5.5);
    cairo_scale(cr, narrowed, 1.0);
    plate_label(cr, kMeanings[i].guns, Point{0.0, 0.0});
    cairo_restore(cr);
    lamp(cr, Point{cx, 14.5}, 4.6, Colour{0.95, 0.45, 0.10}, false);
  }
  Image image = canvas.finish(ink_rgb(ink::panel));
  const Rgb rim{20, 20, 22};
  for (const Span& col : kWindowColumns) {
    for (int k = 0; k < kWindowsPerColumn; ++k) {
      const int y0 = kFirstWindowRow + k * kWindowPitch;
      image.fill_rect(col.x0 - 1, y0 - 1, col.x1 + 1, y0 + kWindowRows, rim);
      image.fill_rect(col.x0, y0, col.x1, y0 + kWindowRows - 1, kTransparent);
    }
  }
  // The full marks: a yellow pointer on the frame at each side of a column,
  // its point on the row where the bar tops out with full guns (the window's
  // top where the bar then fills the column), and a yellow line along the
  // window's rim between them.
  const Rgb mark = ink_rgb(ink::yellow);
  for (std::size_t i = 0; i < std::size(kWindowColumns); ++i) {
    const Span& col = kWindowColumns[i];
    const ColumnMeaning& m = kMeanings[i];
    const int row = std::max(kFirstWindowRow, bar_top_row(*m.bars, m.strip_at, m.full));
    for (int d = 0; d <= 2; ++d) {
      image.fill_rect(col.x0 - 4 + d, row - 2 + d, col.x0 - 4 + d, row + 2 - d, mark);
      image.fill_rect(col.x1 + 4 - d, row - 2 + d, col.x1 + 4 - d, row + 2 - d, mark);
    }
    if (image.at(col.x0, row - 1) == rim) image.fill_rect(col.x0, row - 1, col.x1, row - 1, mark);
  }
  return image;
}

}  // namespace

void add_ammo_counter(Catalogue& out) {
  constexpr Module vt = Module::velmar_tavrin;
  using namespace velmar_tavrin::ammo_counter;
  constexpr int kStrip = kStripHeight;
  constexpr int kWin = kStripWindowHeight;
  // module id                                 role                  w    h    bits painter
  out.bitmaps.push_back({vt, kBackgroundBitmap,                 "ammo_background",    128, 128, 8, background});
  out.bitmaps.push_back({vt, kOuterStripBitmap,                 "ammo_outer_strip",   120, kStrip, 8, outer_strip});
  out.bitmaps.push_back({vt, window_bitmap(kOuterStripBitmap),  "ammo_outer_window",  120, kWin, 8, window});
  out.bitmaps.push_back({vt, kInnerStripBitmap,                 "ammo_inner_strip",   69,  kStrip, 8, inner_strip});
  out.bitmaps.push_back({vt, window_bitmap(kInnerStripBitmap),  "ammo_inner_window",  69,  kWin, 8, window});
  out.bitmaps.push_back({vt, kCentreStripBitmap,                "ammo_centre_strip",  17,  kStrip, 8, centre_strip});
  out.bitmaps.push_back({vt, window_bitmap(kCentreStripBitmap), "ammo_centre_window", 17,  kWin, 8, window});
  out.bitmaps.push_back({vt, kOverlayBitmap,                    "ammo_overlay",       128, 128, 8, overlay});
}

}  // namespace artgen
