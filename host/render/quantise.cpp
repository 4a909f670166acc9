#include "host/render/quantise.h"

#include <fmt/format.h>
#include <libimagequant.h>

#include <memory>
#include <unordered_map>

#include "host/render/canvas.h"

namespace panelhost::render {
namespace {

struct AttrFree {
  void operator()(liq_attr* a) const { liq_attr_destroy(a); }
};
struct ImageFree {
  void operator()(liq_image* i) const { liq_image_destroy(i); }
};
struct ResultFree {
  void operator()(liq_result* r) const { liq_result_destroy(r); }
};

PaletteColour colour_of(std::uint32_t rgb) {
  return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb)};
}

// The picture's own colours, if there are 256 or fewer.
bool exact(std::span<const std::uint32_t> pixels, Quantised& out) {
  std::unordered_map<std::uint32_t, std::uint8_t> seen;
  out.indices.resize(pixels.size());
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const std::uint32_t rgb = pixels[i] & 0xFFFFFFu;
    auto found = seen.find(rgb);
    if (found == seen.end()) {
      if (seen.size() == 256) return false;
      found = seen.emplace(rgb, static_cast<std::uint8_t>(seen.size())).first;
      out.palette.push_back(colour_of(rgb));
    }
    out.indices[i] = found->second;
  }
  return true;
}

}  // namespace

Quantised quantise(std::span<const std::uint32_t> pixels, std::int32_t width, std::int32_t height) {
  if (width <= 0 || height <= 0 ||
      pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    throw RenderError(fmt::format("colour reduction: {} pixels for a {}x{} picture", pixels.size(), width, height));
  Quantised out;
  if (exact(pixels, out)) return out;
  out.palette.clear();

  std::vector<std::uint8_t> rgba(pixels.size() * 4);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const PaletteColour c = colour_of(pixels[i]);
    rgba[4 * i] = c.r;
    rgba[4 * i + 1] = c.g;
    rgba[4 * i + 2] = c.b;
    rgba[4 * i + 3] = 255;
  }
  const std::unique_ptr<liq_attr, AttrFree> attr(liq_attr_create());
  // Colours to 6 bits a channel: smooth shading falls into runs a little
  // longer, which the GIF's compression rewards, and the panel's faintly
  // tinted greys keep their tint (at 5 bits each channel rounds its own way
  // and the plates show green bands). Speed 8 keeps long animations quick
  // to write.
  if (!attr || liq_set_max_colors(attr.get(), 256) != LIQ_OK || liq_set_quality(attr.get(), 0, 100) != LIQ_OK ||
      liq_set_min_posterization(attr.get(), 2) != LIQ_OK || liq_set_speed(attr.get(), 8) != LIQ_OK)
    throw RenderError("colour reduction: cannot set up the quantiser");
  const std::unique_ptr<liq_image, ImageFree> image(liq_image_create_rgba(attr.get(), rgba.data(), width, height, 0.0));
  if (!image) throw RenderError("colour reduction: the quantiser refused the picture");
  liq_result* raw = nullptr;
  if (liq_image_quantize(image.get(), attr.get(), &raw) != LIQ_OK || !raw)
    throw RenderError("colour reduction: the quantiser failed");
  const std::unique_ptr<liq_result, ResultFree> result(raw);
  // Undithered: flat plates stay flat, which keeps the frames small.
  liq_set_dithering_level(result.get(), 0.0f);
  out.indices.resize(pixels.size());
  if (liq_write_remapped_image(result.get(), image.get(), out.indices.data(), out.indices.size()) != LIQ_OK)
    throw RenderError("colour reduction: the quantiser could not map the picture");
  const liq_palette* palette = liq_get_palette(result.get());
  for (unsigned i = 0; i < palette->count; ++i)
    out.palette.push_back({palette->entries[i].r, palette->entries[i].g, palette->entries[i].b});
  return out;
}

}  // namespace panelhost::render
