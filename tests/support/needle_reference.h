// A needle drawn the way the renderer drew it before it turned needles
// itself: cairo turning the picture, with its bilinear filter, which pixman
// does on its general affine path. Tests hold the renderer's needles to it,
// and the needle benchmark times it beside them. Also: every needle of a
// module, for both.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <string>
#include <vector>

#include "frame/gauge_records.h"
#include "host/panel_host.h"
#include "host/record_check.h"
#include "host/render/canvas.h"

namespace test_support {

// `picture` (a needle's) turned by `turn` radians, clockwise on screen,
// about its pivot offset, which lands on the needle's position, painted on
// `context` in the gauge's pixel space.
void paint_needle_reference(cairo_t* context, const ELEMENT_NEEDLE& needle, const panelhost::render::Image& picture,
                            double turn);

// A needle of an installed gauge.
struct ModuleNeedle {
  std::string gauge;  // the gauge's name
  std::size_t index;  // the element's place among the gauge's elements
  panelhost::ElementNode node;
  PIXSIZE size;  // the gauge's
};

// Every needle of every gauge of `module`, each gauge installed on `host`.
std::vector<ModuleNeedle> module_needles(panelhost::PanelHost& host, panelhost::ModuleLibrary& module);

}  // namespace test_support
