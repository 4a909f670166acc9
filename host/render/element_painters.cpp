#include "host/render/element_painters.h"

#include <algorithm>
#include <cmath>
#include <concepts>
#include <numbers>
#include <optional>

#include "host/render/strip.h"
#include "host/render/turn.h"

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

// An element's pictures as its painter reads them: picture i of its kind's
// row, as a picture (black keyed out where image flag bit 0 says so) or as
// the bitmap itself.
class Pictures {
 public:
  Pictures(const PictureFetch& fetch, std::uint32_t first_id, bool keyed,
           const char* (*role)(std::size_t))
      : fetch_(fetch), first_id_(first_id), keyed_(keyed), role_(role) {}
  Bitmap bitmap(std::size_t i) const { return fetch_(first_id_ + static_cast<std::uint32_t>(i), role_(i)); }
  Image image(std::size_t i) const { return image_from_bitmap(bitmap(i), keyed_); }

 private:
  const PictureFetch& fetch_;
  std::uint32_t first_id_;
  bool keyed_;
  const char* (*role_)(std::size_t);
};

// Where a kind drawn at whole pixels shows: its picture `picture`, shifted
// by (dx, dy) pixels from the element's position.
struct Placement {
  std::size_t picture = 0;
  double dx = 0.0;
  double dy = 0.0;
};

// The texture (picture 0) and the window (picture 1) of a moving image or a
// sprite.
void load_windowed(const Pictures& pictures, ElementArt& art) {
  art.pictures.push_back(pictures.image(0));
  const Bitmap window = pictures.bitmap(1);
  art.window = mask_from_bitmap(window);
  art.window_cover = cover_from_window(window);
  art.cover_box = art.window_cover.drawn_box();
}

// Both draw only through their window, and the window's own pixels.
Image::Box window_bounds(const ELEMENT_HEADER& element, const ElementArt& art) {
  return {element.position.x, element.position.y, art.window.width(), art.window.height()};
}

template <typename Element>
struct Painter;  // one specialisation per kind

// --- Static image: its bitmap at its position. -----------------------------

template <>
struct Painter<ELEMENT_STATIC_IMAGE> {
  static void load(const ELEMENT_STATIC_IMAGE&, const Pictures& pictures, ElementArt& art) {
    art.pictures.push_back(pictures.image(0));
  }
  static ElementState next(const ELEMENT_STATIC_IMAGE&, ElementArt&, const ElementValues&, const ElementState&) {
    ElementState state;
    state.shown = true;
    return state;
  }
  static Placement place(const ELEMENT_STATIC_IMAGE&, const ElementState&) { return {}; }
};

// --- Needle: its bitmap turned about its pivot to its calibration's angle. --

template <>
struct Painter<ELEMENT_NEEDLE> {
  static void load(const ELEMENT_NEEDLE& needle, const Pictures& pictures, ElementArt& art) {
    art.pictures.push_back(pictures.image(0));
    art.turnable = TurnablePicture(art.pictures.front());
    art.calibration = NeedleCalibration(needle.header.position, {needle.nonlinearity, needle.nonlinearity_rows});
    art.motion = NeedleMotion(needle.max_degrees_per_tick, art.calibration.endless());
  }

  static ElementState next(const ELEMENT_NEEDLE&, ElementArt& art, const ElementValues& values, const ElementState&) {
    ElementState state;
    art.motion.step(art.calibration.angle(values.value[0]));
    state.shown = art.motion.placed();
    state.value[0] = art.motion.angle();
    return state;
  }

  static Image::Box bounds(const ELEMENT_NEEDLE& needle, const ElementArt& art, const ElementState& state) {
    // The bitmap's corners turned about the pivot, and a pixel more on every
    // side for the filter's reach.
    const ELEMENT_HEADER& element = needle.header;
    const std::int32_t x = element.position.x;
    const std::int32_t y = element.position.y;
    const Image& picture = art.pictures.front();
    const double angle = turn(state);
    if (!std::isfinite(angle)) return {};
    const double c = std::cos(angle), s = std::sin(angle);
    double left = x, right = x, top = y, bottom = y;
    for (const double px : {-static_cast<double>(element.pivot_offset.x),
                            static_cast<double>(picture.width() - element.pivot_offset.x)}) {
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
    // Far off the gauge, only how far matters, within the integer range.
    const auto whole = [](double value) {
      return static_cast<std::int32_t>(std::clamp(value, -kFarAway, kFarAway));
    };
    const std::int32_t l = whole(std::floor(left)) - 2;
    const std::int32_t t = whole(std::floor(top)) - 2;
    return {l, t, whole(std::ceil(right)) + 2 - l, whole(std::ceil(bottom)) + 2 - t};
  }

  static void paint(cairo_t* context, const ELEMENT_NEEDLE& needle, const ElementArt& art, const ElementState& state) {
    paint_turned(context, art.turnable, placed(needle, state, 0.0, 0.0), bounds(needle, art, state));
  }

  // Straight onto a larger picture, the gauge's corner at `origin`.
  static void blend(const ELEMENT_NEEDLE& needle, const ElementArt& art, const ElementState& state,
                    const Image& target, PIXPOINT origin, Image::Box clip) {
    const Image::Box reach = bounds(needle, art, state);
    const std::int32_t left = std::max(clip.x, reach.x + origin.x);
    const std::int32_t top = std::max(clip.y, reach.y + origin.y);
    const std::int32_t right = std::min(clip.x + clip.width, reach.x + origin.x + reach.width);
    const std::int32_t bottom = std::min(clip.y + clip.height, reach.y + origin.y + reach.height);
    if (right <= left || bottom <= top) return;
    turn_over(art.turnable, placed(needle, state, origin.x, origin.y), target, {left, top, right - left, bottom - top});
  }

  // The bitmap turned about its pivot offset, which lands on the element's
  // position moved by (x, y).
  static Turn placed(const ELEMENT_NEEDLE& needle, const ElementState& state, double x, double y) {
    const ELEMENT_HEADER& element = needle.header;
    return {.pivot_x = static_cast<double>(element.pivot_offset.x),
            .pivot_y = static_cast<double>(element.pivot_offset.y),
            .at_x = element.position.x + x,
            .at_y = element.position.y + y,
            .angle = turn(state)};
  }

  static double turn(const ElementState& state) { return needle_turn(state.value[0]); }
};

// --- Icon: picture base + n for a whole value n, else none. -----------------

template <>
struct Painter<ELEMENT_ICON> {
  static void load(const ELEMENT_ICON& icon, const Pictures& pictures, ElementArt& art) {
    for (std::uint32_t n = 0; n < icon.picture_count; ++n) art.pictures.push_back(pictures.image(n));
  }
  static ElementState next(const ELEMENT_ICON& icon, ElementArt&, const ElementValues& values, const ElementState&) {
    ElementState state;
    const double n = values.value[0];
    state.shown = std::isfinite(n) && n >= 0.0 && std::floor(n) == n && n < static_cast<double>(icon.picture_count);
    state.value[0] = state.shown ? n : 0.0;
    return state;
  }
  static Placement place(const ELEMENT_ICON&, const ElementState& state) {
    return {.picture = static_cast<std::size_t>(state.value[0])};
  }
};

// --- Moving image: the strip through its window (strip.h). -------------------

template <>
struct Painter<ELEMENT_MOVING_IMAGE> {
  static void load(const ELEMENT_MOVING_IMAGE&, const Pictures& pictures, ElementArt& art) {
    load_windowed(pictures, art);
  }

  static ElementState next(const ELEMENT_MOVING_IMAGE& image, ElementArt& art, const ElementValues& values,
                           const ElementState& last) {
    ElementState state;
    const Image& strip = art.pictures.front();
    const auto x = strip_shift(values.value[0], image.min_x, image.max_x, strip.width(), art.window.width());
    const auto y = strip_shift(values.value[1], image.min_y, image.max_y, strip.height(), art.window.height());
    // A NaN keeps the axis's last shift (0, the minimum's, at first).
    state.shown = true;
    state.value = {x.value_or(last.value[0]), y.value_or(last.value[1]), 0.0};
    return state;
  }

  static Image::Box bounds(const ELEMENT_MOVING_IMAGE& image, const ElementArt& art, const ElementState&) {
    return window_bounds(image.header, art);
  }

  static void paint(cairo_t* context, const ELEMENT_MOVING_IMAGE& image, const ElementArt& art,
                    const ElementState& state) {
    const double x = image.header.position.x;
    const double y = image.header.position.y;
    cairo_set_source_surface(context, art.pictures.front().surface(), x - state.value[0], y - state.value[1]);
    cairo_mask_surface(context, art.window.surface(), x, y);
    paint_picture(context, art.window_cover, art.cover_box, x, y);
  }
};

// --- Sprite: the texture moved and turned behind its window. ----------------

template <>
struct Painter<ELEMENT_SPRITE> {
  static void load(const ELEMENT_SPRITE&, const Pictures& pictures, ElementArt& art) { load_windowed(pictures, art); }

  static ElementState next(const ELEMENT_SPRITE& sprite, ElementArt&, const ElementValues& values,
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

  static Image::Box bounds(const ELEMENT_SPRITE& sprite, const ElementArt& art, const ElementState&) {
    return window_bounds(sprite.header, art);
  }

  static void paint(cairo_t* context, const ELEMENT_SPRITE& sprite, const ElementArt& art, const ElementState& state) {
    const double x = sprite.header.position.x;
    const double y = sprite.header.position.y;
    if (!state.away) paint_texture(context, sprite, art, state, x, y);
    paint_picture(context, art.window_cover, art.cover_box, x, y);
  }

  // The texture through the window whose corner is at (x, y).
  static void paint_texture(cairo_t* context, const ELEMENT_SPRITE& sprite, const ElementArt& art,
                            const ElementState& state, double x, double y) {
    const ELEMENT_HEADER& element = sprite.header;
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
    if (cairo_matrix_invert(&gauge_to_texture) != CAIRO_STATUS_SUCCESS) return;
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(art.pictures.front().surface());
    cairo_pattern_set_matrix(pattern, &gauge_to_texture);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_BILINEAR);
    cairo_set_source(context, pattern);
    cairo_pattern_destroy(pattern);
    cairo_mask_surface(context, art.window.surface(), x, y);
  }
};

// --- Slider: its bitmap shifted by value × scale, at whole pixels. ----------

template <>
struct Painter<ELEMENT_SLIDER> {
  static void load(const ELEMENT_SLIDER&, const Pictures& pictures, ElementArt& art) {
    art.pictures.push_back(pictures.image(0));
  }
  static ElementState next(const ELEMENT_SLIDER& slider, ElementArt&, const ElementValues& values,
                           const ElementState&) {
    ElementState state;
    const auto x = scaled(values.value[0], slider.scale_x);
    const auto y = scaled(values.value[1], slider.scale_y);
    state.shown = x && y;
    if (state.shown) state.value = {std::round(*x), std::round(*y), 0.0};
    return state;
  }
  static Placement place(const ELEMENT_SLIDER&, const ElementState& state) {
    return {.picture = 0, .dx = state.value[0], .dy = state.value[1]};
  }
};

// The hooks a kind's painter must have, by its row of the kinds table.
template <typename Kind, typename P = Painter<typename Kind::Element>, typename Element = typename Kind::Element>
concept Paintable =
    requires(const Element& record, ElementArt& art, const ElementValues& values, const ElementState& state,
             const Pictures& pictures) {
      { P::load(record, pictures, art) } -> std::same_as<void>;
      { P::next(record, art, values, state) } -> std::same_as<ElementState>;
    } &&
    ((Kind::whole_pixels && requires(const Element& record, const ElementState& state) {
       { P::place(record, state) } -> std::same_as<Placement>;
     }) ||
     (!Kind::whole_pixels && requires(const Element& record, const ElementArt& art, const ElementState& state,
                                      cairo_t* context) {
       { P::bounds(record, art, state) } -> std::same_as<Image::Box>;
       { P::paint(context, record, art, state) } -> std::same_as<void>;
     }));

// Calls visitor(record, kind, painter) with the element as its kind's record,
// its row of the kinds table and its kind's painter; unknown() for a kind
// the table does not know. Every kind the table visits must be paintable.
template <typename Visitor, typename Unknown>
decltype(auto) with_painter(const ELEMENT_HEADER* element, Visitor&& visitor, Unknown&& unknown) {
  return visit_element(
      element,
      [&](const auto* record, auto kind) -> decltype(auto) {
        using Kind = decltype(kind);
        static_assert(Paintable<Kind>, "an element kind of the kinds table lacks a painter or one of its hooks");
        return visitor(*record, kind, Painter<typename Kind::Element>{});
      },
      unknown);
}

// Where a kind drawn at whole pixels puts its picture: the picture's drawn
// box, at the element's position shifted by the placement.
Image::Box placed_box(const ELEMENT_HEADER& element, const ElementArt& art, const Placement& place) {
  const Image::Box& box = art.boxes[place.picture];
  return {box.x + static_cast<std::int32_t>(element.position.x + place.dx),
          box.y + static_cast<std::int32_t>(element.position.y + place.dy), box.width, box.height};
}

}  // namespace

void paint_picture(cairo_t* context, const Image& picture, const Image::Box& box, double x, double y) {
  if (box.width == 0) return;
  cairo_set_source_surface(context, picture.surface(), x, y);
  cairo_rectangle(context, x + box.x, y + box.y, box.width, box.height);
  cairo_fill(context);
}

bool load_element_art(const ELEMENT_HEADER* element, const PictureFetch& fetch, ElementArt& art) {
  const bool keyed = (element->image_flags & IMAGE_USE_TRANSPARENCY) != 0;
  return with_painter(
      element,
      [&](const auto& record, auto kind, auto painter) {
        const Pictures pictures(fetch, element->bitmap_id, keyed, &picture_role<decltype(kind)>);
        painter.load(record, pictures, art);
        for (const Image& picture : art.pictures) art.boxes.push_back(picture.drawn_box());
        return true;
      },
      [] { return false; });
}

ElementState next_element_state(const ELEMENT_HEADER* element, ElementArt& art, const ElementValues& values,
                                const ElementState& last) {
  return with_painter(
      element, [&](const auto& record, auto, auto painter) { return painter.next(record, art, values, last); },
      [] { return ElementState{}; });
}

std::optional<Image::Box> element_bounds(const ELEMENT_HEADER* element, const ElementArt& art,
                                         const ElementState& state) {
  return with_painter(
      element,
      [&](const auto& record, auto kind, auto painter) -> std::optional<Image::Box> {
        if constexpr (decltype(kind)::whole_pixels)
          return placed_box(record.header, art, painter.place(record, state));
        else
          return painter.bounds(record, art, state);
      },
      [] { return std::optional<Image::Box>(); });
}

void draw_element(cairo_t* context, const ELEMENT_HEADER* element, const ElementArt& art, const ElementState& state) {
  cairo_save(context);
  with_painter(
      element,
      [&](const auto& record, auto kind, auto painter) {
        if constexpr (decltype(kind)::whole_pixels) {
          const Placement place = painter.place(record, state);
          paint_picture(context, art.pictures[place.picture], art.boxes[place.picture],
                        record.header.position.x + place.dx, record.header.position.y + place.dy);
        } else {
          painter.paint(context, record, art, state);
        }
      },
      [] {});
  cairo_restore(context);
}

bool blit_element(const ELEMENT_HEADER* element, const ElementArt& art, const ElementState& state,
                  const Image& target, PIXPOINT origin, Image::Box clip) {
  return with_painter(
      element,
      [&](const auto& record, auto kind, auto painter) {
        if constexpr (decltype(kind)::whole_pixels) {
          const Placement place = painter.place(record, state);
          const Image::Box& box = art.boxes[place.picture];
          if (box.width == 0) return true;
          // Whole pixels, and within a million of the gauge (the painter's
          // next state saw to it).
          const auto x = static_cast<std::int32_t>(origin.x + record.header.position.x + place.dx) + box.x;
          const auto y = static_cast<std::int32_t>(origin.y + record.header.position.y + place.dy) + box.y;
          blit(art.pictures[place.picture], box, target, x, y, clip, PIXMAN_OP_OVER);
          return true;
        } else if constexpr (requires { painter.blend(record, art, state, target, origin, clip); }) {
          painter.blend(record, art, state, target, origin, clip);
          return true;
        } else {
          return false;
        }
      },
      [] { return false; });
}

double needle_turn(double angle) { return (wrap_degrees(angle) - 90.0) * std::numbers::pi / 180.0; }

}  // namespace panelhost::render
