// Moving images: where a value places the strip behind its window, and what
// the window bitmap itself shows.
//
// Placement, on each axis (x with the widths, y with the heights):
//
//  1. The strip's travel is its size minus the window's (0 if the strip is
//     not larger). At the axis's minimum the strip's top-left corner lies on
//     the window's; the strip moves left (or up) as the value goes from the
//     minimum toward the maximum. A range stored the other way round
//     (minimum above maximum) works the same way: the minimum is still the
//     start of the travel.
//  2. The strip's marks are taken to be evenly spaced, one pitch per unit of
//     value: the travel divided by the range. Where that gives a pixel or
//     more per unit, the pitch is rounded down to whole pixels, and any
//     columns (rows) that are left over stay unused at the maximum's end. So
//     a counter strip that holds one number per unit (the Km altimeter's 0
//     to 30 at 19 pixels, in a strip 5 columns longer than 31 numbers need)
//     keeps every number on its place, while a strip with less than a pixel
//     per unit (the whiskey compass card, 266 columns of travel for 360
//     degrees; the ammunition bars) uses its whole travel at its fractional
//     pitch. The whiskey card's art puts 22 columns on every 30 degrees and
//     a column to spare at each end, so this rule shows its ticks within a
//     pixel of the lubber line (at 0 degrees one column right of it, at 360
//     one column left).
//  3. The shift is the value's distance from the minimum times the pitch,
//     rounded to the nearest whole pixel (a place exactly half way goes to
//     the farther pixel) so that the strip's lettering stays sharp. A
//     fractional pitch is taken as the exact travel over the range, so at
//     every whole value the shift is that exact product rounded once: with
//     a pitch of 0.5, the value 15 is placed 8 pixels on, never 7.
//  4. Values beyond the ends hold at the ends: below the minimum (including
//     minus infinity) the strip stands as at the minimum, above the maximum
//     (including plus infinity, 1e300) as at the maximum. The strip is never
//     placed so that the window shows anything beyond it.
//  5. A NaN has no place: the axis keeps the shift it last had (before any
//     value, the minimum's), as a needle keeps its angle.
//  6. An axis whose minimum equals its maximum (or whose range is not a
//     finite number) does not move, whatever its value, NaN included.
//
// The window bitmap (bitmap id + 1), placed at the element's position:
//
//  - pure black (0,0,0) pixels show nothing of the element: whatever lies
//    beneath shows through;
//  - (1,1,1) pixels show the strip;
//  - every other pixel is the window's own (a frame, a lubber line, a
//    glass mark) and is drawn over the strip.
//
// Sprites use their window bitmaps by the same rule.
#pragma once

#include <cstdint>
#include <optional>

namespace panelhost::render {

// The strip's shift along one axis, in whole pixels from the minimum's place
// (rules 1 to 4, 6); nothing for a NaN on an axis that moves (rule 5 is the
// caller's: it keeps the last shift).
std::optional<double> strip_shift(double value, double minimum, double maximum, std::int32_t strip_size,
                                  std::int32_t window_size);

// The pitch, in pixels per unit of value, that rule 2 gives; 0 for an axis
// that does not move.
double strip_pitch(double minimum, double maximum, std::int32_t strip_size, std::int32_t window_size);

}  // namespace panelhost::render
