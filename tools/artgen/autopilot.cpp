// "Autopilot": a dark panel lettered AUTO at the top right over its lamp,
// with four toggle switches in two rows of two, each on its own square plate:
// the master under the lamp, wing levelling, heading and altitude hold.
// The panel shows the lamp unlit and every lever down, exactly where the icon
// pictures lie; the switch pictures are the whole plate, so a lever-up
// picture hides the lever drawn on the panel beneath it.
#include <string_view>

#include "canvas.h"
#include "controls/autopilot.h"
#include "draw.h"
#include "families.h"
#include "parts.h"

namespace artgen {

namespace {

namespace facts = velmar_tavrin::autopilot;

// --- Layout ----------------------------------------------------------------------

constexpr Square kLamp{facts::kLampPosition.x, facts::kLampPosition.y, facts::kLampSize};
constexpr SwitchLegends kLegends{"ON", "OFF"};

constexpr Square square(const facts::Switch& s) { return {s.position.x, s.position.y, facts::kSwitchSize}; }

// What each switch engages, lettered on the panel just above its plate (the
// switch pictures are one pair for all four, so the panel carries the names).
// The upper right switch is the master: the AUTO lamp above it is its title.
struct Title {
  const char* name;
  const char* text;
};
constexpr Title kTitles[] = {
    {"upper left", "LEVEL"},
    {"lower left", "HEADING"},
    {"lower right", "ALTITUDE"},
};

// --- Pictures --------------------------------------------------------------------

Image panel(int w, int h) {
  Canvas canvas(w, h);
  cairo_t* cr = canvas.cr();
  case_plate(cr, 0, 0, w, h, 5.0);
  for (const Point s : {Point{8, 8}, Point{8, 120}, Point{136, 120}, Point{72, 184}}) screw(cr, s, 3.5);
  text(cr, "AUTO", Font::din_bold, 11.0, Point{centre(kLamp).x, 8.5}, ink::white);
  for (const facts::Switch& s : facts::kSwitches) {
    switch_plate(cr, square(s), kLegends, false);
    for (const Title& t : kTitles)
      if (std::string_view(t.name) == s.name)
        text(cr, t.text, Font::din_bold, 9.8, Point{s.position.x + facts::kSwitchSize / 2.0, s.position.y - 7.5},
             ink::white);
  }
  lamp(cr, centre(kLamp), kLamp.size / 2.0 - 0.5, lens::smoke, false);
  return canvas.finish(ink_rgb(ink::panel));
}

// The four switches show the same two pictures.
Image lever_down(int w, int) { return switch_plate_picture(w, kLegends, false); }
Image lever_up(int w, int) { return switch_plate_picture(w, kLegends, true); }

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
