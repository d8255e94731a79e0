// Guarded values: clamps, shadows, the tamper test with its repair, and when the punishment
// view opens.
#include "app/game_control.hpp"
#include "core/save_ledger.hpp"
#include "economy/ads_control.hpp"
#include "economy/idle_income.hpp"
#include "economy/shop_control.hpp"
#include "economy/time_fly_control.hpp"
#include "growth/axe_control.hpp"
#include "support/game_fixture.hpp"
#include "ui/cheat_punish.hpp"
#include "ui/screen.hpp"

namespace quorvel::testing {
namespace {

constexpr int64_t kTop = 9'000'000'000'000'000'000;

class GuardedValuesTest : public GameFixture {
 protected:
  void SetUp() override { Launch(); }
  int64_t StoredLong(std::string_view key) { return std::stoll(StoredText(key)); }
  bool PunishViewOpen() { return gc().screen().GetCheatPunishView() != nullptr; }
  // Every tamper test of the game, start-up check included, at the values as they stand.
  void TestEveryValue() {
    host.control().CheatCheck();
    gc().ads().UpdateInfoTrueAdsTimesToday(0);
    gc().ads().UpdateInfoTrueAdsTimesAfterV240(0);
    gc().ads().UpdateInfoFreeAdsTimes(0);
    gc().timeFly().UpdateTimeFlyUsedTimesToday(0);
    gc().timeFly().UpdateTimeFlyUsedTimesTotal(0);
    gc().timeFly().UpdateTimeFlyUsedFreeTimesTotal(0);
    gc().idle().UpdateOfflineCoinNumSave(
        std::stoll(store.GetString(gc().save().ChangeNameAToB("offlineCoinNumSave"), "0")));
  }
};

TEST_F(GuardedValuesTest, FreshSavePassesEveryTamperTest) {
  // Every guarded value's shadow defaults encode its value's default.
  TestEveryValue();
  gc().save().UpdateInGameLastTime(NowSeconds(clock));
  EXPECT_FALSE(PunishViewOpen());
  EXPECT_EQ(gc().save().GetCheatTimes(), 0);
  EXPECT_EQ(gc().save().GetNowStage(), 1);
  EXPECT_EQ(gc().axes().GetAxeLevel(11), 1);
}

TEST_F(GuardedValuesTest, SpendingMoreThanHeldStopsAtZeroWithShadowsAtTheirBases) {
  gc().save().UpdateCoinNum(300);
  gc().save().UpdateCoinNum(-500);
  EXPECT_EQ(gc().save().GetCoinNum(), 0);
  EXPECT_EQ(StoredLong("coinNum"), 0);
  EXPECT_EQ(StoredLong("coinCheatNumCheck"), A());
  EXPECT_EQ(StoredLong("coinDoubleNumCheat"), B());
  EXPECT_FALSE(PunishViewOpen());
}

TEST_F(GuardedValuesTest, LedgerSaturatesAtItsTopWithoutWrappingOrMismatch) {
  gc().save().UpdateCoinNum(5);
  gc().save().UpdateCoinNum(kTop);
  EXPECT_EQ(gc().save().GetCoinNum(), kTop);
  gc().save().UpdateCoinNum(kTop);  // 9e18 + 9e18 overflows 64 bits: must stay at the top
  EXPECT_EQ(gc().save().GetCoinNum(), kTop);
  EXPECT_EQ(StoredLong("coinCheatNumCheck"), A() + kTop);
  EXPECT_EQ(StoredLong("coinDoubleNumCheat"), B() + kTop);
  gc().save().UpdateCoinNum(0);
  EXPECT_FALSE(PunishViewOpen());
  EXPECT_EQ(gc().save().GetCheatTimes(), 0);
  EXPECT_EQ(Text("coinNumText"), "9BB");
}

TEST_F(GuardedValuesTest, DiamondsHaveNoLowerClamp) {
  gc().save().UpdateDiamondNum(10);
  gc().save().UpdateDiamondNum(-25);
  EXPECT_EQ(gc().save().GetDiamondNum(), -15);
  EXPECT_EQ(StoredLong("diamondCheatNumCheck"), A() - 15);
  EXPECT_EQ(Text("diamondNumText"), "-15");
}

TEST_F(GuardedValuesTest, RaisedCoinValueIsPunishedAndRestoredFromShadows) {
  gc().save().UpdateCoinNum(2000);
  Tamper("coinNum", "3000");
  Restart();  // the start-up check finds it
  EXPECT_TRUE(PunishViewOpen());
  EXPECT_EQ(gc().save().GetCheatTimes(), 1);
  EXPECT_EQ(gc().save().GetCoinNum(), 2000);
  EXPECT_EQ(StoredLong("coinNum"), 2000);
  EXPECT_EQ(StoredLong("coinCheatNumCheck"), A() + 2000);
  EXPECT_EQ(StoredLong("coinDoubleNumCheat"), B() + 2000);
}

TEST_F(GuardedValuesTest, LoweredFirstShadowLowersCoinsAndRewritesSecondShadow) {
  gc().save().UpdateCoinNum(2000);
  Tamper("coinCheatNumCheck", std::to_string(A() + 500));
  Restart();
  EXPECT_EQ(gc().save().GetCoinNum(), 500);
  EXPECT_EQ(StoredLong("coinDoubleNumCheat"), B() + 500);
  EXPECT_TRUE(PunishViewOpen());
}

TEST_F(GuardedValuesTest, RepairDirectionAndPunishmentFollowTheValue) {
  struct Case {
    const char* field;
    int32_t index;  // -1 for a single value
    const char* shadow;
    bool multiplied;
    int32_t held;
    int32_t tampered;
    int32_t expected;  // after the repair
    bool punished;
  };
  // Daily claims repair upward (a lowered count is restored); ad counts accept the lower one.
  const Case cases[] = {
      {"shopDiamondTimeUsed", -1, "shopCheatDiamondCheckTimeUsed", false, 7, 0, 7, true},
      {"infoTrueAdsTimesToday", -1, "infoCheatTrueCheckAdsTimesToday", true, 4, 1, 1, false},
      {"timeFlyUsedTimesTotal", -1, "timeCheatFlyCheckUsedTimesTotal", true, 3, 5, 3, false},
      {"axeLevel", 3, "axeCheatLevelCheck3", false, 40, 90, 40, true},
  };
  for (const Case& c : cases) {
    const std::string key = c.index < 0 ? c.field : c.field + std::to_string(c.index);
    SCOPED_TRACE(key);
    store.DeleteAll();
    Set("inGameLastDay", std::to_string(LocalDate(clock)));  // no daily reset on restart
    Set(c.field, std::to_string(c.held), c.index);
    const int64_t m = c.multiplied ? M() : 1;
    EXPECT_EQ(StoredInt(c.shadow), A() + c.held * m);
    Tamper(key, std::to_string(c.tampered));
    Restart();
    // Multiplied counters are tested when written, so write them with 0 here.
    gc().ads().UpdateInfoTrueAdsTimesToday(0);
    gc().timeFly().UpdateTimeFlyUsedTimesTotal(0);
    EXPECT_EQ(StoredInt(key), c.expected);
    EXPECT_EQ(StoredInt(c.shadow), A() + c.expected * m);
    EXPECT_EQ(PunishViewOpen(), c.punished);
  }
}

TEST_F(GuardedValuesTest, LoweredCheatCountIsRestoredThenCountedAgain) {
  Set("cheatTimes", "2");
  Tamper("cheatTimes", "0");
  Restart();
  // Repaired to 2 first, then the view opens and counts the detection: the third, so erase mode.
  EXPECT_EQ(gc().save().GetCheatTimes(), 3);
  ASSERT_TRUE(PunishViewOpen());
  EXPECT_TRUE(gc().screen().GetCheatPunishView()->IsDelete());
}

TEST_F(GuardedValuesTest, SeveralMismatchesAtStartUpCountOneDetection) {
  gc().save().UpdateCoinNum(100);
  gc().save().UpdateDiamondNum(100);
  Tamper("coinNum", "999");
  Tamper("diamondNum", "999");
  Tamper("axeLevel0", "50");
  Restart();
  EXPECT_EQ(gc().save().GetCheatTimes(), 1);
  EXPECT_EQ(gc().save().GetCoinNum(), 100);
  EXPECT_EQ(gc().save().GetDiamondNum(), 100);
  EXPECT_EQ(gc().axes().GetAxeLevel(0), 1);
  EXPECT_EQ(scene().FindAll("CheatPunish").size(), 1u);
}

TEST_F(GuardedValuesTest, TestingWithZeroWritesNothingButCommits) {
  const int64_t commits = store.CommitCount();
  const std::vector<PrefEntry> before = store.Entries();
  gc().shop().UpdateShopBuffLevel(0);
  gc().save().UpdateNowStage(0);
  EXPECT_EQ(store.CommitCount(), commits + 2);
  EXPECT_EQ(store.Entries().size(), before.size());
}

TEST_F(GuardedValuesTest, StampsOnlyMoveForward) {
  const int32_t start = StoredInt("inGameLastTime");  // the first frame's moment
  gc().save().UpdateInGameLastTime(start + 2000);
  const int64_t commits = store.CommitCount();
  gc().save().UpdateInGameLastTime(start + 1500);  // not later: nothing at all happens
  EXPECT_EQ(store.CommitCount(), commits);
  EXPECT_EQ(StoredInt("inGameLastTime"), start + 2000);
  gc().save().UpdateInGameLastTime(start + 2600);
  EXPECT_EQ(StoredInt("inCheatGameCheckLastTime"), A() + start + 2600);
}

TEST_F(GuardedValuesTest, OfflineSaveTakesANewValue) {
  gc().idle().UpdateOfflineCoinNumSave(1234);
  gc().idle().UpdateOfflineCoinNumSave(kTop);
  gc().idle().UpdateOfflineCoinNumSave(77);
  EXPECT_EQ(StoredLong("offlineCoinNumSave"), 77);
  EXPECT_EQ(StoredLong("offlineCheatCoinCheckNumSave"), A() + 77);
}

TEST_F(GuardedValuesTest, MultipliedCountersAreReadThroughTheirShadow) {
  gc().ads().UpdateInfoTrueAdsTimesToday(5);
  EXPECT_EQ(gc().ads().GetInfoTrueAdsTimesToday(), 5);
  Tamper("infoCheatTrueCheckAdsTimesToday", std::to_string(A() + 2 * M()));
  Restart();
  EXPECT_EQ(gc().ads().GetInfoTrueAdsTimesToday(), 2);
}

TEST_F(GuardedValuesTest, UnclampedCounterSaturatesConsistently) {
  gc().shop().UpdateShopCoinBuyTimes(INT32_MAX);
  gc().shop().UpdateShopCoinBuyTimes(INT32_MAX);
  gc().shop().UpdateShopCoinBuyTimes(0);
  EXPECT_FALSE(PunishViewOpen());
  // The shadow's sum runs past 32 bits and wraps.
  EXPECT_EQ(static_cast<int32_t>(static_cast<uint32_t>(StoredInt("shopCoinBuyTimes") + A())),
            StoredInt("shopCheatCoinCheckBuyTimes"));
}

// The last second a 32-bit clock can hold: 2038-01-19 03:14:07 UTC.
constexpr int64_t kLastSecond = INT32_MAX;

class GuardedValueRangeTest : public GuardedValuesTest {
 protected:
  void SetUp() override {}
  // Starts on a save whose `field` holds `value`, written as the game writes it.
  void LaunchWith(std::string_view field, int64_t value, int32_t index = -1) {
    Set(field, std::to_string(value), index);
    Launch();
  }
};

TEST_F(GuardedValueRangeTest, PlayClockCountsToTheLastSecondUnpunished) {
  // From 2035-09-21 the play clock plus the addend no longer fits 32 bits.
  clock.SetUtcSeconds(kLastSecond - A() - 3);
  Launch();
  Wait(5.0f);
  clock.SetUtcSeconds(kLastSecond - 1);
  Wait(3.0f);
  Restart();
  Wait(1.0f);
  EXPECT_EQ(StoredInt("inGameLastTime"), kLastSecond);
  EXPECT_FALSE(PunishViewOpen());
  EXPECT_EQ(gc().save().GetCheatTimes(), 0);
}

// Each guarded value at the ends of what its field can take is consistent with its shadows: it
// passes every tamper test, and a change from there keeps it so.
TEST_F(GuardedValueRangeTest, EveryValueAtTheEndsOfItsRangePassesItsTest) {
  struct Case {
    const char* field;
    int64_t value;
  };
  const Case cases[] = {
      {"coinNum", kTop},
      {"diamondNum", kTop},
      {"diamondNum", INT64_MIN + 1},
      {"nowStage", 2'000'000'000},
      {"autoAddCoinLeftTime", INT32_MAX},
      {"autoAddCoinMulLevel", 2'000'000'000},
      {"infoTrueAdsTimesAfterV240", INT32_MAX},
      {"infoFreeAdsTimes", INT32_MAX},
      {"freeAdsNeedTimes", 2'000'000'000},
      {"shopDiamondTimeUsed", INT32_MAX},
      {"shopBuffBuyTimes", INT32_MAX},
      {"shopCoinBuyTimes", INT32_MAX},
      {"skillPointNum", 2'000'000'000},
      {"offlineCoinNumSave", kTop},
      {"inGameLastTime", kLastSecond},
      {"inGameLastDay", 20'380'119},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " = " + std::to_string(c.value));
    host.Kill();
    store.DeleteAll();
    store.Commit();
    clock.SetUtcSeconds(kTestUtc);
    LaunchWith(c.field, c.value);
    TestEveryValue();
    EXPECT_FALSE(PunishViewOpen());
    EXPECT_EQ(gc().save().GetCheatTimes(), 0);
  }
}

TEST_F(GuardedValueRangeTest, ClampedSumsAtTheTopStayConsistent) {
  Launch();
  gc().idle().UpdateAutoAddCoinLeftTime(INT32_MAX);
  gc().idle().UpdateAutoAddCoinLeftTime(100);
  gc().save().UpdateCheatTimes(0);
  gc().shop().UpdateShopDiamondTimeUsed(INT32_MAX);
  gc().shop().UpdateShopDiamondTimeUsed(1);
  EXPECT_EQ(gc().idle().GetAutoAddCoinLeftTime(), INT32_MAX);
  TestEveryValue();
  EXPECT_FALSE(PunishViewOpen());
}

}  // namespace
}  // namespace quorvel::testing
