// Drawing each element kind: one painter per kind of the kinds table
// (element_kinds.h), holding all the renderer does that differs by kind. The
// renderer reaches a painter only through the table's visit, so a kind the
// table knows and no painter draws, or a painter that lacks a hook, does not
// compile.
//
// Every painter has, as static functions:
//
//  - load(record, fetch, keyed, art): the kind's art from its pictures.
//    fetch(i) reads picture i of the table's row (bitmap id + i, named by
//    the row's role), decoded; `keyed` is image flag bit 0 (pure black is
//    transparent).
//  - next(record, art, values, last): what one update's values show, given
//    what the last update showed. Failures act before and after it (the
//    renderer's part: freeze, rest, dark).
//
// and then, by the row's `whole_pixels`:
//
//  - a kind drawn unturned at whole pixels states only place(record, state):
//    which of its pictures it shows and how far from the element's position.
//    Its bounds, its painting and its blitting straight onto a larger picture
//    follow from that place;
//  - any other kind states bounds(record, art, state), the box it paints into
//    (every pixel it can touch), and paint(context, record, art, state), in
//    the gauge's pixel space; it reaches a larger picture by painting too.
//
// What each kind shows is told in gauge_renderer.h.
#pragma once

#include <cairo.h>

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "calibration.h"
#include "canvas.h"
#include "element_kinds.h"
#include "panel_host.h"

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
  NeedleCalibration calibration;
  NeedleMotion motion;
  bool constant = false;  // no axis has a variable or a callback
};

// Picture i of an element's kind, decoded.
using PictureFetch = std::function<Bitmap(std::size_t)>;

// Where a kind drawn at whole pixels shows: its picture `picture`, shifted
// by (dx, dy) pixels from the element's position.
struct Placement {
  std::size_t picture = 0;
  double dx = 0.0;
  double dy = 0.0;
};

template <typename Element>
struct Painter;  // one specialisation per kind, below

template <>
struct Painter<ELEMENT_STATIC_IMAGE> {
  static void load(const ELEMENT_STATIC_IMAGE& image, const PictureFetch& fetch, bool keyed, ElementArt& art);
  static ElementState next(const ELEMENT_STATIC_IMAGE& image, ElementArt& art, const ElementValues& values,
                           const ElementState& last);
  static Placement place(const ELEMENT_STATIC_IMAGE& image, const ElementState& state);
};

template <>
struct Painter<ELEMENT_NEEDLE> {
  static void load(const ELEMENT_NEEDLE& needle, const PictureFetch& fetch, bool keyed, ElementArt& art);
  static ElementState next(const ELEMENT_NEEDLE& needle, ElementArt& art, const ElementValues& values,
                           const ElementState& last);
  static Image::Box bounds(const ELEMENT_NEEDLE& needle, const ElementArt& art, const ElementState& state);
  static void paint(cairo_t* context, const ELEMENT_NEEDLE& needle, const ElementArt& art, const ElementState& state);
};

template <>
struct Painter<ELEMENT_ICON> {
  static void load(const ELEMENT_ICON& icon, const PictureFetch& fetch, bool keyed, ElementArt& art);
  static ElementState next(const ELEMENT_ICON& icon, ElementArt& art, const ElementValues& values,
                           const ElementState& last);
  static Placement place(const ELEMENT_ICON& icon, const ElementState& state);
};

template <>
struct Painter<ELEMENT_MOVING_IMAGE> {
  static void load(const ELEMENT_MOVING_IMAGE& image, const PictureFetch& fetch, bool keyed, ElementArt& art);
  static ElementState next(const ELEMENT_MOVING_IMAGE& image, ElementArt& art, const ElementValues& values,
                           const ElementState& last);
  static Image::Box bounds(const ELEMENT_MOVING_IMAGE& image, const ElementArt& art, const ElementState& state);
  static void paint(cairo_t* context, const ELEMENT_MOVING_IMAGE& image, const ElementArt& art,
                    const ElementState& state);
};

template <>
struct Painter<ELEMENT_SPRITE> {
  static void load(const ELEMENT_SPRITE& sprite, const PictureFetch& fetch, bool keyed, ElementArt& art);
  static ElementState next(const ELEMENT_SPRITE& sprite, ElementArt& art, const ElementValues& values,
                           const ElementState& last);
  static Image::Box bounds(const ELEMENT_SPRITE& sprite, const ElementArt& art, const ElementState& state);
  static void paint(cairo_t* context, const ELEMENT_SPRITE& sprite, const ElementArt& art, const ElementState& state);
};

template <>
struct Painter<ELEMENT_SLIDER> {
  static void load(const ELEMENT_SLIDER& slider, const PictureFetch& fetch, bool keyed, ElementArt& art);
  static ElementState next(const ELEMENT_SLIDER& slider, ElementArt& art, const ElementValues& values,
                           const ElementState& last);
  static Placement place(const ELEMENT_SLIDER& slider, const ElementState& state);
};

// A picture at (x, y) of the context's space, composited only inside its
// drawn box (nothing for a clear picture).
void paint_picture(cairo_t* context, const Image& picture, const Image::Box& box, double x, double y);

// The hooks a kind's painter must have, by its row of the kinds table.
template <typename Kind, typename P = Painter<typename Kind::Element>, typename Element = typename Kind::Element>
concept Paintable =
    requires(const Element& record, ElementArt& art, const ElementValues& values, const ElementState& state,
             const PictureFetch& fetch) {
      { P::load(record, fetch, true, art) } -> std::same_as<void>;
      { P::next(record, art, values, state) } -> std::same_as<ElementState>;
    } &&
    ((Kind::whole_pixels && requires(const Element& record, const ElementState& state) {
       { P::place(record, state) } -> std::same_as<Placement>;
     }) ||
     (!Kind::whole_pixels && requires(const Element& record, const ElementArt& art, const ElementState& state,
                                      cairo_t* context) {
       { P::bounds(record, art, state) } -> std::same_as<Image::Box>;
       { P::paint(context, record, art, state) } -> std::same_as<void>;
     }));

}  // namespace panelhost::render
