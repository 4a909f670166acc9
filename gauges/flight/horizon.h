// "Artificial Horizon": the facts that its records, its artwork, panelhost
// and the tests share.
#pragma once

#include "frame/gauge_facts.h"
#include "gauges/velmar_tavrin.h"

namespace velmar_tavrin::horizon {

inline constexpr Position kPosition = kArtificialHorizon;
inline constexpr std::uint32_t kHelpId = 0xAB0D;

// Bitmaps, in chain order. The sprite's window is its texture's id + 1.
inline constexpr std::uint32_t kBezelBitmap = 0x1C00;
inline constexpr std::uint32_t kTextureBitmap = 0x1D00;
inline constexpr std::uint32_t kWindowBitmap = kTextureBitmap + 1;
inline constexpr std::uint32_t kAircraftBitmap = 0x1E00;

// The picture moves up and down with the pitch and turns with the bank.
inline constexpr std::uint32_t kPitchVariable = hostvar::pitch;
inline constexpr std::uint32_t kBankVariable = hostvar::bank;

// Pitch limits, in the variable's units, before the host's scale.
inline constexpr double kPitchMinimum = -42.0;
inline constexpr double kPitchMaximum = 42.0;

// Sprite scales: the pitch moves the picture 0.7 per unit; the bank turns it
// with the sign reversed; nothing moves it sideways.
inline constexpr double kScaleX = 0.0;
inline constexpr double kPitchScale = 0.7;
inline constexpr double kBankScale = -1.0;
inline constexpr float kTextureScale = 1.0f;

// The texture's centre sits at the centre of the window.
inline constexpr PIXPOINT kSpritePivot{64, 64};

// The one failure the gauge answers: the bezel and the picture name it.
inline constexpr std::uint32_t kFailureKey = 8;
inline constexpr std::uint32_t kFailureAction = 0;

}  // namespace velmar_tavrin::horizon
