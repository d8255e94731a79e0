// Enemies and the hero's defence: hit points and the stun counter, the answer to a swing, the
// shot's flight and block decision, and a hit taken with dodge, reduction, axes 8 and 9, block,
// double block and block heal. A copy of the seeded generator predicts each draw.
#include <gtest/gtest.h>

#include "battle/bullet.hpp"
#include "support/fight_fixture.hpp"
#include "text/formats.hpp"

namespace quorvel::testing {
namespace {

class EnemyTest : public FightFixture {
 protected:
  void SetUp() override { Launch(); }
  void Open() {
    OpenFight();
    probe().hpMax() = probe().hpNow() = 100000.0;
    ClearHurtTexts();
  }
  // Takes a shot of `hurt` and returns the hit points it cost.
  double Take(double hurt) {
    const double before = fight()->GetPropertyHpNow();
    fight()->HurtedByEnemy(hurt);
    return before - fight()->GetPropertyHpNow();
  }
  // Takes a shot of `hurt` and expects it to cost exactly `damage`.
  void ExpectTaken(double hurt, double damage) {
    const double before = fight()->GetPropertyHpNow();
    fight()->HurtedByEnemy(hurt);
    EXPECT_DOUBLE_EQ(fight()->GetPropertyHpNow(), before - damage);
  }
  // The damage a shot of `hurt` does after its roll and the reduction, drawing as the game does.
  static double Rolled(SeededRandom& draws, double hurt, int32_t reduce) {
    const float r = draws.Range(0.9f, 1.1f);
    draws.Range(0, 100);  // the dodge roll
    return std::max(static_cast<double>(r) * hurt *
                        static_cast<double>(1.0f - static_cast<float>(reduce) / 100.0f),
                    1.0);
  }
  std::string Red30(double damage) {
    return "<color=#EA6359><size=30>-" + ChangeLongNumToStringK(damage) + "</size></color>";
  }
};

TEST_F(EnemyTest, HitPointsAndStunCounter) {
  Open();
  Enemy& e = *enemy();
  e.UpdateEnemyHp(-4.0);
  EXPECT_EQ(e.GetEnemyHpNow(), 12.0);
  EXPECT_EQ(scene().At(e.hpBar).image->fillAmount, 0.75f);
  EXPECT_EQ(scene().At(e.hpBar).size.x, 70.0f);  // the bar is the hit zone
  e.UpdateEnemyHp(100.0);
  EXPECT_EQ(e.GetEnemyHpNow(), 16.0);
  e.UpdateEnemyHp(-100.0);
  EXPECT_EQ(e.GetEnemyHpNow(), 0.0);
  EXPECT_FALSE(e.GetEnemyIsAlive());

  e.UpdateEnemyStunTimeLeft(2);
  EXPECT_EQ(e.GetEnemyStunTimeLeft(), 2);
  e.UpdateEnemyStunTimeLeft(1);  // raises only
  EXPECT_EQ(e.GetEnemyStunTimeLeft(), 2);
  e.UpdateEnemyStunTimeLeft(-1);
  EXPECT_EQ(e.GetEnemyStunTimeLeft(), 1);
  e.UpdateEnemyStunTimeLeft(-5);
  EXPECT_EQ(e.GetEnemyStunTimeLeft(), 0);
}

TEST_F(EnemyTest, AnswerFliesToTheHeroUnlessStunned) {
  Open();
  enemy()->UpdateEnemyStunTimeLeft(1);
  fight()->EnemyAttack();
  Frames(1);
  EXPECT_TRUE(scene().FindAll("Bullet").empty());
  EXPECT_EQ(enemy()->GetEnemyStunTimeLeft(), 0);

  fight()->EnemyAttack();
  const NodeHandle shot = Find("effectArea/Bullet");
  ASSERT_TRUE(shot);
  const Vec2 from = enemy()->self().position;
  EXPECT_EQ(scene().At(shot).position.x, from.x);
  EXPECT_EQ(scene().At(shot).position.y, from.y - 20.0f);
  EXPECT_EQ(scene().At(scene().Child(shot, "bulletObj")).image->sprite, "bullet0");
  const double before = fight()->GetPropertyHpNow();
  Wait(0.45f);
  EXPECT_TRUE(scene().Alive(shot));
  Wait(0.1f);
  EXPECT_FALSE(scene().Alive(shot));
  EXPECT_LT(fight()->GetPropertyHpNow(), before);
}

TEST_F(EnemyTest, DodgeComesFirstButTheBlockBurstStillShows) {
  Set("skillLevel", "1", 1);
  Restart();
  Open();
  probe().dodge() = 100;
  fight()->ActiveSkillShield();
  EXPECT_EQ(fight()->GetSkillShieldType(), 1);
  EXPECT_EQ(Take(1000.0), 0.0);
  Frames(1);
  EXPECT_TRUE(IsShown("effectArea/skillShieldEffect"));
  EXPECT_EQ(HurtTexts(), std::vector<std::string>{"<color=#83F259><size=24>闪避</size></color>"});
}

TEST_F(EnemyTest, ReductionAndTheLeastDamage) {
  Open();
  probe().dmgReduce() = 40;
  SeededRandom draws = random;
  const double expected = Rolled(draws, 1000.0, 40);
  ExpectTaken(1000.0, expected);
  Frames(1);
  EXPECT_TRUE(HasHurtText(Red30(expected)));
  EXPECT_EQ(scene().At(Find("heroObj/heroSpriteObj")).animator->state, "Hited");
  EXPECT_EQ(Take(0.01), 1.0);
}

TEST_F(EnemyTest, Axe9CapsTheFirstTwoHitsFromEachEnemy) {
  Open();
  probe().UseAxe(kAxeWhirlwind);
  probe().hpMax() = probe().hpNow() = 2000.0;
  const double cap = 2000.0 / static_cast<double>(1.0f) * static_cast<double>(0.3f);
  EXPECT_DOUBLE_EQ(Take(1000.0), cap);
  probe().hpNow() = 2000.0;
  EXPECT_DOUBLE_EQ(Take(1000.0), cap);
  probe().hpNow() = 2000.0;
  SeededRandom draws = random;
  EXPECT_DOUBLE_EQ(Take(1000.0), Rolled(draws, 1000.0, 0));
  // A new enemy brings two capped hits again.
  probe().CreatAEnemy(false);
  probe().hpNow() = 2000.0;
  EXPECT_DOUBLE_EQ(Take(1000.0), cap);
}

TEST_F(EnemyTest, Axe8MultipliesByTheFactorItShows) {
  Open();
  probe().UseAxe(kAxeObsidian);
  for (int i = 0; i < 10; ++i) {
    ClearHurtTexts();
    SeededRandom draws = random;
    const double rolled = Rolled(draws, 1000.0, 0);
    const float m = RandomHundredths(draws, 0.0f, 1.5f);
    ExpectTaken(1000.0, rolled * static_cast<double>(m));
    Wait(0.2f);
    EXPECT_TRUE(
        HasHurtText("<color=#FFFFFF><size=24>X" + FormatHundredths(m) + " </size></color>"));
  }
}

class BlockTest : public EnemyTest {
 protected:
  void SetUp() override {
    Set("skillLevel", "5", 1);   // block 10 %
    Set("skillLevel", "30", 4);  // double block always
    Set("skillLevel", "30", 7);  // block heal always
    Launch();
  }
};

TEST_F(BlockTest, DoubleBlockAndItsHeal) {
  Open();
  fight()->ActiveSkillShield();
  EXPECT_EQ(fight()->GetSkillShieldType(), 2);
  Frames(1);
  const Vec2 hero = fight()->HeroPos();
  const NodeHandle burst = Find("effectArea/skillShield2Effect");
  ASSERT_TRUE(burst);
  EXPECT_EQ(scene().At(burst).position.x, hero.x + 60.0f);
  EXPECT_EQ(scene().At(burst).position.y, hero.y + 10.0f);

  SeededRandom draws = random;
  const double rolled = Rolled(draws, 1000.0, 0);
  const double blocked = rolled * 20 / 100.0;  // twice the block
  ExpectTaken(1000.0, rolled - blocked);
  Frames(1);
  EXPECT_TRUE(HasHurtText("<color=#FFFFFF><size=24>格挡 " + ChangeLongNumToStringK(blocked) +
                          "</size></color>"));
  // Half the blocked damage comes back a quarter second later.
  const double after = fight()->GetPropertyHpNow();
  Wait(0.25f);
  EXPECT_DOUBLE_EQ(fight()->GetPropertyHpNow(), after + blocked * 0.5);
  EXPECT_TRUE(HasHurtText("<color=#83F259><size=24>格挡回复 " +
                          ChangeLongNumToStringK(blocked * 0.5) + "</size></color>"));
}

TEST_F(BlockTest, Axe9CapAllowsForTheBlock) {
  Open();
  probe().UseAxe(kAxeWhirlwind);
  probe().hpMax() = probe().hpNow() = 2000.0;
  probe().shieldType() = 1;
  // Capped at 2000 / 0.9 x 0.3; the 10 % block then leaves 30 % of the maximum.
  const double cap = 2000.0 / static_cast<double>(1.0f - 0.1f) * static_cast<double>(0.3f);
  EXPECT_NEAR(Take(1000.0), cap - cap * 10 / 100.0, 1e-9);
  EXPECT_NEAR(cap - cap * 10 / 100.0, 600.0, 1e-3);
}

TEST_F(BlockTest, ABlockNeverTurnsAHitIntoAHeal) {
  Open();
  probe().UseAxe(kAxeObsidian);
  probe().shieldType() = 1;
  probe().hpNow() = 50000.0;  // room for a wrong heal to show
  for (int i = 0; i < 30; ++i) {
    const double before = fight()->GetPropertyHpNow();
    fight()->HurtedByEnemy(0.5);  // 1 after the least damage, then x 0 to 1.5, then - 1 blocked
    EXPECT_LE(fight()->GetPropertyHpNow(), before);
    Wait(0.3f);  // the block heal, if it came, is at least 1
  }
}

}  // namespace
}  // namespace quorvel::testing
