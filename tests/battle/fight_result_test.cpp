// The result view of a won stage: rewards and their texts, the axe news and its animation, the
// claim with the stage-skip bonus, the multiplied claim by ad, the multipliers of coin income, and
// the first presses on the view as it appears.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "battle/fight_control.hpp"
#include "core/save_ledger.hpp"
#include "growth/skill_control.hpp"
#include "support/fight_fixture.hpp"

namespace quorvel::testing {
namespace {

class FightResultTest : public FightFixture {
 protected:
  void SetUp() override {}
  // Starts on `stage` (after any Set calls) and kills the last enemy; the result view is on its
  // way.
  void KillTheLastEnemy(int32_t stage) {
    Set("nowStage", std::to_string(stage));
    holdWallClock = true;  // the claim alone credits coins here
    Launch();
    OpenFight();
    probe().atk() = 1e9;
    while (fight()->GetFightState() != FightState::FightOver) {
      if (fight()->GetFightState() == FightState::PlayerTime) {
        Swing(PerfectFrames());
        UntilSwingEnds();
      } else {
        Frames(1);
      }
    }
  }
  // Runs frames until the frame in which the result view is made.
  void UntilTheResultAppears() {
    for (int i = 0; i < 600 && !fight()->GetFightResultViewObj(); ++i) Frames(1);
    ASSERT_NE(fight()->GetFightResultViewObj(), nullptr);
  }
  // Starts on `stage` (after any Set calls) and wins the fight; the win view is open.
  void WinStage(int32_t stage) {
    KillTheLastEnemy(stage);
    Wait(1.5f);
    Frames(1);  // the view starts the frame after it was made
    result = fight()->GetFightResultViewObj();
    ASSERT_NE(result, nullptr);
    ASSERT_TRUE(IsShown("FightResult/fightWinView"));
  }
  std::string Win(const char* label) { return Text(std::string("fightWinView/") + label); }

  FightResult* result = nullptr;
};

TEST_F(FightResultTest, Stage7PaysOneMinuteOfIdleIncome) {
  WinStage(7);
  EXPECT_EQ(Win("coinNumText"), "2.1K");
  EXPECT_EQ(Win("diamondNumText"), "20");
  EXPECT_EQ(Win("winDesText"), "本关金币奖励等于1分钟挂机收益\n每秒挂机金币数量提升至40");
  EXPECT_EQ(Text("ClickWinNormalBtn/winNormalBtnText"), "领取");
  EXPECT_FALSE(IsShown("fightWinView/fightWinAdsBtnArea"));
  EXPECT_EQ(result->GetWinType(), 0);
  Tap("ClickWinNormalBtn");
  Wait(1.5f);
  EXPECT_EQ(gc().save().GetNowStage(), 8);
  EXPECT_EQ(gc().save().GetCoinNum(), 2100);
  EXPECT_EQ(gc().save().GetDiamondNum(), 20);
}

TEST_F(FightResultTest, Stage10AnnouncesAxe1AndGrowsTheNews) {
  WinStage(10);
  EXPECT_EQ(Win("coinNumText"), "9K");
  EXPECT_EQ(Win("diamondNumText"), "40");
  EXPECT_EQ(result->GetWinType(), 1);
  EXPECT_EQ(scene().At(result->axeUnlockText).label->text, "冰晶斧 <color=#FFF000>已解锁</color>");
  EXPECT_EQ(scene().At(result->axeUnlockIcon).image->sprite, "axe1");
  EXPECT_TRUE(IsShown("axeUnlockArea/axeUnlockEffectView"));
  EXPECT_FALSE(IsShown("axeUnlockArea/axeEvolveEffectView"));
  const Node& area = scene().At(result->axeUnlockArea);
  EXPECT_GT(area.scale.x, 0.0f);
  EXPECT_LT(area.scale.x, 0.2f);
  EXPECT_FALSE(IsShown("axeUnlockArea/axeUnlockText"));
  Wait(0.25f);
  EXPECT_NEAR(area.scale.x, 0.55f, 0.05f);
  Wait(0.5f);
  EXPECT_EQ(area.scale.x, 1.0f);
  EXPECT_TRUE(IsShown("axeUnlockArea/axeUnlockText"));
  const float turned = scene().At(result->axeUnlockEffect1).rotation;
  EXPECT_NEAR(turned, 45.0f * 0.25f, 1.0f);
  EXPECT_EQ(scene().At(result->axeUnlockEffect2).rotation, -turned);
}

TEST_F(FightResultTest, Stage400AnnouncesAxe0Evolving) {
  WinStage(400);
  EXPECT_EQ(result->GetWinType(), 2);
  EXPECT_EQ(scene().At(result->axeUnlockText).label->text,
            "幽冥斧 品质提升至<color=#FFF000>2S</color>");
  EXPECT_EQ(scene().At(result->axeUnlockIcon).image->sprite, "axe0");
  EXPECT_TRUE(IsShown("axeUnlockArea/axeEvolveEffectView"));
  EXPECT_FALSE(IsShown("axeUnlockArea/axeUnlockEffectView"));
}

TEST_F(FightResultTest, StageSkipPaysTheJumpedStages) {
  Set("skillLevel", "3", 5);
  WinStage(3);
  EXPECT_EQ(Win("winDesText"), "本关金币奖励等于1分钟挂机收益\n每秒挂机金币数量提升至35");
  const int32_t points = gc().skills().GetSkillPointNum();
  Tap("ClickWinNormalBtn");
  EXPECT_EQ(Text("MsgShow"), "获得跳关奖励：金币4.5K，钻石80");
  EXPECT_EQ(gc().save().GetNowStage(), 7);
  EXPECT_EQ(gc().skills().GetSkillPointNum(), points + 1);
  Wait(1.5f);
  EXPECT_EQ(gc().save().GetCoinNum(), 900 + 4500);
  EXPECT_EQ(gc().save().GetDiamondNum(), 20 + 80);
}

TEST_F(FightResultTest, SpeedUpAndCoinTalentMultiplyTheCoins) {
  Set("autoAddCoinLeftTime", "3600");
  Set("autoAddCoinMulLevel", "5");  // 2 + 0.2 x 5 = 3
  Set("skillLevel", "10", 8);       // + 10 %
  Set("qqEgg2", "1");               // + 15 levels, not counted for the stage's own coins
  WinStage(7);
  const int64_t c = static_cast<int64_t>(3.0f * 2100.0f);
  EXPECT_EQ(result->GetRewardCoinNum(), static_cast<int64_t>(1.1f * static_cast<float>(c)));
  EXPECT_EQ(Win("coinNumText"), "6.93K");
}

TEST_F(FightResultTest, AdSuccessClaimsTheMultipliedReward) {
  WinStage(10);
  audio.effects.clear();
  gc().battle().AdsSucessToFightWinRewardMul();
  Frames(1);
  EXPECT_EQ(fight(), nullptr);
  EXPECT_TRUE(std::find(audio.effects.begin(), audio.effects.end(), "click") ==
              audio.effects.end());
  EXPECT_EQ(gc().save().GetNowStage(), 11);
  Wait(1.5f);
  EXPECT_EQ(gc().save().GetCoinNum(), 90000);
  EXPECT_EQ(gc().save().GetDiamondNum(), 400);
  // Without a fight an ad success does nothing.
  gc().battle().AdsSucessToFightWinRewardMul();
  gc().battle().AdsSucessToFightLoseContinue();
  Frames(1);
  EXPECT_EQ(gc().save().GetNowStage(), 11);
}

// The view is made by a timer in the middle of a frame; a claim pressed in the very next frame
// already finds the rewards that its Start works out.
TEST_F(FightResultTest, AClaimInTheFirstFrameOfTheViewPaysTheStage) {
  KillTheLastEnemy(7);
  UntilTheResultAppears();
  Tap("ClickWinNormalBtn");
  EXPECT_EQ(fight(), nullptr);
  EXPECT_EQ(gc().save().GetNowStage(), 8);
  Wait(1.5f);
  EXPECT_EQ(gc().save().GetCoinNum(), 2100);
  EXPECT_EQ(gc().save().GetDiamondNum(), 20);
}

// After the last kill the player holds the finger on the fight for the next swing, and the result
// view opens under it: the claim button takes nothing from that finger, whether it is lifted over
// the button or the button is pressed before the lift. A press that begins afterwards claims.
class FightResultHeldFingerTest : public FightResultTest,
                                  public ::testing::WithParamInterface<bool> {};

TEST_P(FightResultHeldFingerTest, AFingerHeldSinceTheLastKillClaimsNothing) {
  const bool pressesAgainBeforeTheLift = GetParam();
  KillTheLastEnemy(7);
  scene().PointerDown(scene().WorldCenter(Find("Fight/TouchScreen")));
  UntilTheResultAppears();
  Frames(1);
  audio.effects.clear();
  const std::optional<Vec2> claim = scene().PressPoint(Find("ClickWinNormalBtn"));
  ASSERT_TRUE(claim);
  if (pressesAgainBeforeTheLift) scene().PointerDown(*claim);
  scene().PointerUp(*claim);
  Frames(1);
  ASSERT_NE(fight(), nullptr);
  EXPECT_NE(fight()->GetFightResultViewObj(), nullptr);
  EXPECT_EQ(gc().save().GetNowStage(), 7);
  EXPECT_EQ(std::count(audio.effects.begin(), audio.effects.end(), "click"), 0);

  Tap("ClickWinNormalBtn");
  EXPECT_EQ(fight(), nullptr);
  EXPECT_EQ(gc().save().GetNowStage(), 8);
}

INSTANTIATE_TEST_SUITE_P(LiftedOrPressedAgain, FightResultHeldFingerTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "PressedAgainBeforeTheLift" : "LiftedOverTheClaim";
                         });

}  // namespace
}  // namespace quorvel::testing
