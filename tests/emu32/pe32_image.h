// A 32-bit Windows module file laid out as the loader maps it: the headers
// and every section at its virtual address, ready to copy into an emulated
// address space at the module's preferred base. Also the two things the
// stand-in host reads from the file itself: exports by name and the size of
// a bitmap resource.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace emu32 {

struct Pe32Section {
  std::uint32_t rva;
  std::uint32_t size;  // in memory
  bool executable;
};

struct Pe32Image {
  std::filesystem::path path;
  std::uint32_t base = 0;         // preferred load address
  std::uint32_t entry_rva = 0;
  std::vector<unsigned char> memory;  // the mapped image, size rounded up to whole pages
  std::vector<Pe32Section> sections;
  std::map<std::string, std::uint32_t> exports;  // name -> RVA
  std::uint32_t resource_rva = 0;

  // Width and height from a bitmap resource's header (US English), if the
  // module has that bitmap.
  std::optional<std::pair<std::int32_t, std::int32_t>> bitmap_size(std::uint32_t id) const;
};

// Reads and maps the file; throws std::runtime_error naming the file and
// the fault. The module must import nothing: there is no one to bind it to.
Pe32Image read_pe32(const std::filesystem::path& path);

}  // namespace emu32
