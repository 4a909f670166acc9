// "Engine0 Ignition" and "Engine1 Ignition": a plain dark strip, and four
// pictures of the two magneto toggle switches (first at the left, second in
// the middle, each up or down, in wells like the autopilot's) with the red
// starter button at the right. Engine 1 carries the same five pictures as
// engine 0, so nothing on them can say which engine they serve: the panel's
// layout does, one strip under each engine's instruments.
#include <tuple>

#include "tools/artgen/canvas.h"
#include "gauges/controls/ignition.h"
#include "tools/artgen/draw.h"
#include "tools/artgen/families.h"
#include "tools/artgen/parts.h"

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
  instrument_plate(canvas.cr(), w, h);
  return canvas.finish(ink_rgb(ink::panel));
}

constexpr SwitchLegends kLegends{"ON", "OFF"};

// State bit 0 is the first switch, bit 1 the second.
Image panel(std::uint32_t state) {
  Canvas canvas(208, 64);
  cairo_t* cr = canvas.cr();
  for (const auto& [area, title, on] : {std::tuple{kFirstSwitch, "MAG 1", (state & facts::kFirstOn) != 0},
                                        std::tuple{kSecondSwitch, "MAG 2", (state & facts::kSecondOn) != 0}}) {
    switch_lettering(cr, area, title, kLegends);
    switch_well(cr, area, on);
  }
  const Point s = centre(kStarter);
  push_button(cr, Point{s.x, s.y - 4.0}, 19.0, ink::red);
  plate_label(cr, "START", Point{s.x, 58.0});
  return canvas.finish(ink_rgb(ink::panel));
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
