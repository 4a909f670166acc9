/*
 * Gives cairo the DIN face loaded from one font file through FreeType, creating each of the two
 * faces on first use and keeping it for the program's life. set_font is the entry point; its first
 * call starts FreeType through the function-local static, and load failures throw
 * std::runtime_error.
 */
#include "tools/artgen/fonts.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <stdexcept>
#include <string>

namespace artgen {

namespace {

#ifndef ARTGEN_FONT_FILE
// A build may define ARTGEN_FONT_FILE to point at another copy of the face.
#define ARTGEN_FONT_FILE "/usr/share/fonts/truetype/opendin/OSP-DIN.ttf"
#endif

// Capital height per em: the sizes the painters give are meant for 0.73.
constexpr double kCapScale = 0.73 / 0.70;

// The faces live as long as the program: cairo keeps referring to them.
class Faces {
 public:
  Faces() {
    if (FT_Init_FreeType(&library_) != 0) throw std::runtime_error("cannot start FreeType");
  }
  cairo_font_face_t* get(Font font) {
    // The enum value indexes faces_, so its size of 2 must match Font's member count.
    auto& slot = faces_[static_cast<std::size_t>(font)];
    if (slot == nullptr) {
      FT_Face face = nullptr;
      if (FT_New_Face(library_, ARTGEN_FONT_FILE, 0, &face) != 0)
        throw std::runtime_error(std::string("cannot load font ") + ARTGEN_FONT_FILE);
      slot = cairo_ft_font_face_create_for_ft_face(face, 0);
      if (font == Font::din_bold) cairo_ft_font_face_set_synthesize(slot, CAIRO_FT_SYNTHESIZE_BOLD);
    }
    return slot;
  }

 private:
  FT_Library library_ = nullptr;
  std::array<cairo_font_face_t*, 2> faces_{};
};

Faces& faces() {
  static Faces instance;
  return instance;
}

}  // namespace

void set_font(cairo_t* cr, Font font, double size) {
  cairo_set_font_face(cr, faces().get(font));
  // For example, size 14 becomes 14 × 0.73 / 0.70, about 14.6.
  cairo_set_font_size(cr, size * kCapScale);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  // With hinting and metric hinting off, glyph outlines and advances are not snapped to the pixel
  // grid.
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
}

}  // namespace artgen
