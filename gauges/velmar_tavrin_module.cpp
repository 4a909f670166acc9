// Velmar_Tavrin: the cockpit panel of a twin-engine piston aircraft.
// The two exported records, and the gauge table in panel order. Gauges not
// built yet are absent; the validity walk names every position that is
// missing or out of place, so a gauge lands at its own position only.
#include "element_list_routines.h"
#include "module_entry.h"
#include "velmar_tavrin_gauges.h"

extern "C" {

constinit IMPORT_TABLE ImportTable = frame::unfilled_import_table();

constinit LINKAGE<35> Linkage = {
    frame::linkage_head(),
    {
        /*  0 */ &fuel_gauge,
        /*  1 */ &fuel_tank_switch_gauge,
        /*  2 */ &battery_switch_gauge,
        /*  3 */ &airspeed_gauge,
        /*  4 */ &vertical_speed_gauge,
        /*  5 */ &horizon_gauge,
        /*  6 */ &tachometer0_gauge,
        /*  7 */ &tachometer1_gauge,
        /*  8 */ &radiator_temp0_gauge,
        /*  9 */ &radiator_temp1_gauge,
        /* 10 */ &oil_temp0_gauge,
        /* 11 */ &oil_temp1_gauge,
        /* 12 */ &radio_compass_gauge,
        /* 13 */ &altimeter_km_gauge,
        /* 14 */ &altimeter_m_gauge,
        /* 15 */ &clock_gauge,
        /* 16 */ &ammo_counter_gauge,
        /* 17 */ &fuel_pressure0_gauge,
        /* 18 */ &fuel_pressure1_gauge,
        /* 19 */ &oil_pressure0_gauge,
        /* 20 */ &oil_pressure1_gauge,
        /* 21 */ &manifold_pressure0_gauge,
        /* 22 */ &manifold_pressure1_gauge,
        /* 23 */ &turn_coordinator_gauge,
        /* 24 */ &whiskey_compass_gauge,
        /* 25 */ &console_left_gauge,
        /* 26 */ &console_right_gauge,
        /* 27 */ &console_engine_gauge,
        /* 28 */ &ignition0_gauge,
        /* 29 */ &ignition1_gauge,
        /* 30 */ &autopilot_gauge,
        /* 31 */ &fuel_warning_left_gauge,
        /* 32 */ &fuel_warning_right_gauge,
        /* 33 */ &bombing_gauge,
        /* 34 */ &ejection_handle_gauge,
        nullptr,
    },
};

}  // extern "C"

GAUGEHDR* const* frame::module_gauge_table() { return Linkage.gauge_table; }
