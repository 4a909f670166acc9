// The 32-bit modules, executed: the recorded conformance run replayed on
// Velmar_Tavrin.gau and quadrant.gau as built for i686, in an emulated CPU,
// under both x87 control words a host may have set; and the module frame's
// own routines called directly.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "tests/emu32/replay.h"

namespace emu32 {
namespace {

const std::filesystem::path kModuleDir = EMU32_MODULE_DIR;
const std::filesystem::path kTrace = EMU32_TRACE_FILE;

// The modules come from the win32 build. Where it has not run, the cases
// are skipped with a message, unless the test command asks for them.
const Pe32Image* module_or_skip(const std::string& name, std::string& why) {
  // Each module is parsed once per test program and kept. The returned pointer stays valid because
  // std::map never moves an element when another is inserted.
  static std::map<std::string, Pe32Image> images;
  const std::filesystem::path path = kModuleDir / (name + ".gau");
  // The file check comes before the cache lookup, so a missing module is reported each time and
  // never parsed. A malformed one makes read_pe32 throw, which fails the test instead of skipping
  // it.
  if (!std::filesystem::exists(path)) {
    why = path.string() + " is missing: build the 32-bit modules first (cmake --preset win32 && cmake --build "
                          "--preset win32)";
    return nullptr;
  }
  auto found = images.find(name);
  if (found == images.end()) found = images.emplace(name, read_pe32(path)).first;
  return &found->second;
}

// Any non-empty value other than "0" turns skips into failures: "1" or "yes" require the modules,
// while unset, "" or "0" let the cases skip.
bool required() {
  const char* value = std::getenv("GAUGES_EMU32_REQUIRED");
  return value && *value && std::string(value) != "0";
}

// The pasted names let one test declare several images. FAIL and GTEST_SKIP both return from the
// enclosing test body, so inside the loops below a missing first module ends the whole test before
// the second is tried.
#define REQUIRE_MODULE(image, name)                                              \
  std::string why_##image;                                                      \
  const Pe32Image* image = module_or_skip(name, why_##image);                   \
  if (!image) {                                                                 \
    if (required()) FAIL() << why_##image;                                      \
    GTEST_SKIP() << "32-bit runner not run: " << why_##image;                    \
  }

// One parameter of the replay: the module's file name without .gau, and the x87 control word
// handed to Replay.
struct ReplayCase {
  const char* module;
  std::uint16_t control_word;
};

// gtest prints parameters through this overload. The control word shows in hex, e.g. 0x27f, and
// the stream goes back to decimal afterwards.
void PrintTo(const ReplayCase& c, std::ostream* out) {
  *out << c.module << " under x87 control word 0x" << std::hex << c.control_word << std::dec;
}

class ConformanceReplay : public testing::TestWithParam<ReplayCase> {};

TEST_P(ConformanceReplay, EveryRecordedCaseHoldsBitForBit) {
  const ReplayCase& param = GetParam();
  REQUIRE_MODULE(image, param.module);
  ASSERT_TRUE(std::filesystem::exists(kTrace)) << kTrace << " is missing: the test emu32.record_conformance writes it";
  // The trace is parsed once and shared by all four instances. The ASSERT before it runs every
  // time, so each instance fails on its own when the file is missing.
  static const Trace trace(kTrace);

  Replay replay(trace, *image, param.control_word);
  replay.run();
  const ReplayCounts& counts = replay.counts();
  std::printf(
      "%s, x87 control word 0x%04X: %zu conformance cases ran (%zu installs, %zu updates with %zu element values, "
      "%zu mouse events with %zu key events, %zu straight callback calls), %zu differences\n",
      param.module, param.control_word, counts.cases, counts.installs, counts.updates, counts.values,
      counts.mouse_events, counts.key_events, counts.straight_calls, replay.differences().size());
  std::map<std::string, std::size_t> suites;
  // Cases are grouped by the text before the first dot: "VerticalSpeedTest.TooltipOnly" counts
  // under VerticalSpeedTest. A name with no dot counts under the whole name, since find gives
  // npos.
  for (const std::string& name : replay.cases()) ++suites[name.substr(0, name.find('.'))];
  std::string list;
  for (const auto& [suite, count] : suites) list += (list.empty() ? "" : ", ") + suite + " " + std::to_string(count);
  std::printf("  cases by suite: %s\n", list.c_str());
  // An empty replay would prove nothing.
  EXPECT_GT(counts.cases, 0u) << "the trace holds no case for " << param.module;
  // At most 200 differences are reported one by one; the EXPECT below still fails with the full
  // count.
  constexpr std::size_t kShown = 200;
  for (std::size_t i = 0; i < replay.differences().size() && i < kShown; ++i)
    ADD_FAILURE() << param.module << " under 0x" << std::hex << param.control_word << std::dec << ": "
                  << replay.differences()[i];
  EXPECT_TRUE(replay.differences().empty())
      << replay.differences().size() << " differences in all (the modules in " << kModuleDir
      << " are the win32 build's: is it up to date? cmake --build --preset win32)";
}

// Two modules times two control words give four instances.
INSTANTIATE_TEST_SUITE_P(Modules, ConformanceReplay,
                         testing::Values(ReplayCase{"Velmar_Tavrin", kWindowsControlWord},
                                         ReplayCase{"Velmar_Tavrin", kPowerOnControlWord},
                                         ReplayCase{"quadrant", kWindowsControlWord},
                                         ReplayCase{"quadrant", kPowerOnControlWord}),
                         [](const testing::TestParamInfo<ReplayCase>& param_info) {
                           const ReplayCase& c = param_info.param;
                           // The name's suffix tells the control word: the Windows one gives
                           // "_53bit" and any other "_64bit", e.g. quadrant_64bit for the power-on
                           // word.
                           return std::string(c.module) + (c.control_word == kWindowsControlWord ? "_53bit" : "_64bit");
                         });

// --- The module frame, called directly ----------------------------------------

// One module in a machine whose services reach one stand-in host.
class Frame32 : public Services {
 public:
  // host is declared before machine, so it is built first. The machine gets this object as its
  // Services, through which each module service call is passed to host.
  explicit Frame32(const Pe32Image& image) : machine(image, *this) {}
  std::uint32_t service(Machine& m, std::size_t slot, const std::uint32_t* arguments) override {
    return host.service(m, slot, arguments);
  }
  Address linkage() { return machine.export_address("Linkage"); }
  Address gauge_header(std::size_t position) {
    // The gauge header pointers follow LinkageHead32 as 4-byte words, so position 2 is read at
    // linkage + sizeof(LinkageHead32) + 8. The loop in the last test stops at the first zero word.
    return machine.u32(linkage() + static_cast<Address>(sizeof(LinkageHead32) + 4 * position));
  }
  std::vector<std::string> service_names() const {
    std::vector<std::string> names;
    // Names come out in the order the module called the services.
    for (const ServiceCall32& call : host.service_calls()) names.push_back(call.service);
    return names;
  }

  StandInHost host;
  Machine machine;
};

TEST(ModuleFrame32, EntryPointAndModuleRoutinesReportSuccessAndCallNothing) {
  for (const char* name : {"Velmar_Tavrin", "quadrant"}) {
    SCOPED_TRACE(name);
    REQUIRE_MODULE(image, name);
    Frame32 frame(*image);
    frame.host.load(frame.machine);
    // DllMain(instance, reason, reserved) for each reason: attach, detach, thread attach and detach.
    for (const std::uint32_t reason : {1u, 0u, 2u, 3u})
      EXPECT_EQ(frame.machine.call(image->base + image->entry_rva, {image->base, reason, 0}), 1u) << reason;
    const auto linkage = frame.machine.record<LinkageHead32>(frame.linkage());
    EXPECT_EQ(linkage.module_id, 0x13u);
    frame.machine.call(linkage.module_init, {});
    frame.machine.call(linkage.module_deinit, {});
    // Neither DllMain nor module_init and module_deinit may have reached a service of the host.
    EXPECT_TRUE(frame.host.service_calls().empty());
  }
}

// Whichever header they are called through, the seven routines forward the
// root element of the gauge at position 0, with their argument where they
// have one.
TEST(ModuleFrame32, StandardRoutinesForwardTheFirstGaugesRoot) {
  REQUIRE_MODULE(image, "Velmar_Tavrin");
  Frame32 frame(*image);
  frame.host.load(frame.machine);
  // Gauge 0 is installed first to get the root that every call through gauge 1's header must
  // forward.
  const Address root = frame.host.install(frame.machine, 0).root();
  frame.host.install(frame.machine, 1);
  const auto other = frame.machine.record<GaugeHeader32>(frame.gauge_header(1));
  frame.machine.call(other.query_routine, {});
  // 0x1234 and 0xABCD are passed so that the expected list can show them coming back unchanged as
  // second arguments.
  frame.machine.call(other.install_routine, {0x1234});
  frame.machine.call(other.initialize_routine, {});
  frame.machine.call(other.update_routine, {});
  frame.machine.call(other.generate_routine, {0xABCD});
  frame.machine.call(other.draw_routine, {});
  frame.machine.call(other.kill_routine, {});
  const std::vector<std::pair<std::string, std::vector<std::uint32_t>>> expected = {
      {"element_list_query", {root}},      {"element_list_install", {root, 0x1234}},
      {"element_list_initialize", {root}}, {"element_list_update", {root}},
      {"element_list_generate", {root, 0xABCD}}, {"element_list_plot", {root}},
      {"element_list_kill", {root}}};
  // The size is asserted first so the loop below never indexes past the recorded calls.
  ASSERT_EQ(frame.host.service_calls().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(frame.host.service_calls()[i].service, expected[i].first);
    EXPECT_EQ(frame.host.service_calls()[i].arguments, expected[i].second) << expected[i].first;
  }
}

// quadrant's own routines install the element list and the mouse table,
// handing over the host's size record of the installed background, and
// take them down again in the opposite order.
TEST(ModuleFrame32, Version610RoutinesCallTheServicesInOrder) {
  REQUIRE_MODULE(image, "quadrant");
  Frame32 frame(*image);
  frame.host.load(frame.machine);
  Gauge32& gauge = frame.host.install(frame.machine, 0);
  EXPECT_EQ(gauge.version, kGaugeHeaderVersion610);
  const auto& calls = frame.host.service_calls();
  // Installing position 0 alone must have made exactly these three calls, in this order.
  ASSERT_EQ(frame.service_names(),
            (std::vector<std::string>{"element_list_install", "mouse_list_install", "mouse_list_register"}));
  EXPECT_EQ(calls[0].arguments, (std::vector<std::uint32_t>{gauge.root(), 0}));
  // A zero size record would let a wrongly passed zero compare equal, so it is ruled out first.
  ASSERT_NE(gauge.size_record(), 0u);
  EXPECT_EQ(calls[1].arguments, (std::vector<std::uint32_t>{gauge.mouse_table, gauge.header, gauge.size_record()}));
  EXPECT_EQ(calls[2].arguments, (std::vector<std::uint32_t>{gauge.mouse_table, gauge.header}));
  EXPECT_TRUE(gauge.registered);
  // The addresses are copied before remove, so the checks after it compare with what was
  // registered, whatever remove does to gauge.
  const Address table = gauge.mouse_table;
  const Address header = gauge.header;
  const Address root = gauge.root();
  frame.host.remove(gauge);
  // remove adds exactly two calls, unregister then kill: the opposite of the install order.
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[3].service, "mouse_list_unregister");
  EXPECT_EQ(calls[3].arguments, (std::vector<std::uint32_t>{table, header}));
  EXPECT_EQ(calls[4].service, "element_list_kill");
  EXPECT_EQ(calls[4].arguments, (std::vector<std::uint32_t>{root}));
}

// Before a host fills ImportTable, routines and handlers skip their service
// calls: the console icons hand back the window toggle's FALSE, every other
// handler TRUE.
TEST(ModuleFrame32, RoutinesAndHandlersWithoutAHostCallNothing) {
  for (const char* name : {"Velmar_Tavrin", "quadrant"}) {
    SCOPED_TRACE(name);
    REQUIRE_MODULE(image, name);
    // host.load is not called here, unlike in the other tests.
    Frame32 frame(*image);
    // One PIXPOINT in the host's record space, reused for every handler call.
    const Address point = frame.machine.allocate(sizeof(PIXPOINT));
    const PIXPOINT inside{1, 1};
    // Headers are walked until the first zero pointer after the Linkage head.
    for (std::size_t position = 0; frame.gauge_header(position); ++position) {
      const auto header = frame.machine.record<GaugeHeader32>(frame.gauge_header(position));
      char gauge_name[64] = {};
      // At most 63 bytes are read, so the last byte stays zero and the name is terminated.
      frame.machine.read(header.gauge_name, gauge_name, sizeof gauge_name - 1);
      SCOPED_TRACE(gauge_name);
      frame.machine.call(header.install_routine, {0});
      frame.machine.call(header.update_routine, {});
      frame.machine.call(header.kill_routine, {});
      Address rows = header.mouse_rect;
      if (!rows) continue;  // version 610: the table comes with the install routine
      // Rows are read one MouseRect32 at a time until a row of kind MOUSE_RECT_EOL.
      for (auto row = frame.machine.record<MouseRect32>(rows); row.kind != MOUSE_RECT_EOL;
           rows += static_cast<Address>(sizeof(MouseRect32)), row = frame.machine.record<MouseRect32>(rows)) {
        if (!row.handler) continue;
        // The point is rewritten before each handler, so each call sees {1, 1} whatever an earlier
        // one left there.
        frame.machine.write(point, &inside, sizeof inside);
        // rfind at position 0 is a starts-with test: only gauges whose name begins "Icon " expect
        // 0.
        const bool toggles_window = std::string(gauge_name).rfind("Icon ", 0) == 0;
        EXPECT_EQ(frame.machine.call(row.handler, {point, row.mouse_flags}), toggles_window ? 0u : 1u);
      }
    }
    EXPECT_TRUE(frame.host.service_calls().empty());
    // Across every gauge and handler, no service was reached and the host recorded no key event.
    EXPECT_TRUE(frame.host.key_events().empty());
  }
}

}  // namespace
}  // namespace emu32
