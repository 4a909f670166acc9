// The simulator model: what each key event does to the host variables, and
// the round trip through the loaded cockpit: click, key event, variable,
// next update, picture.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "gauges/controls/autopilot.h"
#include "gauges/controls/battery_switch.h"
#include "gauges/controls/console_icons.h"
#include "gauges/controls/ejection_handle.h"
#include "gauges/controls/fuel_tank_switch.h"
#include "gauges/controls/fuel_warnings.h"
#include "gauges/controls/ignition.h"
#include "quadrant/engine_controls.h"
#include "frame/host_ids.h"
#include "tests/support/module_files.h"
#include "host/sim/sim_model.h"
#include "host/sim/variable_catalogue.h"

namespace panelhost::sim {
namespace {

namespace autopilot = velmar_tavrin::autopilot;
namespace battery = velmar_tavrin::battery_switch;
namespace bombing = velmar_tavrin::bombing;
namespace ignition = velmar_tavrin::ignition;
namespace selector = velmar_tavrin::fuel_tank_switch;

// Each test gets a fresh PanelHost and a SimModel bound to it. `host` is declared before `model`,
// so it is built first and the model's reference is live. The members are destroyed in reverse
// order, so the model goes before its host.
class SimModelTest : public ::testing::Test {
 protected:
  // Events are raised on the host, not on the model directly, so every test also covers how the
  // model is hooked to the host. The value defaults to 0 for events that carry none.
  void send(std::uint32_t event, std::uint32_t value = 0) { host.services().trigger_key_event(event, value); }
  HostValue get(std::uint32_t id) { return host.variables().get(id); }
  // Reads only the double field. Integer-coded variables such as the tank selection are checked
  // whole through `get`, as in {true, 0.0, code}.
  double number(std::uint32_t id) { return host.variables().get(id).f64; }

  PanelHost host;
  SimModel model{host};
};

TEST_F(SimModelTest, TankSelectionEventsSetTheIntegerCodedSelection) {
  // kBoth comes twice, so a selection sent while it is already selected must leave the same code.
  for (const selector::Selection& c : {selector::kLeft, selector::kOff, selector::kRight, selector::kBoth, selector::kBoth}) {
    send(c.event);
    // The expected value keeps the double at 0.0 and carries the selection in the integer field. A
    // model that wrote the selection as a double would fail here.
    EXPECT_EQ(get(hostvar::fuel_tank_selection), (HostValue{true, 0.0, c.code})) << c.name;
  }
}

TEST_F(SimModelTest, LeverEventsSetTheirVariableToTheValueSent) {
  // Each lever gets a distinct value (100, 3100, 6100, ...), so a lever that wrote another lever's
  // variable would show up.
  std::uint32_t value = 100;
  for (const quadrant::Lever& lever : quadrant::kLevers) {
    send(lever.event, value);
    EXPECT_EQ(number(lever.variable), static_cast<double>(value)) << lever.variable;
    value += 3000;
  }
  // Sending again to the first lever checks that an earlier value is overwritten.
  send(keyevent::engine0_lever1, 16384);
  EXPECT_EQ(number(hostvar::engine0_lever1), 16384.0);
  // 9100 is 100 + 3 * 3000, the value engine1_lever1 got as the fourth entry of kLevers.
  EXPECT_EQ(number(hostvar::engine1_lever1), 9100.0);  // the others keep theirs
}

TEST_F(SimModelTest, BatteryEventToggles) {
  const struct {
    double before;
    double after;
  } cases[] = {{0.0, 1.0}, {1.0, 0.0}, {0.5, 1.0}, {2.0, 1.0}, {std::nan(""), 0.0}};  // NaN reads as on
  for (const auto& c : cases) {
    // The variable is set before every send, so each case stands alone and does not depend on the
    // previous one.
    host.variables().set_f64(battery::kBatteryVariable, c.before);
    send(battery::kToggleEvent);
    EXPECT_EQ(number(battery::kBatteryVariable), c.after) << c.before;
  }
}

TEST_F(SimModelTest, AutopilotEventsToggleTheirSwitch) {
  // Each switch starts unset in the fresh host, so the first send must turn it on and the second
  // must turn it off again.
  for (const autopilot::Switch& s : autopilot::kSwitches) {
    send(s.event);
    EXPECT_EQ(number(s.variable), 1.0);
    send(s.event);
    EXPECT_EQ(number(s.variable), 0.0);
  }
}

// The ignition panel's own transition tables: each click's event, answered
// by the model, leaves the host variables in the state the panel moved to.
TEST_F(SimModelTest, IgnitionEventsFollowThePanelsTransitionTables) {
  for (const ignition::Engine& engine : ignition::kEngines) {
    for (const std::span<const ignition::Transition> table :
         {std::span(ignition::kFirstSwitch), std::span(ignition::kSecondSwitch)}) {
      for (const ignition::Transition& row : table) {
        // row.before and row.after are bit sets: kFirstOn maps to the first variable and kSecondOn
        // to the second. Each row is replayed from its own starting state, so the rows do not
        // depend on their order.
        host.variables().set_f64(engine.first_variable, (row.before & ignition::kFirstOn) ? 1.0 : 0.0);
        host.variables().set_f64(engine.second_variable, (row.before & ignition::kSecondOn) ? 1.0 : 0.0);
        // row.sends indexes the engine's own event list, so one table serves both engines.
        send(engine.events[row.sends]);
        EXPECT_EQ(number(engine.first_variable), (row.after & ignition::kFirstOn) ? 1.0 : 0.0)
            << engine.first_variable << " from " << row.before;
        EXPECT_EQ(number(engine.second_variable), (row.after & ignition::kSecondOn) ? 1.0 : 0.0)
            << engine.first_variable << " from " << row.before;
      }
    }
  }
}

TEST_F(SimModelTest, StarterCatchesOnlyWithIgnition) {
  // With no ignition on, cranking leaves the rpm at 0 and only leaves a note.
  send(keyevent::engine0_starter);
  EXPECT_EQ(number(hostvar::engine0_rpm), 0.0);
  EXPECT_EQ(model.notes().back().text, "engine 0 starter: cranking without ignition");
  // Either ignition switch is enough. Here engine 0 catches with its first switch, and engine 1
  // below is checked with its second.
  host.variables().set_f64(hostvar::engine0_ignition1, 1.0);
  send(keyevent::engine0_starter);
  EXPECT_EQ(number(hostvar::engine0_rpm), kIdleRpm);
  // An engine already turning above idle is not pulled back to kIdleRpm by another start.
  host.variables().set_f64(hostvar::engine1_rpm, 2000.0);
  host.variables().set_f64(hostvar::engine1_ignition2, 1.0);
  send(keyevent::engine1_starter);
  EXPECT_EQ(number(hostvar::engine1_rpm), 2000.0);  // already running
}

TEST_F(SimModelTest, BombBayDoorsTravelAndBombsRunOut) {
  // The switch only starts the doors moving; the bay variable changes in advance().
  send(bombing::kSwitchEvent);
  EXPECT_EQ(number(bombing::kBayVariable), 0.0);  // doors move with time, not at once
  send(bombing::kReleaseEvent);
  EXPECT_EQ(model.notes().back().text, "bomb release: the bay doors are not open");
  // The travel is linear: a quarter of kBombBaySeconds gives a quarter of kBombBayOpen.
  model.advance(kBombBaySeconds / 4);
  EXPECT_DOUBLE_EQ(number(bombing::kBayVariable), kBombBayOpen / 4);
  send(bombing::kReleaseEvent);  // still travelling
  EXPECT_EQ(model.bombs_left(), kBombLoad);
  // Starting from a quarter open, a full travel time would overshoot, so the value must stop at
  // exactly kBombBayOpen (EXPECT_EQ, not DOUBLE_EQ).
  model.advance(kBombBaySeconds);
  EXPECT_EQ(number(bombing::kBayVariable), kBombBayOpen);  // exactly full open, as the release buttons need
  // kBombLoad releases with the bay open empty the load one bomb at a time.
  for (int i = 0; i < kBombLoad; ++i) send(bombing::kReleaseEvent);
  EXPECT_EQ(model.bombs_left(), 0);
  send(bombing::kReleaseEvent);
  EXPECT_EQ(model.notes().back().text, "bomb release: no bombs left");
  // From fully open, half the travel time closes the doors half-way, the same rate as opening.
  send(bombing::kSwitchEvent);  // closing; reversing half-way works too
  model.advance(kBombBaySeconds / 2);
  EXPECT_DOUBLE_EQ(number(bombing::kBayVariable), kBombBayOpen / 2);
  // Switching again mid-travel reverses from where the doors are. A full travel time from
  // half-open then stops exactly at open.
  send(bombing::kSwitchEvent);
  model.advance(kBombBaySeconds);
  EXPECT_EQ(number(bombing::kBayVariable), kBombBayOpen);
}

TEST_F(SimModelTest, EjectionShutsDownAndEmptiesTheCockpit) {
  host.variables().set_f64(battery::kBatteryVariable, 1.0);
  host.variables().set_f64(hostvar::engine0_ignition1, 1.0);
  host.variables().set_f64(hostvar::engine1_ignition2, 1.0);
  // The bay is set moving before ejecting, so the advance below shows that time no longer moves
  // it.
  send(bombing::kSwitchEvent);
  send(velmar_tavrin::ejection_handle::kEjectEvent);
  EXPECT_TRUE(model.ejected());
  EXPECT_EQ(number(battery::kBatteryVariable), 0.0);
  EXPECT_EQ(number(hostvar::engine0_ignition1), 0.0);
  EXPECT_EQ(number(hostvar::engine1_ignition2), 0.0);
  send(selector::kLeft.event);
  // The ignored event writes nothing at all, not even an unchanged selection: the variable stays
  // unset.
  EXPECT_FALSE(host.variables().is_set(hostvar::fuel_tank_selection));
  EXPECT_EQ(model.notes().back().text, "ignored: the pilot has ejected");
  // The flight is over: the opening bay stays where it was.
  model.advance(kBombBaySeconds);
  EXPECT_EQ(number(bombing::kBayVariable), 0.0);
}

TEST_F(SimModelTest, EveryEventLeavesANoteAndUnknownOnesChangeNothing) {
  // The whole variable set is compared before and after, so any write, even of an unrelated
  // variable, would fail the test.
  const auto before = host.variables().all();
  send(0x12345, 7);
  EXPECT_EQ(host.variables().all(), before);
  ASSERT_EQ(model.notes().size(), 1u);
  // The note records the event's id and its value, 7, as sent.
  EXPECT_EQ(model.notes()[0].event, (KeyEvent{0x12345, 7}));
  EXPECT_EQ(model.notes()[0].text, "not answered by the model");
}

// Whether the model answers an event is its table's fact, the same for every
// state of the aircraft: each key event of the catalogue is answered, and
// sent, changes what the model says it does; any other is not.
TEST(SimModelAnswers, TheCatalogueEventsAndNoUnknownOne) {
  for (const KeyEventInfo& event : key_event_catalogue()) {
    EXPECT_TRUE(SimModel::answers(event.id)) << event.name;
    // A fresh host and model for each event make every event start from the initial state. Exactly
    // one note proves that one event leaves one note.
    PanelHost host;
    SimModel model(host);
    host.services().trigger_key_event(event.id, 0);
    ASSERT_EQ(model.notes().size(), 1u);
    EXPECT_NE(model.notes()[0].text, "not answered by the model") << event.name;
  }
  // The unknown ids include 0 and the largest 32-bit value, so both ends of the id range are
  // checked.
  for (const std::uint32_t unknown : {0u, 0x12345u, 0x10000u, 0xFFFFFFFFu}) EXPECT_FALSE(SimModel::answers(unknown));
}

// The low-fuel warning follows the tanks while they change, and is left to
// whoever set it while they stand still.
TEST_F(SimModelTest, LowFuelWarningFollowsTheTanksAsTheyFall) {
  constexpr std::uint32_t kWarning = velmar_tavrin::fuel_warnings::kWarningVariable;
  const struct {
    double left, right;
    double warning;
  } steps[] = {
      {250.0, 250.0, 0.0},        {250.0, kLowFuel, 0.0},  {250.0, std::nextafter(kLowFuel, 0.0), 1.0},
      {std::nextafter(kLowFuel, 0.0), 100.0, 1.0},          {100.0, 100.0, 0.0},
      {0.0, 100.0, 1.0},          {std::numeric_limits<double>::quiet_NaN(), 100.0, 0.0},
  };
  for (const auto& step : steps) {
    host.variables().set_f64(hostvar::fuel_left, step.left);
    host.variables().set_f64(hostvar::fuel_right, step.right);
    // Setting the tanks does nothing by itself; advance() is where the model looks at them and
    // writes the warning.
    model.advance(0.1);
    EXPECT_EQ(number(kWarning), step.warning) << step.left << ", " << step.right;
  }
  // Only the left tank changes, from 100 to 10, and that change alone raises the warning.
  host.variables().set_f64(hostvar::fuel_left, 10.0);
  model.advance(0.1);
  EXPECT_EQ(number(kWarning), 1.0);
  host.variables().set_f64(kWarning, 0.0);  // set by hand: stands while the tanks do
  model.advance(0.1);
  EXPECT_EQ(number(kWarning), 0.0);
}

// Through the loaded cockpit: each control's click, answered by the model,
// shows on the next update.
class CockpitRoundTrip : public SimModelTest {
 protected:
  // Each call installs a new instance of the gauge at that panel position from the one loaded
  // module.
  GaugeInstance& gauge(velmar_tavrin::Position position) {
    return host.install(module, velmar_tavrin::gauge_name(position));
  }
  // The gauge's values change only on an update, so each reading runs one first and then takes the
  // element's first value.
  double picture(GaugeInstance& g, std::size_t element) {
    host.update(g);
    return g.values()[element].value[0];
  }
  // The base fixture, and so `host`, is constructed before this member, so loading has a host to
  // run on.
  ModuleLibrary& module = host.load(test_support::module_path(velmar_tavrin::kModuleName));
};

TEST_F(CockpitRoundTrip, BatteryLampFollowsTheBattery) {
  GaugeInstance& g = gauge(battery::kPosition);
  host.variables().set_f64(battery::kBatteryVariable, 0.0);
  EXPECT_EQ(picture(g, 1), 0.0);
  // Starting from off, a click at x 10 turns the battery on and one at x 100 turns it off, so the
  // two points fall in different areas.
  host.mouse(g, {10, 64}, MOUSE_LEFTSINGLE);
  EXPECT_EQ(picture(g, 1), 1.0);
  host.mouse(g, {100, 64}, MOUSE_LEFTSINGLE);
  EXPECT_EQ(picture(g, 1), 0.0);
}

TEST_F(CockpitRoundTrip, IgnitionStepsThroughItsFourStatesAndTheStarterTurnsTheEngineOver) {
  for (std::size_t e = 0; e < ignition::kEngineCount; ++e) {
    const ignition::Engine& engine = ignition::kEngines[e];
    GaugeInstance& g = gauge(engine.position);
    host.variables().set_f64(engine.first_variable, 0.0);
    host.variables().set_f64(engine.second_variable, 0.0);
    const PIXPOINT first{ignition::kFirstArea.x + 10, 30};
    const PIXPOINT second{ignition::kSecondArea.x + 10, 30};
    const PIXPOINT starter{ignition::kStarterArea.x + 10, 30};
    // Element 1 codes both switches: the first switch adds 1 and the second adds 2. So first alone
    // gives 1, both give 3, second alone gives 2, and none gives 0.
    EXPECT_EQ(picture(g, 1), 0.0);
    host.mouse(g, first, MOUSE_LEFTSINGLE);
    EXPECT_EQ(picture(g, 1), 1.0);
    host.mouse(g, second, MOUSE_LEFTSINGLE);
    EXPECT_EQ(picture(g, 1), 3.0);
    host.mouse(g, first, MOUSE_LEFTSINGLE);
    EXPECT_EQ(picture(g, 1), 2.0);
    host.mouse(g, second, MOUSE_LEFTSINGLE);
    EXPECT_EQ(picture(g, 1), 0.0);
    // Two clicks before an update: the panel and the model step together.
    host.mouse(g, first, MOUSE_LEFTSINGLE);
    host.mouse(g, second, MOUSE_LEFTSINGLE);
    EXPECT_EQ(picture(g, 1), 3.0);
    host.mouse(g, starter, MOUSE_LEFTSINGLE);
    // The note names the rpm variable's id; the starter changes neither switch, so the picture
    // stays at 3.
    EXPECT_EQ(model.notes().back().text, fmt::format("engine {} starter: the engine catches ({} = 600)", e,
                                                     e == 0 ? hostvar::engine0_rpm : hostvar::engine1_rpm));
    EXPECT_EQ(picture(g, 1), 3.0);
  }
}

TEST_F(CockpitRoundTrip, AutopilotSwitchesAndLampFollow) {
  GaugeInstance& g = gauge(autopilot::kPosition);
  for (const autopilot::Switch& s : autopilot::kSwitches) host.variables().set_f64(s.variable, 0.0);
  for (std::size_t i = 0; i < autopilot::kSwitchCount; ++i) {
    const autopilot::Switch& s = autopilot::kSwitches[i];
    host.mouse(g, {s.position.x + 32, s.position.y + 32}, MOUSE_LEFTSINGLE);
    // Element 2 + i shows switch i, each clicked 32 pixels into its area.
    EXPECT_EQ(picture(g, 2 + i), 1.0) << s.name;
  }
  EXPECT_EQ(picture(g, 1), 1.0);  // the lamp, with the upper right switch
  // Turning switch 0 off takes the lamp (element 1) out with it, while the other switches are
  // still on.
  host.mouse(g, {autopilot::kSwitches[0].position.x + 32, autopilot::kSwitches[0].position.y + 32}, MOUSE_LEFTSINGLE);
  EXPECT_EQ(picture(g, 1), 0.0);
  EXPECT_EQ(picture(g, 2), 0.0);
}

TEST_F(CockpitRoundTrip, ConsoleIconsOpenAndCloseTheirWindows) {
  for (const auto& icon : velmar_tavrin::console_icons::kIcons) {
    GaugeInstance& g = gauge(icon.position);
    EXPECT_FALSE(host.window_open(icon.window));
    // A result of 1 means the icon's click was taken. The same point clicked again closes the
    // window.
    EXPECT_EQ(host.mouse(g, {9, 9}, MOUSE_LEFTSINGLE).result, 1);
    EXPECT_TRUE(host.window_open(icon.window)) << icon.letter;
    host.mouse(g, {9, 9}, MOUSE_LEFTSINGLE);
    EXPECT_FALSE(host.window_open(icon.window)) << icon.letter;
  }
}

TEST_F(CockpitRoundTrip, BombBayOpensBeforeTheButtonsRelease) {
  GaugeInstance& g = gauge(bombing::kPosition);
  host.variables().set_f64(bombing::kBayVariable, 0.0);
  const PIXPOINT arm{bombing::kSwitchArea.x + 32, bombing::kSwitchArea.y + 32};
  const PIXPOINT release{bombing::kUpperButtonArea.x + 32, bombing::kUpperButtonArea.y + 32};
  host.mouse(g, arm, MOUSE_LEFTSINGLE);
  model.advance(kBombBaySeconds / 2);
  EXPECT_EQ(picture(g, 2), 1.0);  // red lamp
  EXPECT_EQ(picture(g, 3), 0.0);  // green not yet
  // Before the bay is fully open the gauge itself sends no key event, so the model never sees the
  // release.
  EXPECT_TRUE(host.mouse(g, release, MOUSE_LEFTSINGLE).key_events.empty());
  // The two halves add up to the full travel time, so the bay ends exactly open and the green
  // lamp, element 3, lights.
  model.advance(kBombBaySeconds / 2);
  EXPECT_EQ(picture(g, 3), 1.0);
  EXPECT_EQ(host.mouse(g, release, MOUSE_LEFTSINGLE).key_events.size(), 1u);
  EXPECT_EQ(model.bombs_left(), kBombLoad - 1);
}

TEST_F(CockpitRoundTrip, EjectionEndsTheFlight) {
  GaugeInstance& handle = gauge(velmar_tavrin::ejection_handle::kPosition);
  GaugeInstance& battery_switch = gauge(battery::kPosition);
  host.variables().set_f64(battery::kBatteryVariable, 1.0);
  host.mouse(handle, {127, 20}, MOUSE_LEFTSINGLE);
  EXPECT_TRUE(model.ejected());
  EXPECT_EQ(picture(battery_switch, 1), 0.0);
  // x 10 is the point that turned the battery on in the lamp test; after ejection it leaves the
  // battery off.
  host.mouse(battery_switch, {10, 64}, MOUSE_LEFTSINGLE);
  EXPECT_EQ(picture(battery_switch, 1), 0.0);
}

TEST(SimModelLifetime, AModelGoneBeforeItsHostStopsAnswering) {
  PanelHost host;
  { SimModel model(host); }
  host.services().trigger_key_event(selector::kLeft.event, 0);
  EXPECT_FALSE(host.variables().is_set(hostvar::fuel_tank_selection));
}

TEST(VariableCatalogue, KnowsEveryVariableTheGaugesReadAndOnlyTheSelectionIsIntegerCoded) {
  for (const std::uint32_t id : {3u, 4u, 61u, 65u, 69u, 70u, 73u, 78u, 80u, 83u, 84u, 103u, 104u, 106u, 108u, 128u,
                                 129u, 130u, 163u, 164u, 165u, 303u, 304u, 307u, 326u, 357u, 358u, 364u, 376u, 390u,
                                 391u, 399u, 400u, 416u, 417u, 418u, 425u, 429u, 430u, 438u, 439u, 455u, 456u, 457u,
                                 464u}) {
    const auto info = find_variable(id);
    ASSERT_TRUE(info) << id;
    // Of the listed ids only 307 may be integer coded; every other listed id must be plain.
    EXPECT_EQ(info->integer_coded, id == 307) << id;
  }
  EXPECT_FALSE(find_variable(0));
  // 305 lies between the listed 304 and 307, so the catalogue must hold exactly the listed ids,
  // not a whole range.
  EXPECT_FALSE(find_variable(305));
}

}  // namespace
}  // namespace panelhost::sim
