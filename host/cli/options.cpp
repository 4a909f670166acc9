#include "options.h"

#include <fmt/format.h>

#include "number_text.h"
#include "variable_catalogue.h"

namespace panelhost {

VariableAssignment parse_assignment(const std::string& option, const std::string& text) {
  const std::size_t equals = text.find('=');
  if (equals == std::string::npos) throw UsageError(fmt::format("{} {}: expected ID=VALUE", option, text));
  const std::string id_text = text.substr(0, equals);
  const auto id = parse_u32(id_text);
  if (!id || id_text.starts_with('-'))
    throw UsageError(fmt::format("{} {}: \"{}\" is not a variable id", option, text, id_text));
  return {*id, text.substr(equals + 1)};
}

SetStep parse_set(const std::string& option, const std::string& text) {
  const auto [id, value_text] = parse_assignment(option, text);
  if (option == "--set-int") {
    const auto value = parse_u32(value_text);
    if (!value) throw UsageError(fmt::format("--set-int {}: \"{}\" is not a 32-bit integer", text, value_text));
    return {id, {true, 0.0, *value}};
  }
  const auto value = parse_double(value_text);
  if (!value) throw UsageError(fmt::format("--set {}: \"{}\" is not a number", text, value_text));
  return {id, {false, *value, 0}};
}

std::optional<std::string> coding_warning(const SetStep& step) {
  if (step.value.integer_coded) return std::nullopt;
  const auto info = sim::find_variable(step.id);
  if (!info || !info->integer_coded) return std::nullopt;
  return fmt::format("host variable {} ({}) is integer-coded: --set {}={} delivers a 64-bit float, which the gauge "
                     "reads by its low 32 bits; use --set-int for the integer",
                     step.id, info->name, step.id, double_text(step.value.f64));
}

}  // namespace panelhost
