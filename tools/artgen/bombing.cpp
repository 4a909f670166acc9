// "Bombing Controls": a dark panel with a red legend at the top, the arming
// toggle switch on its square plate at the lower left under a red and a green
// lamp (the bay doors ajar, open), and two red release buttons at the right. The panel shows the lamps
// unlit and the lever down where their pictures lie; the switch pictures are
// the whole plate, so the lever-up picture hides the lever beneath it.
#include "canvas.h"
#include "controls/bombing.h"
#include "draw.h"
#include "families.h"
#include "parts.h"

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
  case_plate(cr, 0, 0, w, h, 5.0);
  for (const Point s : {Point{8, 8}, Point{136, 8}, Point{8, 200}, Point{136, 200}}) screw(cr, s, 3.5);
  // The red legend on a dark band.
  cairo_new_path(cr);
  rounded_rect_path(cr, 16.5, 8.5, 111.0, 30.0, 4.0);
  set_colour(cr, mix(ink::panel, ink::shadow, 0.6));
  cairo_fill(cr);
  text(cr, "BOMBS", Font::din_bold, 19.0, Point{72.0, 23.5}, ink::red);
  for (const Square& b : kButtons) {
    const Point c = centre(b);
    push_button(cr, c, 22.0, ink::red);
    text(cr, "RELEASE", Font::din_bold, 9.8, Point{c.x, b.y + b.size - 4.5}, ink::white);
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
