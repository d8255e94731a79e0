// The main screen's template and display helpers.
#pragma once

#include <string>

#include "core/game_control.hpp"

namespace quorvel {

// Builds the main screen under `parent` and returns the widgets the controller fills.
MainScreenRefs BuildMainScreen(Scene& scene, NodeHandle parent);

}  // namespace quorvel
