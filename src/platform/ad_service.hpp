// The rewarded-video ad-mediation service as the game uses it: a channel tag, initialisation
// with the app id and key, one listener of fourteen callbacks, load, readiness and show for a
// placement. Callbacks are delivered later, on the game thread, never from inside a call.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace quorvel {

// The event data handed to every callback.
struct AdEvent {
  std::string placementId;
  std::string adSourceId;  // the network behind the event, for the ad-source callbacks
  std::string message;     // the error text of failures, empty otherwise
};

using AdCallback = std::function<void(const AdEvent&)>;

// One member per callback, in the order they are subscribed; an empty member is not called.
struct AdListener {
  AdCallback onAdLoad;
  AdCallback onAdLoadFail;
  AdCallback onAdVideoStartEvent;
  AdCallback onAdVideoEndEvent;
  AdCallback onAdVideoPlayFail;
  AdCallback onAdClick;
  AdCallback onReward;
  AdCallback onAdVideoClosedEvent;
  AdCallback startLoadingADSource;
  AdCallback finishLoadingADSource;
  AdCallback failToLoadADSource;
  AdCallback startBiddingADSource;
  AdCallback finishBiddingADSource;
  AdCallback failBiddingADSource;
};

using AdExtraSettings = std::map<std::string, std::string>;

class AdService {
 public:
  virtual ~AdService() = default;
  // Before Initialise: "taptap", "mmy" or "google".
  virtual void SetChannel(std::string_view channel) = 0;
  // Once, before any load. The key is a secret: implementations never log it.
  virtual void Initialise(std::string_view appId, std::string_view appKey) = 0;
  // Replaces the listener.
  virtual void Subscribe(AdListener listener) = 0;
  // Returns at once; the video becomes ready later (onAdLoad) or the load fails (onAdLoadFail).
  virtual void LoadRewardedVideo(std::string_view placementId, const AdExtraSettings& extra) = 0;
  virtual bool IsReady(std::string_view placementId) const = 0;
  // Plays the loaded video; reports onReward once the reward is earned and
  // onAdVideoClosedEvent when the video is dismissed.
  virtual void ShowRewardedVideo(std::string_view placementId) = 0;
};

}  // namespace quorvel
