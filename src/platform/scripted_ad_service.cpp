// Scripted ad network. A load runs the bidding and ad-source callbacks, then reports the load;
// a video reports start, end, reward and close (or start and close when skipped).
#include "platform/scripted_ad_service.hpp"

#include <algorithm>
#include <utility>

namespace quorvel {
namespace {

// Simulates a rewarded-video network with one queue of timed steps. Load and show requests only
// update state and queue steps; Advance moves the clock, takes due steps off the front, applies
// each one's effect and then fires its callback, so the listener hears nothing from inside a
// request. Loads fail until Initialise has been called, and a show fails unless a finished load
// has set loaded_.
constexpr const char* kAdSourceId = "scripted";

struct CallbackName {
  AdCallback AdListener::*callback;
  const char* name;
};

// A callback passed to Schedule needs a row here, or NameOf records it as an empty string.
constexpr CallbackName kCallbackNames[] = {
    {&AdListener::onAdLoad, "onAdLoad"},
    {&AdListener::onAdLoadFail, "onAdLoadFail"},
    {&AdListener::onAdVideoStartEvent, "onAdVideoStartEvent"},
    {&AdListener::onAdVideoEndEvent, "onAdVideoEndEvent"},
    {&AdListener::onAdVideoPlayFail, "onAdVideoPlayFail"},
    {&AdListener::onAdClick, "onAdClick"},
    {&AdListener::onReward, "onReward"},
    {&AdListener::onAdVideoClosedEvent, "onAdVideoClosedEvent"},
    {&AdListener::startLoadingADSource, "startLoadingADSource"},
    {&AdListener::finishLoadingADSource, "finishLoadingADSource"},
    {&AdListener::failToLoadADSource, "failToLoadADSource"},
    {&AdListener::startBiddingADSource, "startBiddingADSource"},
    {&AdListener::finishBiddingADSource, "finishBiddingADSource"},
    {&AdListener::failBiddingADSource, "failBiddingADSource"},
};

const char* NameOf(AdCallback AdListener::*callback) {
  for (const auto& entry : kCallbackNames) {
    if (entry.callback == callback) return entry.name;
  }
  return "";
}

}  // namespace

void ScriptedAdService::SetMode(Mode mode) {
  mode_ = mode;
  if (mode == Mode::kNone || mode == Mode::kFail) loaded_ = false;
  // The stalled load has no step left in the queue, so leaving kNone must queue a new one. It
  // waits the full load time again: at time 10 with loadSeconds 0.5 it settles at 10.5.
  if (loadStalled_ && mode != Mode::kNone) {
    loadStalled_ = false;
    Schedule(timing_.loadSeconds, nullptr, Effect::kSettleLoad);
  }
}

void ScriptedAdService::Initialise(std::string_view appId, std::string_view appKey) {
  appId_ = appId;
  appKey_ = appKey;
  ++initialiseCount_;
}

void ScriptedAdService::Schedule(double delay, AdCallback AdListener::*callback, Effect effect,
                                 std::string message) {
  Step step{now_ + delay, callback, effect, {placementId_, {}, std::move(message)}};
  if (callback == &AdListener::startLoadingADSource ||
      callback == &AdListener::finishLoadingADSource ||
      callback == &AdListener::failToLoadADSource ||
      callback == &AdListener::startBiddingADSource ||
      callback == &AdListener::finishBiddingADSource ||
      callback == &AdListener::failBiddingADSource) {
    step.event.adSourceId = kAdSourceId;
  }
  // upper_bound places the step behind those with the same due time, so the end, reward and close
  // of a video, all due together, fire in the order they were queued.
  const auto at = std::upper_bound(steps_.begin(), steps_.end(), step.due,
                                   [](double due, const Step& other) { return due < other.due; });
  steps_.insert(at, std::move(step));
}

void ScriptedAdService::LoadRewardedVideo(std::string_view placementId, const AdExtraSettings&) {
  ++loadCount_;
  if (initialiseCount_ == 0) {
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

// The outcome of a load is that of the mode at the moment the load comes due.
void ScriptedAdService::SettleLoad() {
  // loading_ stays true through a stall, so further load requests are absorbed until SetMode
  // revives this one.
  if (mode_ == Mode::kNone) {
    loadStalled_ = true;
    return;
  }
  if (mode_ == Mode::kFail) {
    Schedule(0, &AdListener::failBiddingADSource, Effect::kNone, "no bid");
    Schedule(0, &AdListener::startLoadingADSource);
    Schedule(0, &AdListener::failToLoadADSource, Effect::kNone, "no fill");
    Schedule(0, &AdListener::onAdLoadFail, Effect::kLoadFailed, "no fill");
  } else {
    Schedule(0, &AdListener::finishBiddingADSource);
    Schedule(0, &AdListener::startLoadingADSource);
    Schedule(0, &AdListener::finishLoadingADSource);
    Schedule(0, &AdListener::onAdLoad, Effect::kLoaded);
  }
}

bool ScriptedAdService::IsReady(std::string_view placementId) const {
  return loaded_ && placementId == placementId_;
}

void ScriptedAdService::ShowRewardedVideo(std::string_view placementId) {
  ++showCount_;
  // A new load can finish while a video plays, so IsReady alone does not rule out a second show.
  if (playing_ || !IsReady(placementId)) {
    Schedule(0, &AdListener::onAdVideoPlayFail, Effect::kNone, "no video is ready");
    return;
  }
  loaded_ = false;
  playing_ = true;
  Schedule(0, &AdListener::onAdVideoStartEvent);
  // The skip is spent when the video starts; a later mode change does not alter the steps already
  // queued.
  if (mode_ == Mode::kSkip) {
    mode_ = Mode::kReady;
    Schedule(timing_.skipSeconds, &AdListener::onAdVideoClosedEvent, Effect::kVideoOver);
  } else {
    Schedule(timing_.videoSeconds, &AdListener::onAdVideoEndEvent);
    Schedule(timing_.videoSeconds, &AdListener::onReward);
    Schedule(timing_.videoSeconds, &AdListener::onAdVideoClosedEvent, Effect::kVideoOver);
  }
}

void ScriptedAdService::Advance(double seconds) {
  // The clock jumps to the end before any step runs, and new delays count from there. With default
  // timing, a load at 0 followed by Advance(5) settles and fires onAdLoad in that call; a show
  // made by that handler ends at 8.
  now_ += seconds;
  while (!steps_.empty() && steps_.front().due <= now_) {
    // Taken off the queue first, because SettleLoad and the callback may insert steps and
    // invalidate references into the deque.
    Step step = std::move(steps_.front());
    steps_.pop_front();
    // State changes before the callback, so an onAdLoad handler finds the video ready and an
    // onAdLoadFail handler can start a new load.
    switch (step.effect) {
      case Effect::kNone:
        break;
      case Effect::kSettleLoad:
        SettleLoad();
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
        break;
    }
    if (step.callback == nullptr) continue;
    // Recorded even when the listener left this callback empty.
    fired_.emplace_back(NameOf(step.callback));
    // A copy, since the callback may replace the listener while it runs.
    if (const AdCallback callback = listener_.*step.callback) callback(step.event);
  }
}

}  // namespace quorvel
