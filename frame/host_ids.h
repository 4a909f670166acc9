// The host's numbers that the gauges of both modules use: host variables by
// token id, key events by command id and panel windows by window id, each
// written once under a name.
// Gauge files, the artwork generator, panelhost's stand-in simulator and the
// tests all say `hostvar::fuel_left`, never 304.
#pragma once

#include <cstdint>

namespace hostvar {

// token id                                       what it holds
inline constexpr std::uint32_t clock_hours = 3;
// Each token id goes into a MODULE_VAR's id field through frame::var, and the host fills the
// value; ids not marked integer-coded carry a 64-bit float, read with module_var_f64.
inline constexpr std::uint32_t clock_minutes = 4;
inline constexpr std::uint32_t airspeed = 61;
inline constexpr std::uint32_t vertical_speed = 65;
inline constexpr std::uint32_t turn_ball = 69;
inline constexpr std::uint32_t turn_rate = 70;
inline constexpr std::uint32_t altitude = 73;
inline constexpr std::uint32_t pitch = 78;
inline constexpr std::uint32_t bank = 80;
inline constexpr std::uint32_t compass_heading = 83;
inline constexpr std::uint32_t radio_compass_bearing = 84;
inline constexpr std::uint32_t autopilot_upper_right = 103;
inline constexpr std::uint32_t autopilot_upper_left = 104;
inline constexpr std::uint32_t autopilot_lower_left = 106;
inline constexpr std::uint32_t autopilot_lower_right = 108;
// In id order the levers run lever2, lever1, lever3 (128, 129, 130), so the numbers in the names
// do not follow the token ids; pick by name, never by adjacency.
inline constexpr std::uint32_t engine0_lever2 = 128;
inline constexpr std::uint32_t engine0_lever1 = 129;
inline constexpr std::uint32_t engine0_lever3 = 130;
// Engine 1's ids are written out, not derived from engine 0's: its levers sit 35 above (128 to
// 163), while its readings further down sit 39 above (390 to 429, 416 to 455).
inline constexpr std::uint32_t engine1_lever2 = 163;
inline constexpr std::uint32_t engine1_lever1 = 164;
inline constexpr std::uint32_t engine1_lever3 = 165;
inline constexpr std::uint32_t fuel_right = 303;
inline constexpr std::uint32_t fuel_left = 304;
// Integer-coded: read it with module_var_u32, which takes the first four bytes; module_var_f64
// would read all eight bytes as a double.
inline constexpr std::uint32_t fuel_tank_selection = 307;  // integer-coded
inline constexpr std::uint32_t bomb_bay_doors = 326;
inline constexpr std::uint32_t ammo_inner = 357;
inline constexpr std::uint32_t ammo_outer = 358;
inline constexpr std::uint32_t master_battery = 364;
inline constexpr std::uint32_t fuel_warning = 376;
inline constexpr std::uint32_t engine0_rpm = 390;
inline constexpr std::uint32_t engine0_manifold_pressure = 391;
inline constexpr std::uint32_t engine0_ignition1 = 399;
inline constexpr std::uint32_t engine0_ignition2 = 400;
inline constexpr std::uint32_t engine0_oil_temperature = 416;
inline constexpr std::uint32_t engine0_radiator_temperature = 417;
inline constexpr std::uint32_t engine0_oil_pressure = 418;
inline constexpr std::uint32_t engine0_fuel_pressure = 425;
inline constexpr std::uint32_t engine1_rpm = 429;
inline constexpr std::uint32_t engine1_manifold_pressure = 430;
inline constexpr std::uint32_t engine1_ignition1 = 438;
inline constexpr std::uint32_t engine1_ignition2 = 439;
inline constexpr std::uint32_t engine1_oil_temperature = 455;
inline constexpr std::uint32_t engine1_radiator_temperature = 456;
inline constexpr std::uint32_t engine1_oil_pressure = 457;
inline constexpr std::uint32_t engine1_fuel_pressure = 464;

}  // namespace hostvar

namespace keyevent {

// command id                                     what it asks of the host
inline constexpr std::uint32_t autopilot_upper_right = 0x1002C;
// Command ids go to trigger_key_event together with a value, and send_event_mouse always sends 0.
// Several share a name with a hostvar entry, such as autopilot_upper_right, but not its number, so
// always write the namespace.
inline constexpr std::uint32_t bomb_bay_toggle = 0x10035;
inline constexpr std::uint32_t autopilot_lower_left = 0x100BD;
inline constexpr std::uint32_t autopilot_lower_right = 0x100BE;
inline constexpr std::uint32_t autopilot_upper_left = 0x100BF;
// Each lever's engine 0 and engine 1 events sit one apart (0x1011C, 0x1011D), but lever1, lever2
// and lever3 are not in name order.
inline constexpr std::uint32_t engine0_lever2 = 0x1011C;
inline constexpr std::uint32_t engine1_lever2 = 0x1011D;
inline constexpr std::uint32_t engine0_lever3 = 0x1017F;
inline constexpr std::uint32_t engine1_lever3 = 0x10180;
inline constexpr std::uint32_t engine0_lever1 = 0x10183;
inline constexpr std::uint32_t engine1_lever1 = 0x10184;
// Each ignition position is its own event. Together with the starter, engine 0 has five
// consecutive ids, 0x10187 to 0x1018B.
inline constexpr std::uint32_t engine0_ignition_off = 0x10187;
inline constexpr std::uint32_t engine0_ignition_second = 0x10188;
inline constexpr std::uint32_t engine0_ignition_first = 0x10189;
inline constexpr std::uint32_t engine0_ignition_both = 0x1018A;
inline constexpr std::uint32_t engine0_starter = 0x1018B;
// Engine 1's block starts at 0x1018D, which leaves a gap of one id after engine 0's starter.
inline constexpr std::uint32_t engine1_ignition_off = 0x1018D;
inline constexpr std::uint32_t engine1_ignition_second = 0x1018E;
inline constexpr std::uint32_t engine1_ignition_first = 0x1018F;
inline constexpr std::uint32_t engine1_ignition_both = 0x10190;
inline constexpr std::uint32_t engine1_starter = 0x10191;
// One event per selector setting, consecutive from off through right, 0x101A3 to 0x101A6.
inline constexpr std::uint32_t fuel_selector_off = 0x101A3;
inline constexpr std::uint32_t fuel_selector_all = 0x101A4;
inline constexpr std::uint32_t fuel_selector_left = 0x101A5;
inline constexpr std::uint32_t fuel_selector_right = 0x101A6;
inline constexpr std::uint32_t bomb_release = 0x1026F;
inline constexpr std::uint32_t eject = 0x1029B;
inline constexpr std::uint32_t battery_toggle = 0x102C1;

}  // namespace keyevent

namespace panelwindow {

// window id                                      what it holds
inline constexpr std::uint32_t engine_console = 50;
// Window ids go to panel_window_toggle, whose BOOL32 result modules keep; the three consoles are
// consecutive, 50 to 52.
inline constexpr std::uint32_t left_console = 51;
inline constexpr std::uint32_t right_console = 52;

}  // namespace panelwindow
