// Finding the child rectangle of a mouse table that a mouse event reaches.
//
// A table is a parent rectangle, its children and nested groups, closed by
// end-of-parent rows and an end-of-table row. Each box is placed relative to
// the top-left corner of its enclosing parent; a parent whose box has no size
// spans the whole gauge. A point hits a box when it lies on or right of the
// left edge and on or below the top edge, and left of the right edge and
// above the bottom edge. The first child in table order that contains the
// point and whose flags name the event takes it.
//
// One walk places the boxes (mouse_boxes), and one rule picks the child
// (find_mouse_target): dispatch, the live page's hover and the hotspot
// picture all read them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "frame/gauge_records.h"

namespace panelhost {

// A parent or child rectangle of a mouse table, placed in gauge pixels.
struct MouseBox {
  std::size_t row = 0;  // index into the table
  bool parent = false;  // a parent rectangle; otherwise a child
  PIXPOINT origin{};    // the box's top-left corner
  PIXSIZE extent{};     // its width and height
  // The left and top edges are in the box, the right and bottom ones out.
  bool holds(PIXPOINT point) const {
    return point.x >= origin.x && point.y >= origin.y && point.x < std::int64_t{origin.x} + extent.x &&
           point.y < std::int64_t{origin.y} + extent.y;
  }
};

// Every parent and child rectangle of the table in table order, up to its
// end-of-table row. `rows` runs up to and including the end-of-table row (as
// the record check walks it); `gauge_size` is the installed background's
// size.
std::vector<MouseBox> mouse_boxes(std::span<const MOUSERECT> rows, PIXSIZE gauge_size);

struct MouseTarget {
  std::size_t row;   // index into the table
  PIXPOINT origin;   // the child box's top-left corner, in gauge pixels
  PIXSIZE extent;    // the child box's width and height
};

// The child rectangle that takes an event with these flags at `point`.
std::optional<MouseTarget> find_mouse_target(std::span<const MOUSERECT> rows, PIXSIZE gauge_size, PIXPOINT point,
                                             FLAGS32 event_flags);

// The clicks a person makes on a gauge: a left or a right single click. The
// row the pointer names is the one a click there reaches.
inline constexpr FLAGS32 kClickFlags = MOUSE_LEFTSINGLE | MOUSE_RIGHTSINGLE;

// The parent rectangle whose help id shows at `point`: the last in table
// order that holds it, so a group's own help shows over the whole gauge's.
std::optional<MouseBox> help_parent(std::span<const MOUSERECT> rows, PIXSIZE gauge_size, PIXPOINT point);

// `point` seen from `origin`, each coordinate held to the 32-bit range: a
// drag far off a captured box (near INT32_MIN or INT32_MAX) reaches the
// handler at the range's end instead of wrapping round.
inline std::int32_t held32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}
inline PIXPOINT point_from(PIXPOINT point, PIXPOINT origin) {
  return {held32(std::int64_t{point.x} - origin.x), held32(std::int64_t{point.y} - origin.y)};
}

// Whether the row is a child rectangle that answers these event flags.
inline bool answers(const MOUSERECT& row, FLAGS32 event_flags) {
  return row.kind == MOUSE_RECT_CHILD && (row.mouse_flags & event_flags) != 0;
}

}  // namespace panelhost
