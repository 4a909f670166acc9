#include "host/render/turn.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace panelhost::render {
namespace {

// Positions are worked in 16.16 fixed point, as pixman does; a figure
// farther than this from the origin is off any picture, and keeps every
// product below within 64 bits.
constexpr double kFar = 16777216.0;  // 2^24
constexpr double kOne = 65536.0;

std::int64_t fixed(double value) { return static_cast<std::int64_t>(std::llround(value * kOne)); }

std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}
std::int64_t ceil_div(std::int64_t a, std::int64_t b) { return -floor_div(-a, b); }

// The steps k (whole, from 0) at which start + k × step lies in [low, high].
struct Steps {
  std::int64_t first, last;
};
Steps steps_within(std::int64_t start, std::int64_t step, std::int64_t low, std::int64_t high) {
  constexpr std::int64_t kAll = std::numeric_limits<std::int32_t>::max();
  if (step == 0) return (start >= low && start <= high) ? Steps{0, kAll} : Steps{1, 0};
  if (step > 0) return {ceil_div(low - start, step), floor_div(high - start, step)};
  return {ceil_div(high - start, step), floor_div(low - start, step)};
}

// The picture between its four pixels around a sample (the pixel pairs at
// `top` and `bottom`), weights in 1/128 pixel (distx, disty), each channel
// rounded down as pixman rounds it.
#if defined(__SSE2__)
// Down first, then across, in 16-bit lanes: the same sums, exactly.
inline std::uint32_t between(const std::uint32_t* top, const std::uint32_t* bottom, std::uint32_t distx,
                             std::uint32_t disty) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i up = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(top)), zero);
  const __m128i down = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(bottom)), zero);
  const __m128i column = _mm_add_epi16(_mm_mullo_epi16(up, _mm_set1_epi16(static_cast<short>(128 - disty))),
                                       _mm_mullo_epi16(down, _mm_set1_epi16(static_cast<short>(disty))));
  // Left and right lanes side by side, then each pair weighed across.
  const __m128i pairs = _mm_unpacklo_epi16(column, _mm_srli_si128(column, 8));
  const __m128i sums = _mm_madd_epi16(pairs, _mm_set1_epi32(static_cast<int>((distx << 16) | (128 - distx))));
  const __m128i channels = _mm_srli_epi32(sums, 14);
  const __m128i packed = _mm_packs_epi32(channels, channels);
  return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(packed, packed)));
}
#else
inline std::uint32_t between(const std::uint32_t* top, const std::uint32_t* bottom, std::uint32_t distx,
                             std::uint32_t disty) {
  distx <<= 1;
  disty <<= 1;
  const std::uint64_t wbr = distx * disty;
  const std::uint64_t wtr = distx * (256 - disty);
  const std::uint64_t wbl = (256 - distx) * disty;
  const std::uint64_t wtl = (256 - distx) * (256 - disty);
  // Two channels at a time, 32 bits apart: blue and red, green and alpha.
  const auto even = [](std::uint32_t p) { return (p & 0xFFu) | (static_cast<std::uint64_t>(p & 0xFF0000u) << 16); };
  const auto odd = [](std::uint32_t p) {
    return ((p >> 8) & 0xFFu) | (static_cast<std::uint64_t>(p & 0xFF000000u) << 8);
  };
  const std::uint64_t e = even(top[0]) * wtl + even(top[1]) * wtr + even(bottom[0]) * wbl + even(bottom[1]) * wbr;
  const std::uint64_t o = odd(top[0]) * wtl + odd(top[1]) * wtr + odd(bottom[0]) * wbl + odd(bottom[1]) * wbr;
  return static_cast<std::uint32_t>(((e >> 16) & 0xFFu) | ((e >> 32) & 0xFF0000u) | ((o >> 8) & 0xFF00u) |
                                    ((o >> 24) & 0xFF000000u));
}
#endif

// source OVER destination, premultiplied, as pixman rounds it.
inline std::uint32_t over(std::uint32_t source, std::uint32_t destination) {
  const std::uint32_t keep = 255u - (source >> 24);
  const auto times = [keep](std::uint32_t pair) {
    std::uint32_t t = pair * keep + 0x00800080u;
    t = (t + ((t >> 8) & 0x00FF00FFu)) >> 8;
    return t & 0x00FF00FFu;
  };
  // Each channel plus the source's, at most 255.
  const auto add = [](std::uint32_t a, std::uint32_t b) {
    std::uint32_t t = a + b;
    t |= 0x01000100u - ((t >> 8) & 0x00010001u);
    return t & 0x00FF00FFu;
  };
  const std::uint32_t rb = add(times(destination & 0x00FF00FFu), source & 0x00FF00FFu);
  const std::uint32_t ag = add(times((destination >> 8) & 0x00FF00FFu), (source >> 8) & 0x00FF00FFu);
  return rb | (ag << 8);
}

bool whole(double value) { return std::floor(value) == value; }

}  // namespace

TurnablePicture::TurnablePicture(const Image& picture) {
  const Image::Box box = picture.drawn_box();
  if (box.width == 0) return;
  x_ = box.x - 1;
  y_ = box.y - 1;
  width_ = box.width + 2;
  height_ = box.height + 2;
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0u);
  picture.flush();
  for (std::int32_t row = 0; row < box.height; ++row) {
    const unsigned char* from =
        picture.data() + static_cast<std::size_t>(box.y + row) * static_cast<std::size_t>(picture.stride()) +
        static_cast<std::size_t>(box.x) * 4;
    std::memcpy(&pixels_[static_cast<std::size_t>(row + 1) * static_cast<std::size_t>(width_) + 1], from,
                static_cast<std::size_t>(box.width) * 4);
  }
}

void turn_over(const TurnablePicture& picture, const Turn& turn, std::uint32_t* target, std::int32_t stride,
               std::int32_t width, std::int32_t height, Image::Box clip) {
  if (picture.empty()) return;
  for (const double figure : {turn.pivot_x, turn.pivot_y, turn.at_x, turn.at_y})
    if (!(std::abs(figure) <= kFar)) return;
  if (!std::isfinite(turn.angle)) return;
  const double angle = std::remainder(turn.angle, 2.0 * std::numbers::pi);
  const double c = std::cos(angle);
  const double s = std::sin(angle);

  // The picture's padded box relative to the pivot, and its reach on the
  // target: the turned corners and a pixel more on every side.
  const double left = picture.x() - turn.pivot_x, top = picture.y() - turn.pivot_y;
  const double right = left + picture.width(), bottom = top + picture.height();
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  double reach_left = kInfinity, reach_right = -kInfinity, reach_top = kInfinity, reach_bottom = -kInfinity;
  for (const double px : {left, right}) {
    for (const double py : {top, bottom}) {
      const double tx = turn.at_x + px * c - py * s;
      const double ty = turn.at_y + px * s + py * c;
      reach_left = std::min(reach_left, tx);
      reach_right = std::max(reach_right, tx);
      reach_top = std::min(reach_top, ty);
      reach_bottom = std::max(reach_bottom, ty);
    }
  }
  const auto clamp = [](double value, std::int32_t low, std::int32_t high) {
    return static_cast<std::int32_t>(std::clamp(value, static_cast<double>(low), static_cast<double>(high)));
  };
  const std::int32_t x0 = std::max({clip.x, 0, clamp(std::floor(reach_left) - 1.0, 0, width)});
  const std::int32_t y0 = std::max({clip.y, 0, clamp(std::floor(reach_top) - 1.0, 0, height)});
  const auto end = [](std::int32_t from, std::int32_t size) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{from} + size, 0, std::numeric_limits<std::int32_t>::max()));
  };
  const std::int32_t x1 = std::min({end(clip.x, clip.width), width, clamp(std::ceil(reach_right) + 1.0, 0, width)});
  const std::int32_t y1 =
      std::min({end(clip.y, clip.height), height, clamp(std::ceil(reach_bottom) + 1.0, 0, height)});
  if (x1 <= x0 || y1 <= y0) return;

  // Target pixel (x, y), through its centre, samples the padded picture at
  // u = pivot + c (x + ½ - at) + s (y + ½ - at) - ½ (and v likewise), whose
  // four pixels are all in the padded box while 0 ≤ u < width - 1; outside
  // that every one of them is clear, so each row is worked only over the
  // span where both u and v are inside. All in 16.16 fixed point: a step
  // along a row, a step down a column from one row's start to the next.
  const std::int64_t ux = fixed(c), vx = fixed(-s), uy = fixed(s), vy = fixed(c);
  const double dx = x0 + 0.5 - turn.at_x, dy = y0 + 0.5 - turn.at_y;
  std::int64_t u = fixed(turn.pivot_x - picture.x() - 0.5 + c * dx + s * dy);
  std::int64_t v = fixed(turn.pivot_y - picture.y() - 0.5 - s * dx + c * dy);
  const std::int64_t u_high = (static_cast<std::int64_t>(picture.width() - 1) << 16) - 1;
  const std::int64_t v_high = (static_cast<std::int64_t>(picture.height() - 1) << 16) - 1;
  const std::uint32_t* pixels = picture.pixels();
  const std::size_t row_pixels = static_cast<std::size_t>(picture.width());
  for (std::int32_t y = y0; y < y1; ++y, u += uy, v += vy) {
    const Steps across = steps_within(u, ux, 0, u_high);
    const Steps down = steps_within(v, vx, 0, v_high);
    const std::int64_t first = std::max({across.first, down.first, std::int64_t{0}});
    const std::int64_t last = std::min({across.last, down.last, static_cast<std::int64_t>(x1 - x0 - 1)});
    std::uint32_t* out = target + static_cast<std::ptrdiff_t>(y) * stride + x0;
    for (std::int64_t k = first; k <= last; ++k) {
      const std::int64_t su = u + k * ux, sv = v + k * vx;
      const std::uint32_t* at =
          pixels + static_cast<std::size_t>(sv >> 16) * row_pixels + static_cast<std::size_t>(su >> 16);
      const std::uint32_t tl = at[0], tr = at[1], bl = at[row_pixels], br = at[row_pixels + 1];
      if ((tl | tr | bl | br) == 0) continue;
      // Four equal pixels (inside a needle's flat parts) are the sample.
      const std::uint32_t sample = (tl == tr && tl == bl && tl == br)
                                       ? tl
                                       : between(at, at + row_pixels, static_cast<std::uint32_t>(su >> 9) & 127u,
                                                 static_cast<std::uint32_t>(sv >> 9) & 127u);
      if (sample >= 0xFF000000u) {
        out[k] = sample;
      } else if (sample != 0) {
        out[k] = over(sample, out[k]);
      }
    }
  }
}

void turn_over(const TurnablePicture& picture, const Turn& turn, const Image& target, Image::Box clip) {
  turn_over(picture, turn, reinterpret_cast<std::uint32_t*>(target.data()), target.stride() / 4, target.width(),
            target.height(), clip);
}

void paint_turned(cairo_t* context, const TurnablePicture& picture, const Turn& turn, Image::Box reach) {
  if (picture.empty() || reach.width <= 0 || reach.height <= 0) return;
  cairo_surface_t* surface = cairo_get_group_target(context);
  cairo_matrix_t matrix;
  cairo_get_matrix(context, &matrix);
  double offset_x = 0.0, offset_y = 0.0, scale_x = 0.0, scale_y = 0.0;
  cairo_surface_get_device_offset(surface, &offset_x, &offset_y);
  cairo_surface_get_device_scale(surface, &scale_x, &scale_y);
  const double shift_x = matrix.x0 + offset_x, shift_y = matrix.y0 + offset_y;
  // Straight onto the target's pixels when the context only moves by whole
  // pixels and composites over, within a clip of whole-pixel rectangles.
  bool direct = cairo_status(context) == CAIRO_STATUS_SUCCESS &&
                cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE &&
                cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32 &&
                cairo_get_operator(context) == CAIRO_OPERATOR_OVER && matrix.xx == 1.0 && matrix.yy == 1.0 &&
                matrix.xy == 0.0 && matrix.yx == 0.0 && scale_x == 1.0 && scale_y == 1.0 && whole(shift_x) &&
                whole(shift_y) && std::abs(shift_x) <= kFar && std::abs(shift_y) <= kFar;
  cairo_rectangle_list_t* clip = direct ? cairo_copy_clip_rectangle_list(context) : nullptr;
  if (clip != nullptr && clip->status != CAIRO_STATUS_SUCCESS) direct = false;
  for (int i = 0; direct && i < clip->num_rectangles; ++i) {
    const cairo_rectangle_t& r = clip->rectangles[i];
    direct = whole(r.x) && whole(r.y) && whole(r.width) && whole(r.height) && std::abs(r.x) <= kFar &&
             std::abs(r.y) <= kFar && r.width <= kFar && r.height <= kFar;
  }
  if (direct) {
    cairo_surface_flush(surface);
    auto* pixels = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface));
    const std::int32_t stride = cairo_image_surface_get_stride(surface) / 4;
    const std::int32_t width = cairo_image_surface_get_width(surface);
    const std::int32_t height = cairo_image_surface_get_height(surface);
    Turn placed = turn;
    placed.at_x += shift_x;
    placed.at_y += shift_y;
    const auto to_int = [](double value) { return static_cast<std::int32_t>(value); };
    const Image::Box within{to_int(reach.x + shift_x), to_int(reach.y + shift_y), reach.width, reach.height};
    for (int i = 0; i < clip->num_rectangles; ++i) {
      const cairo_rectangle_t& r = clip->rectangles[i];
      const std::int32_t l = std::max(to_int(r.x + shift_x), within.x);
      const std::int32_t t = std::max(to_int(r.y + shift_y), within.y);
      const std::int32_t rr = std::min(to_int(r.x + shift_x + r.width), within.x + within.width);
      const std::int32_t b = std::min(to_int(r.y + shift_y + r.height), within.y + within.height);
      if (rr > l && b > t) turn_over(picture, placed, pixels, stride, width, height, {l, t, rr - l, b - t});
    }
    cairo_surface_mark_dirty(surface);
  }
  if (clip != nullptr) cairo_rectangle_list_destroy(clip);
  if (direct) return;
  // Any other context: the turned picture on its own, painted by cairo.
  Image turned(reach.width, reach.height);
  turned.flush();
  Turn placed = turn;
  placed.at_x -= reach.x;
  placed.at_y -= reach.y;
  turn_over(picture, placed, turned, {0, 0, reach.width, reach.height});
  turned.mark_dirty();
  cairo_set_source_surface(context, turned.surface(), reach.x, reach.y);
  cairo_paint(context);
}

}  // namespace panelhost::render
