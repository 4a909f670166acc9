// "Icon Left Console", "Icon Right Console" and "Icon Engine Console": small
// grey push buttons filling their 19x19 bitmaps. Each key's face shows a
// little panel window, a title bar over a frame, with the console it opens
// lettered in it: L, R and ENG (a lone E beside the ejection handle would
// read as eject).
#include <algorithm>
#include <cstring>

#include "tools/artgen/canvas.h"
#include "gauges/controls/console_icons.h"
#include "tools/artgen/draw.h"
#include "tools/artgen/families.h"

namespace artgen {

namespace {

// A square grey key, lit from the upper left, with a dark legend.
Image button(int w, int h, const char* legend) {
  Canvas canvas(w, h);
  cairo_t* cr = canvas.cr();
  set_colour(cr, Colour{0.30, 0.30, 0.31});
  cairo_paint(cr);
  // Raised edges: light along the top and left, dark along the bottom and right.
  cairo_new_path(cr);
  cairo_move_to(cr, 0, h);
  cairo_line_to(cr, 0, 0);
  cairo_line_to(cr, w, 0);
  cairo_line_to(cr, w - 2.0, 2.0);
  cairo_line_to(cr, 2.0, 2.0);
  cairo_line_to(cr, 2.0, h - 2.0);
  cairo_close_path(cr);
  set_colour(cr, Colour{0.90, 0.90, 0.89});
  cairo_fill(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(2.0, 2.0, w - 2.0, h - 2.0);
  cairo_pattern_add_color_stop_rgb(p, 0.0, 0.78, 0.78, 0.77);
  cairo_pattern_add_color_stop_rgb(p, 1.0, 0.60, 0.60, 0.60);
  cairo_new_path(cr);
  cairo_rectangle(cr, 2.0, 2.0, w - 4.0, h - 4.0);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // The window drawn on the key: a dark title bar across its top and a fine
  // frame, and the console's letter large inside it.
  const Colour ink_dark{0.08, 0.08, 0.09};
  cairo_new_path(cr);
  cairo_rectangle(cr, 2.5, 2.5, w - 5.0, h - 5.0);
  set_colour(cr, mix(ink_dark, Colour{0.70, 0.70, 0.70}, 0.5));
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
  cairo_new_path(cr);
  cairo_rectangle(cr, 3.0, 3.0, w - 6.0, 2.5);
  set_colour(cr, ink_dark);
  cairo_fill(cr);
  // Inside the frame, under the title bar: a single letter large, a word
  // at the lettering's smallest size and narrowed to the frame's width.
  const bool word = std::strlen(legend) > 1;
  const double size = word ? 10.0 : 12.0;
  const double room = w - 7.0;
  const double narrow = std::min(1.0, room / measure(cr, legend, Font::din_bold, size).width);
  cairo_save(cr);
  cairo_translate(cr, w / 2.0, h / 2.0 + 1.5);
  cairo_scale(cr, narrow, 1.0);
  text(cr, legend, Font::din_bold, size, Point{0.0, 0.0}, ink_dark);
  cairo_restore(cr);
  return canvas.finish(Rgb{150, 150, 150});
}

namespace facts = velmar_tavrin::console_icons;

// The left and right keys carry their consoles' letters; the engine key
// spells its console out, starting with its letter.
constexpr const char* kEngineWord = "ENG";
static_assert(facts::kIcons[2].letter[0] == kEngineWord[0] && facts::kIcons[2].letter[1] == '\0');

Image left(int w, int h) { return button(w, h, facts::kIcons[0].letter); }
Image right(int w, int h) { return button(w, h, facts::kIcons[1].letter); }
Image engine(int w, int h) { return button(w, h, kEngineWord); }

}  // namespace

void add_console_icons(Catalogue& out) {
  constexpr Module vt = Module::velmar_tavrin;
  constexpr int kSize = facts::kPictureSize;
  constexpr int kLeft = facts::kIcons[0].bitmap;
  constexpr int kRight = facts::kIcons[1].bitmap;
  constexpr int kEngine = facts::kIcons[2].bitmap;
  // module id    role              w      h      bits painter
  out.bitmaps.push_back({vt, kLeft,   "console_left",   kSize, kSize, 24, left});
  out.bitmaps.push_back({vt, kRight,  "console_right",  kSize, kSize, 24, right});
  out.bitmaps.push_back({vt, kEngine, "console_engine", kSize, kSize, 24, engine});
}

}  // namespace artgen
