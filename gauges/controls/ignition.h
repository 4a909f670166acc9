// "Engine0 Ignition" and "Engine1 Ignition": one panel per engine, built
// alike. The facts that their records, their artwork, panelhost and the tests
// share: the table of what differs between the engines, and the transition
// tables of the two switches, which both engines step through.
#pragma once

#include <cstddef>

#include "gauges/click_step.h"
#include "frame/gauge_facts.h"
#include "gauges/velmar_tavrin.h"

namespace velmar_tavrin::ignition {

// The ignition state: bit 0 the first switch on, bit 1 the second.
inline constexpr std::uint32_t kBothOff = 0;
inline constexpr std::uint32_t kFirstOn = 1;
inline constexpr std::uint32_t kSecondOn = 2;
inline constexpr std::uint32_t kBothOn = 3;
inline constexpr std::uint32_t kInitialState = kBothOff;
inline constexpr std::uint32_t kPictures = 4;  // picture n shows state n

// A switch is on when its variable holds exactly 1.0.
inline constexpr double kSwitchOn = 1.0;

// The four switch key events of an engine, by what each asks.
enum class Ask { all_off, first, second, all_on };

struct Events {
  std::uint32_t all_off;  // sent whenever a click leaves both switches off
  std::uint32_t first;    // the first switch alone changes, to or from "both on"
  std::uint32_t second;   // the second switch alone changes, likewise
  std::uint32_t all_on;   // sent whenever a click leaves both switches on
  std::uint32_t starter;

  constexpr std::uint32_t operator[](Ask ask) const {
    switch (ask) {
      case Ask::all_off: return all_off;
      case Ask::first: return first;
      case Ask::second: return second;
      case Ask::all_on: return all_on;
    }
    return 0;
  }
};

// What differs between the two engines.
struct Engine {
  Position position;
  std::uint32_t first_variable;
  std::uint32_t second_variable;
  std::uint32_t strip_bitmap;
  std::uint32_t switches_bitmap;  // kPictures pictures from here
  Events events;
};

inline constexpr Engine kEngines[] = {
    {kEngine0Ignition, hostvar::engine0_ignition1, hostvar::engine0_ignition2, 0x5700, 0x5800,
     // all off                        first                              second                              all on                          starter
     {keyevent::engine0_ignition_off, keyevent::engine0_ignition_first, keyevent::engine0_ignition_second, keyevent::engine0_ignition_both, keyevent::engine0_starter}},
    {kEngine1Ignition, hostvar::engine1_ignition1, hostvar::engine1_ignition2, 0x5900, 0x5A00,
     {keyevent::engine1_ignition_off, keyevent::engine1_ignition_first, keyevent::engine1_ignition_second, keyevent::engine1_ignition_both, keyevent::engine1_starter}},
};
inline constexpr std::size_t kEngineCount = std::size(kEngines);

// One click on a switch: the state it finds, the event it asks for, the state
// it leaves (click_step.h).
using Transition = ClickTransition<Ask>;

// The first switch toggles bit 0.
//                                            before     sends          after
inline constexpr Transition kFirstSwitch[] = {{kBothOff,  Ask::first,    kFirstOn},
                                              {kFirstOn,  Ask::all_off,  kBothOff},
                                              {kSecondOn, Ask::all_on,   kBothOn},
                                              {kBothOn,   Ask::first,    kSecondOn}};

// The second switch toggles bit 1.
inline constexpr Transition kSecondSwitch[] = {{kBothOff,  Ask::second,   kSecondOn},
                                               {kFirstOn,  Ask::all_on,   kBothOn},
                                               {kSecondOn, Ask::all_off,  kBothOff},
                                               {kBothOn,   Ask::second,   kFirstOn}};

// Click areas (gauge pixels), the same on both panels. The strips between and
// after them answer nothing.
using ClickArea = frame::Box;
//                                               x    y  w   h
inline constexpr ClickArea kFirstArea   =       {0,   0, 64, 64};
inline constexpr ClickArea kSecondArea  =       {70,  0, 64, 64};
inline constexpr ClickArea kStarterArea =       {140, 0, 64, 64};

}  // namespace velmar_tavrin::ignition
