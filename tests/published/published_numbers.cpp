// The published numbers, gauge by gauge in gauge-table order, typed by hand
// from the gauges' own tables. Nothing here is computed from the code or
// regenerated: change a number only when the gauge's published number
// changes, and say so in the commit.
#include "tests/published/published_numbers.h"

#include <fmt/format.h>

#include <stdexcept>

namespace published {
namespace {

// --- Row builders, so each gauge reads as its tables ------------------------

constexpr bool kCallback = true;     // the module names a value callback
constexpr bool kNoCallback = false;  // the host shows the variable unchanged

const Failures kNoTable = std::nullopt;            // no failure table at all
const Failures kEmpty = std::vector<FailureRow>{};  // only the row that ends it

// Only the six lever children of the quadrant gauge use kClickOrDrag; every other click area in
// this file uses kClick. The two constants differ only in bit 0x00800000.
constexpr std::uint32_t kClick = 0x20000000;        // left single click
constexpr std::uint32_t kClickOrDrag = 0x20800000;  // left single click and left drag

// The Element is built by aggregate initialisation in field order (name, kind, bitmap, position,
// pivot, flags, failures). Axes, rows, pictures and texture scales keep their defaults, so a
// static image reads no host variable.
Element static_image(std::string name, std::uint32_t bitmap, Point position, Point pivot, std::uint32_t flags,
                     Failures failures) {
  // Both strings are moved in, so callers may pass temporaries without an extra copy. Every static
  // image in this file is given flags 0x1 except the quadrant background, which gets 0x3.
  return {std::move(name), Kind::static_image, bitmap, position, pivot, flags, std::move(failures)};
}

// A needle has exactly one axis, the variable it reads. Its rows pair a point on the bitmap with
// the variable value that the needle must point at.
Element needle(std::string name, std::uint32_t bitmap, Point position, Point pivot, std::uint32_t flags,
               Failures failures, std::uint32_t variable, bool callback, std::int32_t max_degrees_per_tick,
               std::vector<Row> rows) {
  Element e{std::move(name), Kind::needle, bitmap, position, pivot, flags, std::move(failures)};
  // Only variable and callback are given, so the axis keeps its default scale, minimum and
  // maximum.
  e.axes = {{variable, callback}};
  e.rows = std::move(rows);
  // Values in this file range from 18 for most dials to 1080 for the clock hands; the number is
  // passed through unchanged.
  e.max_degrees_per_tick = max_degrees_per_tick;
  return e;
}

// The bitmap is the id of the first picture. Each gauge's bitmap list then names `pictures`
// consecutive ids starting there: 4 pictures at 0x1500 list 0x1500 to 0x1503.
Element icon(std::string name, std::uint32_t bitmap, Point position, Point pivot, std::uint32_t flags,
             Failures failures, std::uint32_t variable, bool callback, std::uint32_t pictures) {
  Element e{std::move(name), Kind::icon, bitmap, position, pivot, flags, std::move(failures)};
  e.axes = {{variable, callback}};
  // The picture count must agree with the bitmaps listed for the gauge, since nothing here checks
  // that the ids exist.
  e.pictures = pictures;
  return e;
}

// An icon with one picture, no variable and no callback.
Element overlay(std::string name, std::uint32_t bitmap) {
  // The overlay sits at the origin with flags 0x3, reads variable 0 with no callback, and has
  // exactly one picture. Its failure table is kNoTable, even where the gauge's other elements use
  // kEmpty.
  return icon(std::move(name), bitmap, {0, 0}, {0, 0}, 0x3, kNoTable, 0, kNoCallback, 1);
}

// The scale is forced to 0.0, so a range axis is described only by its minimum and maximum. For
// example, range(83, kCallback, 0.0, 360.0) gives {83, true, 0.0, 0.0, 360.0}.
Axis range(std::uint32_t variable, bool callback, double minimum, double maximum) {
  return {variable, callback, 0.0, minimum, maximum};
}

// The Axis field order is variable, callback, scale, minimum, maximum, as the two builders show. A
// scaled axis leaves minimum and maximum at their defaults.
Axis scaled(std::uint32_t variable, bool callback, double scale) { return {variable, callback, scale}; }

// A moving image takes an x axis then a y axis. A direction that does not move is written as
// variable 0 with a 0..0 range, as the altimeter counter's y axis is.
Element moving_image(std::string name, std::uint32_t bitmap, Point position, Point pivot, std::uint32_t flags,
                     Failures failures, Axis x, Axis y) {
  Element e{std::move(name), Kind::moving_image, bitmap, position, pivot, flags, std::move(failures)};
  // The order matters: axes[0] is x and axes[1] is y, which is how both moving images and sliders
  // are laid out.
  e.axes = {x, y};
  return e;
}

// Only the artificial horizon uses a sprite. Its three axes are x, y and rotation, in that order,
// and the two texture scales are stored as float.
Element sprite(std::string name, std::uint32_t bitmap, Point position, Point pivot, std::uint32_t flags,
               Failures failures, Axis x, Axis y, Axis rotation, float texture_scale_x, float texture_scale_y) {
  Element e{std::move(name), Kind::sprite, bitmap, position, pivot, flags, std::move(failures)};
  // The axis at index 2 is rotation; code that reads the axes by position depends on this order.
  e.axes = {x, y, rotation};
  e.texture_scale_x = texture_scale_x;
  e.texture_scale_y = texture_scale_y;
  return e;
}

// A slider is built exactly like a moving image, with only the kind set differently. All six
// quadrant knobs give x as variable 0 with scale 0.0 and carry their lever on y.
Element slider(std::string name, std::uint32_t bitmap, Point position, Point pivot, std::uint32_t flags,
               Failures failures, Axis x, Axis y) {
  Element e{std::move(name), Kind::slider, bitmap, position, pivot, flags, std::move(failures)};
  e.axes = {x, y};
  return e;
}

// The MouseRow field order is kind, x, y, w, h, cursor, help id, flags. A parent always gets
// cursor -1 and flags 0, and carries the help id.
MouseRow parent(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::uint32_t help_id) {
  // Every gauge of the first module opens its table with parent(0, 0, 0, 0, ...), a zero-sized
  // rectangle that carries only the help id.
  return {MouseKind::parent, x, y, w, h, -1, help_id, 0};
}
// A child carries the cursor and the click flags, and always has help id 0. Its rectangle is
// relative to the enclosing parent, as the quadrant's nested children at (0, 0) show.
MouseRow child(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int32_t cursor,
               std::uint32_t flags) {
  return {MouseKind::child, x, y, w, h, cursor, 0, flags};
}
// Each parent row must be closed by one end_parent row. The quadrant nests six groups inside an
// outer parent, so it needs seven.
MouseRow end_parent() { return {MouseKind::end_of_parent, 0, 0, 0, 0, -1, 0, 0}; }
// end_table must be the last mouse row. Action row indexes count from 0 at the first parent, so
// adding a row above a child shifts the indexes of the actions below it.
MouseRow end_table() { return {MouseKind::end_of_table, 0, 0, 0, 0, -1, 0, 0}; }

// A tooltip-only gauge: the parent rectangle with its help id, and nothing in it.
std::vector<MouseRow> tooltip_only(std::uint32_t help_id) {
  // This gives three rows at indexes 0 to 2 and no child, so no Action can refer to a row in a
  // tooltip-only gauge.
  return {parent(0, 0, 0, 0, help_id), end_parent(), end_table()};
}

// A click that sends one key event with the value 0.
Action sends(std::string handler, std::size_t row, std::uint32_t event, std::vector<HostSetting> before = {}) {
  // The Action field order is handler, mouse-row index, host settings before the click, optional
  // mouse y, key events as {event, value}, and windows. Here y is nullopt, exactly one event is
  // sent with value 0, and no window is listed.
  return {std::move(handler), row, std::move(before), std::nullopt, {{event, 0}}, {}};
}
// The event list is empty: in the given state the click is published as sending nothing. Unlike
// sends, the host settings have no default, because a state is what makes the click silent.
Action sends_nothing(std::string handler, std::size_t row, std::vector<HostSetting> before) {
  return {std::move(handler), row, std::move(before), std::nullopt, {}, {}};
}

// --- Families: what their members share, and a row of differences -----------

Gauge tooltip_needle_dial(std::size_t position, std::string name, std::uint32_t help_id, std::vector<Element> chain,
                          std::vector<Bitmap> bitmaps) {
  // Every gauge of this family belongs to the first module with size 128, 700 and a chain tree,
  // and it uses only a tooltip mouse table. Only the position, name, help id, elements and bitmaps
  // vary.
  return {"Velmar_Tavrin", position, std::move(name), 128, 700, Tree::chain, std::move(chain), std::move(bitmaps),
          tooltip_only(help_id)};
}

// Tachometers: one needle (52x8, pivot (3,4), 18 degrees a tick) under an overlay.
Gauge tachometer(std::size_t position, std::string name, std::uint32_t needle_bitmap, std::uint32_t overlay_bitmap,
                 std::uint32_t variable) {
  // The tachometer rows are shared by both engines. A value of 600 points the needle at (54,118);
  // values between rows lie between those points.
  const std::vector<Row> rows = {
      {{64, 118}, 0},
      {{54, 118}, 600},
      {{22, 99}, 1000},
      {{110, 91}, 3500},
  };
  // Both tachometers use help id 0xAB68 and the same 24-bit dial bitmap 0x1F00. Only the needle,
  // the overlay and the variable differ.
  return tooltip_needle_dial(
      position, std::move(name), 0xAB68,
      {
          //           element    bitmap          position  pivot   flags failures
          static_image("dial",    0x1F00,         {0, 0},   {0, 0}, 0x1, kEmpty),
          needle(      "needle",  needle_bitmap,  {64, 64}, {3, 4}, 0x3, kEmpty, variable, kCallback, 18, rows),
          overlay(     "overlay", overlay_bitmap),
      },
      {{0x1F00, 128, 128, 24}, {needle_bitmap, 52, 8, 8}, {overlay_bitmap, 128, 128, 8}});
}

// Temperatures: one needle (52x4, pivot (1,1), about (64,80)) under a 24-bit overlay.
Gauge temperature(std::size_t position, std::string name, std::uint32_t dial, std::uint32_t needle_bitmap,
                  std::uint32_t overlay_bitmap, std::uint32_t variable, std::uint32_t help_id) {
  // With only two rows, 492 maps to (20,45) and 708 to (105,47). The same rows serve all four
  // temperature gauges.
  const std::vector<Row> rows = {
      {{20, 45}, 492},
      {{105, 47}, 708},
  };
  return tooltip_needle_dial(
      position, std::move(name), help_id,
      {
          //           element    bitmap         position  pivot   flags failures
          static_image("dial",    dial,          {0, 0},   {0, 0}, 0x1, kEmpty),
          needle(      "needle",  needle_bitmap, {64, 80}, {1, 1}, 0x3, kEmpty, variable, kCallback, 180, rows),
          overlay(     "overlay", overlay_bitmap),
      },
      {{dial, 128, 128, 24}, {needle_bitmap, 52, 4, 8}, {overlay_bitmap, 128, 128, 24}});
}

// Fuel and oil pressures: one needle (37x8, pivot (3,3)), nothing over it.
Gauge pressure(std::size_t position, std::string name, std::uint32_t dial, std::uint32_t needle_bitmap,
               std::uint32_t variable, double full_scale, std::uint32_t help_id) {
  // full_scale becomes the value of the second row, so a fuel pressure of 6144 or an oil pressure
  // of 20480 puts the needle at (102,31), and 0 puts it at (26,31).
  const std::vector<Row> rows = {
      {{26, 31}, 0},
      {{102, 31}, full_scale},
  };
  // A pressure gauge lists only two bitmaps, because it has no overlay.
  return tooltip_needle_dial(
      position, std::move(name), help_id,
      {
          //           element   bitmap         position  pivot   flags failures
          static_image("dial",   dial,          {0, 0},   {0, 0}, 0x1, kEmpty),
          needle(      "needle", needle_bitmap, {64, 64}, {3, 3}, 0x3, kEmpty, variable, kCallback, 180, rows),
      },
      {{dial, 128, 128, 8}, {needle_bitmap, 37, 8, 8}});
}

// Manifold pressures: one needle (51x17, pivot (15,8), 90 degrees a tick), nothing over it.
Gauge manifold_pressure(std::size_t position, std::string name, std::uint32_t dial, std::uint32_t needle_bitmap,
                        std::uint32_t variable) {
  // Three rows, from 0 up to 3811. The same rows and help id 0xAB46 serve both engines.
  const std::vector<Row> rows = {
      {{63, 127}, 0},
      {{43, 86}, 1270},
      {{62, 86}, 3811},
  };
  // The pivot (15,8) lies inside the 51x17 needle bitmap listed below.
  return tooltip_needle_dial(
      position, std::move(name), 0xAB46,
      {
          //           element   bitmap         position  pivot    flags failures
          static_image("dial",   dial,          {0, 0},   {0, 0},  0x1, kEmpty),
          needle(      "needle", needle_bitmap, {64, 64}, {15, 8}, 0x3, kEmpty, variable, kCallback, 90, rows),
      },
      {{dial, 128, 128, 8}, {needle_bitmap, 51, 17, 8}});
}

// Console window icons: a 19x19 button, one 20x20 click area toggling a window.
Gauge console_icon(std::size_t position, std::string name, std::uint32_t bitmap, std::string handler,
                   std::uint32_t window) {
  // These gauges have size 28 rather than 128. Their single action is on row 1, the only child; it
  // has no host settings and sends no event, and its window list holds the one window the click
  // toggles.
  return {"Velmar_Tavrin", position, std::move(name), 28, 700, Tree::chain,
          {static_image("button", bitmap, {0, 0}, {0, 0}, 0x1, kEmpty)},
          {{bitmap, 19, 19, 24}},
          {parent(0, 0, 0, 0, 0), child(0, 0, 20, 20, 5, kClick), end_parent(), end_table()},
          {{std::move(handler), 1, {}, std::nullopt, {}, {window}}}};
}

// Ignition panels: a strip, four pictures of the two switches, three click
// areas; the switches step a state read from two host variables.
Gauge ignition(std::size_t position, std::string name, std::uint32_t strip, std::uint32_t pictures,
               std::uint32_t first_variable, std::uint32_t second_variable, std::string engine,
               std::uint32_t all_off, std::uint32_t first, std::uint32_t second, std::uint32_t all_on,
               std::uint32_t starter) {
  // The host variables that make each state: bit 0 the first switch, bit 1 the second.
  const auto state = [&](int s) {
    // The state number's bits select the two variables. For example, s = 2 gives the first
    // variable 0.0 and the second 1.0, and s = 3 sets both to 1.0.
    return std::vector<HostSetting>{{first_variable, (s & 1) ? 1.0 : 0.0}, {second_variable, (s & 2) ? 1.0 : 0.0}};
  };
  // The handler names are built from the engine string: engine "0" gives "ignition0_first_mouse"
  // and "ignition0_second_mouse".
  const std::string first_mouse = "ignition" + engine + "_first_mouse";
  const std::string second_mouse = "ignition" + engine + "_second_mouse";
  // The switches icon reads variable 0 with a callback over four pictures (ids pictures to
  // pictures+3). Rows 1 to 3 are the three 64x64 click areas, 70 apart. In the action table each
  // switch sends an event chosen by the state before the click. For Engine0, clicking the first
  // switch in state 1 (first on) sends all_off 0x10187, and in state 2 it sends all_on 0x1018A.
  // The trailing list names the two host variables, in the same place where Bombing Controls lists
  // 326.
  return {"Velmar_Tavrin", position, std::move(name), 128, 700, Tree::chain,
          {
              //           element     bitmap    position pivot   flags failures
              static_image("strip",    strip,    {0, 0},  {0, 0}, 0x1, kEmpty),
              icon(        "switches", pictures, {0, 0},  {0, 0}, 0x3, kEmpty, 0, kCallback, 4),
          },
          {{strip, 208, 64, 8},
           {pictures, 208, 64, 8},
           {pictures + 1, 208, 64, 8},
           {pictures + 2, 208, 64, 8},
           {pictures + 3, 208, 64, 8}},
          {
              parent(0, 0, 0, 0, 0),
              child(0, 0, 64, 64, 5, kClick),
              child(70, 0, 64, 64, 5, kClick),
              child(140, 0, 64, 64, 5, kClick),
              end_parent(),
              end_table(),
          },
          {
              // first switch, by the state before the click
              sends(first_mouse, 1, first, state(0)),
              sends(first_mouse, 1, all_off, state(1)),
              sends(first_mouse, 1, all_on, state(2)),
              sends(first_mouse, 1, first, state(3)),
              // second switch
              sends(second_mouse, 2, second, state(0)),
              sends(second_mouse, 2, all_on, state(1)),
              sends(second_mouse, 2, all_off, state(2)),
              sends(second_mouse, 2, second, state(3)),
              // starter, in any state
              sends("ignition" + engine + "_starter_mouse", 3, starter, state(0)),
              sends("ignition" + engine + "_starter_mouse", 3, starter, state(3)),
          },
          {first_variable, second_variable}};
}

// Fuel warning lamps: one lamp icon of two pictures on host variable 376.
Gauge fuel_warning(std::size_t position, std::string name, std::uint32_t background, std::uint32_t lamp) {
  // Both lamps read host variable 376 and share help id 0xA8A2. The light icon's two pictures are
  // lamp and lamp+1, listed after the background.
  return {"Velmar_Tavrin", position, std::move(name), 32, 700, Tree::chain,
          {
              //           element  bitmap      position pivot   flags failures
              static_image("lamp",  background, {0, 0},  {0, 0}, 0x1, kEmpty),
              icon(        "light", lamp,       {0, 0},  {0, 0}, 0x3, kEmpty, 376, kCallback, 2),
          },
          {{background, 32, 32, 8}, {lamp, 32, 32, 8}, {lamp + 1, 32, 32, 8}},
          tooltip_only(0xA8A2)};
}

// --- The gauges ----------------------------------------------------------------

std::vector<Gauge> make_gauges() {
  // Gauges are pushed in table order, so each first-module gauge's position equals its index here,
  // from 0 to 34. The quadrant gauge follows at index 35 with position 0 in its own module.
  std::vector<Gauge> g;

  // "Fuel": two needles on one dial under an overlay; the fuel failure table.
  const Failures fuel_failures = std::vector<FailureRow>{{20, 2}, {10, 1}};
  // Both needles and the dial carry the same two-row failure table; the overlay has none. The left
  // needle reads 304 and the right reads 303. The right needle's rows are listed from 264 down to
  // 0, as published.
  g.push_back(tooltip_needle_dial(
      0, "Fuel", 0xAB26,
      {
          //           element         bitmap  position  pivot   flags failures
          static_image("dial",         0x1000, {0, 0},   {0, 0}, 0x1, fuel_failures),
          needle(      "left needle",  0x1100, {64, 64}, {5, 4}, 0x3, fuel_failures, 304, kCallback, 180,
                       {{{30, 103}, 0}, {{30, 24}, 264}}),
          needle(      "right needle", 0x1200, {64, 64}, {5, 4}, 0x3, fuel_failures, 303, kCallback, 180,
                       {{{92, 24}, 264}, {{92, 103}, 0}}),
          overlay(     "overlay",      0x1300),
      },
      {{0x1000, 128, 128, 8}, {0x1100, 44, 8, 8}, {0x1200, 44, 8, 8}, {0x1300, 128, 128, 8}}));

  // "Fuel Tank Switch": the knob shows the integer-coded selection 307.
  g.push_back({"Velmar_Tavrin", 1, "Fuel Tank Switch", 128, 700, Tree::chain,
               {
                   //           element  bitmap  position pivot   flags failures
                   static_image("dial",  0x1400, {0, 0},  {0, 0}, 0x1, kEmpty),
                   icon(        "knob",  0x1500, {0, 0},  {0, 0}, 0x3, kEmpty, 307, kCallback, 4),
               },
               {{0x1400, 128, 128, 8},
                {0x1500, 128, 128, 8},
                {0x1501, 128, 128, 8},
                {0x1502, 128, 128, 8},
                {0x1503, 128, 128, 8}},
               {
                   parent(0, 0, 0, 0, 0xAB2D),
                   child(56, 8, 16, 32, 5, kClick),
                   child(8, 56, 32, 16, 5, kClick),
                   child(88, 56, 32, 16, 5, kClick),
                   child(56, 88, 16, 32, 5, kClick),
                   end_parent(),
                   end_table(),
               },
               {
                   sends("fuel_selector_top_mouse", 1, 0x101A4),
                   sends("fuel_selector_left_mouse", 2, 0x101A5),
                   sends("fuel_selector_right_mouse", 3, 0x101A6),
                   sends("fuel_selector_bottom_mouse", 4, 0x101A3),
               },
               {},
               307, 1,
               // code: picture
               {{0, 3}, {1, 0}, {2, 1}, {3, 2}, {4, 0}, {0xFFFFFFFF, 0}}});

  // "Master Battery Switch": two halves sending one toggle, each only away
  // from the side shown.
  g.push_back({"Velmar_Tavrin", 2, "Master Battery Switch", 128, 700, Tree::chain,
               {
                   //           element   bitmap  position pivot   flags failures
                   static_image("plate",  0x1600, {0, 0},  {0, 0}, 0x1, kEmpty),
                   icon(        "switch", 0x1700, {0, 0},  {0, 0}, 0x3, kEmpty, 364, kCallback, 2),
               },
               {{0x1600, 128, 128, 8}, {0x1700, 128, 128, 8}, {0x1701, 128, 128, 8}},
               {
                   parent(0, 0, 0, 0, 0xAB4B),
                   child(0, 0, 64, 128, 1, kClick),
                   child(64, 0, 64, 128, 2, kClick),
                   end_parent(),
                   end_table(),
               },
               {
                   sends("battery_on_mouse", 1, 0x102C1, {{364, 0.0}}),
                   sends_nothing("battery_on_mouse", 1, {{364, 1.0}}),
                   sends("battery_off_mouse", 2, 0x102C1, {{364, 1.0}}),
                   sends_nothing("battery_off_mouse", 2, {{364, 0.0}}),
               }});

  // Five rows that are not evenly spaced. The value 27 points at (23,105), and the last row, 486,
  // points at (70,121), next to the 0 row at (64,121).
  g.push_back(tooltip_needle_dial(
      3, "Airspeed Indicator", 0xAB02,
      {
          //           element   bitmap  position  pivot    flags failures
          static_image("dial",   0x1800, {0, 0},   {0, 0},  0x1, kEmpty),
          needle(      "needle", 0x1900, {64, 64}, {12, 4}, 0x3, kEmpty, 61, kCallback, 18,
                       {{{64, 121}, 0}, {{23, 105}, 27}, {{10, 85}, 54}, {{85, 117}, 378}, {{70, 121}, 486}}),
      },
      {{0x1800, 128, 128, 24}, {0x1900, 64, 9, 8}}));

  // Rows run from -5120 to 10240 and include negative values. The 0 row points left at (8,64), and
  // the cover is an overlay at 0x1B01.
  g.push_back(tooltip_needle_dial(
      4, "Vertical Speed Indicator", 0xAB76,
      {
          //           element   bitmap  position  pivot   flags failures
          static_image("dial",   0x1A00, {0, 0},   {0, 0}, 0x1, kEmpty),
          needle(      "needle", 0x1B00, {64, 64}, {4, 4}, 0x3, kEmpty, 65, kCallback, 18,
                       {{{64, 120}, -5120},
                        {{35, 112}, -2560},
                        {{25, 104}, -1280},
                        {{8, 64}, 0},
                        {{24, 24}, 1280},
                        {{35, 16}, 2560},
                        {{64, 8}, 5120},
                        {{97, 16}, 7680},
                        {{104, 24}, 8960},
                        {{109, 31}, 10240}}),
          overlay(     "cover",  0x1B01),
      },
      {{0x1A00, 128, 128, 8}, {0x1B00, 52, 8, 8}, {0x1B01, 128, 128, 8}}));

  // "Artificial Horizon": the one sprite; failure key 8 with action 0.
  const Failures horizon_failures = std::vector<FailureRow>{{8, 0}};
  // The sprite's x axis reads variable 0 with scale 0.0, y reads 78 with scale 0.7 and a callback,
  // and rotation reads 80 with scale -1.0 and no callback. Only this sprite has flags 0x7. Both
  // the bezel and the sprite carry the failure row {8, 0}, and two bitmaps are listed for the
  // sprite.
  g.push_back(tooltip_needle_dial(
      5, "Artificial Horizon", 0xAB0D,
      {
          //           element            bitmap  position pivot     flags failures
          static_image("bezel",           0x1C00, {0, 0},  {0, 0},   0x1, horizon_failures),
          sprite(      "horizon picture", 0x1D00, {0, 0},  {64, 64}, 0x7, horizon_failures,
                       scaled(0, kNoCallback, 0.0),    // x
                       scaled(78, kCallback, 0.7),     // y
                       scaled(80, kNoCallback, -1.0),  // rotation
                       1.0f, 1.0f),
          overlay(     "aircraft symbol", 0x1E00),
      },
      {{0x1C00, 128, 128, 24}, {0x1D00, 128, 128, 8}, {0x1D01, 128, 128, 8}, {0x1E00, 128, 128, 8}}));

  // The two tachometers differ only in position, name, needle, overlay and variable (390 or 429).
  // They share dial 0x1F00 and help id 0xAB68.
  g.push_back(tachometer(6, "Tachometer 0", 0x2000, 0x2100, 390));
  g.push_back(tachometer(7, "Tachometer 1", 0x2300, 0x2400, 429));

  //                      position name               dial    needle  overlay variable help id
  g.push_back(temperature(8,       "Radiator Temp 0", 0x2500, 0x2600, 0x2700, 417,     0xAB23));
  // The radiator gauges share help id 0xAB23, and the oil gauges share 0xAB4F.
  g.push_back(temperature(9,       "Radiator Temp 1", 0x2800, 0x2900, 0x2A00, 456,     0xAB23));
  g.push_back(temperature(10,      "Oil Temp 0",      0x2B00, 0x2C00, 0x2D00, 416,     0xAB4F));
  g.push_back(temperature(11,      "Oil Temp 1",      0x2E00, 0x2F00, 0x3000, 455,     0xAB4F));

  // The rose bitmap is 128x128 and pivots about its own centre (64,64). The point (64,16) appears
  // twice, as 359 and as 0, so the row list closes the circle.
  g.push_back(tooltip_needle_dial(
      12, "Radio Compass", 0xAB34,
      {
          //           element            bitmap  position  pivot     flags failures
          static_image("face",            0x3100, {0, 0},   {0, 0},   0x1, kEmpty),
          needle(      "rose",            0x3200, {64, 64}, {64, 64}, 0x3, kEmpty, 84, kCallback, 18,
                       {{{64, 16}, 359}, {{110, 64}, 270}, {{64, 112}, 180}, {{16, 64}, 90}, {{64, 16}, 0}}),
          overlay(     "aircraft symbol", 0x3300),
      },
      {{0x3100, 128, 128, 8}, {0x3200, 128, 128, 24}, {0x3300, 128, 128, 8}}));

  // The counter's x range and the needle both read variable 73. The counter moves across 0 to 30
  // and does not move vertically. The table also lists a second counter bitmap, 0x3501.
  g.push_back(tooltip_needle_dial(
      13, "Altimeter (Km)", 0xAB07,
      {
          //           element    bitmap  position  pivot     flags failures
          static_image("dial",    0x3400, {0, 0},   {0, 0},   0x1, kEmpty),
          moving_image("counter", 0x3500, {48, 78}, {0, 0},   0x3, kEmpty,
                       range(73, kCallback, 0.0, 30.0),  // x
                       range(0, kCallback, 0.0, 0.0)),   // y
          needle(      "needle",  0x3600, {56, 58}, {16, 10}, 0x3, kEmpty, 73, kCallback, 18,
                       {{{57, 99}, 0}, {{57, 12}, 500}, {{83, 92}, 900}}),
      },
      {{0x3400, 114, 124, 8}, {0x3500, 592, 18, 8}, {0x3501, 17, 14, 8}, {0x3600, 58, 21, 8}}));

  // Both pointers read variable 73 through the same two points. A value of 50 takes the outer
  // pointer from bottom to top, and 500 does the same for the inner pointer.
  g.push_back(tooltip_needle_dial(
      14, "Altimeter (m)", 0xAB07,
      {
          //           element          bitmap  position  pivot     flags failures
          static_image("backing",       0x3700, {0, 0},   {0, 0},   0x1, kEmpty),
          needle(      "outer pointer", 0x3800, {64, 64}, {64, 64}, 0x3, kEmpty, 73, kCallback, 36,
                       {{{64, 128}, 0}, {{64, 1}, 50}}),
          needle(      "inner pointer", 0x3900, {64, 64}, {64, 64}, 0x3, kEmpty, 73, kCallback, 36,
                       {{{64, 128}, 0}, {{64, 1}, 500}}),
          overlay(     "dial face",     0x3A00),
      },
      {{0x3700, 128, 128, 8}, {0x3800, 128, 128, 8}, {0x3900, 128, 128, 8}, {0x3A00, 128, 128, 8}}));

  // The long hand reads variable 4 with four quarter rows from 0 to 45. The short hand reads
  // variable 3 with eight rows from 0 to 21, going round twice, so (37,9) stands for both 0 and
  // 12.
  g.push_back(tooltip_needle_dial(
      15, "Clock", 0xAB16,
      {
          //           element      bitmap  position  pivot    flags failures
          static_image("face",       0x3B00, {0, 0},   {0, 0},  0x1, kEmpty),
          needle(      "long hand",  0x3C00, {37, 37}, {13, 5}, 0x3, kEmpty, 4, kCallback, 1080,
                       {{{37, 9}, 0}, {{66, 37}, 15}, {{37, 66}, 30}, {{9, 37}, 45}}),
          needle(      "short hand", 0x3D00, {37, 37}, {7, 4},  0x3, kEmpty, 3, kCallback, 1080,
                       {{{37, 9}, 0},
                        {{66, 37}, 3},
                        {{37, 66}, 6},
                        {{9, 37}, 9},
                        {{37, 9}, 12},
                        {{66, 37}, 15},
                        {{37, 66}, 18},
                        {{9, 37}, 21}}),
      },
      {{0x3B00, 75, 75, 8}, {0x3C00, 41, 11, 8}, {0x3D00, 27, 9, 8}}));

  // The outer and centre strips both read 358 and the inner strip reads 357, each moving 0 to 200
  // vertically. Each strip lists two bitmaps. The gauge uses the same help id as the Clock,
  // 0xAB16.
  g.push_back(tooltip_needle_dial(
      16, "Ammo Counter", 0xAB16,
      {
          //           element         bitmap  position  pivot   flags failures
          static_image("background",   0x3E00, {0, 0},   {0, 0}, 0x1, kEmpty),
          moving_image("outer strip",  0x3F00, {4, 22},  {0, 0}, 0x3, kEmpty,
                       range(0, kCallback, 0.0, 0.0),       // x
                       range(358, kCallback, 0.0, 200.0)),  // y
          moving_image("inner strip",  0x4000, {30, 22}, {0, 0}, 0x3, kEmpty,
                       range(0, kCallback, 0.0, 0.0),
                       range(357, kCallback, 0.0, 200.0)),
          moving_image("centre strip", 0x4100, {56, 22}, {0, 0}, 0x3, kEmpty,
                       range(0, kCallback, 0.0, 0.0),
                       range(358, kCallback, 0.0, 200.0)),
          overlay(     "overlay",      0x4200),
      },
      {{0x3E00, 128, 128, 8},
       {0x3F00, 120, 210, 8},
       {0x3F01, 120, 102, 8},
       {0x4000, 69, 210, 8},
       {0x4001, 69, 102, 8},
       {0x4100, 17, 210, 8},
       {0x4101, 17, 102, 8},
       {0x4200, 128, 128, 8}}));

  //                   position name               dial    needle  variable full scale help id
  g.push_back(pressure(17,      "Fuel Pressure 0", 0x4300, 0x4400, 425,     6144,      0xAB2C));
  // Both fuel pressure gauges share full scale 6144 and help id 0xAB2C.
  g.push_back(pressure(18,      "Fuel Pressure 1", 0x4500, 0x4600, 464,     6144,      0xAB2C));
  // Both oil pressure gauges use full scale 20480 and help id 0xAB4E.
  g.push_back(pressure(19,      "Oil Pressure 0",  0x4700, 0x4800, 418,     20480,     0xAB4E));
  // The engine 1 gauge reads variable 457, paired with the engine 0 gauge on 418.
  g.push_back(pressure(20,      "Oil Pressure 1",  0x4900, 0x4A00, 457,     20480,     0xAB4E));

  // Both manifold pressure gauges share rows and help id, and read 391 and 430.
  g.push_back(manifold_pressure(21, "Manifold Pressure 0", 0x4B00, 0x4C00, 391));
  // The engine 1 gauge differs only in position, name, its two bitmaps and variable 430.
  g.push_back(manifold_pressure(22, "Manifold Pressure 1", 0x4D00, 0x4E00, 430));

  // The ball's rows run from 127 at the right to -127 at the left. The turn pointer's rows run
  // from -3600 at the left to 3600 at the right, on variables 69 and 70.
  g.push_back(tooltip_needle_dial(
      23, "Turn Coordinator", 0xAB71,
      {
          //           element        bitmap  position   pivot   flags failures
          static_image("dial",         0x4F00, {0, 0},    {0, 0}, 0x1, kEmpty),
          needle(      "ball",         0x5000, {64, 13},  {1, 6}, 0x3, kEmpty, 69, kCallback, 18,
                       {{{94, 88}, 127}, {{64, 96}, 0}, {{32, 88}, -127}}),
          needle(      "turn pointer", 0x5100, {64, 112}, {7, 5}, 0x3, kEmpty, 70, kCallback, 18,
                       {{{18, 47}, -3600}, {{64, 14}, 0}, {{107, 47}, 3600}}),
      },
      {{0x4F00, 128, 128, 8}, {0x5000, 90, 14, 8}, {0x5100, 86, 11, 8}}));

  // The card moves along x from 0 to 360 on variable 83 and does not move vertically. Two card
  // bitmaps are listed.
  g.push_back(tooltip_needle_dial(
      24, "Whiskey Compass", 0xAB77,
      {
          //           element  bitmap  position  pivot   flags failures
          static_image("case",  0x5200, {0, 0},   {0, 0}, 0x1, kEmpty),
          moving_image("card",  0x5300, {24, 43}, {0, 0}, 0x3, kEmpty,
                       range(83, kCallback, 0.0, 360.0),  // x
                       range(0, kCallback, 0.0, 0.0)),    // y
      },
      {{0x5200, 115, 143, 8}, {0x5300, 336, 26, 8}, {0x5301, 70, 34, 8}}));

  //                       position name                   bitmap  handler                 window
  g.push_back(console_icon(25,      "Icon Left Console",   0x5400, "console_left_mouse",   51));
  // Each console icon differs from the others only in bitmap, handler name and the window number
  // its click toggles.
  g.push_back(console_icon(26,      "Icon Right Console",  0x5500, "console_right_mouse",  52));
  // Window 50 belongs to the engine console.
  g.push_back(console_icon(27,      "Icon Engine Console", 0x5600, "console_engine_mouse", 50));

  //                   position name                strip   pictures first second engine
  //                   all off  first    second   all on   starter
  g.push_back(ignition(28,      "Engine0 Ignition", 0x5700, 0x5800,  399,  400,   "0",
                       0x10187, 0x10189, 0x10188, 0x1018A, 0x1018B));
  // Engine 1 uses variables 438 and 439 and the events 0x1018D to 0x10191, listed in the same
  // order as for engine 0.
  g.push_back(ignition(29,      "Engine1 Ignition", 0x5900, 0x5A00,  438,  439,   "1",
                       0x1018D, 0x1018F, 0x1018E, 0x10190, 0x10191));

  // The lamp and the upper right icon both read 103. Each of the other three icons reads its own
  // variable. The four click rows cover the four 64x64 icons at their own positions, so the lamp
  // has no click area. Each action sends one event without a prior state.
  g.push_back({"Velmar_Tavrin", 30, "Autopilot", 128, 700, Tree::chain,
               {
                   //           element        bitmap  position   pivot   flags failures
                   static_image("panel",       0x5B00, {0, 0},    {0, 0}, 0x1, kEmpty),
                   icon(        "lamp",        0x5C00, {96, 16},  {0, 0}, 0x3, kEmpty, 103, kCallback, 2),
                   icon(        "upper right", 0x5D00, {80, 48},  {0, 0}, 0x3, kEmpty, 103, kCallback, 2),
                   icon(        "upper left",  0x5E00, {0, 48},   {0, 0}, 0x3, kEmpty, 104, kCallback, 2),
                   icon(        "lower left",  0x5F00, {0, 128},  {0, 0}, 0x3, kEmpty, 106, kCallback, 2),
                   icon(        "lower right", 0x6000, {80, 128}, {0, 0}, 0x3, kEmpty, 108, kCallback, 2),
               },
               {{0x5B00, 144, 192, 24},
                {0x5C00, 32, 32, 8},
                {0x5C01, 32, 32, 8},
                {0x5D00, 64, 64, 8},
                {0x5D01, 64, 64, 8},
                {0x5E00, 64, 64, 8},
                {0x5E01, 64, 64, 8},
                {0x5F00, 64, 64, 8},
                {0x5F01, 64, 64, 8},
                {0x6000, 64, 64, 8},
                {0x6001, 64, 64, 8}},
               {
                   parent(0, 0, 0, 0, 0),
                   child(80, 48, 64, 64, 5, kClick),
                   child(0, 48, 64, 64, 5, kClick),
                   child(0, 128, 64, 64, 5, kClick),
                   child(80, 128, 64, 64, 5, kClick),
                   end_parent(),
                   end_table(),
               },
               {
                   sends("autopilot_upper_right_mouse", 1, 0x1002C),
                   sends("autopilot_upper_left_mouse", 2, 0x100BF),
                   sends("autopilot_lower_left_mouse", 3, 0x100BD),
                   sends("autopilot_lower_right_mouse", 4, 0x100BE),
               }});

  // The left and right warning lamps both read host variable 376 and differ only in position, name
  // and bitmaps.
  g.push_back(fuel_warning(31, "Fuel Warning - Left", 0x6100, 0x6200));
  // This gauge uses bitmaps 0x6300 and 0x6400.
  g.push_back(fuel_warning(32, "Fuel Warning - Right", 0x6300, 0x6400));

  // The switch (row 1) sends 0x10035 in any state. Rows 2 and 3 send 0x1026F when 326 is 16383,
  // and row 2 sends nothing at 16382. Both lamps read 326. The bitmaps follow element order, so
  // 0x6700 is listed before 0x6600.
  g.push_back({"Velmar_Tavrin", 33, "Bombing Controls", 128, 700, Tree::chain,
               {
                   //           element       bitmap  position  pivot   flags failures
                   static_image("panel",      0x6500, {0, 0},   {0, 0}, 0x1, kEmpty),
                   icon(        "switch",     0x6700, {0, 128}, {0, 0}, 0x3, kEmpty, 0, kCallback, 2),
                   icon(        "red lamp",   0x6600, {16, 48}, {0, 0}, 0x3, kEmpty, 326, kCallback, 2),
                   icon(        "green lamp", 0x6800, {16, 80}, {0, 0}, 0x3, kEmpty, 326, kCallback, 2),
               },
               {{0x6500, 144, 208, 8},
                {0x6700, 64, 64, 8},
                {0x6701, 64, 64, 8},
                {0x6600, 32, 32, 8},
                {0x6601, 32, 32, 8},
                {0x6800, 32, 32, 8},
                {0x6801, 32, 32, 8}},
               {
                   parent(0, 0, 0, 0, 0),
                   child(0, 128, 64, 64, 5, kClick),
                   child(80, 48, 64, 64, 5, kClick),
                   child(80, 128, 64, 64, 5, kClick),
                   end_parent(),
                   end_table(),
               },
               {
                   sends("bombing_switch_mouse", 1, 0x10035),
                   sends("bombing_button_mouse", 2, 0x1026F, {{326, 16383.0}}),
                   sends("bombing_button_mouse", 3, 0x1026F, {{326, 16383.0}}),
                   sends_nothing("bombing_button_mouse", 2, {{326, 16382.0}}),
               },
               {326}});

  // There is one 100x18 click area at (77,11) on a 256x41 handle bitmap, and one event is sent.
  g.push_back({"Velmar_Tavrin", 34, "Ejection Seat Handle", 128, 700, Tree::chain,
               {static_image("handle", 0x6900, {0, 0}, {0, 0}, 0x1, kEmpty)},
               {{0x6900, 256, 41, 8}},
               {parent(0, 0, 0, 0, 0), child(77, 11, 100, 18, 5, kClick), end_parent(), end_table()},
               {sends("ejection_handle_mouse", 1, 0x1029B)}});

  // "Engine Controls", the quadrant's one gauge: six sliders under the
  // background, three lever pairs of nested mouse groups.
  const auto lever = [](std::size_t row, std::uint32_t event) {
    // A lever column is 210 high: the value from the mouse height, truncated.
    std::vector<Action> actions;
    // The pairs match 16384 × (210 − y) / 210 truncated. For example, y = 1 gives 16305.98, which
    // becomes 16305; y = 209 gives 78; y = 210 gives 0. A height of -20, above the column, stays
    // at 16384.
    for (const auto& [y, value] : std::vector<std::pair<std::int32_t, std::uint32_t>>{
             {0, 16384}, {1, 16305}, {105, 8192}, {209, 78}, {210, 0}, {-20, 16384}})
      actions.push_back({"lever_mouse", row, {}, y, {{event, value}}, {}});
    // Each call returns six actions for the given child row. Every action has no prior setting, an
    // explicit mouse y and one event.
    return actions;
  };
  // The quadrant gauge belongs to its own module, with size 50, 610 and a children tree. Its six
  // parent groups sit inside the row 0 parent and are closed by row 19. The groups follow element
  // order: knob 4 sits at x 20 with width 24, matching group 10. Each slider's y axis reads its
  // variable with a small negative scale.
  Gauge quadrant{"quadrant", 0, "Engine Controls", 50, 610, Tree::children,
                 {
                     //           element       bitmap position    pivot   flags failures
                     static_image("background", 1000,  {0, 0},     {0, 0}, 0x3, kNoTable),
                     slider(      "knob 1",     1100,  {0, 162},   {0, 0}, 0x3, kNoTable,
                                  scaled(0, kNoCallback, 0.0), scaled(129, kNoCallback, -0.0099)),
                     slider(      "knob 2",     1200,  {55, 171},  {0, 0}, 0x3, kNoTable,
                                  scaled(0, kNoCallback, 0.0), scaled(128, kNoCallback, -0.0104)),
                     slider(      "knob 3",     1300,  {112, 162}, {0, 0}, 0x3, kNoTable,
                                  scaled(0, kNoCallback, 0.0), scaled(130, kNoCallback, -0.0099)),
                     slider(      "knob 4",     1400,  {20, 162},  {0, 0}, 0x3, kNoTable,
                                  scaled(0, kNoCallback, 0.0), scaled(164, kNoCallback, -0.0099)),
                     slider(      "knob 5",     1500,  {78, 171},  {0, 0}, 0x3, kNoTable,
                                  scaled(0, kNoCallback, 0.0), scaled(163, kNoCallback, -0.0104)),
                     slider(      "knob 6",     1600,  {138, 162}, {0, 0}, 0x3, kNoTable,
                                  scaled(0, kNoCallback, 0.0), scaled(165, kNoCallback, -0.0099)),
                 },
                 {{1000, 157, 210, 8},
                  {1100, 20, 48, 8},
                  {1200, 22, 39, 8},
                  {1300, 26, 48, 8},
                  {1400, 24, 48, 8},
                  {1500, 22, 39, 8},
                  {1600, 19, 48, 8}},
                 {
                     parent(0, 0, 0, 0, 0),                        // 0
                     parent(0, 0, 20, 210, 0xA50A),                // 1
                     child(0, 0, 20, 210, 5, kClickOrDrag),        // 2
                     end_parent(),                                 // 3
                     parent(55, 0, 22, 210, 0xA509),               // 4
                     child(0, 0, 22, 210, 5, kClickOrDrag),        // 5
                     end_parent(),                                 // 6
                     parent(112, 0, 25, 210, 0xA50B),              // 7
                     child(0, 0, 25, 210, 5, kClickOrDrag),        // 8
                     end_parent(),                                 // 9
                     parent(20, 0, 24, 210, 0xA50A),               // 10
                     child(0, 0, 24, 210, 5, kClickOrDrag),        // 11
                     end_parent(),                                 // 12
                     parent(78, 0, 22, 210, 0xA509),               // 13
                     child(0, 0, 22, 210, 5, kClickOrDrag),        // 14
                     end_parent(),                                 // 15
                     parent(138, 0, 19, 210, 0xA50B),              // 16
                     child(0, 0, 19, 210, 5, kClickOrDrag),        // 17
                     end_parent(),                                 // 18
                     end_parent(),                                 // 19
                     end_table(),                                  // 20
                 }};
  //                               row  key event
  for (const auto& [row, event] : {std::pair<std::size_t, std::uint32_t>{2, 0x10183},
                                   {5, 0x1011C},
                                   {8, 0x1017F},
                                   {11, 0x10184},
                                   {14, 0x1011D},
                                   {17, 0x10180}})
    for (Action& action : lever(row, event)) quadrant.actions.push_back(std::move(action));
  // Moving the gauge avoids copying its table of 36 lever actions.
  g.push_back(std::move(quadrant));
  // The returned vector holds 36 gauges: 35 from the first module and the quadrant gauge last.
  return g;
}

}  // namespace

// The table is built once, on the first call. Function-local static initialisation is thread-safe
// since C++11, and the reference stays valid until the program ends.
const std::vector<Gauge>& gauges() {
  // Construction happens lazily, so a failure while building the table surfaces at the first call
  // rather than at program start.
  static const std::vector<Gauge> table = make_gauges();
  return table;
}

// The gauge counts agree with gauges(): 35 for the first module (positions 0 to 34) and 1 for the
// quadrant.
const std::vector<Module>& modules() {
  // The field order here is fixed by Module's declaration; the string pairs are the
  // version-resource entries each module publishes.
  static const std::vector<Module> table = {
      {"Velmar_Tavrin", 0x0F, 0x13, 35, {1, 0, 0, 0}, {1, 0, 0, 0},
       {{"FileVersion", "1.0.0"}, {"ProductVersion", "1.0.0"}}},
      {"quadrant", 0x0F, 0x13, 1, {1, 0, 0, 0}, {1, 0, 0, 0},
       {{"FileVersion", "1.0.0"},
        {"ProductVersion", "1.0.0"},
        {"ProductName", "Engine Controls"},
        {"FileDescription", "Flight Simulator Gauge"}}},
  };
  // This is also built once on first use and shared by every caller.
  return table;
}

// Every host variable a gauge of either module reads, and how the host codes it.
const std::vector<HostVariable>& host_variables() {
  // The entries are sorted ascending and hold 45 variables, including the quadrant's 128 to 130
  // and 163 to 165. Variable 307, the integer-coded fuel selection, is the only one marked true.
  // Variable 0, which the unused axes and the overlays name, is not in the list.
  static const std::vector<HostVariable> table = {
      {3, false},   {4, false},   {61, false},  {65, false},  {69, false},  {70, false},  {73, false},
      {78, false},  {80, false},  {83, false},  {84, false},  {103, false}, {104, false}, {106, false},
      {108, false}, {128, false}, {129, false}, {130, false}, {163, false}, {164, false}, {165, false},
      {303, false}, {304, false}, {307, true},  {326, false}, {357, false}, {358, false}, {364, false},
      {376, false}, {390, false}, {391, false}, {399, false}, {400, false}, {416, false}, {417, false},
      {418, false}, {425, false}, {429, false}, {430, false}, {438, false}, {439, false}, {455, false},
      {456, false}, {457, false}, {464, false},
  };
  // Callers receive a reference to the static table and never a copy.
  return table;
}

// The search is a linear scan that returns the first element whose name matches. A name that does
// not exist throws out_of_range with the gauge name in the message.
const Element& Gauge::element(std::string_view role) const {
  for (const Element& e : elements)
    if (e.name == role) return e;
  throw std::out_of_range(fmt::format("{} has no element \"{}\"", name, role));
}

// Many gauges repeat a handler, so this returns only the first matching action. For example,
// action("battery_on_mouse") gives the one that sends 0x102C1 when 364 is 0.0. Later actions with
// the same handler can only be reached through `actions`.
const Action& Gauge::action(std::string_view handler) const {
  for (const Action& a : actions)
    if (a.handler == handler) return a;
  throw std::out_of_range(fmt::format("{} has no handler {}", name, handler));
}

// The search runs over the gauges of both modules in table order. A missing name throws
// out_of_range instead of returning an empty result.
const Gauge& gauge(std::string_view name) {
  for (const Gauge& g : gauges())
    if (g.name == name) return g;
  throw std::out_of_range(fmt::format("no gauge \"{}\"", name));
}

// The search runs over the two modules. A missing name throws out_of_range.
const Module& module(std::string_view name) {
  for (const Module& m : modules())
    if (m.name == name) return m;
  throw std::out_of_range(fmt::format("no module {}", name));
}

// The value is written in uppercase hex with no zero padding: hex(0xAB68) gives "0xAB68" and
// hex(10) gives "0xA".
std::string hex(std::uint32_t value) { return fmt::format("0x{:X}", value); }

}  // namespace published
