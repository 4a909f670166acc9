// Colour reduction for the animated GIF: few colours kept exactly; a rich
// picture reduced to a palette that keeps neutral greys neutral and every
// pixel close to its colour; impossible sizes refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "host/render/canvas.h"
#include "host/render/quantise.h"

namespace panelhost::render {
namespace {

std::uint32_t rgb(int r, int g, int b) {
  return static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b);
}

PaletteColour colour_at(const Quantised& q, std::size_t i) { return q.palette.at(q.indices.at(i)); }

TEST(Quantise, PicturesOf256ColoursOrFewerKeepThemExactly) {
  for (const int colours : {1, 2, 255, 256}) {
    SCOPED_TRACE(colours);
    std::vector<std::uint32_t> pixels;
    for (int i = 0; i < 512; ++i) pixels.push_back(rgb(i % colours, 255 - i % colours, 7));
    const Quantised q = quantise(pixels, 32, 16);
    EXPECT_EQ(q.palette.size(), static_cast<std::size_t>(colours));
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      const PaletteColour c = colour_at(q, i);
      ASSERT_EQ(rgb(c.r, c.g, c.b), pixels[i]) << i;
    }
  }
}

// A grey plate shaded smoothly, with a little colour elsewhere: more than
// 256 colours. Every grey must keep its own tint (none for a true grey, the
// faint green of the panel's plates for theirs: no tinted bands) and stay
// near its value; the coloured pixels near theirs.
TEST(Quantise, ARichPictureKeepsItsGreysTintAndEveryPixelClose) {
  constexpr int kWidth = 256;
  constexpr int kHeight = 64;
  for (const int green : {0, 2}) {
    SCOPED_TRACE(green);
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        if (y < 48) {
          const int v = 30 + (x * 3 + y * 2) % 160;  // a shaded plate of many greys
          pixels.push_back(rgb(v, v + green, v));
        } else {
          pixels.push_back(rgb(x, 255 - x, (x * 7) % 256));  // a strip of colours
        }
      }
    const Quantised q = quantise(pixels, kWidth, kHeight);
    ASSERT_LE(q.palette.size(), 256u);
    ASSERT_EQ(q.indices.size(), pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      const PaletteColour c = colour_at(q, i);
      const int r = static_cast<int>(pixels[i] >> 16), g = static_cast<int>(pixels[i] >> 8 & 0xFF),
                b = static_cast<int>(pixels[i] & 0xFF);
      if (i < static_cast<std::size_t>(48 * kWidth)) {
        // Within 3 levels: no step the eye sees; the 5-bit rounding that
        // made green bands on the plates moved the tint by 6.
        ASSERT_LE(std::abs(c.g - c.r - green), 3) << "grey pixel " << i << " tinted";
        ASSERT_LE(std::abs(c.r - c.b), 3) << "grey pixel " << i << " tinted";
        ASSERT_LE(std::abs(c.g - g), 6) << "grey pixel " << i;
      } else {
        ASSERT_LE(std::abs(c.r - r) + std::abs(c.g - g) + std::abs(c.b - b), 96) << "colour pixel " << i;
      }
    }
  }
}

TEST(Quantise, SizesThatDoNotMatchThePixelsAreRefused) {
  const std::vector<std::uint32_t> four(4, rgb(1, 2, 3));
  struct Case {
    std::size_t pixels;
    std::int32_t width, height;
  } cases[] = {{4, 0, 4}, {4, 4, 0}, {4, -2, -2}, {4, 3, 1}, {4, 2, 3}, {0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    EXPECT_THROW(quantise(std::span(four.data(), c.pixels), c.width, c.height), RenderError);
  }
}

}  // namespace
}  // namespace panelhost::render
