// Velmar_Tavrin: the cockpit panel of a twin-engine piston aircraft.
// The two exported records, and the gauge table in panel order. Gauges not
// built yet are absent; the validity walk names every position that is
// missing or out of place, so a gauge lands at its own position only.
#include "element_list_routines.h"
#include "module_entry.h"
#include "velmar_tavrin_gauges.h"

extern "C" {

constinit IMPORT_TABLE ImportTable = frame::unfilled_import_table();

constinit LINKAGE<11> Linkage = {
    frame::linkage_head(),
    {
        /*  0 */ &fuel_gauge,
        /*  1 */ &fuel_tank_switch_gauge,
        /*  3 */ &airspeed_gauge,
        /*  4 */ &vertical_speed_gauge,
        /*  5 */ &horizon_gauge,
        /* 12 */ &radio_compass_gauge,
        /* 13 */ &altimeter_km_gauge,
        /* 14 */ &altimeter_m_gauge,
        /* 15 */ &clock_gauge,
        /* 23 */ &turn_coordinator_gauge,
        /* 24 */ &whiskey_compass_gauge,
        nullptr,
    },
};

}  // extern "C"

GAUGEHDR* const* frame::module_gauge_table() { return Linkage.gauge_table; }
