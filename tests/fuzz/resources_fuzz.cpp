// A native module's resource section and the bitmaps in it: any section
// either yields resources that lie inside it or fails with a ModuleError
// naming the file; any bitmap either decodes to the size its header states
// or fails with a BitmapError, and the size alone is read the same way.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/bitmap.h"
#include "tests/fuzz/fuzz_check.h"
#include "host/module_library.h"
#include "host/platform/elf_resources.h"

namespace {

void decode(std::span<const unsigned char> bytes) {
  std::optional<panelhost::BitmapSize> size;
  try {
    size = panelhost::bitmap_size(bytes, "fuzzed bitmap");
  } catch (const panelhost::BitmapError&) {
  }
  panelhost::Bitmap bitmap;
  try {
    bitmap = panelhost::decode_bitmap(bytes, "fuzzed bitmap");
  } catch (const panelhost::BitmapError&) {
    return;  // a palette index beyond the palette fails only here
  }
  fuzz::require(size.has_value(), "a bitmap decodes whose size does not read");
  fuzz::require(bitmap.width == size->width && bitmap.height == size->height && bitmap.bits == size->bits,
                "decoded size differs from the header's");
  fuzz::require(bitmap.width > 0 && bitmap.height > 0, "empty bitmap decoded");
  fuzz::require(bitmap.pixels.size() ==
                    static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height),
                "pixel count differs from the size");
  for (const std::uint32_t pixel : bitmap.pixels) fuzz::require(pixel <= 0xFFFFFF, "pixel beyond 24 bits");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<unsigned char> section(data, data + size);
  decode(section);
  std::map<panelhost::ResourceKey, std::vector<unsigned char>> resources;
  try {
    resources = panelhost::parse_resources("fuzzed.gau", section);
  } catch (const panelhost::ModuleError& error) {
    fuzz::require(std::string(error.what()).starts_with("fuzzed.gau: "), "error without the file name");
    return 0;
  }
  for (const auto& [key, bytes] : resources) {
    fuzz::require(bytes.size() <= section.size(), "a resource larger than its section");
    if (std::get<0>(key) == panelhost::kResourceTypeBitmap) decode(bytes);
  }
  return 0;
}
