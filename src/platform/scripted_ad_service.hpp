// AdService for tests and the headless runner, driven by the caller's clock: loads and videos
// take fixed times, and the callbacks fire from Advance() in the order a mediation service
// fires them. The mode says how the ad network behaves from now on.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/ad_service.hpp"

namespace quorvel {

class ScriptedAdService final : public AdService {
 public:
  enum class Mode {
    kReady,  // loads succeed and videos play to their reward
    kNone,   // nothing is loaded: a loaded video is dropped and loads never finish
    kFail,   // a loaded video is dropped and loads fail
    kSkip,   // as kReady, but the next video is closed before its reward; then kReady again
  };

  struct Timing {
    double loadSeconds = 0.5;
    double videoSeconds = 3.0;  // start to reward
    double skipSeconds = 1.0;   // start to close of a skipped video
  };

  ScriptedAdService() = default;
  explicit ScriptedAdService(Timing timing) : timing_(timing) {}

  void SetMode(Mode mode);
  Mode CurrentMode() const { return mode_; }
  // Advances the service's time and fires every callback that has come due, in order.
  void Advance(double seconds);

  void SetChannel(std::string_view channel) override { channel_ = channel; }
  void Initialise(std::string_view appId, std::string_view appKey) override;
  void Subscribe(AdListener listener) override { listener_ = std::move(listener); }
  void LoadRewardedVideo(std::string_view placementId, const AdExtraSettings& extra) override;
  bool IsReady(std::string_view placementId) const override;
  void ShowRewardedVideo(std::string_view placementId) override;

  const std::string& Channel() const { return channel_; }
  const std::string& AppId() const { return appId_; }
  const std::string& AppKey() const { return appKey_; }
  int32_t InitialiseCount() const { return initialiseCount_; }
  int32_t LoadCount() const { return loadCount_; }
  int32_t ShowCount() const { return showCount_; }
  bool IsPlaying() const { return playing_; }
  // Names of the callbacks fired so far, in order.
  const std::vector<std::string>& Fired() const { return fired_; }

 private:
  enum class Effect { kNone, kSettleLoad, kLoaded, kLoadFailed, kVideoOver };
  struct Step {
    double due;
    AdCallback AdListener::*callback;  // null for a step with only an effect
    Effect effect;
    AdEvent event;
  };

  void Schedule(double delay, AdCallback AdListener::*callback, Effect effect = Effect::kNone,
                std::string message = {});
  void SettleLoad();

  Timing timing_;
  Mode mode_ = Mode::kReady;
  AdListener listener_;
  std::string channel_;
  std::string appId_;
  std::string appKey_;
  std::string placementId_;  // of the load in flight or the loaded video
  int32_t initialiseCount_ = 0;
  int32_t loadCount_ = 0;
  int32_t showCount_ = 0;
  bool loading_ = false;
  bool loadStalled_ = false;  // a load that came due while nothing could be loaded
  bool loaded_ = false;
  bool playing_ = false;
  double now_ = 0;
  std::deque<Step> steps_;  // by due time, then by scheduling order
  std::vector<std::string> fired_;
};

}  // namespace quorvel
