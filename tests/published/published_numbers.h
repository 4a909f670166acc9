// The numbers the simulator and its panels rely on, as the gauges publish
// them: gauge table, element records, calibration rows, mouse tables, key
// events, panel windows, host variables, bitmaps and version strings.
//
// The table (published_numbers.cpp) is typed from the gauges' published
// tables by hand and read by nothing but these tests. It changes only when
// a published number changes, never by regenerating anything from the code:
// it is the witness the facts headers and the built modules answer to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace published {

struct Point {
  std::int32_t x, y;
};

// A calibration row: the point a needle points at for a value.
struct Row {
  Point point;
  double value;
};

struct FailureRow {
  std::uint32_t key, action;
};

// An element's failure table: none at all (null), or a table of rows (an
// empty table holds only the row that ends it).
using Failures = std::optional<std::vector<FailureRow>>;

// Element kind codes as the records carry them.
enum class Kind : std::uint32_t {
  static_image = 0,
  needle = 1,
  slider = 3,
  icon = 4,
  moving_image = 5,
  sprite = 6,
};

// One axis of an element: its host variable (0 for none), whether the module
// names a value callback for it, and its scale (sprites, sliders) or range
// (moving images) where the kind has them.
struct Axis {
  std::uint32_t variable = 0;
  bool callback = false;
  double scale = 0.0;
  double minimum = 0.0;
  double maximum = 0.0;
};

struct Element {
  std::string name;  // the element's role, as the gauge's tables name it
  Kind kind;
  std::uint32_t bitmap;
  Point position;
  Point pivot;
  std::uint32_t image_flags;
  Failures failures;
  std::vector<Axis> axes;                 // in record order: the one value axis, or x, y (and rotation)
  std::vector<Row> rows;                  // needles: the nonlinearity table, in stored order
  std::int32_t max_degrees_per_tick = 0;  // needles
  std::uint32_t pictures = 0;             // icons
  float texture_scale_x = 0.0f;           // sprites
  float texture_scale_y = 0.0f;
};

enum class MouseKind : std::uint32_t { end_of_table = 0, parent = 1, child = 2, end_of_parent = 3 };

// A mouse table row. Key event id and handler data are 0 and null in every
// row of both modules; a child row names a handler, no other row does.
struct MouseRow {
  MouseKind kind;
  std::int32_t x, y, width, height;
  std::int32_t cursor;
  std::uint32_t help_id;
  std::uint32_t flags;
};

struct KeyEvent {
  std::uint32_t id;
  std::uint32_t value;
  bool operator==(const KeyEvent&) const = default;
};

struct HostSetting {
  std::uint32_t variable;
  double value;  // delivered as a 64-bit float
};

// What one click on a child rectangle sends. The host variables are set and
// the gauge updated once before the click, so the gauge's own state starts
// from them. The click lands in the middle of the row's box, or at height
// `y` in it; a `y` outside the box is reached by a press in the middle and a
// drag to that height.
struct Action {
  std::string handler;
  std::size_t row;
  std::vector<HostSetting> before;
  std::optional<std::int32_t> y;
  std::vector<KeyEvent> sends;
  std::vector<std::uint32_t> toggles;  // panel window ids
};

struct Bitmap {
  std::uint32_t id;
  std::int32_t width, height;
  std::uint16_t bits;
};

// An integer-coded variable's codes and the picture the gauge shows for each.
struct Code {
  std::uint32_t code;
  double picture;
};

enum class Tree {
  chain,     // each element is the only child of the one before it
  children,  // the root's child list holds every other element
};

struct Gauge {
  std::string module;
  std::size_t position;  // in the module's gauge table
  std::string name;      // the name literal
  std::uint32_t width_mm;
  std::uint32_t header_version;
  Tree tree;
  std::vector<Element> elements;  // in drawing order, root first
  std::vector<Bitmap> bitmaps;
  std::vector<MouseRow> mouse;
  std::vector<Action> actions;
  std::vector<std::uint32_t> looked_up;  // host variables the gauge's own code reads
  std::uint32_t coded_variable = 0;      // an integer-coded variable the gauge shows ...
  std::size_t coded_element = 0;         // ... on this element,
  std::vector<Code> codes;               // ... and how

  std::uint32_t help_id() const { return mouse.front().help_id; }
  const Element& element(std::string_view role) const;
  const Action& action(std::string_view handler) const;
};

struct HostVariable {
  std::uint32_t id;
  bool integer_coded;  // delivered in the low 32 bits of the value field
};

struct VersionString {
  std::string key;
  std::string value;
};

struct Module {
  std::string name;
  std::uint32_t import_id;  // entry 0 of ImportTable
  std::uint32_t module_id;  // Linkage
  std::size_t gauges;
  std::vector<std::uint32_t> file_version;  // four numbers
  std::vector<std::uint32_t> product_version;
  std::vector<VersionString> strings;  // the ones published; others are free
};

const std::vector<Module>& modules();
const std::vector<Gauge>& gauges();
const std::vector<HostVariable>& host_variables();
// The cursor of every child rectangle that the host shows as a hand.
inline constexpr std::int32_t kHandCursor = 5;

const Gauge& gauge(std::string_view name);
const Module& module(std::string_view name);

// "0x1029B", as the gauges' tables write ids.
std::string hex(std::uint32_t value);

}  // namespace published
