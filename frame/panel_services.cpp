#include "frame/panel_services.h"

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

#define FRAME_SERVICE(name, result, taken, parameters, names) \
  taken name parameters { return static_cast<taken>(call<&PANELS::name> names); }
PANELS_SERVICES(FRAME_SERVICE)
#undef FRAME_SERVICE

}  // namespace frame
