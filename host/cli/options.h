// What every panelhost command shares on its command line: usage errors, and
// one meaning of a host variable setting everywhere: `--set ID=VALUE` gives a
// 64-bit float, `--set-int ID=VALUE` an integer-coded value (the low 32 bits
// of the value field, the rest zero). Scripts rely on that exactness, so
// `--set` never re-codes a value; where the stand-in aircraft's catalogue
// knows a variable as integer-coded, setting it as a float draws a warning.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "panel_host.h"

namespace panelhost {

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Splits a variable assignment "ID=VALUE" given to `option`, checking the id;
// throws UsageError naming the option and the text.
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
SetStep parse_set(const std::string& option, const std::string& text);

// "host variable 307 (fuel tank selection) is integer-coded: ..." when a
// float goes to a variable the catalogue knows as integer-coded.
std::optional<std::string> coding_warning(const SetStep& step);

}  // namespace panelhost
