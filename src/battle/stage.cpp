// Stage progress shown on the main screen: the next target, an axe to unlock or to evolve.
#include "core/game_control.hpp"

namespace quorvel {

void GameControl::UpdateStageTarget() {
  Node* label = scene().Get(screen_.stageTargetText);
  if (!label) return;
  const int32_t s = nowStage;
  constexpr int32_t kLastAxe = kAxeCount - 1;
  label->active = true;
  if (s <= GetAxeUnlockStageTable(1, kLastAxe)) {
    for (int32_t k = 1; k < kAxeCount; ++k) {
      const int32_t unlock = GetAxeUnlockStageTable(1, k);
      if (unlock >= s) {
        label->label->text = language().GetLanguageText(
            "StageTargetUnlock", std::to_string(unlock),
            language().GetLanguageText("AxeName" + std::to_string(k + 1)));
        return;
      }
    }
  }
  if (s <= GetAxeUnlockStageTable(10, kLastAxe)) {
    // The smallest evolution stage not below s; on equal values the first in row, then axe order.
    int32_t best = INT32_MAX;
    int32_t bestAxe = 0;
    for (int32_t row = 2; row <= 10; ++row) {
      for (int32_t k = 0; k < kAxeCount; ++k) {
        const int32_t t = GetAxeUnlockStageTable(row, k);
        if (t >= s && t < best) {
          best = t;
          bestAxe = k;
        }
      }
    }
    label->label->text = language().GetLanguageText(
        "StageTargetEvolve", std::to_string(best),
        language().GetLanguageText("AxeName" + std::to_string(bestAxe + 1)));
    return;
  }
  label->active = false;
}

}  // namespace quorvel
