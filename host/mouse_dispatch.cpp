/*
 * Places every parent and child rectangle of a mouse table in gauge pixels with one walk that
 * keeps a stack of enclosing parent areas. The two queries rebuild that list on each call: one
 * picks the child that takes an event at a point, the other picks the parent whose help applies
 * there.
 */
#include "host/mouse_dispatch.h"

namespace panelhost {

std::vector<MouseBox> mouse_boxes(std::span<const MOUSERECT> rows, PIXSIZE gauge_size) {
  // Enclosing areas kept in 64 bits: boxes lie within 2^20 of their parent
  // once checked, but nesting adds them up.
  struct Area {
    std::int64_t x, y, width, height;
  };
  // The stack starts with the whole gauge, so top-level rows are placed from (0,0), and an
  // unmatched end-of-parent row can never empty it.
  std::vector<Area> enclosing{{0, 0, gauge_size.x, gauge_size.y}};
  std::vector<MouseBox> boxes;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const MOUSERECT& row = rows[i];
    const Area& outer = enclosing.back();
    if (row.kind == MOUSE_RECT_EOL) break;
    if (row.kind == MOUSE_RECT_END_PARENT) {
      if (enclosing.size() > 1) enclosing.pop_back();
      continue;
    }
    if (row.kind != MOUSE_RECT_PARENT && row.kind != MOUSE_RECT_CHILD) continue;
    const bool parent = row.kind == MOUSE_RECT_PARENT;
    Area area{outer.x + row.box_x, outer.y + row.box_y, row.box_width, row.box_height};
    // A parent with a zero or negative width or height takes its enclosing area whole, offset
    // included: a 0x0 parent inside a 100x50 gauge spans 100x50 at (0,0).
    if (parent && (row.box_width <= 0 || row.box_height <= 0)) area = outer;
    if (parent) enclosing.push_back(area);
    boxes.push_back({i, parent, {held32(area.x), held32(area.y)}, {held32(area.width), held32(area.height)}});
  }
  return boxes;
}

std::optional<MouseTarget> find_mouse_target(std::span<const MOUSERECT> rows, PIXSIZE gauge_size, PIXPOINT point,
                                             FLAGS32 event_flags) {
  for (const MouseBox& box : mouse_boxes(rows, gauge_size))
    if (!box.parent && answers(rows[box.row], event_flags) && box.holds(point))
      return MouseTarget{box.row, box.origin, box.extent};
  return std::nullopt;
}

std::optional<MouseBox> help_parent(std::span<const MOUSERECT> rows, PIXSIZE gauge_size, PIXPOINT point) {
  std::optional<MouseBox> found;
  for (const MouseBox& box : mouse_boxes(rows, gauge_size))
    if (box.parent && box.holds(point)) found = box;
  return found;
}

}  // namespace panelhost
