// Colour reduction for the animated GIF: a picture of 0x00RRGGBB pixels
// becomes at most 256 palette entries and one index per pixel. A picture of
// 256 colours or fewer keeps its colours exactly; a richer one goes through
// libimagequant, whose palette follows what the eye sees (neutral greys stay
// grey, no tinted bands across smooth plates), undithered so the frames stay
// small.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace panelhost::render {

struct PaletteColour {
  std::uint8_t r;
  std::uint8_t g;
  std::uint8_t b;
  bool operator==(const PaletteColour&) const = default;
};

struct Quantised {
  std::vector<PaletteColour> palette;  // 1 to 256 entries
  std::vector<std::uint8_t> indices;   // one per pixel, row by row
};

// Reduces `pixels` (width x height, row by row) to a palette. Throws
// RenderError if the picture is empty, its size disagrees with the pixel
// count, or the quantiser fails.
Quantised quantise(std::span<const std::uint32_t> pixels, std::int32_t width, std::int32_t height);

}  // namespace panelhost::render
