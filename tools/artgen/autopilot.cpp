// "Autopilot": one screwed plate lettered AUTO at the top right over its
// lamp, with four toggle switches in an even grid of two rows of two, each
// titled above its well: the master under the lamp, wing levelling, heading
// and altitude hold. The plate shows the lamp unlit and every lever down
// exactly where the icon pictures lie; a switch picture is its well alone, so
// the lever-up picture hides the lever beneath and the plate shows round it.
#include <string_view>

#include "tools/artgen/canvas.h"
#include "gauges/controls/autopilot.h"
#include "tools/artgen/draw.h"
#include "tools/artgen/families.h"
#include "tools/artgen/parts.h"

namespace artgen {

namespace {

namespace facts = velmar_tavrin::autopilot;

// --- Layout ----------------------------------------------------------------------

constexpr Square kLamp{facts::kLampPosition.x, facts::kLampPosition.y, facts::kLampSize};
constexpr SwitchLegends kLegends{"ON", "OFF"};

constexpr Square square(const facts::Switch& s) { return {s.position.x, s.position.y, facts::kSwitchSize}; }

// What each switch engages, lettered on the plate above its well (the switch
// pictures are one pair for all four, so the plate carries the names).
struct Title {
  const char* name;
  const char* text;
};
constexpr Title kTitles[] = {
    {"upper right", "MASTER"},
    {"upper left", "LEVEL"},
    {"lower left", "HEADING"},
    {"lower right", "ALTITUDE"},
};

const char* title_of(const facts::Switch& s) {
  for (const Title& t : kTitles)
    if (std::string_view(t.name) == s.name) return t.text;
  return "";
}

// --- Pictures --------------------------------------------------------------------

Image panel(int w, int h) {
  Canvas canvas(w, h);
  cairo_t* cr = canvas.cr();
  instrument_plate(cr, w, h);
  plate_label(cr, "AUTO", Point{centre(kLamp).x, 8.5}, 11.0);
  for (const facts::Switch& s : facts::kSwitches) {
    // The right column's legends stand on the well's left, clear of the
    // plate's edge and its screws.
    const LegendSide side = 2 * s.position.x > w ? LegendSide::left : LegendSide::right;
    switch_lettering(cr, square(s), title_of(s), kLegends, side);
    switch_well(cr, square(s), false);
  }
  lamp(cr, centre(kLamp), kLamp.size / 2.0 - 0.5, lens::smoke, false);
  return canvas.finish(ink_rgb(ink::panel));
}

// The four switches show the same two pictures.
Image lever_down(int w, int) { return switch_picture(w, false); }
Image lever_up(int w, int) { return switch_picture(w, true); }

}  // namespace

void add_autopilot(Catalogue& out) {
  constexpr Module vt = Module::velmar_tavrin;
  constexpr int kSwitchSize = facts::kSwitchSize;
  constexpr int kLampSize = facts::kLampSize;
  constexpr int kLampBitmap = facts::kLampBitmap;
  // module id                 role                    w           h           bits painter
  out.bitmaps.push_back({vt, facts::kPanelBitmap, "autopilot_panel",      144,        192,        24, panel});
  out.bitmaps.push_back({vt, kLampBitmap,         "autopilot_lamp_dark",  kLampSize,  kLampSize,  8,  lamp_unlit});
  out.bitmaps.push_back({vt, kLampBitmap + 1,     "autopilot_lamp_lit",   kLampSize,  kLampSize,  8,  lamp_lit_red});
  const char* const names[][2] = {{"autopilot_upper_right_down", "autopilot_upper_right_up"},
                                  {"autopilot_upper_left_down", "autopilot_upper_left_up"},
                                  {"autopilot_lower_left_down", "autopilot_lower_left_up"},
                                  {"autopilot_lower_right_down", "autopilot_lower_right_up"}};
  for (std::size_t i = 0; i < facts::kSwitchCount; ++i) {
    const int base = static_cast<int>(facts::kSwitches[i].bitmap);
    out.bitmaps.push_back({vt, base,     names[i][0], kSwitchSize, kSwitchSize, 8, lever_down});
    out.bitmaps.push_back({vt, base + 1, names[i][1], kSwitchSize, kSwitchSize, 8, lever_up});
  }
}

}  // namespace artgen
