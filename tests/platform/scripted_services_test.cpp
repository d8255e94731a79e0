// Tests of the scripted ad service and the scripted anti-addiction service: the order of their
// callbacks, their modes and that nothing fires from inside a call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scripted_ad_service.hpp"
#include "platform/scripted_anti_addiction.hpp"

namespace quorvel {
namespace {

using Names = std::vector<std::string>;
constexpr const char* kPlacement = "7ef02ff02bd623";

class ScriptedAdServiceTest : public ::testing::Test {
 protected:
  ScriptedAdServiceTest() {
    ads.SetChannel("mmy");
    ads.Initialise("d0fe0372f63245", "fa09cbd4a316e89f0f7c9892818b5db6");
    AdListener listener;
    listener.onAdLoadFail = [this](const AdEvent& e) { failures.push_back(e.message); };
    listener.onReward = [this](const AdEvent& e) { rewardedPlacements.push_back(e.placementId); };
    ads.Subscribe(std::move(listener));
  }

  // Names fired since the last call.
  Names Fired() {
    Names fresh(ads.Fired().begin() + static_cast<std::ptrdiff_t>(seen), ads.Fired().end());
    seen = ads.Fired().size();
    return fresh;
  }

  void LoadAndWait() {
    ads.LoadRewardedVideo(kPlacement, {});
    ads.Advance(0.5);
    Fired();
  }

  ScriptedAdService ads;
  Names failures;
  Names rewardedPlacements;
  size_t seen = 0;
};

TEST_F(ScriptedAdServiceTest, LoadThenShowFiresTheCallbacksInOrder) {
  ads.LoadRewardedVideo(kPlacement, {});
  EXPECT_TRUE(Fired().empty());  // never from inside a call
  ads.Advance(0.0);
  EXPECT_EQ(Fired(), Names{"startBiddingADSource"});
  ads.Advance(0.4);
  EXPECT_FALSE(ads.IsReady(kPlacement));
  ads.Advance(0.1);
  EXPECT_EQ(Fired(), (Names{"finishBiddingADSource", "startLoadingADSource",
                            "finishLoadingADSource", "onAdLoad"}));
  EXPECT_TRUE(ads.IsReady(kPlacement));
  EXPECT_FALSE(ads.IsReady("another"));

  ads.ShowRewardedVideo(kPlacement);
  EXPECT_FALSE(ads.IsReady(kPlacement));
  ads.Advance(0.0);
  EXPECT_EQ(Fired(), Names{"onAdVideoStartEvent"});
  ads.Advance(2.9);
  EXPECT_TRUE(rewardedPlacements.empty());
  ads.Advance(0.1);
  EXPECT_EQ(Fired(), (Names{"onAdVideoEndEvent", "onReward", "onAdVideoClosedEvent"}));
  EXPECT_EQ(rewardedPlacements, Names{kPlacement});
  EXPECT_FALSE(ads.IsPlaying());
  EXPECT_EQ(ads.Channel(), "mmy");
  EXPECT_EQ(ads.LoadCount(), 1);
  EXPECT_EQ(ads.ShowCount(), 1);
}

TEST_F(ScriptedAdServiceTest, FailingLoadsReportTheirError) {
  ads.SetMode(ScriptedAdService::Mode::kFail);
  LoadAndWait();
  EXPECT_FALSE(ads.IsReady(kPlacement));
  EXPECT_EQ(failures, Names{"no fill"});
  ads.ShowRewardedVideo(kPlacement);
  ads.Advance(0);
  EXPECT_EQ(Fired(), Names{"onAdVideoPlayFail"});
}

TEST_F(ScriptedAdServiceTest, NoneDropsTheVideoAndStallsLoadsUntilTheNetworkReturns) {
  LoadAndWait();
  ads.SetMode(ScriptedAdService::Mode::kNone);
  EXPECT_FALSE(ads.IsReady(kPlacement));
  ads.LoadRewardedVideo(kPlacement, {});
  ads.Advance(60);
  EXPECT_EQ(Fired(), Names{"startBiddingADSource"});
  ads.SetMode(ScriptedAdService::Mode::kReady);
  ads.Advance(0.5);
  EXPECT_TRUE(ads.IsReady(kPlacement));
  EXPECT_TRUE(failures.empty());
}

TEST_F(ScriptedAdServiceTest, SkipClosesOneVideoBeforeItsReward) {
  ads.SetMode(ScriptedAdService::Mode::kSkip);
  LoadAndWait();
  ads.ShowRewardedVideo(kPlacement);
  ads.Advance(10);
  EXPECT_EQ(Fired(), (Names{"onAdVideoStartEvent", "onAdVideoClosedEvent"}));
  EXPECT_TRUE(rewardedPlacements.empty());
  EXPECT_EQ(ads.CurrentMode(), ScriptedAdService::Mode::kReady);
  LoadAndWait();
  ads.ShowRewardedVideo(kPlacement);
  ads.Advance(3);
  EXPECT_EQ(rewardedPlacements.size(), 1u);
}

TEST(ScriptedAdServiceOrderTest, LoadBeforeInitialiseFails) {
  ScriptedAdService ads;
  std::string failure;
  AdListener listener;
  listener.onAdLoadFail = [&](const AdEvent& e) { failure = e.message; };
  ads.Subscribe(std::move(listener));
  ads.LoadRewardedVideo(kPlacement, {});
  ads.Advance(1);
  EXPECT_FALSE(failure.empty());
  EXPECT_FALSE(ads.IsReady(kPlacement));
}

TEST(ScriptedAntiAddictionTest, AnswersEachStartUpAtTheNextPollInQueueOrder) {
  ScriptedAntiAddiction service;
  std::vector<int32_t> codes;
  service.InitLoginClient("RhGDpL6UdE71PiXGX1");
  service.Init({"RhGDpL6UdE71PiXGX1", false, true}, [&](int32_t code, std::string_view) {
    codes.push_back(code);
    if (code == kAntiAddictionRealNameStop) service.StartUp("player", true);
    if (code == kAntiAddictionLoginSuccess) service.EnterGame();
  });
  service.QueueResult(kAntiAddictionRealNameStop, "closed");
  service.QueueResult(kAntiAddictionPeriodRestrict);
  service.StartUp("player", true);
  EXPECT_TRUE(codes.empty());  // never from inside a call
  service.Poll();
  EXPECT_EQ(codes, (std::vector<int32_t>{kAntiAddictionRealNameStop}));
  EXPECT_EQ(service.PendingCount(), 1);  // the restart waits for the next poll
  service.Poll();
  service.StartUp("player", true);
  service.Poll();  // queue empty: the default answer
  EXPECT_EQ(codes, (std::vector<int32_t>{kAntiAddictionRealNameStop, kAntiAddictionPeriodRestrict,
                                         kAntiAddictionLoginSuccess}));
  EXPECT_EQ(service.EnterGameCount(), 1);
  EXPECT_EQ(service.StartUpCount(), 3);
  EXPECT_EQ(service.LoginClientId(), "RhGDpL6UdE71PiXGX1");
  EXPECT_TRUE(service.Config().useTapLogin);
}

TEST(ScriptedAntiAddictionTest, StartUpWithoutInitIsNeverAnswered) {
  ScriptedAntiAddiction service;
  service.StartUp("player", false);
  service.Poll();
  EXPECT_EQ(service.PendingCount(), 0);
  EXPECT_EQ(service.InitCount(), 0);
  EXPECT_EQ(service.StartUpCount(), 1);
}

}  // namespace
}  // namespace quorvel
