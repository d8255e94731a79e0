// The red dots of the speed-up and shop buttons.
#include "core/game_control.hpp"

namespace quorvel {

void GameControl::UpdateAutoAddCoinBtnRedDotShow() {
  // All three conditions must hold: at 86400 left, or at stage 2, the dot stays hidden.
  scene().SetActive(screen_.autoAddCoinRedDotObj,
                    autoAddCoinLeftTime <= 86399 && nowStage >= 3 && isAdsCDFinished);
}

void GameControl::UpdateShopRedDotShow() {
  // Widened first, so the subtraction runs in 64 bits; a limit of 5 with 5 used leaves 0 and hides
  // the dot.
  scene().SetActive(screen_.shopRedDotObj,
                    int64_t{shopDiamondTimeDailyMax} - shopDiamondTimeUsed >= 1 &&
                        isAdsCDFinished && nowStage >= 4);
}

void GameControl::UpdateAdsRedDotShow() {
  UpdateAutoAddCoinBtnRedDotShow();
  UpdateShopRedDotShow();
}

}  // namespace quorvel
