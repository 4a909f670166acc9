// Inputs and reference rules shared by the value tests of the display
// gauges: the clamp rule written out independently of the module's, the
// classes of 64-bit pattern a callback must survive, and the check that a
// gauge answers the mouse only with a tooltip.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "tests/conformance/module_fixture.h"
#include "tests/conformance/trace_recorder.h"

namespace conformance {

inline constexpr double kInf = std::numeric_limits<double>::infinity();
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kDenormal = std::numeric_limits<double>::denorm_min();
inline constexpr double kMax = std::numeric_limits<double>::max();
// Quiet NaNs with a payload, of both signs: passed through, they keep their bits.
inline const double kPayloadNaN = std::bit_cast<double>(std::uint64_t{0x7FF800000000BEEF});
inline const double kNegativeNaN = std::bit_cast<double>(std::uint64_t{0xFFF8000000000001});

// The nearest doubles beyond and short of `x`.
inline double above(double x) { return std::nextafter(x, kInf); }
inline double below(double x) { return std::nextafter(x, -kInf); }

struct ValueCase {
  double input;
  double expected;
};

// Maximum first; both comparisons ordered, so a NaN takes the minimum.
constexpr double clamp_rule(double x, double minimum, double maximum) {
  if (x > maximum) return maximum;
  if (x >= minimum) return x;
  return minimum;
}

inline bool is_signalling_nan(double x) {
  const std::uint64_t b = std::bit_cast<std::uint64_t>(x);
  return std::isnan(x) && (b & 0x0008000000000000) == 0;
}

// Both signs, every exponent (zeros and denormals, normals, infinities and
// NaNs), each with the empty, lowest, top and full mantissa.
inline std::vector<double> every_pattern_class() {
  std::vector<double> values;
  const std::uint64_t mantissas[] = {0, 1, 0x8000000000000, 0xFFFFFFFFFFFFF};
  for (std::uint64_t sign = 0; sign < 2; ++sign)
    for (std::uint64_t exponent = 0; exponent < 2048; ++exponent)
      for (const std::uint64_t mantissa : mantissas)
        values.push_back(std::bit_cast<double>(sign << 63 | exponent << 52 | mantissa));
  return values;
}

// Calls an element's callback straight, its variable record set by hand, for
// every pattern class, and compares each result with `rule` bit for bit.
// Signalling NaNs are left out where `quiet_only`: a callback that passes its
// value on hands it back through the x87 stack in the 32-bit build, which
// quiets them, so only quiet NaNs keep their bits everywhere.
template <typename Element, typename Callback, typename Rule>
void expect_every_pattern(Element* element, Callback callback, MODULE_VAR& var, Rule rule, bool quiet_only = false) {
  for (const double input : every_pattern_class()) {
    if (quiet_only && is_signalling_nan(input)) continue;
    module_var_set_f64(var, input);
    const double result = callback(element);
    trace::direct_call(reinterpret_cast<const ELEMENT_HEADER*>(element), var, input, result);
    ASSERT_EQ(bits(rule(input)), bits(result)) << std::hexfloat << input << std::defaultfloat;
  }
}

// The same for a needle's one callback and variable.
template <typename Rule>
void expect_every_pattern(ELEMENT_NEEDLE* needle, Rule rule, bool quiet_only = false) {
  expect_every_pattern(needle, needle->value_callback, needle->source_var, rule, quiet_only);
}

// Sets one host variable, updates the gauge and returns what element `index`
// shows on `axis`.
inline double shown(panelhost::PanelHost& host, panelhost::GaugeInstance& gauge, std::uint32_t token, double input,
                    std::size_t index, std::size_t axis = 0) {
  host.variables().set_f64(token, input);
  host.update(gauge);
  return gauge.values().at(index).value.at(axis);
}

// Each case's input set in one host variable, then what element `index`
// shows on `axis` after the update, bit for bit; `then` checks the rest of
// the gauge after each case.
template <typename Then>
void expect_shown(panelhost::PanelHost& host, panelhost::GaugeInstance& gauge, std::uint32_t token,
                  std::span<const ValueCase> cases, std::size_t index, std::size_t axis, Then then) {
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "input " << c.input);
    EXPECT_SAME_DOUBLE(c.expected, shown(host, gauge, token, c.input, index, axis));
    then(c);
  }
}

inline void expect_shown(panelhost::PanelHost& host, panelhost::GaugeInstance& gauge, std::uint32_t token,
                         std::span<const ValueCase> cases, std::size_t index, std::size_t axis = 0) {
  expect_shown(host, gauge, token, cases, index, axis, [](const ValueCase&) {});
}

// One callback serving two needles: each call reads the variable record of
// the element it is given, whichever needle's callback pointer it came by.
inline void expect_one_callback_reads_the_element_given(ELEMENT_NEEDLE* a, double a_value, ELEMENT_NEEDLE* b,
                                                        double b_value) {
  ASSERT_EQ(a->value_callback, b->value_callback);
  module_var_set_f64(a->source_var, a_value);
  module_var_set_f64(b->source_var, b_value);
  EXPECT_SAME_DOUBLE(a_value, a->value_callback(a));
  EXPECT_SAME_DOUBLE(b_value, a->value_callback(b));
  EXPECT_SAME_DOUBLE(a_value, b->value_callback(a));
}

// A y callback that reads nothing: whatever its records hold, it returns +0.
inline void expect_y_stays_at_zero(ELEMENT_MOVING_IMAGE* moving) {
  for (const double input : {kNaN, -1.0, 5.0, kInf}) {
    module_var_set_f64(moving->source_var_x, input);
    module_var_set_f64(moving->source_var_y, input);
    EXPECT_SAME_DOUBLE(0.0, moving->value_callback_y(moving));
  }
}

// A tooltip-only gauge: parent row with its help id, end-of-parent row,
// end-of-table row; no click anywhere reaches a handler or sends anything.
inline void expect_tooltip_only(panelhost::PanelHost& host, panelhost::GaugeInstance& gauge, std::uint32_t help_id) {
  const std::span<MOUSERECT> rows = gauge.mouse_rows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].kind, MOUSE_RECT_PARENT);
  EXPECT_EQ(rows[0].help_id, help_id);
  EXPECT_EQ(rows[1].kind, MOUSE_RECT_END_PARENT);
  EXPECT_EQ(rows[2].kind, MOUSE_RECT_EOL);
  for (const MOUSERECT& row : rows) {
    EXPECT_EQ(row.cursor, -1);
    EXPECT_EQ(row.handler, nullptr);
    EXPECT_EQ(row.mouse_flags, 0u);
  }
  const PIXSIZE size = gauge.size();
  const PIXPOINT points[] = {{0, 0}, {size.x / 2, size.y / 2}, {size.x - 1, size.y - 1}};
  for (const PIXPOINT point : points)
    for (const FLAGS32 flags : {MOUSE_LEFTSINGLE, MOUSE_RIGHTSINGLE, MOUSE_LEFTDRAG})
      EXPECT_FALSE(host.mouse(gauge, point, flags).handled) << point.x << "," << point.y;
  EXPECT_TRUE(host.key_events().empty());
  EXPECT_TRUE(host.window_toggles().empty());
}

}  // namespace conformance
