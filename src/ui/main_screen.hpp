// The main screen's template and the places on it that other views aim at.
#pragma once

#include "core/game_control.hpp"

namespace quorvel {

// The coin and diamond counters' icons on the top bar; flying rewards land on them.
inline constexpr Vec2 kCoinIconPos{31.0f, 619.0f};
inline constexpr Vec2 kDiamondIconPos{207.0f, 619.0f};

// Builds the main screen under `parent` and returns the widgets the controller fills.
MainScreenRefs BuildMainScreen(Scene& scene, NodeHandle parent);

}  // namespace quorvel
