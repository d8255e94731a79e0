// The time skip through its view: the order of its checks, what a skip takes and resets (and what
// it keeps: its own daily count and the stored day), its texts, and opening and closing.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "economy/ads_control.hpp"
#include "economy/idle_income.hpp"
#include "economy/shop_control.hpp"
#include "economy/time_fly.hpp"
#include "economy/time_fly_control.hpp"
#include "support/game_fixture.hpp"
#include "ui/screen.hpp"

namespace quorvel::testing {
namespace {

constexpr const char* kSuccess = "时间法则使用成功，时间来到了第二天";
constexpr const char* kNoTotalTimes = "时间法则终身次数已用完";
constexpr const char* kNoTodayTimes = "时间法则今日次数已用完";
constexpr const char* kNoNeed =
    "每日商店钻石次数还未用完，您暂时还不需要使用时间法则。\n"
    "顺带也检查一下其他系统的每日次数是否用完，避免浪费。";

class TimeFlyTest : public GameFixture {
 protected:
  void SetUp() override { Launch(); }
  // The save's day stamp on today, so that the first frame's day check resets nothing the test
  // set.
  void SetToday() { Set("inGameLastDay", std::to_string(LocalDate(clock))); }
  void OpenTimeFly() {
    Tap("Main/ClickMainTimeFlyBtn");
    Frames(1);  // the view starts and fills its labels
  }
  void Use() { Tap("TimeFly/panel/ClickOKBtn"); }
  std::string LastToast() {
    const std::vector<std::string> toasts = Toasts();
    return toasts.empty() ? "<none>" : toasts.back();
  }
};

TEST_F(TimeFlyTest, ChecksRunInOrderLifetimeFirstButOnlyForTheDaysSecondUse) {
  struct Case {
    const char* today;
    const char* total;
    const char* claimsUsed;
    const char* toast;
    int32_t totalAfter;
    int32_t freeAfter;
  };
  const Case cases[] = {
      {"0", "0", "30", kSuccess, 0, 1},    // the day's first use is free
      {"0", "20", "30", kSuccess, 20, 1},  // ... even with the paid uses spent
      {"1", "19", "30", kSuccess, 20, 0},  // the second is paid
      {"1", "20", "30", kNoTotalTimes, 20, 0},
      {"2", "20", "30", kNoTotalTimes, 20, 0},  // the lifetime check comes first
      {"2", "0", "30", kNoTodayTimes, 0, 0},
      {"2", "0", "29", kNoTodayTimes, 0, 0},  // the day's limit before the claims
      {"0", "0", "29", kNoNeed, 0, 0},        // one claim left
      {"1", "0", "0", kNoNeed, 0, 0},
      {"0", "0", "45", kSuccess, 0, 1},  // an edited count beyond the day's claims
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.today << " " << c.total << " " << c.claimsUsed);
    SetToday();
    Set("timeFlyUsedTimesToday", c.today);
    Set("timeFlyUsedTimesTotal", c.total);
    Set("timeFlyUsedFreeTimesTotal", "0");
    Set("shopDiamondTimeUsed", c.claimsUsed);
    Restart();
    OpenTimeFly();
    Use();
    EXPECT_EQ(LastToast(), c.toast);
    const bool skipped = std::string_view(c.toast) == kSuccess;
    EXPECT_EQ(gc().timeFly().GetTimeFlyUsedTimesToday(), std::stoi(c.today) + (skipped ? 1 : 0));
    EXPECT_EQ(gc().timeFly().GetTimeFlyUsedTimesTotal(), c.totalAfter);
    EXPECT_EQ(gc().timeFly().GetTimeFlyUsedFreeTimesTotal(), c.freeAfter);
    EXPECT_EQ(gc().shop().GetShopDiamondTimeUsed(), skipped ? 0 : std::stoi(c.claimsUsed));
    EXPECT_NE(gc().timeFly().GetTimeFlyView(), nullptr) << "the view stays open";
  }
}

TEST_F(TimeFlyTest, ASkipTakesADayOfSpeedUpTimeDownToNothing) {
  struct Case {
    const char* speedUp;
    int32_t after;
  };
  for (const Case& c : {Case{"36000", 0}, Case{"108000", 21600}, Case{"86400", 0}}) {
    SCOPED_TRACE(c.speedUp);
    SetToday();
    Set("timeFlyUsedTimesToday", "0");
    Set("shopDiamondTimeUsed", "30");
    Set("autoAddCoinLeftTime", c.speedUp);
    Restart();
    OpenTimeFly();
    gc().timeFly()
        .GetTimeFlyView()
        ->ClickOKBtn();  // between frames, where nothing else spends the time
    ASSERT_EQ(LastToast(), kSuccess);
    EXPECT_EQ(gc().idle().GetAutoAddCoinLeftTime(), c.after);
  }
}

TEST_F(TimeFlyTest, ASkipResetsTheDaysLimitsButNotItsOwnCountNorTheDay) {
  // A save played until a minute before local midnight (the fixture starts at 20:00 in UTC+8).
  clock.SetUtcSeconds(kTestUtc + 4 * 3600 - 60);
  Set("inGameLastTime", std::to_string(NowSeconds(clock)));
  SetToday();
  Set("nowStage", "4");  // the shop's red dot shows from stage 4 on
  Set("shopDiamondTimeUsed", "30");
  Set("shopBuffBuyTimes", "3");
  Set("shopCoinBuyTimes", "7");
  Set("infoTrueAdsTimesToday", "6");
  Restart();
  const int32_t day = LocalDate(clock);
  OpenTimeFly();
  EXPECT_EQ(ShownText("TimeFly/panel/ClickOKBtn/btnText"), "无消耗使用");
  Use();
  EXPECT_EQ(gc().shop().GetShopDiamondTimeUsed(), 0);
  EXPECT_EQ(gc().shop().GetShopBuffBuyTimes(), 0);
  EXPECT_EQ(gc().shop().GetShopCoinBuyTimes(), 0);
  EXPECT_EQ(gc().ads().GetInfoTrueAdsTimesToday(), 0);
  EXPECT_EQ(gc().timeFly().GetTimeFlyUsedTimesToday(), 1);
  EXPECT_EQ(StoredInt("inGameLastDay"), day);
  EXPECT_EQ(ShownText("TimeFly/panel/ClickOKBtn/btnText"), "使用");
  EXPECT_TRUE(scene().At(gc().mainScreen().shopRedDotObj).active) << "claims are back";

  // The day's second use is paid; a third is refused.
  gc().shop().UpdateShopDiamondTimeUsed(30);
  Use();
  EXPECT_EQ(LastToast(), kSuccess);
  EXPECT_EQ(gc().timeFly().GetTimeFlyUsedTimesToday(), 2);
  EXPECT_EQ(gc().timeFly().GetTimeFlyUsedTimesTotal(), 1);
  EXPECT_EQ(ShownText("TimeFly/panel/desText").rfind("时间法则（终身剩余19次）", 0), 0u);
  gc().shop().UpdateShopDiamondTimeUsed(30);
  Use();
  EXPECT_EQ(LastToast(), kNoTodayTimes);

  // The real midnight still comes, and gives the skip its two uses back.
  Tap("TimeFly/panel/ClickCloseBtn");
  Wait(61);
  EXPECT_EQ(gc().timeFly().GetTimeFlyUsedTimesToday(), 0);
  EXPECT_EQ(StoredInt("inGameLastDay"), LocalDate(clock));
  OpenTimeFly();
  EXPECT_EQ(ShownText("TimeFly/panel/ClickOKBtn/btnText"), "无消耗使用");
}

TEST_F(TimeFlyTest, TheDescriptionCountsPaidUsesLeftNeverBelowZero) {
  struct Case {
    const char* total;
    const char* left;
  };
  for (const Case& c : {Case{"0", "20"}, Case{"7", "13"}, Case{"25", "0"}, Case{"-3", "23"}}) {
    SCOPED_TRACE(c.total);
    Set("timeFlyUsedTimesTotal", c.total);
    Restart();
    OpenTimeFly();
    EXPECT_EQ(ShownText("TimeFly/panel/titleText"), "时间法则");
    EXPECT_EQ(ShownText("TimeFly/panel/desText"),
              std::string("时间法则（终身剩余") + c.left +
                  "次）\n\n使用后立刻重置所有系统的每日次数\n同时挂机加速剩余时间扣除24小时\n"
                  "（这样可以更快叠起加成）\n等同于直接跳到下一天\n\n时间法则每天最多使用2次，\n"
                  "每天第一次不消耗剩余次数");
  }
}

TEST_F(TimeFlyTest, ANewViewReplacesAnOpenOneAndAClosingOneIsForgottenAtOnce) {
  gc().timeFly().ClickMainTimeFlyBtn();
  gc().timeFly().ClickMainTimeFlyBtn();
  Frames(1);
  ASSERT_EQ(scene().FindAll("TimeFly").size(), 1u);
  const NodeHandle closing = gc().timeFly().GetTimeFlyView()->node();
  bool forgotten = false;
  // Runs in the frame of the press, after it, before the frame's destroys.
  scene().AddTimer(
      {}, 0.0f,
      [&] { forgotten = gc().timeFly().GetTimeFlyView() == nullptr && scene().Alive(closing); },
      TimeKind::Unscaled);
  Tap("TimeFly/panel/ClickCloseBtn");
  EXPECT_TRUE(forgotten);
  EXPECT_TRUE(scene().FindAll("TimeFly").empty());
}

}  // namespace
}  // namespace quorvel::testing
