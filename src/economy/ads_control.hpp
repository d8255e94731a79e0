// The rewarded-ad flow: the ad service's set-up and listener, the one request and the one reward
// dispatcher every ad of the game goes through (economy/ads.cpp), with the day's count, the
// cool-down and the minimum watching time, and the thank-you letter (economy/thanks.cpp).
#pragma once

#include <cstdint>
#include <string>

#include "core/game_parts.hpp"
#include "engine/scene.hpp"

namespace quorvel {

struct AdsState;
class Thanks;

// The reward a rewarded-ad request is for.
enum class TouchAdsType : int32_t {
  Empty = 0,
  ShopDiamond = 1,
  AutoAddCoinTime = 2,
  FightWinRewardMul = 3,
  FightLoseContinue = 4,
  OffLine = 5,
  SkillReset = 6,
};

class AdsControl final : public GamePart {
 public:
  AdsControl(const GameParts* parts, AdsState& state);
  ~AdsControl();

  // The ad service's set-up at creation: ids from the settings, channel, initialise, listener
  // and the first load.
  void SetUpAds();
  void SetChannel();
  void CreateAdListener();
  void LoadAds();
  bool AdsisReady() const;
  // A request for the reward of `type` (the pending type, then ShowAds). Ignored while a video
  // plays, a reward is on its way or a letter is open: the first request keeps what it pays.
  void RequestAds(TouchAdsType type);
  void ShowAds();
  // Grants the reward of `adsType`: after a real ad (isTrueAds) only if the minimum watching
  // time passed since the request, which is when the ad is counted and the cool-down starts.
  void RewardAds(bool isTrueAds, TouchAdsType adsType);
  void ShowThanks(bool _needAutoClickGetBtn);
  void UpdateAdsGetLastTime(int32_t addValueToNowtime);
  void ClickAdsToFightWinRewardMul();
  void ClickAdsToFightLoseContinue();
  // The frame's part: the cool-down counts down; its end lights the red dots it holds back.
  void UpdateAdsCoolDown();
  // The speed-up and shop red dots, which wait for the cool-down.
  void UpdateAdsRedDotShow();
  // A new day's count: the red dots that wait for it, and a video loaded if none is.
  void OnNewDay();
  // The one-time migration of a save from before the day's count was kept.
  void OldVesionBefore247();

  void UpdateInfoTrueAdsTimesToday(int32_t addValue);
  void UpdateInfoTrueAdsTimesAfterV240(int32_t addValue);
  void UpdateInfoFreeAdsTimes(int32_t addValue);
  void UpdateFreeAdsNeedTimes(int32_t addValue);
  int32_t GetInfoTrueAdsTimesToday() const;
  int32_t GetInfoTrueAdsTimesAfterV240() const;
  int32_t GetInfoTrueAdsTimesTodayMax() const { return infoTrueAdsTimesTodayMax; }
  int32_t GetInfoFreeAdsTimes() const;
  int32_t GetAdsGetLastTime() const;
  int32_t GetAdsCDTimeLeft() const { return adsCDTimeLeft; }
  bool GetIsAdsCDFinished() const { return isAdsCDFinished; }
  TouchAdsType GetTouchAdsType() const { return touchAdsType; }
  // The type a shown video or a pending reward will pay; Empty when none is under way.
  TouchAdsType GetPendingAdsType() const {
    return isAdsVideoShowing || isAdsRewardPending ? videoAdsType : TouchAdsType::Empty;
  }
  Thanks* GetThanksView() const;
  // The letter's confirm: it goes, then its reward is dispatched.
  void CloseThanksView();

 private:
  // The ad service's reward and close callbacks.
  void OnAdsRewarded();
  void OnAdsVideoClosed();

  AdsState& state;
  // Tunable constants.
  int32_t infoTrueAdsTimesTodayMax = 6;
  int32_t adsCDTime = 30;
  int32_t adsCDTimeLeft = 30;
  int32_t adsTrueTimeNeed = 2;
  // The request under way and what its video or letter will pay.
  std::string adsErrorMsg;
  bool isAdsCDFinished = false;
  TouchAdsType touchAdsType = TouchAdsType::Empty;
  TouchAdsType videoAdsType = TouchAdsType::Empty;  // captured when the video was shown
  bool isAdsVideoShowing = false;                   // shown, not yet closed
  bool isAdsRewardPending = false;                  // rewarded, waiting for its dispatch
  bool isAdsVideoRewarded = false;                  // the shown video's one reward has come
  std::string adsGameID;
  std::string adsGameSecret;
  std::string adsSceneID;
  int32_t adsStartTime = 0;
  int32_t adsEndTime = 0;
  Ref<Thanks> thanksObj;
};

}  // namespace quorvel
