// "Engine Controls" (module quadrant): a cast quadrant with three pairs of
// lever slots, and the six lever knobs that slide up and down them. The
// pairs are told apart by bakelite knob colour and by their legends: the
// throttles (black), the propeller pitch (blue) and the mixture (red) from
// the left. Each pair has a ladder of tenths of travel between its two grips,
// whose index lines meet it at every tenth of the lever's value; the
// forward-end words and the names stand across the channels' tops and feet,
// beyond the grips' travel.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "tools/artgen/canvas.h"
#include "tools/artgen/draw.h"
#include "quadrant/engine_controls.h"
#include "tools/artgen/families.h"

namespace artgen {

namespace {

// --- Layout ------------------------------------------------------------------

using quadrant::kColumnHeight;
using quadrant::kLeverMaximum;

struct Pair {
  Colour knob;
  const char* name;  // below the pair
  const char* top;   // at the forward end of the travel
};

//                           knob colour            name        forward end
constexpr Pair kPairs[] = {
    {{0.20, 0.20, 0.21}, "THROTTLE", "OPEN"},
    {{0.13, 0.20, 0.40}, "PITCH",    "FINE"},
    {{0.50, 0.11, 0.09}, "MIXTURE",  "RICH"},
};

// Every grip is the same size, whatever its bitmap's width, so that the two
// knobs of a pair look alike; it stands centred in its column. Grips are
// squat: the short knobs travel all but 40 rows of the gauge, and those rows
// hold the forward-end word above the travel, the pair's name below it and
// the grip itself.
constexpr double kGripWidth = 15.0;
constexpr int kGripHeight = 13;
constexpr int kIndexRow = kGripHeight / 2;  // within the grip: its middle row

// The grip's top row within a knob bitmap. The knobs' tops reach row 0 (tall)
// and row 1 (short) at full forward; the grips stand low enough in their
// bitmaps to stay below the forward-end words, with the tall knobs' grips 5
// rows lower than the short knobs', so that at any value the grips of all six
// stand within about 4 pixels of each other (their travels differ, and so
// that much they must).
constexpr int kShortGripTop = 13;
constexpr int kTallGripTop = kShortGripTop + 5;

// The lettering: the forward-end word's ink and the name's ink stand in
// these rows, clear of every grip at either end of its travel.
constexpr double kWordMiddle = 8.5;
constexpr double kNameMiddle = 202.5;
constexpr double kLegendSize = 10.0;

// The knob bitmaps' widths, in kLevers order.
constexpr int kKnobWidths[] = {20, 22, 26, 24, 22, 19};
static_assert(std::size(kKnobWidths) == std::size(quadrant::kLevers));

// A grip's left edge on the gauge: centred in its bitmap, on the same pixel
// phase in every width, so that every grip comes out the same pixels wide.
double grip_left(int bitmap_width) { return std::floor(bitmap_width / 2.0 - kGripWidth / 2.0) + 0.5; }

bool tall(const quadrant::Lever& lever) { return lever.scale == quadrant::kTallKnobScale; }

int grip_top(const quadrant::Lever& lever) { return tall(lever) ? kTallGripTop : kShortGripTop; }

// The gauge row of a lever's grip index line at `value`, where the host draws
// the knob: its rest position moved by value x scale, rounded.
int index_row(const quadrant::Lever& lever, double value) {
  return lever.knob.y + static_cast<int>(std::round(value * lever.scale)) + grip_top(lever) + kIndexRow;
}

// Each pair's ladder stands in the strip between its two grips, which
// neither knob covers, so both grips' index lines run on into its ticks.
double ladder_middle(int pair) {
  const quadrant::Lever& l = quadrant::kLevers[pair];
  const quadrant::Lever& r = quadrant::kLevers[pair + 3];
  return (l.knob.x + grip_left(kKnobWidths[pair]) + kGripWidth + r.knob.x + grip_left(kKnobWidths[pair + 3])) / 2.0;
}

// --- Pictures ----------------------------------------------------------------

Image background(int w, int h) {
  Canvas canvas(w, h);
  cairo_t* cr = canvas.cr();
  case_plate(cr, 0, 0, w, h, 3.0, Colour{0.20, 0.21, 0.22});
  // Each pair sits in a recessed channel, its forward-end word at the top
  // and its name at the bottom.
  for (int pair = 0; pair < 3; ++pair) {
    const quadrant::Lever& l = quadrant::kLevers[pair];
    const quadrant::Lever& r = quadrant::kLevers[pair + 3];
    const double x0 = l.column_x + 1.0;
    const double x1 = r.column_x + r.column_width - 1.0;
    cairo_new_path(cr);
    rounded_rect_path(cr, x0, 3.0, x1 - x0, kColumnHeight - 6.0, 4.0);
    set_colour(cr, Colour{0.13, 0.135, 0.14});
    cairo_fill_preserve(cr);
    set_colour(cr, Colour{0.32, 0.33, 0.34});
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
  }
  // The slots the levers run in, one down the middle of each column.
  for (const quadrant::Lever& lever : quadrant::kLevers) {
    const double cx = lever.column_x + lever.column_width / 2.0;
    cairo_new_path(cr);
    rounded_rect_path(cr, cx - 2.5, 14.0, 5.0, kColumnHeight - 28.0, 2.5);
    set_colour(cr, Colour{0.035, 0.035, 0.04});
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, cx + 2.5, 16.0);
    cairo_line_to(cr, cx + 2.5, kColumnHeight - 16.0);
    set_colour(cr, Colour{0.36, 0.37, 0.38});
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
  }
  for (int pair = 0; pair < 3; ++pair) {
    const quadrant::Lever& l = quadrant::kLevers[pair];
    const quadrant::Lever& r = quadrant::kLevers[pair + 3];
    const double cx = (l.column_x + r.column_x + r.column_width) / 2.0;
    const Colour legend{0.90, 0.88, 0.80};
    // As large as the channel allows, with a pixel and a half either side.
    const double room = r.column_x + r.column_width - l.column_x - 5.0;
    auto fitted = [&](const char* s) {
      return std::min(kLegendSize, kLegendSize * room / measure(cr, s, Font::din_bold, kLegendSize).width);
    };
    // The forward end's word across the channel's top, above the highest
    // reach of the grips, and the pair's name across its foot, below their
    // lowest: no knob ever covers either.
    text(cr, kPairs[pair].top, Font::din_bold, fitted(kPairs[pair].top), Point{cx, kWordMiddle}, legend);
    text(cr, kPairs[pair].name, Font::din_bold, fitted(kPairs[pair].name), Point{cx, kNameMiddle}, legend);
    // The ladder: a tick at every tenth of travel on the rows of the grips'
    // index lines, the ends and the half longer, centred between the grips.
    const double mid = ladder_middle(pair);
    for (int i = 0; i <= 10; ++i) {
      const double y = index_row(l, kLeverMaximum * i / 10.0) + 0.5;
      const double half = i % 5 == 0 ? 2.5 : 1.5;
      cairo_new_path(cr);
      cairo_move_to(cr, std::round(mid - half), y);
      cairo_line_to(cr, std::round(mid - half) + 2.0 * half, y);
      set_colour(cr, ink::white);
      cairo_set_line_width(cr, 1.0);
      cairo_stroke(cr);
    }
  }
  return canvas.finish(Rgb{40, 42, 44});
}
// A lever knob seen from the front: a bakelite grip, lit from the upper
// left, with finger grooves and a pale index line across its middle. The
// bitmap is transparent round the grip: the slot shows above and below it.
Image knob(const quadrant::Lever& lever, int w, int h) {
  Canvas canvas(w, h);
  cairo_t* cr = canvas.cr();
  const Colour colour = kPairs[lever.pair - 1].knob;
  // Centred in the bitmap, on the same pixel phase in every width, so that
  // every grip comes out the same pixels wide.
  const double x0 = grip_left(w);
  const double top = grip_top(lever);
  cairo_new_path(cr);
  rounded_rect_path(cr, x0, top + 0.5, kGripWidth, kGripHeight - 1.0, 4.0);
  cairo_pattern_t* p = cairo_pattern_create_linear(x0, top, x0 + kGripWidth, top + kGripHeight);
  const Colour lit = mix(colour, Colour{1, 1, 1}, 0.30);
  const Colour dark = mix(colour, ink::shadow, 0.55);
  cairo_pattern_add_color_stop_rgb(p, 0.0, lit.r, lit.g, lit.b);
  cairo_pattern_add_color_stop_rgb(p, 0.45, colour.r, colour.g, colour.b);
  cairo_pattern_add_color_stop_rgb(p, 1.0, dark.r, dark.g, dark.b);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  set_colour(cr, mix(colour, ink::shadow, 0.75));
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
  // A highlight along the upper left edge: polished bakelite.
  cairo_new_path(cr);
  cairo_move_to(cr, x0 + 2.5, top + kGripHeight - 4.0);
  cairo_line_to(cr, x0 + 2.5, top + 4.0);
  cairo_curve_to(cr, x0 + 2.5, top + 2.5, x0 + 3.5, top + 2.0, x0 + 5.5, top + 2.0);
  set_colour(cr, Colour{1, 1, 1}, 0.35);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
  // Finger grooves above and below the index line.
  const double mid = top + kIndexRow + 0.5;
  for (const double y : {mid - 4.0, mid - 2.0, mid + 2.0, mid + 4.0}) {
    cairo_new_path(cr);
    cairo_move_to(cr, x0 + 3.0, y);
    cairo_line_to(cr, x0 + kGripWidth - 3.0, y);
    set_colour(cr, mix(colour, ink::shadow, 0.70));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
  }
  cairo_new_path(cr);
  cairo_move_to(cr, x0 + 1.0, mid);
  cairo_line_to(cr, x0 + kGripWidth - 1.0, mid);
  set_colour(cr, Colour{0.92, 0.90, 0.82});
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
  return canvas.finish(Rgb{34, 35, 36});
}

template <int kLever>
Image knob_of(int w, int h) {
  return knob(quadrant::kLevers[kLever], w, h);
}

}  // namespace

void add_quadrant(Catalogue& out) {
  constexpr Module qd = Module::quadrant;
  static_assert(std::size(quadrant::kLevers) == 6);
  // Sliders in child-list order: left levers of the three pairs, then the right ones.
  // module id                                 role          w    h              bits painter
  out.bitmaps.push_back({qd, quadrant::kBackgroundBitmap,       "background", 157, kColumnHeight, 8, background});
  out.bitmaps.push_back({qd, quadrant::kLevers[0].knob_bitmap,  "knob_1",     kKnobWidths[0], 48,            8, knob_of<0>});
  out.bitmaps.push_back({qd, quadrant::kLevers[1].knob_bitmap,  "knob_2",     kKnobWidths[1], 39,            8, knob_of<1>});
  out.bitmaps.push_back({qd, quadrant::kLevers[2].knob_bitmap,  "knob_3",     kKnobWidths[2], 48,            8, knob_of<2>});
  out.bitmaps.push_back({qd, quadrant::kLevers[3].knob_bitmap,  "knob_4",     kKnobWidths[3], 48,            8, knob_of<3>});
  out.bitmaps.push_back({qd, quadrant::kLevers[4].knob_bitmap,  "knob_5",     kKnobWidths[4], 39,            8, knob_of<4>});
  out.bitmaps.push_back({qd, quadrant::kLevers[5].knob_bitmap,  "knob_6",     kKnobWidths[5], 48,            8, knob_of<5>});
}

}  // namespace artgen
