// The host variables the stand-in simulator knows: every variable a gauge of
// Velmar_Tavrin or quadrant reads, with a short name and how the simulator
// codes it. Scenarios and `render --set` may set only these, so a typo in a
// variable number is an error instead of a silent no-op.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace panelhost::sim {

// `unit` says what a variable's number means and `low`..`high` is the span a
// person would set it over: the gauges' scales, from their facts. A value
// outside the span is still a value the host delivers; the span is for
// listings and sliders.
struct VariableInfo {
  std::uint32_t id;
  std::string_view name;
  bool integer_coded;  // delivered in the low 32 bits of the value field
  std::string_view unit;
  double low;
  double high;
};

// A variable's unit and span alone.
struct VariableScale {
  std::uint32_t id;
  std::string_view unit;
  double low;
  double high;
};
std::optional<VariableScale> variable_scale(std::uint32_t id);

// The key events the gauges send, with what each asks of the host.
struct KeyEventInfo {
  std::uint32_t id;
  std::string_view name;
};
std::span<const KeyEventInfo> key_event_catalogue();
std::optional<KeyEventInfo> find_key_event(std::uint32_t id);
std::optional<KeyEventInfo> find_key_event(std::string_view name);

// As messages and listings name them: "304 (fuel left tank)", "0x101a5
// (fuel selector: left tank)"; the number alone for one not in the catalogue.
std::string variable_label(std::uint32_t id);
std::string key_event_label(std::uint32_t id);

std::span<const VariableInfo> variable_catalogue();
std::optional<VariableInfo> find_variable(std::uint32_t id);
// By its name, exactly as the catalogue writes it.
std::optional<VariableInfo> find_variable(std::string_view name);

// A name or number the catalogue does not know; the message says which of
// its names are nearest: "unknown host variable \"airsped\" (did you mean
// 'airspeed'?)".
class UnknownName : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A host variable as a person writes it, on a command line or in a
// scenario: its number (decimal, or hex after 0x) or its name exactly as the
// catalogue writes it. A text that starts with a digit is a number. Only a
// variable the catalogue knows; otherwise throws UnknownName.
VariableInfo variable_named(std::string_view text);
// The same for a variable given by number alone.
VariableInfo variable_numbered(std::uint32_t id);
// A key event by its catalogue name, or any 32-bit number (a text that
// starts with a digit); throws UnknownName for another name.
std::uint32_t key_event_named(std::string_view text);

}  // namespace panelhost::sim
