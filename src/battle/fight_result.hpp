// The result view over a decided fight: a win pays coins and diamonds (and the stages a stage
// skip jumps over), announces an unlocked or evolved axe and advances the stage; a loss shows
// tips and closes the fight or offers a revive. Also the reward rules it applies.
#pragma once

#include <cstdint>
#include <string>

#include "core/game_parts.hpp"
#include "engine/scene.hpp"
#include "ui/view.hpp"

namespace quorvel {

class Fight;

// Coin minutes, ad multiplier and diamonds of a won stage: 3, 10, 40 on multiples of 10;
// 3, 5, 40 on other multiples of 5; 1, 1, 20 elsewhere.
struct WinStageClass {
  int32_t winCoinMinute;
  int32_t winAdsRewardMul;
  int64_t rewardDiamondNum;
};
WinStageClass GetWinStageClass(int32_t stage);

// The stage after claiming a win of `stage` with the stage-skip value `skillJumpStage`: a
// multiple of 10 is never jumped over.
int32_t NextStageAfterWin(int32_t stage, int32_t skillJumpStage);

// Coins of `minutes` of a stage's idle income (stage x minutes x 300), times the speed-up
// multiplier while speed-up time is left and then times (1 + coin-talent value %), each step
// in single precision and truncated.
int64_t StageCoins(int32_t stage, int64_t minutes, bool speedUp, float speedUpMul,
                   int32_t coinSkillValue);

// What the stages jumped over pay: skipped stages (plus 2 for a stage ending in 5 between)
// times 300 coins per stage number with the multipliers above, and 20 diamonds each (plus 20).
struct StageSkipBonus {
  int64_t coins = 0;
  int64_t diamonds = 0;
};
StageSkipBonus GetStageSkipBonus(int32_t stage, int32_t next, bool speedUp, float speedUpMul,
                                 int32_t coinSkillValue);

// Axe news of a won stage: 1 with the axe it unlocks, 2 with the axe and the property stage
// (2..10) it evolves to, 0 for none.
struct AxeNews {
  int32_t winType = 0;
  int32_t axeId = 0;
  int32_t propertyStage = 0;
};
AxeNews GetWinAxeNews(int32_t stage);

class FightResult final : public View {
 public:
  void Init(const GameParts* _parts, Fight* _fight, bool _isResultWin, bool _canAdsContinue);
  void Start() override;
  void Update(float dt) override;

  void ClickWinNormalBtn(bool isAdsBtn);
  void ClickWinAdsBtn();
  void ClickLoseOkBtn();
  void ClickLoseAdsBtn();

  bool GetIsResultWin() const { return isResultWin; }
  bool GetCanAdsContinue() const { return canAdsContinue; }
  int64_t GetRewardCoinNum() const { return rewardCoinNum; }
  int32_t GetWinType() const { return winType; }

  // Widgets, set by the template.
  NodeHandle fightWinView, coinNumText, diamondNumText, winDesText;
  NodeHandle fightWinNormalBtnArea, winNormalBtnText, fightWinAdsBtnArea, winAdsBtnText;
  NodeHandle axeUnlockArea, axeUnlockIcon, axeUnlockText;
  NodeHandle axeUnlockPlate;  // the dark pill under the news line, as wide as its text
  NodeHandle axeUnlockEffectView, axeUnlockEffect1, axeUnlockEffect2;
  NodeHandle axeEvolveEffectView, axeEvolveEffect1, axeEvolveEffect2;
  NodeHandle fightLoseView, fightLoseNormalBtnArea, fightLoseAdsBtnArea;
  NodeHandle loseDesText, loseTipsText1, loseTipsText2, loseTipsText3, loseTipsText4;
  NodeHandle loseNormalBtnText1, loseNormalBtnText2, loseAdsBtnText;

 private:
  void WinSetUp();
  void CloseFight();
  bool SpeedUpLeft() const;

  Ref<Fight> fight;
  bool isResultWin = false;
  bool canAdsContinue = false;
  int32_t nowStage = 0;
  int32_t winAdsRewardMul = 1;
  int32_t winCoinMinute = 1;
  int64_t rewardCoinNum = 0;
  int64_t rewardDiamondNum = 0;
  int32_t winType = 0;
  float nowTime = 0.0f;
  int32_t skillJumpStage = 0;
  bool isClaimed = false;  // a claim pays once, however it is reached
};

// Builds the result view (full screen, over the fight) in `parent`.
FightResult& CreateFightResultView(Scene& scene, NodeHandle parent);

}  // namespace quorvel
