// Needle calibration: the angle for a value, from the calibration tables of
// the cockpit's needles (their points and values read from the gauges'
// facts, as the gauges carry them).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "host/render/calibration.h"
#include "frame/element_rows.h"
#include "gauges/engine/fuel.h"
#include "gauges/engine/manifold_pressure.h"
#include "gauges/engine/tachometers.h"
#include "gauges/flight/airspeed.h"
#include "gauges/flight/altimeters.h"
#include "gauges/flight/clock.h"
#include "gauges/flight/radio_compass.h"
#include "gauges/flight/turn_coordinator.h"
#include "gauges/flight/vertical_speed.h"

namespace panelhost::render {
namespace {

struct Table {
  std::string name;
  PIXPOINT pivot;
  std::vector<NONLINEARITY> rows;
};

// A gauge's calibration rows from its facts, as its needle record holds them.
template <std::size_t N>
Table table(std::string name, PIXPOINT pivot, const frame::CalibrationRow (&rows)[N]) {
  const auto records = frame::nonlinearity(rows);
  return {std::move(name), pivot, {records.begin(), records.end()}};
}

const std::vector<Table>& cockpit_tables() {
  namespace vt = velmar_tavrin;
  static const std::vector<Table> tables = {
      table("fuel left", vt::fuel::kPivot, vt::fuel::kLeftRows),
      table("fuel right (largest value first)", vt::fuel::kPivot, vt::fuel::kRightRows),
      table("airspeed (over the top)", vt::airspeed::kPivot, vt::airspeed::kRows),
      table("vertical speed", vt::vertical_speed::kPivot, vt::vertical_speed::kRows),
      table("turn ball (largest value first)", vt::turn_coordinator::kBallPivot, vt::turn_coordinator::kBallRows),
      table("turn pointer", vt::turn_coordinator::kPointerPivot, vt::turn_coordinator::kPointerRows),
      table("altimeter km", vt::altimeter_km::kPivot, vt::altimeter_km::kNeedleRows),
      table("clock long hand (full turn)", vt::clock::kPivot, vt::clock::kLongHandRows),
      table("clock short hand (double turn)", vt::clock::kPivot, vt::clock::kShortHandRows),
      table("radio compass (largest value first)", vt::radio_compass::kPivot, vt::radio_compass::kRoseRows),
      table("tachometer (over the top)", vt::tachometers::kPivot, vt::tachometers::kRows),
      table("manifold pressure (over the top)", vt::manifold_pressure::kPivot, vt::manifold_pressure::kRows),
  };
  return tables;
}

double turn_between(double a, double b) {
  const double d = std::fmod(std::abs(a - b), 360.0);
  return std::min(d, 360.0 - d);
}

TEST(Calibration, DirectionsAreClockwiseFromStraightUp) {
  struct Case {
    PIXPOINT point;
    double degrees;
  } cases[] = {
      {{10, 0}, 0.0}, {{20, 10}, 90.0}, {{10, 20}, 180.0}, {{0, 10}, 270.0}, {{20, 0}, 45.0}, {{0, 0}, 315.0},
      {{10, 10}, 0.0},  // the pivot itself: no direction, counts as up
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(direction_degrees({10, 10}, c.point), c.degrees) << c.point.x << "," << c.point.y;
}

TEST(Calibration, ClockwiseTurnIsFromZeroToUnderAFullTurn) {
  EXPECT_DOUBLE_EQ(clockwise_turn(350.0, 10.0), 20.0);
  EXPECT_DOUBLE_EQ(clockwise_turn(10.0, 350.0), 340.0);
  EXPECT_DOUBLE_EQ(clockwise_turn(90.0, 90.0), 0.0);
  EXPECT_DOUBLE_EQ(clockwise_turn(0.0, 359.9999), 359.9999);
}

// Every row of every table shows its own point's direction.
TEST(Calibration, EveryRowLandsOnItsPoint) {
  for (const Table& table : cockpit_tables()) {
    const NeedleCalibration calibration(table.pivot, table.rows);
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
      const auto angle = calibration.angle(table.rows[i].value);
      ASSERT_TRUE(angle) << table.name;
      const double expected = direction_degrees(table.pivot, table.rows[i].point);
      EXPECT_LE(turn_between(*angle, expected), 0.5) << table.name << " row " << i << ": " << *angle;
    }
  }
}

// Angles only grow along the table, each step less than a full turn.
TEST(Calibration, AnglesAccumulateClockwiseInTableOrder) {
  for (const Table& table : cockpit_tables()) {
    const NeedleCalibration calibration(table.pivot, table.rows);
    const auto& rows = calibration.rows();
    for (std::size_t i = 1; i < rows.size(); ++i) {
      EXPECT_GE(rows[i].angle, rows[i - 1].angle) << table.name << " row " << i;
      EXPECT_LT(rows[i].angle - rows[i - 1].angle, 360.0) << table.name << " row " << i;
    }
  }
}

// Where the scales end up, in accumulated degrees.
TEST(Calibration, ScalesRunAsTheirDialsShow) {
  struct Case {
    const char* table;
    double value;
    double angle;  // accumulated
  };
  const Case cases[] = {
      {"clock long hand (full turn)", 45.0, 270.0},
      {"clock short hand (double turn)", 12.0, 360.0},
      {"clock short hand (double turn)", 21.0, 630.0},
      {"radio compass (largest value first)", 0.0, 360.0},  // one turn from 359 down to 0
      {"radio compass (largest value first)", 180.0, 180.0},
      {"turn pointer", 0.0, 360.0},
  };
  for (const Case& c : cases) {
    for (const Table& table : cockpit_tables()) {
      if (table.name != c.table) continue;
      const auto angle = NeedleCalibration(table.pivot, table.rows).angle(c.value);
      ASSERT_TRUE(angle);
      EXPECT_NEAR(*angle, c.angle, 1e-9) << c.table << " at " << c.value;
    }
  }
  // Over the top: the last rows lie a turn and more past the first.
  const auto& airspeed = cockpit_tables()[2];
  const NeedleCalibration calibration(airspeed.pivot, airspeed.rows);
  EXPECT_GT(calibration.rows()[3].angle, 360.0);
  EXPECT_GT(calibration.rows()[4].angle, calibration.rows()[3].angle);
}

TEST(Calibration, ValuesBetweenRowsInterpolateByValue) {
  // Fuel right, stored from 264 down: half-way by value is half-way by angle.
  const Table& right = cockpit_tables()[1];
  const NeedleCalibration calibration(right.pivot, right.rows);
  const double top = calibration.rows()[0].angle;
  const double bottom = calibration.rows()[1].angle;
  EXPECT_LT(top, bottom);  // clockwise from the top (264) down the right side to 0
  EXPECT_DOUBLE_EQ(*calibration.angle(132.0), (top + bottom) / 2.0);
  EXPECT_DOUBLE_EQ(*calibration.angle(66.0), top + (bottom - top) * 0.75);
  // Its mid-scale points right, over the R half of the dial.
  EXPECT_NEAR(wrap_degrees(*calibration.angle(132.0)), 90.0, 1.0);
}

TEST(Calibration, ValuesBeyondTheEndsExtrapolateAlongTheEndSegments) {
  const Table& clock = cockpit_tables()[7];
  const NeedleCalibration hand(clock.pivot, clock.rows);
  EXPECT_DOUBLE_EQ(*hand.angle(60.0), 360.0);   // the last quarter, past the last row
  EXPECT_DOUBLE_EQ(*hand.angle(52.5), 315.0);
  EXPECT_DOUBLE_EQ(*hand.angle(-7.5), -45.0);  // before the first row
  const Table& km = cockpit_tables()[6];
  const NeedleCalibration altimeter(km.pivot, km.rows);
  const auto& rows = altimeter.rows();
  const double slope = (rows[2].angle - rows[1].angle) / 400.0;
  EXPECT_NEAR(*altimeter.angle(1300.0), rows[2].angle + 400.0 * slope, 1e-9);
  // The radio compass keeps turning past 359 and below 0.
  const Table& compass = cockpit_tables()[9];
  const NeedleCalibration rose(compass.pivot, compass.rows);
  EXPECT_NEAR(*rose.angle(-90.0), 450.0, 1e-9);
}

TEST(Calibration, NonFiniteValuesAndSmallTables) {
  const Table& left = cockpit_tables()[0];
  const NeedleCalibration calibration(left.pivot, left.rows);
  EXPECT_FALSE(calibration.angle(std::nan("")));
  EXPECT_TRUE(std::isinf(*calibration.angle(std::numeric_limits<double>::infinity())));
  EXPECT_TRUE(std::isinf(*calibration.angle(-std::numeric_limits<double>::infinity())));

  const std::vector<NONLINEARITY> one = {{{64, 0}, 5.0}};
  EXPECT_DOUBLE_EQ(*NeedleCalibration({64, 64}, one).angle(-1e9), 0.0);
  // A flat end segment stays flat out to infinity.
  const std::vector<NONLINEARITY> flat = {{{64, 0}, 0.0}, {{64, 0}, 10.0}};
  EXPECT_DOUBLE_EQ(*NeedleCalibration({64, 64}, flat).angle(std::numeric_limits<double>::infinity()), 0.0);
  // Two rows with one value: a step at that value, no division by zero.
  const std::vector<NONLINEARITY> step = {{{64, 0}, 0.0}, {{128, 64}, 0.0}, {{64, 128}, 10.0}};
  const NeedleCalibration stepped({64, 64}, step);
  EXPECT_DOUBLE_EQ(*stepped.angle(0.0), 90.0);
  EXPECT_DOUBLE_EQ(*stepped.angle(5.0), 135.0);
  EXPECT_DOUBLE_EQ(*stepped.angle(-10.0), 0.0);
  EXPECT_FALSE(NeedleCalibration().angle(1.0));
}

TEST(NeedleMotion, FirstUpdatePlacesLaterOnesTurnAtMostTheLimit) {
  struct Step {
    std::optional<double> target;
    double shown;
    bool changed;
  };
  const std::vector<Step> steps = {
      {std::nullopt, 0.0, false},  // nothing to show yet: not placed
      {200.0, 200.0, true},        // placed at once
      {20.0, 164.0, true},         // the way the scale runs, at most the limit
      {164.0, 164.0, false},
      {884.0, 884.0, true},        // two whole turns: taken at once, the picture unchanged
      {1234.0, 920.0, true},       // 350 degrees on: the scale's way (up), not the shorter one
      {std::nan(""), 920.0, false},  // a NaN holds the needle
      {std::numeric_limits<double>::infinity(), 920.0, false},
      {-100.0, 164.0, true},  // two turns back at once, then 36 of the 300 left
  };
  NeedleMotion motion(36);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Step& step = steps[i];
    EXPECT_EQ(motion.step(step.target), step.changed) << "step " << i;
    if (i > 0) {
      EXPECT_TRUE(motion.placed());
      EXPECT_DOUBLE_EQ(motion.angle(), step.shown) << "step " << i;
    } else {
      EXPECT_FALSE(motion.placed());
    }
  }
}

TEST(NeedleMotion, ANeedleWithoutAStopTurnsTheShorterWayRound) {
  struct Step {
    double target;
    double shown;
  };
  const std::vector<Step> steps = {
      {0.0, 0.0},      // the rose: 359 degrees of heading put north at 0
      {358.0, 358.0},  // heading 1: 2 degrees back, not 358 forward
      {0.0, 0.0},
      {180.0, 18.0},   // exactly half a turn: the scale's way
      {-150.0, 0.0},   // 168 back is shorter than 192 on
      {700.0, 342.0},  // 700 is 340, 20 back: 18 of them
      {0.0, 0.0},
  };
  NeedleMotion motion(18, true);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    motion.step(steps[i].target);
    EXPECT_DOUBLE_EQ(wrap_degrees(motion.angle()), wrap_degrees(steps[i].shown)) << "step " << i;
  }
  // The clock's short hand at 23:20 (700 degrees on its two-turn table)
  // passing midnight: 0 is 20 degrees on, so it turns forward.
  NeedleMotion hour(18, true);
  hour.step(700.0);
  hour.step(0.0);
  EXPECT_DOUBLE_EQ(wrap_degrees(hour.angle()), 358.0);
  hour.step(0.0);
  EXPECT_DOUBLE_EQ(hour.angle(), 0.0);
}

TEST(NeedleMotion, HugeTurnsCostOneStep) {
  for (const bool endless : {false, true}) {
    NeedleMotion motion(18, endless);
    motion.step(0.0);
    for (const double target : {1e300, -1e300, std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
                                1e15 + 0.5, 0.0}) {
      motion.step(target);
      EXPECT_TRUE(std::isfinite(motion.angle())) << target;
    }
    // Back from there within one turn's worth of updates.
    for (int i = 0; i < 20; ++i) motion.step(0.0);
    EXPECT_EQ(motion.angle(), 0.0);
  }
}

TEST(Calibration, OnlyTablesCoveringAWholeTurnHaveNoStop) {
  const PIXPOINT centre{64, 64};
  const NONLINEARITY rose[] = {{{64, 16}, 359.0}, {{110, 64}, 270.0}, {{64, 112}, 180.0}, {{16, 64}, 90.0},
                               {{64, 16}, 0.0}};
  const NONLINEARITY two_turns[] = {{{64, 16}, 0.0}, {{110, 64}, 3.0}, {{64, 112}, 6.0}, {{16, 64}, 9.0},
                                    {{64, 16}, 12.0}, {{110, 64}, 15.0}};
  const NONLINEARITY three_quarters[] = {{{64, 16}, 0.0}, {{110, 64}, 15.0}, {{64, 112}, 30.0}, {{16, 64}, 45.0}};
  const NONLINEARITY over_the_top[] = {{{64, 112}, 0.0}, {{16, 64}, 10.0}, {{65, 112}, 20.0}};
  EXPECT_TRUE(NeedleCalibration(centre, rose).endless());
  EXPECT_TRUE(NeedleCalibration(centre, two_turns).endless());
  EXPECT_FALSE(NeedleCalibration(centre, three_quarters).endless());
  EXPECT_FALSE(NeedleCalibration(centre, over_the_top).endless());  // 359 degrees: still a stop
  EXPECT_FALSE(NeedleCalibration().endless());
}

TEST(NeedleMotion, NoLimitMeansAtOnce) {
  for (const std::int32_t limit : {0, -5}) {
    NeedleMotion motion(limit);
    motion.step(10.0);
    motion.step(1000.0);
    EXPECT_DOUBLE_EQ(motion.angle(), 1000.0);
  }
  // A limit of three turns (the clock's) crosses a full turn in one update.
  NeedleMotion clock(1080);
  clock.step(0.0);
  clock.step(690.0);
  EXPECT_DOUBLE_EQ(clock.angle(), 690.0);
}

TEST(Calibration, WrapKeepsOneTurn) {
  EXPECT_DOUBLE_EQ(wrap_degrees(720.0), 0.0);
  EXPECT_DOUBLE_EQ(wrap_degrees(-90.0), 270.0);
  EXPECT_DOUBLE_EQ(wrap_degrees(-1e-20), 0.0);
  EXPECT_DOUBLE_EQ(wrap_degrees(359.5), 359.5);
}

}  // namespace
}  // namespace panelhost::render
