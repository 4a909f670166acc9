// "Radio Compass": the facts that its records, its artwork, panelhost and the
// tests share.
#pragma once

#include "frame/gauge_facts.h"
#include "gauges/velmar_tavrin.h"

namespace velmar_tavrin::radio_compass {

inline constexpr Position kPosition = kRadioCompass;
inline constexpr std::uint32_t kHelpId = 0xAB34;

// Bitmaps, in chain order.
inline constexpr std::uint32_t kFaceBitmap = 0x3100;
inline constexpr std::uint32_t kRoseBitmap = 0x3200;
inline constexpr std::uint32_t kAircraftBitmap = 0x3300;

inline constexpr std::uint32_t kVariable = hostvar::radio_compass_bearing;

// The rose is a whole 128x128 card turning about the face's centre.
inline constexpr PIXPOINT kPivot{64, 64};
inline constexpr PIXPOINT kRosePivot{64, 64};

// One counterclockwise turn of the rose's north (its bitmap's +x) as the
// value rises, stored from the high value down; 359 and 0 share a point.
// point (face pixels)            value (bearing)
inline constexpr frame::CalibrationRow kRoseRows[] = {
    {64, 16,                      359.0},    // north up
    {110, 64,                     270.0},    // north right: west at the top
    {64, 112,                     180.0},    // north down: south at the top
    {16, 64,                      90.0},     // north left: east at the top
    {64, 16,                      0.0},      // north up
};

}  // namespace velmar_tavrin::radio_compass
