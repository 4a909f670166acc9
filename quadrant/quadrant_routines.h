// The seven routines of the version-610 "Engine Controls" header. Unlike the
// standard routines of Velmar_Tavrin they serve this one gauge, and install,
// register and unregister its mouse table themselves.
#pragma once

#include "frame/gauge_records.h"

namespace quadrant {

// The gauge's mouse table, which the routines install themselves.
MOUSERECT* engine_controls_mouse_table();

void GAUGE_CALL engine_controls_query();
void GAUGE_CALL engine_controls_install(std::uint32_t argument);
void GAUGE_CALL engine_controls_initialize();
void GAUGE_CALL engine_controls_update();
void GAUGE_CALL engine_controls_generate(std::uint32_t argument);
void GAUGE_CALL engine_controls_draw();
void GAUGE_CALL engine_controls_kill();

// A version-610 header: the routines above install the element list and the
// mouse table, so the header names no mouse table.
constexpr GAUGEHDR gauge_header_610(const char* name, ELEMENT_HEADER** root, std::uint32_t default_width_mm) {
  return {kGaugeHeaderVersion610,      name,
          root,                        engine_controls_query,
          engine_controls_install,     engine_controls_initialize,
          engine_controls_update,      engine_controls_generate,
          engine_controls_draw,        engine_controls_kill,
          default_width_mm,            /* mouse table: installed by the routines */ nullptr,
          nullptr};
}

}  // namespace quadrant
