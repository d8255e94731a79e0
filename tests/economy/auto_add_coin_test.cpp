// Idle income: the game's figures for a second and for an absence, single precision and its
// rounding, amounts beyond the 64-bit range, the rate label, the speed-up view and its ad, and what
// a second of play commits.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/saturating.hpp"
#include "core/save_ledger.hpp"
#include "economy/ads_control.hpp"
#include "economy/auto_add_coin.hpp"
#include "economy/idle_income.hpp"
#include "extras/extras_control.hpp"
#include "growth/skill_control.hpp"
#include "support/game_fixture.hpp"
#include "ui/screen.hpp"

namespace quorvel::testing {
namespace {

const float kMul0 = GetAutoAddCoinMulAtLevel(2.0f, 0.2f, 0);  // 2
const float kMul3 = GetAutoAddCoinMulAtLevel(2.0f, 0.2f, 3);  // 2.6
const float kTalent1 = CoinTalentFactor(1);                   // 1.01
const float kTalent3 = CoinTalentFactor(3);                   // 1.03

TEST(AutoAddCoinArithmeticTest, RoundsHalvesToTheEvenNeighbour) {
  const struct {
    float value, rounded;
  } cases[] = {{0.5f, 0.0f},   {1.5f, 2.0f},       {2.5f, 2.0f},  {3.5f, 4.0f},
               {-2.5f, -2.0f}, {2.4999998f, 2.0f}, {50.5f, 50.0f}};
  for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.value), c.rounded) << c.value;
}

TEST(AutoAddCoinArithmeticTest, AFloatBecomesACountWithoutOverflow) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    float value;
    int64_t count;
  } cases[] = {{nan, 0},
               {-inf, 0},
               {-1.0f, 0},
               {0.99f, 0},
               {41.9f, 41},
               {0x1p62f, int64_t{1} << 62},
               {1e19f, kLedgerMax},
               {0x1p63f, kLedgerMax},  // a plain conversion is undefined from here on
               {inf, kLedgerMax}};
  for (const auto& c : cases) EXPECT_EQ(SaturatingCount(c.value, kLedgerMax), c.count) << c.value;
}

TEST(AutoAddCoinArithmeticTest, PaysTheGamesFigures) {
  struct Case {
    const char* what;
    int64_t secondsSincePaid;
    int32_t speedUpLeft;
    int32_t stage;
    float mul, talent;
    int32_t elapsed, boosted;
    int64_t coins;
  };
  const Case cases[] = {
      {"stage 10, a second", 1, 0, 10, kMul0, 1.0f, 1, 0, 50},
      {"with speed-up time", 1, 7200, 10, kMul0, 1.0f, 1, 1, 100},
      {"speed-up level 3", 1, 7200, 10, kMul3, 1.0f, 1, 1, 130},
      // 50 x 1.01 and 50 x 1.03 are 50.5 and 51.5 in single precision: halves, to the even side.
      {"coin talent level 1", 1, 0, 10, kMul0, kTalent1, 1, 0, 50},
      {"coin talent level 3", 1, 0, 10, kMul0, kTalent3, 1, 0, 52},
      {"a half goes to the even neighbour: 12.5", 1, 1, 1, 2.5f, 1.0f, 1, 1, 12},
      {"100 s away", 100, 0, 10, kMul0, 1.0f, 100, 0, 5000},
      {"121 s away", 121, 0, 10, kMul0, 1.0f, 121, 0, 6050},
      {"less speed-up time than the absence", 121, 21, 10, kMul0, 1.0f, 121, 21, 7100},
      {"a day less a second", 86399, 0, 10, kMul0, 1.0f, 86399, 0, 4'319'950},
      {"a day", 86400, 0, 10, kMul0, 1.0f, 86400, 0, 4'320'000},
      {"a day and a second counts as a day", 86401, 0, 10, kMul0, 1.0f, 86400, 0, 4'320'000},
      {"3 days with 1 h of speed-up time", 3 * 86400, 3600, 10, kMul0, 1.0f, 86400, 3600,
       4'500'000},
      {"a stage below 1 pays nothing", 10, 0, -5, kMul0, 1.0f, 10, 0, 0},
      {"8e25 in single precision: the coin cap, not a negative amount", 1, 1, 2'000'000'000, 4e8f,
       2e7f, 1, 1, kLedgerMax},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const AutoAddCoinPay pay =
        GetAutoAddCoinPay(c.secondsSincePaid, c.speedUpLeft, c.stage, c.mul, c.talent);
    EXPECT_EQ(pay.elapsed, c.elapsed);
    EXPECT_EQ(pay.boosted, c.boosted);
    EXPECT_EQ(pay.coins, c.coins);
  }
}

TEST(AutoAddCoinArithmeticTest, TheRateAndItsLabel) {
  struct Case {
    int32_t stage;
    bool speedUp;
    float mul, talent;
    const char* label;
  };
  const Case cases[] = {
      {10, false, kMul0, 1.0f, "+50 / s"},
      {10, true, kMul0, 1.0f, "+100 / s"},
      {10, true, kMul3, 1.0f, "+130 / s"},
      {10, false, kMul3, 1.0f, "+50 / s"},  // the multiplier counts only with time left
      {10, false, kMul0, kTalent1, "+50 / s"},
      {10, false, kMul0, kTalent3, "+52 / s"},
      {2000, false, kMul0, 1.0f, "+10K / s"},
      {-3, false, kMul0, 1.0f, "+0 / s"},
      // Far beyond 64 bits (8e25): shown as the float it is.
      {2'000'000'000, true, 4e8f, 2e7f, "+80DD / s"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AutoAddCoinRateShow(GetAutoAddCoinRate(c.stage, c.speedUp, c.mul, c.talent)), c.label)
        << c.stage << (c.speedUp ? " with speed-up x" : " x") << c.mul << " x" << c.talent;
  }
}

class AutoAddCoinTest : public GameFixture {
 protected:
  // Stage 10, then whatever the case sets, and the game started.
  void StartAtStage10() {
    Set("nowStage", "10");
    Launch();
  }
  // Frames until the next whole second has been paid.
  void UntilTheNextSecondIsPaid() {
    const int32_t stamp = StoredInt("inGameLastTime");
    for (int i = 0; i < 120 && StoredInt("inGameLastTime") == stamp; ++i) Frames(1);
    ASSERT_NE(StoredInt("inGameLastTime"), stamp);
  }
  // The day's real ads used up: every ad is granted at once through a letter.
  void AdsFreeToday() {
    Set("infoTrueAdsTimesToday", "6");
    Set("inGameLastDay", "20261230");  // today: no daily reset
  }
  std::string ViewButtonText() {
    return ShownText("AutoAddCoin/panel/ClickAdsBtn/autoAddCoinMulText");
  }
};

TEST_F(AutoAddCoinTest, PlayingPaysEverySecondWhatTheRateLabelShows) {
  struct Case {
    const char* leftTime;
    const char* level;
    const char* talentLevel;
    const char* label;
    int64_t perSecond;
    const char* leftAfter;  // the speed-up time left after 10 s
  };
  const Case cases[] = {
      {"0", "0", "0", "+50 / s", 50, "00:00:00"},
      {"3600", "0", "0", "+100 / s", 100, "00:59:50"},
      {"3600", "3", "0", "+130 / s", 130, "00:59:50"},
      {"0", "3", "0", "+50 / s", 50, "00:00:00"},
      {"0", "0", "3", "+52 / s", 52, "00:00:00"},
  };
  StartAtStage10();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.label) + " with " + c.leftTime + " s left");
    Set("autoAddCoinLeftTime", c.leftTime);
    Set("autoAddCoinMulLevel", c.level);
    Set("skillLevel", c.talentLevel, 8);
    Restart();
    EXPECT_EQ(Text("Main/autoAddCoinNumText"), c.label);
    const int64_t coins = gc().save().GetCoinNum();
    const int32_t stamp = StoredInt("inGameLastTime");
    Wait(10);
    ASSERT_EQ(StoredInt("inGameLastTime") - stamp, 10);
    EXPECT_EQ(gc().save().GetCoinNum(), coins + 10 * c.perSecond);
    EXPECT_EQ(Text("Main/ClickToShowAutoAddCoinView/autoAddCoinLeftTimeText"), c.leftAfter);
  }
}

TEST_F(AutoAddCoinTest, TheLastSecondOfSpeedUpTimeSwitchesTheRateInThatSecond) {
  Set("autoAddCoinLeftTime", "1");
  StartAtStage10();
  EXPECT_EQ(Text("Main/autoAddCoinNumText"), "+100 / s");
  const int64_t coins = gc().save().GetCoinNum();
  UntilTheNextSecondIsPaid();
  EXPECT_EQ(gc().save().GetCoinNum(), coins + 100);  // the last boosted second
  EXPECT_EQ(gc().idle().GetAutoAddCoinLeftTime(), 0);
  EXPECT_EQ(Text("Main/autoAddCoinNumText"), "+50 / s");
  UntilTheNextSecondIsPaid();
  EXPECT_EQ(gc().save().GetCoinNum(), coins + 150);
}

TEST_F(AutoAddCoinTest, TheRateFollowsTheStageAndTheCoinTalent) {
  StartAtStage10();
  gc().save().UpdateNowStage(10);
  EXPECT_EQ(Text("Main/autoAddCoinNumText"), "+100 / s");
  gc().skills().UpdateSkillLevel(8, 3);
  EXPECT_EQ(Text("Main/autoAddCoinNumText"), "+103 / s");
  gc().extras().UpdateQqEgg1(1);  // five more levels of the coin talent
  EXPECT_EQ(Text("Main/autoAddCoinNumText"), "+108 / s");
}

TEST_F(AutoAddCoinTest, ASecondOfPlayIsOneCommit) {
  Set("autoAddCoinLeftTime", "3600");  // the second takes speed-up time too
  StartAtStage10();
  const int64_t commits = store.CommitCount();
  const int32_t stamp = StoredInt("inGameLastTime");
  Wait(60);
  EXPECT_EQ(StoredInt("inGameLastTime") - stamp, 60);
  EXPECT_EQ(store.CommitCount() - commits, 60);
  // Each commit held the second whole: a kill keeps coins, speed-up time and stamp in step.
  const int64_t coins = gc().save().GetCoinNum();
  store.SimulateCrash();
  host.Kill();
  host.Launch();
  EXPECT_EQ(gc().screen().GetCheatPunishView(), nullptr);
  EXPECT_EQ(gc().save().GetCoinNum(), coins);
  EXPECT_EQ(gc().idle().GetAutoAddCoinLeftTime(), 3540);
}

TEST_F(AutoAddCoinTest, IncomeBeyondTheCoinCapStopsAtIt) {
  Set("nowStage", "2000000000");
  Set("autoAddCoinMulLevel", "2000000000");
  Set("skillLevel", "2000000000", 8);
  Set("autoAddCoinLeftTime", "100");
  Launch();
  EXPECT_EQ(Text("Main/autoAddCoinNumText"), "+80DD / s");
  UntilTheNextSecondIsPaid();
  EXPECT_EQ(gc().save().GetCoinNum(), kLedgerMax);
  UntilTheNextSecondIsPaid();
  EXPECT_EQ(gc().save().GetCoinNum(), kLedgerMax);
  EXPECT_EQ(gc().screen().GetCheatPunishView(), nullptr);
}

TEST_F(AutoAddCoinTest, TheViewShowsTheAdCoolDownAndRefusesDuringIt) {
  Set("adsGetLastTime", std::to_string(kTestUtc - 1));  // 29 s of cool-down left
  StartAtStage10();
  Tap("Main/ClickToShowAutoAddCoinView");
  EXPECT_EQ(ShownText("AutoAddCoin/panel/titleText"), "挂机加速");
  EXPECT_EQ(ShownText("AutoAddCoin/panel/desText"),
            "每次观看广告可以获得2小时加速时间（超过24小时后不可叠加），同时，每看一次广告，"
            "加速倍率永久增加0.2");
  EXPECT_EQ(ShownText("AutoAddCoin/panel/tipsText"), "累计观看6次真实广告后当日所有广告全免");
  EXPECT_EQ(ViewButtonText(), "公共广告冷却 0:29");
  Tap("AutoAddCoin/panel/ClickAdsBtn");
  EXPECT_EQ(Toasts().back(), "请等待冷却时间结束");
  EXPECT_EQ(host.ads.ShowCount(), 0);
  Wait(1);
  EXPECT_EQ(ViewButtonText(), "公共广告冷却 0:28");  // refreshed once a second
  Wait(29);
  EXPECT_EQ(ViewButtonText(), "加速 X2");
  Tap("AutoAddCoin/panel/ClickCloseBtn");
  EXPECT_FALSE(Find("AutoAddCoin"));
  EXPECT_EQ(gc().idle().GetAutoAddCoinView(), nullptr);
}

TEST_F(AutoAddCoinTest, AWatchedAdGrantsTwoHoursAndALevel) {
  StartAtStage10();
  Wait(1);  // the first video has loaded
  Tap("Main/ClickToShowAutoAddCoinView");
  Tap("AutoAddCoin/panel/ClickAdsBtn");
  EXPECT_EQ(host.ads.ShowCount(), 1);
  Wait(8);
  EXPECT_EQ(gc().idle().GetAutoAddCoinMulLevel(), 1);
  EXPECT_GT(gc().idle().GetAutoAddCoinLeftTime(), 7200 - 8);
  EXPECT_EQ(gc().ads().GetInfoTrueAdsTimesToday(), 1);
  EXPECT_EQ(gc().idle().GetAutoAddCoinView(), nullptr)
      << "closed, not reopened before the day's 6th ad";
  EXPECT_EQ(Text("Main/ClickToShowAutoAddCoinView/autoAddCoinMulText"), "加速 X2.2");
  EXPECT_EQ(Text("Main/autoAddCoinNumText"), "+110 / s");
}

TEST_F(AutoAddCoinTest, TheSuccessAlone) {
  StartAtStage10();
  Tap("Main/ClickToShowAutoAddCoinView");
  gc().idle().AdsSucessToAddAutoAddCoinTime();
  EXPECT_EQ(gc().idle().GetAutoAddCoinLeftTime(), 7200);
  EXPECT_EQ(gc().idle().GetAutoAddCoinMulLevel(), 1);
  EXPECT_EQ(Toasts().back(), "加速成功");
  EXPECT_EQ(Text("Main/ClickToShowAutoAddCoinView/autoAddCoinMulText"), "加速 X2.2");
  EXPECT_EQ(Text("Main/ClickToShowAutoAddCoinView/autoAddCoinLeftTimeText"), "02:00:00");
  EXPECT_EQ(Text("Main/autoAddCoinNumText"), "+110 / s");
  EXPECT_EQ(gc().idle().GetAutoAddCoinView(), nullptr);
  Frames(1);
  EXPECT_FALSE(Find("AutoAddCoin"));
}

// With the day's real ads used up, every press pays at once through a letter that claims itself;
// the view closes and opens again, its multiplier in step with the main screen's, until the time
// left passes 86399 seconds.
TEST_F(AutoAddCoinTest, WithTheDaysAdsUsedUpEachPressGrantsTwoHoursAtOnce) {
  struct Case {
    const char* leftTime;
    int grants;
    int32_t leftAfter;
  };
  holdWallClock = true;  // no second passes: the time left is exact
  AdsFreeToday();
  Set("adsGetLastTime", std::to_string(kTestUtc));  // a cool-down that the view ignores now
  StartAtStage10();
  for (const Case& c : {Case{"0", 12, 86400}, Case{"86399", 1, 93599}, Case{"86400", 0, 86400}}) {
    SCOPED_TRACE(std::string(c.leftTime) + " s left");
    Set("autoAddCoinLeftTime", c.leftTime);
    Set("autoAddCoinMulLevel", "0");
    Restart();
    Tap("Main/ClickToShowAutoAddCoinView");
    int grants = 0;
    for (; grants < 20; ++grants) {
      EXPECT_EQ(ViewButtonText(), Text("Main/ClickToShowAutoAddCoinView/autoAddCoinMulText"));
      const int32_t left = gc().idle().GetAutoAddCoinLeftTime();
      Tap("AutoAddCoin/panel/ClickAdsBtn");
      if (gc().idle().GetAutoAddCoinLeftTime() == left) break;
      EXPECT_EQ(gc().idle().GetAutoAddCoinLeftTime(), left + 7200);
      EXPECT_EQ(gc().idle().GetAutoAddCoinMulLevel(), grants + 1);
      ASSERT_NE(gc().idle().GetAutoAddCoinView(), nullptr) << "open again for the next";
    }
    EXPECT_EQ(grants, c.grants);
    EXPECT_EQ(gc().idle().GetAutoAddCoinLeftTime(), c.leftAfter);
    EXPECT_EQ(Toasts().back(), "当前加速时间已超过24小时，不可再增加");
    EXPECT_EQ(host.ads.ShowCount(), 0);
    EXPECT_EQ(scene().FindAll("AutoAddCoin").size(), 1u);
  }
}

// A view closed in a frame still resolves until the frame ends; it no longer counts as open.
TEST_F(AutoAddCoinTest, AClosedViewIsForgottenAtOnce) {
  AdsFreeToday();
  StartAtStage10();
  Tap("Main/ClickToShowAutoAddCoinView");
  const NodeHandle first = Find("AutoAddCoin");
  bool ran = false;
  scene().AddTimer(
      {}, 0.0f,
      [&] {
        ran = true;
        gc().idle().GetAutoAddCoinView()->ClickCloseBtn();
        EXPECT_TRUE(scene().Alive(first));
        EXPECT_EQ(gc().idle().GetAutoAddCoinView(), nullptr);
        // A success in the same frame opens one new view for the next free ad.
        gc().idle().AdsSucessToAddAutoAddCoinTime();
        ASSERT_NE(gc().idle().GetAutoAddCoinView(), nullptr);
        EXPECT_NE(gc().idle().GetAutoAddCoinView()->node(), first);
      },
      TimeKind::Unscaled);
  Frames(1);
  ASSERT_TRUE(ran);
  EXPECT_FALSE(scene().Alive(first));
  EXPECT_EQ(scene().FindAll("AutoAddCoin").size(), 1u);
  EXPECT_EQ(gc().idle().GetAutoAddCoinLeftTime(), 7200);
}

}  // namespace
}  // namespace quorvel::testing
