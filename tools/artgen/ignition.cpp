// "Engine0 Ignition" and "Engine1 Ignition": a plain dark strip, and four
// pictures of the two ignition toggle switches (first at the left, second in
// the middle, each up or down) with the red starter button at the right.
// Engine 1 carries the same five pictures as engine 0.
#include "canvas.h"
#include "controls/ignition.h"
#include "draw.h"
#include "families.h"
#include "parts.h"

namespace artgen {

namespace {

// --- Layout ----------------------------------------------------------------------

namespace facts = velmar_tavrin::ignition;

// The three click areas, across the strip's full height.
constexpr Square square(const facts::ClickArea& area) { return {area.x, area.y, area.width}; }
constexpr Square kFirstSwitch = square(facts::kFirstArea);
constexpr Square kSecondSwitch = square(facts::kSecondArea);
constexpr Square kStarter = square(facts::kStarterArea);

// --- Pictures --------------------------------------------------------------------

Image strip(int w, int h) {
  Canvas canvas(w, h);
  case_plate(canvas.cr(), 0, 0, w, h, 4.0, Colour{0.13, 0.135, 0.13});
  return canvas.finish(ink_rgb(ink::panel));
}

void switch_with_legend(cairo_t* cr, const Square& area, const char* number, bool up) {
  const Point c = centre(area);
  text(cr, number, Font::din_bold, 12.0, Point{area.x + 9.0, c.y}, ink::white);
  text(cr, "ON", Font::din_bold, 9.8, Point{area.x + 53.0, 9.0}, ink::white);
  text(cr, "OFF", Font::din_bold, 9.8, Point{area.x + 53.0, 55.0}, ink::white);
  panel_toggle(cr, c, up);
}

// State bit 0 is the first switch, bit 1 the second.
Image panel(std::uint32_t state) {
  Canvas canvas(208, 64);
  cairo_t* cr = canvas.cr();
  switch_with_legend(cr, kFirstSwitch, "1", (state & facts::kFirstOn) != 0);
  switch_with_legend(cr, kSecondSwitch, "2", (state & facts::kSecondOn) != 0);
  const Point s = centre(kStarter);
  push_button(cr, Point{s.x, s.y - 4.0}, 19.0, ink::red);
  text(cr, "START", Font::din_bold, 9.8, Point{s.x, 58.0}, ink::white);
  return canvas.finish(Rgb{33, 34, 33});
}

Image both_off(int, int) { return panel(facts::kBothOff); }
Image first_on(int, int) { return panel(facts::kFirstOn); }
Image second_on(int, int) { return panel(facts::kSecondOn); }
Image both_on(int, int) { return panel(facts::kBothOn); }

}  // namespace

void add_ignition(Catalogue& out) {
  constexpr Module vt = Module::velmar_tavrin;
  // Engine 1 carries the same pictures as engine 0 under its own ids; picture
  // n shows state n.
  const char* const names[][5] = {
      {"ignition0_strip", "ignition0_both_off", "ignition0_first_on", "ignition0_second_on", "ignition0_both_on"},
      {"ignition1_strip", "ignition1_both_off", "ignition1_first_on", "ignition1_second_on", "ignition1_both_on"}};
  static_assert(std::size(names) == facts::kEngineCount);
  constexpr Painter kPictures[] = {both_off, first_on, second_on, both_on};
  static_assert(std::size(kPictures) == facts::kPictures);
  for (std::size_t e = 0; e < facts::kEngineCount; ++e) {
    const facts::Engine& engine = facts::kEngines[e];
    // module id                                         role         w    h   bits painter
    out.bitmaps.push_back({vt, static_cast<int>(engine.strip_bitmap), names[e][0], 208, 64, 8, strip});
    for (std::size_t p = 0; p < facts::kPictures; ++p)
      out.bitmaps.push_back({vt, static_cast<int>(engine.switches_bitmap + p), names[e][p + 1], 208, 64, 8, kPictures[p]});
  }
}

}  // namespace artgen
