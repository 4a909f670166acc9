// Modules found by name in a folder, as the simulator finds them in its
// Gauges folder: module NAME is the file NAME.gau there. A folder that does
// not exist or holds no module at all is the folder's fault, reported as
// such, not as the fault of whatever names a module in it.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace panelhost {

// "no such folder: X", "X is not a folder", "no gauge module in X".
class ModuleFolderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws ModuleFolderError unless `folder` is a folder holding at least one
// NAME.gau.
void check_module_folder(const std::filesystem::path& folder);

// The names of the modules in `folder` (the .gau files' stems), sorted;
// empty for a folder that cannot be read.
std::vector<std::string> module_names(const std::filesystem::path& folder);

// "no module \"quadrnt\" in FOLDER (did you mean 'quadrant'?)" when
// FOLDER/NAME.gau does not exist; nothing when it does. Where it does not,
// the folder is checked first (ModuleFolderError).
std::optional<std::string> missing_module(const std::filesystem::path& folder, const std::string& name);

}  // namespace panelhost
