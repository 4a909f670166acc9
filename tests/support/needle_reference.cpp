#include "tests/support/needle_reference.h"

namespace test_support {

void paint_needle_reference(cairo_t* context, const ELEMENT_NEEDLE& needle, const panelhost::render::Image& picture,
                            double turn) {
  const ELEMENT_HEADER& element = needle.header;
  cairo_save(context);
  cairo_translate(context, element.position.x, element.position.y);
  cairo_rotate(context, turn);
  cairo_set_source_surface(context, picture.surface(), -element.pivot_offset.x, -element.pivot_offset.y);
  cairo_pattern_set_filter(cairo_get_source(context), CAIRO_FILTER_BILINEAR);
  cairo_paint(context);
  cairo_restore(context);
}

}  // namespace test_support
