// Drawing each element kind: one painter per kind of the kinds table
// (element_kinds.h), in element_painters.cpp, holding all that drawing does
// differently by kind. The functions below reach an element's painter
// through the table's visit_element; a kind the table knows and no painter
// draws, or a painter that lacks a hook, does not compile.
//
// A painter is a struct of static hooks:
//
//  - load(record, pictures, art): the kind's art from its pictures, each
//    read by its place in the kind's row (bitmap id + i, named by the row's
//    role);
//  - next(record, art, values, last): what one update's values show, given
//    what the last update showed (failures act before and after it: the
//    renderer's part);
//
// and then, by the row's `whole_pixels`:
//
//  - a kind drawn unturned at whole pixels states only place(record, state):
//    which of its pictures it shows and how far from the element's position.
//    Its bounds, its painting and its blitting straight onto a larger picture
//    follow from that place;
//  - any other kind states bounds(record, art, state), the box it paints into
//    (every pixel it can touch), and paint(context, record, art, state), in
//    the gauge's pixel space; it reaches a larger picture by painting too,
//    or by its own blend(record, art, state, target, origin, clip) where it
//    has one.
//
// What each kind shows is told in gauge_renderer.h.
#pragma once

#include <cairo.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "host/render/calibration.h"
#include "host/render/canvas.h"
#include "host/render/turn.h"
#include "host/element_kinds.h"
#include "host/panel_host.h"

namespace panelhost::render {

// What an element shows after an update. `value` holds per kind: needle
// angle (degrees, not wrapped); icon picture number; moving image strip shift
// x, y; sprite move x, y and turn (radians); slider shift x, y.
struct ElementState {
  bool shown = false;
  bool dark = false;  // a failure's dark action (failures.h)
  bool away = false;  // sprite: its texture is moved out of any window
  std::array<double, 3> value{};
  bool operator==(const ElementState&) const = default;
};

// An element's art, loaded once: what its painter reads. Each kind fills the
// parts it uses.
struct ElementArt {
  std::vector<Image> pictures;    // the pictures it draws: icons one per picture
  std::vector<Image::Box> boxes;  // each picture's drawn box
  Image window;                   // moving image and sprite: the window mask
  Image window_cover;             // the window's own pixels, drawn over the strip
  Image::Box cover_box;
  std::vector<FAILURE_RECORD> failures;
  TurnablePicture turnable;       // needle: its picture ready for turning
  NeedleCalibration calibration;
  NeedleMotion motion;
  bool constant = false;  // no axis has a variable or a callback
};

// A picture an element draws from, decoded: bitmap `id`, which plays `role`
// in the element's kind (element_kinds.h).
using PictureFetch = std::function<Bitmap(std::uint32_t id, const char* role)>;

// The element's art, from the pictures its kind reads; false for a kind the
// kinds table does not know (nothing loaded).
bool load_element_art(const ELEMENT_HEADER* element, const PictureFetch& fetch, ElementArt& art);

// What the element shows for one update's values, after `last` (not shown,
// for an unknown kind).
ElementState next_element_state(const ELEMENT_HEADER* element, ElementArt& art, const ElementValues& values,
                                const ElementState& last);

// The box a shown element paints into (gauge pixels); nothing for an
// unknown kind.
std::optional<Image::Box> element_bounds(const ELEMENT_HEADER* element, const ElementArt& art,
                                         const ElementState& state);

// Paints a shown element on `context`, in the gauge's pixel space.
void draw_element(cairo_t* context, const ELEMENT_HEADER* element, const ElementArt& art, const ElementState& state);

// Composites a shown element of a kind drawn at whole pixels, or of one
// whose painter has a blend hook (a needle, turned), straight onto `target`,
// the gauge's corner at `origin`, within `clip` (target pixels); false, with
// nothing done, for a kind that is painted instead.
bool blit_element(const ELEMENT_HEADER* element, const ElementArt& art, const ElementState& state,
                  const Image& target, PIXPOINT origin, Image::Box clip);

// A needle's turn in radians, clockwise on screen, at `angle` degrees on the
// dial: its bitmap points along +x, which is 90 degrees.
double needle_turn(double angle);

// A picture at (x, y) of the context's space, composited only inside its
// drawn box (nothing for a clear picture).
void paint_picture(cairo_t* context, const Image& picture, const Image::Box& box, double x, double y);

}  // namespace panelhost::render
