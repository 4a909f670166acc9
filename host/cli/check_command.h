// `panelhost check`: what in a panel is legal but almost certainly a
// mistake (panel/findings.h), one line each; exit 0 when nothing is found,
// 1 when something is, 2 for a usage error or a layout that cannot be read
// into a panel.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

namespace panelhost::panel {

struct CheckOptions {
  std::filesystem::path modules_dir;
  std::optional<std::string> layout_file;  // default: the built-in layout
  bool json = false;                       // a JSON array of findings instead of lines
};

// Throws UsageError for a layout that does not parse or does not fit its
// modules (the error names the file and line).
int run_check(const CheckOptions& options, std::ostream& out);

}  // namespace panelhost::panel
