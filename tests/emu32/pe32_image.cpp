/*
 * Loads a 32-bit PE module file into memory laid out as a loader places it: the headers and each
 * section at its RVA in a zero-filled, page-rounded buffer. Alongside the buffer it records the
 * sections' RVAs, sizes and execute flags, the exports by name, and the resource directory's RVA.
 * Reads go through Reader, which throws a runtime_error naming the offset when a read would pass
 * the end. A module with any import descriptor is rejected. bitmap_size later walks the loaded
 * resource tree for a bitmap's size.
 */
#include "tests/emu32/pe32_image.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace emu32 {
namespace {

constexpr std::uint32_t kPageSize = 0x1000;
constexpr std::uint32_t kExecuteFlag = 0x20000000;

// Little-endian reads that check their bounds.
struct Reader {
  const std::vector<unsigned char>& bytes;
  const std::filesystem::path& path;

  void need(std::size_t offset, std::size_t size) const {
    // Written so that offset + size is never formed: with 100 bytes, offset 98 and size 4 fail
    // because 4 > 100 - 98.
    if (offset > bytes.size() || size > bytes.size() - offset)
      throw std::runtime_error(path.string() + ": truncated at offset " + std::to_string(offset));
  }
  std::uint32_t u32(std::size_t offset) const {
    need(offset, 4);
    std::uint32_t value;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
  }
  std::uint16_t u16(std::size_t offset) const {
    need(offset, 2);
    std::uint16_t value;
    std::memcpy(&value, bytes.data() + offset, 2);
    return value;
  }
};

}  // namespace

Pe32Image read_pe32(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path.string() + ": cannot open");
  const std::vector<unsigned char> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const Reader file_at{file, path};

  // The word at 0x3C gives the PE header's offset; the optional header follows 24 bytes past it.
  const std::uint32_t pe = file_at.u32(0x3C);
  if (file_at.u32(pe) != 0x00004550) throw std::runtime_error(path.string() + ": no PE signature");
  if (file_at.u16(pe + 4) != 0x014C) throw std::runtime_error(path.string() + ": not an i386 module");
  const std::uint16_t section_count = file_at.u16(pe + 6);
  const std::uint16_t optional_size = file_at.u16(pe + 20);
  const std::size_t optional = pe + 24;
  if (file_at.u16(optional) != 0x10B) throw std::runtime_error(path.string() + ": not a PE32 optional header");

  Pe32Image image;
  image.path = path;
  image.entry_rva = file_at.u32(optional + 16);
  image.base = file_at.u32(optional + 28);
  const std::uint32_t image_size = file_at.u32(optional + 56);
  const std::uint32_t headers_size = file_at.u32(optional + 60);
  const std::uint32_t directories = file_at.u32(optional + 92);
  const auto directory = [&](std::uint32_t index) -> std::pair<std::uint32_t, std::uint32_t> {
    // An index past the header's directory count reads as an absent directory, {0, 0}.
    if (index >= directories) return {0, 0};
    return {file_at.u32(optional + 96 + 8 * index), file_at.u32(optional + 100 + 8 * index)};
  };

  // image_size rounds up to whole pages: 0x2345 becomes 0x3000.
  image.memory.assign((image_size + kPageSize - 1) / kPageSize * kPageSize, 0);
  file_at.need(0, headers_size);
  std::memcpy(image.memory.data(), file.data(), std::min<std::size_t>(headers_size, image.memory.size()));
  const std::size_t table = optional + optional_size;
  for (std::uint16_t i = 0; i < section_count; ++i) {
    const std::size_t header = table + 40 * i;
    const std::uint32_t virtual_size = file_at.u32(header + 8);
    const std::uint32_t rva = file_at.u32(header + 12);
    const std::uint32_t raw_size = file_at.u32(header + 16);
    const std::uint32_t raw_offset = file_at.u32(header + 20);
    const std::uint32_t flags = file_at.u32(header + 36);
    // Only the part of a section that is both in the file and within its virtual size is copied; a
    // longer virtual size leaves a zero tail.
    const std::uint32_t copied = std::min(raw_size, virtual_size);
    if (rva > image.memory.size() || copied > image.memory.size() - rva)
      throw std::runtime_error(path.string() + ": a section lies outside the image");
    file_at.need(raw_offset, copied);
    std::memcpy(image.memory.data() + rva, file.data() + raw_offset, copied);
    image.sections.push_back({rva, virtual_size, (flags & kExecuteFlag) != 0});
  }

  // From here on, offsets are RVAs into the loaded image, not file offsets.
  const Reader at{image.memory, path};
  if (const auto [rva, size] = directory(0); size != 0) {
    const std::uint32_t names = at.u32(rva + 24);
    const std::uint32_t functions = at.u32(rva + 28);
    const std::uint32_t name_table = at.u32(rva + 32);
    const std::uint32_t ordinals = at.u32(rva + 36);
    for (std::uint32_t i = 0; i < names; ++i) {
      const std::uint32_t name_rva = at.u32(name_table + 4 * i);
      at.need(name_rva, 1);
      const char* name = reinterpret_cast<const char*>(image.memory.data() + name_rva);
      const std::size_t length = strnlen(name, image.memory.size() - name_rva);
      // The name's ordinal indexes the function table; a repeated name keeps the last RVA.
      image.exports[std::string(name, length)] = at.u32(functions + 4 * at.u16(ordinals + 2 * i));
    }
  }
  // An import directory may be there, but it must name no DLL: its first
  // descriptor is the null one that ends it.
  if (const auto [rva, size] = directory(1); size != 0 && at.u32(rva + 12) != 0)
    throw std::runtime_error(path.string() + ": the module imports from other DLLs");
  // Zero when the module has no resource directory, which bitmap_size reads as no bitmap.
  image.resource_rva = directory(2).first;
  return image;
}

std::optional<std::pair<std::int32_t, std::int32_t>> Pe32Image::bitmap_size(std::uint32_t id) const {
  if (resource_rva == 0) return std::nullopt;
  const Reader at{memory, path};
  // Type, then name, then language: each level a directory of id entries.
  const auto find = [&](std::uint32_t directory, std::uint32_t wanted) -> std::optional<std::uint32_t> {
    const std::uint32_t named = at.u16(directory + 12);
    const std::uint32_t ids = at.u16(directory + 14);
    // Named entries come first in a resource directory, so id entries start at index named.
    for (std::uint32_t i = named; i < named + ids; ++i) {
      const std::uint32_t entry = directory + 16 + 8 * i;
      if (at.u32(entry) == wanted) return at.u32(entry + 4);
    }
    return std::nullopt;
  };
  std::uint32_t directory = resource_rva;
  for (const std::uint32_t wanted : {2u, id, 0x0409u}) {
    const auto next = find(directory, wanted);
    if (!next) return std::nullopt;
    // The high bit marks a subdirectory; masking it leaves the offset from the resource root.
    directory = resource_rva + (*next & 0x7FFFFFFF);
  }
  const std::uint32_t data = at.u32(directory);  // the data entry: RVA, size
  // The data RVA points at a bitmap info header, whose width is at 4 and height at 8. A negative
  // height, e.g. -32, is returned as 32.
  const auto width = static_cast<std::int32_t>(at.u32(data + 4));
  const auto height = static_cast<std::int32_t>(at.u32(data + 8));
  return std::pair{width, height < 0 ? -height : height};
}

}  // namespace emu32
