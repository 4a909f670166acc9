// "Icon Left Console", "Icon Right Console" and "Icon Engine Console": three
// lettered buttons, one definition made once per row of the icons' table
// (console_icons.h). A click toggles the button's panel window and hands the
// host's answer back as the click's result. No state: whether a window is
// open is the host's.
#include "gauges/controls/console_icons.h"
#include "frame/element_rows.h"
#include "frame/mouse_rows.h"
#include "gauges/velmar_tavrin_gauges.h"

namespace {

using namespace velmar_tavrin::console_icons;

template <std::size_t I>
constexpr GAUGEHDR& console_gauge = I == 0 ? console_left_gauge : I == 1 ? console_right_gauge : console_engine_gauge;

// --- Value callbacks and mouse handlers -------------------------------------

template <std::size_t I>
BOOL32 GAUGE_CALL console_mouse(PIXPOINT*, FLAGS32) {
  return frame::panel_window_toggle(kIcons[I].window);
}

// --- Failure table ----------------------------------------------------------

template <std::size_t I>
constexpr FAILURE_RECORD* console_failures = frame::no_failures<console_gauge<I>>;

// --- Element records ------------------------------------------------------------

using frame::kTransparent;

template <std::size_t I>
constinit ELEMENT_STATIC_IMAGE console_button = frame::static_image(
    // bitmap          position  pivot   gauge              next     failures             flags
    {kIcons[I].bitmap, {0, 0},   {0, 0}, &console_gauge<I>, nullptr, console_failures<I>, kTransparent});

// --- Mouse rows -------------------------------------------------------------

template <std::size_t I>
MOUSERECT console_mouse_rects[] = {
    frame::mouse_parent({0, 0, 0, 0}, 0),
    //                 box         cursor              flags             handler
    frame::mouse_child(kClickArea, frame::CURSOR_HAND, MOUSE_LEFTSINGLE, console_mouse<I>),
    frame::mouse_end_parent(),
    frame::mouse_end_table(),
};

template <std::size_t I>
constexpr GAUGEHDR console_header() {
  return velmar_tavrin::gauge_header(kIcons[I].position, frame::root<console_button<I>>, console_mouse_rects<I>);
}

}  // namespace

// --- Gauge headers ----------------------------------------------------------

constinit GAUGEHDR console_left_gauge = console_header<0>();
constinit GAUGEHDR console_right_gauge = console_header<1>();
constinit GAUGEHDR console_engine_gauge = console_header<2>();
