// Element kinds, each described once: its record, its name, the pictures it
// draws from (with the role each plays), whether it is drawn unturned at
// whole-pixel places (`whole_pixels`), and its axes (where each axis's
// source variable, value callback and the host's value live in the record,
// and the fields that scale or bound it). Evaluation, the record checks,
// inspect and the renderer read these tables instead of each switching on the
// kind; what drawing does differently by kind is each kind's painter
// (render/element_painters.h), which the renderer reaches through
// visit_element below.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "frame/gauge_records.h"

namespace panelhost {

// One axis of a record of type Element. `scale`, `minimum` and `maximum` are
// the record's fields for the axis where the kind has them (null otherwise).
template <typename Element, typename Callback>
struct Axis {
  const char* name;  // "value" for a kind's only axis; "x", "y", "rotation"
  MODULE_VAR Element::*variable;
  Callback Element::*callback;
  double Element::*host_value;
  double Element::*scale = nullptr;
  double Element::*minimum = nullptr;
  double Element::*maximum = nullptr;
};

template <typename Element>
struct ElementKind;

template <>
struct ElementKind<ELEMENT_STATIC_IMAGE> {
  using Element = ELEMENT_STATIC_IMAGE;
  static constexpr ELEMENT_KIND code = ELEMENT_KIND_STATIC_IMAGE;
  static constexpr bool whole_pixels = true;
  static constexpr const char* name = "static image";
  static constexpr std::array<const char*, 1> pictures{"image"};
  // No axes; the callback type only completes the row's type.
  static constexpr std::array<Axis<Element, double(GAUGE_CALL*)(Element*)>, 0> axes{};
};

template <>
struct ElementKind<ELEMENT_NEEDLE> {
  using Element = ELEMENT_NEEDLE;
  static constexpr ELEMENT_KIND code = ELEMENT_KIND_NEEDLE;
  static constexpr bool whole_pixels = false;
  static constexpr const char* name = "needle";
  static constexpr std::array<const char*, 1> pictures{"needle"};
  static constexpr std::array axes{
      Axis<Element, NEEDLE_CALLBACK>{"value", &Element::source_var, &Element::value_callback, &Element::host_value},
  };
};

// An icon draws one picture of a series of `picture_count` (ids upwards
// from its bitmap id), so its pictures are the record's, not the kind's:
// each is a `series` picture ("picture 2" in a list of them).
template <>
struct ElementKind<ELEMENT_ICON> {
  using Element = ELEMENT_ICON;
  static constexpr ELEMENT_KIND code = ELEMENT_KIND_ICON;
  static constexpr bool whole_pixels = true;
  static constexpr const char* name = "icon";
  static constexpr std::array<const char*, 0> pictures{};
  static constexpr const char* series = "picture";
  static constexpr std::uint32_t Element::*series_count = &Element::picture_count;
  static constexpr std::array axes{
      Axis<Element, ICON_CALLBACK>{"value", &Element::source_var, &Element::value_callback, &Element::host_value},
  };
};

template <>
struct ElementKind<ELEMENT_MOVING_IMAGE> {
  using Element = ELEMENT_MOVING_IMAGE;
  using Row = Axis<Element, MOVING_IMAGE_CALLBACK>;
  static constexpr ELEMENT_KIND code = ELEMENT_KIND_MOVING_IMAGE;
  static constexpr bool whole_pixels = false;
  static constexpr const char* name = "moving image";
  static constexpr std::array<const char*, 2> pictures{"strip", "window"};
  static constexpr std::array axes{
      Row{.name = "x", .variable = &Element::source_var_x, .callback = &Element::value_callback_x,
          .host_value = &Element::host_value_x, .minimum = &Element::min_x, .maximum = &Element::max_x},
      Row{.name = "y", .variable = &Element::source_var_y, .callback = &Element::value_callback_y,
          .host_value = &Element::host_value_y, .minimum = &Element::min_y, .maximum = &Element::max_y},
  };
};

template <>
struct ElementKind<ELEMENT_SPRITE> {
  using Element = ELEMENT_SPRITE;
  using Row = Axis<Element, SPRITE_CALLBACK>;
  static constexpr ELEMENT_KIND code = ELEMENT_KIND_SPRITE;
  static constexpr bool whole_pixels = false;
  static constexpr const char* name = "sprite";
  static constexpr std::array<const char*, 2> pictures{"sprite", "window"};
  static constexpr std::array axes{
      Row{.name = "x", .variable = &Element::source_var_x, .callback = &Element::value_callback_x,
          .host_value = &Element::host_value_x, .scale = &Element::scale_x},
      Row{.name = "y", .variable = &Element::source_var_y, .callback = &Element::value_callback_y,
          .host_value = &Element::host_value_y, .scale = &Element::scale_y},
      Row{.name = "rotation", .variable = &Element::source_var_rotation, .callback = &Element::value_callback_rotation,
          .host_value = &Element::host_value_rotation, .scale = &Element::scale_rotation},
  };
};

template <>
struct ElementKind<ELEMENT_SLIDER> {
  using Element = ELEMENT_SLIDER;
  using Row = Axis<Element, SLIDER_CALLBACK>;
  static constexpr ELEMENT_KIND code = ELEMENT_KIND_SLIDER;
  static constexpr bool whole_pixels = true;
  static constexpr const char* name = "slider";
  static constexpr std::array<const char*, 1> pictures{"knob"};
  static constexpr std::array axes{
      Row{.name = "x", .variable = &Element::source_var_x, .callback = &Element::value_callback_x,
          .host_value = &Element::host_value_x, .scale = &Element::scale_x},
      Row{.name = "y", .variable = &Element::source_var_y, .callback = &Element::value_callback_y,
          .host_value = &Element::host_value_y, .scale = &Element::scale_y},
  };
};

// Calls visitor(ElementKind<T>{}) for a known kind code, else unknown().
// This is the one switch on the kind.
template <typename Visitor, typename Unknown>
decltype(auto) visit_kind(std::uint32_t kind, Visitor&& visitor, Unknown&& unknown) {
  switch (kind) {
    case ELEMENT_KIND_STATIC_IMAGE: return visitor(ElementKind<ELEMENT_STATIC_IMAGE>{});
    case ELEMENT_KIND_NEEDLE: return visitor(ElementKind<ELEMENT_NEEDLE>{});
    case ELEMENT_KIND_SLIDER: return visitor(ElementKind<ELEMENT_SLIDER>{});
    case ELEMENT_KIND_ICON: return visitor(ElementKind<ELEMENT_ICON>{});
    case ELEMENT_KIND_MOVING_IMAGE: return visitor(ElementKind<ELEMENT_MOVING_IMAGE>{});
    case ELEMENT_KIND_SPRITE: return visitor(ElementKind<ELEMENT_SPRITE>{});
  }
  return unknown();
}

// Calls visitor(record, ElementKind<T>{}) with the element as its kind's
// record (const where the header is), else unknown().
template <typename Header, typename Visitor, typename Unknown>
decltype(auto) visit_element(Header* element, Visitor&& visitor, Unknown&& unknown) {
  return visit_kind(
      element->kind,
      [&](auto kind) -> decltype(auto) {
        using Element = typename decltype(kind)::Element;
        using Record = std::conditional_t<std::is_const_v<Header>, const Element, Element>;
        return visitor(reinterpret_cast<Record*>(element), kind);
      },
      unknown);
}

// The role of a kind's picture `i` (bitmap id + i): the row's, or past them
// its series' (an icon's "picture").
template <typename Kind>
constexpr const char* picture_role(std::size_t i) {
  if constexpr (requires { Kind::series; }) {
    if (i >= Kind::pictures.size()) return Kind::series;
  }
  return Kind::pictures.at(i);
}

// "value callback" for a kind's only axis, "x value callback" and so on.
std::string axis_label(const char* axis);

// The kind's name ("unknown" for a code no kind has).
const char* element_kind_name(std::uint32_t kind);

// The names of a kind's axes in record order (none for an unknown kind).
std::span<const char* const> axis_names(std::uint32_t kind);

struct ElementPicture {
  std::uint32_t id;
  std::string role;  // "image", "needle", "picture 2", "strip", "window", "sprite", "knob"
};

// The pictures an element draws from, ids upwards from its bitmap id: its
// kind's, or an icon's series. An unknown kind: none.
std::vector<ElementPicture> element_pictures(const ELEMENT_HEADER* element);

// The source variable of each axis, in record order (zero tokens included).
std::vector<const MODULE_VAR*> element_variables(const ELEMENT_HEADER* element);

}  // namespace panelhost
