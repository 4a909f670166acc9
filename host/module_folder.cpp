/*
 * Finds gauge modules as NAME.gau files in one folder and reports a missing one: missing_module
 * looks for the file first and only then checks the folder, so a bad folder throws
 * ModuleFolderError instead of blaming the name.
 */
#include "host/module_folder.h"

#include <fmt/format.h>

#include <algorithm>
#include <system_error>

#include "host/input_files.h"
#include "host/nearest_names.h"

namespace panelhost {

std::vector<std::string> module_names(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  std::filesystem::directory_iterator entries(folder, error);
  if (error) return names;
  for (const auto& entry : entries)
    if (entry.path().extension() == ".gau") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

void check_module_folder(const std::filesystem::path& folder) {
  const std::string shown = printable(folder.string(), 200);
  std::error_code error;
  const auto status = std::filesystem::status(folder, error);
  // A status that could not be read does not count as existing, so it too reads as no such folder.
  if (!std::filesystem::exists(status)) throw ModuleFolderError(fmt::format("no such folder: {}", shown));
  if (!std::filesystem::is_directory(status))
    throw ModuleFolderError(fmt::format("{} is not a folder (modules are found by name in a folder)", shown));
  if (module_names(folder).empty()) throw ModuleFolderError(fmt::format("no gauge module in {}", shown));
}

std::optional<std::string> missing_module(const std::filesystem::path& folder, const std::string& name) {
  std::error_code error;
  if (std::filesystem::exists(folder / (name + ".gau"), error)) return std::nullopt;
  check_module_folder(folder);
  return fmt::format("no module {} in {}{}", excerpt(name), printable(folder.string(), 200),
                     nearest_hint(name, module_names(folder)));
}

}  // namespace panelhost
