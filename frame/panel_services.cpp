#include "panel_services.h"

namespace frame {
namespace {

// Calls the host's service `Service` where a host has filled the import
// table; without one, nothing happens and a result reads as FALSE.
template <auto Service, typename... Args>
auto call(Args... args) {
  using Result = decltype((ImportTable.panels.pointer->*Service)(args...));
  if (const PANELS* host = ImportTable.panels.pointer) return (host->*Service)(args...);
  return Result();
}

}  // namespace

// service                                                                  host's table entry
void element_list_query(ELEMENT_HEADER* root) {                            call<&PANELS::element_list_query>(root); }
void element_list_install(ELEMENT_HEADER* root, std::uint32_t argument) {  call<&PANELS::element_list_install>(root, argument); }
void element_list_initialize(ELEMENT_HEADER* root) {                       call<&PANELS::element_list_initialize>(root); }
void element_list_update(ELEMENT_HEADER* root) {                           call<&PANELS::element_list_update>(root); }
void element_list_generate(ELEMENT_HEADER* root, std::uint32_t argument) { call<&PANELS::element_list_generate>(root, argument); }
void element_list_plot(ELEMENT_HEADER* root) {                             call<&PANELS::element_list_plot>(root); }
void element_list_kill(ELEMENT_HEADER* root) {                             call<&PANELS::element_list_kill>(root); }
void mouse_list_install(MOUSERECT* table, GAUGEHDR* gauge, PIXSIZE* size) { call<&PANELS::mouse_list_install>(table, gauge, size); }
void mouse_list_register(MOUSERECT* table, GAUGEHDR* gauge) {              call<&PANELS::mouse_list_register>(table, gauge); }
void mouse_list_unregister(MOUSERECT* table, GAUGEHDR* gauge) {            call<&PANELS::mouse_list_unregister>(table, gauge); }
BOOL32 panel_window_toggle(std::uint32_t window_id) {                      return call<&PANELS::panel_window_toggle>(window_id); }
void trigger_key_event(std::uint32_t event_id, std::uint32_t value) {      call<&PANELS::trigger_key_event>(event_id, value); }
void lookup_var(MODULE_VAR* var) {                                         call<&PANELS::lookup_var>(var); }

}  // namespace frame
