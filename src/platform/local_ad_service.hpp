// The game's own rewarded-video service, the same on every host (desktop, browser, runner,
// tests): no vendor library behind it. A load "fetches" a video in Timing::loadSeconds and fails
// while the device reports no network; a shown video plays for Timing::videoSeconds behind the
// host's video panel (hosts/ad_video_panel.hpp), then reports its end, the reward and its close,
// or only its close when the player closes it early (CloseVideo). The mode says how the ad
// network behaves from now on, for the runner and the tests.
//
// The host calls Advance once per frame. Every callback fires from a later Advance than the call
// that caused it, and one caused by a handler running inside Advance waits for the next Advance:
// nothing ever fires inside the call that caused it.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ad_service.hpp"
#include "platform/device.hpp"

namespace quorvel {

class LocalAdService final : public AdService {
 public:
  enum class Mode : uint8_t {
    kReady,  // loads succeed (with the network) and videos play to their reward
    kNone,   // nothing is loaded: a loaded video is dropped and loads never finish
    kFail,   // a loaded video is dropped and loads fail
    kSkip,   // as kReady, but the next video is closed before its reward; then kReady again
  };

  struct Timing {
    double loadSeconds = 1.0;   // load request to the video being ready
    double videoSeconds = 5.0;  // start of a video to its reward
    double skipSeconds = 1.0;   // start of a skipped video to its close
  };

  // The longest video SetVideoSeconds takes: ten minutes.
  static constexpr double kMaxVideoSeconds = 600.0;

  explicit LocalAdService(const Device& device) : device_(device) {}

  void SetMode(Mode mode);
  Mode CurrentMode() const { return mode_; }
  // The length of the videos shown from now on, clamped to [0, kMaxVideoSeconds]; a video that
  // is playing keeps its own.
  void SetVideoSeconds(double seconds);
  const Timing& timing() const { return timing_; }

  // Moves the service's time on by `seconds` and fires every callback that has come due.
  void Advance(double seconds);
  // The player closes the playing video: it reports its close, without the reward, at the next
  // Advance. Nothing happens when no video plays or it is already closing.
  void CloseVideo();

  // A video is shown and has not yet reported its close.
  bool IsPlaying() const { return playing_; }
  // Whole seconds of the playing video's countdown to its reward (5, 4, ... 1); 0 when none.
  int32_t VideoSecondsLeft() const;
  // Seconds since the playing video was shown; 0 when none.
  double VideoSecondsPlayed() const { return playing_ ? now_ - videoStart_ : 0.0; }

  void SetChannel(std::string_view channel) override { channel_ = channel; }
  void Initialise(std::string_view appId, std::string_view appKey) override;
  void Subscribe(AdListener listener) override { listener_ = std::move(listener); }
  void LoadRewardedVideo(std::string_view placementId, const AdExtraSettings& extra) override;
  bool IsReady(std::string_view placementId) const override;
  void ShowRewardedVideo(std::string_view placementId) override;

  const std::string& Channel() const { return channel_; }
  const std::string& AppId() const { return appId_; }
  // Whether Initialise was given this key. The key itself is never handed out, so no message or
  // log line can carry it.
  bool HoldsAppKey(std::string_view key) const { return initialiseCount_ > 0 && key == appKey_; }
  int32_t InitialiseCount() const { return initialiseCount_; }
  int32_t LoadCount() const { return loadCount_; }
  int32_t ShowCount() const { return showCount_; }
  // Names of the callbacks fired so far, in order.
  const std::vector<std::string_view>& Fired() const { return fired_; }

 private:
  enum class Effect : uint8_t { kNone, kSettleLoad, kLoaded, kLoadFailed, kVideoOver };
  struct Step {
    double due;
    uint64_t firstAdvance;             // the first Advance that may fire it
    AdCallback AdListener::*callback;  // null for a step with only an effect
    Effect effect;
    bool ofVideo;  // the playing video's end, reward or close
    AdEvent event;
  };

  // Queues a callback `delay` seconds from now, for a later Advance than the current one.
  void Schedule(double delay, AdCallback AdListener::*callback, Effect effect = Effect::kNone,
                std::string message = {}, bool ofVideo = false);
  void Insert(Step step);
  // The load that came due: its outcome follows the mode and the network at this moment, and
  // is reported in the same Advance, at the load's due time.
  void SettleLoad(double due);
  void Fire(Step step);

  const Device& device_;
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
  bool closing_ = false;  // the playing video's close is queued
  double now_ = 0.0;
  double videoStart_ = 0.0;
  double videoEnd_ = 0.0;   // when the playing video earns its reward
  uint64_t advances_ = 0;   // Advance calls begun
  std::deque<Step> steps_;  // by due time, then by the order they were queued
  std::vector<std::string_view> fired_;
};

}  // namespace quorvel
