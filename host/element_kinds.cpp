/*
 * Derives names, axis labels, pictures and variables for panel element kinds from compile-time
 * kind descriptions. visit_kind and visit_element call a generic lambda with the matching kind
 * type, or a fallback for an unknown kind. kAxisNames builds one constant name array per kind, so
 * axis_names can return spans into static storage.
 */
#include "host/element_kinds.h"

namespace panelhost {
namespace {

template <typename Kind>
constexpr auto kAxisNames = [] {
  std::array<const char*, Kind::axes.size()> names{};
  std::size_t i = 0;
  for (const auto& axis : Kind::axes) names[i++] = axis.name;
  return names;
}();

}  // namespace

std::string axis_label(const char* axis) {
  // For example, "value" gives "value callback" and "x" gives "x value callback".
  return std::string_view(axis) == "value" ? "value callback" : std::string(axis) + " value callback";
}

const char* element_kind_name(std::uint32_t kind) {
  // An unknown kind number yields "unknown" rather than an error.
  return visit_kind(kind, [](auto known) { return decltype(known)::name; }, [] { return "unknown"; });
}

std::span<const char* const> axis_names(std::uint32_t kind) {
  return visit_kind(
      kind, [](auto known) -> std::span<const char* const> { return kAxisNames<decltype(known)>; },
      [] { return std::span<const char* const>{}; });
}

std::vector<ElementPicture> element_pictures(const ELEMENT_HEADER* element) {
  const std::uint32_t id = element->bitmap_id;
  std::vector<ElementPicture> pictures;
  visit_element(
      element,
      [&](const auto* record, auto kind) {
        std::uint32_t n = 0;
        // Pictures are numbered on from the element's bitmap_id, fixed roles first and then the
        // series: bitmap_id 100 with two roles and a series count of 3 gives 100 and 101, then 102
        // to 104.
        for (const char* role : kind.pictures) pictures.push_back({id + n++, role});
        // A kind without a series member skips this at compile time.
        if constexpr (requires { kind.series; })
          for (std::uint32_t i = 0; i < record->*kind.series_count; ++i)
            pictures.push_back({id + n + i, std::string(kind.series) + " " + std::to_string(i)});
      },
      [] {});
  return pictures;
}

std::vector<const MODULE_VAR*> element_variables(const ELEMENT_HEADER* element) {
  std::vector<const MODULE_VAR*> variables;
  visit_element(
      element,
      [&](const auto* record, auto kind) {
        // The pointers point into the element's own record and follow the order of kind.axes.
        for (const auto& axis : kind.axes) variables.push_back(&(record->*axis.variable));
      },
      [] {});
  return variables;
}

}  // namespace panelhost
