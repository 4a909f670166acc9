// The gauge headers of Velmar_Tavrin, one per gauge file, and the one way a
// gauge file makes its header: name and width from the gauge table's facts.
#pragma once

#include "frame/element_list_routines.h"
#include "frame/gauge_records.h"
#include "gauges/velmar_tavrin.h"

// Each gauge's header, defined in its gauge file: one declaration per row of
// the gauge table.
#define VELMAR_TAVRIN_GAUGE_DECLARATION(code, name, width_mm, header) extern GAUGEHDR header;
VELMAR_TAVRIN_GAUGES(VELMAR_TAVRIN_GAUGE_DECLARATION)
#undef VELMAR_TAVRIN_GAUGE_DECLARATION

namespace velmar_tavrin {

// A version-700 header with the standard routines, for the gauge at
// `position` of the gauge table.
constexpr GAUGEHDR gauge_header(Position position, ELEMENT_HEADER** root, MOUSERECT* mouse_rects) {
  return frame::gauge_header_700(kGaugeTable[position].name, root, kGaugeTable[position].width_mm, mouse_rects);
}

}  // namespace velmar_tavrin
