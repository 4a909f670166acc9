// Velmar_Tavrin: the cockpit panel of a twin-engine piston aircraft.
// The two exported records; the gauge table holds every row of
// VELMAR_TAVRIN_GAUGES (velmar_tavrin.h) at its position, so a row whose gauge
// file defines no header fails to link.
#include "frame/element_list_routines.h"
#include "frame/module_entry.h"
#include "gauges/velmar_tavrin_gauges.h"

extern "C" {

constinit IMPORT_TABLE ImportTable = frame::unfilled_import_table();

// Every gauge's header at its position, from the gauge table's rows, then
// the null that ends the table.
#define VELMAR_TAVRIN_LINKAGE_ENTRY(code, name, width_mm, header) &header,
constinit LINKAGE<velmar_tavrin::kGaugeCount> Linkage = {
    frame::linkage_head(),
    {VELMAR_TAVRIN_GAUGES(VELMAR_TAVRIN_LINKAGE_ENTRY) nullptr},
};
#undef VELMAR_TAVRIN_LINKAGE_ENTRY

}  // extern "C"

GAUGEHDR* const* frame::module_gauge_table() { return Linkage.gauge_table; }
