// The battle's pure rules: hit geometry and percentage, enemies per stage, scenery choice, enemy
// strength, stage rewards, stage skip, axe news, and the layout that makes the swing a skill.
#include <gtest/gtest.h>

#include <cmath>

#include "art/art.hpp"
#include "battle/enemy.hpp"
#include "battle/fight.hpp"
#include "battle/fight_result.hpp"
#include "core/game_facts.hpp"

namespace quorvel {
namespace {

struct HitCase {
  const char* name;
  float reach, blade, distance, zone;
  int32_t rangeAdd;
  int32_t percent;
};

TEST(BattleRulesTest, HitPercentFromReachAndOverlap) {
  const HitCase cases[] = {
      // Reach 600 / 3 = 200 with the zone from 130 to 200: the whole blade lies inside.
      {"perfect at rest", 200, 70, 165, 70, 0, 100},
      // Blade end past the zone (200 to 270): the second rule gives min(270 - 230, 70) = 40.
      {"end past the zone", 300, 70, 235, 70, 0, 58},
      {"blade beyond the zone", 350, 70, 235, 70, 0, 0},
      {"short of the zone", 190, 70, 235, 70, 0, 0},
      {"tip just inside", 201, 70, 235, 70, 0, 2},
      // The boss's wider zone is measured against the blade: a 70 blade inside 105 is 100 %.
      {"inside a wide zone", 260, 70, 235, 105, 0, 100},
      {"short blade", 250, 50, 235, 70, 0, 100},
      {"long blade covers the zone", 300, 100, 235, 70, 0, 100},
      // The aim talent lifts any hit, capped at 100; it cannot make a miss a hit.
      {"aim lifts a poor hit", 201, 70, 235, 70, 20, 22},
      {"aim stops at 100", 300, 70, 235, 70, 50, 100},
      {"aim on a miss", 190, 70, 235, 70, 50, 0},
  };
  for (const HitCase& c : cases) {
    SCOPED_TRACE(c.name);
    const float overlap = BladeOverlap(c.reach, c.blade, c.distance, c.zone);
    EXPECT_EQ(HitPercent(overlap, c.blade, c.zone, c.rangeAdd), c.percent);
  }
}

TEST(BattleRulesTest, EnemiesPerStageAndScenery) {
  EXPECT_EQ(FightEnemyNum(1), 2);
  EXPECT_EQ(FightEnemyNum(2), 2);
  EXPECT_EQ(FightEnemyNum(3), 3);
  EXPECT_EQ(FightEnemyNum(5000), 3);

  struct Scenery {
    int32_t stage, skip, index;
  };
  const Scenery cases[] = {{30, 4, 4},
                           {31, 4, 0},
                           {40, 9, 4},
                           {30, 9, 0},
                           {6, 0, 0},
                           {10, 0, 4},
                           {10, 3, 4},
                           {1, 1, 0},
                           {8, 5, 2},
                           // Edited saves: stage 0 and the ends of the range.
                           {0, 0, 4},
                           {INT32_MIN, 0, 1},
                           {INT32_MAX, 0, 1}};
  for (const Scenery& c : cases) {
    EXPECT_EQ(FightSceneryIndex(c.stage, c.skip), c.index) << c.stage << " skip " << c.skip;
  }
}

TEST(BattleRulesTest, EnemyStrengthByStage) {
  struct Strength {
    int32_t stage;
    double atk;
    double tolerance;
  };
  const Strength cases[] = {
      {1, 1.0, 0.0},     {2, static_cast<double>(2.0f * (0.0f + (-0.4747f * 1.0f + 1.0f))), 0.0},
      {10, 15.25, 0.0},  {11, 20.65, 0.01},
      {25, 204.2, 0.01},
  };
  for (const Strength& c : cases) {
    SCOPED_TRACE(c.stage);
    const EnemyStrength s = StageEnemyStrength(c.stage);
    EXPECT_NEAR(s.atk, c.atk, c.tolerance);
    EXPECT_EQ(s.hp, 16 * s.atk);
    EXPECT_EQ(s.bossHp, 32 * s.atk);
    EXPECT_EQ(s.bossAtk, 2 * s.atk);
  }
  EXPECT_EQ(StageEnemyStrength(2).atk, 1.0506f);
  EXPECT_EQ(StageEnemyStrength(10).hp, 244.0);
  EXPECT_EQ(StageEnemyStrength(10).bossHp, 488.0);

  EXPECT_EQ(EnemyProgressFactor(10), 1.0f);
  EXPECT_EQ(EnemyProgressFactor(11), 1.0f + 1.0f / 15.0f);
  EXPECT_EQ(EnemyProgressFactor(25), 2.0f);
  EXPECT_EQ(EnemyProgressFactor(50), 3.0f);
  EXPECT_EQ(EnemyProgressFactor(325), 11.5f);
  EXPECT_EQ(EnemyProgressFactor(350), 12.0f);
  EXPECT_EQ(EnemyProgressFactor(4000), 12.0f);
  // Every stage is at least as strong as the one before, across all rows.
  for (int32_t s = 2; s <= 12000; ++s) {
    ASSERT_GE(StageEnemyStrength(s).atk, StageEnemyStrength(s - 1).atk) << s;
  }
}

TEST(BattleRulesTest, StageRewards) {
  EXPECT_EQ(GetWinStageClass(7).winCoinMinute, 1);
  EXPECT_EQ(GetWinStageClass(7).rewardDiamondNum, 20);
  EXPECT_EQ(GetWinStageClass(15).winAdsRewardMul, 5);
  EXPECT_EQ(GetWinStageClass(15).rewardDiamondNum, 40);
  EXPECT_EQ(GetWinStageClass(20).winAdsRewardMul, 10);
  EXPECT_EQ(GetWinStageClass(20).winCoinMinute, 3);

  EXPECT_EQ(StageCoins(7, 1, false, 2.0f, 0), 2100);
  EXPECT_EQ(StageCoins(10, 3, false, 2.0f, 0), 9000);
  EXPECT_EQ(StageCoins(7, 1, true, 2.2f, 0), static_cast<int64_t>(2.2f * 2100.0f));
  EXPECT_EQ(StageCoins(7, 1, false, 2.0f, 15), static_cast<int64_t>(1.15f * 2100.0f));
  EXPECT_EQ(StageCoins(2'000'000'000, 3, true, 1e9f, 0), INT64_MAX);

  struct Skip {
    int32_t stage, skip, next;
    int64_t coins, diamonds;
  };
  const Skip cases[] = {
      {7, 0, 8, 0, 0},
      // Stages 4, 5 and 6 are jumped; stage 5 adds 2 minutes and 20 diamonds.
      {3, 3, 7, 4500, 80},
      // Up to 20, never past it; stage 15 lies between but 20 ends in 0: no extra.
      {10, 9, 20, 27000, 180},
      {8, 9, 10, 2400, 20},
      {19, 9, 20, 0, 0},
  };
  for (const Skip& c : cases) {
    SCOPED_TRACE(c.stage);
    const int32_t next = NextStageAfterWin(c.stage, c.skip);
    EXPECT_EQ(next, c.next);
    const StageSkipBonus bonus = GetStageSkipBonus(c.stage, next, false, 2.0f, 0);
    EXPECT_EQ(bonus.coins, c.coins);
    EXPECT_EQ(bonus.diamonds, c.diamonds);
  }
}

TEST(BattleRulesTest, AxeNewsOfAWin) {
  struct News {
    int32_t stage, winType, axeId, propertyStage;
  };
  const News cases[] = {{9, 0, 0, 0},    {10, 1, 1, 1},      {300, 1, 11, 1},
                        {301, 0, 0, 0},  {400, 2, 0, 2},     {1500, 2, 11, 2},
                        {1600, 2, 0, 3}, {11100, 2, 11, 10}, {11101, 0, 0, 0}};
  for (const News& c : cases) {
    SCOPED_TRACE(c.stage);
    const AxeNews news = GetWinAxeNews(c.stage);
    EXPECT_EQ(news.winType, c.winType);
    if (c.winType == 0) continue;
    EXPECT_EQ(news.axeId, c.axeId);
    EXPECT_EQ(news.propertyStage, c.propertyStage);
  }
}

// The swing is a skill: at 60 frames a second the axe grows by 600 / 60 image units a frame.
// Over the whole spawn range every enemy can be hit perfectly by some hold, a bare tap misses,
// and the perfect holds lie between about half a second and two seconds.
TEST(BattleRulesTest, LayoutMakesTheSwingASkill) {
  const float fists = kHeroPosX + kHeroHandAnchor.x;
  const float lo = kEnemyBirthPosXPivot - kEnemyBirthPosXRange;
  const float hi = kEnemyBirthPosXPivot + kEnemyBirthPosXRange;
  ASSERT_EQ(lo, -25.0f);
  ASSERT_EQ(hi, 275.0f);
  const float frame = 1.0f / 60.0f;
  for (float zone : {70.0f, 105.0f}) {
    for (int axe = 0; axe < kAxeCount; ++axe) {
      const float blade = AxeBladeLength(axe);
      int tapHits = 0;
      int samples = 0;
      float earliest = 1e9f;
      float latest = 0.0f;
      for (float x = lo; x <= hi; x += 0.5f) {
        ++samples;
        const float distance = x - fists;
        float length = kAxeLengthMin;
        if (HitPercent(BladeOverlap(length / kAxeTextureScaleMul, blade, distance, zone), blade,
                       zone, 0) > 0) {
          ++tapHits;
        }
        float firstPerfect = -1.0f;
        for (int n = 0; length < kAxeLengthMax; ++n) {
          const float reach = length / kAxeTextureScaleMul;
          if (HitPercent(BladeOverlap(reach, blade, distance, zone), blade, zone, 0) >= 85) {
            firstPerfect = n * frame;
            break;
          }
          length = std::min(length + kAxeGrowSpeed * frame, kAxeLengthMax);
        }
        ASSERT_GE(firstPerfect, 0.0f) << "no perfect hold at x " << x << ", axe " << axe;
        earliest = std::min(earliest, firstPerfect);
        latest = std::max(latest, firstPerfect);
      }
      SCOPED_TRACE(::testing::Message() << "zone " << zone << ", axe " << axe);
      EXPECT_LT(tapHits, samples / 10);
      EXPECT_GE(earliest, 0.3f);
      EXPECT_LE(latest, 2.1f);
      if (axe == 0 && zone == 70.0f) {
        // The common case: an ordinary enemy, a 70 blade.
        EXPECT_NEAR(earliest, 0.5f, frame);
        EXPECT_NEAR(latest, 2.0f, frame);
      }
    }
  }
}

}  // namespace
}  // namespace quorvel
