// "Fuel Warning - Left" and "Fuel Warning - Right": two lamps, one definition
// made once per row of the lamps' table (fuel_warnings.h). Both show the host's
// fuel warning through the one callback fuel_warning_value, truncated to a
// whole number, so they always show the same picture. Tooltip only, no state.
#include "frame/element_rows.h"
#include "gauges/controls/fuel_warnings.h"
#include "frame/mouse_rows.h"
#include "frame/value_rules.h"
#include "gauges/velmar_tavrin_gauges.h"

namespace {

using namespace velmar_tavrin::fuel_warnings;

template <std::size_t L>
constexpr GAUGEHDR& fuel_warning_gauge = L == 0 ? fuel_warning_left_gauge : fuel_warning_right_gauge;

// --- Value callbacks and mouse handlers -------------------------------------

// Serves both lamps, each reading its own element's variable.
double GAUGE_CALL fuel_warning_value(ELEMENT_ICON* icon) {
  return frame::truncate_to_u32(frame::source_f64(icon));
}

// --- Failure table ----------------------------------------------------------

template <std::size_t L>
constexpr FAILURE_RECORD* fuel_warning_failures = frame::no_failures<fuel_warning_gauge<L>>;

// --- Element records (last of the chain first) ------------------------------

using frame::kTransparent;
using frame::kTransparentErased;
using frame::next;

template <std::size_t L>
constinit ELEMENT_ICON fuel_warning_lamp = frame::icon(
    // bitmap                     position  pivot   gauge                   next                       failures                  flags
    {kLamps[L].lamp_bitmap,       {0, 0},   {0, 0}, &fuel_warning_gauge<L>, nullptr,                   fuel_warning_failures<L>, kTransparentErased},
    // source var       callback            pictures
    kWarningVariable,   fuel_warning_value, kPictures);

template <std::size_t L>
constinit ELEMENT_STATIC_IMAGE fuel_warning_background = frame::static_image(
    {kLamps[L].background_bitmap, {0, 0},   {0, 0}, &fuel_warning_gauge<L>, next<fuel_warning_lamp<L>>, fuel_warning_failures<L>, kTransparent});

// --- Mouse rows -------------------------------------------------------------

template <std::size_t L>
constinit auto fuel_warning_mouse_rects = frame::tooltip_only_mouse(kHelpId);

template <std::size_t L>
constexpr GAUGEHDR fuel_warning_header() {
  return velmar_tavrin::gauge_header(kLamps[L].position, frame::root<fuel_warning_background<L>>,
                                     fuel_warning_mouse_rects<L>.data());
}

}  // namespace

// --- Gauge headers ----------------------------------------------------------

constinit GAUGEHDR fuel_warning_left_gauge = fuel_warning_header<0>();
constinit GAUGEHDR fuel_warning_right_gauge = fuel_warning_header<1>();
