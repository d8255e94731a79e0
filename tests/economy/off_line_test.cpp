// The offline reward: which absences open it and with what, the claim through the letter, the
// plain button, and the amount kept in the save until it is paid (a close, a kill, a second
// absence, an edit of it).
#include <gtest/gtest.h>

#include <string>

#include "core/save_ledger.hpp"
#include "economy/idle_income.hpp"
#include "economy/off_line.hpp"
#include "support/game_fixture.hpp"
#include "text/formats.hpp"
#include "ui/screen.hpp"

namespace quorvel::testing {
namespace {

class OffLineTest : public GameFixture {
 protected:
  // Stage 10 (50 coins a second), the wall clock moved by the tests alone, the game started.
  void StartAtStage10() {
    holdWallClock = true;
    Set("nowStage", "10");
    Launch();
  }
  // The game closed as a player closes it, and `seconds` later started again.
  void AwayFor(int64_t seconds) {
    ASSERT_TRUE(host.Close());
    host.Kill();
    clock.AdvanceSeconds(static_cast<double>(seconds));
    host.Launch();
    Frames(1);  // the view starts
  }
  // The game left in the background for `seconds`, then its next frames.
  void InTheBackgroundFor(int64_t seconds) {
    clock.AdvanceSeconds(static_cast<double>(seconds));
    Frames(2);
  }
  OffLine* view() { return gc().idle().GetOffLineView(); }
  std::string Label(const char* label) { return ShownText(std::string("OffLine/panel/") + label); }
  int64_t Pending() { return std::stoll(StoredText("offlineCoinNumSave")); }
  // The double button, the letter's confirm when it waits, and the flight of the coins.
  void Claim() {
    Tap("OffLine/panel/ClickOffLineBtn");
    if (Find("Thanks")) Tap("Thanks/panel/ClickGetBtn");
    Wait(2);
  }
};

TEST_F(OffLineTest, AbsencesOverTwoMinutesOpenTheViewWithWhatTheyEarned) {
  struct Case {
    int64_t away;
    const char* leftTime;
    const char* timeText;  // the view's absence, or null: paid at once without the view
    int64_t coins;
    int32_t leftAfter;
    const char* rateAfter;
  };
  const Case cases[] = {
      {100, "0", nullptr, 5000, 0, "+50 / s"},
      {120, "0", nullptr, 6000, 0, "+50 / s"},
      {121, "0", "00:02:01", 6050, 0, "+50 / s"},
      {86399, "0", "23:59:59", 4'319'950, 0, "+50 / s"},
      {86400, "0", "24:00:00", 4'320'000, 0, "+50 / s"},
      {86401, "0", "24:00:00", 4'320'000, 0, "+50 / s"},
      {121, "7200", "00:02:01", 12'100, 7079, "+100 / s"},
      // Speed-up time is used only for the seconds it boosts; the rate falls back.
      {3 * 86400, "3600", "24:00:00", 4'500'000, 0, "+50 / s"},
  };
  StartAtStage10();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.away) + " s away with " + c.leftTime + " s of speed-up");
    Set("autoAddCoinLeftTime", c.leftTime);
    Restart();
    const int64_t coins = gc().save().GetCoinNum();
    AwayFor(c.away);
    EXPECT_EQ(gc().idle().GetAutoAddCoinLeftTime(), c.leftAfter);
    EXPECT_EQ(Text("Main/autoAddCoinNumText"), c.rateAfter);
    if (!c.timeText) {
      EXPECT_EQ(view(), nullptr);
      EXPECT_EQ(gc().save().GetCoinNum(), coins + c.coins);
      continue;
    }
    ASSERT_NE(view(), nullptr);
    EXPECT_EQ(Label("offLineTimeText"),
              std::string("本次离线时间 ") + c.timeText + "\n2倍领取可获得以下奖励");
    EXPECT_EQ(Label("coinNumText"), ChangeLongNumToStringK(static_cast<double>(c.coins)));
    EXPECT_EQ(view()->GetOffLineCoinNum(), c.coins);
    EXPECT_EQ(Pending(), c.coins);
    EXPECT_EQ(gc().save().GetCoinNum(), coins) << "nothing is paid before the claim";
    Claim();
    EXPECT_EQ(view(), nullptr);
    EXPECT_EQ(gc().save().GetCoinNum(), coins + c.coins);
    EXPECT_EQ(Pending(), 0);
  }
}

TEST_F(OffLineTest, TheViewsTextsAndThePlainButtonThatNeverPays) {
  StartAtStage10();
  AwayFor(3 * 3600);
  EXPECT_EQ(Label("offLineTitleText"), "离线奖励");
  EXPECT_EQ(Label("coinNumText"), "540K");
  EXPECT_EQ(Label("offLineTipsText"), "离线时间最长为24小时");
  EXPECT_EQ(Label("ClickOffLineNormalBtn/offLineBtnText"), "领取");
  EXPECT_EQ(Label("ClickOffLineBtn/offLineAdsBtnText"), "免广告\n2倍领取");
  const int64_t coins = gc().save().GetCoinNum();
  for (int press = 0; press < 3; ++press) {
    Tap("OffLine/panel/ClickOffLineNormalBtn");
    EXPECT_EQ(Toasts().back(), "点那个2倍领取吧，反正免广告的，不要白不要啊！");
  }
  Wait(2);
  EXPECT_NE(view(), nullptr);
  EXPECT_EQ(gc().save().GetCoinNum(), coins);
  EXPECT_EQ(Pending(), 540'000);
}

TEST_F(OffLineTest, TheDoubleButtonPaysThroughTheLetterAndNeverAVideo) {
  for (const bool watchedAnAd : {false, true}) {
    SCOPED_TRACE(watchedAnAd ? "a real ad watched before" : "never a real ad");
    Set("infoTrueAdsTimesAfterV240", watchedAnAd ? "1" : "0");
    StartAtStage10();
    AwayFor(200);
    const int64_t coins = gc().save().GetCoinNum();
    Tap("OffLine/panel/ClickOffLineBtn");
    if (watchedAnAd) {
      ASSERT_TRUE(Shown("Thanks"));  // the letter waits for its confirm
      EXPECT_NE(view(), nullptr);
      Tap("Thanks/panel/ClickGetBtn");
    }
    EXPECT_EQ(view(), nullptr);
    EXPECT_EQ(Pending(), 0) << "zeroed as the coins fly";
    EXPECT_EQ(scene().FindAll("dropArea/Drop").size(), 200u);
    Wait(2);
    EXPECT_EQ(gc().save().GetCoinNum(), coins + 10'000);
    EXPECT_EQ(host.ads.ShowCount(), 0);
    host.Kill();
    store = MemoryPrefStore();
  }
}

TEST_F(OffLineTest, TheClaimDirectlyAndTwiceInOneFramePaysOnce) {
  StartAtStage10();
  gc().idle().GetOffLineReward();  // nothing open: nothing happens
  EXPECT_TRUE(scene().FindAll("Drop").empty());
  AwayFor(200);
  const int64_t coins = gc().save().GetCoinNum();
  bool ran = false;
  // A closed view still resolves until the frame ends; the second claim must not find it.
  scene().AddTimer(
      {}, 0.0f,
      [&] {
        ran = true;
        gc().idle().GetOffLineReward();
        gc().idle().GetOffLineReward();
      },
      TimeKind::Unscaled);
  Frames(1);
  ASSERT_TRUE(ran);
  EXPECT_EQ(scene().FindAll("dropArea/Drop").size(), 200u);
  Wait(2);
  EXPECT_EQ(gc().save().GetCoinNum(), coins + 10'000);
  EXPECT_EQ(Pending(), 0);
}

// The amount waits in the save: a close, or a kill right after the absence was counted, offers it
// again at the next start, and only a claim takes it away.
TEST_F(OffLineTest, AnUnclaimedRewardIsOfferedAgainAtTheNextStart) {
  StartAtStage10();
  AwayFor(200);
  ASSERT_NE(view(), nullptr);
  AwayFor(30);  // closed with the view open; back within two minutes
  ASSERT_NE(view(), nullptr);
  EXPECT_EQ(view()->GetOffLineCoinNum(), 10'000);
  EXPECT_EQ(Label("offLineTimeText"), "本次离线时间 00:00:30\n2倍领取可获得以下奖励");

  host.Kill();  // no close: only what was committed counts
  clock.AdvanceSeconds(300);
  host.Launch();
  host.Kill();  // killed in the frame after the absence was counted
  store.SimulateCrash();
  host.Launch();
  Frames(1);
  ASSERT_NE(view(), nullptr);
  EXPECT_EQ(view()->GetOffLineCoinNum(), 10'000 + 15'000);
  EXPECT_EQ(gc().screen().GetCheatPunishView(), nullptr);

  const int64_t coins = gc().save().GetCoinNum();
  Claim();
  EXPECT_EQ(gc().save().GetCoinNum(), coins + 25'000);
  AwayFor(30);
  EXPECT_EQ(view(), nullptr);
}

// A second absence while the view is open: one view with both amounts and the longer absence.
TEST_F(OffLineTest, ASecondAbsenceAddsToTheOpenView) {
  struct Case {
    int64_t first, second;
    const char* timeText;
  };
  StartAtStage10();
  for (const Case& c :
       {Case{200, 130, "00:03:20"}, Case{130, 200, "00:03:20"}, Case{86400, 86400, "24:00:00"}}) {
    SCOPED_TRACE(std::to_string(c.first) + " s, then " + std::to_string(c.second) + " s");
    AwayFor(c.first);
    InTheBackgroundFor(c.second);
    EXPECT_EQ(scene().FindAll("OffLine").size(), 1u);
    ASSERT_NE(view(), nullptr);
    const int64_t sum = (c.first + c.second) * 50;
    EXPECT_EQ(view()->GetOffLineCoinNum(), sum);
    EXPECT_EQ(Pending(), sum);
    EXPECT_EQ(Label("offLineTimeText"),
              std::string("本次离线时间 ") + c.timeText + "\n2倍领取可获得以下奖励");
    const int64_t coins = gc().save().GetCoinNum();
    Claim();
    EXPECT_EQ(gc().save().GetCoinNum(), coins + sum);
  }
}

TEST_F(OffLineTest, AnEditedPendingAmountIsCaughtAndNotPaid) {
  StartAtStage10();
  AwayFor(200);
  Tamper("offlineCoinNumSave", "99999999");
  AwayFor(30);
  EXPECT_NE(gc().screen().GetCheatPunishView(), nullptr);
  EXPECT_EQ(Pending(), 10'000);
}

// A pending amount at the far end of its range (a save the game could have written) takes the
// next absence's coins without looking edited.
TEST_F(OffLineTest, APendingAmountAtTheEndsOfItsRangeTakesTheNextAbsence) {
  StartAtStage10();
  for (const char* pending : {"-9223372036854775808", "-1"}) {
    SCOPED_TRACE(pending);
    Set("offlineCoinNumSave", pending);
    AwayFor(200);
    EXPECT_EQ(gc().screen().GetCheatPunishView(), nullptr);
    ASSERT_NE(view(), nullptr);
    EXPECT_EQ(view()->GetOffLineCoinNum(), 10'000);
    Claim();
  }
  Set("offlineCoinNumSave", "8999999999999999999");
  AwayFor(200);
  EXPECT_EQ(gc().screen().GetCheatPunishView(), nullptr);
  ASSERT_NE(view(), nullptr);
  EXPECT_EQ(view()->GetOffLineCoinNum(), kLedgerMax);
}

}  // namespace
}  // namespace quorvel::testing
