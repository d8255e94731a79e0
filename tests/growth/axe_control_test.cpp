// The axes on the controller's side: the upgrade cost in single precision, the property slots,
// the saved multiplier and axe in use, the cheapest upgrade and the main-screen axe red dot.
#include "growth/axe_control.hpp"
#include "core/save_ledger.hpp"
#include "support/game_fixture.hpp"
#include "ui/screen.hpp"

namespace quorvel::testing {
namespace {

class AxeControlTest : public GameFixture {
 protected:
  void SetUp() override { Launch(); }
  bool AxeRedDotShown() { return scene().At(gc().mainScreen().axeRedDotObj).active; }
};

TEST(AxeUpgradeCost, WorkedFiguresIncludingSinglePrecisionAboveLevel4096) {
  struct Case {
    int32_t level, times;
    int64_t cost;
  };
  for (const Case c :
       {Case{1, 1, 50}, Case{1, 10, 780}, Case{100, 1, 7549}, Case{1, 1000, 250'424'250},
        Case{4097, 1, 12'589'105}, Case{20000, 1, 300'000'064}, Case{5, 0, 0}, Case{5, -3, 0}}) {
    SCOPED_TRACE(::testing::Message() << c.level << " x" << c.times);
    EXPECT_EQ(AxeControl::GetAxeUpgradeCost(c.level, c.times), c.cost);
  }
  // At the level limit one press of a thousand levels would pass the int64 range.
  EXPECT_EQ(AxeControl::GetAxeUpgradeCost(2'000'000'000, 1000), INT64_MAX);
  EXPECT_LT(AxeControl::GetAxeUpgradeCost(2'000'000'000, 1), INT64_MAX);
}

TEST(AxePropertySlots, OpenAtFiveTenTwentyThirtyFifty) {
  struct Case {
    int32_t level, open;
  };
  for (const Case c : {Case{1, 0}, Case{4, 0}, Case{5, 1}, Case{9, 1}, Case{10, 2}, Case{20, 3},
                       Case{49, 4}, Case{50, 5}, Case{2'000'000'000, 5}}) {
    EXPECT_EQ(AxeControl::GetAxeOpenPropertyNum(c.level), c.open) << c.level;
  }
  EXPECT_EQ(AxeControl::GetAxeUnlockPropertyTable(0), 5);
  EXPECT_EQ(AxeControl::GetAxeUnlockPropertyTable(4), 50);
}

TEST_F(AxeControlTest, MultiplierAndAxeInUseAreSavedAndSurviveARestart) {
  EXPECT_EQ(gc().axes().GetAxeUpgradeLevel(), 1);
  gc().axes().UpdateAxeUpgradeLevel(100);
  gc().axes().UpdateAxeUsedId(3);
  gc().axes().UpdateAxeUsedId(12);  // not an axe: ignored
  EXPECT_EQ(StoredInt("axeUpgradeLevel"), 100);
  Restart();
  EXPECT_EQ(gc().axes().GetAxeUpgradeLevel(), 100);
  EXPECT_EQ(gc().axes().GetAxeUsedId(), 3);
}

TEST_F(AxeControlTest, LevelsStopAtTwoBillionWithTheShadowInStep) {
  Set("axeLevel", "1999999995", 0);
  Restart();
  gc().axes().UpdateAxeLevel(0, 10);
  EXPECT_EQ(gc().axes().GetAxeLevel(0), 2'000'000'000);
  EXPECT_EQ(StoredInt("axeLevel0"), 2'000'000'000);
  gc().axes().UpdateAxeLevel(0, 1000);
  EXPECT_EQ(gc().axes().GetAxeLevel(0), 2'000'000'000);
  Restart();  // the start-up tamper test finds value and shadow agreeing
  EXPECT_EQ(gc().axes().GetAxeLevel(0), 2'000'000'000);
  EXPECT_EQ(gc().save().GetCheatTimes(), 0);
  EXPECT_EQ(gc().screen().GetCheatPunishView(), nullptr);
}

// The multiplier is a plain saved number: an edit outside the button's four steps loads as 1,
// instead of pricing two billion levels at start and for every row of the list.
TEST_F(AxeControlTest, EditedMultiplierOutsideItsStepsLoadsAsOne) {
  const struct {
    const char* stored;
    int32_t loaded;
  } cases[] = {{"2147483647", 1}, {"-5", 1}, {"0", 1}, {"7", 1}, {"1000", 1000}, {"10", 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    Tamper("axeUpgradeLevel", c.stored);
    Restart();
    EXPECT_EQ(gc().axes().GetAxeUpgradeLevel(), c.loaded);
    EXPECT_EQ(gc().axes().GetAxeUpgradeNeedCoinLeast(), AxeControl::GetAxeUpgradeCost(1, c.loaded));
    EXPECT_EQ(gc().save().GetCheatTimes(), 0);
  }
}

TEST_F(AxeControlTest, PropertyAndLockStringsAreSaved) {
  gc().axes().UpdateAxeProperty(2, "11031502");
  gc().axes().UpdateAxeLock(2, "01");
  Restart();
  EXPECT_EQ(gc().axes().GetAxeProperty(2), "11031502");
  EXPECT_EQ(gc().axes().GetAxeLock(2), "01");
}

TEST_F(AxeControlTest, CheapestUpgradeStopsAtTheFirstLockedAxe) {
  // Stage 30: axes 0, 1 and 2 are open. Axe 3 (level 1) is locked and does not count.
  Set("nowStage", "30");
  Set("axeLevel", "40", 0);
  Set("axeLevel", "100", 1);
  Set("axeLevel", "20", 2);
  Restart();
  EXPECT_EQ(gc().axes().GetAxeUpgradeNeedCoinLeast(), AxeControl::GetAxeUpgradeCost(20, 1));
  gc().axes().UpdateAxeUpgradeLevel(10);
  gc().axes().UpdateAxeUpgradeNeedCoinLeast();
  EXPECT_EQ(gc().axes().GetAxeUpgradeNeedCoinLeast(), AxeControl::GetAxeUpgradeCost(20, 10));
  // Winning stage 50 opens axe 3, now the cheapest.
  gc().save().UpdateNowStage(21);
  EXPECT_EQ(gc().axes().GetAxeUpgradeNeedCoinLeast(), AxeControl::GetAxeUpgradeCost(1, 10));
}

TEST_F(AxeControlTest, RedDotFollowsEveryCoinChangeAgainstTheCheapestUpgrade) {
  // The axe in use is high; the cheaper open axe decides.
  Set("nowStage", "11");
  Set("axeLevel", "500", 0);
  Set("axeUsedId", "0");
  Set("coinNum", "49");
  Restart();
  EXPECT_EQ(gc().axes().GetAxeUpgradeNeedCoinLeast(), 50);
  EXPECT_FALSE(AxeRedDotShown());
  gc().save().UpdateCoinNum(1);
  EXPECT_TRUE(AxeRedDotShown());
  gc().save().UpdateCoinNum(-1);
  EXPECT_FALSE(AxeRedDotShown());
}

}  // namespace
}  // namespace quorvel::testing
