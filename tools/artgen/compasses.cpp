// Compasses. "Whiskey Compass": a card strip sliding behind a small window
// with a lubber line, in a round case with a knob below. "Radio Compass": a
// rose that turns behind a shaded centre disc carrying a vertical line and an
// aircraft symbol. The card's columns and the window's rows are exact.
#include <cmath>

#include "tools/artgen/canvas.h"
#include "tools/artgen/draw.h"
#include "tools/artgen/families.h"
#include "gauges/flight/radio_compass.h"
#include "gauges/flight/whiskey_compass.h"

namespace artgen {

namespace {

namespace radio = velmar_tavrin::radio_compass;
namespace whiskey = velmar_tavrin::whiskey_compass;

// --- Card layout -----------------------------------------------------------------

// Tick k (k = 0..44) marks -40 + 10k degrees and fills two columns starting
// at floor(6 + 22k/3): 7 1/3 columns per 10 degrees, 264 per turn.
constexpr int kCardTicks = 45;
constexpr int tick_column(int k) { return 6 + (22 * k) / 3; }

// Under every third tick (k = 1, 4, ..., 43), left to right.
constexpr const char* kCardLabels[] = {"33", "N", "3",  "6",  "E",  "12", "15", "S",
                                       "21", "24", "W", "30", "33", "N",  "3"};

constexpr Rgb kCardGround{34, 34, 36};
constexpr Rgb kWindowFrame{44, 44, 46};
// Light amber, so the white letters it crosses still read as letters.
constexpr Rgb kLubber{255, 208, 80};

// The rose's labels every 30 degrees, clockwise from north at +x.
constexpr const char* kRoseLabels[] = {"N", "3", "6", "E", "12", "15", "S", "21", "24", "W", "30", "33"};
constexpr double kRoseRadius = 58.0;
constexpr double kCoverRadius = 44.0;

// --- Whiskey compass ---------------------------------------------------------------

Image whiskey_case(int w, int h) {
  Canvas canvas(w, h);
  cairo_t* cr = canvas.cr();
  const Point c{58.0, 59.5};
  // The bracket the bowl is bolted to: a cast foot under the bowl, wider at
  // the base, fixed to the panel by two screws.
  cairo_new_path(cr);
  cairo_move_to(cr, c.x - 22.0, 100.0);
  cairo_line_to(cr, c.x + 22.0, 100.0);
  cairo_line_to(cr, c.x + 38.0, 133.0);
  cairo_curve_to(cr, c.x + 40.0, 137.0, c.x + 38.0, 139.5, c.x + 34.0, 139.5);
  cairo_line_to(cr, c.x - 34.0, 139.5);
  cairo_curve_to(cr, c.x - 38.0, 139.5, c.x - 40.0, 137.0, c.x - 38.0, 133.0);
  cairo_close_path(cr);
  cairo_pattern_t* foot = cairo_pattern_create_linear(c.x - 40.0, 100.0, c.x + 40.0, 139.5);
  cairo_pattern_add_color_stop_rgb(foot, 0.0, 0.36, 0.36, 0.37);
  cairo_pattern_add_color_stop_rgb(foot, 1.0, 0.13, 0.13, 0.14);
  cairo_set_source(cr, foot);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(foot);
  set_colour(cr, Colour{0.08, 0.08, 0.09});
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
  screw(cr, Point{c.x - 27.0, 132.5}, 3.2, 60.0);
  screw(cr, Point{c.x + 27.0, 132.5}, 3.2, 150.0);
  round_dial(cr, c, 57.0, Colour{0.08, 0.08, 0.09});
  // Screws on the bezel.
  for (const double a : {45.0, 135.0, 225.0, 315.0}) screw(cr, polar(c, 53.0, a), 2.6, a);
  // The card window's recess.
  cairo_new_path(cr);
  rounded_rect_path(cr, 21.0, 40.0, 76.0, 40.0, 4.0);
  set_colour(cr, Colour{0.20, 0.20, 0.22});
  cairo_fill_preserve(cr);
  set_colour(cr, Colour{0.45, 0.45, 0.47});
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
  // The card's ground, also below the card, which is shorter than the
  // window: the window shows one card, not a card over an empty band.
  cairo_new_path(cr);
  cairo_rectangle(cr, whiskey::kCardPosition.x, whiskey::kCardPosition.y, 70.0, 34.0);
  set_colour(cr, Colour{kCardGround.r / 255.0, kCardGround.g / 255.0, kCardGround.b / 255.0});
  cairo_fill(cr);
  text(cr, "COMPASS", Font::din_bold, 9.8, Point{c.x, 92.0}, Colour{0.70, 0.70, 0.68});
  return canvas.finish(Rgb{40, 40, 42});
}

Image whiskey_card(int w, int h) {
  Canvas canvas(w, h);
  cairo_t* cr = canvas.cr();
  set_colour(cr, Colour{kCardGround.r / 255.0, kCardGround.g / 255.0, kCardGround.b / 255.0});
  cairo_paint(cr);
  for (int k = 1, n = 0; k < kCardTicks; k += 3, ++n) {
    const double centre = tick_column(k) + 1.0;  // between the tick's two columns
    const bool cardinal = kCardLabels[n][1] == '\0' && kCardLabels[n][0] > '9';
    text(cr, kCardLabels[n], Font::din_bold, cardinal ? 13.5 : 10.0, Point{centre, cardinal ? 18.5 : 19.5},
         cardinal ? ink::white : Colour{0.86, 0.86, 0.82});
  }
  Image image = canvas.finish(kCardGround);
  // Ticks, crisp: every third one (the labelled tens) longer.
  for (int k = 0; k < kCardTicks; ++k) {
    const int x = tick_column(k);
    const int bottom = k % 3 == 1 ? 9 : 6;
    image.fill_rect(x, 1, x + 1, bottom, ink_rgb(ink::white));
  }
  return image;
}

// (1,1,1) throughout; a one-pixel dark frame from (1,3) to (68,30); the
// lubber line in columns 34 and 35 from row 1 to row 32, across the frame.
Image whiskey_window(int w, int h) {
  Image image(w, h, kWindow);
  image.fill_rect(1, 3, 68, 3, kWindowFrame);
  image.fill_rect(1, 30, 68, 30, kWindowFrame);
  image.fill_rect(1, 3, 1, 30, kWindowFrame);
  image.fill_rect(68, 3, 68, 30, kWindowFrame);
  image.fill_rect(34, 1, 35, 32, kLubber);
  return image;
}

// --- Radio compass -----------------------------------------------------------------

Image radio_face(int w, int h) {
  Canvas canvas(w, h);
  cairo_t* cr = canvas.cr();
  const Point c = at(radio::kPivot);
  instrument_plate(cr, w, h);
  round_dial(cr, c, kRoseRadius + 0.5 + kRoundBezelWidth, ink::face_blue);
  return canvas.finish(ink_rgb(ink::panel));
}

Image rose(int w, int h) {
  Canvas canvas(w, h);
  cairo_t* cr = canvas.cr();
  const Point c = at(radio::kRosePivot);
  face(cr, c, kRoseRadius, Colour{0.12, 0.14, 0.18});
  cairo_new_path(cr);
  cairo_arc(cr, c.x, c.y, kRoseRadius - 0.6, 0, 2 * kPi);
  set_colour(cr, Colour{0.45, 0.47, 0.50});
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  // Ticks every 5 degrees; the card mark for heading H lies H degrees
  // clockwise from north at +x.
  for (int hdg = 0; hdg < 360; hdg += 5) {
    // Short ticks, so the labels between them and the cover can be large.
    const double len = hdg % 30 == 0 ? 4.5 : hdg % 10 == 0 ? 3.5 : 2.0;
    tick(cr, c, hdg, kRoseRadius - 1.5 - len, kRoseRadius - 1.5, hdg % 30 == 0 ? 2.0 : hdg % 10 == 0 ? 1.5 : 1.1,
         ink::white);
  }
  for (int i = 0; i < 12; ++i) {
    const double a = 30.0 * i;
    const bool cardinal = i % 3 == 0;
    text_turned(cr, kRoseLabels[i], Font::din_bold, cardinal ? 10.5 : 9.8, polar(c, 47.8, a), a + 90.0,
                cardinal ? Colour{0.98, 0.80, 0.30} : ink::white);
  }
  return canvas.finish(Rgb{30, 34, 42});
}

Image radio_aircraft(int w, int h) {
  Canvas canvas(w, h);
  cairo_t* cr = canvas.cr();
  const Point c = at(radio::kPivot);
  cairo_pattern_t* p = cairo_pattern_create_radial(c.x - 12, c.y - 16, 4, c.x, c.y, kCoverRadius);
  cairo_pattern_add_color_stop_rgb(p, 0.0, 0.30, 0.33, 0.38);
  cairo_pattern_add_color_stop_rgb(p, 1.0, 0.12, 0.13, 0.16);
  fill_disc(cr, c, kCoverRadius, p, true);
  set_colour(cr, Colour{0.42, 0.44, 0.48});
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  // The vertical line from near the disc's top edge to near its bottom: an
  // arrowhead at the top, the heading it points to, and a forked tail at the
  // bottom, so its two ends cannot be mistaken.
  const double head_tip = c.y - kCoverRadius + 2.5;
  const double tail_end = c.y + kCoverRadius - 3.0;
  cairo_new_path(cr);
  cairo_rectangle(cr, c.x - 1.0, head_tip + 6.0, 2.0, tail_end - head_tip - 6.0);
  cairo_move_to(cr, c.x, head_tip);
  cairo_line_to(cr, c.x + 4.5, head_tip + 9.0);
  cairo_line_to(cr, c.x - 4.5, head_tip + 9.0);
  cairo_close_path(cr);
  set_colour(cr, ink::white);
  cairo_fill(cr);
  for (const double side : {-1.0, 1.0}) {
    cairo_new_path(cr);
    cairo_move_to(cr, c.x, tail_end - 7.0);
    cairo_line_to(cr, c.x + side * 4.5, tail_end);
    cairo_move_to(cr, c.x, tail_end - 11.0);
    cairo_line_to(cr, c.x + side * 4.5, tail_end - 4.0);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  }
  // The aircraft: fuselage, wings and tailplane, seen from above, nose up.
  cairo_new_path(cr);
  rounded_rect_path(cr, c.x - 2.5, c.y - 13.0, 5.0, 27.0, 2.5);
  rounded_rect_path(cr, c.x - 16.0, c.y - 4.0, 32.0, 5.0, 2.0);
  rounded_rect_path(cr, c.x - 7.0, c.y + 9.0, 14.0, 3.5, 1.5);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  set_colour(cr, ink::white);
  cairo_fill(cr);
  return canvas.finish(Rgb{30, 33, 40});
}

}  // namespace

void add_compasses(Catalogue& out) {
  constexpr Module vt = Module::velmar_tavrin;
  // module id      role                      w    h    bits painter
  out.bitmaps.push_back({vt, radio::kFaceBitmap,       "radio_compass_face",     128, 128, 8,  radio_face});
  out.bitmaps.push_back({vt, radio::kRoseBitmap,       "radio_compass_rose",     128, 128, 24, rose});
  out.bitmaps.push_back({vt, radio::kAircraftBitmap,   "radio_compass_aircraft", 128, 128, 8,  radio_aircraft});
  out.bitmaps.push_back({vt, whiskey::kCaseBitmap,     "whiskey_case",           115, 143, 8,  whiskey_case});
  out.bitmaps.push_back({vt, whiskey::kCardBitmap,     "whiskey_card",           336, 26,  8,  whiskey_card});
  out.bitmaps.push_back({vt, whiskey::kWindowBitmap,   "whiskey_window",         70,  34,  8,  whiskey_window});
}

}  // namespace artgen
