// "Ejection Seat Handle": the handle is its one picture. A left click on the
// middle of the plate sends the ejection key event at once; there is no
// guard and no state.
#include "gauges/controls/ejection_handle.h"
#include "frame/element_rows.h"
#include "frame/mouse_rows.h"
#include "gauges/velmar_tavrin_gauges.h"

namespace {

using namespace velmar_tavrin::ejection_handle;

// --- Value callbacks and mouse handlers -------------------------------------

constexpr MOUSE_HANDLER ejection_handle_mouse = frame::send_event_mouse<kEjectEvent>;

// --- Failure table ----------------------------------------------------------

constexpr FAILURE_RECORD* ejection_failures = frame::no_failures<ejection_handle_gauge>;

// --- Element records ------------------------------------------------------------

using frame::kTransparent;

constinit ELEMENT_STATIC_IMAGE ejection_handle = frame::static_image(
    // bitmap       position  pivot   gauge                   next     failures           flags
    {kHandleBitmap, {0, 0},   {0, 0}, &ejection_handle_gauge, nullptr, ejection_failures, kTransparent});

// --- Mouse rows -------------------------------------------------------------

MOUSERECT ejection_mouse_rects[] = {
    frame::mouse_parent({0, 0, 0, 0}, 0),
    //                 box         cursor              flags             handler
    frame::mouse_child(kClickArea, frame::CURSOR_HAND, MOUSE_LEFTSINGLE, ejection_handle_mouse),
    frame::mouse_end_parent(),
    frame::mouse_end_table(),
};

}  // namespace

// --- Gauge header -----------------------------------------------------------

constinit GAUGEHDR ejection_handle_gauge = velmar_tavrin::gauge_header(
    velmar_tavrin::ejection_handle::kPosition, frame::root<ejection_handle>, ejection_mouse_rects);
