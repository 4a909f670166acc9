// The resource section of a native (ELF) gauge module, ".gauge_resources":
// "GAUGERES", a format number and a row count (32-bit little-endian words),
// then rows of type, id, language, offset from the section's start and size,
// then the resources' bytes. Read from the file, never from the loaded image.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <tuple>
#include <vector>

namespace panelhost {

using ResourceKey = std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>;  // type, id, language

// The section's resources by key; throws ModuleError naming `path` for an
// index that does not fit the section. An empty section has none.
std::map<ResourceKey, std::vector<unsigned char>> parse_resources(const std::filesystem::path& path,
                                                                  const std::vector<unsigned char>& section);

}  // namespace panelhost
