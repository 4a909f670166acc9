// The one definition behind every needle dial of Velmar_Tavrin (the engine
// instrument families, airspeed, vertical speed, radio compass): a
// tooltip-only dial whose one needle shows its host variable through the
// gauge's own value callback, with an overlay over the needle where the
// gauge has one.
//
//   dial (static image) -> needle -> overlay (icon; only if overlay_bitmap)
//
// A gauge or family file states each gauge's differences as a NeedleDialRow
// and names its own value callback: `needle_dial_header<row, callback>()`
// makes that gauge's records (its own calibration rows, elements, empty
// failure table and mouse rows: the host writes into them, so no two gauges
// share one) and returns its header. Dial and needle carry the gauge's own
// empty failure table; the overlay, like every overlay, none.
#pragma once

#include <cstddef>
#include <cstdint>

#include "element_rows.h"
#include "mouse_rows.h"
#include "velmar_tavrin_gauges.h"

namespace velmar_tavrin {

struct NeedleDialRow {
  Position position;
  std::uint32_t dial_bitmap;
  std::uint32_t needle_bitmap;
  std::uint32_t overlay_bitmap;  // 0: nothing covers the needle
  PIXPOINT pivot;                // on the dial
  PIXPOINT needle_pivot;         // in the needle's bitmap
  std::int32_t max_degrees_per_tick;
  std::uint32_t variable;
  const frame::CalibrationRow* rows;
  std::size_t row_count;
  std::uint32_t help_id;
  GAUGEHDR* gauge;
};

// --- Calibration rows ---------------------------------------------------------

template <NeedleDialRow Row>
constinit auto needle_dial_table = frame::nonlinearity<Row.row_count>(Row.rows);

// --- Element records (last of the chain first) ----------------------------------

template <NeedleDialRow Row>
constinit ELEMENT_ICON needle_dial_overlay = frame::overlay(Row.overlay_bitmap, {0, 0}, Row.gauge);

template <NeedleDialRow Row>
constexpr ELEMENT_HEADER** needle_dial_next() {
  if constexpr (Row.overlay_bitmap != 0) return frame::next<needle_dial_overlay<Row>>;
  return nullptr;
}

template <NeedleDialRow Row, NEEDLE_CALLBACK Value>
constinit ELEMENT_NEEDLE needle_dial_needle = frame::needle(
    // bitmap          position   pivot             gauge      next                    failures                         flags
    {Row.needle_bitmap, Row.pivot, Row.needle_pivot, Row.gauge, needle_dial_next<Row>(), frame::no_failures<*Row.gauge>, frame::kTransparentErased},
    // source var      callback   table                   max degrees/tick
    Row.variable,      Value,     needle_dial_table<Row>, Row.max_degrees_per_tick);

template <NeedleDialRow Row, NEEDLE_CALLBACK Value>
constinit ELEMENT_STATIC_IMAGE needle_dial_dial = frame::static_image(
    {Row.dial_bitmap,   {0, 0},    {0, 0},           Row.gauge, frame::next<needle_dial_needle<Row, Value>>, frame::no_failures<*Row.gauge>, frame::kTransparent});

// --- Mouse rows -------------------------------------------------------------------

template <NeedleDialRow Row>
constinit auto needle_dial_mouse_rects = frame::tooltip_only_mouse(Row.help_id);

// --- Gauge header -----------------------------------------------------------------

template <NeedleDialRow Row, NEEDLE_CALLBACK Value>
constexpr GAUGEHDR needle_dial_header() {
  return gauge_header(Row.position, frame::root<needle_dial_dial<Row, Value>>, needle_dial_mouse_rects<Row>.data());
}

}  // namespace velmar_tavrin
