// The 32-bit modules, executed: the recorded conformance run replayed on
// Velmar_Tavrin.gau and quadrant.gau as built for i686, in an emulated CPU,
// under both x87 control words a host may have set; and the module frame's
// own routines called directly.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "replay.h"

namespace emu32 {
namespace {

const std::filesystem::path kModuleDir = EMU32_MODULE_DIR;
const std::filesystem::path kTrace = EMU32_TRACE_FILE;

// The modules come from the win32 build. Where it has not run, the cases
// are skipped with a message, unless the test command asks for them.
const Pe32Image* module_or_skip(const std::string& name, std::string& why) {
  static std::map<std::string, Pe32Image> images;
  const std::filesystem::path path = kModuleDir / (name + ".gau");
  if (!std::filesystem::exists(path)) {
    why = path.string() + " is missing: build the 32-bit modules first (cmake --preset win32 && cmake --build "
                          "--preset win32)";
    return nullptr;
  }
  auto found = images.find(name);
  if (found == images.end()) found = images.emplace(name, read_pe32(path)).first;
  return &found->second;
}

bool required() {
  const char* value = std::getenv("GAUGES_EMU32_REQUIRED");
  return value && *value && std::string(value) != "0";
}

#define REQUIRE_MODULE(image, name)                                              \
  std::string why_##image;                                                      \
  const Pe32Image* image = module_or_skip(name, why_##image);                   \
  if (!image) {                                                                 \
    if (required()) FAIL() << why_##image;                                      \
    GTEST_SKIP() << "32-bit runner not run: " << why_##image;                    \
  }

struct ReplayCase {
  const char* module;
  std::uint16_t control_word;
};

void PrintTo(const ReplayCase& c, std::ostream* out) {
  *out << c.module << " under x87 control word 0x" << std::hex << c.control_word << std::dec;
}

class ConformanceReplay : public testing::TestWithParam<ReplayCase> {};

TEST_P(ConformanceReplay, EveryRecordedCaseHoldsBitForBit) {
  const ReplayCase& param = GetParam();
  REQUIRE_MODULE(image, param.module);
  ASSERT_TRUE(std::filesystem::exists(kTrace)) << kTrace << " is missing: the test emu32.record_conformance writes it";
  static const std::vector<TraceLine> trace = read_trace(kTrace);

  Replay replay(trace, *image, param.control_word);
  replay.run();
  const ReplayCounts& counts = replay.counts();
  std::printf(
      "%s, x87 control word 0x%04X: %zu conformance cases ran (%zu installs, %zu updates with %zu element values, "
      "%zu mouse events with %zu key events, %zu straight callback calls), %zu differences\n",
      param.module, param.control_word, counts.cases, counts.installs, counts.updates, counts.values,
      counts.mouse_events, counts.key_events, counts.straight_calls, replay.differences().size());
  // An empty replay would prove nothing.
  EXPECT_GT(counts.cases, 0u) << "the trace holds no case for " << param.module;
  constexpr std::size_t kShown = 200;
  for (std::size_t i = 0; i < replay.differences().size() && i < kShown; ++i)
    ADD_FAILURE() << param.module << " under 0x" << std::hex << param.control_word << std::dec << ": "
                  << replay.differences()[i];
  EXPECT_TRUE(replay.differences().empty()) << replay.differences().size() << " differences in all";
}

INSTANTIATE_TEST_SUITE_P(Modules, ConformanceReplay,
                         testing::Values(ReplayCase{"Velmar_Tavrin", kWindowsControlWord},
                                         ReplayCase{"Velmar_Tavrin", kPowerOnControlWord},
                                         ReplayCase{"quadrant", kWindowsControlWord},
                                         ReplayCase{"quadrant", kPowerOnControlWord}),
                         [](const testing::TestParamInfo<ReplayCase>& param_info) {
                           const ReplayCase& c = param_info.param;
                           return std::string(c.module) + (c.control_word == kWindowsControlWord ? "_53bit" : "_64bit");
                         });

}  // namespace
}  // namespace emu32
