// The day rollover: counters set back to exactly zero, the time skip's partial reset, and the
// repair of stamps that a clock once far ahead left in the future.
#include <string>

#include "core/clock_check.hpp"
#include "core/save_ledger.hpp"
#include "economy/ads_control.hpp"
#include "economy/shop_control.hpp"
#include "economy/time_fly_control.hpp"
#include "support/game_fixture.hpp"
#include "ui/screen.hpp"

namespace quorvel::testing {
namespace {

constexpr int32_t kToday = 20261230;  // kTestUtc in UTC+8

class DayTest : public GameFixture {};

TEST_F(DayTest, ANewDayEndsEveryCounterAtZeroEvenAfterAnEdit) {
  Set("inGameLastDay", "20261229");
  Set("timeFlyUsedTimesToday", "1");
  Set("infoTrueAdsTimesToday", "4");
  Set("shopBuffBuyTimes", "2");
  Tamper("timeFlyUsedTimesToday", "6");  // raised by an edit, its shadow still says 1
  Launch();
  EXPECT_EQ(gc().timeFly().GetTimeFlyUsedTimesToday(), 0);
  EXPECT_EQ(gc().ads().GetInfoTrueAdsTimesToday(), 0);
  EXPECT_EQ(StoredInt("timeFlyUsedTimesToday"), 0);
  EXPECT_EQ(StoredInt("timeCheatFlyCheckUsedTimesToday"), A());
  EXPECT_EQ(StoredInt("infoCheatTrueCheckAdsTimesToday"), A());
  EXPECT_EQ(StoredInt("shopBuffBuyTimes"), 0);
  EXPECT_EQ(StoredInt("inGameLastDay"), kToday);
  EXPECT_EQ(gc().save().GetCheatTimes(), 0);
}

TEST_F(DayTest, TheTimeSkipsResetKeepsTheStampAndItsOwnCount) {
  Set("inGameLastDay", std::to_string(kToday));
  Set("timeFlyUsedTimesToday", "1");
  Set("infoTrueAdsTimesToday", "3");
  Launch();
  gc().clockCheck().UpdateInGameLastDay(true);
  EXPECT_EQ(gc().timeFly().GetTimeFlyUsedTimesToday(), 1);
  EXPECT_EQ(gc().ads().GetInfoTrueAdsTimesToday(), 0);
  EXPECT_EQ(StoredInt("inGameLastDay"), kToday);
}

TEST_F(DayTest, StampsInTheFutureAreBroughtBackOnceTheClockIsFoundRight) {
  struct Case {
    int64_t webAhead;  // the time server against the device
    bool repaired;
  };
  for (const Case c : {Case{0, true}, Case{1799, true}, Case{-1800, false}}) {
    SCOPED_TRACE(c.webAhead);
    store.DeleteAll();
    host.AnswerWebTime(c.webAhead);
    const int64_t stamp = NowSeconds(clock) + 10 * 86400;
    Set("inGameLastTime", std::to_string(stamp));
    Set("inGameLastDay", "20270109");
    Launch();
    Frames(2);  // the check goes out on the first frame and is answered on the next
    if (c.repaired) {
      EXPECT_LE(StoredInt("inGameLastTime"), NowSeconds(clock));
      EXPECT_EQ(StoredInt("inGameLastTime") + A(), StoredInt("inCheatGameCheckLastTime"));
      EXPECT_EQ(StoredInt("inGameLastDay"), LocalDate(clock));
      EXPECT_EQ(gc().save().GetCheatTimes(), 0);
      EXPECT_EQ(gc().screen().GetCheatPunishView(), nullptr);
    } else {
      EXPECT_EQ(StoredInt("inGameLastTime"), stamp);
      EXPECT_EQ(StoredInt("inGameLastDay"), 20270109);
    }
    // Once repaired, the day counts again from today: the next day resets.
    if (c.repaired) {
      const int32_t today = LocalDate(clock);
      clock.AdvanceSeconds(86400);
      Frames(1);
      EXPECT_GT(StoredInt("inGameLastDay"), today);
    }
  }
}

// A player who crosses the date line and back is still on the day of the reset somewhere on
// earth: the stamp stays, and the next zone change brings no second reset.
TEST_F(DayTest, AZoneRoundTripGivesNoSecondResetTheSameDay) {
  clock.SetOffsetMinutes(14 * 60);
  Launch();
  gc().shop().UpdateShopDiamondTimeUsed(5);
  gc().ads().UpdateInfoTrueAdsTimesToday(2);
  const int32_t stamp = StoredInt("inGameLastDay");
  for (const int32_t offset : {-14 * 60, 14 * 60, -12 * 60, 14 * 60}) {
    SCOPED_TRACE(offset);
    clock.SetOffsetMinutes(offset);
    Wait(60.0f);  // the new date's clock check goes out and is answered
    EXPECT_EQ(StoredInt("inGameLastDay"), stamp);
    EXPECT_EQ(StoredInt("shopDiamondTimeUsed"), 5);
    EXPECT_EQ(gc().ads().GetInfoTrueAdsTimesToday(), 2);
  }
  EXPECT_EQ(gc().save().GetCheatTimes(), 0);
  // The next day comes at the next midnight of the zone the player is in.
  clock.AdvanceSeconds(86400);
  Frames(1);
  EXPECT_EQ(StoredInt("shopDiamondTimeUsed"), 0);
}

}  // namespace
}  // namespace quorvel::testing
