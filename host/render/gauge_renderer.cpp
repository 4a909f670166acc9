/*
 * Keeps a gauge's picture cached between updates and draws it from each element's loaded art and
 * last state. The constructor loads every element's bitmaps and finds the moving stretch, the
 * index range from the first to the last element that can change. advance computes each element's
 * next state from the update's values and the failures in force, records damage for moving
 * elements, and invalidates the cached under- and over-layers when an element inside one of them
 * changes. picture, the paint_* calls and paint_over_onto rebuild those layers lazily. redraw
 * composites the under-layer, the moving elements and the over-layer into picture_, so a drawing
 * reflects only the advances made before it.
 */
#include "host/render/gauge_renderer.h"

#include <fmt/format.h>

#include <algorithm>

namespace panelhost::render {
namespace {

// How much black a failure's dark action lays over an element.
constexpr double kDarkening = 0.75;

// No axis reads a variable or asks a callback: what the element shows never
// changes.
bool constant_element(const ELEMENT_HEADER* element) {
  // The fallback callable answers true, so whatever visit_element sends there counts as constant
  // and ends up in a layer.
  return visit_element(
      element,
      [](const auto* record, auto kind) {
        for (const auto& axis : kind.axes)
          if ((record->*axis.variable).id != 0 || record->*axis.callback != nullptr) return false;
        return true;
      },
      [] { return true; });
}

}  // namespace

// --- Bitmap sources ----------------------------------------------------------

std::optional<Bitmap> ModuleBitmaps::find(std::uint32_t id) const {
  const auto bytes = module_.resource(kResourceTypeBitmap, id);
  // A missing resource is an empty result, not an error; only a bitmap that is present but fails
  // to decode throws.
  if (!bytes) return std::nullopt;
  try {
    return decode_bitmap(*bytes, bitmap_name(id));
  } catch (const BitmapError& error) {
    // Decode errors are rewrapped so that callers only need to catch RenderError.
    throw RenderError(error.what());
  }
}

std::optional<Bitmap> BitmapMap::find(std::uint32_t id) const {
  const auto found = bitmaps_.find(id);
  if (found == bitmaps_.end()) return std::nullopt;
  // The caller gets its own copy; the map keeps the stored bitmap.
  return found->second;
}

// --- Renderer ----------------------------------------------------------------

GaugeRenderer::GaugeRenderer(std::vector<ElementNode> elements, PIXSIZE size, const BitmapSource& bitmaps,
                             std::string what)
    : elements_(std::move(elements)), size_(size), what_(std::move(what)) {
  if (size_.x <= 0 || size_.y <= 0)
    throw RenderError(fmt::format("{}: the background has no size ({}x{})", what_, size_.x, size_.y));
  // art_ and states_ run parallel to elements_ and share its indices.
  art_.resize(elements_.size());
  states_.resize(elements_.size());
  for (std::size_t i = 0; i < elements_.size(); ++i) load_art(i, bitmaps);
  // The moving stretch: from the first element any value moves to the last.
  first_moving_ = elements_.size();
  end_moving_ = 0;
  // Example: constant flags [c, m, c, m, c] give the stretch 1..4. Element 2 is constant but lies
  // between moving ones, so it is redrawn every time; element 0 forms the under-layer and element
  // 4 the over-layer.
  for (std::size_t i = 0; i < elements_.size(); ++i) {
    if (art_[i].constant) continue;
    first_moving_ = std::min(first_moving_, i);
    end_moving_ = i + 1;
  }
  // With nothing moving, the stretch is empty at the end: every element goes into the under-layer
  // and the over-layer is empty.
  if (end_moving_ == 0) first_moving_ = end_moving_ = elements_.size();
  picture_ = Image(size_.x, size_.y);
}

GaugeRenderer GaugeRenderer::for_gauge(const GaugeInstance& gauge) {
  // The source is read only while the constructor loads art, so a local is enough here.
  const ModuleBitmaps bitmaps(gauge.module());
  return GaugeRenderer(gauge.elements(), gauge.size(), bitmaps,
                       fmt::format("{}: gauge \"{}\"", gauge.module().path().filename().string(), gauge.name()));
}

std::size_t GaugeRenderer::moving_elements() const { return end_moving_ - first_moving_; }

void GaugeRenderer::load_art(std::size_t index, const BitmapSource& bitmaps) {
  const ELEMENT_HEADER* element = elements_[index].element;
  ElementArt& art = art_[index];
  art.constant = constant_element(element);
  art.failures = failure_rows(element->failure_table);
  const char* kind = element_kind_name(element->kind);
  // A decode failure and a missing id both throw, naming the element index and kind; the missing
  // case also names the role and the bitmap.
  const PictureFetch fetch = [&](std::uint32_t id, const char* role) {
    std::optional<Bitmap> bitmap;
    try {
      bitmap = bitmaps.find(id);
    } catch (const std::exception& error) {
      // A bitmap that is there but cannot be read: its id is in the message.
      throw RenderError(fmt::format("{}: element {} ({}): {}", what_, index, kind, error.what()));
    }
    if (!bitmap)
      throw RenderError(fmt::format("{}: element {} ({}), its {}: {}: the module has no such bitmap", what_, index,
                                    kind, role, bitmap_name(id)));
    return std::move(*bitmap);
  };
  // A false result means that no painter exists for this element kind.
  if (!load_element_art(element, fetch, art))
    throw RenderError(fmt::format("{}: element {}: no painter for element kind {}", what_, index,
                                  static_cast<std::uint32_t>(element->kind)));
}

ElementState GaugeRenderer::next_state(std::size_t index, const ElementValues& given, const Failures& failures) {
  ElementArt& art = art_[index];
  const FailureEffect effect = failure_effect(art.failures, failures);
  const ElementState& last = states_[index];
  // A freeze keeps the last state only once an advance has happened. The dark flag still follows
  // the current failures.
  if (effect.freeze && advances_ > 0) {
    ElementState state = last;
    state.dark = effect.dark;
    return state;
  }
  ElementValues values = given;
  // Frozen before it was ever shown, it stands where it stood before any
  // update: at rest.
  if (effect.rest || effect.freeze) values.value = {0.0, 0.0, 0.0};
  // The last state is passed on, so a needle can turn onward from where it stood.
  ElementState state = next_element_state(elements_[index].element, art, values, last);
  state.dark = effect.dark;
  return state;
}

bool GaugeRenderer::advance(std::span<const ElementValues> values, const Failures& failures) {
  // The size check runs before any state is touched, so a mismatched update changes nothing.
  if (values.size() != elements_.size())
    throw RenderError(fmt::format("{}: {} element values for {} elements", what_, values.size(), elements_.size()));
  bool changed = false;
  for (std::size_t i = 0; i < elements_.size(); ++i) {
    const ElementState state = next_state(i, values[i], failures);
    // While the layers are stale they will be rebuilt anyway, so an unchanged state needs no
    // damage.
    if (state == states_[i] && layers_valid_) continue;
    if (state != states_[i]) {
      changed = true;
      // A layer holds this element: it has to be drawn again.
      if (i < first_moving_ || i >= end_moving_) {
        layers_valid_ = false;
        ++layers_version_;
        damage_.whole = true;
      } else {
        // Both the old and the new box are damaged, so the pixels the element leaves get repainted
        // as well.
        add_damage(bounds(i, states_[i]));
        add_damage(bounds(i, state));
      }
    }
    states_[i] = state;
  }
  // next_state counts these advances to tell a freeze before the first update from a later one.
  ++advances_;
  // On the first advance the layers are still invalid, so the picture is always marked for a
  // redraw.
  if (changed || !layers_valid_) picture_valid_ = false;
  return changed;
}

void GaugeRenderer::add_damage(Image::Box box) {
  // Past a handful of boxes, repainting the whole gauge costs less.
  constexpr std::size_t kMostBoxes = 16;
  // Empty boxes add nothing. Once the damage is whole, which it is from construction until
  // clear_damage, no boxes are collected.
  if (damage_.whole || box.width <= 0 || box.height <= 0) return;
  // The seventeenth box turns the damage into the whole gauge.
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
  // A hidden element touches nothing: its box is all zeros.
  if (!state.shown) return {};
  // When the painter cannot bound the element, its box is the whole gauge.
  return element_bounds(elements_[index].element, art_[index], state).value_or(Image::Box{0, 0, size_.x, size_.y});
}

Image::Box GaugeRenderer::widen(Image::Box box) const {
  const auto meets = [](const Image::Box& a, const Image::Box& b) {
    // Overlap is strict. Boxes {0,0,10,10} and {10,0,5,5} share only an edge and do not meet.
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
  // Each growth can reach new elements, so passes repeat until one adds nothing.
  for (bool grown = true; grown;) {
    grown = false;
    for (std::size_t i = first_moving_; i < end_moving_; ++i) {
      const ElementState& state = states_[i];
      const bool whole_pixels = visit_kind(
          elements_[i].element->kind, [](auto kind) { return kind.whole_pixels; }, [] { return false; });
      // Undarkened whole-pixel kinds go through pixman, pixel for pixel, and never force widening.
      if (!state.shown || (whole_pixels && !state.dark)) continue;
      // The reach is clipped to the gauge, so the grown box stays within the gauge.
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

void GaugeRenderer::paint(cairo_t* context, std::size_t index) const {
  const ElementState& state = states_[index];
  if (!state.shown) return;
  const ELEMENT_HEADER* element = elements_[index].element;
  // An undarkened element is drawn straight onto the target.
  if (!state.dark) return draw_element(context, element, art_[index], state);
  // Dark: the element drawn on its own, darkened where it has pixels (and
  // as far as it covers them), then laid on the picture.
  cairo_push_group(context);
  draw_element(context, element, art_[index], state);
  cairo_save(context);
  // ATOP lays the black only where the group already has pixels and keeps their alpha, so
  // transparent parts stay transparent.
  cairo_set_operator(context, CAIRO_OPERATOR_ATOP);
  cairo_set_source_rgba(context, 0.0, 0.0, 0.0, kDarkening);
  cairo_paint(context);
  cairo_restore(context);
  cairo_pop_group_to_source(context);
  // The darkened group is then painted with the context's own operator.
  cairo_paint(context);
}

void GaugeRenderer::build_layers() {
  const auto layer = [&](std::size_t from, std::size_t to) {
    // An empty range gives an empty Image, which later tests false and is skipped.
    if (from >= to) return Image();
    Image image(size_.x, size_.y);
    const ContextPtr context = image.context();
    for (std::size_t i = from; i < to; ++i) paint(context.get(), i);
    check(context.get(), what_);
    return image;
  };
  under_ = layer(0, first_moving_);
  over_ = layer(end_moving_, elements_.size());
  // over_box_ limits later blits of the over-layer to the part it actually draws.
  if (over_) over_box_ = over_.drawn_box();
  layers_valid_ = true;
}

void GaugeRenderer::paint_under(cairo_t* context) {
  if (!layers_valid_) build_layers();
  // An empty under-layer leaves the context untouched.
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
    // The element's bounds are shifted by origin into target pixels and tested against the clip.
    if (reach.x + origin.x >= clip.x + clip.width || clip.x >= reach.x + origin.x + reach.width ||
        reach.y + origin.y >= clip.y + clip.height || clip.y >= reach.y + origin.y + reach.height)
      continue;
    if (state.dark) {
      paint(context, i);
      continue;
    }
    // When blit_element cannot place the element at whole pixels, cairo draws it instead.
    if (!blit_element(elements_[i].element, art_[i], state, target, origin, clip)) paint(context, i);
  }
}

void GaugeRenderer::paint_over_onto(const Image& target, PIXPOINT origin, Image::Box clip) {
  if (!layers_valid_) build_layers();
  // over_box_ is in gauge pixels, so origin shifts it onto the target.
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
  // SOURCE makes the under-layer, or the transparent fill, replace every old pixel, alpha
  // included.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  if (under_) {
    paint_under(cr);
  } else {
    cairo_set_source_rgba(cr, 0, 0, 0, 0);
    cairo_paint(cr);
  }
  // Everything after the base composites over it.
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  paint_moving(cr);
  paint_over(cr);
  check(cr, what_);
  picture_valid_ = true;
}

const Image& GaugeRenderer::picture() {
  // Without an advance that changed something since the last redraw, the cached picture is
  // returned as it is.
  if (!picture_valid_) redraw();
  return picture_;
}

}  // namespace panelhost::render
