// The game scenes the frame benchmarks draw: the main screen at stage 20, or a fight there with its
// enemy in and the guide shown.
#pragma once

#include <string>

#include "battle/fight_control.hpp"
#include "core/save_edit.hpp"
#include "hosts/headless/headless_game.hpp"

namespace quorvel {

inline void LaunchBenchScene(HeadlessGame& host, bool fight) {
  std::string error;
  SetSavedField(host.store(), host.settings, "nowStage", -1, "20", error);
  host.Launch();
  if (fight) {
    host.game().battle().ClickToShowFightView();
    host.Frames(30);
  }
}

}  // namespace quorvel
