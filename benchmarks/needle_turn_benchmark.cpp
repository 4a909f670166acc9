// One needle turned and laid on its gauge, every needle of the built-in
// module in turn at a sweep of angles, in one run:
//
//  - cairo: as needles were drawn before the renderer turned them itself,
//    cairo's bilinear filter through pixman's general affine path
//    (tests/support/needle_reference.h), on a moved, clipped context as the
//    panel paints a gauge's box;
//  - painted: the renderer's painter on the same context (draw_element);
//  - blended: the renderer straight onto the larger picture (blit_element),
//    as the panel draws an unshaded needle;
//  - plain_over: pixman's OVER of the needle's turned box from a picture the
//    gauge's size, at whole pixels, without turning: the least a needle's
//    box can cost to lay on.
//
// Each figure is the time per needle (items_per_second is needles).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "host/panel_host.h"
#include "host/record_check.h"
#include "host/render/element_painters.h"
#include "host/render/gauge_renderer.h"
#include "tests/support/module_files.h"
#include "tests/support/needle_reference.h"

namespace {

using namespace panelhost;
using namespace panelhost::render;

struct Needle {
  const ELEMENT_NEEDLE* record;
  ElementArt art;
};

constexpr PIXPOINT kOrigin{40, 24};  // the gauge's corner on the larger picture
constexpr std::int32_t kAngles = 16;  // the sweep: a turn in this many steps and a bit

struct Bench {
  PanelHost host;
  std::vector<Needle> needles;
  Image frame;  // the larger picture the gauges lie on

  Bench() {
    ModuleLibrary& module = host.load(test_support::module_path("Velmar_Tavrin"));
    const ModuleBitmaps bitmaps(module);
    for (const test_support::ModuleNeedle& found : test_support::module_needles(host, module)) {
      Needle needle{reinterpret_cast<const ELEMENT_NEEDLE*>(found.node.element), ElementArt()};
      const PictureFetch fetch = [&](std::uint32_t id, const char*) { return *bitmaps.find(id); };
      load_element_art(found.node.element, fetch, needle.art);
      needles.push_back(std::move(needle));
    }
    frame = Image(kOrigin.x + 256, kOrigin.y + 256);
    fill(frame, 0xFF202830u);
  }

  static ElementState at(std::int64_t step) {
    ElementState state;
    state.shown = true;
    state.value[0] = static_cast<double>(step % kAngles) * (360.0 / kAngles + 0.37);
    return state;
  }

  // The needle's box on the frame.
  Image::Box box(const Needle& needle, const ElementState& state) const {
    Image::Box reach = *element_bounds(&needle.record->header, needle.art, state);
    reach.x += kOrigin.x;
    reach.y += kOrigin.y;
    return reach;
  }
};

Bench& bench() {
  static Bench instance;
  return instance;
}

// Every needle once per angle step, on a context moved to the gauge's
// corner and clipped to the needle's box, as the panel repaints a box.
template <typename Paint>
void on_context(benchmark::State& state, Paint paint) {
  Bench& b = bench();
  const ContextPtr context = b.frame.context();
  cairo_t* cr = context.get();
  std::int64_t step = 0;
  for (auto _ : state) {
    const ElementState needle_state = Bench::at(step++);
    for (const Needle& needle : b.needles) {
      const Image::Box box = b.box(needle, needle_state);
      cairo_save(cr);
      cairo_rectangle(cr, box.x, box.y, box.width, box.height);
      cairo_clip(cr);
      cairo_translate(cr, kOrigin.x, kOrigin.y);
      paint(cr, needle, needle_state);
      cairo_restore(cr);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(b.needles.size()));
}

void cairo_turn(benchmark::State& state) {
  on_context(state, [](cairo_t* cr, const Needle& needle, const ElementState& s) {
    test_support::paint_needle_reference(cr, *needle.record, needle.art.pictures.front(), needle_turn(s.value[0]));
  });
}
BENCHMARK(cairo_turn);

void painted(benchmark::State& state) {
  on_context(state, [](cairo_t* cr, const Needle& needle, const ElementState& s) {
    draw_element(cr, &needle.record->header, needle.art, s);
  });
}
BENCHMARK(painted);

void blended(benchmark::State& state) {
  Bench& b = bench();
  std::int64_t step = 0;
  for (auto _ : state) {
    const ElementState needle_state = Bench::at(step++);
    for (const Needle& needle : b.needles)
      blit_element(&needle.record->header, needle.art, needle_state, b.frame, kOrigin, b.box(needle, needle_state));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(b.needles.size()));
}
BENCHMARK(blended);

void plain_over(benchmark::State& state) {
  Bench& b = bench();
  // Each needle drawn once on a clear picture the gauge's size, then laid
  // on without turning, box for box.
  std::vector<std::vector<Image>> pictures(b.needles.size());
  for (std::size_t n = 0; n < b.needles.size(); ++n) {
    for (std::int32_t step = 0; step < kAngles; ++step) {
      Image picture(256, 256);
      const ContextPtr context = picture.context();
      draw_element(context.get(), &b.needles[n].record->header, b.needles[n].art, Bench::at(step));
      pictures[n].push_back(std::move(picture));
    }
  }
  std::int64_t step = 0;
  for (auto _ : state) {
    const std::int64_t angle = step++ % kAngles;
    const ElementState needle_state = Bench::at(angle);
    for (std::size_t n = 0; n < b.needles.size(); ++n) {
      const Image::Box box = b.box(b.needles[n], needle_state);
      const Image::Box from{box.x - kOrigin.x, box.y - kOrigin.y, box.width, box.height};
      blit(pictures[n][static_cast<std::size_t>(angle)], from, b.frame, box.x, box.y, box, PIXMAN_OP_OVER);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(b.needles.size()));
}
BENCHMARK(plain_over);

}  // namespace

BENCHMARK_MAIN();
