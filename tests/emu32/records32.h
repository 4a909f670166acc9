// The module records as the 32-bit build lays them out, seen from this
// 64-bit program: every pointer a 32-bit address in the emulated space,
// doubles and variable records on 8-byte boundaries as the Windows compiler
// places them. Only offsets are taken from these; the bytes themselves stay
// in emulated memory. The sizes are the ones pinned for the 32-bit build
// in gauge_records.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "frame/gauge_records.h"

namespace emu32 {

using Address = std::uint32_t;

struct Var32 {
  std::uint32_t id;
  std::uint32_t host_type;
  alignas(8) unsigned char value[8];
};

struct ElementHeader32 {
  std::uint32_t kind;
  std::uint32_t bitmap_id;
  std::int32_t position[2];
  std::int32_t pivot_offset[2];
  Address gauge_header;
  Address child_list;
  Address failure_table;
  std::uint32_t image_flags;
};

struct StaticImage32 {
  ElementHeader32 header;
  Address image;
};

struct InstalledImage32 {
  std::int32_t width;
  std::int32_t height;
  Address host_data;
};

struct Needle32 {
  ElementHeader32 header;
  Var32 source_var;
  Address value_callback;
  Address nonlinearity;
  std::uint32_t nonlinearity_rows;
  std::int32_t max_degrees_per_tick;
  double host_value;
};

struct Icon32 {
  ElementHeader32 header;
  Var32 source_var;
  Address value_callback;
  std::uint32_t picture_count;
  std::uint32_t reserved;
  double host_value;
};

struct MovingImage32 {
  ElementHeader32 header;
  Var32 source_var_x;
  double min_x, max_x;
  Var32 source_var_y;
  double min_y, max_y;
  Address value_callback_x;
  Address value_callback_y;
  double host_value_x, host_value_y;
};

struct Sprite32 {
  ElementHeader32 header;
  Var32 source_var_x;
  double scale_x;
  Var32 source_var_y;
  double scale_y;
  Var32 source_var_rotation;
  double scale_rotation;
  float texture_scale_x, texture_scale_y;
  Address value_callback_x, value_callback_y, value_callback_rotation;
  double host_value_x, host_value_y, host_value_rotation;
};

struct Slider32 {
  ElementHeader32 header;
  Var32 source_var_x;
  double scale_x;
  Address value_callback_x;
  Var32 source_var_y;
  double scale_y;
  Address value_callback_y;
  double host_value_x, host_value_y;
};

struct GaugeHeader32 {
  std::uint32_t header_version;
  Address gauge_name;
  Address element_list;
  Address query_routine, install_routine, initialize_routine, update_routine, generate_routine, draw_routine,
      kill_routine;
  std::uint32_t default_width_mm;
  Address mouse_rect;
  Address host_reserved;
};

struct MouseRect32 {
  std::uint32_t kind;
  std::int32_t box_x, box_y, box_width, box_height;
  std::int32_t cursor;
  std::uint32_t help_id;
  std::uint32_t mouse_flags;
  std::uint32_t key_event_id;
  Address handler;
  Address handler_data;
};

struct LinkageHead32 {
  std::uint32_t module_id;
  Address module_init, module_deinit;
  std::uint32_t flags, priority, version;
};

struct ImportTable32 {
  std::uint32_t panels_id;
  Address panels;
  std::uint32_t end_id;
  Address end;
};

static_assert(sizeof(Var32) == 16);
static_assert(sizeof(ElementHeader32) == 40);
static_assert(sizeof(GaugeHeader32) == 52);
static_assert(sizeof(MouseRect32) == 44);
static_assert(sizeof(LinkageHead32) == 24);
static_assert(sizeof(ImportTable32) == 16);
static_assert(offsetof(Needle32, host_value) == 72);
static_assert(offsetof(Slider32, source_var_y) == 72);

// One axis of an element: where its variable record, its callback and the
// host's copy of its value live, as offsets into the element.
struct Axis32 {
  std::size_t var;
  std::size_t callback;
  std::size_t host_value;
};

// The axes of an element kind, in the order the host evaluates them.
inline std::size_t axes_of(std::uint32_t kind, Axis32 (&axes)[3]) {
  switch (kind) {
    case ELEMENT_KIND_NEEDLE:
      axes[0] = {offsetof(Needle32, source_var), offsetof(Needle32, value_callback), offsetof(Needle32, host_value)};
      return 1;
    case ELEMENT_KIND_ICON:
      axes[0] = {offsetof(Icon32, source_var), offsetof(Icon32, value_callback), offsetof(Icon32, host_value)};
      return 1;
    case ELEMENT_KIND_MOVING_IMAGE:
      axes[0] = {offsetof(MovingImage32, source_var_x), offsetof(MovingImage32, value_callback_x),
                 offsetof(MovingImage32, host_value_x)};
      axes[1] = {offsetof(MovingImage32, source_var_y), offsetof(MovingImage32, value_callback_y),
                 offsetof(MovingImage32, host_value_y)};
      return 2;
    case ELEMENT_KIND_SPRITE:
      axes[0] = {offsetof(Sprite32, source_var_x), offsetof(Sprite32, value_callback_x),
                 offsetof(Sprite32, host_value_x)};
      axes[1] = {offsetof(Sprite32, source_var_y), offsetof(Sprite32, value_callback_y),
                 offsetof(Sprite32, host_value_y)};
      axes[2] = {offsetof(Sprite32, source_var_rotation), offsetof(Sprite32, value_callback_rotation),
                 offsetof(Sprite32, host_value_rotation)};
      return 3;
    case ELEMENT_KIND_SLIDER:
      axes[0] = {offsetof(Slider32, source_var_x), offsetof(Slider32, value_callback_x),
                 offsetof(Slider32, host_value_x)};
      axes[1] = {offsetof(Slider32, source_var_y), offsetof(Slider32, value_callback_y),
                 offsetof(Slider32, host_value_y)};
      return 2;
    default: return 0;
  }
}

}  // namespace emu32
