// Lettering: DIN 1451 (the OpenDIN face), the engineering lettering of
// period instrument dials, loaded from the system's font file through
// FreeType with fixed rendering options so that every run draws the same.
#pragma once

#include <cairo.h>

namespace artgen {

// din: the face as drawn, for sheet captions and fine print.
// din_bold: the same face with its strokes thickened, for numerals and
// legends that must hold up white on a dark dial at 1x.
enum class Font { din, din_bold };

// Selects `font` at `size` on `cr`. Sizes are given as for a face whose
// capitals stand 0.73 em tall; DIN's stand 0.70 em, so the size is raised to
// give capitals of the same height.
void set_font(cairo_t* cr, Font font, double size);

}  // namespace artgen
