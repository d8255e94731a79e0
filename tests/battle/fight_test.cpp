// A fight's flow: opening, touch and axe growth, the swing, walks and scenery, spawns and looks,
// the hero's hit points and axe 10's save, stuns, floating texts, bursts, quitting and teardown,
// a won stage from the fight button to the credited reward, a lost one with its revive.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/bullet.hpp"
#include "battle/fight_control.hpp"
#include "core/game_facts.hpp"
#include "core/save_ledger.hpp"
#include "economy/ads_control.hpp"
#include "support/fight_fixture.hpp"
#include "ui/screen.hpp"

namespace quorvel::testing {
namespace {

class FightTest : public FightFixture {
 protected:
  void SetUp() override { Launch(); }

  int Bullets() { return static_cast<int>(scene().FindAll("Bullet").size()); }
  // Swings perfectly at the current enemy and waits for the swing to end.
  void PerfectSwing() {
    Swing(PerfectFrames());
    UntilSwingEnds();
  }
};

TEST_F(FightTest, OpensAStage1Fight) {
  OpenFight();
  EXPECT_EQ(audio.Clip(), "fight");
  EXPECT_EQ(fight()->GetFightState(), FightState::PlayerTime);
  EXPECT_EQ(fight()->GetLeftEnemyNum(), 2);
  EXPECT_EQ(Text("Fight/fightLeftEnemyNumText"), "剩余  2");
  EXPECT_EQ(Text("Fight/guideText1"), "按住屏幕斧头变长\n松手后攻击");
  EXPECT_EQ(scene().At(fight()->quitDesText).label->text, "是否离开战斗？");
  // A fresh save: the hero's block is 10 hit points and 10 attack.
  EXPECT_EQ(fight()->GetPropertyHpMax(), 10.0);
  EXPECT_EQ(fight()->GetPropertyHpNow(), 10.0);
  ASSERT_NE(enemy(), nullptr);
  EXPECT_EQ(enemy()->GetEnemyTypeId(), 0);
  EXPECT_EQ(enemy()->GetEnemyHurtLength(), 70.0f);
  EXPECT_EQ(enemy()->GetEnemyHpMax(), 16.0);
  const float x = enemy()->self().position.x;
  EXPECT_GE(x, -25.0f);
  EXPECT_LE(x, 275.0f);
  EXPECT_EQ(enemy()->self().position.y, kEnemyPosY);
  EXPECT_EQ(fight()->GetCanAdsContinueTimes(), 1);

  // Opening again only clicks.
  audio.effects.clear();
  gc().battle().ClickToShowFightView();
  Frames(1);
  EXPECT_EQ(scene().FindAll("Fight").size(), 1u);
  EXPECT_EQ(audio.effects, std::vector<std::string>{"click"});
}

TEST_F(FightTest, TapSwingsAtRestAndALongHoldAtFullLength) {
  OpenFight();
  Swing(0);
  EXPECT_EQ(fight()->GetFightState(), FightState::HeroAtkTime);
  EXPECT_EQ(fight()->GetAxeLengthNow(), kAxeLengthMin);
  EXPECT_EQ(audio.effects.back(), "attack");
  UntilPlayerTime();
  // A tap never reaches an enemy: "-0" and the miss rating.
  EXPECT_TRUE(HasHurtText("<color=#FFFFFF><size=30>-0\n未击中</size></color>"));
  EXPECT_EQ(enemy()->GetEnemyHpNow(), 16.0);

  Swing(30);
  EXPECT_FLOAT_EQ(fight()->GetAxeLengthNow(), 900.0f);  // half a second, 600 a second
  UntilPlayerTime();
  Swing(150);  // 2.5 s: full length from 2.25 s on
  EXPECT_EQ(fight()->GetAxeLengthNow(), kAxeLengthMax);
  // The chop takes 7 frames to level, the end pose a quarter second; then the axe is back.
  Frames(6);
  EXPECT_LT(scene().At(Find("heroObj/axeObj")).rotation, 0.0f);
  UntilPlayerTime();
  EXPECT_EQ(fight()->GetAxeLengthNow(), kAxeLengthMin);
  EXPECT_EQ(scene().At(Find("heroObj/axeObj")).rotation, 0.0f);
}

TEST_F(FightTest, WinsStage1AndCreditsTheRewardAsItLands) {
  holdWallClock = true;  // the reward alone credits coins here
  OpenFight();
  probe().atk() = 100.0;
  PerfectSwing();
  // The first enemy is dead: the next walks in 500 units while the hero walks.
  EXPECT_EQ(fight()->GetFightState(), FightState::MoveTime);
  EXPECT_EQ(fight()->GetLeftEnemyNum(), 1);
  EXPECT_EQ(Text("Fight/fightLeftEnemyNumText"), "剩余  1");
  EXPECT_FALSE(IsShown("Fight/guideText1"));
  ASSERT_NE(enemy(), nullptr);
  EXPECT_EQ(enemy()->GetEnemyTypeId(), 1);  // the stage 1 boss
  EXPECT_EQ(enemy()->GetEnemyHurtLength(), 105.0f);
  EXPECT_EQ(enemy()->GetEnemyHpMax(), 32.0);
  const float startX = enemy()->self().position.x;
  EXPECT_GE(startX, 475.0f);
  Wait(0.5f);
  EXPECT_NEAR(enemy()->self().position.x, startX - 250.0f, 10.0f);
  UntilPlayerTime();
  EXPECT_NEAR(enemy()->self().position.x, startX - 500.0f, 0.01f);

  PerfectSwing();
  EXPECT_EQ(fight()->GetFightState(), FightState::FightOver);
  EXPECT_EQ(fight()->GetLeftEnemyNum(), 0);
  Wait(1.4f);
  EXPECT_FALSE(IsShown("FightResult"));
  Wait(0.2f);
  ASSERT_TRUE(IsShown("FightResult/fightWinView"));
  EXPECT_EQ(audio.effects.back(), "win");
  EXPECT_FALSE(audio.IsPlaying());
  EXPECT_EQ(Text("FightResult/fightWinView/coinNumText"), "300");
  EXPECT_EQ(Text("FightResult/fightWinView/diamondNumText"), "20");
  EXPECT_EQ(Text("FightResult/fightWinView/winDesText"),
            "本关金币奖励等于1分钟挂机收益\n每秒挂机金币数量提升至10");
  EXPECT_FALSE(IsShown("FightResult/fightWinView/axeUnlockArea"));

  Tap("ClickWinNormalBtn");
  Frames(1);
  EXPECT_EQ(gc().save().GetNowStage(), 2);
  EXPECT_EQ(fight(), nullptr);
  EXPECT_FALSE(IsShown("FightResult"));
  EXPECT_EQ(audio.Clip(), "main");
  EXPECT_EQ(scene().FindAll("dropArea/Drop").size(), 220u);
  EXPECT_EQ(gc().save().GetCoinNum(), 0);  // nothing credited before an icon lands
  Wait(0.9f);
  const int64_t partway = gc().save().GetCoinNum();
  EXPECT_LT(partway, 300);
  Wait(0.6f);
  EXPECT_EQ(gc().save().GetCoinNum(), 300);
  EXPECT_EQ(gc().save().GetDiamondNum(), 20);
  EXPECT_TRUE(scene().FindAll("Drop").empty());
  EXPECT_EQ(StoredInt("nowStage"), 2);
}

TEST_F(FightTest, FingerHeldThroughAWalkDoesNotCharge) {
  OpenFight();
  probe().atk() = 100.0;
  PerfectSwing();
  ASSERT_EQ(fight()->GetFightState(), FightState::MoveTime);
  const Vec2 at = scene().WorldCenter(Find("Fight/TouchScreen"));
  scene().PointerDown(at);
  UntilPlayerTime();
  Frames(30);
  EXPECT_EQ(fight()->GetAxeLengthNow(), kAxeLengthMin);
  scene().PointerUp(at);
  Frames(1);
  EXPECT_EQ(fight()->GetFightState(), FightState::PlayerTime);
}

TEST_F(FightTest, SceneryWalksInThreeLayersAndWraps) {
  Set("nowStage", "10");
  Restart();
  OpenFight();
  EXPECT_EQ(fight()->GetSceneryIndex(), 4);
  const Node& near1 = scene().At(Find("battlefield/bgNear1"));
  const Node& near2 = scene().At(Find("battlefield/bgNear2"));
  const Node& middle1 = scene().At(Find("battlefield/bgMiddle1"));
  const Node& far1 = scene().At(Find("battlefield/bgFar1"));
  EXPECT_EQ(near1.image->sprite, "bg_near4");
  EXPECT_EQ(far1.image->sprite, "bg_far4");
  // Pieces are sized in canvas units, whatever the resolution their sprites are kept at.
  EXPECT_EQ(near1.size.x, 1500.0f);
  EXPECT_EQ(near1.size.y, 300.0f);
  EXPECT_EQ(middle1.size.x, 1500.0f);
  EXPECT_EQ(middle1.size.y, 500.0f);
  EXPECT_EQ(far1.size.x, 1500.0f);
  EXPECT_EQ(far1.size.y, 700.0f);
  const float nearY = near1.position.y;
  for (int walk = 0; walk < 2; ++walk) {
    fight()->ChangeFightState(FightState::MoveTime);
    UntilPlayerTime();
  }
  // Two walks of 500: the near piece at -1000 reached -2000 and went round to 1000.
  EXPECT_FLOAT_EQ(near1.position.x, 1000.0f);
  EXPECT_FLOAT_EQ(near2.position.x, -500.0f);
  EXPECT_EQ(near1.position.y, nearY);
  EXPECT_FLOAT_EQ(middle1.position.x, -1000.0f - 2 * 125.0f);
  EXPECT_FLOAT_EQ(far1.position.x, -1000.0f - 2 * 25.0f);
}

TEST_F(FightTest, LooksDoNotRepeatOutsideStage1) {
  Set("nowStage", "7");
  Restart();
  OpenFight();
  int32_t last = enemy()->GetEnemyTypeId();
  std::vector<int> seen(9, 0);
  for (int i = 0; i < 60; ++i) {
    probe().CreatAEnemy(false);
    const int32_t look = enemy()->GetEnemyTypeId();
    EXPECT_NE(look, last);
    EXPECT_EQ(probe().lastEnemyTypeId(), look);
    ++seen[look];
    last = look;
  }
  for (int look = 0; look < 9; ++look) EXPECT_GT(seen[look], 0) << look;
  // Stage 7 has three enemies; spawned ones stand 500 further on, to walk into range.
  EXPECT_EQ(fight()->GetLeftEnemyNum(), 3);
  EXPECT_GE(enemy()->self().position.x, 475.0f);
}

TEST_F(FightTest, HitPointsAxe10SaveAndHealingWhileDead) {
  OpenFight();
  probe().UseAxe(kAxeDemon);
  fight()->UpdateHeroHp(-100.0);
  EXPECT_EQ(fight()->GetPropertyHpNow(), 1.0);
  EXPECT_TRUE(fight()->GetIsHeroAlive());
  EXPECT_EQ(scene().At(Find("heroObj/heroHpBar")).image->fillAmount, 0.1f);
  Wait(0.4f);
  EXPECT_TRUE(HasHurtText("<color=#EA6359><size=24>我还能再抢救一下</size></color>"));
  fight()->UpdateHeroHp(20.0);
  EXPECT_EQ(fight()->GetPropertyHpNow(), 10.0);  // capped at the maximum

  // The save is spent: the next lethal hit kills, and healing the dead does nothing.
  fight()->UpdateHeroHp(-100.0);
  EXPECT_FALSE(fight()->GetIsHeroAlive());
  EXPECT_EQ(fight()->GetFightState(), FightState::FightOver);
  fight()->UpdateHeroHp(5.0);
  EXPECT_EQ(fight()->GetPropertyHpNow(), 0.0);
  Wait(0.4f);
  EXPECT_TRUE(HasHurtText("<color=#EA6359><size=24>我不想就这样狗带</size></color>"));
}

TEST_F(FightTest, LostFightOffersOneReviveThenOnlyTheConfirm) {
  OpenFight();
  const float enemyHp = static_cast<float>(enemy()->GetEnemyHpNow());
  fight()->UpdateHeroHp(-100.0);
  Wait(1.6f);
  ASSERT_TRUE(IsShown("FightResult/fightLoseView"));
  EXPECT_EQ(audio.effects.back(), "lose");
  EXPECT_TRUE(IsShown("fightLoseAdsBtnArea/ClickLoseAdsBtn"));
  EXPECT_FALSE(IsShown("fightLoseNormalBtnArea"));
  EXPECT_EQ(Text("fightLoseAdsBtnArea/ClickLoseAdsBtn/loseAdsBtnText"), "复活");
  EXPECT_EQ(Text("FightResult/fightLoseView/loseDesText"), "您可以通过以下方式变强");
  EXPECT_EQ(Text("loseTips4/loseTipsText4"), "睡觉变强");

  // The revive is a watched video.
  Tap("fightLoseAdsBtnArea/ClickLoseAdsBtn");
  EXPECT_EQ(host.ads.ShowCount(), 1);
  Wait(8.0f);
  EXPECT_EQ(gc().ads().GetInfoTrueAdsTimesToday(), 1);
  EXPECT_FALSE(IsShown("FightResult"));
  EXPECT_EQ(fight()->GetFightState(), FightState::PlayerTime);
  EXPECT_TRUE(fight()->GetIsHeroAlive());
  EXPECT_EQ(fight()->GetPropertyHpNow(), 10.0);
  EXPECT_EQ(scene().At(Find("heroObj/heroHpBar")).image->fillAmount, 1.0f);
  EXPECT_EQ(fight()->GetCanAdsContinueTimes(), 0);
  EXPECT_EQ(audio.Clip(), "fight");
  EXPECT_EQ(static_cast<float>(enemy()->GetEnemyHpNow()), enemyHp);

  fight()->UpdateHeroHp(-100.0);
  Wait(1.6f);
  ASSERT_TRUE(IsShown("FightResult/fightLoseView"));
  EXPECT_TRUE(IsShown("fightLoseNormalBtnArea/ClickLoseOkBtn"));
  EXPECT_FALSE(IsShown("fightLoseAdsBtnArea"));
  gc().battle().AdsSucessToFightLoseContinue();  // not offered: nothing happens
  Frames(1);
  EXPECT_FALSE(fight()->GetIsHeroAlive());
  Tap("fightLoseNormalBtnArea/ClickLoseOkBtn");
  Frames(1);
  EXPECT_EQ(fight(), nullptr);
  EXPECT_EQ(audio.Clip(), "main");
  EXPECT_EQ(gc().save().GetNowStage(), 1);
}

TEST_F(FightTest, DeathDuringAWalkRevivesIntoTheRestOfTheWalk) {
  OpenFight();
  probe().atk() = 100.0;
  PerfectSwing();
  ASSERT_EQ(fight()->GetFightState(), FightState::MoveTime);
  Wait(0.5f);
  fight()->UpdateHeroHp(-100.0);
  Wait(1.6f);
  gc().battle().AdsSucessToFightLoseContinue();
  Frames(1);
  EXPECT_EQ(fight()->GetFightState(), FightState::MoveTime);
  const float spawnX = probe().moveDistanceNeed();
  UntilPlayerTime();
  EXPECT_EQ(probe().moveDistanceNow(), spawnX);
  EXPECT_LE(enemy()->self().position.x, 275.0f);
}

TEST_F(FightTest, StunSkipsExactlyTheNextShot) {
  OpenFight();
  probe().atk() = 1.0;
  probe().stun() = 100;
  Swing(PerfectFrames());
  Wait(0.5f);
  EXPECT_TRUE(HasHurtText("<color=#EA6359><size=24>我晕了……</size></color>"));
  UntilPlayerTime();
  EXPECT_EQ(Bullets(), 0);
  EXPECT_EQ(enemy()->GetEnemyStunTimeLeft(), 0);
  probe().stun() = 0;
  PerfectSwing();
  EXPECT_EQ(Bullets(), 1);
  // The shot lands half a second later.
  Wait(0.5f);
  EXPECT_EQ(Bullets(), 0);
  EXPECT_LT(fight()->GetPropertyHpNow(), 10.0);
}

TEST_F(FightTest, QuitAsksFirstAndTakesTheShotsAlong) {
  holdWallClock = true;  // no idle income: a quit fight pays nothing
  OpenFight();
  probe().atk() = 1.0;
  PerfectSwing();
  ASSERT_EQ(Bullets(), 1);
  Tap("Fight/ClickFightQuitBtn");
  EXPECT_TRUE(IsShown("quitSureView"));
  Tap("quitSureView/panel/ClickQuitSureVieCancelBtn");
  EXPECT_FALSE(IsShown("quitSureView"));
  Tap("Fight/ClickFightQuitBtn");
  Tap("quitSureView/panel/ClickQuitSureViewOkBtn");
  Frames(1);
  EXPECT_EQ(fight(), nullptr);
  EXPECT_TRUE(scene().FindAll("quitSureView").empty());
  EXPECT_EQ(scene().Child(gc().mainScreen().fightResultViewArea, "quitSureView"), NodeHandle{});
  EXPECT_EQ(Bullets(), 0);
  EXPECT_EQ(audio.Clip(), "main");
  EXPECT_EQ(gc().save().GetNowStage(), 1);
  EXPECT_EQ(gc().save().GetCoinNum(), 0);
}

TEST_F(FightTest, FloatingTextsDriftAwayFromTheEdgesForASecond) {
  OpenFight();
  struct Case {
    float x, lo, hi;
  };
  for (const Case& c : {Case{-300, 0.5f, 1.0f}, Case{300, -1.0f, -0.5f}, Case{0, -0.5f, 0.5f}}) {
    HurtShow& show = CreateHurtShow(scene(), gc().mainScreen().hurtArea, {c.x, 0}, "t", random);
    EXPECT_GE(show.GetXDir(), c.lo);
    EXPECT_LE(show.GetXDir(), c.hi);
    const NodeHandle node = show.node();
    Frames(1);
    EXPECT_NEAR(scene().At(node).position.y, 200.0f / 60.0f, 1e-4f);
    EXPECT_NEAR(scene().At(node).position.x, c.x + 200.0f / 60.0f * show.GetXDir(), 1e-4f);
    Frames(57);
    EXPECT_TRUE(scene().Alive(node));
    Frames(3);  // a second, give or take the rounding of the frame times
    EXPECT_FALSE(scene().Alive(node));
  }
}

// A perfect hit pops in large and gold, rings its own sound and flashes the field; a miss is
// grey, smaller and silent but for the swing. No text of either covers the enemy's bar, now or
// as it rises, however many come at once.
TEST_F(FightTest, APerfectHitLooksAndSoundsUnlikeAMiss) {
  OpenFightWithEveryAttackTalent();
  const NodeHandle bar = scene().Child(enemy()->node(), "hpBar");
  const auto barTop = [&] {
    const Affine m = scene().WorldTransform(bar);
    return m.Apply({0.0f, scene().At(bar).size.y * 0.5f}).y;
  };
  const auto textBottoms = [&] {
    std::vector<float> bottoms;
    for (NodeHandle h : scene().FindAll("HurtShow")) {
      const Node& n = scene().At(h);
      bottoms.push_back(scene().WorldTransform(h).Apply({0.0f, n.LocalRect().bottom}).y);
    }
    return bottoms;
  };
  struct Swung {
    HurtStyle style;
    Color tint;
    float scale;
    bool perfectSound;
    bool flash;
  };
  const auto swing = [&](int frames) {
    audio.effects.clear();
    ClearHurtTexts();
    Swing(frames);
    for (int i = 0; i < 120 && HurtTexts().empty(); ++i) Frames(1);
    const NodeHandle main = scene().FindAll("HurtShow").front();
    // The first text starts just over the bar.
    EXPECT_LT(textBottoms().front(), barTop() + 40.0f);
    const Swung out{
        HurtStyle::Plain, scene().At(main).label->tint, scene().At(main).scale.x,
        std::find(audio.effects.begin(), audio.effects.end(), "perfect") != audio.effects.end(),
        scene().At(fight()->flashObj).active};
    for (int i = 0; i < 60; ++i) {
      for (float bottom : textBottoms()) {
        EXPECT_GT(bottom, barTop()) << "frame " << i;
        EXPECT_LT(bottom, 640.0f) << "on screen, frame " << i;
      }
      Frames(1);
    }
    UntilPlayerTime();
    Wait(1.0f);
    return out;
  };
  const Swung miss = swing(1);
  const Swung perfect = swing(PerfectFrames());
  EXPECT_FALSE(miss.perfectSound);
  EXPECT_FALSE(miss.flash);
  EXPECT_TRUE(perfect.perfectSound);
  EXPECT_TRUE(perfect.flash);
  EXPECT_GT(perfect.scale, 1.5f * miss.scale);
  EXPECT_NE(perfect.tint, miss.tint);
  EXPECT_GT(perfect.tint.r, perfect.tint.b + 100) << "gold";
  EXPECT_EQ(miss.tint.r, miss.tint.b) << "grey";
  EXPECT_FALSE(scene().At(fight()->flashObj).active) << "the flash is short";
}

TEST_F(FightTest, EffectBurstsLastTheirClip) {
  OpenFight();
  fight()->CreatSkillLightEffect(10, 160);
  fight()->CreatSkillShied2Effect(-300, -150);
  Frames(1);
  const NodeHandle light = Find("effectArea/skillLightEffect");
  ASSERT_TRUE(light);
  EXPECT_EQ(scene().At(light).position.x, 10.0f);
  EXPECT_EQ(scene().At(light).image->sprite.rfind("fx_lightning_", 0), 0u);
  Wait(0.45f);
  EXPECT_TRUE(scene().Alive(light));
  Wait(0.1f);
  EXPECT_FALSE(scene().Alive(light));  // the lightning clip runs 0.5 s
  EXPECT_TRUE(IsShown("effectArea/skillShield2Effect"));
  Wait(0.1f);
  EXPECT_FALSE(IsShown("effectArea/skillShield2Effect"));
}

}  // namespace
}  // namespace quorvel::testing
