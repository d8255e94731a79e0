// Stage progress shown on the main screen: the next target, an axe to unlock or to evolve.
#include "battle/fight_control.hpp"
#include "core/save_ledger.hpp"
#include "growth/axe_control.hpp"
#include "text/language.hpp"
#include "ui/main_screen.hpp"
#include "ui/text_fit.hpp"

namespace quorvel {

void FightControl::UpdateStageTarget() {
  Node* label = scene().Get(mainScreen().stageTargetText);
  if (!label) return;
  const int32_t s = save().GetNowStage();
  constexpr int32_t kLastAxe = kAxeCount - 1;
  label->active = true;
  if (s <= AxeControl::GetAxeUnlockStageTable(1, kLastAxe)) {
    for (int32_t k = 1; k < kAxeCount; ++k) {
      const int32_t unlock = AxeControl::GetAxeUnlockStageTable(1, k);
      if (unlock >= s) {
        label->label->text = GameText("StageTargetUnlock", std::to_string(unlock),
                                      GameText("AxeName" + std::to_string(k + 1)));
        return;
      }
    }
  }
  if (s <= AxeControl::GetAxeUnlockStageTable(10, kLastAxe)) {
    // The smallest evolution stage not below s; on equal values the first in row, then axe order.
    int32_t best = INT32_MAX;
    int32_t bestAxe = 0;
    for (int32_t row = 2; row <= 10; ++row) {
      for (int32_t k = 0; k < kAxeCount; ++k) {
        const int32_t t = AxeControl::GetAxeUnlockStageTable(row, k);
        if (t >= s && t < best) {
          best = t;
          bestAxe = k;
        }
      }
    }
    label->label->text = GameText("StageTargetEvolve", std::to_string(best),
                                  GameText("AxeName" + std::to_string(bestAxe + 1)));
    return;
  }
  label->active = false;
}

void FightControl::UpdateStageLabels() {
  // From stage 10,000,000 on the number is set smaller to stay on one line.
  SetTextShrunkToFit(scene(), mainScreen().stageText,
                     GameText("NowStage", std::to_string(save().GetNowStage())), 40.0f, 24.0f);
  UpdateStageTarget();
}

}  // namespace quorvel
