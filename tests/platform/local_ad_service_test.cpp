// Tests of the local ad service: the order of its callbacks on every path, its load and video
// timing on frames, its modes, the player's close, and that no callback fires inside the call or
// the callback that caused it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/local_ad_service.hpp"
#include "support/files_and_log.hpp"

namespace quorvel {
namespace {

using Names = std::vector<std::string>;
using Mode = LocalAdService::Mode;
constexpr const char* kPlacement = "7ef02ff02bd623";
constexpr const char* kAppKey = "fa09cbd4a316e89f0f7c9892818b5db6";

const Names kLoadSucceeds = {"startBiddingADSource", "finishBiddingADSource",
                             "startLoadingADSource", "finishLoadingADSource", "onAdLoad"};

class LocalAdServiceTest : public ::testing::Test {
 protected:
  LocalAdServiceTest() {
    ads.SetChannel("mmy");
    ads.Initialise("d0fe0372f63245", kAppKey);
    listener.onAdLoadFail = [this](const AdEvent& e) { failures.push_back(e.message); };
    listener.onReward = [this](const AdEvent& e) { rewardedPlacements.push_back(e.placementId); };
    ads.Subscribe(listener);
  }

  // Names fired since the last call.
  Names Fired() {
    Names fresh(ads.Fired().begin() + static_cast<std::ptrdiff_t>(seen), ads.Fired().end());
    seen = ads.Fired().size();
    return fresh;
  }
  // Frames of 1/60 s, as a host runs them.
  void Play(double seconds) {
    for (long i = std::lround(seconds * 60); i > 0; --i) ads.Advance(1.0 / 60);
  }
  void LoadAndWait() {
    ads.LoadRewardedVideo(kPlacement, {});
    Play(1);
    ASSERT_TRUE(ads.IsReady(kPlacement));
    Fired();
  }

  RecordingDevice device;
  LocalAdService ads{device};
  AdListener listener;
  Names failures;
  Names rewardedPlacements;
  size_t seen = 0;
};

// Every path from a load request through a show, with the callbacks each one reports.
TEST_F(LocalAdServiceTest, CallbackOrderOfEveryPath) {
  struct Case {
    const char* path;
    Mode mode;
    bool network;
    double closeAfter;  // seconds into the video the player closes it; negative: never
    Names load;
    Names video;
    Names failures;
  };
  const Names playFails = {"onAdVideoPlayFail"};
  const Case cases[] = {
      {"plays to its end",
       Mode::kReady,
       true,
       -1,
       kLoadSucceeds,
       {"onAdVideoStartEvent", "onAdVideoEndEvent", "onReward", "onAdVideoClosedEvent"},
       {}},
      {"closed by the player",
       Mode::kReady,
       true,
       2.0,
       kLoadSucceeds,
       {"onAdVideoStartEvent", "onAdVideoClosedEvent"},
       {}},
      {"closed in its first frame",
       Mode::kReady,
       true,
       0.0,
       kLoadSucceeds,
       {"onAdVideoStartEvent", "onAdVideoClosedEvent"},
       {}},
      {"skipped",
       Mode::kSkip,
       true,
       -1,
       kLoadSucceeds,
       {"onAdVideoStartEvent", "onAdVideoClosedEvent"},
       {}},
      {"the network fills nothing",
       Mode::kFail,
       true,
       -1,
       {"startBiddingADSource", "failBiddingADSource", "startLoadingADSource", "failToLoadADSource",
        "onAdLoadFail"},
       playFails,
       {"no fill"}},
      {"no network",
       Mode::kReady,
       false,
       -1,
       {"startBiddingADSource", "failBiddingADSource", "onAdLoadFail"},
       playFails,
       {"no network"}},
      {"no network while skipping",
       Mode::kSkip,
       false,
       -1,
       {"startBiddingADSource", "failBiddingADSource", "onAdLoadFail"},
       playFails,
       {"no network"}},
      {"nothing to load", Mode::kNone, true, -1, {"startBiddingADSource"}, playFails, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    RecordingDevice caseDevice;
    caseDevice.networkReachable = c.network;
    LocalAdService service(caseDevice);
    service.Initialise("d0fe0372f63245", kAppKey);
    service.Subscribe(listener);
    service.SetMode(c.mode);
    failures.clear();
    rewardedPlacements.clear();
    auto play = [&](double seconds) {
      for (long i = std::lround(seconds * 60); i > 0; --i) service.Advance(1.0 / 60);
    };
    service.LoadRewardedVideo(kPlacement, {});
    play(1);
    EXPECT_EQ(Names(service.Fired().begin(), service.Fired().end()), c.load);
    EXPECT_EQ(service.IsReady(kPlacement), c.load == kLoadSucceeds);
    const size_t loadCount = service.Fired().size();

    service.ShowRewardedVideo(kPlacement);
    if (c.closeAfter >= 0) {
      play(c.closeAfter);
      EXPECT_TRUE(service.IsPlaying());
      service.CloseVideo();
    }
    play(10);
    EXPECT_EQ(Names(service.Fired().begin() + static_cast<std::ptrdiff_t>(loadCount),
                    service.Fired().end()),
              c.video);
    const bool rewards = c.video.size() == 4;
    EXPECT_EQ(rewardedPlacements, rewards ? Names{kPlacement} : Names{});
    EXPECT_EQ(failures, c.failures);
    EXPECT_FALSE(service.IsPlaying());
    EXPECT_EQ(service.VideoSecondsLeft(), 0);
    EXPECT_EQ(service.LoadCount(), 1);
    EXPECT_EQ(service.ShowCount(), 1);
  }
}

// Timed on frames: ready after 1 s, a countdown of 5 whole seconds, the reward at its end.
TEST_F(LocalAdServiceTest, LoadsInASecondAndRewardsAfterTheCountdown) {
  ads.LoadRewardedVideo(kPlacement, {});
  EXPECT_TRUE(Fired().empty());
  Play(59.0 / 60);
  EXPECT_EQ(Fired(), Names{"startBiddingADSource"});
  EXPECT_FALSE(ads.IsReady(kPlacement));
  Play(1.0 / 60);
  EXPECT_TRUE(ads.IsReady(kPlacement));
  EXPECT_FALSE(ads.IsReady("another"));
  Fired();

  ads.ShowRewardedVideo(kPlacement);
  EXPECT_FALSE(ads.IsReady(kPlacement));
  EXPECT_TRUE(ads.IsPlaying());
  std::vector<int32_t> countdown{ads.VideoSecondsLeft()};
  for (int second = 1; second < 5; ++second) {
    Play(1);
    countdown.push_back(ads.VideoSecondsLeft());
  }
  EXPECT_EQ(countdown, (std::vector<int32_t>{5, 4, 3, 2, 1}));
  EXPECT_NEAR(ads.VideoSecondsPlayed(), 4.0, 1e-9);
  Play(59.0 / 60);
  EXPECT_EQ(Fired(), Names{"onAdVideoStartEvent"});
  EXPECT_TRUE(rewardedPlacements.empty());
  EXPECT_EQ(ads.VideoSecondsLeft(), 1);
  Play(1.0 / 60);
  EXPECT_EQ(Fired(), (Names{"onAdVideoEndEvent", "onReward", "onAdVideoClosedEvent"}));
  EXPECT_EQ(rewardedPlacements, Names{kPlacement});
  EXPECT_FALSE(ads.IsPlaying());
  EXPECT_EQ(ads.Channel(), "mmy");
  EXPECT_EQ(ads.AppId(), "d0fe0372f63245");
  EXPECT_TRUE(ads.HoldsAppKey(kAppKey));
  EXPECT_FALSE(ads.HoldsAppKey("fa09cbd4a316e89f0f7c9892818b5db7"));
  EXPECT_EQ(ads.LoadCount(), 1);
  EXPECT_EQ(ads.ShowCount(), 1);
}

// Handlers that load, show or close from inside a callback: whatever they cause fires at the
// next Advance, however long the current one is.
TEST_F(LocalAdServiceTest, ACallbackCausedInsideAnAdvanceWaitsForTheNextOne) {
  bool showOnLoad = true;
  bool closeOnStart = true;
  bool loadOnClose = true;
  listener.onAdLoad = [&](const AdEvent&) {
    if (std::exchange(showOnLoad, false)) ads.ShowRewardedVideo(kPlacement);
  };
  listener.onAdVideoStartEvent = [&](const AdEvent&) {
    if (std::exchange(closeOnStart, false)) ads.CloseVideo();
  };
  listener.onAdVideoClosedEvent = [&](const AdEvent&) {
    if (std::exchange(loadOnClose, false)) ads.LoadRewardedVideo(kPlacement, {});
  };
  ads.Subscribe(listener);

  ads.LoadRewardedVideo(kPlacement, {});
  EXPECT_TRUE(Fired().empty());  // never inside the call
  ads.Advance(100);              // the load settles within it; the show it causes does not
  EXPECT_EQ(Fired(), kLoadSucceeds);
  EXPECT_TRUE(ads.IsPlaying());
  ads.Advance(0);
  EXPECT_EQ(Fired(), Names{"onAdVideoStartEvent"});
  ads.Advance(100);
  EXPECT_EQ(Fired(), Names{"onAdVideoClosedEvent"});
  EXPECT_TRUE(rewardedPlacements.empty());
  ads.Advance(0.5);
  EXPECT_EQ(Fired(), Names{"startBiddingADSource"});
  ads.Advance(0.5);
  EXPECT_EQ(Fired(), Names(kLoadSucceeds.begin() + 1, kLoadSucceeds.end()));
  EXPECT_EQ(ads.LoadCount(), 2);

  // A load of a video that is already there answers at once, and still at the next Advance.
  int reloads = 0;
  listener.onAdLoad = [&](const AdEvent&) {
    if (++reloads < 4) ads.LoadRewardedVideo(kPlacement, {});
  };
  ads.Subscribe(listener);
  ads.LoadRewardedVideo(kPlacement, {});
  ads.Advance(0);
  EXPECT_EQ(Fired(), Names{"onAdLoad"});
  ads.Advance(0);
  EXPECT_EQ(Fired(), Names{"onAdLoad"});
}

// Close only takes a playing video, once, and never after its countdown has run out: a handler
// of its end that closes it cannot take the reward back.
TEST_F(LocalAdServiceTest, CloseVideoEndsOnlyAPlayingVideoBeforeItsReward) {
  ads.CloseVideo();
  ads.Advance(0);
  EXPECT_TRUE(Fired().empty());

  LoadAndWait();
  ads.ShowRewardedVideo(kPlacement);
  Play(1);
  ads.CloseVideo();
  ads.CloseVideo();
  EXPECT_TRUE(ads.IsPlaying());  // until its close is reported
  Play(10);
  EXPECT_EQ(Fired(), (Names{"onAdVideoStartEvent", "onAdVideoClosedEvent"}));

  listener.onAdVideoEndEvent = [&](const AdEvent&) { ads.CloseVideo(); };
  ads.Subscribe(listener);
  LoadAndWait();
  ads.ShowRewardedVideo(kPlacement);
  Play(5);
  EXPECT_EQ(Fired(), (Names{"onAdVideoStartEvent", "onAdVideoEndEvent", "onReward",
                            "onAdVideoClosedEvent"}));
  EXPECT_EQ(rewardedPlacements, Names{kPlacement});
  Play(1);
  EXPECT_TRUE(Fired().empty());

  // A second show while one plays fails to play and leaves the first alone.
  LoadAndWait();
  ads.ShowRewardedVideo(kPlacement);
  ads.ShowRewardedVideo(kPlacement);
  Play(5);
  EXPECT_EQ(Fired(), (Names{"onAdVideoStartEvent", "onAdVideoPlayFail", "onAdVideoEndEvent",
                            "onReward", "onAdVideoClosedEvent"}));
}

TEST_F(LocalAdServiceTest, NoneDropsTheVideoAndStallsLoadsUntilItEnds) {
  LoadAndWait();
  ads.SetMode(Mode::kNone);
  EXPECT_FALSE(ads.IsReady(kPlacement));
  ads.LoadRewardedVideo(kPlacement, {});
  Play(60);
  EXPECT_EQ(Fired(), Names{"startBiddingADSource"});
  ads.LoadRewardedVideo(kPlacement, {});  // the stalled load answers for it
  ads.SetMode(Mode::kReady);
  Play(1);
  EXPECT_TRUE(ads.IsReady(kPlacement));
  EXPECT_EQ(Fired(), Names(kLoadSucceeds.begin() + 1, kLoadSucceeds.end()));
  EXPECT_TRUE(failures.empty());

  ads.SetMode(Mode::kFail);
  EXPECT_FALSE(ads.IsReady(kPlacement));
}

// A load that failed for want of a network leaves nothing in flight: the next one succeeds
// once the device is back online.
TEST_F(LocalAdServiceTest, ALoadAfterTheNetworkReturnsSucceeds) {
  device.networkReachable = false;
  ads.LoadRewardedVideo(kPlacement, {});
  Play(1);
  EXPECT_EQ(failures, Names{"no network"});
  device.networkReachable = true;
  Fired();
  ads.LoadRewardedVideo(kPlacement, {});
  Play(1);
  EXPECT_EQ(Fired(), kLoadSucceeds);
  // A loaded video stays ready while the network is away.
  device.networkReachable = false;
  Play(10);
  EXPECT_TRUE(ads.IsReady(kPlacement));
}

TEST_F(LocalAdServiceTest, SkipClosesOneVideoAfterItsSkipSecondsThenPlaysOnAgain) {
  ads.SetMode(Mode::kSkip);
  LoadAndWait();
  ads.ShowRewardedVideo(kPlacement);
  EXPECT_EQ(ads.CurrentMode(), Mode::kReady);
  Play(59.0 / 60);
  EXPECT_TRUE(ads.IsPlaying());
  Play(1.0 / 60);
  EXPECT_FALSE(ads.IsPlaying());
  EXPECT_EQ(Fired(), (Names{"onAdVideoStartEvent", "onAdVideoClosedEvent"}));
  LoadAndWait();
  ads.ShowRewardedVideo(kPlacement);
  Play(5);
  EXPECT_EQ(rewardedPlacements, Names{kPlacement});
}

// The runner's `ads video`: the length of later videos, within [0, 10 min]; one that plays
// keeps its own.
TEST_F(LocalAdServiceTest, VideoLengthAppliesToLaterVideosWithinItsRange) {
  const struct {
    double asked;
    double kept;
  } lengths[] = {
      {2.5, 2.5}, {0, 0}, {-1, 0}, {1e9, 600}, {std::numeric_limits<double>::quiet_NaN(), 0}};
  for (const auto& length : lengths) {
    SCOPED_TRACE(length.asked);
    ads.SetVideoSeconds(length.asked);
    EXPECT_EQ(ads.timing().videoSeconds, length.kept);
  }
  ads.SetVideoSeconds(2);
  LoadAndWait();
  ads.ShowRewardedVideo(kPlacement);
  EXPECT_EQ(ads.VideoSecondsLeft(), 2);
  ads.SetVideoSeconds(30);
  Play(2);
  EXPECT_EQ(rewardedPlacements, Names{kPlacement});
  LoadAndWait();
  ads.ShowRewardedVideo(kPlacement);
  EXPECT_EQ(ads.VideoSecondsLeft(), 30);
}

// Nothing the service says or logs carries the app key, on any path, failures included.
TEST(LocalAdServiceSecretTest, TheAppKeyIsInNoEventAndNoLogLine) {
  test::LogCapture log;
  RecordingDevice device;
  LocalAdService ads(device);
  std::vector<AdEvent> events;
  AdListener listener;
  for (AdCallback AdListener::*member :
       {&AdListener::onAdLoad, &AdListener::onAdLoadFail, &AdListener::onAdVideoStartEvent,
        &AdListener::onAdVideoEndEvent, &AdListener::onAdVideoPlayFail, &AdListener::onAdClick,
        &AdListener::onReward, &AdListener::onAdVideoClosedEvent, &AdListener::startLoadingADSource,
        &AdListener::finishLoadingADSource, &AdListener::failToLoadADSource,
        &AdListener::startBiddingADSource, &AdListener::finishBiddingADSource,
        &AdListener::failBiddingADSource}) {
    listener.*member = [&](const AdEvent& e) { events.push_back(e); };
  }
  ads.Subscribe(listener);
  ads.LoadRewardedVideo(kPlacement, {});  // before Initialise
  ads.Advance(1);
  ads.Initialise("d0fe0372f63245", kAppKey);
  for (const Mode mode : {Mode::kFail, Mode::kReady, Mode::kSkip}) {
    ads.SetMode(mode);
    ads.LoadRewardedVideo(kPlacement, {});
    ads.Advance(1);
    ads.ShowRewardedVideo(kPlacement);
    ads.Advance(0);
    ads.Advance(10);
  }
  device.networkReachable = false;
  ads.LoadRewardedVideo(kPlacement, {});
  ads.Advance(1);
  ASSERT_GE(events.size(), 20u);
  for (const AdEvent& e : events) {
    EXPECT_EQ(e.message.find(kAppKey), std::string::npos) << e.message;
    EXPECT_EQ(e.adSourceId.find(kAppKey), std::string::npos);
    EXPECT_EQ(e.placementId, kPlacement);
  }
  for (const std::string& line : log.lines) EXPECT_EQ(line.find(kAppKey), std::string::npos);
}

TEST(LocalAdServiceOrderTest, LoadBeforeInitialiseFails) {
  RecordingDevice device;
  LocalAdService ads(device);
  std::string failure;
  AdListener listener;
  listener.onAdLoadFail = [&](const AdEvent& e) { failure = e.message; };
  ads.Subscribe(std::move(listener));
  ads.LoadRewardedVideo(kPlacement, {});
  ads.Advance(1);
  EXPECT_EQ(failure, "the service is not initialised");
  EXPECT_FALSE(ads.IsReady(kPlacement));
}

}  // namespace
}  // namespace quorvel
