#include "element_kinds.h"

namespace panelhost {
namespace {

template <typename Element>
const Element& as(const ELEMENT_HEADER* element) {
  return *reinterpret_cast<const Element*>(element);
}

}  // namespace

std::vector<ElementPicture> element_pictures(const ELEMENT_HEADER* element) {
  const std::uint32_t id = element->bitmap_id;
  switch (element->kind) {
    case ELEMENT_KIND_STATIC_IMAGE: return {{id, "image"}};
    case ELEMENT_KIND_NEEDLE: return {{id, "needle"}};
    case ELEMENT_KIND_SLIDER: return {{id, "knob"}};
    case ELEMENT_KIND_ICON: {
      std::vector<ElementPicture> pictures;
      for (std::uint32_t n = 0; n < as<ELEMENT_ICON>(element).picture_count; ++n)
        pictures.push_back({id + n, "picture " + std::to_string(n)});
      return pictures;
    }
    case ELEMENT_KIND_MOVING_IMAGE: return {{id, "strip"}, {id + 1, "window"}};
    case ELEMENT_KIND_SPRITE: return {{id, "sprite"}, {id + 1, "window"}};
  }
  return {};
}

std::vector<const MODULE_VAR*> element_variables(const ELEMENT_HEADER* element) {
  switch (element->kind) {
    case ELEMENT_KIND_STATIC_IMAGE: return {};
    case ELEMENT_KIND_NEEDLE: return {&as<ELEMENT_NEEDLE>(element).source_var};
    case ELEMENT_KIND_ICON: return {&as<ELEMENT_ICON>(element).source_var};
    case ELEMENT_KIND_MOVING_IMAGE: {
      const auto& image = as<ELEMENT_MOVING_IMAGE>(element);
      return {&image.source_var_x, &image.source_var_y};
    }
    case ELEMENT_KIND_SPRITE: {
      const auto& sprite = as<ELEMENT_SPRITE>(element);
      return {&sprite.source_var_x, &sprite.source_var_y, &sprite.source_var_rotation};
    }
    case ELEMENT_KIND_SLIDER: {
      const auto& slider = as<ELEMENT_SLIDER>(element);
      return {&slider.source_var_x, &slider.source_var_y};
    }
  }
  return {};
}

}  // namespace panelhost
