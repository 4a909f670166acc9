#include "gauge_renderer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace panelhost::render {
namespace {

// Shifts and moves farther than this are off any gauge; they are not drawn,
// which also keeps them out of the rasteriser's integer range.
constexpr double kFarAway = 1.0e6;

// How much black a failure's dark action lays over an element.
constexpr double kDarkening = 0.75;

template <typename Element>
const Element& as(const ELEMENT_HEADER* element) {
  return *reinterpret_cast<const Element*>(element);
}

bool transparent(const ELEMENT_HEADER* element) { return (element->image_flags & IMAGE_USE_TRANSPARENCY) != 0; }

// No axis reads a variable or asks a callback: what the element shows never
// changes.
bool constant_element(const ELEMENT_HEADER* element) {
  return visit_element(
      element,
      [](const auto* record, auto kind) {
        for (const auto& axis : kind.axes)
          if ((record->*axis.variable).id != 0 || record->*axis.callback != nullptr) return false;
        return true;
      },
      [] { return true; });
}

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

}  // namespace

// --- Bitmap sources ----------------------------------------------------------

std::optional<Bitmap> ModuleBitmaps::find(std::uint32_t id) const {
  const auto bytes = module_.resource(kResourceTypeBitmap, id);
  if (!bytes) return std::nullopt;
  try {
    return decode_bitmap(*bytes, bitmap_name(id));
  } catch (const BitmapError& error) {
    throw RenderError(error.what());
  }
}

std::optional<Bitmap> BitmapMap::find(std::uint32_t id) const {
  const auto found = bitmaps_.find(id);
  if (found == bitmaps_.end()) return std::nullopt;
  return found->second;
}

// --- Renderer ----------------------------------------------------------------

GaugeRenderer::GaugeRenderer(std::vector<ElementNode> elements, PIXSIZE size, const BitmapSource& bitmaps,
                             std::string what)
    : elements_(std::move(elements)), size_(size), what_(std::move(what)) {
  if (size_.x <= 0 || size_.y <= 0)
    throw RenderError(fmt::format("{}: the background has no size ({}x{})", what_, size_.x, size_.y));
  art_.resize(elements_.size());
  states_.resize(elements_.size());
  for (std::size_t i = 0; i < elements_.size(); ++i) {
    load_art(i, bitmaps);
    for (const Image& picture : art_[i].pictures) art_[i].boxes.push_back(picture.drawn_box());
  }
  // The moving stretch: from the first element any value moves to the last.
  first_moving_ = elements_.size();
  end_moving_ = 0;
  for (std::size_t i = 0; i < elements_.size(); ++i) {
    if (art_[i].constant) continue;
    first_moving_ = std::min(first_moving_, i);
    end_moving_ = i + 1;
  }
  if (end_moving_ == 0) first_moving_ = end_moving_ = elements_.size();
  picture_ = Image(size_.x, size_.y);
}

GaugeRenderer GaugeRenderer::for_gauge(const GaugeInstance& gauge) {
  const ModuleBitmaps bitmaps(gauge.module());
  return GaugeRenderer(gauge.elements(), gauge.size(), bitmaps,
                       fmt::format("{}: gauge \"{}\"", gauge.module().path().filename().string(), gauge.name()));
}

std::size_t GaugeRenderer::moving_elements() const { return end_moving_ - first_moving_; }

void GaugeRenderer::load_art(std::size_t index, const BitmapSource& bitmaps) {
  const ELEMENT_HEADER* element = elements_[index].element;
  Art& art = art_[index];
  art.constant = constant_element(element);
  const auto fetch = [&](std::uint32_t id, const char* role) {
    const std::string where =
        fmt::format("{}: element {} ({}), its {}: {}", what_, index, element_kind_name(element->kind), role, bitmap_name(id));
    std::optional<Bitmap> bitmap;
    try {
      bitmap = bitmaps.find(id);
    } catch (const std::exception& error) {
      // A bitmap that is there but cannot be read: its id is in the message.
      throw RenderError(fmt::format("{}: element {} ({}): {}", what_, index, element_kind_name(element->kind),
                                    error.what()));
    }
    if (!bitmap) throw RenderError(where + ": the module has no such bitmap");
    return std::move(*bitmap);
  };
  art.failures = failure_rows(element->failure_table);
  const bool keyed = transparent(element);
  switch (element->kind) {
    case ELEMENT_KIND_ICON: {
      const auto& icon = as<ELEMENT_ICON>(element);
      for (std::uint32_t n = 0; n < icon.picture_count; ++n)
        art.pictures.push_back(image_from_bitmap(fetch(element->bitmap_id + n, "picture"), keyed));
      break;
    }
    case ELEMENT_KIND_MOVING_IMAGE:
    case ELEMENT_KIND_SPRITE: {
      art.pictures.push_back(image_from_bitmap(
          fetch(element->bitmap_id, element->kind == ELEMENT_KIND_SPRITE ? "sprite" : "strip"), keyed));
      const Bitmap window = fetch(element->bitmap_id + 1, "window");
      art.window = mask_from_bitmap(window);
      art.window_cover = cover_from_window(window);
      art.cover_box = art.window_cover.drawn_box();
      break;
    }
    case ELEMENT_KIND_NEEDLE: {
      const auto& needle = as<ELEMENT_NEEDLE>(element);
      art.pictures.push_back(image_from_bitmap(fetch(element->bitmap_id, "needle"), keyed));
      art.calibration = NeedleCalibration(element->position, {needle.nonlinearity, needle.nonlinearity_rows});
      art.motion = NeedleMotion(needle.max_degrees_per_tick, art.calibration.endless());
      break;
    }
    default: art.pictures.push_back(image_from_bitmap(fetch(element->bitmap_id, "image"), keyed)); break;
  }
}

ElementState GaugeRenderer::next_state(std::size_t index, const ElementValues& given, const Failures& failures) {
  const ELEMENT_HEADER* element = elements_[index].element;
  Art& art = art_[index];
  const FailureEffect effect = failure_effect(art.failures, failures);
  const ElementState& last = states_[index];
  if (effect.freeze && advances_ > 0) {
    ElementState state = last;
    state.dark = effect.dark;
    return state;
  }
  ElementValues values = given;
  if (effect.rest) values.value = {0.0, 0.0, 0.0};
  ElementState state;
  state.dark = effect.dark;
  switch (element->kind) {
    case ELEMENT_KIND_STATIC_IMAGE: state.shown = true; break;
    case ELEMENT_KIND_NEEDLE:
      art.motion.step(art.calibration.angle(values.value[0]));
      state.shown = art.motion.placed();
      state.value[0] = art.motion.angle();
      break;
    case ELEMENT_KIND_ICON: {
      const double n = values.value[0];
      state.shown = std::isfinite(n) && n >= 0.0 && std::floor(n) == n &&
                    n < static_cast<double>(as<ELEMENT_ICON>(element).picture_count);
      state.value[0] = state.shown ? n : 0.0;
      break;
    }
    case ELEMENT_KIND_MOVING_IMAGE: {
      const auto& image = as<ELEMENT_MOVING_IMAGE>(element);
      const Image& strip = art.pictures.front();
      const auto x = strip_shift(values.value[0], image.min_x, image.max_x, strip.width(), art.window.width());
      const auto y = strip_shift(values.value[1], image.min_y, image.max_y, strip.height(), art.window.height());
      // A NaN keeps the axis's last shift (0, the minimum's, at first).
      state.shown = true;
      state.value = {x.value_or(last.value[0]), y.value_or(last.value[1]), 0.0};
      break;
    }
    case ELEMENT_KIND_SPRITE: {
      const auto& sprite = as<ELEMENT_SPRITE>(element);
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
      break;
    }
    case ELEMENT_KIND_SLIDER: {
      const auto& slider = as<ELEMENT_SLIDER>(element);
      const auto x = scaled(values.value[0], slider.scale_x);
      const auto y = scaled(values.value[1], slider.scale_y);
      state.shown = x && y;
      if (state.shown) state.value = {std::round(*x), std::round(*y), 0.0};
      break;
    }
    default: break;
  }
  return state;
}

bool GaugeRenderer::advance(std::span<const ElementValues> values, const Failures& failures) {
  if (values.size() != elements_.size())
    throw RenderError(fmt::format("{}: {} element values for {} elements", what_, values.size(), elements_.size()));
  bool changed = false;
  for (std::size_t i = 0; i < elements_.size(); ++i) {
    const ElementState state = next_state(i, values[i], failures);
    if (state == states_[i] && layers_valid_) continue;
    if (state != states_[i]) {
      changed = true;
      // A layer holds this element: it has to be drawn again.
      if (i < first_moving_ || i >= end_moving_) {
        layers_valid_ = false;
        ++layers_version_;
        damage_.whole = true;
      } else {
        add_damage(bounds(i, states_[i]));
        add_damage(bounds(i, state));
      }
    }
    states_[i] = state;
  }
  ++advances_;
  if (changed || !layers_valid_) picture_valid_ = false;
  return changed;
}

void GaugeRenderer::add_damage(Image::Box box) {
  // Past a handful of boxes, repainting the whole gauge costs less.
  constexpr std::size_t kMostBoxes = 16;
  if (damage_.whole || box.width <= 0 || box.height <= 0) return;
  if (damage_.boxes.size() == kMostBoxes) {
    damage_.whole = true;
    return;
  }
  damage_.boxes.push_back(box);
}

void GaugeRenderer::clear_damage() {
  damage_.whole = false;
  damage_.boxes.clear();
}

Image::Box GaugeRenderer::bounds(std::size_t index, const ElementState& state) const {
  if (!state.shown) return {};
  const ELEMENT_HEADER* element = elements_[index].element;
  const Art& art = art_[index];
  const std::int32_t x = element->position.x;
  const std::int32_t y = element->position.y;
  const auto at = [](Image::Box box, double dx, double dy) {
    return Image::Box{box.x + static_cast<std::int32_t>(dx), box.y + static_cast<std::int32_t>(dy), box.width,
                      box.height};
  };
  switch (element->kind) {
    case ELEMENT_KIND_STATIC_IMAGE: return at(art.boxes.front(), x, y);
    case ELEMENT_KIND_ICON: return at(art.boxes[static_cast<std::size_t>(state.value[0])], x, y);
    case ELEMENT_KIND_SLIDER: return at(art.boxes.front(), x + state.value[0], y + state.value[1]);
    case ELEMENT_KIND_MOVING_IMAGE:
    case ELEMENT_KIND_SPRITE:
      // Both draw only through their window, and the window's own pixels.
      return {x, y, art.window.width(), art.window.height()};
    case ELEMENT_KIND_NEEDLE: {
      // The bitmap's corners turned about the pivot, and a pixel more on
      // every side for the filter's reach.
      const Image& picture = art.pictures.front();
      const double turn = (wrap_degrees(state.value[0]) - 90.0) * std::numbers::pi / 180.0;
      const double c = std::cos(turn), s = std::sin(turn);
      double left = x, right = x, top = y, bottom = y;
      for (const double px : {-static_cast<double>(element->pivot_offset.x),
                              static_cast<double>(picture.width() - element->pivot_offset.x)}) {
        for (const double py : {-static_cast<double>(element->pivot_offset.y),
                                static_cast<double>(picture.height() - element->pivot_offset.y)}) {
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
      return {l, t, static_cast<std::int32_t>(std::ceil(right)) + 2 - l,
              static_cast<std::int32_t>(std::ceil(bottom)) + 2 - t};
    }
    default: return {0, 0, size_.x, size_.y};
  }
}

Image::Box GaugeRenderer::widen(Image::Box box) const {
  const auto meets = [](const Image::Box& a, const Image::Box& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
  };
  const auto join = [](const Image::Box& a, const Image::Box& b) {
    const std::int32_t left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    return Image::Box{left, top, std::max(a.x + a.width, b.x + b.width) - left,
                      std::max(a.y + a.height, b.y + b.height) - top};
  };
  const auto within_gauge = [&](const Image::Box& b) {
    const std::int32_t left = std::max(b.x, 0), top = std::max(b.y, 0);
    return Image::Box{left, top, std::min(b.x + b.width, size_.x) - left, std::min(b.y + b.height, size_.y) - top};
  };
  for (bool grown = true; grown;) {
    grown = false;
    for (std::size_t i = first_moving_; i < end_moving_; ++i) {
      const ElementState& state = states_[i];
      const bool whole_pixels = visit_kind(
          elements_[i].element->kind, [](auto kind) { return kind.whole_pixels; }, [] { return false; });
      if (!state.shown || (whole_pixels && !state.dark)) continue;
      const Image::Box reach = within_gauge(bounds(i, state));
      if (reach.width <= 0 || reach.height <= 0 || !meets(reach, box)) continue;
      // A darkened element is drawn through a picture of the repainted
      // box's size, whose place shifts how the turned ones are sampled: the
      // whole gauge, as ever.
      if (state.dark) return {0, 0, size_.x, size_.y};
      const Image::Box joined = join(box, reach);
      if (joined.x != box.x || joined.y != box.y || joined.width != box.width || joined.height != box.height) {
        box = joined;
        grown = true;
      }
    }
  }
  return box;
}

namespace {

// A picture at (x, y), composited only where it is not clear.
void paint_picture(cairo_t* context, const Image& picture, const Image::Box& box, double x, double y) {
  if (box.width == 0) return;
  cairo_set_source_surface(context, picture.surface(), x, y);
  cairo_rectangle(context, x + box.x, y + box.y, box.width, box.height);
  cairo_fill(context);
}

}  // namespace

void GaugeRenderer::paint(cairo_t* context, std::size_t index) const {
  const ElementState& state = states_[index];
  if (!state.shown) return;
  if (!state.dark) return paint_element(context, index);
  // Dark: the element drawn on its own, darkened where it has pixels (and
  // as far as it covers them), then laid on the picture.
  cairo_push_group(context);
  paint_element(context, index);
  cairo_save(context);
  cairo_set_operator(context, CAIRO_OPERATOR_ATOP);
  cairo_set_source_rgba(context, 0.0, 0.0, 0.0, kDarkening);
  cairo_paint(context);
  cairo_restore(context);
  cairo_pop_group_to_source(context);
  cairo_paint(context);
}

void GaugeRenderer::paint_element(cairo_t* context, std::size_t index) const {
  const ElementState& state = states_[index];
  const ELEMENT_HEADER* element = elements_[index].element;
  const Art& art = art_[index];
  const double x = element->position.x;
  const double y = element->position.y;
  cairo_save(context);
  switch (element->kind) {
    case ELEMENT_KIND_STATIC_IMAGE: paint_picture(context, art.pictures.front(), art.boxes.front(), x, y); break;
    case ELEMENT_KIND_ICON: {
      const auto n = static_cast<std::size_t>(state.value[0]);
      paint_picture(context, art.pictures[n], art.boxes[n], x, y);
      break;
    }
    case ELEMENT_KIND_NEEDLE: {
      // The bitmap points along +x, which is 90 degrees on the dial.
      const double turn = (wrap_degrees(state.value[0]) - 90.0) * std::numbers::pi / 180.0;
      cairo_translate(context, x, y);
      cairo_rotate(context, turn);
      cairo_set_source_surface(context, art.pictures.front().surface(), -element->pivot_offset.x,
                               -element->pivot_offset.y);
      cairo_pattern_set_filter(cairo_get_source(context), CAIRO_FILTER_BILINEAR);
      cairo_paint(context);
      break;
    }
    case ELEMENT_KIND_MOVING_IMAGE:
      cairo_set_source_surface(context, art.pictures.front().surface(), x - state.value[0], y - state.value[1]);
      cairo_mask_surface(context, art.window.surface(), x, y);
      paint_picture(context, art.window_cover, art.cover_box, x, y);
      break;
    case ELEMENT_KIND_SPRITE: {
      const auto& sprite = as<ELEMENT_SPRITE>(element);
      paint_sprite(context, sprite, art, state, x, y);
      paint_picture(context, art.window_cover, art.cover_box, x, y);
      break;
    }
    case ELEMENT_KIND_SLIDER:
      paint_picture(context, art.pictures.front(), art.boxes.front(), x + state.value[0], y + state.value[1]);
      break;
    default: break;
  }
  cairo_restore(context);
}

void GaugeRenderer::paint_sprite(cairo_t* context, const ELEMENT_SPRITE& sprite, const Art& art,
                             const ElementState& state, double x, double y) {
  if (state.away) return;
  const ELEMENT_HEADER* element = &sprite.header;
  const double centre_x = x + art.window.width() / 2.0;
  const double centre_y = y + art.window.height() / 2.0;
  // Texture to gauge: pivot to origin, texture scale, move, turn about
  // the window's centre.
  cairo_matrix_t texture_to_gauge;
  cairo_matrix_init_translate(&texture_to_gauge, -element->pivot_offset.x, -element->pivot_offset.y);
  cairo_matrix_t step;
  cairo_matrix_init_scale(&step, static_cast<double>(sprite.texture_scale_x), static_cast<double>(sprite.texture_scale_y));
  cairo_matrix_multiply(&texture_to_gauge, &texture_to_gauge, &step);
  cairo_matrix_init_translate(&step, state.value[0], state.value[1]);
  cairo_matrix_multiply(&texture_to_gauge, &texture_to_gauge, &step);
  cairo_matrix_init_rotate(&step, state.value[2]);
  cairo_matrix_multiply(&texture_to_gauge, &texture_to_gauge, &step);
  cairo_matrix_init_translate(&step, centre_x, centre_y);
  cairo_matrix_multiply(&texture_to_gauge, &texture_to_gauge, &step);
  cairo_matrix_t gauge_to_texture = texture_to_gauge;
  if (cairo_matrix_invert(&gauge_to_texture) != CAIRO_STATUS_SUCCESS) return;
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(art.pictures.front().surface());
  cairo_pattern_set_matrix(pattern, &gauge_to_texture);
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_BILINEAR);
  cairo_set_source(context, pattern);
  cairo_pattern_destroy(pattern);
  cairo_mask_surface(context, art.window.surface(), x, y);
}

void GaugeRenderer::build_layers() {
  const auto layer = [&](std::size_t from, std::size_t to) {
    if (from >= to) return Image();
    Image image(size_.x, size_.y);
    const ContextPtr context = image.context();
    for (std::size_t i = from; i < to; ++i) paint(context.get(), i);
    check(context.get(), what_);
    return image;
  };
  under_ = layer(0, first_moving_);
  over_ = layer(end_moving_, elements_.size());
  if (over_) over_box_ = over_.drawn_box();
  layers_valid_ = true;
}

void GaugeRenderer::paint_under(cairo_t* context) {
  if (!layers_valid_) build_layers();
  if (!under_) return;
  cairo_set_source_surface(context, under_.surface(), 0, 0);
  cairo_paint(context);
}

void GaugeRenderer::paint_moving(cairo_t* context) const {
  for (std::size_t i = first_moving_; i < end_moving_; ++i) paint(context, i);
}

void GaugeRenderer::paint_moving_onto(const Image& target, PIXPOINT origin, Image::Box clip, cairo_t* context) const {
  for (std::size_t i = first_moving_; i < end_moving_; ++i) {
    const ElementState& state = states_[i];
    if (!state.shown) continue;
    // Nothing of it inside the clip: nothing to draw.
    const Image::Box reach = bounds(i, state);
    if (reach.x + origin.x >= clip.x + clip.width || clip.x >= reach.x + origin.x + reach.width ||
        reach.y + origin.y >= clip.y + clip.height || clip.y >= reach.y + origin.y + reach.height)
      continue;
    if (state.dark) {
      paint(context, i);
      continue;
    }
    const ELEMENT_HEADER* element = elements_[i].element;
    const Art& art = art_[i];
    std::size_t picture = 0;
    double shift_x = 0.0, shift_y = 0.0;
    switch (element->kind) {
      case ELEMENT_KIND_STATIC_IMAGE: break;
      case ELEMENT_KIND_ICON: picture = static_cast<std::size_t>(state.value[0]); break;
      case ELEMENT_KIND_SLIDER:
        shift_x = state.value[0];
        shift_y = state.value[1];
        break;
      default:
        paint(context, i);
        continue;
    }
    const Image::Box& box = art.boxes[picture];
    if (box.width == 0) continue;
    // Whole pixels, and within a million of the gauge (next_state saw to it).
    const auto x = static_cast<std::int32_t>(origin.x + element->position.x + shift_x) + box.x;
    const auto y = static_cast<std::int32_t>(origin.y + element->position.y + shift_y) + box.y;
    blit(art.pictures[picture], box, target, x, y, clip, PIXMAN_OP_OVER);
  }
}

void GaugeRenderer::paint_over_onto(const Image& target, PIXPOINT origin, Image::Box clip) {
  if (!layers_valid_) build_layers();
  if (over_ && over_box_.width > 0)
    blit(over_, over_box_, target, origin.x + over_box_.x, origin.y + over_box_.y, clip, PIXMAN_OP_OVER);
}

void GaugeRenderer::paint_over(cairo_t* context) {
  if (!layers_valid_) build_layers();
  if (over_) paint_picture(context, over_, over_box_, 0, 0);
}

void GaugeRenderer::redraw() {
  const ContextPtr context = picture_.context();
  cairo_t* cr = context.get();
  if (!layers_valid_) build_layers();
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  if (under_) {
    paint_under(cr);
  } else {
    cairo_set_source_rgba(cr, 0, 0, 0, 0);
    cairo_paint(cr);
  }
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  paint_moving(cr);
  paint_over(cr);
  check(cr, what_);
  picture_valid_ = true;
}

const Image& GaugeRenderer::picture() {
  if (!picture_valid_) redraw();
  return picture_;
}

}  // namespace panelhost::render
