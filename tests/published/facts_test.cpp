// The facts headers against the published numbers: every fact the gauges,
// the artwork and panelhost read that is also a published number must hold
// the table's value. Also the files the build takes as facts: the bitmap
// manifest and the version blocks under resources/, and how panelhost's
// stand-in codes each host variable.
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <span>
#include <sstream>
#include <string>

#include "tests/published/compare.h"
#include "gauges/controls/autopilot.h"
#include "gauges/controls/battery_switch.h"
#include "gauges/controls/bombing.h"
#include "gauges/controls/console_icons.h"
#include "gauges/controls/ejection_handle.h"
#include "gauges/controls/fuel_tank_switch.h"
#include "gauges/controls/fuel_warnings.h"
#include "gauges/controls/ignition.h"
#include "frame/element_rows.h"
#include "gauges/engine/ammo_counter.h"
#include "gauges/engine/fuel.h"
#include "gauges/engine/manifold_pressure.h"
#include "gauges/engine/pressures.h"
#include "gauges/engine/tachometers.h"
#include "gauges/engine/temperatures.h"
#include "quadrant/engine_controls.h"
#include "gauges/flight/airspeed.h"
#include "gauges/flight/altimeters.h"
#include "gauges/flight/clock.h"
#include "gauges/flight/horizon.h"
#include "gauges/flight/radio_compass.h"
#include "gauges/flight/turn_coordinator.h"
#include "gauges/flight/vertical_speed.h"
#include "gauges/flight/whiskey_compass.h"
#include "frame/mouse_rows.h"
#include "tests/published/published_numbers.h"
#include "host/sim/variable_catalogue.h"
#include "gauges/velmar_tavrin.h"

namespace published {
namespace {

using namespace velmar_tavrin;

// Each comparison names the fact it read.
#define FACT_HEX(where, what, table, fact) \
  expect_number(where, what, Style::hex, table, fact, Source("facts (" #fact ")"))
// Both sides are widened to int64, so unsigned, size_t and int facts compare without sign or width
// trouble. #fact stringizes the argument exactly as written, so the source reads e.g. "facts
// (fuel::kPosition)".
#define FACT_DEC(where, what, table, fact)                                                                      \
  expect_number(where, what, Style::decimal, static_cast<std::int64_t>(table), static_cast<std::int64_t>(fact), \
                Source("facts (" #fact ")"))
// Doubles go through expect_double, so the fact must equal the table's value bit for bit, not
// merely within a tolerance.
#define FACT_DOUBLE(where, what, table, fact) expect_double(where, what, table, fact, Source("facts (" #fact ")"))
// Text facts compare as string_views, so a fact held as a C string or std::string works alike.
#define FACT_TEXT(where, what, table, fact) expect_text(where, what, table, fact, Source("facts (" #fact ")"))
// The fact side is a PIXPOINT and goes through point() first. The table side is already a Point.
#define FACT_POINT(where, what, table, fact) expect_point(where, what, table, point(fact), Source("facts (" #fact ")"))
// The fact side is a CalibrationRow array and goes through rows(). expect_rows then checks the
// count and each row in order.
#define FACT_ROWS(where, table, fact) expect_rows(where, table, rows(fact), Source("facts (" #fact ")"))
// A click area against a child rectangle's box.
#define FACT_BOX(where, row, fact)                                                                                    \
  do {                                                                                                                \
    const MouseRow& r_ = (row);                                                                                       \
    expect_number(where, "box x", Style::decimal, r_.x, (fact).x, Source("facts (" #fact ".x)"));                     \
    expect_number(where, "box y", Style::decimal, r_.y, (fact).y, Source("facts (" #fact ".y)"));                     \
    expect_number(where, "box width", Style::decimal, r_.width, (fact).width, Source("facts (" #fact ".width)"));     \
    expect_number(where, "box height", Style::decimal, r_.height, (fact).height, Source("facts (" #fact ".height)")); \
  } while (false)

// Copies PIXPOINT's x and y into the table's Point type so expect_point can compare them field by
// field.
Point point(PIXPOINT p) { return {p.x, p.y}; }

// Taking the array by reference keeps N as the fact table's length. A decayed pointer would lose
// it, and with it the row-count check in expect_rows.
template <std::size_t N>
std::vector<Row> rows(const frame::CalibrationRow (&facts)[N]) {
  std::vector<Row> result;
  // Keeps the fact table's stored order, because expect_rows compares index by index. The x and y
  // become the point and the value is copied as is.
  for (const frame::CalibrationRow& r : facts) result.push_back({{r.x, r.y}, r.value});
  return result;
}

// These helpers build the where prefixes of failure messages, so each names the gauge and the part
// of the published tables. For a gauge named Fuel, chain(g, "dial") gives "Fuel, element chain,
// dial".
std::string chain(const Gauge& g, std::string_view element) {
  return fmt::format("{}, element chain, {}", g.name, element);
}
std::string nonlinearity(const Gauge& g, std::string_view element) {
  return fmt::format("{}, nonlinearity table of the {}", g.name, element);
}
// Mouse rows count from zero, as g.mouse is indexed below. The tests report the gauge's help id
// against row 0.
std::string mouse(const Gauge& g, std::size_t row) { return fmt::format("{}, mouse table, row {}", g.name, row); }
std::string handlers(const Gauge& g, std::string_view handler) {
  return fmt::format("{}, mouse handlers ({})", g.name, handler);
}
std::string bitmaps(const Gauge& g) { return fmt::format("{}, bitmaps", g.name); }

// The size of one of the gauge's bitmaps, by id.
const Bitmap& bitmap(const Gauge& g, std::uint32_t id) {
  // A linear search that returns the first bitmap with that id. A miss throws, which gtest reports
  // as an error of the running test and which ends that test, not as a comparison failure.
  for (const Bitmap& b : g.bitmaps)
    if (b.id == id) return b;
  throw std::out_of_range(fmt::format("{} has no bitmap {}", g.name, hex(id)));
}

// The one key event an action sends.
std::uint32_t event_of(const Action& a) { return a.sends.empty() ? 0 : a.sends.front().id; }

// The action of `handler` that finds the host variables at `values`.
const Action& action_at(const Gauge& g, std::string_view handler, std::vector<double> values) {
  // Returns the first action of the handler whose recorded before values equal the given ones, in
  // the same order. For example, action_at(g, "battery_on_mouse", {0.0}) finds the click recorded
  // while the variable read 0. The size check stops an action that recorded more or fewer
  // variables from matching on a prefix.
  for (const Action& a : g.actions) {
    if (a.handler != handler || a.before.size() != values.size()) continue;
    bool same = true;
    // Exact double equality. The states passed in this file are whole numbers such as 0.0, 1.0 and
    // 16383.0, which compare exactly.
    for (std::size_t i = 0; i < values.size(); ++i) same = same && a.before[i].value == values[i];
    if (same) return a;
  }
  // No matching action throws, as bitmap() does, and ends the running test.
  throw std::out_of_range(fmt::format("{}: no {} for that state", g.name, handler));
}

// Compares the facts' gauge table position by position with gauges(). An entry inserted or removed
// on one side therefore shows as mismatches at every later position.
TEST(PublishedFacts, GaugeTable) {
  // Calls expect_text directly with a hand-written Source so the message names the fact with its
  // namespace. FACT_TEXT would show only kModuleName.
  expect_text("Gauge table", "module name", "Velmar_Tavrin", kModuleName, Source("facts (velmar_tavrin::kModuleName)"));
  // ASSERT stops the test unless the facts list 35 gauges. The loop then reads gauges() at each of
  // those positions.
  ASSERT_EQ(kGaugeTable.size(), 35u);
  for (std::size_t p = 0; p < kGaugeTable.size(); ++p) {
    const Gauge& g = gauges()[p];
    const std::string where = fmt::format("Gauge table, position {}", p);
    FACT_TEXT(where, "name literal", g.name, kGaugeTable[p].name);
    FACT_DEC(where, "default width (mm)", g.width_mm, kGaugeTable[p].width_mm);
  }
}

// Checks the module frame: the import table's first id and the module id against their facts.
TEST(PublishedFacts, ModuleFrames) {
  const Module& vt = module("Velmar_Tavrin");
  FACT_HEX("Velmar_Tavrin, ImportTable", "entry 0 id", vt.import_id, kImportIdPanels);
  FACT_HEX("Velmar_Tavrin, Linkage", "module id", vt.module_id, kModuleId);
  // Two header versions are checked: the first gauge's against the 700 fact and Engine Controls'
  // against the 610 fact.
  FACT_DEC("Velmar_Tavrin, gauge header", "header version", gauges()[0].header_version, kGaugeHeaderVersion700);
  const Gauge& g = gauge("Engine Controls");
  FACT_DEC("Engine Controls, gauge header", "header version", g.header_version, kGaugeHeaderVersion610);
  // Engine Controls takes its module name, name literal and width from quadrant's facts, not from
  // the gauge table checked above.
  FACT_TEXT("Engine Controls, gauge header", "module name", g.module, quadrant::kModuleName);
  FACT_TEXT("Engine Controls, gauge header", "name literal", g.name, quadrant::kGaugeName);
  FACT_DEC("Engine Controls, gauge header", "default width (mm)", g.width_mm, quadrant::kWidthMm);
}

// The record constants every gauge's rows are built from.
TEST(PublishedFacts, RecordConstants) {
  // Each shared record constant is checked once, on one row or element that uses it. These are a
  // single-click row, a click-and-drag row, the hand cursor, no cursor and three image flag sets.
  const Gauge& selector = gauge("Fuel Tank Switch");
  const Gauge& levers = gauge("Engine Controls");
  FACT_HEX(mouse(selector, 1), "mouse flags", selector.mouse[1].flags, MOUSE_LEFTSINGLE);
  // The lever row's flags must equal the bitwise OR of both flags, so a row with only one of them
  // fails.
  FACT_HEX(mouse(levers, 2), "mouse flags", levers.mouse[2].flags, MOUSE_LEFTSINGLE | MOUSE_LEFTDRAG);
  FACT_DEC(mouse(selector, 1), "cursor", selector.mouse[1].cursor, frame::CURSOR_HAND);
  FACT_DEC(mouse(selector, 0), "cursor", selector.mouse[0].cursor, CURSOR_NONE);
  const Gauge& fuel = gauge("Fuel");
  FACT_HEX(chain(fuel, "dial"), "image flags", fuel.element("dial").image_flags, frame::kTransparent);
  FACT_HEX(chain(fuel, "left needle"), "image flags", fuel.element("left needle").image_flags,
           frame::kTransparentErased);
  const Gauge& horizon = gauge("Artificial Horizon");
  FACT_HEX(chain(horizon, "horizon picture"), "image flags", horizon.element("horizon picture").image_flags,
           frame::kSpriteFlags);
  // Kind's enumerators are cast to their integer values below. Their numbers must therefore equal
  // the published element kind codes one for one.
  const std::pair<Kind, std::uint32_t> kinds[] = {{Kind::static_image, ELEMENT_KIND_STATIC_IMAGE},
                                                  {Kind::needle, ELEMENT_KIND_NEEDLE},
                                                  {Kind::slider, ELEMENT_KIND_SLIDER},
                                                  {Kind::icon, ELEMENT_KIND_ICON},
                                                  {Kind::moving_image, ELEMENT_KIND_MOVING_IMAGE},
                                                  {Kind::sprite, ELEMENT_KIND_SPRITE}};
  // Every pair reports under the same where and source, so a failure tells which kind by the two
  // numbers shown.
  for (const auto& [kind, code] : kinds)
    expect_number("Element kinds", "kind code", Style::decimal, static_cast<std::int64_t>(kind), code,
                  Source("facts (ELEMENT_KIND_*)"));
}

// Like the other gauge tests, this one checks position, help id, bitmaps, host variables, geometry
// and then the nonlinearity rows. Each message names the part of the published tables where the
// number is stated.
TEST(PublishedFacts, Fuel) {
  const Gauge& g = gauge("Fuel");
  FACT_DEC(chain(g, "dial"), "gauge table position", g.position, fuel::kPosition);
  FACT_HEX(mouse(g, 0), "help id", g.help_id(), fuel::kHelpId);
  FACT_HEX(chain(g, "dial"), "bitmap", g.element("dial").bitmap, fuel::kDialBitmap);
  FACT_HEX(chain(g, "left needle"), "bitmap", g.element("left needle").bitmap, fuel::kLeftNeedleBitmap);
  FACT_HEX(chain(g, "right needle"), "bitmap", g.element("right needle").bitmap, fuel::kRightNeedleBitmap);
  FACT_HEX(chain(g, "overlay"), "bitmap", g.element("overlay").bitmap, fuel::kOverlayBitmap);
  // axes[0] is the needle's only driving variable here. The two needles read separate variables
  // but share the geometry checked below.
  FACT_DEC(chain(g, "left needle"), "host variable", g.element("left needle").axes[0].variable, fuel::kLeftVariable);
  FACT_DEC(chain(g, "right needle"), "host variable", g.element("right needle").axes[0].variable, fuel::kRightVariable);
  // Both needles must sit at the same position with the same pivot offset, so one fact serves each
  // pair of checks.
  for (const char* needle : {"left needle", "right needle"}) {
    FACT_POINT(chain(g, needle), "position", g.element(needle).position, fuel::kPivot);
    FACT_POINT(chain(g, needle), "pivot offset", g.element(needle).pivot, fuel::kNeedlePivot);
  }
  // Left and right rows are compared separately, so the two tables may differ in length and
  // values.
  FACT_ROWS(nonlinearity(g, "left needle"), g.element("left needle").rows, fuel::kLeftRows);
  FACT_ROWS(nonlinearity(g, "right needle"), g.element("right needle").rows, fuel::kRightRows);
}

// Checks the fuel tank switch's pictures by selection code, its four click areas, and the key
// event each area's handler sends.
TEST(PublishedFacts, FuelTankSwitch) {
  const Gauge& g = gauge("Fuel Tank Switch");
  FACT_DEC(chain(g, "dial"), "gauge table position", g.position, fuel_tank_switch::kPosition);
  FACT_HEX(mouse(g, 0), "help id", g.help_id(), fuel_tank_switch::kHelpId);
  FACT_HEX(chain(g, "dial"), "bitmap", g.element("dial").bitmap, fuel_tank_switch::kDialBitmap);
  FACT_HEX(chain(g, "knob"), "bitmap", g.element("knob").bitmap, fuel_tank_switch::kKnobBitmap);
  // The knob's picture count must match the fact. The code-to-picture checks below rely on the
  // same pictures.
  FACT_DEC(chain(g, "knob"), "pictures", g.element("knob").pictures, fuel_tank_switch::kKnobPictures);
  FACT_DEC(chain(g, "knob"), "host variable", g.element("knob").axes[0].variable, fuel_tank_switch::kSelectionVariable);
  // Each selection code's picture, and the unmarked codes' picture.
  for (const fuel_tank_switch::Selection& s : fuel_tank_switch::kSelections) {
    // For each selection, every entry in g.codes with that code must map to the selection's
    // picture. An entry listed twice is checked twice.
    const std::string where = fmt::format("{}, pictures by host variable 307, code {}", g.name, s.code);
    bool found = false;
    for (const Code& c : g.codes)
      if (c.code == s.code) {
        found = true;
        // The fact's integer picture number is widened to double to match the table's picture
        // field, bit for bit.
        FACT_DOUBLE(where, "picture", c.picture, static_cast<double>(s.picture));
      }
    // Without this, a selection whose code is absent would pass silently, because the inner loop
    // would check nothing.
    if (!found) ADD_FAILURE() << where << ": code not in the table";
  }
  // Reads g.codes at index 4 directly, the entry the message calls code 4, and requires the
  // unmarked picture there.
  FACT_DOUBLE(fmt::format("{}, pictures by host variable 307, code 4", g.name), "picture", g.codes[4].picture,
              static_cast<double>(fuel_tank_switch::kUnmarkedPicture));
  // The click areas, each with the key event it sends.
  FACT_BOX(mouse(g, 1), g.mouse[1], fuel_tank_switch::kTopArea);
  // Each FACT_BOX compares x, y, width and height of one mouse row with a child rectangle fact.
  // The row index pairs with the area in the order top, left, right, bottom.
  FACT_BOX(mouse(g, 2), g.mouse[2], fuel_tank_switch::kLeftArea);
  FACT_BOX(mouse(g, 3), g.mouse[3], fuel_tank_switch::kRightArea);
  FACT_BOX(mouse(g, 4), g.mouse[4], fuel_tank_switch::kBottomArea);
  // Each handler's first sent key event must equal the event stored in its area's selection, so a
  // handler and its area have to stay paired.
  FACT_HEX(handlers(g, "fuel_selector_top_mouse"), "key event", event_of(g.action("fuel_selector_top_mouse")),
           fuel_tank_switch::kTopArea.selection.event);
  FACT_HEX(handlers(g, "fuel_selector_left_mouse"), "key event", event_of(g.action("fuel_selector_left_mouse")),
           fuel_tank_switch::kLeftArea.selection.event);
  FACT_HEX(handlers(g, "fuel_selector_right_mouse"), "key event", event_of(g.action("fuel_selector_right_mouse")),
           fuel_tank_switch::kRightArea.selection.event);
  FACT_HEX(handlers(g, "fuel_selector_bottom_mouse"), "key event", event_of(g.action("fuel_selector_bottom_mouse")),
           fuel_tank_switch::kBottomArea.selection.event);
}

// Checks the battery switch's two halves: their click boxes, cursors, and the toggle each sends
// from its starting state.
TEST(PublishedFacts, MasterBatterySwitch) {
  const Gauge& g = gauge("Master Battery Switch");
  FACT_DEC(chain(g, "plate"), "gauge table position", g.position, battery_switch::kPosition);
  FACT_HEX(mouse(g, 0), "help id", g.help_id(), battery_switch::kHelpId);
  FACT_HEX(chain(g, "plate"), "bitmap", g.element("plate").bitmap, battery_switch::kPlateBitmap);
  FACT_HEX(chain(g, "switch"), "bitmap", g.element("switch").bitmap, battery_switch::kSwitchBitmap);
  FACT_DEC(chain(g, "switch"), "pictures", g.element("switch").pictures, battery_switch::kSwitchPictures);
  FACT_DEC(chain(g, "switch"), "host variable", g.element("switch").axes[0].variable, battery_switch::kBatteryVariable);
  // Each half's box and cursor are checked separately against its own area fact.
  FACT_BOX(mouse(g, 1), g.mouse[1], battery_switch::kOnArea);
  FACT_DEC(mouse(g, 1), "cursor", g.mouse[1].cursor, battery_switch::kOnArea.cursor);
  FACT_BOX(mouse(g, 2), g.mouse[2], battery_switch::kOffArea);
  FACT_DEC(mouse(g, 2), "cursor", g.mouse[2].cursor, battery_switch::kOffArea.cursor);
  // Each half sends the toggle from the position it points away from.
  FACT_HEX(handlers(g, "battery_on_mouse"), "key event", event_of(action_at(g, "battery_on_mouse", {0.0})),
           battery_switch::kToggleEvent);
  // The off half is taken from the action recorded while the variable reads 1, and the on half
  // from the action recorded at 0. Both must send the same toggle event.
  FACT_HEX(handlers(g, "battery_off_mouse"), "key event", event_of(action_at(g, "battery_off_mouse", {1.0})),
           battery_switch::kToggleEvent);
  // The literal states 0 and 1 here are the ones action_at uses above. This ties each area's
  // sends_from fact to the state its handler was checked in.
  FACT_DEC(handlers(g, "battery_on_mouse"), "sends from state", 0, battery_switch::kOnArea.sends_from);
  FACT_DEC(handlers(g, "battery_off_mouse"), "sends from state", 1, battery_switch::kOffArea.sends_from);
}

// A single-needle gauge with one host variable, pivot, pivot offset and nonlinearity table.
TEST(PublishedFacts, AirspeedIndicator) {
  const Gauge& g = gauge("Airspeed Indicator");
  FACT_DEC(chain(g, "dial"), "gauge table position", g.position, airspeed::kPosition);
  FACT_HEX(mouse(g, 0), "help id", g.help_id(), airspeed::kHelpId);
  FACT_HEX(chain(g, "dial"), "bitmap", g.element("dial").bitmap, airspeed::kDialBitmap);
  FACT_HEX(chain(g, "needle"), "bitmap", g.element("needle").bitmap, airspeed::kNeedleBitmap);
  FACT_DEC(chain(g, "needle"), "host variable", g.element("needle").axes[0].variable, airspeed::kVariable);
  FACT_POINT(chain(g, "needle"), "position", g.element("needle").position, airspeed::kPivot);
  FACT_POINT(chain(g, "needle"), "pivot offset", g.element("needle").pivot, airspeed::kNeedlePivot);
  // A row-count difference is reported once, then only the shared rows are compared.
  FACT_ROWS(nonlinearity(g, "needle"), g.element("needle").rows, airspeed::kRows);
}

// Same checks as the airspeed indicator, plus a cover bitmap above the needle.
TEST(PublishedFacts, VerticalSpeedIndicator) {
  const Gauge& g = gauge("Vertical Speed Indicator");
  FACT_DEC(chain(g, "dial"), "gauge table position", g.position, vertical_speed::kPosition);
  FACT_HEX(mouse(g, 0), "help id", g.help_id(), vertical_speed::kHelpId);
  FACT_HEX(chain(g, "dial"), "bitmap", g.element("dial").bitmap, vertical_speed::kDialBitmap);
  FACT_HEX(chain(g, "needle"), "bitmap", g.element("needle").bitmap, vertical_speed::kNeedleBitmap);
  FACT_HEX(chain(g, "cover"), "bitmap", g.element("cover").bitmap, vertical_speed::kCoverBitmap);
  FACT_DEC(chain(g, "needle"), "host variable", g.element("needle").axes[0].variable, vertical_speed::kVariable);
  FACT_POINT(chain(g, "needle"), "position", g.element("needle").position, vertical_speed::kPivot);
  FACT_POINT(chain(g, "needle"), "pivot offset", g.element("needle").pivot, vertical_speed::kNeedlePivot);
  FACT_ROWS(nonlinearity(g, "needle"), g.element("needle").rows, vertical_speed::kRows);
}

// The horizon picture carries three axes: x, y and rotation at indices 0, 1 and 2, as the messages
// label them.
TEST(PublishedFacts, ArtificialHorizon) {
  const Gauge& g = gauge("Artificial Horizon");
  const Element& picture = g.element("horizon picture");
  FACT_DEC(chain(g, "bezel"), "gauge table position", g.position, horizon::kPosition);
  FACT_HEX(mouse(g, 0), "help id", g.help_id(), horizon::kHelpId);
  FACT_HEX(chain(g, "bezel"), "bitmap", g.element("bezel").bitmap, horizon::kBezelBitmap);
  FACT_HEX(chain(g, "horizon picture"), "bitmap", picture.bitmap, horizon::kTextureBitmap);
  // bitmap() returns the bitmap whose id it was given, so this checks that the window bitmap fact
  // equals that id. Through the throw, it also checks that the gauge lists a bitmap with that id.
  FACT_HEX(bitmaps(g), "window bitmap", bitmap(g, 0x1D01).id, horizon::kWindowBitmap);
  FACT_HEX(chain(g, "aircraft symbol"), "bitmap", g.element("aircraft symbol").bitmap, horizon::kAircraftBitmap);
  // Only y and rotation have a variable checked. x is checked only for its scale.
  FACT_DEC(chain(g, "horizon picture"), "y host variable", picture.axes[1].variable, horizon::kPitchVariable);
  FACT_DEC(chain(g, "horizon picture"), "rotation host variable", picture.axes[2].variable, horizon::kBankVariable);
  FACT_DOUBLE(chain(g, "horizon picture"), "x scale", picture.axes[0].scale, horizon::kScaleX);
  FACT_DOUBLE(chain(g, "horizon picture"), "y scale", picture.axes[1].scale, horizon::kPitchScale);
  FACT_DOUBLE(chain(g, "horizon picture"), "rotation scale", picture.axes[2].scale, horizon::kBankScale);
  // Both texture scales are widened to double before the bitwise comparison. The same
  // kTextureScale fact must match x and y.
  FACT_DOUBLE(chain(g, "horizon picture"), "texture scale x", static_cast<double>(picture.texture_scale_x),
              static_cast<double>(horizon::kTextureScale));
  FACT_DOUBLE(chain(g, "horizon picture"), "texture scale y", static_cast<double>(picture.texture_scale_y),
              static_cast<double>(horizon::kTextureScale));
  FACT_POINT(chain(g, "horizon picture"), "pivot offset", picture.pivot, horizon::kSpritePivot);
  for (const char* element : {"bezel", "horizon picture"}) {
    const std::string where = fmt::format("{}, failure table of the {}", g.name, element);
    // ASSERT stops the test before front() when the failure table is absent or holds any count but
    // one entry.
    ASSERT_TRUE(g.element(element).failures && g.element(element).failures->size() == 1);
    FACT_DEC(where, "failure key", g.element(element).failures->front().key, horizon::kFailureKey);
    FACT_DEC(where, "failure action", g.element(element).failures->front().action, horizon::kFailureAction);
  }
}

// Runs once per tachometer. names and kMembers are paired by index, and the loop runs over
// kMembers.
TEST(PublishedFacts, Tachometers) {
  const char* names[] = {"Tachometer 0", "Tachometer 1"};
  for (std::size_t m = 0; m < std::size(tachometers::kMembers); ++m) {
    const Gauge& g = gauge(names[m]);
    // Per-member facts (position, help id, needle, overlay and variable) come from kMembers[m].
    // The dial, pivot, rows and speed limit are shared.
    FACT_DEC(chain(g, "dial"), "gauge table position", g.position, tachometers::kMembers[m].position);
    FACT_HEX(mouse(g, 0), "help id", g.help_id(), tachometers::kMembers[m].help_id);
    FACT_HEX(mouse(g, 0), "help id", g.help_id(), tachometers::kHelpId);
    FACT_HEX(chain(g, "dial"), "bitmap", g.element("dial").bitmap, tachometers::kDialBitmap);
    FACT_HEX(chain(g, "needle"), "bitmap", g.element("needle").bitmap, tachometers::kMembers[m].needle_bitmap);
    FACT_HEX(chain(g, "overlay"), "bitmap", g.element("overlay").bitmap, tachometers::kMembers[m].overlay_bitmap);
    FACT_DEC(chain(g, "needle"), "host variable", g.element("needle").axes[0].variable,
             tachometers::kMembers[m].variable);
    FACT_POINT(chain(g, "needle"), "position", g.element("needle").position, tachometers::kPivot);
    FACT_POINT(chain(g, "needle"), "pivot offset", g.element("needle").pivot, tachometers::kNeedlePivot);
    // The needle's per-tick turn limit must match the shared fact on each member.
    FACT_DEC(chain(g, "needle"), "max degrees per tick", g.element("needle").max_degrees_per_tick,
             tachometers::kMaxDegreesPerTick);
    FACT_ROWS(nonlinearity(g, "needle"), g.element("needle").rows, tachometers::kRows);
  }
}

// names holds the radiators at 0 and 1 and the oil gauges at 2 and 3, paired with kMembers by
// index.
TEST(PublishedFacts, Temperatures) {
  const char* names[] = {"Radiator Temp 0", "Radiator Temp 1", "Oil Temp 0", "Oil Temp 1"};
  // Each kind's shared help id is checked on its first gauge only. The loop then checks each
  // member's own help id.
  FACT_HEX(mouse(gauge(names[0]), 0), "help id", gauge(names[0]).help_id(), temperatures::kRadiatorHelpId);
  FACT_HEX(mouse(gauge(names[2]), 0), "help id", gauge(names[2]).help_id(), temperatures::kOilHelpId);
  for (std::size_t m = 0; m < std::size(temperatures::kMembers); ++m) {
    const Gauge& g = gauge(names[m]);
    FACT_DEC(chain(g, "dial"), "gauge table position", g.position, temperatures::kMembers[m].position);
    FACT_HEX(mouse(g, 0), "help id", g.help_id(), temperatures::kMembers[m].help_id);
    // Dial, needle and overlay bitmaps all differ per member, unlike the shared pivot and rows.
    FACT_HEX(chain(g, "dial"), "bitmap", g.element("dial").bitmap, temperatures::kMembers[m].dial_bitmap);
    FACT_HEX(chain(g, "needle"), "bitmap", g.element("needle").bitmap, temperatures::kMembers[m].needle_bitmap);
    FACT_HEX(chain(g, "overlay"), "bitmap", g.element("overlay").bitmap, temperatures::kMembers[m].overlay_bitmap);
    FACT_DEC(chain(g, "needle"), "host variable", g.element("needle").axes[0].variable,
             temperatures::kMembers[m].variable);
    FACT_POINT(chain(g, "needle"), "position", g.element("needle").position, temperatures::kPivot);
    FACT_POINT(chain(g, "needle"), "pivot offset", g.element("needle").pivot, temperatures::kNeedlePivot);
    FACT_DEC(chain(g, "needle"), "max degrees per tick", g.element("needle").max_degrees_per_tick,
             temperatures::kMaxDegreesPerTick);
    FACT_ROWS(nonlinearity(g, "needle"), g.element("needle").rows, temperatures::kRows);
  }
}

// The rose turns on the face under the fixed aircraft symbol, and the host variable drives its
// rows.
TEST(PublishedFacts, RadioCompass) {
  const Gauge& g = gauge("Radio Compass");
  FACT_DEC(chain(g, "face"), "gauge table position", g.position, radio_compass::kPosition);
  FACT_HEX(mouse(g, 0), "help id", g.help_id(), radio_compass::kHelpId);
  FACT_HEX(chain(g, "face"), "bitmap", g.element("face").bitmap, radio_compass::kFaceBitmap);
  FACT_HEX(chain(g, "rose"), "bitmap", g.element("rose").bitmap, radio_compass::kRoseBitmap);
  FACT_HEX(chain(g, "aircraft symbol"), "bitmap", g.element("aircraft symbol").bitmap, radio_compass::kAircraftBitmap);
  FACT_DEC(chain(g, "rose"), "host variable", g.element("rose").axes[0].variable, radio_compass::kVariable);
  FACT_POINT(chain(g, "rose"), "position", g.element("rose").position, radio_compass::kPivot);
  FACT_POINT(chain(g, "rose"), "pivot offset", g.element("rose").pivot, radio_compass::kRosePivot);
  FACT_ROWS(nonlinearity(g, "rose"), g.element("rose").rows, radio_compass::kRoseRows);
}

// Checks the kilometre altimeter (counter strip and needle) and then the metric one (two
// pointers).
TEST(PublishedFacts, Altimeters) {
  const Gauge& km = gauge("Altimeter (Km)");
  // The counter moves along x only, so only axes[0] is checked for it.
  const Element& counter = km.element("counter");
  FACT_DEC(chain(km, "dial"), "gauge table position", km.position, altimeter_km::kPosition);
  FACT_HEX(mouse(km, 0), "help id", km.help_id(), altimeter_km::kHelpId);
  FACT_HEX(chain(km, "dial"), "bitmap", km.element("dial").bitmap, altimeter_km::kDialBitmap);
  FACT_HEX(chain(km, "counter"), "bitmap", counter.bitmap, altimeter_km::kCounterStripBitmap);
  // As with the horizon, the lookup proves that bitmap 0x3501 exists. The comparison checks that
  // the counter window fact names it.
  FACT_HEX(bitmaps(km), "window bitmap", bitmap(km, 0x3501).id, altimeter_km::kCounterWindowBitmap);
  FACT_HEX(chain(km, "needle"), "bitmap", km.element("needle").bitmap, altimeter_km::kNeedleBitmap);
  // The counter and the needle must both read the same kVariable.
  FACT_DEC(chain(km, "counter"), "x host variable", counter.axes[0].variable, altimeter_km::kVariable);
  FACT_DEC(chain(km, "needle"), "host variable", km.element("needle").axes[0].variable, altimeter_km::kVariable);
  // The counter's x minimum and maximum are compared bit for bit with the facts.
  FACT_DOUBLE(chain(km, "counter"), "x minimum", counter.axes[0].minimum, altimeter_km::kCounterMinimum);
  FACT_DOUBLE(chain(km, "counter"), "x maximum", counter.axes[0].maximum, altimeter_km::kCounterMaximum);
  FACT_POINT(chain(km, "counter"), "position", counter.position, altimeter_km::kCounterPosition);
  FACT_POINT(chain(km, "needle"), "position", km.element("needle").position, altimeter_km::kPivot);
  FACT_POINT(chain(km, "needle"), "pivot offset", km.element("needle").pivot, altimeter_km::kNeedlePivot);
  FACT_ROWS(nonlinearity(km, "needle"), km.element("needle").rows, altimeter_km::kNeedleRows);

  // me is the metric altimeter. Its chain has a backing, two pointers and a dial face.
  const Gauge& me = gauge("Altimeter (m)");
  FACT_DEC(chain(me, "backing"), "gauge table position", me.position, altimeter_m::kPosition);
  FACT_HEX(mouse(me, 0), "help id", me.help_id(), altimeter_m::kHelpId);
  FACT_HEX(chain(me, "backing"), "bitmap", me.element("backing").bitmap, altimeter_m::kBackingBitmap);
  FACT_HEX(chain(me, "outer pointer"), "bitmap", me.element("outer pointer").bitmap, altimeter_m::kOuterPointerBitmap);
  FACT_HEX(chain(me, "inner pointer"), "bitmap", me.element("inner pointer").bitmap, altimeter_m::kInnerPointerBitmap);
  FACT_HEX(chain(me, "dial face"), "bitmap", me.element("dial face").bitmap, altimeter_m::kFaceBitmap);
  // Both pointers share the variable, position and pivot offset. Only their nonlinearity rows
  // differ, checked after the loop.
  for (const char* pointer : {"outer pointer", "inner pointer"}) {
    FACT_DEC(chain(me, pointer), "host variable", me.element(pointer).axes[0].variable, altimeter_m::kVariable);
    FACT_POINT(chain(me, pointer), "position", me.element(pointer).position, altimeter_m::kPivot);
    FACT_POINT(chain(me, pointer), "pivot offset", me.element(pointer).pivot, altimeter_m::kPointerPivot);
  }
  FACT_ROWS(nonlinearity(me, "outer pointer"), me.element("outer pointer").rows, altimeter_m::kOuterRows);
  FACT_ROWS(nonlinearity(me, "inner pointer"), me.element("inner pointer").rows, altimeter_m::kInnerRows);
}

// Both hands turn about the same dial point but have separate pivot offsets, variables and rows.
TEST(PublishedFacts, Clock) {
  const Gauge& g = gauge("Clock");
  FACT_DEC(chain(g, "face"), "gauge table position", g.position, clock::kPosition);
  FACT_HEX(mouse(g, 0), "help id", g.help_id(), clock::kHelpId);
  FACT_HEX(chain(g, "face"), "bitmap", g.element("face").bitmap, clock::kFaceBitmap);
  FACT_HEX(chain(g, "long hand"), "bitmap", g.element("long hand").bitmap, clock::kLongHandBitmap);
  FACT_HEX(chain(g, "short hand"), "bitmap", g.element("short hand").bitmap, clock::kShortHandBitmap);
  FACT_DEC(chain(g, "long hand"), "host variable", g.element("long hand").axes[0].variable, clock::kLongHandVariable);
  FACT_DEC(chain(g, "short hand"), "host variable", g.element("short hand").axes[0].variable,
           clock::kShortHandVariable);
  FACT_POINT(chain(g, "long hand"), "position", g.element("long hand").position, clock::kPivot);
  FACT_POINT(chain(g, "short hand"), "position", g.element("short hand").position, clock::kPivot);
  FACT_POINT(chain(g, "long hand"), "pivot offset", g.element("long hand").pivot, clock::kLongHandPivot);
  FACT_POINT(chain(g, "short hand"), "pivot offset", g.element("short hand").pivot, clock::kShortHandPivot);
  FACT_ROWS(nonlinearity(g, "long hand"), g.element("long hand").rows, clock::kLongHandRows);
  FACT_ROWS(nonlinearity(g, "short hand"), g.element("short hand").rows, clock::kShortHandRows);
}

// Three drum strips, each with its own bitmap, window bitmap and position. All three share the
// same y range.
TEST(PublishedFacts, AmmoCounter) {
  const Gauge& g = gauge("Ammo Counter");
  FACT_DEC(chain(g, "background"), "gauge table position", g.position, ammo_counter::kPosition);
  FACT_HEX(mouse(g, 0), "help id", g.help_id(), ammo_counter::kHelpId);
  FACT_HEX(chain(g, "background"), "bitmap", g.element("background").bitmap, ammo_counter::kBackgroundBitmap);
  FACT_HEX(chain(g, "overlay"), "bitmap", g.element("overlay").bitmap, ammo_counter::kOverlayBitmap);
  // The element names are kept as strings, so the same value serves g.element lookups and the
  // where text.
  const std::string outer = "outer strip", inner = "inner strip", centre = "centre strip";
  FACT_HEX(chain(g, outer), "bitmap", g.element(outer).bitmap, ammo_counter::kOuterStripBitmap);
  FACT_HEX(chain(g, inner), "bitmap", g.element(inner).bitmap, ammo_counter::kInnerStripBitmap);
  FACT_HEX(chain(g, centre), "bitmap", g.element(centre).bitmap, ammo_counter::kCentreStripBitmap);
  // The fact side is computed by window_bitmap from each strip's bitmap. These three lines check
  // that function's result for every strip against the ids the gauge lists.
  FACT_HEX(bitmaps(g), "window bitmap", bitmap(g, 0x3F01).id,
           ammo_counter::window_bitmap(ammo_counter::kOuterStripBitmap));
  FACT_HEX(bitmaps(g), "window bitmap", bitmap(g, 0x4001).id,
           ammo_counter::window_bitmap(ammo_counter::kInnerStripBitmap));
  FACT_HEX(bitmaps(g), "window bitmap", bitmap(g, 0x4101).id,
           ammo_counter::window_bitmap(ammo_counter::kCentreStripBitmap));
  FACT_POINT(chain(g, outer), "position", g.element(outer).position, ammo_counter::kOuterStripPosition);
  FACT_POINT(chain(g, inner), "position", g.element(inner).position, ammo_counter::kInnerStripPosition);
  FACT_POINT(chain(g, centre), "position", g.element(centre).position, ammo_counter::kCentreStripPosition);
  // The strips move along y, so axes[1] holds the variable checked for each strip.
  FACT_DEC(chain(g, outer), "y host variable", g.element(outer).axes[1].variable, ammo_counter::kOuterVariable);
  FACT_DEC(chain(g, inner), "y host variable", g.element(inner).axes[1].variable, ammo_counter::kInnerVariable);
  FACT_DEC(chain(g, centre), "y host variable", g.element(centre).axes[1].variable, ammo_counter::kOuterVariable);
  // Every strip's y minimum and maximum must equal the same two facts bit for bit.
  for (const std::string& strip : {outer, inner, centre}) {
    FACT_DOUBLE(chain(g, strip), "y minimum", g.element(strip).axes[1].minimum, ammo_counter::kStripMinimum);
    FACT_DOUBLE(chain(g, strip), "y maximum", g.element(strip).axes[1].maximum, ammo_counter::kStripMaximum);
  }
}

// names pairs the fuel gauges at 0 and 1 and the oil gauges at 2 and 3 with kMembers by index.
TEST(PublishedFacts, Pressures) {
  const char* names[] = {"Fuel Pressure 0", "Fuel Pressure 1", "Oil Pressure 0", "Oil Pressure 1"};
  // Each kind's help id and rows are checked on its first gauge through kFuel and kOil. The loop
  // checks them again through each member's pair, so both routes must agree.
  FACT_HEX(mouse(gauge(names[0]), 0), "help id", gauge(names[0]).help_id(), pressures::kFuel.help_id);
  FACT_HEX(mouse(gauge(names[2]), 0), "help id", gauge(names[2]).help_id(), pressures::kOil.help_id);
  FACT_ROWS(nonlinearity(gauge(names[0]), "needle"), gauge(names[0]).element("needle").rows, pressures::kFuelRows);
  FACT_ROWS(nonlinearity(gauge(names[2]), "needle"), gauge(names[2]).element("needle").rows, pressures::kOilRows);
  for (std::size_t m = 0; m < std::size(pressures::kMembers); ++m) {
    const Gauge& g = gauge(names[m]);
    FACT_DEC(chain(g, "dial"), "gauge table position", g.position, pressures::kMembers[m].position);
    FACT_HEX(mouse(g, 0), "help id", g.help_id(), pressures::kMembers[m].pair.help_id);
    FACT_HEX(chain(g, "dial"), "bitmap", g.element("dial").bitmap, pressures::kMembers[m].dial_bitmap);
    FACT_HEX(chain(g, "needle"), "bitmap", g.element("needle").bitmap, pressures::kMembers[m].needle_bitmap);
    FACT_DEC(chain(g, "needle"), "host variable", g.element("needle").axes[0].variable,
             pressures::kMembers[m].variable);
    FACT_POINT(chain(g, "needle"), "position", g.element("needle").position, pressures::kPivot);
    FACT_POINT(chain(g, "needle"), "pivot offset", g.element("needle").pivot, pressures::kNeedlePivot);
    FACT_DEC(chain(g, "needle"), "max degrees per tick", g.element("needle").max_degrees_per_tick,
             pressures::kMaxDegreesPerTick);
    // Each member's rows come from its pair, so the fuel members use the fuel rows and the oil
    // members use the oil rows.
    FACT_ROWS(nonlinearity(g, "needle"), g.element("needle").rows, pressures::kMembers[m].pair.rows);
  }
}

// Two manifold gauges. Each member's help id must match both its own fact and the shared kHelpId.
TEST(PublishedFacts, ManifoldPressures) {
  const char* names[] = {"Manifold Pressure 0", "Manifold Pressure 1"};
  for (std::size_t m = 0; m < std::size(manifold_pressure::kMembers); ++m) {
    const Gauge& g = gauge(names[m]);
    FACT_DEC(chain(g, "dial"), "gauge table position", g.position, manifold_pressure::kMembers[m].position);
    FACT_HEX(mouse(g, 0), "help id", g.help_id(), manifold_pressure::kMembers[m].help_id);
    FACT_HEX(mouse(g, 0), "help id", g.help_id(), manifold_pressure::kHelpId);
    FACT_HEX(chain(g, "dial"), "bitmap", g.element("dial").bitmap, manifold_pressure::kMembers[m].dial_bitmap);
    FACT_HEX(chain(g, "needle"), "bitmap", g.element("needle").bitmap, manifold_pressure::kMembers[m].needle_bitmap);
    FACT_DEC(chain(g, "needle"), "host variable", g.element("needle").axes[0].variable,
             manifold_pressure::kMembers[m].variable);
    FACT_POINT(chain(g, "needle"), "position", g.element("needle").position, manifold_pressure::kPivot);
    FACT_POINT(chain(g, "needle"), "pivot offset", g.element("needle").pivot, manifold_pressure::kNeedlePivot);
    // The turn limit must match the shared fact on both members.
    FACT_DEC(chain(g, "needle"), "max degrees per tick", g.element("needle").max_degrees_per_tick,
             manifold_pressure::kMaxDegreesPerTick);
    FACT_ROWS(nonlinearity(g, "needle"), g.element("needle").rows, manifold_pressure::kRows);
  }
}

// Two moving parts: the ball and the turn pointer. Each has its own variable, position, pivot
// offset and rows.
TEST(PublishedFacts, TurnCoordinator) {
  const Gauge& g = gauge("Turn Coordinator");
  FACT_DEC(chain(g, "dial"), "gauge table position", g.position, turn_coordinator::kPosition);
  FACT_HEX(mouse(g, 0), "help id", g.help_id(), turn_coordinator::kHelpId);
  FACT_HEX(chain(g, "dial"), "bitmap", g.element("dial").bitmap, turn_coordinator::kDialBitmap);
  FACT_HEX(chain(g, "ball"), "bitmap", g.element("ball").bitmap, turn_coordinator::kBallBitmap);
  FACT_HEX(chain(g, "turn pointer"), "bitmap", g.element("turn pointer").bitmap, turn_coordinator::kPointerBitmap);
  FACT_DEC(chain(g, "ball"), "host variable", g.element("ball").axes[0].variable, turn_coordinator::kBallVariable);
  FACT_DEC(chain(g, "turn pointer"), "host variable", g.element("turn pointer").axes[0].variable,
           turn_coordinator::kPointerVariable);
  FACT_POINT(chain(g, "ball"), "position", g.element("ball").position, turn_coordinator::kBallPivot);
  FACT_POINT(chain(g, "ball"), "pivot offset", g.element("ball").pivot, turn_coordinator::kBallBitmapPivot);
  FACT_POINT(chain(g, "turn pointer"), "position", g.element("turn pointer").position, turn_coordinator::kPointerPivot);
  FACT_POINT(chain(g, "turn pointer"), "pivot offset", g.element("turn pointer").pivot,
             turn_coordinator::kPointerBitmapPivot);
  FACT_ROWS(nonlinearity(g, "ball"), g.element("ball").rows, turn_coordinator::kBallRows);
  FACT_ROWS(nonlinearity(g, "turn pointer"), g.element("turn pointer").rows, turn_coordinator::kPointerRows);
}

// The card slides along x inside the case's window, so axes[0] gives its variable and range.
TEST(PublishedFacts, WhiskeyCompass) {
  const Gauge& g = gauge("Whiskey Compass");
  const Element& card = g.element("card");
  FACT_DEC(chain(g, "case"), "gauge table position", g.position, whiskey_compass::kPosition);
  FACT_HEX(mouse(g, 0), "help id", g.help_id(), whiskey_compass::kHelpId);
  FACT_HEX(chain(g, "case"), "bitmap", g.element("case").bitmap, whiskey_compass::kCaseBitmap);
  FACT_HEX(chain(g, "card"), "bitmap", card.bitmap, whiskey_compass::kCardBitmap);
  // The lookup requires bitmap 0x5301 to be listed, and the comparison requires the window fact to
  // name it.
  FACT_HEX(bitmaps(g), "window bitmap", bitmap(g, 0x5301).id, whiskey_compass::kWindowBitmap);
  FACT_DEC(chain(g, "card"), "x host variable", card.axes[0].variable, whiskey_compass::kVariable);
  FACT_POINT(chain(g, "card"), "position", card.position, whiskey_compass::kCardPosition);
  FACT_DOUBLE(chain(g, "card"), "x minimum", card.axes[0].minimum, whiskey_compass::kCardRangeMinimum);
  FACT_DOUBLE(chain(g, "card"), "x maximum", card.axes[0].maximum, whiskey_compass::kCardRangeMaximum);
}

// names pairs with kIcons by index. Each icon is one button of square pictures with one click
// area.
TEST(PublishedFacts, ConsoleIcons) {
  const char* names[] = {"Icon Left Console", "Icon Right Console", "Icon Engine Console"};
  for (std::size_t i = 0; i < std::size(console_icons::kIcons); ++i) {
    const Gauge& g = gauge(names[i]);
    FACT_DEC(chain(g, "button"), "gauge table position", g.position, console_icons::kIcons[i].position);
    FACT_HEX(chain(g, "button"), "bitmap", g.element("button").bitmap, console_icons::kIcons[i].bitmap);
    // The button's size comes from the gauge's bitmap list, looked up by the element's own bitmap
    // id. Width and height must both equal kPictureSize.
    FACT_DEC(bitmaps(g), "button width", bitmap(g, g.element("button").bitmap).width, console_icons::kPictureSize);
    FACT_DEC(bitmaps(g), "button height", bitmap(g, g.element("button").bitmap).height, console_icons::kPictureSize);
    FACT_BOX(mouse(g, 1), g.mouse[1], console_icons::kClickArea);
    // Only the gauge's first action and the first window it toggles are checked. The icon's window
    // toggle must therefore come first.
    const Action& click = g.actions.front();
    FACT_DEC(handlers(g, click.handler), "panel window toggled", click.toggles.front(),
             console_icons::kIcons[i].window);
  }
}

// Checks both engines' ignition panels: the bitmaps, the two switch variables in the order looked
// up, the click areas, each switch transition and the starter.
TEST(PublishedFacts, IgnitionPanels) {
  const char* names[] = {"Engine0 Ignition", "Engine1 Ignition"};
  for (std::size_t e = 0; e < std::size(ignition::kEngines); ++e) {
    const Gauge& g = gauge(names[e]);
    FACT_DEC(chain(g, "strip"), "gauge table position", g.position, ignition::kEngines[e].position);
    FACT_HEX(chain(g, "strip"), "bitmap", g.element("strip").bitmap, ignition::kEngines[e].strip_bitmap);
    FACT_HEX(chain(g, "switches"), "bitmap", g.element("switches").bitmap, ignition::kEngines[e].switches_bitmap);
    // Both switch elements share kPictures across engines.
    FACT_DEC(chain(g, "switches"), "pictures", g.element("switches").pictures, ignition::kPictures);
    // looked_up keeps the order the variables are read in. Index 0 must be the first switch and
    // index 1 the second.
    FACT_DEC(fmt::format("{}, host variables read", g.name), "first switch", g.looked_up[0],
             ignition::kEngines[e].first_variable);
    FACT_DEC(fmt::format("{}, host variables read", g.name), "second switch", g.looked_up[1],
             ignition::kEngines[e].second_variable);
    // The three click areas are the same facts for both engines. Only the events differ, checked
    // below.
    FACT_BOX(mouse(g, 1), g.mouse[1], ignition::kFirstArea);
    FACT_BOX(mouse(g, 2), g.mouse[2], ignition::kSecondArea);
    FACT_BOX(mouse(g, 3), g.mouse[3], ignition::kStarterArea);
    // Each switch's transitions: the key event for the state before the click.
    const std::string prefix = "ignition" + std::to_string(e);
    // Each handler is paired with its switch's transition list. Wrapping both arrays in spans
    // gives them one type, so they fit in one initializer list.
    for (const auto& [handler, transitions] :
         {std::pair{prefix + "_first_mouse", std::span<const ignition::Transition>(ignition::kFirstSwitch)},
          std::pair{prefix + "_second_mouse", std::span<const ignition::Transition>(ignition::kSecondSwitch)}}) {
      for (const ignition::Transition& t : transitions) {
        // before packs both switches into two bits, with bit 0 for the first and bit 1 for the
        // second. For example, before = 2 gives {0.0, 1.0}, the action recorded with the first
        // switch off and the second on.
        const Action& a = action_at(g, handler, {(t.before & 1) ? 1.0 : 0.0, (t.before & 2) ? 1.0 : 0.0});
        // t.sends picks the event from this engine's set. The same transition tables therefore
        // serve both engines with each engine's own events.
        FACT_HEX(handlers(g, handler), fmt::format("key event from state {}", t.before), event_of(a),
                 ignition::kEngines[e].events[t.sends]);
      }
    }
    // The starter has one action per engine, found by handler name without a state.
    FACT_HEX(handlers(g, prefix + "_starter_mouse"), "key event", event_of(g.action(prefix + "_starter_mouse")),
             ignition::kEngines[e].events.starter);
  }
}

// Checks the panel and lamp, then four switches, each with its bitmap, size, mouse row and key
// event.
TEST(PublishedFacts, Autopilot) {
  const Gauge& g = gauge("Autopilot");
  FACT_DEC(chain(g, "panel"), "gauge table position", g.position, autopilot::kPosition);
  FACT_HEX(chain(g, "panel"), "bitmap", g.element("panel").bitmap, autopilot::kPanelBitmap);
  const Element& lamp = g.element("lamp");
  FACT_HEX(chain(g, "lamp"), "bitmap", lamp.bitmap, autopilot::kLampBitmap);
  FACT_POINT(chain(g, "lamp"), "position", lamp.position, autopilot::kLampPosition);
  FACT_DEC(chain(g, "lamp"), "host variable", lamp.axes[0].variable, autopilot::kLampVariable);
  FACT_DEC(chain(g, "lamp"), "pictures", lamp.pictures, autopilot::kPictures);
  // Lamp width and height both come from the bitmap list and must equal one square size.
  FACT_DEC(bitmaps(g), "lamp width", bitmap(g, lamp.bitmap).width, autopilot::kLampSize);
  FACT_DEC(bitmaps(g), "lamp height", bitmap(g, lamp.bitmap).height, autopilot::kLampSize);
  // Handler names in kSwitches order. Index s pairs a switch with its handler here and with mouse
  // row s + 1 below.
  const char* handler_names[] = {"autopilot_upper_right_mouse", "autopilot_upper_left_mouse",
                                 "autopilot_lower_left_mouse", "autopilot_lower_right_mouse"};
  for (std::size_t s = 0; s < std::size(autopilot::kSwitches); ++s) {
    // Each switch element is looked up by the name its fact carries. Renaming either side makes
    // g.element fail to find it.
    const Element& e = g.element(autopilot::kSwitches[s].name);
    FACT_HEX(chain(g, autopilot::kSwitches[s].name), "bitmap", e.bitmap, autopilot::kSwitches[s].bitmap);
    FACT_POINT(chain(g, autopilot::kSwitches[s].name), "position", e.position, autopilot::kSwitches[s].position);
    FACT_DEC(chain(g, autopilot::kSwitches[s].name), "host variable", e.axes[0].variable,
             autopilot::kSwitches[s].variable);
    FACT_DEC(chain(g, autopilot::kSwitches[s].name), "pictures", e.pictures, autopilot::kPictures);
    FACT_DEC(bitmaps(g), "switch width", bitmap(g, e.bitmap).width, autopilot::kSwitchSize);
    FACT_DEC(bitmaps(g), "switch height", bitmap(g, e.bitmap).height, autopilot::kSwitchSize);
    // The click area is the switch's square.
    const MouseRow& row = g.mouse[s + 1];
    // Switch s's click area is mouse row s + 1, so switch 0 uses row 1. Its box must start at the
    // switch's position and span kSwitchSize each way.
    FACT_DEC(mouse(g, s + 1), "box x", row.x, autopilot::kSwitches[s].position.x);
    FACT_DEC(mouse(g, s + 1), "box y", row.y, autopilot::kSwitches[s].position.y);
    FACT_DEC(mouse(g, s + 1), "box width", row.width, autopilot::kSwitchSize);
    FACT_DEC(mouse(g, s + 1), "box height", row.height, autopilot::kSwitchSize);
    // g.action finds the handler by name, and only its first sent key event is compared.
    FACT_HEX(handlers(g, handler_names[s]), "key event", event_of(g.action(handler_names[s])),
             autopilot::kSwitches[s].event);
  }
}

// Two warning lamps. Position and bitmaps are checked per lamp, while the help id, variable and
// picture count are shared.
TEST(PublishedFacts, FuelWarnings) {
  const char* names[] = {"Fuel Warning - Left", "Fuel Warning - Right"};
  for (std::size_t l = 0; l < std::size(fuel_warnings::kLamps); ++l) {
    const Gauge& g = gauge(names[l]);
    FACT_DEC(chain(g, "lamp"), "gauge table position", g.position, fuel_warnings::kLamps[l].position);
    FACT_HEX(mouse(g, 0), "help id", g.help_id(), fuel_warnings::kHelpId);
    FACT_HEX(chain(g, "lamp"), "bitmap", g.element("lamp").bitmap, fuel_warnings::kLamps[l].background_bitmap);
    FACT_HEX(chain(g, "light"), "bitmap", g.element("light").bitmap, fuel_warnings::kLamps[l].lamp_bitmap);
    FACT_DEC(chain(g, "light"), "host variable", g.element("light").axes[0].variable, fuel_warnings::kWarningVariable);
    FACT_DEC(chain(g, "light"), "pictures", g.element("light").pictures, fuel_warnings::kPictures);
  }
}

// Checks the panel, the switch and two lamps, their sizes, the three click areas, and the release
// sent by the push buttons.
TEST(PublishedFacts, BombingControls) {
  const Gauge& g = gauge("Bombing Controls");
  FACT_DEC(chain(g, "panel"), "gauge table position", g.position, bombing::kPosition);
  FACT_HEX(chain(g, "panel"), "bitmap", g.element("panel").bitmap, bombing::kPanelBitmap);
  const Element& lever = g.element("switch");
  const Element& red = g.element("red lamp");
  const Element& green = g.element("green lamp");
  FACT_HEX(chain(g, "switch"), "bitmap", lever.bitmap, bombing::kSwitchBitmap);
  FACT_HEX(chain(g, "red lamp"), "bitmap", red.bitmap, bombing::kRedLampBitmap);
  FACT_HEX(chain(g, "green lamp"), "bitmap", green.bitmap, bombing::kGreenLampBitmap);
  FACT_POINT(chain(g, "switch"), "position", lever.position, bombing::kSwitchPosition);
  FACT_POINT(chain(g, "red lamp"), "position", red.position, bombing::kRedLampPosition);
  FACT_POINT(chain(g, "green lamp"), "position", green.position, bombing::kGreenLampPosition);
  // The switch and both lamps share one picture count.
  FACT_DEC(chain(g, "switch"), "pictures", lever.pictures, bombing::kPictures);
  FACT_DEC(chain(g, "red lamp"), "pictures", red.pictures, bombing::kPictures);
  FACT_DEC(chain(g, "green lamp"), "pictures", green.pictures, bombing::kPictures);
  FACT_DEC(bitmaps(g), "switch width", bitmap(g, lever.bitmap).width, bombing::kSwitchSize);
  FACT_DEC(bitmaps(g), "switch height", bitmap(g, lever.bitmap).height, bombing::kSwitchSize);
  // One loop covers both lamps. The message names each lamp by its element name.
  for (const Element* lamp : {&red, &green}) {
    FACT_DEC(bitmaps(g), lamp->name + " width", bitmap(g, lamp->bitmap).width, bombing::kLampSize);
    FACT_DEC(bitmaps(g), lamp->name + " height", bitmap(g, lamp->bitmap).height, bombing::kLampSize);
  }
  // Both lamps read kBayVariable, the same variable the push buttons read first below.
  FACT_DEC(chain(g, "red lamp"), "host variable", g.element("red lamp").axes[0].variable, bombing::kBayVariable);
  FACT_DEC(chain(g, "green lamp"), "host variable", g.element("green lamp").axes[0].variable, bombing::kBayVariable);
  // looked_up[0] is the first variable the gauge reads, which must be the bay variable for the
  // push buttons.
  FACT_DEC(fmt::format("{}, host variables read", g.name), "push buttons", g.looked_up[0], bombing::kBayVariable);
  FACT_BOX(mouse(g, 1), g.mouse[1], bombing::kSwitchArea);
  FACT_BOX(mouse(g, 2), g.mouse[2], bombing::kUpperButtonArea);
  FACT_BOX(mouse(g, 3), g.mouse[3], bombing::kLowerButtonArea);
  FACT_HEX(handlers(g, "bombing_switch_mouse"), "key event", event_of(g.action("bombing_switch_mouse")),
           bombing::kSwitchEvent);
  // The release action is the one recorded with the variable at 16383. The check after next
  // requires that value to equal bombing::kFull bit for bit.
  const Action& release = action_at(g, "bombing_button_mouse", {16383.0});
  FACT_HEX(handlers(g, "bombing_button_mouse"), "key event", event_of(release), bombing::kReleaseEvent);
  FACT_DOUBLE(handlers(g, "bombing_button_mouse"), "host variable 326 at which it sends", release.before[0].value,
              bombing::kFull);
}

// One handle element and one click area, whose handler's first key event must be the eject event.
TEST(PublishedFacts, EjectionSeatHandle) {
  const Gauge& g = gauge("Ejection Seat Handle");
  FACT_DEC(chain(g, "handle"), "gauge table position", g.position, ejection_handle::kPosition);
  FACT_HEX(chain(g, "handle"), "bitmap", g.element("handle").bitmap, ejection_handle::kHandleBitmap);
  FACT_BOX(mouse(g, 1), g.mouse[1], ejection_handle::kClickArea);
  FACT_HEX(handlers(g, "ejection_handle_mouse"), "key event", event_of(g.action("ejection_handle_mouse")),
           ejection_handle::kEjectEvent);
}

// The lever pairs, first to third from the left, by their help ids.
int pair_of(std::uint32_t help_id) { return help_id == 0xA50A ? 1 : help_id == 0xA509 ? 2 : help_id == 0xA50B ? 3 : 0; }

// Checks the quadrant's background and knob scales, then each lever's knob, its column of mouse
// rows, and the value sent at each height.
TEST(PublishedFacts, EngineControls) {
  const Gauge& g = gauge("Engine Controls");
  FACT_HEX(chain(g, "background"), "bitmap", g.element("background").bitmap, quadrant::kBackgroundBitmap);
  // The background's height and each lever's mouse row height below are both compared with
  // kColumnHeight.
  FACT_DEC(bitmaps(g), "background height", bitmap(g, quadrant::kBackgroundBitmap).height, quadrant::kColumnHeight);
  // Knobs 1 and 2 are checked against the tall and short scale facts. The loop checks every knob
  // again against its own lever's scale, so the two sets of facts must agree.
  FACT_DOUBLE(chain(g, "knob 1"), "y scale", g.element("knob 1").axes[1].scale, quadrant::kTallKnobScale);
  FACT_DOUBLE(chain(g, "knob 2"), "y scale", g.element("knob 2").axes[1].scale, quadrant::kShortKnobScale);
  // The levers in child-list order; each has its nested group: a parent, its
  // child, the end of the group.
  for (std::size_t l = 0; l < std::size(quadrant::kLevers); ++l) {
    // Knob names count from 1 while l counts from 0, so lever 0's knob is "knob 1".
    const std::string knob = fmt::format("knob {}", l + 1);
    const Element& e = g.element(knob);
    // Lever l's group starts at mouse row 1 + 3l, so lever 0 is at row 1, lever 1 at row 4 and
    // lever 2 at row 7. group + 1 is the group's child row, whose actions are checked below.
    const std::size_t group = 1 + 3 * l;
    FACT_HEX(chain(g, knob), "bitmap", e.bitmap, quadrant::kLevers[l].knob_bitmap);
    FACT_POINT(chain(g, knob), "position", e.position, quadrant::kLevers[l].knob);
    FACT_DOUBLE(chain(g, knob), "y scale", e.axes[1].scale, quadrant::kLevers[l].scale);
    FACT_DEC(chain(g, knob), "y host variable", e.axes[1].variable, quadrant::kLevers[l].variable);
    FACT_DEC(mouse(g, group), "box x", g.mouse[group].x, quadrant::kLevers[l].column_x);
    FACT_DEC(mouse(g, group), "box width", g.mouse[group].width, quadrant::kLevers[l].column_width);
    FACT_DEC(mouse(g, group), "box height", g.mouse[group].height, quadrant::kColumnHeight);
    FACT_HEX(mouse(g, group), "help id", g.mouse[group].help_id, quadrant::kLevers[l].help_id);
    // pair_of gives 1 to 3 for the three known help ids and 0 for any other. An unknown help id
    // therefore fails unless the fact's pair is 0.
    FACT_DEC(mouse(g, group), "lever pair", pair_of(g.mouse[group].help_id), quadrant::kLevers[l].pair);
    // What a click or drag at each height sends.
    for (const Action& a : g.actions) {
      // Only the actions recorded on this lever's child row count, one per height sampled.
      if (a.row != group + 1) continue;
      // *a.y reads the recorded click height, so every action on a child row must carry one.
      const std::string where = fmt::format("{}, lever at mouse row {}, height {}", g.name, a.row, *a.y);
      FACT_HEX(where, "key event", a.sends.front().id, quadrant::kLevers[l].event);
      // lever_value maps a height in the column to the value a click there sends. value_or(-1)
      // turns a height it rejects into -1, and that is then compared like any other value.
      FACT_DEC(where, "lever value", a.sends.front().value,
               quadrant::lever_value(quadrant::kColumnHeight, *a.y).value_or(-1));
    }
  }
  // Reads the first value sent by the gauge's first action and requires it to be kLeverMaximum.
  FACT_DEC(fmt::format("{}, lever at the top", g.name), "lever value", g.actions.front().sends.front().value,
           quadrant::kLeverMaximum);
}

// Every host variable the gauges read, and how panelhost's stand-in codes it.
TEST(PublishedFacts, HostVariableCoding) {
  // Every host variable the gauges read must appear in the catalogue. A missing one is reported
  // and skipped, because info holds nothing to compare.
  for (const HostVariable& v : host_variables()) {
    const std::string where = fmt::format("Host variables read, {}", v.id);
    const auto info = panelhost::sim::find_variable(v.id);
    if (!info) {
      ADD_FAILURE() << where << ": not in panelhost's variable catalogue";
      continue;
    }
    // Both sides are turned into words, so a failure reads "integer" or "64-bit float" rather than
    // true or false.
    expect_text(where, "coding", v.integer_coded ? "integer" : "64-bit float",
                info->integer_coded ? "integer" : "64-bit float", Source("facts (variable catalogue)"));
  }
}

// --- Files under resources/ ---------------------------------------------------

// resources/, or where the regeneration of the artwork wrote its files
// before they replace the committed ones.
std::string resources_dir() {
  // A non-empty environment value wins. An unset or empty one falls back to the compiled-in path.
  if (const char* dir = std::getenv("PUBLISHED_RESOURCES_DIR"); dir && *dir) return dir;
  return PUBLISHED_RESOURCES_DIR;
}

// An unreadable file is reported but yields no lines. The callers then go on and report each entry
// they expected as missing too.
std::vector<std::string> lines_of(const std::string& path) {
  std::ifstream in(path);
  if (!in) ADD_FAILURE() << "cannot read " << path;
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Consecutive separators give empty fields, but a trailing separator adds none, because getline
// stops at the end of input. For example, "a,,b" gives three parts, while "a,b," gives two.
std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, separator);) parts.push_back(part);
  return parts;
}

// The manifest the module builds take their bitmaps from: every published
// bitmap with its size and depth, and nothing else.
TEST(PublishedFacts, BitmapManifest) {
  // Reads columns 0 (module), 1 (bitmap id), 3 (width), 4 (height) and 5 (bits per pixel). Column
  // 2 is never read.
  const std::string path = resources_dir() + "/bitmaps.csv";
  std::map<std::pair<std::string, std::uint32_t>, std::vector<std::string>> manifest;
  for (const std::string& line : lines_of(path)) {
    const auto fields = split(line, ',');
    // Lines without exactly six fields are skipped, as is the header, whose first field is
    // "module". A later line with the same module and id replaces an earlier one.
    if (fields.size() != 6 || fields[0] == "module") continue;
    // stoul reads the id in decimal here, while messages print ids through hex().
    manifest[{fields[0], static_cast<std::uint32_t>(std::stoul(fields[1]))}] = fields;
  }
  // Collects every module and id pair the gauges list, for the reverse check after the loop.
  std::set<std::pair<std::string, std::uint32_t>> published_ids;
  for (const Gauge& g : gauges()) {
    for (const Bitmap& b : g.bitmaps) {
      published_ids.insert({g.module, b.id});
      const std::string where = fmt::format("{}, bitmaps, {}", g.name, hex(b.id));
      const auto found = manifest.find({g.module, b.id});
      if (found == manifest.end()) {
        ADD_FAILURE() << where << ": not in " << path;
        continue;
      }
      const Source source("facts (" + path + ")");
      // stol reads the manifest's width, height and depth as decimal text, and each must equal the
      // gauge's bitmap.
      expect_number(where, "width", Style::decimal, b.width, std::stol(found->second[3]), source);
      expect_number(where, "height", Style::decimal, b.height, std::stol(found->second[4]), source);
      expect_number(where, "bits per pixel", Style::decimal, b.bits, std::stol(found->second[5]), source);
    }
  }
  // The reverse direction: any manifest entry no gauge lists is reported, so the manifest may hold
  // nothing but published bitmaps.
  for (const auto& [key, fields] : manifest)
    if (!published_ids.contains(key))
      ADD_FAILURE() << key.first << " bitmap " << hex(key.second) << " of " << path << " is no published bitmap";
}

// The version blocks the module builds carry.
TEST(PublishedFacts, VersionBlocks) {
  // One file per module, named after the module with a .version suffix in the resources directory.
  for (const Module& m : modules()) {
    const std::string path = resources_dir() + "/" + m.name + ".version";
    std::map<std::string, std::string> block;
    // Splits at the first '=', so a value may itself contain '=': "KEY=a=b" gives key KEY and
    // value "a=b". Lines starting with '#' and lines without '=' are ignored, and keys are not
    // trimmed.
    for (const std::string& line : lines_of(path))
      if (const auto at = line.find('='); at != std::string::npos && !line.starts_with('#'))
        block[line.substr(0, at)] = line.substr(at + 1);
    const std::string where = fmt::format("{}, version resource", m.name);
    const Source source("facts (" + path + ")");
    // Joins the numbers with commas and no spaces, so {1, 2, 3} becomes "1,2,3". The file must
    // write its versions the same way.
    const auto numbers = [](const std::vector<std::uint32_t>& v) { return fmt::format("{}", fmt::join(v, ",")); };
    // block[...] inserts an empty entry for a missing key, so a missing line reads as empty text
    // rather than throwing.
    expect_text(where, "file version", numbers(m.file_version), block["FILEVERSION"], source);
    expect_text(where, "product version", numbers(m.product_version), block["PRODUCTVERSION"], source);
    // Each version string is looked up by its own key, so every key the module states must be
    // present in the file.
    for (const VersionString& s : m.strings) expect_text(where, s.key, s.value, block[s.key], source);
  }
}

}  // namespace
}  // namespace published
