// `panelhost list`: what a panel is made of, for someone about to script it:
// the modules and their gauges (table position, size, where the panel puts
// each), the host variables the gauges read (name, unit, a sensible range,
// how the simulator codes each), the key events the gauges send, and the
// failure keys each gauge's failure tables answer.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace panelhost {

struct ListOptions {
  std::filesystem::path modules_dir;
  std::optional<std::string> layout_file;  // default: the built-in panel
};

nlohmann::ordered_json list_panel(const ListOptions& options);
std::string list_text(const nlohmann::ordered_json& report);

}  // namespace panelhost
