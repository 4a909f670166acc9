// "Ejection Seat Handle": the facts that its record, its artwork, panelhost
// and the tests share.
#pragma once

#include "frame/gauge_facts.h"
#include "gauges/velmar_tavrin.h"

namespace velmar_tavrin::ejection_handle {

inline constexpr Position kPosition = kEjectionSeatHandle;

inline constexpr std::uint32_t kHandleBitmap = 0x6900;  // 256x41

// Sent at once, on every click: no guard, no state.
inline constexpr std::uint32_t kEjectEvent = keyevent::eject;

// Only the middle of the plate, round the legend, answers.
using ClickArea = frame::Box;
inline constexpr ClickArea kClickArea{77, 11, 100, 18};

}  // namespace velmar_tavrin::ejection_handle
