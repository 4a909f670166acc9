// Failures: what an element shows while a failure its failure table names is
// in force.
//
// A failure is started and ended by its key (PanelHost::start_failure and
// end_failure; `render --fail KEY`; the scenario events "fail" and
// "repair"). An element acts on every row of its failure table whose key is
// in force, by the row's action:
//
//  - action 0, freeze: the element stays as it was shown at the last update
//    before the failure (a gyro horizon stops where it stood). An element
//    frozen from its first update on stands where it stood before any
//    update, at its rest position (as action 2 shows it), and stays there:
//    a failure in force from the start shows in the first picture.
//  - action 1, dark: the element is drawn darkened to a quarter of its
//    brightness, as an unlit instrument; it goes on following its values.
//  - action 2, rest: the element shows every one of its values as 0, its
//    rest position (a needle falls to its scale's 0, turning at its own
//    speed; an icon shows its first picture; a strip stands at the place of
//    value 0, a sprite at its centre, unturned).
//
// Several rows in force on one element combine: freeze holds the element
// still even where rest would move it; dark goes with either. Actions other
// than 0, 1 and 2 do nothing. Elements without a failure table, or with an
// empty one, ignore every failure. When the failure ends, the element shows
// its values again (a needle turns back at its own speed).
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "frame/gauge_records.h"
#include "host/record_check.h"

namespace panelhost::render {

enum class FailureAction : std::uint32_t { freeze = 0, dark = 1, rest = 2 };

// The keys of the failures in force.
using Failures = std::set<std::uint32_t>;

struct FailureEffect {
  bool freeze = false;
  bool dark = false;
  bool rest = false;
  bool operator==(const FailureEffect&) const = default;
};

// A failure table's rows, copied (the table is the module's, already checked
// to end within bounds); empty for no table.
std::vector<FAILURE_RECORD> failure_rows(const FAILURE_RECORD* table);

// The keys the failure tables of these elements name, once each: the
// failures that change anything a gauge of them shows.
Failures failure_keys(const std::vector<ElementNode>& elements);

// What the failures in force do to an element with these rows.
FailureEffect failure_effect(const std::vector<FAILURE_RECORD>& rows, const Failures& in_force);

}  // namespace panelhost::render
