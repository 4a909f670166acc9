// "Fuel Warning - Left" and "Fuel Warning - Right": one small panel lamp,
// unlit on the background and in picture 0, lit red in picture 1; the same
// lamp pictures as the autopilot's.
#include "gauges/controls/fuel_warnings.h"
#include "tools/artgen/families.h"
#include "tools/artgen/parts.h"

namespace artgen {

void add_fuel_warnings(Catalogue& out) {
  constexpr Module vt = Module::velmar_tavrin;
  namespace facts = velmar_tavrin::fuel_warnings;
  const char* const names[][3] = {{"fuel_warning_left_lamp", "fuel_warning_left_dark", "fuel_warning_left_lit"},
                                  {"fuel_warning_right_lamp", "fuel_warning_right_dark", "fuel_warning_right_lit"}};
  static_assert(std::size(names) == facts::kLampCount);
  for (std::size_t l = 0; l < facts::kLampCount; ++l) {
    const int background = static_cast<int>(facts::kLamps[l].background_bitmap);
    const int lamp = static_cast<int>(facts::kLamps[l].lamp_bitmap);
    // module id          role         w   h   bits painter
    out.bitmaps.push_back({vt, background, names[l][0], 32, 32, 8, lamp_unlit});
    out.bitmaps.push_back({vt, lamp,       names[l][1], 32, 32, 8, lamp_unlit});
    out.bitmaps.push_back({vt, lamp + 1,   names[l][2], 32, 32, 8, lamp_lit_red});
  }
}

}  // namespace artgen
