// Talents on the controller's side: tables and values, bonus levels, prerequisites, the point
// reconciliation at start, point income from stages, the main-screen red dot and the reset.
#include "growth/skill_control.hpp"
#include "core/save_ledger.hpp"
#include "extras/extras_control.hpp"
#include "support/game_fixture.hpp"
#include "ui/screen.hpp"

namespace quorvel::testing {
namespace {

class SkillControlTest : public GameFixture {
 protected:
  void SetUp() override { Launch(); }
  bool SkillRedDotShown() { return scene().At(gc().mainScreen().skillRedDotObj).active; }
  // Links the catalogue games with these ids (slot id - 1) and restarts.
  void LinkGames(std::initializer_list<int32_t> ids) {
    for (int32_t id : ids) Set("moreGameConnect", "1", id - 1);
    Restart();
  }
};

TEST_F(SkillControlTest, TablesAndValuesAtLevel) {
  struct Row {
    int32_t id, cost, maxLevel, init, add;
    int32_t level, value;
  };
  const Row rows[] = {
      {0, 1, 20, 10, 2, 10, 30},
      {1, 1, 20, 5, 1, 20, 25},
      {2, 1, 50, 0, 1, 50, 50},
      {3, 2, 30, 10, 3, 1, 13},
      {4, 2, 30, 10, 3, 30, 100},
      {5, 2, 9, 0, 1, 9, 9},
      {6, 4, 30, 10, 3, 0, 10},
      {7, 4, 30, 10, 3, 2, 16},
      {8, 1, 0, 0, 1, 2'000'000'000, 2'000'000'000},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.id);
    EXPECT_EQ(SkillControl::GetSkillCostTable(r.id), r.cost);
    EXPECT_EQ(SkillControl::GetSkillMaxLevelTable(r.id), r.maxLevel);
    EXPECT_EQ(SkillControl::GetSkillValueInitTable(r.id), r.init);
    EXPECT_EQ(SkillControl::GetSkillValueAddTable(r.id), r.add);
    EXPECT_EQ(SkillControl::GetSkillValueAtLevel(r.id, r.level), r.value);
  }
  EXPECT_EQ(SkillControl::GetSkillCostTable(9), 0);  // outside the table
}

TEST_F(SkillControlTest, AimGainsTenLevelsPerLinkedGameUpToFiveAndBattleCapsAtFifty) {
  Set("skillLevel", "7", 2);
  // Slot 1 is this game (id 2): not on the list of linked games, so it never counts.
  LinkGames({7, 6, 2});
  EXPECT_EQ(gc().skills().GetMoreGameConnectNum(true), 2);
  EXPECT_EQ(gc().skills().GetSkillLevelEffective(2), 27);
  EXPECT_EQ(gc().skills().GetSkillValue(2), 27);

  LinkGames({5, 4, 3, 1});  // six linked: 60 bonus levels would be too many
  EXPECT_EQ(gc().skills().GetMoreGameConnectNum(true), 6);
  EXPECT_EQ(gc().skills().GetMoreGameConnectNum(false), 5);
  EXPECT_EQ(gc().skills().GetSkillLevelEffective(2), 57);
  EXPECT_EQ(gc().skills().GetSkillLevelCapped(2), 50);
  EXPECT_EQ(gc().skills().GetSkillValue(2), 50);
  EXPECT_EQ(gc().skills().GetSkillLevel(2), 7);  // the stored level is untouched
}

TEST_F(SkillControlTest, LinkingAGameCountsAtOnce) {
  gc().extras().UpdateMoreGameConnect(3, 1);
  EXPECT_EQ(gc().skills().GetSkillLevelEffective(2), 10);
}

TEST_F(SkillControlTest, CoinIncomeGainsFiveAndFifteenLevelsFromTheHiddenBonuses) {
  Set("skillLevel", "5", 8);
  Restart();
  struct Case {
    int32_t egg1, egg2, level;
  };
  for (const Case c : {Case{0, 0, 5}, Case{1, 0, 10}, Case{0, 1, 20}, Case{1, 1, 25}}) {
    SCOPED_TRACE(::testing::Message() << c.egg1 << c.egg2);
    gc().extras().UpdateQqEgg1(c.egg1);
    gc().extras().UpdateQqEgg2(c.egg2);
    EXPECT_EQ(gc().skills().GetSkillLevelEffective(8), c.level);
    EXPECT_EQ(gc().skills().GetSkillValue(8), c.level);
  }
  EXPECT_EQ(gc().skills().GetSkillLevelEffective(0), 0);  // other talents have no bonus
}

TEST_F(SkillControlTest, PrerequisitesLookAtStoredLevelsOfTheCellAbove) {
  Set("skillLevel", "9", 0);
  Set("skillLevel", "10", 1);
  Set("skillLevel", "10", 4);
  LinkGames({7, 6, 5, 4, 3});                           // talent 2 at 50 effective levels, 0 stored
  EXPECT_FALSE(gc().skills().GetSkillConditionMet(3));  // talent 0 at 9
  EXPECT_TRUE(gc().skills().GetSkillConditionMet(4));
  EXPECT_FALSE(gc().skills().GetSkillConditionMet(6));  // talent 3 at 0
  EXPECT_TRUE(gc().skills().GetSkillConditionMet(7));
  EXPECT_TRUE(gc().skills().GetSkillConditionMet(5));  // the stage skip needs nothing
  for (int32_t id : {0, 1, 2, 8}) EXPECT_TRUE(gc().skills().GetSkillConditionMet(id)) << id;
}

TEST_F(SkillControlTest, UpgradableNeedsPointsRoomAndPrerequisite) {
  Set("nowStage", "165");  // 33 earned: 20 + 10 spent, 3 held
  Set("skillPointNum", "3");
  Set("skillLevel", "20", 1);
  Set("skillLevel", "10", 0);
  LinkGames({7, 6, 5, 4, 3});
  ASSERT_EQ(gc().skills().GetSkillPointNum(), 3);
  EXPECT_TRUE(gc().skills().GetSkillCanUpgrade(0));
  EXPECT_FALSE(gc().skills().GetSkillCanUpgrade(1));  // at its maximum
  EXPECT_FALSE(gc().skills().GetSkillCanUpgrade(2));  // 50 effective levels, none stored
  EXPECT_TRUE(gc().skills().GetSkillCanUpgrade(3));
  EXPECT_FALSE(gc().skills().GetSkillCanUpgrade(6));  // needs talent 3 at 10
  EXPECT_FALSE(gc().skills().GetSkillCanUpgrade(7));  // costs 4
  gc().skills().UpdateSkillPointNum(-3);
  EXPECT_FALSE(gc().skills().GetSkillCanUpgrade(8));
}

TEST_F(SkillControlTest, StartCorrectsPointsInEitherDirection) {
  struct Case {
    const char* stage;
    const char* points;
    int32_t level0, level3;
    int32_t expected;
  };
  const Case cases[] = {
      {"25", "1", 2, 0, 3},   // earned 5, spent 2, held 1: raised to 3
      {"10", "5", 0, 0, 2},   // earned 2, held 5: lowered
      {"10", "0", 0, 2, -2},  // spent 4 of 2 earned: lowered below zero
      {"37", "3", 2, 1, 3},   // earned 7 = 3 + 2 + 2: unchanged
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    Set("nowStage", c.stage);
    Set("skillPointNum", c.points);
    Set("skillLevel", std::to_string(c.level0), 0);
    Set("skillLevel", std::to_string(c.level3), 3);
    Restart();
    EXPECT_EQ(gc().skills().GetSkillPointNum(), c.expected);
    EXPECT_EQ(gc().save().GetCheatTimes(), 0);
  }
}

TEST_F(SkillControlTest, StagesGiveAPointForEveryMultipleOfFiveCrossed) {
  EXPECT_EQ(gc().skills().GetSkillPointNum(), 0);
  EXPECT_FALSE(SkillRedDotShown());
  struct Step {
    int32_t stageAdd;
    int32_t points;
  };
  // 1 -> 4 -> 5 (after stage 4 is won) -> 9 -> 10 -> 37 (a jump over five multiples).
  const Step steps[] = {{3, 0}, {1, 1}, {4, 1}, {1, 2}, {27, 7}};
  for (const Step& s : steps) {
    gc().save().UpdateNowStage(s.stageAdd);
    EXPECT_EQ(gc().skills().GetSkillPointNum(), s.points) << gc().save().GetNowStage();
  }
  EXPECT_TRUE(SkillRedDotShown());
  Restart();
  EXPECT_EQ(gc().skills().GetSkillPointNum(), 7);
  EXPECT_EQ(gc().save().GetCheatTimes(), 0);
}

TEST_F(SkillControlTest, RedDotFollowsThePointCount) {
  Set("nowStage", "5");
  Restart();
  EXPECT_TRUE(SkillRedDotShown());  // lit at start
  gc().skills().UpdateSkillPointNum(-1);
  EXPECT_FALSE(SkillRedDotShown());
  gc().skills().UpdateSkillPointNum(1);
  EXPECT_TRUE(SkillRedDotShown());
}

TEST_F(SkillControlTest, ResetGrantRefundsEveryPointEverEarned) {
  Set("nowStage", "63");  // 12 earned
  Set("skillLevel", "10", 0);
  Set("skillLevel", "1", 8);
  LinkGames({7});
  gc().extras().UpdateQqEgg2(1);
  EXPECT_EQ(gc().skills().GetSkillPointNum(), 1);
  gc().skills().AdsSucessToSkillReset();
  for (int32_t id = 0; id < kSkillCount; ++id) EXPECT_EQ(gc().skills().GetSkillLevel(id), 0) << id;
  EXPECT_EQ(gc().skills().GetSkillPointNum(), 12);
  // Bonus levels are not stored levels.
  EXPECT_EQ(gc().skills().GetSkillLevelEffective(2), 10);
  EXPECT_EQ(gc().skills().GetSkillLevelEffective(8), 15);
  Frames(1);
  ASSERT_NE(gc().skills().GetSkillView(), nullptr);  // the view opens afresh
  Restart();
  EXPECT_EQ(gc().skills().GetSkillPointNum(), 12);
  EXPECT_EQ(gc().skills().GetSkillLevel(0), 0);
  EXPECT_EQ(gc().save().GetCheatTimes(), 0);
}

}  // namespace
}  // namespace quorvel::testing
