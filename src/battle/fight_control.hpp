// The battle's controller: opening a fight (battle/fight.cpp), the rewarded revive and multiplied
// claim (battle/fight.cpp, battle/fight_result.cpp), flying rewards (battle/drop.cpp), and the
// stage labels with the next target (battle/stage.cpp).
#pragma once

#include <cstdint>

#include "core/game_parts.hpp"
#include "engine/math.hpp"
#include "engine/scene.hpp"

namespace quorvel {

class Fight;

enum class DropType : int32_t { Coin = 0, Diamond = 1 };

class FightControl final : public GamePart {
 public:
  using GamePart::GamePart;

  // The main screen's fight button: opens a fight unless one is open.
  void ClickToShowFightView();
  Fight* GetFightViewObj() const;  // the open fight, or null
  // Rewarded-ad successes: the revive of a lost fight, the multiplied claim of a won one. Each
  // does nothing without an open fight and its result view.
  void AdsSucessToFightLoseContinue();
  void AdsSucessToFightWinRewardMul();
  // Pays `dropNum` as `objNum` icons bursting from `pos` (radius `r`) in `area` (the drop layer
  // when empty); each credits its share when it reaches its counter.
  void DropShow(DropType dropType, int64_t dropNum, int32_t objNum, Vec2 pos, float r,
                NodeHandle area = {});
  // Credits every icon still in flight at once: the game is closing.
  void CreditFlyingRewards();
  // The stage label and the next target under it.
  void UpdateStageLabels();
  void UpdateStageTarget();

 private:
  Ref<Fight> fightViewObj;
};

}  // namespace quorvel
