// Row builders for element records, so that every element of a gauge reads
// as one aligned row: the common fields first (bitmap, position, pivot, gauge,
// next, failures, flags), then the kind's own fields in record order.
//
// Child lists and root references are made from the elements they name,
// `frame::next<fuel_overlay>` and `frame::root<fuel_dial>`, instead of arrays
// wired by hand. Each is a single static list per element, as the host needs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "frame/gauge_facts.h"
#include "frame/gauge_records.h"

namespace frame {

// --- Image flags, by what they ask of the host --------------------------------

inline constexpr FLAGS32 kTransparent = IMAGE_USE_TRANSPARENCY;
inline constexpr FLAGS32 kTransparentErased = IMAGE_USE_TRANSPARENCY | IMAGE_USE_ERASE;
inline constexpr FLAGS32 kSpriteFlags = IMAGE_USE_TRANSPARENCY | IMAGE_USE_ERASE | IMAGE_SPRITE_FLAG;

// --- Lists ---------------------------------------------------------------------

// The child list of an element whose chain goes on with `Next` alone.
template <auto& Next>
inline ELEMENT_HEADER* next[] = {&Next.header, nullptr};

// A child list of several elements, drawn in the order given.
template <auto&... Children>
inline ELEMENT_HEADER* children[] = {&Children.header..., nullptr};

// A gauge's root reference: one entry, the background, with no null after it.
template <auto& Background>
inline ELEMENT_HEADER* root[] = {&Background.header};

// A failure table with no rows: the first row ends it. Each gauge names its
// own, `frame::no_failures<gauge>`, so no two gauges share one.
template <auto& Gauge>
inline FAILURE_RECORD no_failures[] = {{0, 0, 0}};

// --- Calibration rows ------------------------------------------------------------

// The writable rows the host fills in, made from the gauge's stated rows in
// their stored order; every degrees field starts at 0.
template <std::size_t N>
constexpr std::array<NONLINEARITY, N> nonlinearity(const CalibrationRow* rows) {
  std::array<NONLINEARITY, N> table{};
  for (std::size_t i = 0; i < N; ++i) table[i] = {{rows[i].x, rows[i].y}, rows[i].value, 0.0};
  return table;
}

template <std::size_t N>
constexpr std::array<NONLINEARITY, N> nonlinearity(const CalibrationRow (&rows)[N]) {
  return nonlinearity<N>(&rows[0]);
}

// --- Element rows ------------------------------------------------------------------

// The fields every element carries.
struct Common {
  std::uint32_t bitmap;
  PIXPOINT position;
  PIXPOINT pivot;
  GAUGEHDR* gauge;
  ELEMENT_HEADER** child_list;  // frame::next<...>, or null
  FAILURE_RECORD* failures;
  FLAGS32 flags;
};

constexpr ELEMENT_HEADER header(ELEMENT_KIND kind, const Common& c) {
  return {kind, c.bitmap, c.position, c.pivot, c.gauge, c.child_list, c.failures, c.flags};
}

// A host variable by token id; the rest is the host's.
constexpr MODULE_VAR var(std::uint32_t id) { return {id, 0, {}}; }

constexpr ELEMENT_STATIC_IMAGE static_image(const Common& c) {
  return {header(ELEMENT_KIND_STATIC_IMAGE, c), nullptr};
}

template <std::size_t Rows>
constexpr ELEMENT_NEEDLE needle(const Common& c, std::uint32_t source, NEEDLE_CALLBACK callback,
                                std::array<NONLINEARITY, Rows>& table, std::int32_t max_degrees_per_tick) {
  return {header(ELEMENT_KIND_NEEDLE, c), var(source), callback, table.data(), static_cast<std::uint32_t>(Rows),
          max_degrees_per_tick, 0.0};
}

constexpr ELEMENT_ICON icon(const Common& c, std::uint32_t source, ICON_CALLBACK callback,
                            std::uint32_t picture_count) {
  return {header(ELEMENT_KIND_ICON, c), var(source), callback, picture_count, 0, 0.0};
}

// An overlay icon: one picture, no variable, no callback, no failure table.
constexpr ELEMENT_ICON overlay(std::uint32_t bitmap, PIXPOINT position, GAUGEHDR* gauge,
                               ELEMENT_HEADER** next = nullptr) {
  return icon({bitmap, position, {0, 0}, gauge, next, nullptr, kTransparentErased}, 0, nullptr, 1);
}

// One axis of a moving image: its variable and the range its values select.
struct MovingAxis {
  std::uint32_t source;
  double minimum;
  double maximum;
};

constexpr ELEMENT_MOVING_IMAGE moving_image(const Common& c, MovingAxis x, MovingAxis y,
                                            MOVING_IMAGE_CALLBACK callback_x, MOVING_IMAGE_CALLBACK callback_y) {
  return {header(ELEMENT_KIND_MOVING_IMAGE, c), var(x.source), x.minimum, x.maximum, var(y.source), y.minimum,
          y.maximum, callback_x, callback_y, 0.0, 0.0};
}

// One axis of a sprite or slider: its variable and the scale of its value.
struct ScaledAxis {
  std::uint32_t source;
  double scale;
};

constexpr ELEMENT_SPRITE sprite(const Common& c, ScaledAxis x, ScaledAxis y, ScaledAxis rotation,
                                float texture_scale_x, float texture_scale_y, SPRITE_CALLBACK callback_x,
                                SPRITE_CALLBACK callback_y, SPRITE_CALLBACK callback_rotation) {
  return {header(ELEMENT_KIND_SPRITE, c), var(x.source), x.scale, var(y.source), y.scale, var(rotation.source),
          rotation.scale, texture_scale_x, texture_scale_y, callback_x, callback_y, callback_rotation,
          0.0, 0.0, 0.0};
}

constexpr ELEMENT_SLIDER slider(const Common& c, ScaledAxis x, SLIDER_CALLBACK callback_x, ScaledAxis y,
                                SLIDER_CALLBACK callback_y) {
  return {header(ELEMENT_KIND_SLIDER, c), var(x.source), x.scale, callback_x, var(y.source), y.scale,
          callback_y, 0.0, 0.0};
}

}  // namespace frame
