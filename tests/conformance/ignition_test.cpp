// "Engine0 Ignition" and "Engine1 Ignition": the state is built every update
// from the two switch variables (each on at exactly 1.0, read by the module
// itself); the switches step the state through their transition tables,
// storing the new state at once; the starter always sends and changes
// nothing. Every case runs on both engines.
#include <limits>

#include "gauges/controls/ignition.h"
#include "tests/conformance/module_fixture.h"
#include "tests/conformance/value_cases.h"

namespace conformance {
namespace {

namespace ignition = velmar_tavrin::ignition;
using ignition::kEngines;

constexpr FLAGS32 kLeft = MOUSE_LEFTSINGLE;

constexpr PIXPOINT kFirst = centre(ignition::kFirstArea);
constexpr PIXPOINT kSecond = centre(ignition::kSecondArea);
constexpr PIXPOINT kStarter = centre(ignition::kStarterArea);

class IgnitionTest : public MembersTest<kEngines> {
 protected:
  // The host's switches as a state, then one update of the engine's panel.
  void show(std::size_t e, std::uint32_t state) {
    host.variables().set_f64(kEngines[e].first_variable, (state & ignition::kFirstOn) ? 1.0 : 0.0);
    host.variables().set_f64(kEngines[e].second_variable, (state & ignition::kSecondOn) ? 1.0 : 0.0);
    host.update(*gauges[e]);
  }
  double picture(std::size_t e) const { return gauges[e]->values()[1].value[0]; }
  // The one event a click sends (0 for none); every click is handled with TRUE.
  std::uint32_t click(std::size_t e, PIXPOINT point) {
    const panelhost::MouseOutcome outcome = host.mouse(*gauges[e], point, kLeft);
    if (!outcome.handled) return 0;
    EXPECT_EQ(outcome.result, 1);
    EXPECT_LE(outcome.key_events.size(), 1u);
    if (outcome.key_events.empty()) return 0;
    EXPECT_EQ(outcome.key_events[0].value, 0u);
    return outcome.key_events[0].id;
  }
};

struct SwitchValues {
  double first;
  double second;
  double picture;
};

constexpr SwitchValues kValues[] = {
    // first     second   picture
    {0.0,        0.0,     0.0},
    {1.0,        0.0,     1.0},
    {0.0,        1.0,     2.0},
    {1.0,        1.0,     3.0},
    // Anything but exactly 1.0 is off.
    {0.5,        1.0,     2.0},
    {2.0,        2.0,     0.0},
    {kNaN,       1.0,     2.0},
    {1.0,        -kNaN,   1.0},
    {-1.0,       -0.0,    0.0},
    {0.9999999999999999, 1.0000000000000002, 0.0},
};

TEST_F(IgnitionTest, PictureIsTheStateBuiltFromBothSwitches) {
  for (std::size_t e = 0; e < ignition::kEngineCount; ++e) {
    for (const SwitchValues& c : kValues) {
      SCOPED_TRACE(testing::Message() << "engine " << e << ": " << c.first << ", " << c.second);
      host.variables().set_f64(kEngines[e].first_variable, c.first);
      host.variables().set_f64(kEngines[e].second_variable, c.second);
      host.update(*gauges[e]);
      EXPECT_SAME_DOUBLE(c.picture, picture(e));
    }
  }
}

// An integer-coded 1 is not the float 1.0.
TEST_F(IgnitionTest, IntegerCodedOneIsOff) {
  for (std::size_t e = 0; e < ignition::kEngineCount; ++e) {
    host.variables().set_u32(kEngines[e].first_variable, 1);
    host.variables().set_f64(kEngines[e].second_variable, 1.0);
    host.update(*gauges[e]);
    EXPECT_SAME_DOUBLE(2.0, picture(e));
    host.variables().set_f64(kEngines[e].first_variable, 1.0);
    host.variables().set_u32(kEngines[e].second_variable, 1);
    host.update(*gauges[e]);
    EXPECT_SAME_DOUBLE(1.0, picture(e));
  }
}

struct SwitchTable {
  const char* name;
  PIXPOINT point;
  std::span<const ignition::Transition> rows;
};

const SwitchTable kTables[] = {
    {"first switch", kFirst, ignition::kFirstSwitch},
    {"second switch", kSecond, ignition::kSecondSwitch},
};

const ignition::Transition& row_from(std::span<const ignition::Transition> rows, std::uint32_t state) {
  for (const ignition::Transition& row : rows)
    if (row.before == state) return row;
  throw std::logic_error("no row for the state");
}

// Every row: the state the host shows, the event the click sends, and the
// state it leaves (seen through the event of a second click before the next
// update, which steps on from there).
TEST_F(IgnitionTest, EverySwitchClickFollowsItsTransitionRow) {
  for (std::size_t e = 0; e < ignition::kEngineCount; ++e) {
    for (const SwitchTable& table : kTables) {
      for (const ignition::Transition& row : table.rows) {
        SCOPED_TRACE(testing::Message() << "engine " << e << ", " << table.name << " from state " << row.before);
        show(e, row.before);
        EXPECT_SAME_DOUBLE(static_cast<double>(row.before), picture(e));
        EXPECT_EQ(click(e, table.point), kEngines[e].events[row.sends]);
        EXPECT_EQ(click(e, table.point), kEngines[e].events[row_from(table.rows, row.after).sends]);
      }
    }
  }
}

// The rows themselves, as the engines' events: each switch toggles its own bit.
TEST(IgnitionTables, EachRowTogglesItsSwitchsBitAndNamesTheEventByTheResult) {
  for (const auto& [rows, bit] : {std::pair{std::span(ignition::kFirstSwitch), 1u},
                                  std::pair{std::span(ignition::kSecondSwitch), 2u}}) {
    for (const ignition::Transition& row : rows) {
      EXPECT_EQ(row.after, row.before ^ bit);
      if (row.after == ignition::kBothOff) { EXPECT_EQ(row.sends, ignition::Ask::all_off); }
      if (row.after == ignition::kBothOn) { EXPECT_EQ(row.sends, ignition::Ask::all_on); }
    }
  }
}

TEST_F(IgnitionTest, TwoClicksOnTheFirstSwitchFromOffSwitchItOnAndOffAgain) {
  for (std::size_t e = 0; e < ignition::kEngineCount; ++e) {
    show(e, ignition::kBothOff);
    EXPECT_EQ(click(e, kFirst), kEngines[e].events.first);
    EXPECT_EQ(click(e, kFirst), kEngines[e].events.all_off);
    EXPECT_EQ(click(e, kFirst), kEngines[e].events.first);
  }
}

// The host did not act on the click: the next update puts the state back.
TEST_F(IgnitionTest, NextUpdateBringsTheStateBackToTheHostsView) {
  for (std::size_t e = 0; e < ignition::kEngineCount; ++e) {
    show(e, ignition::kBothOn);
    EXPECT_EQ(click(e, kSecond), kEngines[e].events.second);  // leaves state 1
    host.update(*gauges[e]);
    EXPECT_SAME_DOUBLE(3.0, picture(e));
    EXPECT_EQ(click(e, kSecond), kEngines[e].events.second);  // from 3 again
    // Switches moved by other means count from the next update on.
    show(e, ignition::kSecondOn);
    EXPECT_EQ(click(e, kFirst), kEngines[e].events.all_on);
  }
}

TEST_F(IgnitionTest, StarterSendsInEveryStateAndLeavesTheStateAlone) {
  for (std::size_t e = 0; e < ignition::kEngineCount; ++e) {
    for (const std::uint32_t state : {ignition::kBothOff, ignition::kFirstOn, ignition::kSecondOn, ignition::kBothOn}) {
      SCOPED_TRACE(testing::Message() << "engine " << e << ", state " << state);
      show(e, state);
      EXPECT_EQ(click(e, kStarter), kEngines[e].events.starter);
      EXPECT_EQ(click(e, kStarter), kEngines[e].events.starter);
      EXPECT_EQ(click(e, kFirst), kEngines[e].events[row_from(ignition::kFirstSwitch, state).sends]);
    }
  }
}

struct AreaCase {
  PIXPOINT point;
  int area;  // 0 none, 1 first, 2 second, 3 starter
};

constexpr AreaCase kAreas[] = {
    {{0, 0}, 1},    {{63, 63}, 1},   {{64, 10}, 0},  {{66, 30}, 0},   {{69, 63}, 0},  {{70, 0}, 2},
    {{133, 63}, 2}, {{134, 0}, 0},   {{139, 40}, 0}, {{140, 0}, 3},   {{203, 63}, 3}, {{204, 0}, 0},
    {{207, 63}, 0}, {{10, 64}, 0},   {{-1, 10}, 0},
};

TEST_F(IgnitionTest, ClickAreasAndTheStripsBetweenThem) {
  for (std::size_t e = 0; e < ignition::kEngineCount; ++e) {
    for (const AreaCase& c : kAreas) {
      SCOPED_TRACE(testing::Message() << "engine " << e << " at (" << c.point.x << ", " << c.point.y << ")");
      show(e, ignition::kBothOff);
      const std::uint32_t expected[] = {0, kEngines[e].events.first, kEngines[e].events.second,
                                        kEngines[e].events.starter};
      EXPECT_EQ(click(e, c.point), expected[c.area]);
    }
  }
}

TEST_F(IgnitionTest, OnlyALeftSingleClickActs) {
  show(0, ignition::kBothOff);
  EXPECT_TRUE(host.mouse(*gauges[0], kFirst, MOUSE_RIGHTSINGLE).key_events.empty());
  EXPECT_TRUE(host.mouse(*gauges[0], kStarter, MOUSE_LEFTDRAG).key_events.empty());
}

TEST_F(IgnitionTest, EnginesNeverShareState) {
  show(0, ignition::kBothOn);
  show(1, ignition::kBothOff);
  EXPECT_EQ(click(1, kFirst), kEngines[1].events.first);   // engine 1: 0 -> 1
  EXPECT_EQ(click(0, kFirst), kEngines[0].events.first);   // engine 0: 3 -> 2
  EXPECT_EQ(click(1, kSecond), kEngines[1].events.all_on); // engine 1: 1 -> 3
  EXPECT_EQ(click(0, kSecond), kEngines[0].events.all_off); // engine 0: 2 -> 0
  // Each panel's update reads only its own engine's variables.
  host.variables().set_f64(kEngines[0].first_variable, 1.0);
  host.update(*gauges[1]);
  EXPECT_SAME_DOUBLE(0.0, picture(1));
}

// At load the state is both off, before any update has read the host.
TEST(IgnitionAtLoad, ClicksBeforeTheFirstUpdateStartFromBothOff) {
  const FreshModuleCopy copy(velmar_tavrin::kModuleName);
  {
    panelhost::PanelHost host;
    host.variables().set_f64(kEngines[1].first_variable, 1.0);  // not read until an update
    panelhost::ModuleLibrary& module = host.load(copy.path());
    for (std::size_t e = 0; e < ignition::kEngineCount; ++e) {
      panelhost::GaugeInstance& gauge = host.install(module, velmar_tavrin::gauge_name(kEngines[e].position));
      EXPECT_EQ(host.mouse(gauge, kSecond, kLeft).key_events,
                (std::vector<panelhost::KeyEvent>{{kEngines[e].events.second, 0}}));
    }
  }
}

// Without a host the callback's lookups do nothing: the module's own
// variables still hold zeros, so the state reads both off.
TEST(IgnitionWithoutHost, CallbackAndHandlersRunWithoutAServiceTable) {
  const HostlessModule module;
  ASSERT_EQ(module->import_table()->panels.pointer, nullptr);
  for (const ignition::Engine& engine : kEngines) {
    GAUGEHDR* gauge = module.gauge(engine.position);
    ASSERT_NE(gauge, nullptr);
    auto* icon = reinterpret_cast<ELEMENT_ICON*>(gauge->element_list[0]->child_list[0]);
    EXPECT_SAME_DOUBLE(0.0, icon->value_callback(icon));
    expect_handlers_return(*gauge, 1);
  }
}

}  // namespace
}  // namespace conformance
