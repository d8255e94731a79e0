// The rewarded-ad flow through the talent reset and the letter: counting, the cool-down, the
// minimum watching time, the day's last real ad, the requests that must not re-target a reward,
// and the loads at start-up.
#include <cstdint>
#include <string>

#include "economy/ads_control.hpp"
#include "economy/idle_income.hpp"
#include "economy/shop_control.hpp"
#include "economy/thanks.hpp"
#include "growth/skill_control.hpp"
#include "support/game_fixture.hpp"

namespace quorvel::testing {
namespace {

constexpr float kWholeVideoSeconds = 8.0f;  // a load and a video, with room to spare

class AdsTest : public GameFixture {
 protected:
  // Talent 0 raised by 3 levels at stage 20 (4 points earned), a video loaded.
  void StartWithTalents() {
    Set("nowStage", "20");
    Set("skillLevel", "3", 0);
    Launch();
    Wait(2);
    Tap("Main/ClickToShowSkillView");
  }
  void PressReset() { Tap("SkillView/panel/ClickResetSkillBtn"); }
  int32_t Now() { return NowSeconds(clock); }
};

TEST_F(AdsTest, AWatchedAdIsCountedStartsTheCoolDownAndPays) {
  StartWithTalents();
  PressReset();
  EXPECT_EQ(host.ads.ShowCount(), 1);
  EXPECT_EQ(gc().ads().GetPendingAdsType(), TouchAdsType::SkillReset);
  Wait(kWholeVideoSeconds);

  EXPECT_EQ(gc().skills().GetSkillLevel(0), 0);
  EXPECT_EQ(gc().skills().GetSkillPointNum(), 4);
  EXPECT_EQ(gc().ads().GetInfoTrueAdsTimesToday(), 1);
  EXPECT_EQ(gc().ads().GetInfoTrueAdsTimesAfterV240(), 1);
  EXPECT_EQ(gc().ads().GetTouchAdsType(), TouchAdsType::Empty);
  EXPECT_EQ(gc().ads().GetPendingAdsType(), TouchAdsType::Empty);
  const int32_t rewardedAt = gc().ads().GetAdsGetLastTime();
  EXPECT_EQ(gc().ads().GetAdsCDTimeLeft(), 30 - (Now() - rewardedAt));
  EXPECT_FALSE(gc().ads().GetIsAdsCDFinished());

  // With a level to give back again, the reset refuses while the cool-down runs, naming the
  // seconds left.
  Tap("skillGrid/ClickSkill0");
  Tap("ClickSkillUpgradeBtn");
  ASSERT_EQ(gc().skills().GetSkillLevel(0), 1);
  Tap("SkillView/panel/ClickResetSkillBtn");
  EXPECT_EQ(Toasts().back(),
            "请等待公共广告CD结束，剩余" + std::to_string(gc().ads().GetAdsCDTimeLeft()) + "秒");
  EXPECT_EQ(host.ads.ShowCount(), 1);

  // A restart continues the cool-down from its stored start.
  clock.AdvanceSeconds(10);
  Restart();
  EXPECT_EQ(gc().ads().GetAdsCDTimeLeft(), 30 - (Now() - rewardedAt));
  Wait(30);
  EXPECT_EQ(gc().ads().GetAdsCDTimeLeft(), 0);
  EXPECT_TRUE(gc().ads().GetIsAdsCDFinished());
}

TEST_F(AdsTest, ARewardTooSoonAfterTheRequestGrantsAndCountsNothing) {
  StartWithTalents();
  PressReset();
  gc().ads().RewardAds(true, TouchAdsType::SkillReset);  // under 2 s after the request
  EXPECT_EQ(gc().skills().GetSkillLevel(0), 3);
  EXPECT_EQ(gc().ads().GetInfoTrueAdsTimesToday(), 0);
  EXPECT_EQ(gc().ads().GetInfoTrueAdsTimesAfterV240(), 0);
  EXPECT_EQ(gc().ads().GetTouchAdsType(), TouchAdsType::SkillReset);
  EXPECT_EQ(gc().ads().GetAdsCDTimeLeft(), 0);
}

TEST_F(AdsTest, ALetterForNothingPaysNothing) {
  Launch();
  gc().ads().RewardAds(false, TouchAdsType::Empty);
  EXPECT_EQ(gc().idle().GetAutoAddCoinLeftTime(), 0);
  EXPECT_EQ(gc().idle().GetAutoAddCoinMulLevel(), 0);
  EXPECT_EQ(gc().shop().GetShopDiamondLevel(), 0);
  EXPECT_EQ(gc().idle().GetOffLineView(), nullptr);
}

TEST_F(AdsTest, ARequestDuringAVideoDoesNotChangeWhatItPays) {
  StartWithTalents();
  PressReset();
  gc().ads().ClickAdsToFightLoseContinue();  // no fight: it would pay nothing if it took over
  EXPECT_EQ(gc().ads().GetTouchAdsType(), TouchAdsType::SkillReset);
  EXPECT_EQ(host.ads.ShowCount(), 1);
  Wait(kWholeVideoSeconds);
  EXPECT_EQ(gc().skills().GetSkillLevel(0), 0);
  EXPECT_EQ(gc().ads().GetInfoTrueAdsTimesToday(), 1);
}

TEST_F(AdsTest, TheDaysLastRealAdEndsTheCoolDownAndLettersPayFromThenOn) {
  Set("infoTrueAdsTimesToday", "5");
  Set("inGameLastDay", "20261230");  // today: no daily reset
  StartWithTalents();
  PressReset();
  Wait(kWholeVideoSeconds);
  EXPECT_EQ(gc().ads().GetInfoTrueAdsTimesToday(), 6);
  EXPECT_EQ(gc().ads().GetAdsCDTimeLeft(), 0);
  EXPECT_TRUE(gc().ads().GetIsAdsCDFinished());

  // The next reset needs no video: a letter that claims itself pays at once.
  Tap("SkillView/panel/skillGrid/ClickSkill0");
  Tap("ClickSkillUpgradeBtn");
  ASSERT_EQ(gc().skills().GetSkillLevel(0), 1);
  PressReset();
  EXPECT_EQ(gc().skills().GetSkillLevel(0), 0);
  EXPECT_EQ(host.ads.ShowCount(), 1);
  EXPECT_EQ(gc().ads().GetInfoFreeAdsTimes(), 1);
  EXPECT_EQ(gc().ads().GetThanksView(), nullptr);
  EXPECT_EQ(gc().ads().GetInfoTrueAdsTimesToday(), 6);
}

TEST_F(AdsTest, TheOfflineDoubleGoesThroughTheLetterWhichWaitsOnceAnAdWasWatched) {
  Launch();
  gc().ads().RequestAds(TouchAdsType::OffLine);  // never watched: it claims itself
  EXPECT_EQ(gc().ads().GetThanksView(), nullptr);
  EXPECT_EQ(gc().ads().GetInfoFreeAdsTimes(), 1);

  Set("infoTrueAdsTimesAfterV240", "1");
  Restart();
  Wait(2);
  gc().ads().RequestAds(TouchAdsType::OffLine);
  ASSERT_NE(gc().ads().GetThanksView(), nullptr);
  EXPECT_EQ(gc().ads().GetThanksView()->GetAdsType(), TouchAdsType::OffLine);
  gc().ads().RequestAds(TouchAdsType::SkillReset);  // the open letter keeps its reward
  EXPECT_EQ(host.ads.ShowCount(), 0);
  Frames(1);
  EXPECT_EQ(ShownText("Thanks/panel/thanksTitleText"), "Marrowbit的感谢信");
  EXPECT_TRUE(ShownText("Thanks/panel/thanksDesText").ends_with(settings.chatGroupNumber));
  Tap("Thanks/panel/ClickGetBtn");
  EXPECT_EQ(gc().ads().GetThanksView(), nullptr);
  EXPECT_EQ(gc().ads().GetInfoFreeAdsTimes(), 2);
  EXPECT_EQ(host.ads.ShowCount(), 0);
}

TEST_F(AdsTest, ACoolDownStartInTheFutureLastsOneCoolDownAtMost) {
  Set("adsGetLastTime", std::to_string(kTestUtc + 365 * 86400));
  Launch();
  EXPECT_EQ(gc().ads().GetAdsCDTimeLeft(), 30);
  Wait(31);
  EXPECT_EQ(gc().ads().GetAdsCDTimeLeft(), 0);
  EXPECT_TRUE(gc().ads().GetIsAdsCDFinished());
}

TEST_F(AdsTest, WithoutAVideoTheRequestLoadsAndSaysWhy) {
  host.ads.SetMode(decltype(host.ads)::Mode::kNone);
  StartWithTalents();
  for (const bool online : {true, false}) {
    device.networkReachable = online;
    const int32_t loads = host.ads.LoadCount();
    PressReset();
    EXPECT_EQ(host.ads.LoadCount(), loads + 1);
    EXPECT_EQ(Toasts().back(), online ? "正在加载广告，请稍后再试" : "无法获取广告，请检查网络");
    EXPECT_EQ(host.ads.ShowCount(), 0);
    EXPECT_EQ(gc().skills().GetSkillLevel(0), 3);
  }
}

TEST_F(AdsTest, StartUpInitialisesTheServiceAndLoadsOnlyWhileAdsRemainToday) {
  struct Case {
    const char* today;
    const char* diamondClaims;
    int32_t loads;
  };
  for (const Case& c :
       {Case{"0", "0", 1}, Case{"5", "3", 1}, Case{"6", "0", 0}, Case{"2", "3", 0}}) {
    SCOPED_TRACE(std::string(c.today) + " ads, " + c.diamondClaims + " diamond claims");
    HeadlessGame game(HeadlessOptions{kTestUtc, 480, 1, 60});
    std::string error;
    ASSERT_TRUE(SetSavedField(game.memoryStore, game.settings, "infoTrueAdsTimesToday", -1, c.today,
                              error));
    ASSERT_TRUE(SetSavedField(game.memoryStore, game.settings, "shopDiamondTimeUsed", -1,
                              c.diamondClaims, error));
    game.Create();
    EXPECT_EQ(game.ads.LoadCount(), c.loads);
    EXPECT_EQ(game.ads.Channel(), "mmy");
    EXPECT_EQ(game.ads.AppId(), game.settings.adAppId);
  }
}

}  // namespace
}  // namespace quorvel::testing
