// The game's colours: one warm palette shared by every view.
#pragma once

#include "engine/math.hpp"

namespace quorvel::palette {

inline constexpr Color kScrim{20, 12, 8, 170};        // dims what lies under a modal view
inline constexpr Color kPanel{255, 244, 222, 255};    // cream panel
inline constexpr Color kPanelEdge{120, 72, 40, 255};  // outlines
inline constexpr Color kTitle{120, 56, 24, 255};
inline constexpr Color kBodyText{84, 52, 32, 255};
inline constexpr Color kAccentText{170, 52, 16, 255};
inline constexpr Color kButton{242, 140, 40, 255};  // primary button
inline constexpr Color kButtonMuted{196, 170, 140, 255};
inline constexpr Color kButtonText{255, 255, 255, 255};
inline constexpr Color kTextOutline{24, 12, 6, 255};  // around light text on a button or the field
// A button's label: light glyphs with the dark outline that keeps them readable on any button.
inline constexpr LabelColours kButtonLabel{kButtonText, kTextOutline};
inline constexpr Color kCounterText{255, 250, 235, 255};
inline constexpr Color kCounterBack{70, 36, 18, 120};  // translucent pill behind a counter
inline constexpr Color kToastText{255, 240, 160, 255};
inline constexpr Color kToastShadow{40, 20, 10, 255};
inline constexpr Color kToastPlate{40, 20, 10, 200};  // under a toast, whatever lies beneath
inline constexpr Color kSky{255, 214, 160, 255};
inline constexpr Color kCellPanel{246, 222, 184, 255};    // a cell of a grid (talents)
inline constexpr Color kSelectMarker{255, 196, 92, 255};  // the selected cell
inline constexpr Color kButtonGreen{88, 176, 72, 255};    // a button that plays a rewarded ad
inline constexpr Color kFightGround{92, 64, 44, 255};     // earth under the fight's scenery
inline constexpr Color kLockedRow{204, 188, 170, 255};    // a list row not yet available
inline constexpr Color kUntinted{255, 255, 255, 255};
inline constexpr Color kInvisible{0, 0, 0, 0};
inline constexpr Color kPerfectFlash{255, 236, 170, 150};  // over the field after a perfect hit
inline constexpr Color kCard{
    255, 255, 255,
    255};  // under a text in colours that need it         // a sprite in its own colours
inline constexpr Color kQualityBack{18, 11, 7, 255};    // dark pill under quality colours
inline constexpr Color kBadgeText{124, 222, 100, 255};  // a state on a dark pill ("in use")

}  // namespace quorvel::palette
