/*
 * Parses the variable settings and resolves the module and gauge references that every command
 * takes. parse_assignment splits "VARIABLE=VALUE" and looks the variable up through
 * sim::variable_named, turning its UnknownName into a UsageError. parse_set builds on it and picks
 * integer or float coding by the option's name, and coding_warning then checks a float setting
 * against the catalogue. resolve_gauge either takes the gauge name as given or splits a
 * "MODULE!GAUGE" reference, and then hands the module part to resolve_module, which decides
 * between a file path and a name in the modules folder.
 */
#include "host/cli/options.h"

#include <fmt/format.h>

#include "host/module_folder.h"
#include "host/number_text.h"
#include "host/sim/variable_catalogue.h"

namespace panelhost {

VariableAssignment parse_assignment(const std::string& option, const std::string& text) {
  // The split is at the first '=', so the value may itself hold one: "12=a=b" gives variable "12"
  // and value "a=b".
  const std::size_t equals = text.find('=');
  if (equals == std::string::npos) throw UsageError(fmt::format("{} {}: expected VARIABLE=VALUE", option, text));
  try {
    return {sim::variable_named(text.substr(0, equals)).id, text.substr(equals + 1)};
  } catch (const sim::UnknownName& error) {
    throw UsageError(fmt::format("{} {}: {}", option, text, error.what()));
  }
}

SetStep parse_set(const std::string& option, const std::string& text) {
  const auto [id, value_text] = parse_assignment(option, text);
  // Any option other than "--set-int" takes the float path, and its error text names "--set".
  if (option == "--set-int") {
    const auto value = parse_u32(value_text);
    if (!value) throw UsageError(fmt::format("--set-int {}: \"{}\" is not a 32-bit integer", text, value_text));
    // An integer setting leaves the float field at zero, and a float setting leaves the integer
    // field at zero.
    return {id, {true, 0.0, *value}};
  }
  const auto value = parse_double(value_text);
  if (!value) throw UsageError(fmt::format("--set {}: \"{}\" is not a number", text, value_text));
  return {id, {false, *value, 0}};
}

std::optional<std::string> coding_warning(const SetStep& step) {
  if (step.value.integer_coded) return std::nullopt;
  const auto info = sim::find_variable(step.id);
  // No warning is given for a variable the catalogue lacks or knows as float-coded, nor for a
  // setting already made with --set-int.
  if (!info || !info->integer_coded) return std::nullopt;
  return fmt::format("host variable {} ({}) is integer-coded: --set {}={} delivers a 64-bit float, which the gauge "
                     "reads by its low 32 bits; use --set-int for the integer",
                     step.id, info->name, step.id, double_text(step.value.f64));
}

std::filesystem::path resolve_module(const std::string& module, const std::filesystem::path& modules_dir) {
  if (module.empty()) throw UsageError("no module given: name a module file or a module in --modules");
  // A path such as "build/bin/quadrant.gau" is returned as given, without checking that it exists;
  // a bare "quadrant" must be found in the folder.
  const bool is_file = module.find_first_of("/\\") != std::string::npos || module.ends_with(".gau");
  if (is_file) return module;
  if (const auto missing = missing_module(modules_dir, module)) throw UsageError(*missing);
  // For example, "quadrant" becomes modules_dir/"quadrant.gau".
  return modules_dir / (module + ".gau");
}

GaugeSource resolve_gauge(const std::string& module_or_reference, const std::string& gauge,
                          const std::filesystem::path& modules_dir) {
  if (!gauge.empty()) return {resolve_module(module_or_reference, modules_dir), gauge};
  const std::size_t separator = module_or_reference.find_last_of("/\\");
  // The search starts after the last separator, so a '!' in a folder name is not taken:
  // "a!b/quad!Fuel Gauge" has its separator at 3 and its bang at 8, giving module "a!b/quad" and
  // gauge "Fuel Gauge".
  const std::size_t bang = module_or_reference.find('!', separator == std::string::npos ? 0 : separator + 1);
  // A trailing '!' with no gauge name after it is rejected just like a missing one.
  if (bang == std::string::npos || bang + 1 == module_or_reference.size())
    throw UsageError(fmt::format("\"{}\": expected MODULE!GAUGE NAME, or the module and the gauge's name apart",
                                 module_or_reference));
  return {resolve_module(module_or_reference.substr(0, bang), modules_dir), module_or_reference.substr(bang + 1)};
}

}  // namespace panelhost
