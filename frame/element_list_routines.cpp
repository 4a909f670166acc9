/*
 * Gives the seven standard gauge routines bodies: each fetches the root element of gauge 0 and
 * passes it, with any argument unchanged, to the host's element-list service of the same role.
 */
#include "frame/element_list_routines.h"

#include "frame/panel_services.h"

namespace frame {
namespace {

// The root element of the gauge at position 0, read afresh at every call.
ELEMENT_HEADER* first_gauge_root() {
  // Dereferences table entry 0 and its element list without a check, so both must be set before
  // any routine runs.
  GAUGEHDR* const first = module_gauge_table()[0];
  return first->element_list[0];
}

}  // namespace

void GAUGE_CALL standard_query() { element_list_query(first_gauge_root()); }
void GAUGE_CALL standard_install(std::uint32_t argument) { element_list_install(first_gauge_root(), argument); }
void GAUGE_CALL standard_initialize() { element_list_initialize(first_gauge_root()); }
void GAUGE_CALL standard_update() { element_list_update(first_gauge_root()); }
void GAUGE_CALL standard_generate(std::uint32_t argument) { element_list_generate(first_gauge_root(), argument); }
void GAUGE_CALL standard_draw() { element_list_plot(first_gauge_root()); }
void GAUGE_CALL standard_kill() { element_list_kill(first_gauge_root()); }

}  // namespace frame
