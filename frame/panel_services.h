// The module's side of the host's service table.
//
// Gauge code calls these wrappers as if it called the host directly. Each one
// reads the service table from `ImportTable` afresh, and does nothing if the
// host has not filled it in yet: a routine or handler that runs too early
// skips its service call rather than dereferencing null.
#pragma once

#include "frame/gauge_records.h"

extern "C" IMPORT_TABLE ImportTable;

namespace frame {

// One wrapper per service, named and in the order of the host's table
// (PANELS_SERVICES in gauge_records.h): element_list_query(root) to
// lookup_var(var), each returning what the module takes from the service.
// Without a host there is no window to toggle: panel_window_toggle reports
// FALSE.
#define FRAME_SERVICE(name, result, taken, parameters, names) taken name parameters;
PANELS_SERVICES(FRAME_SERVICE)
#undef FRAME_SERVICE

}  // namespace frame
