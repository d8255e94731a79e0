// The swing's resolution: reach and rating, the texts, critical, stun, final damage, the axe
// rules, life steal and the attack talents, on a stage-50 enemy (about 19,800 hit points).
#include <gtest/gtest.h>

#include "art/art.hpp"
#include "support/fight_fixture.hpp"
#include "text/formats.hpp"

namespace quorvel::testing {
namespace {

constexpr float kFists = kHeroPosX + kHeroHandAnchor.x;

class HeroAttackTest : public FightFixture {
 protected:
  void SetUp() override {
    Set("nowStage", "50");
    Launch();
  }
  void Open() {
    OpenFight();
    probe().atk() = 100.0;
    ClearHurtTexts();
  }
  // The enemy at `distance` from the fists, the axe at `length`; resolves the swing and returns
  // the damage the enemy took.
  double Attack(float length, float distance) {
    PlaceEnemy(kFists + distance);
    probe().SetAxeLength(length);
    const double before = enemy()->GetEnemyHpNow();
    probe().HeroAttack();
    Frames(1);
    return before - enemy()->GetEnemyHpNow();
  }
  // A perfect hit: reach 200 with the zone from 130 to 200.
  double Perfect() { return Attack(600, 165); }
  // A hit of exactly d percent: a sliver of overlap (1 %) lifted by the aim talent.
  double HitOf(int32_t d) {
    probe().rangeAdd() = d - 1;
    return Attack(600, 200.0f - 0.5f + 35.0f);
  }
  static std::string MainHit(const std::string& prefix, double dealt, const std::string& rating) {
    return prefix + "<color=#FFFFFF><size=30>-" + ChangeLongNumToStringK(dealt) +
           "</size></color>\n<color=#FFFFFF><size=30>" + rating + "</size></color>";
  }
};

TEST_F(HeroAttackTest, WorkedExamplesOfReach) {
  Open();
  EXPECT_EQ(Perfect(), 100.0);
  EXPECT_TRUE(HasHurtText(MainHit("", 100, "完美一击 100%")));
  ClearHurtTexts();
  // Reach 300 with the zone from 200 to 270: 40 of the blade overlap, 58 %.
  EXPECT_EQ(Attack(900, 235), 58.0);
  EXPECT_TRUE(HasHurtText(MainHit("", 58, "马马虎虎 58%")));
  ClearHurtTexts();
  // Beyond the zone and short of it: a miss does nothing but say so.
  EXPECT_EQ(Attack(1200, 235), 0.0);
  EXPECT_EQ(Attack(600, 300), 0.0);
  EXPECT_EQ(HurtTexts(),
            std::vector<std::string>(2, "<color=#FFFFFF><size=30>-0\n未击中</size></color>"));
}

TEST_F(HeroAttackTest, RatingBands) {
  Open();
  struct Band {
    int32_t d;
    const char* text;
  };
  const Band bands[] = {{1, "太烂了 1%"},      {29, "太烂了 29%"}, {30, "马马虎虎 30%"},
                        {59, "马马虎虎 59%"},  {60, "不错哟 60%"}, {74, "不错哟 74%"},
                        {75, "真优秀 75%"},    {84, "真优秀 84%"}, {85, "完美一击 85%"},
                        {100, "完美一击 100%"}};
  for (const Band& b : bands) {
    SCOPED_TRACE(b.d);
    EXPECT_DOUBLE_EQ(HitOf(b.d), 100.0 * b.d / 100.0);
    EXPECT_EQ(HurtTexts(), std::vector<std::string>{MainHit("", b.d, b.text)});
    ClearHurtTexts();
  }
}

TEST_F(HeroAttackTest, CriticalStunAndFinalDamage) {
  Open();
  probe().crit() = 100;
  probe().critHurt() = 30;
  probe().finalHurt() = 25;
  const double expected =
      100.0 * static_cast<double>(1.5f + 0.3f) * static_cast<double>(1.0f + 0.25f);
  EXPECT_DOUBLE_EQ(Perfect(), expected);
  EXPECT_TRUE(HasHurtText(
      MainHit("<color=#FFFFFF><size=30>暴击 </size></color>", expected, "完美一击 100%")));

  // A stun raises the counter to 1 and says so 0.35 s later; axe 5 doubles against it.
  probe().crit() = 0;
  probe().finalHurt() = 0;
  probe().stun() = 100;
  probe().UseAxe(kAxeShock);
  ClearHurtTexts();
  EXPECT_DOUBLE_EQ(Perfect(), 200.0);
  EXPECT_EQ(enemy()->GetEnemyStunTimeLeft(), 1);
  EXPECT_FALSE(HasHurtText("<color=#EA6359><size=24>我晕了……</size></color>"));
  Wait(0.35f);
  EXPECT_TRUE(HasHurtText("<color=#EA6359><size=24>我晕了……</size></color>"));
}

TEST_F(HeroAttackTest, Axe11FirstSwingAtEachEnemyIsCritical) {
  Open();
  probe().UseAxe(kAxeOneStrike);
  probe().attackTimes() = 1;
  EXPECT_DOUBLE_EQ(Perfect(), 150.0);
  probe().attackTimes() = 2;
  EXPECT_DOUBLE_EQ(Perfect(), 100.0);
  // A miss uses up the first swing: the swing counts itself when it starts.
  probe().hpMax() = probe().hpNow() = 1e9;  // the enemy's answers do not matter here
  probe().attackTimes() = 0;
  PlaceEnemy(kFists + 300);
  Swing(0);
  UntilSwingEnds();
  PlaceEnemy(kFists + 165);
  const double before = enemy()->GetEnemyHpNow();
  Swing(0);
  UntilSwingEnds();
  EXPECT_DOUBLE_EQ(before - enemy()->GetEnemyHpNow(), 100.0);
}

TEST_F(HeroAttackTest, AxeRules) {
  Open();
  const double hpMax = enemy()->GetEnemyHpMax();

  // Axe 0: more damage the more hit points the hero has lost.
  probe().UseAxe(kAxeNether);
  probe().hpMax() = 10.0;
  probe().hpNow() = 2.5;  // three quarters lost
  EXPECT_DOUBLE_EQ(Perfect(), 175.0);
  probe().hpNow() = 10.0;

  // Axe 3: 15 % of the enemy's maximum on top, shown in the main hit.
  probe().UseAxe(kAxeSoulShatter);
  ClearHurtTexts();
  const double dealt = 100.0 + hpMax * static_cast<double>(0.15f);
  EXPECT_DOUBLE_EQ(Perfect(), dealt);
  EXPECT_TRUE(HasHurtText(MainHit("", dealt, "完美一击 100%")));

  // Axe 6: the enemy's lost fraction, at least 20 %.
  probe().UseAxe(kAxeReaper);
  enemy()->UpdateEnemyHp(enemy()->GetEnemyHpMax() * 0.5 - enemy()->GetEnemyHpNow());
  const float lost =
      static_cast<float>(hpMax - enemy()->GetEnemyHpNow()) / static_cast<float>(hpMax);
  EXPECT_DOUBLE_EQ(Perfect(), 100.0 * static_cast<double>(1.0f + lost));
  enemy()->UpdateEnemyHp(hpMax);
  EXPECT_DOUBLE_EQ(Perfect(), 100.0 * static_cast<double>(1.2f));
}

TEST_F(HeroAttackTest, Axe2MultipliesByTheFactorItShows) {
  Open();
  probe().UseAxe(kAxeLucky);
  for (int i = 0; i < 20; ++i) {
    ClearHurtTexts();
    const double damage = Perfect();
    Wait(0.2f);
    std::string factor;
    for (const std::string& t : HurtTexts()) {
      const std::string head = "<color=#FFFFFF><size=24>X";
      if (t.rfind(head, 0) == 0) factor = t.substr(head.size(), 4);
    }
    ASSERT_EQ(factor.size(), 4u);
    const float m = std::stof(factor);
    EXPECT_GE(m, 1.0f);
    EXPECT_LE(m, 10.0f);
    EXPECT_NEAR(damage, 100.0 * m, 1e-3) << factor;
  }
}

TEST_F(HeroAttackTest, LifeSteal) {
  Open();
  probe().UseAxe(kAxeIceCrystal);  // no damage rule of its own
  probe().hpMax() = 1000.0;
  probe().hpNow() = 500.0;
  probe().vampiric() = 250;  // 2.5 %
  Perfect();
  EXPECT_DOUBLE_EQ(fight()->GetPropertyHpNow(), 502.5);
  EXPECT_TRUE(HasHurtText("<color=#83F259><size=30>+2</size></color>"));
  // Axe 4 steals 1.2 times as much; a heal is at least 1.
  probe().UseAxe(kAxeBloodthirst);
  Perfect();
  EXPECT_DOUBLE_EQ(fight()->GetPropertyHpNow(), 502.5 + 2.5 * static_cast<double>(1.2f));
  probe().UseAxe(kAxeIceCrystal);
  probe().vampiric() = 1;
  const double before = fight()->GetPropertyHpNow();
  Perfect();
  EXPECT_DOUBLE_EQ(fight()->GetPropertyHpNow(), before + 1.0);
}

class HeroAttackTalentTest : public HeroAttackTest {
 protected:
  void SetUp() override {
    Set("nowStage", "50");
    // Lightning at level 1 (12 %), tornado and wildfire at level 30 (always).
    Set("skillLevel", "1", 0);
    Set("skillLevel", "30", 3);
    Set("skillLevel", "30", 6);
    Launch();
  }
};

TEST_F(HeroAttackTalentTest, OnlyPerfectHitsCallTheAttackTalents) {
  Open();
  EXPECT_DOUBLE_EQ(HitOf(84), 84.0);
  EXPECT_EQ(HurtTexts().size(), 1u);
  ClearHurtTexts();

  // 85 %: the hit, lightning 12 % of it, tornado 100 %, wildfire 150 %.
  const double hit = 85.0;
  const double light = hit * static_cast<double>(12.0f * 0.01f);
  EXPECT_DOUBLE_EQ(HitOf(85), hit + light + hit + hit * 1.5);
  const Vec2 at = enemy()->self().position;
  EXPECT_TRUE(HasHurtText("<color=#FFFFFF><size=24>雷击-" + ChangeLongNumToStringK(light) +
                          "</size></color>"));
  EXPECT_TRUE(HasHurtText("<color=#FFFFFF><size=24>龙卷风-85</size></color>"));
  EXPECT_TRUE(HasHurtText("<color=#FFFFFF><size=24>星火燎原-127</size></color>"));
  EXPECT_TRUE(IsShown("effectArea/skillLightEffect"));
  EXPECT_TRUE(IsShown("effectArea/skillWindEffect"));
  EXPECT_TRUE(IsShown("effectArea/skillFireEffect"));
  EXPECT_EQ(scene().At(Find("effectArea/skillLightEffect")).position.y, at.y + 150.0f);
}

TEST_F(HeroAttackTalentTest, Axe3TalentsBuildOnTheSwingAlone) {
  Open();
  probe().UseAxe(kAxeSoulShatter);
  const double hpMax = enemy()->GetEnemyHpMax();
  const double damage = Perfect();
  // Lightning 12 % of the 100, not of the 15 % of the enemy's maximum.
  const double light = 100.0 * static_cast<double>(12.0f * 0.01f);
  EXPECT_DOUBLE_EQ(damage, 100.0 + hpMax * static_cast<double>(0.15f) + light + 100.0 + 150.0);
}

TEST_F(HeroAttackTalentTest, WildfireStealsLife) {
  Open();
  probe().UseAxe(kAxeIceCrystal);
  probe().hpMax() = 1000.0;
  probe().hpNow() = 500.0;
  probe().vampiric() = 1000;  // 10 %
  Perfect();
  // 10 % of the hit and 10 % of the wildfire.
  EXPECT_DOUBLE_EQ(fight()->GetPropertyHpNow(), 500.0 + 10.0 + 15.0);
  EXPECT_TRUE(HasHurtText("<color=#83F259><size=24>星火燎原+15</size></color>"));
}

TEST_F(HeroAttackTest, AimTalentFromLinkedGamesIsCappedAt50) {
  Set("skillLevel", "45", 2);
  Set("moreGameConnect", "1", 6);
  Restart();
  OpenFight();
  EXPECT_EQ(fight()->GetSkillAttackRangeAdd(), 50);
}

}  // namespace
}  // namespace quorvel::testing
