// "Fuel Tank Switch": the facts that its records, its artwork, panelhost and
// the tests share.
#pragma once

#include "frame/gauge_facts.h"
#include "gauges/velmar_tavrin.h"

namespace velmar_tavrin::fuel_tank_switch {

inline constexpr Position kPosition = kFuelTankSwitch;
inline constexpr std::uint32_t kHelpId = 0xAB2D;

inline constexpr std::uint32_t kDialBitmap = 0x1400;
inline constexpr std::uint32_t kKnobBitmap = 0x1500;  // four pictures, from this id on
inline constexpr std::uint32_t kKnobPictures = 4;

// The host's tank selection, integer-coded.
inline constexpr std::uint32_t kSelectionVariable = hostvar::fuel_tank_selection;

// The host's selection codes, and the knob picture each shows. Codes the dial
// has no mark for show both tanks.
struct Selection {
  std::uint32_t code;       // the tank selection variable's value
  std::uint32_t picture;    // knob picture number
  std::uint32_t event;      // the key event that asks for it
  const char* name;
};

//                                        code  picture  key event                          name
inline constexpr Selection kOff   =      {0,    3,       keyevent::fuel_selector_off,       "off"};
inline constexpr Selection kBoth  =      {1,    0,       keyevent::fuel_selector_all,       "both tanks"};
inline constexpr Selection kLeft  =      {2,    1,       keyevent::fuel_selector_left,      "left tank"};
inline constexpr Selection kRight =      {3,    2,       keyevent::fuel_selector_right,     "right tank"};
inline constexpr Selection kSelections[] = {kOff, kBoth, kLeft, kRight};

inline constexpr std::uint32_t kUnmarkedPicture = kBoth.picture;

// Click areas (gauge pixels), one beside each mark, and what each asks for.
struct ClickArea {
  std::int32_t x, y, width, height;
  Selection selection;
};
//                                            x   y   w   h    asks for
inline constexpr ClickArea kTopArea    =     {56, 8,  16, 32,  kBoth};
inline constexpr ClickArea kLeftArea   =     {8,  56, 32, 16,  kLeft};
inline constexpr ClickArea kRightArea  =     {88, 56, 32, 16,  kRight};
inline constexpr ClickArea kBottomArea =     {56, 88, 16, 32,  kOff};

}  // namespace velmar_tavrin::fuel_tank_switch
