#include "element_painters.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "strip.h"

namespace panelhost::render {
namespace {

// Shifts and moves farther than this are off any gauge; they are not drawn,
// which also keeps them out of the rasteriser's integer range.
constexpr double kFarAway = 1.0e6;

// A texture scale the sprite can be drawn at.
bool drawable_texture_scale(float scale) {
  const float size = std::abs(scale);
  return std::isfinite(size) && size >= 1.0f / 64.0f && size <= 64.0f;
}

// value × scale; an axis with scale 0 stays still whatever its value.
std::optional<double> scaled(double value, double scale) {
  if (scale == 0.0) return 0.0;
  const double product = value * scale;
  if (!std::isfinite(product) || std::abs(product) > kFarAway) return std::nullopt;
  return product;
}

// The texture (picture 0) and the window (picture 1) of a moving image or a
// sprite.
void load_windowed(const PictureFetch& fetch, bool keyed, ElementArt& art) {
  art.pictures.push_back(image_from_bitmap(fetch(0), keyed));
  const Bitmap window = fetch(1);
  art.window = mask_from_bitmap(window);
  art.window_cover = cover_from_window(window);
  art.cover_box = art.window_cover.drawn_box();
}

// Both draw only through their window, and the window's own pixels.
Image::Box window_bounds(const ELEMENT_HEADER& element, const ElementArt& art) {
  return {element.position.x, element.position.y, art.window.width(), art.window.height()};
}

}  // namespace

void paint_picture(cairo_t* context, const Image& picture, const Image::Box& box, double x, double y) {
  if (box.width == 0) return;
  cairo_set_source_surface(context, picture.surface(), x, y);
  cairo_rectangle(context, x + box.x, y + box.y, box.width, box.height);
  cairo_fill(context);
}

// --- Static image --------------------------------------------------------------

void Painter<ELEMENT_STATIC_IMAGE>::load(const ELEMENT_STATIC_IMAGE&, const PictureFetch& fetch, bool keyed,
                                         ElementArt& art) {
  art.pictures.push_back(image_from_bitmap(fetch(0), keyed));
}

ElementState Painter<ELEMENT_STATIC_IMAGE>::next(const ELEMENT_STATIC_IMAGE&, ElementArt&, const ElementValues&,
                                                 const ElementState&) {
  ElementState state;
  state.shown = true;
  return state;
}

Placement Painter<ELEMENT_STATIC_IMAGE>::place(const ELEMENT_STATIC_IMAGE&, const ElementState&) { return {}; }

// --- Needle ------------------------------------------------------------------

void Painter<ELEMENT_NEEDLE>::load(const ELEMENT_NEEDLE& needle, const PictureFetch& fetch, bool keyed,
                                   ElementArt& art) {
  art.pictures.push_back(image_from_bitmap(fetch(0), keyed));
  art.calibration = NeedleCalibration(needle.header.position, {needle.nonlinearity, needle.nonlinearity_rows});
  art.motion = NeedleMotion(needle.max_degrees_per_tick, art.calibration.endless());
}

ElementState Painter<ELEMENT_NEEDLE>::next(const ELEMENT_NEEDLE&, ElementArt& art, const ElementValues& values,
                                           const ElementState&) {
  ElementState state;
  art.motion.step(art.calibration.angle(values.value[0]));
  state.shown = art.motion.placed();
  state.value[0] = art.motion.angle();
  return state;
}

Image::Box Painter<ELEMENT_NEEDLE>::bounds(const ELEMENT_NEEDLE& needle, const ElementArt& art,
                                           const ElementState& state) {
  // The bitmap's corners turned about the pivot, and a pixel more on every
  // side for the filter's reach.
  const ELEMENT_HEADER& element = needle.header;
  const std::int32_t x = element.position.x;
  const std::int32_t y = element.position.y;
  const Image& picture = art.pictures.front();
  const double turn = (wrap_degrees(state.value[0]) - 90.0) * std::numbers::pi / 180.0;
  const double c = std::cos(turn), s = std::sin(turn);
  double left = x, right = x, top = y, bottom = y;
  for (const double px :
       {-static_cast<double>(element.pivot_offset.x), static_cast<double>(picture.width() - element.pivot_offset.x)}) {
    for (const double py : {-static_cast<double>(element.pivot_offset.y),
                            static_cast<double>(picture.height() - element.pivot_offset.y)}) {
      const double gx = x + px * c - py * s;
      const double gy = y + px * s + py * c;
      left = std::min(left, gx);
      right = std::max(right, gx);
      top = std::min(top, gy);
      bottom = std::max(bottom, gy);
    }
  }
  const auto l = static_cast<std::int32_t>(std::floor(left)) - 2;
  const auto t = static_cast<std::int32_t>(std::floor(top)) - 2;
  return {l, t, static_cast<std::int32_t>(std::ceil(right)) + 2 - l, static_cast<std::int32_t>(std::ceil(bottom)) + 2 - t};
}

void Painter<ELEMENT_NEEDLE>::paint(cairo_t* context, const ELEMENT_NEEDLE& needle, const ElementArt& art,
                                    const ElementState& state) {
  const ELEMENT_HEADER& element = needle.header;
  // The bitmap points along +x, which is 90 degrees on the dial.
  const double turn = (wrap_degrees(state.value[0]) - 90.0) * std::numbers::pi / 180.0;
  cairo_translate(context, element.position.x, element.position.y);
  cairo_rotate(context, turn);
  cairo_set_source_surface(context, art.pictures.front().surface(), -element.pivot_offset.x, -element.pivot_offset.y);
  cairo_pattern_set_filter(cairo_get_source(context), CAIRO_FILTER_BILINEAR);
  cairo_paint(context);
}

// --- Icon --------------------------------------------------------------------

void Painter<ELEMENT_ICON>::load(const ELEMENT_ICON& icon, const PictureFetch& fetch, bool keyed, ElementArt& art) {
  for (std::uint32_t n = 0; n < icon.picture_count; ++n) art.pictures.push_back(image_from_bitmap(fetch(n), keyed));
}

ElementState Painter<ELEMENT_ICON>::next(const ELEMENT_ICON& icon, ElementArt&, const ElementValues& values,
                                         const ElementState&) {
  ElementState state;
  const double n = values.value[0];
  state.shown = std::isfinite(n) && n >= 0.0 && std::floor(n) == n && n < static_cast<double>(icon.picture_count);
  state.value[0] = state.shown ? n : 0.0;
  return state;
}

Placement Painter<ELEMENT_ICON>::place(const ELEMENT_ICON&, const ElementState& state) {
  return {.picture = static_cast<std::size_t>(state.value[0])};
}

// --- Moving image ------------------------------------------------------------

void Painter<ELEMENT_MOVING_IMAGE>::load(const ELEMENT_MOVING_IMAGE&, const PictureFetch& fetch, bool keyed,
                                         ElementArt& art) {
  load_windowed(fetch, keyed, art);
}

ElementState Painter<ELEMENT_MOVING_IMAGE>::next(const ELEMENT_MOVING_IMAGE& image, ElementArt& art,
                                                 const ElementValues& values, const ElementState& last) {
  ElementState state;
  const Image& strip = art.pictures.front();
  const auto x = strip_shift(values.value[0], image.min_x, image.max_x, strip.width(), art.window.width());
  const auto y = strip_shift(values.value[1], image.min_y, image.max_y, strip.height(), art.window.height());
  // A NaN keeps the axis's last shift (0, the minimum's, at first).
  state.shown = true;
  state.value = {x.value_or(last.value[0]), y.value_or(last.value[1]), 0.0};
  return state;
}

Image::Box Painter<ELEMENT_MOVING_IMAGE>::bounds(const ELEMENT_MOVING_IMAGE& image, const ElementArt& art,
                                                 const ElementState&) {
  return window_bounds(image.header, art);
}

void Painter<ELEMENT_MOVING_IMAGE>::paint(cairo_t* context, const ELEMENT_MOVING_IMAGE& image, const ElementArt& art,
                                          const ElementState& state) {
  const double x = image.header.position.x;
  const double y = image.header.position.y;
  cairo_set_source_surface(context, art.pictures.front().surface(), x - state.value[0], y - state.value[1]);
  cairo_mask_surface(context, art.window.surface(), x, y);
  paint_picture(context, art.window_cover, art.cover_box, x, y);
}

// --- Sprite ------------------------------------------------------------------

void Painter<ELEMENT_SPRITE>::load(const ELEMENT_SPRITE&, const PictureFetch& fetch, bool keyed, ElementArt& art) {
  load_windowed(fetch, keyed, art);
}

ElementState Painter<ELEMENT_SPRITE>::next(const ELEMENT_SPRITE& sprite, ElementArt&, const ElementValues& values,
                                           const ElementState& last) {
  ElementState state;
  // Per axis: a NaN keeps the last place; a move that is infinite or
  // farther than any window puts the texture out of sight; a turn of any
  // finite size is reduced to one turn.
  const auto axis = [&](std::size_t i, double scale) -> double {
    if (std::isnan(values.value[i])) return last.value[i];
    if (scale == 0.0) return 0.0;
    return values.value[i] * scale;
  };
  const double x = axis(0, sprite.scale_x);
  const double y = axis(1, sprite.scale_y);
  const double turn = axis(2, sprite.scale_rotation);
  state.shown = true;
  state.away = !(std::abs(x) <= kFarAway && std::abs(y) <= kFarAway) || !std::isfinite(turn) ||
               !drawable_texture_scale(sprite.texture_scale_x) || !drawable_texture_scale(sprite.texture_scale_y);
  state.value = {x, y, std::isfinite(turn) ? std::remainder(turn, 2.0 * std::numbers::pi) : turn};
  return state;
}

Image::Box Painter<ELEMENT_SPRITE>::bounds(const ELEMENT_SPRITE& sprite, const ElementArt& art, const ElementState&) {
  return window_bounds(sprite.header, art);
}

void Painter<ELEMENT_SPRITE>::paint(cairo_t* context, const ELEMENT_SPRITE& sprite, const ElementArt& art,
                                    const ElementState& state) {
  const ELEMENT_HEADER& element = sprite.header;
  const double x = element.position.x;
  const double y = element.position.y;
  if (!state.away) {
    const double centre_x = x + art.window.width() / 2.0;
    const double centre_y = y + art.window.height() / 2.0;
    // Texture to gauge: pivot to origin, texture scale, move, turn about
    // the window's centre.
    cairo_matrix_t texture_to_gauge;
    cairo_matrix_init_translate(&texture_to_gauge, -element.pivot_offset.x, -element.pivot_offset.y);
    cairo_matrix_t step;
    cairo_matrix_init_scale(&step, static_cast<double>(sprite.texture_scale_x),
                            static_cast<double>(sprite.texture_scale_y));
    cairo_matrix_multiply(&texture_to_gauge, &texture_to_gauge, &step);
    cairo_matrix_init_translate(&step, state.value[0], state.value[1]);
    cairo_matrix_multiply(&texture_to_gauge, &texture_to_gauge, &step);
    cairo_matrix_init_rotate(&step, state.value[2]);
    cairo_matrix_multiply(&texture_to_gauge, &texture_to_gauge, &step);
    cairo_matrix_init_translate(&step, centre_x, centre_y);
    cairo_matrix_multiply(&texture_to_gauge, &texture_to_gauge, &step);
    cairo_matrix_t gauge_to_texture = texture_to_gauge;
    if (cairo_matrix_invert(&gauge_to_texture) == CAIRO_STATUS_SUCCESS) {
      cairo_pattern_t* pattern = cairo_pattern_create_for_surface(art.pictures.front().surface());
      cairo_pattern_set_matrix(pattern, &gauge_to_texture);
      cairo_pattern_set_filter(pattern, CAIRO_FILTER_BILINEAR);
      cairo_set_source(context, pattern);
      cairo_pattern_destroy(pattern);
      cairo_mask_surface(context, art.window.surface(), x, y);
    }
  }
  paint_picture(context, art.window_cover, art.cover_box, x, y);
}

// --- Slider ------------------------------------------------------------------

void Painter<ELEMENT_SLIDER>::load(const ELEMENT_SLIDER&, const PictureFetch& fetch, bool keyed, ElementArt& art) {
  art.pictures.push_back(image_from_bitmap(fetch(0), keyed));
}

ElementState Painter<ELEMENT_SLIDER>::next(const ELEMENT_SLIDER& slider, ElementArt&, const ElementValues& values,
                                           const ElementState&) {
  ElementState state;
  const auto x = scaled(values.value[0], slider.scale_x);
  const auto y = scaled(values.value[1], slider.scale_y);
  state.shown = x && y;
  if (state.shown) state.value = {std::round(*x), std::round(*y), 0.0};
  return state;
}

Placement Painter<ELEMENT_SLIDER>::place(const ELEMENT_SLIDER&, const ElementState& state) {
  return {.picture = 0, .dx = state.value[0], .dy = state.value[1]};
}

}  // namespace panelhost::render
