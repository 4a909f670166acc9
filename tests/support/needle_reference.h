// A needle drawn the way the renderer drew it before it turned needles
// itself: cairo turning the picture, with its bilinear filter, which pixman
// does on its general affine path. Tests hold the renderer's needles to it,
// and the needle benchmark times it beside them.
#pragma once

#include <cairo.h>

#include "host/render/canvas.h"
#include "frame/gauge_records.h"

namespace test_support {

// `picture` (a needle's) turned by `turn` radians, clockwise on screen,
// about its pivot offset, which lands on the needle's position, painted on
// `context` in the gauge's pixel space.
void paint_needle_reference(cairo_t* context, const ELEMENT_NEEDLE& needle, const panelhost::render::Image& picture,
                            double turn);

}  // namespace test_support
