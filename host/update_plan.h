// The update plan: an installed gauge's element tree turned, once, into one
// flat row per axis, so that an update is a walk down the rows and nothing
// else. A row says where the axis's variable record is (its token is read
// on every update, and the host's value of that token is found again only
// when the token or the set of variables changes), which value callback to
// call and with which element, and where the result goes: the record's own
// copy of the value and the gauge instance's. The walk does not look at an
// element's kind, allocates nothing and searches nothing.
//
// The walk is the one place that reads and writes element records during
// updates. It is written once, over a record layout: the layout says how to
// read a token, deliver a value, call a callback and store a result. The
// native layout (the records as this program lays them out, callbacks
// called directly) and its plan builder are here; a module with another
// record layout needs only its own builder and layout (the 32-bit one, run
// in a CPU emulator, has its builder beside its test host).
//
// Per axis, in drawing order: a non-zero token's variable is delivered into
// the record; then the axis's value is its callback's result, or without a
// callback the variable's value (a float zero for a variable never set), or
// for token 0 the record's own value field. The value is stored bit for bit.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "frame/gauge_records.h"
#include "host/host_variables.h"
#include "host/record_check.h"

namespace panelhost {

// The value of each axis of an element after an update. Needles, icons and
// static images have one axis (static images none); moving images x and y;
// sprites x, y and rotation; sliders x and y.
struct ElementValues {
  std::size_t axes = 0;
  std::array<double, 3> value{};
};

// Where the value of the token an axis's record names lives: found once,
// and again only when the record names another token or a variable has
// been added (HostVariables::generation). Null for a variable never set.
class VariableSource {
 public:
  const HostValue* find(std::uint32_t token, const HostVariables& variables) {
    if (token != token_ || generation_ != variables.generation()) {
      token_ = token;
      generation_ = variables.generation();
      value_ = variables.find(token);
    }
    return value_;
  }

 private:
  std::uint32_t token_ = 0;
  std::uint64_t generation_ = ~std::uint64_t{0};
  const HostValue* value_ = nullptr;
};

// One update over a plan of `Layout`'s rows. A layout gives its row type
// (`Axis`, holding a VariableSource `source`), its value type (`Value`: a
// double, or its bits) and these operations on a row: the token its
// variable record names, delivering a value into that record, calling the
// record's callback (false if it has none), the record's own value field,
// a number as a Value, and storing the result.
template <typename Layout>
[[gnu::always_inline]] inline void walk_update_plan(const Layout& layout, std::span<typename Layout::Axis> plan, const HostVariables& variables) {
  for (typename Layout::Axis& axis : plan) {
    const std::uint32_t token = layout.token(axis);
    const HostValue* found = nullptr;
    if (token != 0) {
      found = axis.source.find(token, variables);
      layout.deliver(axis, found);
    }
    typename Layout::Value value;
    if (!layout.call(axis, value))
      value = token != 0 ? layout.number(found ? found->number() : HostValue{}.number()) : layout.own_value(axis);
    layout.store(axis, value);
  }
}

// --- The native layout -----------------------------------------------------

// Calls the value callback of one axis of an element, typed as its kind
// types it, if the record names one: made per kind and axis when the plan
// is built, so that the walk calls each callback with its own type.
using AxisCallback = bool (*)(void* element, double& value);

// One row of a native plan.
struct PlanAxis {
  MODULE_VAR* variable;  // the record's variable
  void* element;         // the record, the callback's argument
  AxisCallback callback;
  double* host_value;    // the record's copy of the value
  double* value;         // the instance's copy (ElementValues)
  VariableSource source;
};

struct NativeLayout {
  using Axis = PlanAxis;
  using Value = double;
  static std::uint32_t token(const Axis& axis) { return axis.variable->id; }
  static void deliver(const Axis& axis, const HostValue* value) { HostVariables::deliver(*axis.variable, value); }
  static bool call(const Axis& axis, double& value) { return axis.callback(axis.element, value); }
  static double own_value(const Axis& axis) { return module_var_f64(*axis.variable); }
  static double number(double value) { return value; }
  static void store(const Axis& axis, double value) { *axis.value = *axis.host_value = value; }
};

// The rows of a tree's elements, in its order, each axis's result going to
// `values` (one per element, kept where it is while the plan is in use).
// An element of a kind no table describes has no rows.
std::vector<PlanAxis> build_update_plan(std::span<const ElementNode> elements, std::span<ElementValues> values);

// One update of every row, in order.
[[gnu::always_inline]] inline void run_update_plan(std::span<PlanAxis> plan, const HostVariables& variables) {
  walk_update_plan(NativeLayout{}, plan, variables);
}

}  // namespace panelhost
