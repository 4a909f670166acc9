// quadrant's "Engine Controls": its own routines install the element list and
// the mouse table; six lever columns turn a mouse height into a lever value.
#include <climits>

#include "quadrant/engine_controls.h"
#include "tests/conformance/module_fixture.h"

namespace conformance {
namespace {

using panelhost::KeyEvent;

struct LeverCase {
  std::int32_t height;
  std::int32_t y;
  std::optional<std::int32_t> value;
};

constexpr LeverCase kLeverCases[] = {
    // The gauge's own height.
    {210, 0, 16384},  {210, 1, 16305},  {210, 105, 8192}, {210, 209, 78}, {210, 210, 0},
    {210, 2, 16227},  {210, 104, 8270},
    // Above and below the gauge.
    {210, -1, 16384}, {210, -500, 16384}, {210, 211, 0}, {210, 5000, 0},
    // Far out: the product leaves 32 bits, the value is still clamped.
    {210, -131072, 16384}, {210, 131282, 0}, {210, INT_MIN, 16384}, {210, INT_MAX, 0},
    // Another reported height scales by that height.
    {100, 50, 8192},  {100, 1, 16220},  {100, 0, 16384},  {100, 100, 0},  {420, 105, 12288},
    {1, 0, 16384},    {1, 1, 0},
    // No positive height, no value.
    {0, 0, std::nullopt}, {0, 100, std::nullopt}, {-210, 105, std::nullopt},
};

TEST(LeverValue, TurnsAHeightIntoAClampedLeverValue) {
  for (const LeverCase& c : kLeverCases) {
    SCOPED_TRACE(testing::Message() << "H " << c.height << ", y " << c.y);
    EXPECT_EQ(quadrant::lever_value(c.height, c.y), c.value);
  }
}

class EngineControlsTest : public ModuleTest {
 protected:
  void SetUp() override { gauge = &install(quadrant::kModuleName, quadrant::kGaugeName); }
  ELEMENT_STATIC_IMAGE* background() const { return element_at<ELEMENT_STATIC_IMAGE>(*gauge, 0); }
  panelhost::GaugeInstance* gauge = nullptr;
};

using quadrant::kLevers;
using quadrant::Lever;

TEST_F(EngineControlsTest, InstallAndKillCallTheServicesInOrder) {
  const auto& calls = host.service_calls();
  ASSERT_GE(calls.size(), 3u);
  const std::size_t first = calls.size() - 3;
  EXPECT_EQ(calls[first].service, "element_list_install");
  EXPECT_EQ(calls[first].records.at(0), &background()->header);
  EXPECT_EQ(calls[first + 1].service, "mouse_list_install");
  EXPECT_EQ(calls[first + 1].records.at(0), gauge->mouse_rows().data());
  EXPECT_EQ(calls[first + 1].records.at(1), gauge->header());
  // The host's own size record of the installed background, not a copy.
  ASSERT_NE(background()->image, nullptr);
  EXPECT_EQ(calls[first + 1].records.at(2), &background()->image->size);
  EXPECT_EQ(calls[first + 2].service, "mouse_list_register");
  EXPECT_EQ(calls[first + 2].records.at(0), gauge->mouse_rows().data());

  MOUSERECT* table = gauge->mouse_rows().data();
  const GAUGEHDR* header = gauge->header();
  host.remove(*gauge);
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[calls.size() - 2].service, "mouse_list_unregister");
  EXPECT_EQ(calls[calls.size() - 2].records.at(0), table);
  EXPECT_EQ(calls[calls.size() - 2].records.at(1), header);
  EXPECT_EQ(calls.back().service, "element_list_kill");
  gauge = &install(quadrant::kModuleName, quadrant::kGaugeName);  // the fixture's gauge again
}

TEST_F(EngineControlsTest, SlidersShowTheirVariablesUnchanged) {
  host.variables().set_f64(hostvar::engine0_lever1, 16384.0);
  host.variables().set_f64(hostvar::engine1_lever3, -3.5);
  host.update(*gauge);
  EXPECT_SAME_DOUBLE(16384.0, gauge->values()[1].value[1]);
  EXPECT_SAME_DOUBLE(-3.5, gauge->values()[6].value[1]);
  EXPECT_SAME_DOUBLE(0.0, gauge->values()[1].value[0]);
}

TEST_F(EngineControlsTest, EachLeverSendsItsOwnEvent) {
  for (const Lever& lever : kLevers) {
    SCOPED_TRACE(lever.event);
    for (const FLAGS32 flags : {MOUSE_LEFTSINGLE, MOUSE_LEFTDRAG}) {
      const auto outcome = host.mouse(*gauge, {lever.column_x + lever.column_width / 2, 105}, flags);
      ASSERT_TRUE(outcome.handled);
      EXPECT_EQ(outcome.result, 0);
      EXPECT_EQ(outcome.key_events, (std::vector<KeyEvent>{{lever.event, 8192}}));
    }
    // The column's edges: left inside, right outside.
    EXPECT_EQ(host.mouse(*gauge, {lever.column_x, 0}, MOUSE_LEFTSINGLE).key_events,
              (std::vector<KeyEvent>{{lever.event, 16384}}));
  }
  // In each pair the left lever has the lower event.
  for (std::size_t pair = 0; pair < 3; ++pair) EXPECT_LT(kLevers[pair].event, kLevers[pair + 3].event);
}

// A nested group's child box (0, 0, w, h) lies at the group's position.
TEST_F(EngineControlsTest, ChildBoxesLieAtTheirGroupsPosition) {
  EXPECT_EQ(host.mouse(*gauge, {55, 50}, MOUSE_LEFTSINGLE).row, 5u);
  EXPECT_EQ(host.mouse(*gauge, {138, 50}, MOUSE_LEFTSINGLE).row, 17u);
  EXPECT_EQ(host.mouse(*gauge, {156, 50}, MOUSE_LEFTSINGLE).row, 17u);
  for (const PIXPOINT gap : {PIXPOINT{44, 50}, PIXPOINT{54, 50}, PIXPOINT{100, 50}, PIXPOINT{157, 50},
                             PIXPOINT{10, 210}}) {
    SCOPED_TRACE(gap.x);
    EXPECT_FALSE(host.mouse(*gauge, gap, MOUSE_LEFTSINGLE).handled);
  }
}

TEST_F(EngineControlsTest, DragsFollowThePressedLeverBeyondTheGauge) {
  host.mouse(*gauge, {60, 100}, MOUSE_LEFTSINGLE);
  EXPECT_EQ(host.mouse(*gauge, {60, -40}, MOUSE_LEFTDRAG).key_events, (std::vector<KeyEvent>{{keyevent::engine0_lever2, 16384}}));
  EXPECT_EQ(host.mouse(*gauge, {200, 400}, MOUSE_LEFTDRAG).key_events, (std::vector<KeyEvent>{{keyevent::engine0_lever2, 0}}));
  EXPECT_EQ(host.mouse(*gauge, {60, INT_MIN}, MOUSE_LEFTDRAG).key_events, (std::vector<KeyEvent>{{keyevent::engine0_lever2, 16384}}));
}

// The handlers scale by the height in the host's size record, read at each
// call; a height that is not positive sends nothing.
TEST_F(EngineControlsTest, LeverValueUsesTheReportedHeight) {
  PIXSIZE& size = background()->image->size;
  size.y = 100;
  EXPECT_EQ(host.mouse(*gauge, {5, 50}, MOUSE_LEFTSINGLE).key_events, (std::vector<KeyEvent>{{keyevent::engine0_lever1, 8192}}));
  size.y = 0;
  auto outcome = host.mouse(*gauge, {5, 50}, MOUSE_LEFTSINGLE);
  EXPECT_TRUE(outcome.handled);
  EXPECT_EQ(outcome.result, 0);
  EXPECT_TRUE(outcome.key_events.empty());
  size.y = 210;
}

TEST(EngineControlsWithoutHost, RoutinesAndHandlersCallNothing) {
  const auto module = panelhost::ModuleLibrary::open(module_path("quadrant"));
  GAUGEHDR* header = module->gauge_table()[0];
  header->install_routine(0);
  header->update_routine();
  header->kill_routine();
  EXPECT_EQ(reinterpret_cast<ELEMENT_STATIC_IMAGE*>(header->element_list[0])->image, nullptr);
}

}  // namespace
}  // namespace conformance
