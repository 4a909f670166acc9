// "Bombing Controls": a dark panel with BOMBS painted in red at the top, the
// bay doors' toggle switch in its well at the lower left under a red and a
// green lamp (the doors ajar, open), and two red release buttons at the
// right, the lower one, the standby, in a striped guard ring. The panel shows
// the lamps unlit and the lever down where their pictures lie; the switch
// pictures are the well alone, so the lever-up picture hides the lever
// beneath it and the panel shows round it.
#include <cstddef>
#include <iterator>

#include "tools/artgen/canvas.h"
#include "gauges/controls/bombing.h"
#include "tools/artgen/draw.h"
#include "tools/artgen/families.h"
#include "tools/artgen/parts.h"

namespace artgen {

namespace {

namespace facts = velmar_tavrin::bombing;

// --- Layout ----------------------------------------------------------------------

constexpr Square kSwitch{facts::kSwitchArea.x, facts::kSwitchArea.y, facts::kSwitchSize};
constexpr Square kRedLamp{facts::kRedLampPosition.x, facts::kRedLampPosition.y, facts::kLampSize};
constexpr Square kGreenLamp{facts::kGreenLampPosition.x, facts::kGreenLampPosition.y, facts::kLampSize};
constexpr Square kButtons[] = {{facts::kUpperButtonArea.x, facts::kUpperButtonArea.y, facts::kUpperButtonArea.width},
                               {facts::kLowerButtonArea.x, facts::kLowerButtonArea.y, facts::kLowerButtonArea.width}};
constexpr SwitchLegends kLegends{"OPEN", "SHUT"};

// --- Pictures --------------------------------------------------------------------

Image panel(int w, int h) {
  Canvas canvas(w, h);
  cairo_t* cr = canvas.cr();
  instrument_plate(cr, w, h);
  // The legend painted on the plate in red.
  text(cr, "BOMBS", Font::din_bold, 15.0, Point{72.0, 22.0}, ink::red);
  // Both buttons release the bombs; the lower one, the standby, sits in a
  // black and yellow guard ring, so the two cannot be mistaken.
  const char* const names[] = {"RELEASE", "STANDBY"};
  for (std::size_t i = 0; i < std::size(kButtons); ++i) {
    const Square& b = kButtons[i];
    const Point c = centre(b);
    if (i == 1)
      for (int k = 0; k < 16; ++k)
        arc_band(cr, Point{c.x, c.y - 2.0}, 20.5, 24.5, k * 22.5, (k + 1) * 22.5,
                 k % 2 == 0 ? ink::yellow : Colour{0.08, 0.08, 0.08});
    push_button(cr, Point{c.x, c.y - 2.0}, i == 1 ? 20.0 : 22.0, ink::red);
    plate_label(cr, names[i], Point{c.x, b.y + b.size - 4.5});
  }
  switch_lettering(cr, kSwitch, "DOORS", kLegends);
  switch_well(cr, kSwitch, false);
  for (const Square& l : {kRedLamp, kGreenLamp}) lamp(cr, centre(l), l.size / 2.0 - 0.5, lens::smoke, false);
  // What each lamp tells of the bay doors: red as soon as they leave shut,
  // green once they are open.
  const double legend_x = (kRedLamp.x + kRedLamp.size + kButtons[0].x) / 2.0;
  text(cr, "DOORS", Font::din_bold, 9.8, Point{legend_x, kRedLamp.y - 1.5}, ink::white);
  text(cr, "AJAR", Font::din_bold, 10.0, Point{legend_x, centre(kRedLamp).y}, Colour{0.95, 0.55, 0.50});
  text(cr, "OPEN", Font::din_bold, 10.0, Point{legend_x, centre(kGreenLamp).y}, Colour{0.60, 0.90, 0.60});
  return canvas.finish(ink_rgb(ink::panel));
}

Image lever_down(int w, int) { return switch_picture(w, false); }
Image lever_up(int w, int) { return switch_picture(w, true); }

}  // namespace

void add_bombing(Catalogue& out) {
  constexpr Module vt = Module::velmar_tavrin;
  constexpr int kRed = facts::kRedLampBitmap;
  constexpr int kSwitchBitmap = facts::kSwitchBitmap;
  constexpr int kGreen = facts::kGreenLampBitmap;
  constexpr int kLamp = facts::kLampSize;
  constexpr int kSize = facts::kSwitchSize;
  // module id                 role                        w      h      bits painter
  out.bitmaps.push_back({vt, facts::kPanelBitmap, "bombing_panel",            144,   208,   8, panel});
  out.bitmaps.push_back({vt, kRed,                "bombing_red_lamp_dark",    kLamp, kLamp, 8, lamp_unlit});
  out.bitmaps.push_back({vt, kRed + 1,            "bombing_red_lamp_lit",     kLamp, kLamp, 8, lamp_lit_red});
  out.bitmaps.push_back({vt, kSwitchBitmap,       "bombing_switch_down",      kSize, kSize, 8, lever_down});
  out.bitmaps.push_back({vt, kSwitchBitmap + 1,   "bombing_switch_up",        kSize, kSize, 8, lever_up});
  out.bitmaps.push_back({vt, kGreen,              "bombing_green_lamp_dark",  kLamp, kLamp, 8, lamp_unlit});
  out.bitmaps.push_back({vt, kGreen + 1,          "bombing_green_lamp_lit",   kLamp, kLamp, 8, lamp_lit_green});
}

}  // namespace artgen
