// The rewarded-ad flow: the ad service's set-up and listener, and the one request and the one
// reward dispatcher that every ad of the game goes through, with the day's count, the cool-down
// and the minimum watching time.
#include "core/game_control.hpp"
#include "core/save_access.hpp"
#include "economy/thanks.hpp"

namespace quorvel {

namespace {

constexpr float kRewardDelaySeconds = 0.05f;  // the waiting indicator shows meanwhile
constexpr float kReloadDelaySeconds = 0.1f;   // after a video closed

}  // namespace

void GameControl::SetUpAds() {
  adsGameID = services_.settings.adAppId;
  adsGameSecret = services_.settings.adAppKey;
  adsSceneID = services_.settings.adPlacementId;
  SetChannel();
  services_.ads.Initialise(adsGameID, adsGameSecret);
  CreateAdListener();
  const int32_t today = GetInfoTrueAdsTimesToday();
  if (today < infoTrueAdsTimesTodayMax && today >= shopDiamondTimeUsed) LoadAds();
}

void GameControl::SetChannel() {
  services_.ads.SetChannel(!isInCN ? "google" : needCertification ? "taptap" : "mmy");
}

void GameControl::CreateAdListener() {
  AdListener listener;
  listener.onAdLoadFail = [this](const AdEvent& event) { adsErrorMsg = event.message; };
  listener.onAdVideoStartEvent = [this](const AdEvent&) { adsErrorMsg.clear(); };
  // A video that could not play is over without a reward.
  listener.onAdVideoPlayFail = [this](const AdEvent&) { isAdsVideoShowing = false; };
  listener.onReward = [this](const AdEvent&) { OnAdsRewarded(); };
  listener.onAdVideoClosedEvent = [this](const AdEvent&) { OnAdsVideoClosed(); };
  services_.ads.Subscribe(std::move(listener));
}

void GameControl::LoadAds() {
  services_.ads.LoadRewardedVideo(adsSceneID, {});
}

bool GameControl::AdsisReady() const {
  return services_.ads.IsReady(adsSceneID);
}

void GameControl::RequestAds(TouchAdsType type) {
  if (isAdsVideoShowing || isAdsRewardPending || thanksObj) return;
  touchAdsType = type;
  ShowAds();
}

void GameControl::ShowAds() {
  if (touchAdsType == TouchAdsType::OffLine) {
    ShowThanks(GetInfoTrueAdsTimesAfterV240() <= 0);
    return;
  }
  if (GetInfoTrueAdsTimesToday() >= infoTrueAdsTimesTodayMax) {
    ShowThanks(true);
    return;
  }
  adsStartTime = NowSeconds(services_.clock);
  if (AdsisReady()) {
    videoAdsType = touchAdsType;
    isAdsVideoShowing = true;
    isAdsVideoRewarded = false;
    services_.ads.ShowRewardedVideo(adsSceneID);
    return;
  }
  LoadAds();
  ShowMsg(language().GetLanguageText(services_.device.IsNetworkReachable()
                                         ? "CommonNoAdsHaveNetworkTips"
                                         : "CommonNoAdsNoNetworkTips"));
}

void GameControl::OnAdsRewarded() {
  // One reward per shown video, for the type it was shown for.
  if (!isAdsVideoShowing || isAdsVideoRewarded) return;
  isAdsVideoRewarded = true;
  isAdsRewardPending = true;
  adsErrorMsg.clear();
  ShowHoldingOnView();
  After(
      kRewardDelaySeconds,
      [this] {
        isAdsRewardPending = false;
        RewardAds(true, videoAdsType);
        DeleteHoldingOnView();
      },
      TimeKind::Unscaled);
}

void GameControl::OnAdsVideoClosed() {
  isAdsVideoShowing = false;
  adsErrorMsg.clear();
  After(
      kReloadDelaySeconds,
      [this] {
        if (GetInfoTrueAdsTimesToday() < infoTrueAdsTimesTodayMax) LoadAds();
      },
      TimeKind::Unscaled);
}

void GameControl::RewardAds(bool isTrueAds, TouchAdsType adsType) {
  const CommitBatch batch(*this);  // the ad's counts, its cool-down and its reward together
  if (isTrueAds) {
    const int32_t now = NowSeconds(services_.clock);
    adsEndTime = now;
    // Too soon after the request to have been watched: nothing is granted or counted.
    if (int64_t{now} - adsStartTime < adsTrueTimeNeed) return;
    UpdateInfoTrueAdsTimesAfterV240(1);
    UpdateInfoTrueAdsTimesToday(1);
    if (GetInfoTrueAdsTimesToday() < infoTrueAdsTimesTodayMax) {
      UpdateAdsGetLastTime(0);
      isAdsCDFinished = false;
      UpdateAdsCoolDown();
      UpdateAutoAddCoinBtnRedDotShow();
      UpdateShopRedDotShow();
    } else {
      // From the day's last real ad on, no cool-down follows.
      UpdateAdsGetLastTime(-adsCDTime);
      adsCDTimeLeft = 0;
      isAdsCDFinished = true;
    }
  }
  switch (adsType) {
    case TouchAdsType::Empty:
      break;
    case TouchAdsType::ShopDiamond:
      AdsSucessToGetDiamond();
      break;
    case TouchAdsType::AutoAddCoinTime:
      AdsSucessToAddAutoAddCoinTime();
      break;
    case TouchAdsType::FightWinRewardMul:
      AdsSucessToFightWinRewardMul();
      break;
    case TouchAdsType::FightLoseContinue:
      AdsSucessToFightLoseContinue();
      break;
    case TouchAdsType::OffLine:
      GetOffLineReward();
      break;
    case TouchAdsType::SkillReset:
      AdsSucessToSkillReset();
      break;
  }
  if (touchAdsType == adsType) touchAdsType = TouchAdsType::Empty;
}

void GameControl::UpdateAdsGetLastTime(int32_t addValueToNowtime) {
  UpdatePlain("adsGetLastTime", 0,
              int64_t{SaturatingAdd32(NowSeconds(services_.clock), addValueToNowtime)},
              PlainWrite::Always);
}

void GameControl::ClickAdsToFightWinRewardMul() {
  RequestAds(TouchAdsType::FightWinRewardMul);
}

void GameControl::ClickAdsToFightLoseContinue() {
  RequestAds(TouchAdsType::FightLoseContinue);
}

// --- The thank-you letter ---

void GameControl::ShowThanks(bool _needAutoClickGetBtn) {
  const CommitBatch batch(*this);  // a self-claiming letter's reward and its count together
  Thanks& view = CreateThanksView(scene(), screen_.thanksArea);
  thanksObj = Ref<Thanks>(&scene(), view.node());
  view.Init(this, _needAutoClickGetBtn, touchAdsType);
  UpdateInfoFreeAdsTimes(1);
}

Thanks* GameControl::GetThanksView() const {
  return thanksObj.get();
}

void GameControl::CloseThanksView() {
  const NodeHandle letter = thanksObj.node();
  thanksObj.reset();
  scene().Destroy(letter);
}

}  // namespace quorvel
