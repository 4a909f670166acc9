// The one definition behind every needle dial of Velmar_Tavrin (the engine
// instrument families, airspeed, vertical speed, radio compass): a
// tooltip-only dial whose one needle shows its host variable, clamped to the
// gauge's range, with an overlay over the needle where the gauge has one.
//
//   dial (static image) -> needle -> overlay (icon; only if overlay_bitmap)
//
// A gauge states its differences as a NeedleDialRow and takes its header
// from `needle_dial_header<row>()`. A family states in its facts
// (needle_dial_facts.h) what its members share and a row for each member;
// each member takes its header from `needle_family_header<family, members,
// m, &gauge>()`, which makes its NeedleDialRow from the two
// (`needle_dial_row`). Either way the gauge gets records of its own (its
// value callback, calibration rows, elements, empty failure table and mouse
// rows: the host writes into them, so no two gauges share one). The value
// callback is made from the row: the needle's own variable clamped to the
// row's range, one function per row. A gauge whose needle does more than
// clamp names its own: `needle_dial_header<row, callback>()`. Dial and
// needle carry the gauge's own empty failure table; the overlay, like every
// overlay, none.
#pragma once

#include <cstddef>
#include <cstdint>

#include "frame/element_rows.h"
#include "frame/mouse_rows.h"
#include "gauges/needle_dial_facts.h"
#include "frame/value_rules.h"
#include "gauges/velmar_tavrin_gauges.h"

namespace velmar_tavrin {

struct NeedleDialRow {
  Position position;
  std::uint32_t dial_bitmap;
  std::uint32_t needle_bitmap;
  std::uint32_t overlay_bitmap;  // kNoOverlay: nothing covers the needle
  PIXPOINT pivot;                // on the dial
  PIXPOINT needle_pivot;         // in the needle's bitmap
  std::int32_t max_degrees_per_tick;
  std::uint32_t variable;
  const frame::CalibrationRow* rows;
  std::size_t row_count;
  std::uint32_t help_id;
  GAUGEHDR* gauge;
  double minimum;                // the range the made value callback clamps the
  double maximum;                // variable to; unread with the gauge's own callback
};

// The row of a family's member (needle_dial_facts.h): what the family shares
// and what is the member's own.
constexpr NeedleDialRow needle_dial_row(const NeedleFamily& family, const NeedleMember& member, GAUGEHDR* gauge) {
  return {member.position,  member.dial_bitmap,  member.needle_bitmap,         member.overlay_bitmap,
          family.pivot,     family.needle_pivot, family.max_degrees_per_tick,  member.variable,
          family.rows,      family.row_count,    member.help_id,               gauge,
          family.minimum,   family.maximum};
}

// --- Value callback -------------------------------------------------------------

// The needle's own variable held to the row's range (frame::clamp: the
// maximum first, NaN to the minimum). A function of its own for each row,
// local to the gauge's file like every other callback.
template <NeedleDialRow Row>
static double GAUGE_CALL needle_dial_clamp(ELEMENT_NEEDLE* needle) {
  static_assert(Row.minimum < Row.maximum, "a needle dial that clamps states its range");
  return frame::clamp(frame::source_f64(needle), Row.minimum, Row.maximum);
}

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

template <NeedleDialRow Row, NEEDLE_CALLBACK Value = needle_dial_clamp<Row>>
constexpr GAUGEHDR needle_dial_header() {
  return gauge_header(Row.position, frame::root<needle_dial_dial<Row, Value>>, needle_dial_mouse_rects<Row>.data());
}

// The header of member M of a family (needle_dial_facts.h): its row made from
// what the family shares and from Members[M].
template <NeedleFamily Family, const auto& Members, std::size_t M, GAUGEHDR* Gauge>
constexpr GAUGEHDR needle_family_header() {
  return needle_dial_header<needle_dial_row(Family, Members[M], Gauge)>();
}

}  // namespace velmar_tavrin
