// Turning a picture about a point and laying it over another, bilinearly
// filtered, in one pass over the turned picture's own pixels.
//
// Each target pixel the turned picture reaches is mapped back into the
// picture (through its centre), sampled between the four nearest picture
// pixels with weights of 1/128 of a pixel, and composited with the OVER
// operator on premultiplied ARGB32, rounding as pixman does. Outside the
// picture counts as clear, so its edges fade over a pixel as they do when
// cairo draws a surface pattern with its bilinear filter and no extend. At a
// turn of a whole number of quarter turns about a pivot that lands on whole
// pixels, each sample falls on one picture pixel and the result is that
// pixel exactly.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

#include "host/render/canvas.h"

namespace panelhost::render {

// Where and how far a picture is turned.
struct Turn {
  double pivot_x = 0.0;  // the point turned about, in picture pixels (pixel corners at whole numbers)
  double pivot_y = 0.0;
  double at_x = 0.0;  // where the pivot lands on the target
  double at_y = 0.0;
  double angle = 0.0;  // radians, clockwise on screen
};

// A picture made ready for turning: its drawn box with a clear pixel on
// every side, so a sample near its edge reads no pixel outside it.
class TurnablePicture {
 public:
  TurnablePicture() = default;
  explicit TurnablePicture(const Image& picture);

  bool empty() const { return pixels_.empty(); }
  const std::uint32_t* pixels() const { return pixels_.data(); }  // row after row, width() a row
  std::int32_t x() const { return x_; }  // the padded box's corner in the picture
  std::int32_t y() const { return y_; }
  std::int32_t width() const { return width_; }
  std::int32_t height() const { return height_; }

 private:
  std::vector<std::uint32_t> pixels_;
  std::int32_t x_ = 0;
  std::int32_t y_ = 0;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
};

// Composites `picture` turned by `turn` over `target` (ARGB32), touching no
// pixel outside `clip`. A turn with a non-finite or far-off figure (beyond
// any picture) draws nothing. Call target.flush() before and, where cairo
// draws on the target too, mark it dirty after.
void turn_over(const TurnablePicture& picture, const Turn& turn, const Image& target, Image::Box clip);

// The same on raw pixels: `stride` pixels a row, `width` × `height`.
void turn_over(const TurnablePicture& picture, const Turn& turn, std::uint32_t* target, std::int32_t stride,
               std::int32_t width, std::int32_t height, Image::Box clip);

// The same through a drawing context: on its target's pixels straight
// where the context only moves by whole pixels (any clip of rectangles),
// else through a picture of `reach` (the context's user space) painted by
// cairo. `turn.at_*` is in the context's user space.
void paint_turned(cairo_t* context, const TurnablePicture& picture, const Turn& turn, Image::Box reach);

}  // namespace panelhost::render
