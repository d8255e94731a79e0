// The local ad network. A load runs the bidding and ad-source callbacks, then reports the load
// or its failure; a video reports start, then end, reward and close (start and close when it is
// closed early or skipped).
#include "platform/local_ad_service.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace quorvel {
namespace {

// Frames add up their seconds in floating point: sixty steps of 1/60 s may fall short of a
// second by a few ulps, and still reach what is due at that second.
constexpr double kDueSlack = 1e-6;

struct CallbackInfo {
  AdCallback AdListener::*callback;
  const char* name;
  bool ofAdSource;  // its event names the network behind it
};

constexpr CallbackInfo kCallbacks[] = {
    {&AdListener::onAdLoad, "onAdLoad", false},
    {&AdListener::onAdLoadFail, "onAdLoadFail", false},
    {&AdListener::onAdVideoStartEvent, "onAdVideoStartEvent", false},
    {&AdListener::onAdVideoEndEvent, "onAdVideoEndEvent", false},
    {&AdListener::onAdVideoPlayFail, "onAdVideoPlayFail", false},
    {&AdListener::onAdClick, "onAdClick", false},
    {&AdListener::onReward, "onReward", false},
    {&AdListener::onAdVideoClosedEvent, "onAdVideoClosedEvent", false},
    {&AdListener::startLoadingADSource, "startLoadingADSource", true},
    {&AdListener::finishLoadingADSource, "finishLoadingADSource", true},
    {&AdListener::failToLoadADSource, "failToLoadADSource", true},
    {&AdListener::startBiddingADSource, "startBiddingADSource", true},
    {&AdListener::finishBiddingADSource, "finishBiddingADSource", true},
    {&AdListener::failBiddingADSource, "failBiddingADSource", true},
};

// The network behind every ad-source event.
constexpr const char* kAdSourceId = "local";

const CallbackInfo& InfoOf(AdCallback AdListener::*callback) {
  return *std::find_if(std::begin(kCallbacks), std::end(kCallbacks),
                       [&](const CallbackInfo& info) { return info.callback == callback; });
}

}  // namespace

void LocalAdService::SetMode(Mode mode) {
  mode_ = mode;
  if (mode == Mode::kNone || mode == Mode::kFail) loaded_ = false;
  if (loadStalled_ && mode != Mode::kNone) {
    loadStalled_ = false;
    Schedule(timing_.loadSeconds, nullptr, Effect::kSettleLoad);
  }
}

void LocalAdService::SetVideoSeconds(double seconds) {
  timing_.videoSeconds = std::isnan(seconds) ? 0.0 : std::clamp(seconds, 0.0, kMaxVideoSeconds);
}

void LocalAdService::Initialise(std::string_view appId, std::string_view appKey) {
  appId_ = appId;
  appKey_ = appKey;
  ++initialiseCount_;
}

void LocalAdService::Schedule(double delay, AdCallback AdListener::*callback, Effect effect,
                              std::string message, bool ofVideo) {
  AdEvent event{placementId_, {}, std::move(message)};
  if (callback != nullptr && InfoOf(callback).ofAdSource) event.adSourceId = kAdSourceId;
  Insert({now_ + delay, advances_ + 1, callback, effect, ofVideo, std::move(event)});
}

void LocalAdService::Insert(Step step) {
  const auto at = std::upper_bound(steps_.begin(), steps_.end(), step.due,
                                   [](double due, const Step& other) { return due < other.due; });
  steps_.insert(at, std::move(step));
}

void LocalAdService::LoadRewardedVideo(std::string_view placementId, const AdExtraSettings&) {
  ++loadCount_;
  if (initialiseCount_ == 0) {
    placementId_ = placementId;
    Schedule(0, &AdListener::onAdLoadFail, Effect::kNone, "the service is not initialised");
    return;
  }
  if (loaded_ && placementId == placementId_) {
    Schedule(0, &AdListener::onAdLoad);
    return;
  }
  if (loading_) return;  // the load in flight answers for this one too
  placementId_ = placementId;
  loaded_ = false;
  loading_ = true;
  Schedule(0, &AdListener::startBiddingADSource);
  Schedule(timing_.loadSeconds, nullptr, Effect::kSettleLoad);
}

void LocalAdService::SettleLoad(double due) {
  if (mode_ == Mode::kNone) {
    loadStalled_ = true;
    return;
  }
  auto report = [&](AdCallback AdListener::*callback, Effect effect, const char* message) {
    AdEvent event{placementId_, InfoOf(callback).ofAdSource ? kAdSourceId : "", message};
    Insert({due, advances_, callback, effect, false, std::move(event)});
  };
  if (!device_.IsNetworkReachable()) {
    report(&AdListener::failBiddingADSource, Effect::kNone, "no network");
    report(&AdListener::onAdLoadFail, Effect::kLoadFailed, "no network");
  } else if (mode_ == Mode::kFail) {
    report(&AdListener::failBiddingADSource, Effect::kNone, "no bid");
    report(&AdListener::startLoadingADSource, Effect::kNone, "");
    report(&AdListener::failToLoadADSource, Effect::kNone, "no fill");
    report(&AdListener::onAdLoadFail, Effect::kLoadFailed, "no fill");
  } else {
    report(&AdListener::finishBiddingADSource, Effect::kNone, "");
    report(&AdListener::startLoadingADSource, Effect::kNone, "");
    report(&AdListener::finishLoadingADSource, Effect::kNone, "");
    report(&AdListener::onAdLoad, Effect::kLoaded, "");
  }
}

bool LocalAdService::IsReady(std::string_view placementId) const {
  return loaded_ && placementId == placementId_;
}

void LocalAdService::ShowRewardedVideo(std::string_view placementId) {
  ++showCount_;
  if (playing_ || !IsReady(placementId)) {
    Schedule(0, &AdListener::onAdVideoPlayFail, Effect::kNone,
             playing_ ? "a video is playing" : "no video is ready");
    return;
  }
  loaded_ = false;
  playing_ = true;
  closing_ = false;
  videoStart_ = now_;
  videoEnd_ = now_ + timing_.videoSeconds;
  Schedule(0, &AdListener::onAdVideoStartEvent);
  if (mode_ == Mode::kSkip) {
    mode_ = Mode::kReady;
    Schedule(std::min(timing_.skipSeconds, timing_.videoSeconds), &AdListener::onAdVideoClosedEvent,
             Effect::kVideoOver, {}, true);
    return;
  }
  Schedule(timing_.videoSeconds, &AdListener::onAdVideoEndEvent, Effect::kNone, {}, true);
  Schedule(timing_.videoSeconds, &AdListener::onReward, Effect::kNone, {}, true);
  Schedule(timing_.videoSeconds, &AdListener::onAdVideoClosedEvent, Effect::kVideoOver, {}, true);
}

void LocalAdService::CloseVideo() {
  // Once the countdown has run out the reward is earned, even if its callbacks are still firing.
  if (!playing_ || closing_ || now_ + kDueSlack >= videoEnd_) return;
  closing_ = true;
  std::erase_if(steps_, [](const Step& step) { return step.ofVideo; });
  Schedule(0, &AdListener::onAdVideoClosedEvent, Effect::kVideoOver, {}, true);
}

int32_t LocalAdService::VideoSecondsLeft() const {
  if (!playing_) return 0;
  return static_cast<int32_t>(std::max(0.0, std::ceil(videoEnd_ - now_ - kDueSlack)));
}

void LocalAdService::Advance(double seconds) {
  ++advances_;
  if (seconds > 0) now_ += seconds;
  for (;;) {
    // The first step that has come due and was queued before this Advance (or by a load that
    // settled in it). Few steps are ever queued, so a scan from the front is enough.
    auto next = steps_.begin();
    while (next != steps_.end() && next->due <= now_ + kDueSlack &&
           next->firstAdvance > advances_) {
      ++next;
    }
    if (next == steps_.end() || next->due > now_ + kDueSlack) return;
    Step step = std::move(*next);
    steps_.erase(next);
    Fire(std::move(step));
  }
}

void LocalAdService::Fire(Step step) {
  switch (step.effect) {
    case Effect::kNone:
      break;
    case Effect::kSettleLoad:
      SettleLoad(step.due);
      break;
    case Effect::kLoaded:
      loading_ = false;
      loaded_ = true;
      break;
    case Effect::kLoadFailed:
      loading_ = false;
      break;
    case Effect::kVideoOver:
      playing_ = false;
      closing_ = false;
      break;
  }
  if (step.callback == nullptr) return;
  fired_.emplace_back(InfoOf(step.callback).name);
  // A copy, since the handler may replace the listener while it runs.
  if (const AdCallback callback = listener_.*step.callback) callback(step.event);
}

}  // namespace quorvel
