// Loading a damaged module file, the whole way: a real module's file takes a
// list of writes (bytes and words, half of them among the headers and the
// dynamic tables at its start), is written out and loaded as the host loads
// it: the file checks, then the trial load and record lookup in
// panelhost-probe, the child process that takes the loader's faults. Every
// damage is either refused with a ModuleError naming the file, or passes
// both; none may take this process down.
#include <unistd.h>


#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "tests/fuzz/fuzz_check.h"
#include "tests/support/module_files.h"
#include "host/module_library.h"

namespace {

const std::vector<char>& original() {
  static const std::vector<char>* bytes = [] {
    std::ifstream in(test_support::module_path("quadrant"), std::ios::binary);
    return new std::vector<char>(std::istreambuf_iterator<char>(in), {});
  }();
  return *bytes;
}

const std::filesystem::path& damaged_path() {
  static const std::filesystem::path* path = [] {
    const auto folder = std::filesystem::temp_directory_path() / ("panelhost-fuzz-module-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return new std::filesystem::path(folder / "quadrant.gau");
  }();
  return *path;
}

constexpr std::size_t kHeaders = 0x3000;  // headers, symbols, strings, hash tables, relocations

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<char> bytes = original();
  if (bytes.size() < kHeaders) fuzz::finding("the module to damage is missing or short");
  FuzzedDataProvider input(data, size);
  if (input.ConsumeBool()) bytes.resize(input.ConsumeIntegralInRange<std::size_t>(0, bytes.size()));
  const std::size_t writes = input.ConsumeIntegralInRange<std::size_t>(0, 8);
  for (std::size_t w = 0; w < writes && input.remaining_bytes() > 0 && !bytes.empty(); ++w) {
    const bool early = input.ConsumeBool();
    const std::size_t limit = early ? std::min(kHeaders, bytes.size()) : bytes.size();
    const std::size_t at = input.ConsumeIntegralInRange<std::size_t>(0, limit - 1);
    const int width = 1 << input.ConsumeIntegralInRange<int>(0, 3);  // 1, 2, 4 or 8 bytes
    const auto value = input.ConsumeIntegral<std::uint64_t>();
    std::memcpy(bytes.data() + at, &value, std::min<std::size_t>(static_cast<std::size_t>(width), bytes.size() - at));
  }
  const std::filesystem::path& path = damaged_path();
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  try {
    panelhost::check_module_file(path);
  } catch (const panelhost::ModuleError& error) {
    fuzz::require(std::string(error.what()).starts_with(path.string() + ": "), "a refusal without the file's name");
    return 0;
  }
  // Passed: the loader loaded it and found both records in the probe, a
  // process of its own, as the host's own load is about to. (That load is
  // not repeated here: this build's modules carry the address checker's
  // bookkeeping, which damaged relocations turn against any reader of the
  // module's image, through no fault of the reader.)
  return 0;
}
