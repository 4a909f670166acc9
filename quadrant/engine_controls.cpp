// "Engine Controls": six engine levers in three pairs. Each knob is a slider
// that follows a host variable; each lever's full-height column takes clicks
// and drags, turns the mouse height into a lever value and sends it with the
// lever's key event. The host changes the variable in answer and the knob
// follows on the next update; the gauge keeps no state.
#include "quadrant/engine_controls.h"

#include <array>

#include "frame/element_rows.h"
#include "frame/mouse_rows.h"
#include "frame/panel_services.h"
#include "quadrant/quadrant_routines.h"

namespace {

using namespace quadrant;

ELEMENT_HEADER* engine_controls_root_element();

// --- Value callbacks and mouse handlers -------------------------------------

// The background's height as the host installed it, read at every call.
std::optional<std::int32_t> installed_height() {
  const auto* background = reinterpret_cast<const ELEMENT_STATIC_IMAGE*>(engine_controls_root_element());
  if (!background->image) return std::nullopt;
  return background->image->size.y;
}

// One instance per lever column; they differ only in the key event.
template <std::size_t Lever>
BOOL32 GAUGE_CALL lever_mouse(PIXPOINT* point, FLAGS32) {
  const std::optional<std::int32_t> height = installed_height();
  if (!height || !point) return 0;
  if (const auto value = quadrant::lever_value(*height, point->y))
    frame::trigger_key_event(kLevers[Lever].event, static_cast<std::uint32_t>(*value));
  return 0;
}

// --- Element records (sliders first, then the background that lists them) ---

// A lever's knob: moved along y only, by its variable times its scale.
constexpr ELEMENT_SLIDER lever_slider(const Lever& lever) {
  return frame::slider(
      // bitmap           position    pivot   gauge                   next     failures flags
      {lever.knob_bitmap, lever.knob, {0, 0}, &engine_controls_gauge, nullptr, nullptr, frame::kTransparentErased},
      // x: var, scale   callback  y: var, scale                    callback
      {0, 0.0},          nullptr,  {lever.variable, lever.scale},   nullptr);
}

constinit ELEMENT_SLIDER engine_controls_lever1_left = lever_slider(kLevers[0]);
constinit ELEMENT_SLIDER engine_controls_lever2_left = lever_slider(kLevers[1]);
constinit ELEMENT_SLIDER engine_controls_lever3_left = lever_slider(kLevers[2]);
constinit ELEMENT_SLIDER engine_controls_lever1_right = lever_slider(kLevers[3]);
constinit ELEMENT_SLIDER engine_controls_lever2_right = lever_slider(kLevers[4]);
constinit ELEMENT_SLIDER engine_controls_lever3_right = lever_slider(kLevers[5]);

constinit ELEMENT_STATIC_IMAGE engine_controls_background = frame::static_image(
    // bitmap          position pivot   gauge                   next
    {kBackgroundBitmap, {0, 0}, {0, 0}, &engine_controls_gauge,
     frame::children<engine_controls_lever1_left, engine_controls_lever2_left, engine_controls_lever3_left,
                     engine_controls_lever1_right, engine_controls_lever2_right, engine_controls_lever3_right>,
     // failures  flags
     nullptr,     frame::kTransparentErased});

ELEMENT_HEADER* engine_controls_root_element() { return engine_controls_gauge.element_list[0]; }

// --- Mouse rows -------------------------------------------------------------

constexpr FLAGS32 kLeverFlags = MOUSE_LEFTSINGLE | MOUSE_LEFTDRAG;

constexpr MOUSE_HANDLER kLeverHandlers[] = {
    lever_mouse<0>, lever_mouse<1>, lever_mouse<2>, lever_mouse<3>, lever_mouse<4>, lever_mouse<5>,
};

// The outer parent, then one group per lever in child-list order: a parent
// over the lever's column with its pair's help id, and one child over the
// whole of it.
constexpr auto lever_mouse_rows() {
  std::array<MOUSERECT, 3 * std::size(kLevers) + 3> rows{};
  std::size_t row = 0;
  rows[row++] = frame::mouse_parent({0, 0, 0, 0}, 0);
  for (std::size_t i = 0; i < std::size(kLevers); ++i) {
    const Lever& lever = kLevers[i];
    //                           box (x, y, w, h)                                           help id / cursor, flags, handler
    rows[row++] = frame::mouse_parent({lever.column_x, 0, lever.column_width, kColumnHeight}, lever.help_id);
    rows[row++] = frame::mouse_child({0, 0, lever.column_width, kColumnHeight}, frame::CURSOR_HAND, kLeverFlags,
                                     kLeverHandlers[i]);
    rows[row++] = frame::mouse_end_parent();
  }
  rows[row++] = frame::mouse_end_parent();
  rows[row++] = frame::mouse_end_table();
  return rows;
}

constinit auto engine_controls_mouse_rects = lever_mouse_rows();

}  // namespace

MOUSERECT* quadrant::engine_controls_mouse_table() { return engine_controls_mouse_rects.data(); }

// --- Gauge header -----------------------------------------------------------

constinit GAUGEHDR engine_controls_gauge =
    quadrant::gauge_header_610(kGaugeName, frame::root<engine_controls_background>, kWidthMm);
