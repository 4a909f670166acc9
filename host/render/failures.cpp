/*
 * Copies element failure tables into row vectors, collects the distinct keys they name, and folds
 * the rows whose keys are in force into one set of flags. failure_keys reads tables through
 * failure_rows; failure_effect takes such rows.
 */
#include "host/render/failures.h"

#include "host/record_check.h"

namespace panelhost::render {

std::vector<FAILURE_RECORD> failure_rows(const FAILURE_RECORD* table) {
  std::vector<FAILURE_RECORD> rows;
  if (!table) return rows;
  // Stops at the first row whose key is 0, or after kMaxFailureRows rows; keys 5, 9, 0 give two
  // rows.
  for (std::size_t i = 0; i < kMaxFailureRows && table[i].key != 0; ++i) rows.push_back(table[i]);
  return rows;
}

Failures failure_keys(const std::vector<ElementNode>& elements) {
  Failures keys;
  for (const ElementNode& node : elements)
    for (const FAILURE_RECORD& row : failure_rows(node.element->failure_table)) keys.insert(row.key);
  return keys;
}

FailureEffect failure_effect(const std::vector<FAILURE_RECORD>& rows, const Failures& in_force) {
  FailureEffect effect;
  // With no failure in force, the rows are not scanned.
  if (in_force.empty()) return effect;
  for (const FAILURE_RECORD& row : rows) {
    if (!in_force.contains(row.key)) continue;
    // Flags from several matching rows add up; an action outside 0 to 2 sets nothing.
    switch (static_cast<FailureAction>(row.action)) {
      case FailureAction::freeze: effect.freeze = true; break;
      case FailureAction::dark: effect.dark = true; break;
      case FailureAction::rest: effect.rest = true; break;
      default: break;
    }
  }
  return effect;
}

}  // namespace panelhost::render
