/*
 * Provides a reference drawing of a needle and a way to gather every needle of a module.
 * paint_needle_reference moves the origin to the needle's position, turns by the given angle and
 * samples the picture bilinearly; save and restore keep the caller's transform. module_needles
 * installs each gauge of the checked gauge table and keeps each of its needle elements, with its
 * index and the gauge's rendered size.
 */
#include "tests/support/needle_reference.h"

#include "host/render/gauge_renderer.h"

namespace test_support {

void paint_needle_reference(cairo_t* context, const ELEMENT_NEEDLE& needle, const panelhost::render::Image& picture,
                            double turn) {
  const ELEMENT_HEADER& element = needle.header;
  cairo_save(context);
  cairo_translate(context, element.position.x, element.position.y);
  cairo_rotate(context, turn);
  // Offsetting the source by minus the pivot offset puts the pivot on the turned origin, so the
  // turn happens about the pivot.
  cairo_set_source_surface(context, picture.surface(), -element.pivot_offset.x, -element.pivot_offset.y);
  cairo_pattern_set_filter(cairo_get_source(context), CAIRO_FILTER_BILINEAR);
  cairo_paint(context);
  cairo_restore(context);
}

std::vector<ModuleNeedle> module_needles(panelhost::PanelHost& host, panelhost::ModuleLibrary& module) {
  std::vector<ModuleNeedle> found;
  const std::vector<GAUGEHDR*> table = panelhost::check_gauge_table(module);
  for (std::size_t i = 0; i < table.size(); ++i) {
    const std::string name = panelhost::check_gauge_name(module, table[i], i);
    panelhost::GaugeInstance& gauge = host.install(module, name);
    const PIXSIZE size = panelhost::render::GaugeRenderer::for_gauge(gauge).size();
    for (std::size_t e = 0; e < gauge.elements().size(); ++e) {
      const panelhost::ElementNode& node = gauge.elements()[e];
      if (node.element->kind == ELEMENT_KIND_NEEDLE) found.push_back({name, e, node, size});
    }
  }
  return found;
}

}  // namespace test_support
