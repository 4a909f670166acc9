// "Artificial Horizon": a sky-and-ground picture behind a fixed aircraft
// symbol, seen through a dome-shaped opening. The picture is one sprite: it
// moves up and down with the pitch variable, held to -42..42, and turns with
// the bank variable, which reaches the host unlimited and with its sign
// reversed by the rotation scale. The bezel and the picture answer the
// gauge's one failure (kFailureKey).
// Tooltip only, no controls, no module state.
#include "gauges/flight/horizon.h"

#include "frame/element_rows.h"
#include "frame/mouse_rows.h"
#include "frame/value_rules.h"
#include "gauges/velmar_tavrin_gauges.h"

namespace {

using namespace velmar_tavrin::horizon;

// --- Value callbacks and mouse handlers -------------------------------------

// The sprite's y axis: its own y variable, the pitch. The host applies the
// scale afterwards.
double GAUGE_CALL horizon_pitch_value(ELEMENT_SPRITE* sprite) {
  return frame::clamp(module_var_f64(sprite->source_var_y), kPitchMinimum, kPitchMaximum);
}

// --- Failure table ----------------------------------------------------------

// Shared by the bezel and the picture; the aircraft symbol carries none.
//                            key          action
FAILURE_RECORD horizon_failures[] = {
    {kFailureKey, kFailureAction},
    {0, 0},
};

// --- Element records (last of the chain first) ------------------------------

using frame::kSpriteFlags;
using frame::kTransparent;
using frame::next;

constinit ELEMENT_ICON horizon_aircraft = frame::overlay(kAircraftBitmap, {0, 0}, &horizon_gauge);

constinit ELEMENT_SPRITE horizon_picture = frame::sprite(
    // bitmap         position  pivot          gauge           next                    failures          flags
    {kTextureBitmap,  {0, 0},   kSpritePivot,  &horizon_gauge, next<horizon_aircraft>, horizon_failures, kSpriteFlags},
    // x: var  scale     y: var          scale         rotation: var   scale
    {0,        kScaleX}, {kPitchVariable, kPitchScale}, {kBankVariable, kBankScale},
    // texture scale x, y           callbacks x, y, rotation
    kTextureScale, kTextureScale,   nullptr, horizon_pitch_value, nullptr);

constinit ELEMENT_STATIC_IMAGE horizon_bezel = frame::static_image(
    {kBezelBitmap,    {0, 0},   {0, 0},        &horizon_gauge, next<horizon_picture>,  horizon_failures, kTransparent});

// --- Mouse rows -------------------------------------------------------------

constinit auto horizon_mouse_rects = frame::tooltip_only_mouse(kHelpId);

}  // namespace

// --- Gauge header -----------------------------------------------------------

constinit GAUGEHDR horizon_gauge = velmar_tavrin::gauge_header(
    velmar_tavrin::horizon::kPosition, frame::root<horizon_bezel>, horizon_mouse_rects.data());
