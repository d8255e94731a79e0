// The main screen's controller: its button texts, toasts, the waiting indicator, the punishment
// view with its erase of the save, the coin and diamond counters and the hero's idle axe swing.
#pragma once

#include <cstdint>
#include <string>

#include "core/game_parts.hpp"
#include "engine/scene.hpp"

namespace quorvel {

class CheatPunish;

class Screen final : public GamePart {
 public:
  using GamePart::GamePart;

  void InitUITextLanguage();
  void ShowMsg(const std::string& s);
  void ShowHoldingOnView();
  void DeleteHoldingOnView();
  // The counters show the ledger as it stands.
  void UpdateCoinNumShow();
  void UpdateDiamondNumShow();
  // The hero's idle swing on the main screen, a step of `dt`.
  void MainAxeAnimation(float dt);
  float GetMainAxeInHeroTime() const { return mainAxeInHeroTime; }

  // --- The punishment (ui/cheat_punish.cpp) ---
  // A detection: counted once until cleared, and the view opened unless it is open.
  void ShowCheatPunishView();
  CheatPunish* GetCheatPunishView() const;
  // Erases the save and loads the game scene anew (the punishment's erase mode).
  void EraseSaveAndRestart();

 private:
  float mainAxeInHeroTime = 0.0f;
  Ref<CheatPunish> cheatPunishViewObj;
};

}  // namespace quorvel
