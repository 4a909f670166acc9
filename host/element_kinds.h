// What each element kind carries that the host reads besides its common
// fields: the pictures it draws from (with the role each plays) and the host
// variables of its axes. Written once here for inspect, the validity checks
// and anything else that walks elements without drawing them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gauge_records.h"

namespace panelhost {

struct ElementPicture {
  std::uint32_t id;
  std::string role;  // "image", "needle", "picture 2", "strip", "window", "sprite", "knob"
};

// Static image, needle, slider: the element's bitmap. Icon: each picture of
// its series. Moving image and sprite: the strip or sprite, then its window.
// An unknown kind: none.
std::vector<ElementPicture> element_pictures(const ELEMENT_HEADER* element);

// The source variable of each axis, in record order (zero tokens included).
std::vector<const MODULE_VAR*> element_variables(const ELEMENT_HEADER* element);

}  // namespace panelhost
