// A click that steps a state the gauge keeps, through the gauge's own
// transition table: one row for each state a click can find, naming what
// the click sends and the state it leaves. The ignition switches and the
// bombing panel's arming switch step through theirs with `click_step`; the
// handler sends what the row names, then keeps the row's state.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velmar_tavrin {

// One click: the state it finds, what it sends (a key event, or what the
// gauge turns into one), the state it leaves.
template <typename Sends>
struct ClickTransition {
  std::uint32_t before;
  Sends sends;
  std::uint32_t after;
};

// The row a click that finds `state` follows; null where no row names the
// state, and then the click sends nothing and the state stays.
template <typename Sends, std::size_t N>
constexpr const ClickTransition<Sends>* click_step(const ClickTransition<Sends> (&table)[N], std::uint32_t state) {
  for (const ClickTransition<Sends>& row : table)
    if (row.before == state) return &row;
  return nullptr;
}

}  // namespace velmar_tavrin
