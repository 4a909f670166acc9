// The gauge headers of Velmar_Tavrin, one per gauge file, and the one way a
// gauge file makes its header: name and width from the gauge table's facts.
#pragma once

#include "element_list_routines.h"
#include "gauge_records.h"
#include "velmar_tavrin.h"

extern GAUGEHDR fuel_gauge;
extern GAUGEHDR fuel_tank_switch_gauge;
extern GAUGEHDR tachometer0_gauge;
extern GAUGEHDR tachometer1_gauge;
extern GAUGEHDR radiator_temp0_gauge;
extern GAUGEHDR radiator_temp1_gauge;
extern GAUGEHDR oil_temp0_gauge;
extern GAUGEHDR oil_temp1_gauge;
extern GAUGEHDR ammo_counter_gauge;
extern GAUGEHDR fuel_pressure0_gauge;
extern GAUGEHDR fuel_pressure1_gauge;
extern GAUGEHDR oil_pressure0_gauge;
extern GAUGEHDR oil_pressure1_gauge;
extern GAUGEHDR manifold_pressure0_gauge;
extern GAUGEHDR manifold_pressure1_gauge;
extern GAUGEHDR battery_switch_gauge;
extern GAUGEHDR console_left_gauge;
extern GAUGEHDR console_right_gauge;
extern GAUGEHDR console_engine_gauge;
extern GAUGEHDR ignition0_gauge;
extern GAUGEHDR ignition1_gauge;
extern GAUGEHDR autopilot_gauge;
extern GAUGEHDR fuel_warning_left_gauge;
extern GAUGEHDR fuel_warning_right_gauge;
extern GAUGEHDR bombing_gauge;
extern GAUGEHDR ejection_handle_gauge;
extern GAUGEHDR airspeed_gauge;
extern GAUGEHDR vertical_speed_gauge;
extern GAUGEHDR horizon_gauge;
extern GAUGEHDR radio_compass_gauge;
extern GAUGEHDR altimeter_km_gauge;
extern GAUGEHDR altimeter_m_gauge;
extern GAUGEHDR clock_gauge;
extern GAUGEHDR turn_coordinator_gauge;
extern GAUGEHDR whiskey_compass_gauge;

namespace velmar_tavrin {

// A version-700 header with the standard routines, for the gauge at
// `position` of the gauge table.
constexpr GAUGEHDR gauge_header(Position position, ELEMENT_HEADER** root, MOUSERECT* mouse_rects) {
  return frame::gauge_header_700(kGaugeTable[position].name, root, kGaugeTable[position].width_mm, mouse_rects);
}

}  // namespace velmar_tavrin
