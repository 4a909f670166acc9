// "Did you mean": the nearest known names to one that was not found.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/nearest_names.h"
#include "host/number_text.h"

namespace panelhost {
namespace {

// The distance is an edit count of insertions, deletions and substitutions, with case ignored.
// "kitten" to "sitting" is k→s, e→i and an added g, which makes 3.
TEST(NearestNames, DistanceCountsEditsIgnoringCase) {
  const struct {
    const char* a;
    const char* b;
    std::size_t distance;
  } cases[] = {
      {"", "", 0},         {"abc", "", 3},          {"", "abc", 3},
      {"Fuel", "fuel", 0}, {"airsped", "airspeed", 1}, {"kitten", "sitting", 3},
      {"quadrnat", "quadrant", 2},  // a swap is two edits
  };
  // Each pair is checked both ways round, so the distance must not depend on argument order.
  for (const auto& c : cases) {
    EXPECT_EQ(name_distance(c.a, c.b), c.distance) << c.a << " / " << c.b;
    EXPECT_EQ(name_distance(c.b, c.a), c.distance) << c.b << " / " << c.a;
  }
}

// A name is offered only when the edits are at most a third of the longer name's length.
// "Pressure" is 4 edits from "Oil Pressure" (length 12, limit 4), so it is offered. It is 5 edits
// from "Fuel Pressure" (length 13, limit 4.33), so that one is not.
TEST(NearestNames, UpToThreeNearFirstAndOnlyThoseCloseEnough) {
  const std::vector<std::string> gauges = {"Fuel",          "Fuel Tank Switch", "Fuel Pressure", "Oil Pressure",
                                           "Engine0 Oil Pressure", "Airspeed Indicator", "Clock",     "Clock"};
  const struct {
    std::string name;
    std::vector<std::string> nearest;
  } cases[] = {
      {"Fuel Tank Swich", {"Fuel Tank Switch"}},
      {"fuel tank switch", {"Fuel Tank Switch"}},     // case alone
      {"Oil Presure", {"Oil Pressure"}},                // not the names that share a word
      {"Oil Pressur 0", {"Oil Pressure"}},
      {"Pressure", {"Oil Pressure"}},                  // a third of the name changed at most
      {"Clock 0", {"Clock"}},
      {"Fuell", {"Fuel"}},
      {"Clok", {"Clock"}},                             // a name twice is offered once
      {"Tachometer", {}},                              // nothing near
      {"", {}},
      {std::string(300, 'F'), {}},                     // too long to match
  };
  for (const auto& c : cases) EXPECT_EQ(nearest_names(c.name, gauges), c.nearest) << c.name;
  EXPECT_EQ(nearest_names("Oil Pressur 0", gauges, 1), std::vector<std::string>{"Oil Pressure"});
  const std::vector<std::string> many = {"Tachometer 0", "Tachometer 1", "Tachometer 2", "Tachometer 3"};
  // Nearest first, ties in order, at most three.
  EXPECT_EQ(nearest_names("Tachometer", many), (std::vector<std::string>{"Tachometer 0", "Tachometer 1", "Tachometer 2"}));
  // "frist pair" is 2 edits from "first pair" and 4 from "third pair". The nearer name comes first
  // even though the list holds it second.
  const std::vector<std::string> levers = {"engine 0 lever, third pair", "engine 0 lever, first pair"};
  EXPECT_EQ(nearest_names("engine 0 lever, frist pair", levers),
            (std::vector<std::string>{"engine 0 lever, first pair", "engine 0 lever, third pair"}));
}

// Names are quoted, and the last one is joined with "or". A control byte is written as an escape
// such as \x01. The hint adds a leading space and parentheses, and is empty when nothing is near.
TEST(NearestNames, TheHintReadsAsASentence) {
  const std::vector<std::string> none;
  const std::vector<std::string> one = {"airspeed"};
  const std::vector<std::string> two = {"a", "b"};
  const std::vector<std::string> three = {"a", "b", "c\x01"};
  EXPECT_EQ(did_you_mean(none), "");
  EXPECT_EQ(did_you_mean(one), "did you mean 'airspeed'?");
  EXPECT_EQ(did_you_mean(two), "did you mean 'a' or 'b'?");
  EXPECT_EQ(did_you_mean(three), "did you mean 'a', 'b' or 'c\\x01'?");
  EXPECT_EQ(nearest_hint("airsped", one), " (did you mean 'airspeed'?)");
  EXPECT_EQ(nearest_hint("altitude", one), "");
}

// Without a plural form given, an "s" is added for any count other than 1, zero included.
TEST(Counted, OneIsSingular) {
  EXPECT_EQ(counted(0, "gauge"), "0 gauges");
  EXPECT_EQ(counted(1, "gauge"), "1 gauge");
  EXPECT_EQ(counted(35, "gauge"), "35 gauges");
  EXPECT_EQ(counted(1, "key event"), "1 key event");
  EXPECT_EQ(counted(2, "child", "children"), "2 children");
}

}  // namespace
}  // namespace panelhost
