// What every panelhost command shares on its command line: usage errors, and
// one meaning of a host variable setting everywhere: `--set ID=VALUE` gives a
// 64-bit float, `--set-int ID=VALUE` an integer-coded value (the low 32 bits
// of the value field, the rest zero). Scripts rely on that exactness, so
// `--set` never re-codes a value; where the stand-in aircraft's catalogue
// knows a variable as integer-coded, setting it as a float draws a warning.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "host/panel_host.h"

namespace panelhost {

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Splits a variable assignment "VARIABLE=VALUE" given to `option`, the
// variable by its number or its catalogue name as scenarios name it
// (sim::variable_named); only a variable the stand-in knows. Throws
// UsageError naming the option and the text, and for an unknown variable
// the nearest names.
struct VariableAssignment {
  std::uint32_t id;
  std::string value_text;
};
VariableAssignment parse_assignment(const std::string& option, const std::string& text);

struct SetStep {
  std::uint32_t id;
  HostValue value;
};

// `option` is "--set" or "--set-int"; throws UsageError naming the bad text.
// The one parser of a variable setting, for every command that takes one.
SetStep parse_set(const std::string& option, const std::string& text);

// "host variable 307 (fuel tank selection) is integer-coded: ..." when a
// float goes to a variable the catalogue knows as integer-coded.
std::optional<std::string> coding_warning(const SetStep& step);

// Every command names a module and a gauge the same two ways: a module file
// path ("build/bin/quadrant.gau") or a module name found in the --modules
// folder ("quadrant"); and a gauge as "MODULE!GAUGE NAME" in one argument or
// the module and the name literal apart.
struct GaugeSource {
  std::filesystem::path module_file;
  std::string gauge;
  // "MODULE!GAUGE NAME", the module by its name (the file's stem).
  std::string reference() const { return module_file.stem().string() + "!" + gauge; }
};

// A text with a path separator or ending in ".gau" is a file; anything else
// is a module name in `modules_dir`, which must be there (UsageError naming
// the nearest modules; ModuleFolderError for a folder without modules).
std::filesystem::path resolve_module(const std::string& module, const std::filesystem::path& modules_dir);

// `gauge` empty: `module_or_reference` is "MODULE!GAUGE NAME" (split at the
// first "!" after the last path separator). Throws UsageError otherwise.
GaugeSource resolve_gauge(const std::string& module_or_reference, const std::string& gauge,
                          const std::filesystem::path& modules_dir);

}  // namespace panelhost
