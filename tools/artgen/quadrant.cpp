// "Engine Controls" (module quadrant): a cast quadrant with three pairs of
// lever slots, and the six lever knobs that slide up and down them. The
// pairs are told apart by bakelite knob colour and by their legends: the
// throttles (black), the propeller pitch (blue) and the mixture (red) from
// the left. Each pair has a ladder of tenths of travel that its grips' index
// lines meet at every tenth of the lever's value.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "canvas.h"
#include "draw.h"
#include "engine_controls.h"
#include "families.h"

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

// Every grip is the same width, whatever its bitmap's width, so that the two
// knobs of a pair look alike; it stands centred in its column.
constexpr double kGripWidth = 15.0;
constexpr double kGripHeight = 22.0;

// The grip's top within a knob bitmap: the tall knobs' grips stand lower in
// their bitmaps than the short knobs', so that at any value the grips of all
// six stand within about 4 pixels of each other (their travels differ).
constexpr double kTallGripTop = 5.0;
constexpr double kShortGripTop = 0.0;
// The stub of the lever below the grip; the rest of it is in the slot.
constexpr double kStub = 5.0;

// The knob bitmaps' widths, in kLevers order.
constexpr int kKnobWidths[] = {20, 22, 26, 24, 22, 19};
static_assert(std::size(kKnobWidths) == std::size(quadrant::kLevers));

// A grip's left edge on the gauge: centred in its bitmap, on the same pixel
// phase in every width, so that every grip comes out the same pixels wide.
double grip_left(int bitmap_width) { return std::floor(bitmap_width / 2.0 - kGripWidth / 2.0) + 0.5; }

bool tall(const quadrant::Lever& lever) { return lever.scale == quadrant::kTallKnobScale; }

double grip_top(const quadrant::Lever& lever) { return tall(lever) ? kTallGripTop : kShortGripTop; }

// The gauge row of a lever's grip index line (the grip's middle) at `value`,
// where the host draws the knob: its rest position moved by value x scale.
double index_row(const quadrant::Lever& lever, double value) {
  return lever.knob.y + grip_top(lever) + kGripHeight / 2.0 + value * lever.scale;
}

// The ladders stand in the gaps between the pairs; each gap carries the
// ladder of the pair on its left on its left half and of the pair on its
// right on its right half. The first pair's ladder is on its left half of
// the first gap only.
struct Ladder {
  int lever;     // index into quadrant::kLevers of a lever of the pair
  double x0;     // tick span
  double x1;
};

constexpr Ladder kLadders[] = {
    {0, 44.5, 49.5},   // throttles, left of the first gap
    {1, 50.0, 55.0},   // pitch, right of it
    {4, 100.5, 105.5}, // pitch again, left of the second gap
    {2, 106.5, 111.5}, // mixture, right of it
};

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
      constexpr double kLargest = 9.5;
      return std::min(kLargest, kLargest * room / measure(cr, s, Font::din_bold, kLargest).width);
    };
    // The forward end's word stands on end at the top, in the strip between
    // the pair's two grips that neither knob ever covers.
    const double between = (l.knob.x + grip_left(kKnobWidths[pair]) + kGripWidth + r.knob.x +
                            grip_left(kKnobWidths[pair + 3])) / 2.0;
    text_turned(cr, kPairs[pair].top, Font::din_bold, 9.8, Point{between, 16.0}, -90.0, legend);
    text(cr, kPairs[pair].name, Font::din_bold, fitted(kPairs[pair].name), Point{cx, kColumnHeight - 7.5},
         legend);
  }
  // The ladders: a tick at every tenth of travel, the halves longer, each
  // reaching out from the side of its own pair.
  for (const Ladder& ladder : kLadders) {
    const quadrant::Lever& lever = quadrant::kLevers[ladder.lever];
    const bool pair_on_right = lever.column_x > ladder.x1;
    for (int i = 0; i <= 10; ++i) {
      const double y = std::round(index_row(lever, kLeverMaximum * i / 10.0)) + 0.5;
      const double len = (ladder.x1 - ladder.x0) * (i % 5 == 0 ? 1.0 : 0.6);
      const double from = pair_on_right ? ladder.x1 - len : ladder.x0;
      cairo_new_path(cr);
      cairo_move_to(cr, from, y);
      cairo_line_to(cr, from + len, y);
      set_colour(cr, ink::white);
      cairo_set_line_width(cr, 1.0);
      cairo_stroke(cr);
    }
  }
  return canvas.finish(Rgb{40, 42, 44});
}
// A lever knob seen from the front: a bakelite grip, lit from the upper
// left, with finger grooves and a pale index line across its middle, on a
// short stub of the lever's chromed shaft.
Image knob(const quadrant::Lever& lever, int w, int h) {
  Canvas canvas(w, h);
  cairo_t* cr = canvas.cr();
  const Colour colour = kPairs[lever.pair - 1].knob;
  // Centred in the bitmap, on the same pixel phase in every width, so that
  // every grip comes out the same pixels wide.
  const double x0 = grip_left(w);
  const double cx = x0 + kGripWidth / 2.0;
  const double top = grip_top(lever);
  // The shaft's stub.
  cairo_new_path(cr);
  cairo_rectangle(cr, cx - 2.0, top + kGripHeight - 2.0, 4.0, kStub + 2.0);
  cairo_pattern_t* p = cairo_pattern_create_linear(cx - 2.0, 0, cx + 2.0, 0);
  cairo_pattern_add_color_stop_rgb(p, 0.0, 0.80, 0.80, 0.80);
  cairo_pattern_add_color_stop_rgb(p, 1.0, 0.30, 0.30, 0.32);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // The grip.
  cairo_new_path(cr);
  rounded_rect_path(cr, x0, top + 0.5, kGripWidth, kGripHeight, 5.0);
  p = cairo_pattern_create_linear(x0, top, x0 + kGripWidth, top + kGripHeight);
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
  cairo_move_to(cr, x0 + 2.5, top + kGripHeight - 5.0);
  cairo_line_to(cr, x0 + 2.5, top + 5.0);
  cairo_curve_to(cr, x0 + 2.5, top + 2.5, x0 + 4.0, top + 2.0, x0 + 6.0, top + 2.0);
  set_colour(cr, Colour{1, 1, 1}, 0.35);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
  // Finger grooves above and below the index line.
  const double mid = top + 0.5 + kGripHeight / 2.0;
  for (const double y : {mid - 6.0, mid - 3.5, mid + 3.5, mid + 6.0}) {
    cairo_new_path(cr);
    cairo_move_to(cr, x0 + 3.0, y);
    cairo_line_to(cr, x0 + kGripWidth - 3.0, y);
    set_colour(cr, mix(colour, ink::shadow, 0.70));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
  }
  cairo_new_path(cr);
  cairo_move_to(cr, x0 + 1.0, std::floor(mid) + 0.5);
  cairo_line_to(cr, x0 + kGripWidth - 1.0, std::floor(mid) + 0.5);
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
