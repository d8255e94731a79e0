// The rewarded-ad flow: the ad service's set-up and listener, and the one request and the one
// reward dispatcher that every ad of the game goes through, with the day's count, the cool-down
// and the minimum watching time.
#include "economy/ads_control.hpp"

#include "battle/fight_control.hpp"
#include "core/saturating.hpp"
#include "core/save_ledger.hpp"
#include "core/services.hpp"
#include "economy/ads_state.hpp"
#include "economy/idle_income.hpp"
#include "economy/shop_control.hpp"
#include "economy/thanks.hpp"
#include "extras/extras_control.hpp"
#include "growth/skill_control.hpp"
#include "text/language.hpp"
#include "ui/main_screen.hpp"
#include "ui/screen.hpp"

namespace quorvel {

namespace {

constexpr float kRewardDelaySeconds = 0.05f;  // the waiting indicator shows meanwhile
constexpr float kReloadDelaySeconds = 0.1f;   // after a video closed

}  // namespace

AdsControl::AdsControl(const GameParts* parts, AdsState& state) : GamePart(parts), state(state) {}

// Defined here, where thanks.hpp makes Thanks a complete type; the header only forward-declares it
// for the thanksObj member.
AdsControl::~AdsControl() = default;

// The placement id has to be stored before LoadAds reads it, and the listener is subscribed before
// the first load so that a failure of that load already reaches adsErrorMsg. The first load is
// skipped once the day's 6 ads are used, and also while the count is below the shop's used diamond
// claims.
void AdsControl::SetUpAds() {
  adsGameID = services().settings.adAppId;
  adsGameSecret = services().settings.adAppKey;
  adsSceneID = services().settings.adPlacementId;
  SetChannel();
  services().ads.Initialise(adsGameID, adsGameSecret);
  CreateAdListener();
  const int32_t today = GetInfoTrueAdsTimesToday();
  if (today < infoTrueAdsTimesTodayMax && today >= shop().GetShopDiamondTimeUsed()) LoadAds();
}

void AdsControl::SetChannel() {
  services().ads.SetChannel(!extras().GetIsInCN()             ? "google"
                            : extras().GetNeedCertification() ? "taptap"
                                                              : "mmy");
}

// The callbacks capture `this`, so this object has to stay alive for as long as the ad service may
// call them. Starting, failing and closing only change flags and the error text; the one path to a
// payment is onReward.
void AdsControl::CreateAdListener() {
  AdListener listener;
  listener.onAdLoadFail = [this](const AdEvent& event) { adsErrorMsg = event.message; };
  listener.onAdVideoStartEvent = [this](const AdEvent&) { adsErrorMsg.clear(); };
  // A video that could not play is over without a reward.
  listener.onAdVideoPlayFail = [this](const AdEvent&) { isAdsVideoShowing = false; };
  listener.onReward = [this](const AdEvent&) { OnAdsRewarded(); };
  listener.onAdVideoClosedEvent = [this](const AdEvent&) { OnAdsVideoClosed(); };
  services().ads.Subscribe(std::move(listener));
}

void AdsControl::LoadAds() {
  services().ads.LoadRewardedVideo(adsSceneID, {});
}

bool AdsControl::AdsisReady() const {
  return services().ads.IsReady(adsSceneID);
}

// When no video is ready, touchAdsType stays set after the call; that blocks nothing, because the
// guard looks only at the flags and the letter, and the next request overwrites it.
void AdsControl::RequestAds(TouchAdsType type) {
  if (isAdsVideoShowing || isAdsRewardPending || thanksObj) return;
  touchAdsType = type;
  ShowAds();
}

void AdsControl::ShowAds() {
  // Tested before the daily limit, so the offline reward goes through the letter whatever the
  // day's count is and never plays a video. The letter claims itself only while the count behind
  // GetInfoTrueAdsTimesAfterV240 is still 0.
  if (touchAdsType == TouchAdsType::OffLine) {
    ShowThanks(GetInfoTrueAdsTimesAfterV240() <= 0);
    return;
  }
  if (GetInfoTrueAdsTimesToday() >= infoTrueAdsTimesTodayMax) {
    ShowThanks(true);
    return;
  }
  // RewardAds measures the watching time from this stamp. RequestAds turns away requests while a
  // video plays, so another tap cannot move it forward under a running ad.
  adsStartTime = NowSeconds(services().clock);
  if (AdsisReady()) {
    // The type and both flags are set before the show call, so a callback that arrives during that
    // call finds them in place. Set afterwards, they could overwrite a failure that had already
    // cleared isAdsVideoShowing and leave later requests blocked.
    videoAdsType = touchAdsType;
    isAdsVideoShowing = true;
    isAdsVideoRewarded = false;
    services().ads.ShowRewardedVideo(adsSceneID);
    return;
  }
  // This request ends without a reward; the load only gives a later tap a chance to find a video.
  LoadAds();
  screen().ShowMsg(GameText(services().device.IsNetworkReachable() ? "CommonNoAdsHaveNetworkTips"
                                                                   : "CommonNoAdsNoNetworkTips"));
}

void AdsControl::OnAdsRewarded() {
  // One reward per shown video, for the type it was shown for.
  if (!isAdsVideoShowing || isAdsVideoRewarded) return;
  isAdsVideoRewarded = true;
  // Keeps RequestAds closed until the dispatch has run, even if the video closes within those 0.05
  // s and clears isAdsVideoShowing. Otherwise a new request could replace videoAdsType before it
  // is paid.
  isAdsRewardPending = true;
  adsErrorMsg.clear();
  screen().ShowHoldingOnView();
  After(
      kRewardDelaySeconds,
      [this] {
        // Cleared before the dispatch, so a reward handler that makes a new request is not turned
        // away by this flag. The waiting indicator goes after RewardAds returns, also when the ad
        // was too short to pay.
        isAdsRewardPending = false;
        RewardAds(true, videoAdsType);
        screen().DeleteHoldingOnView();
      },
      TimeKind::Unscaled);
}

void AdsControl::OnAdsVideoClosed() {
  isAdsVideoShowing = false;
  adsErrorMsg.clear();
  // Twice the reward's delay, so a reward that came before the close has been counted by the time
  // the limit is tested. After the sixth ad the count is then already 6 and nothing more is
  // loaded.
  After(
      kReloadDelaySeconds,
      [this] {
        if (GetInfoTrueAdsTimesToday() < infoTrueAdsTimesTodayMax) LoadAds();
      },
      TimeKind::Unscaled);
}

// With isTrueAds false the watching time, the counts and the cool-down are all passed over, and
// only the reward for adsType is paid.
void AdsControl::RewardAds(bool isTrueAds, TouchAdsType adsType) {
  const SaveLedger::CommitBatch batch(
      save());  // the ad's counts, its cool-down and its reward together
  if (isTrueAds) {
    const int32_t now = NowSeconds(services().clock);
    adsEndTime = now;
    // Too soon after the request to have been watched: nothing is granted or counted.
    if (int64_t{now} - adsStartTime < adsTrueTimeNeed) return;
    UpdateInfoTrueAdsTimesAfterV240(1);
    // Counted before the limit is compared: the day's sixth ad raises 5 to 6 and so takes the else
    // branch. The reward handlers below also see the new count.
    UpdateInfoTrueAdsTimesToday(1);
    if (GetInfoTrueAdsTimesToday() < infoTrueAdsTimesTodayMax) {
      UpdateAdsGetLastTime(0);
      // UpdateAdsCoolDown returns at once while this flag is true, so it is cleared first. The
      // call then sets the time left to the full 30 s without waiting for the next frame, and the
      // red dots are refreshed against the running cool-down.
      isAdsCDFinished = false;
      UpdateAdsCoolDown();
      idle().UpdateAutoAddCoinBtnRedDotShow();
      shop().UpdateShopRedDotShow();
    } else {
      // From the day's last real ad on, no cool-down follows.
      UpdateAdsGetLastTime(-adsCDTime);
      // The saved stamp now lies 30 s back, so after a restart, when the flag starts out false,
      // UpdateAdsCoolDown works out 30 + (now - 30) - now = 0 and ends the cool-down on its first
      // call.
      adsCDTimeLeft = 0;
      isAdsCDFinished = true;
    }
  }
  switch (adsType) {
    case TouchAdsType::Empty:
      break;
    case TouchAdsType::ShopDiamond:
      shop().AdsSucessToGetDiamond();
      break;
    case TouchAdsType::AutoAddCoinTime:
      idle().AdsSucessToAddAutoAddCoinTime();
      break;
    case TouchAdsType::FightWinRewardMul:
      battle().AdsSucessToFightWinRewardMul();
      break;
    case TouchAdsType::FightLoseContinue:
      battle().AdsSucessToFightLoseContinue();
      break;
    case TouchAdsType::OffLine:
      idle().GetOffLineReward();
      break;
    case TouchAdsType::SkillReset:
      skills().AdsSucessToSkillReset();
      break;
  }
  // Only the type just paid is cleared; a request for another type made by a reward handler stays
  // pending.
  if (touchAdsType == adsType) touchAdsType = TouchAdsType::Empty;
}

// Moves the cool-down's start relative to now: 0 starts a full one, -30 marks it as already over.
// The sum saturates instead of wrapping.
void AdsControl::UpdateAdsGetLastTime(int32_t addValueToNowtime) {
  save().UpdatePlain("adsGetLastTime", 0,
                     int64_t{SaturatingAdd32(NowSeconds(services().clock), addValueToNowtime)},
                     SaveLedger::PlainWrite::Always);
}

void AdsControl::ClickAdsToFightWinRewardMul() {
  RequestAds(TouchAdsType::FightWinRewardMul);
}

void AdsControl::ClickAdsToFightLoseContinue() {
  RequestAds(TouchAdsType::FightLoseContinue);
}

// --- The thank-you letter ---

void AdsControl::ShowThanks(bool _needAutoClickGetBtn) {
  const SaveLedger::CommitBatch batch(
      save());  // a self-claiming letter's reward and its count together
  OpenView(scene(), parts(), thanksObj, &CreateThanksView, mainScreen().thanksArea,
           _needAutoClickGetBtn, touchAdsType);
  // Counted when the letter opens, whether or not it is claimed afterwards.
  UpdateInfoFreeAdsTimes(1);
}

Thanks* AdsControl::GetThanksView() const {
  return thanksObj.get();
}

void AdsControl::CloseThanksView() {
  CloseView(scene(), thanksObj);
}

int32_t AdsControl::GetInfoTrueAdsTimesToday() const {
  return save().ShadowCheckedMin(Guarded::InfoTrueAdsTimesToday);
}

int32_t AdsControl::GetInfoTrueAdsTimesAfterV240() const {
  return save().ShadowCheckedMin(Guarded::InfoTrueAdsTimesAfterV240);
}

void AdsControl::UpdateInfoTrueAdsTimesToday(int32_t addValue) {
  save().GuardedWrite(Guarded::InfoTrueAdsTimesToday, 0, SaveLedger::GuardedMode::Add, addValue);
}

void AdsControl::UpdateInfoTrueAdsTimesAfterV240(int32_t addValue) {
  save().GuardedWrite(Guarded::InfoTrueAdsTimesAfterV240, 0, SaveLedger::GuardedMode::Add,
                      addValue);
  // Refreshed with every write, from the value just stored: a count going from 4 to 5 shows the
  // button.
  scene().SetActive(mainScreen().moreGameEnterBtn, state.infoTrueAdsTimesAfterV240 >= 5);
}

void AdsControl::UpdateInfoFreeAdsTimes(int32_t addValue) {
  save().GuardedWrite(Guarded::InfoFreeAdsTimes, 0, SaveLedger::GuardedMode::Add, addValue);
}

void AdsControl::UpdateFreeAdsNeedTimes(int32_t addValue) {
  save().GuardedWrite(Guarded::FreeAdsNeedTimes, 0, SaveLedger::GuardedMode::Add, addValue);
}

void AdsControl::UpdateAdsRedDotShow() {
  idle().UpdateAutoAddCoinBtnRedDotShow();
  shop().UpdateShopRedDotShow();
}

// The day's count is not reset here. A video that is already loaded is kept.
void AdsControl::OnNewDay() {
  UpdateAdsRedDotShow();
  if (!AdsisReady()) LoadAds();
}

void AdsControl::OldVesionBefore247() {
  if (state.isBeforeVersion247 != 1) return;
  // Adds a third of the shop's used diamond claims, fractions dropped: 7 claims count as 2 ads.
  // Clearing the mark afterwards keeps a second call from adding them again.
  UpdateInfoTrueAdsTimesToday(shop().GetShopDiamondTimeUsed() / 3);
  state.isBeforeVersion247 = 0;
  // Written without a commit of its own: the next commit carries it.
  save().WriteSaved("isBeforeVersion247", 0);
}

void AdsControl::UpdateAdsCoolDown() {
  if (isAdsCDFinished) return;
  // A start in the future (a clock that was ahead, an edit) restarts the cool-down now: one whole
  // cool-down at most, never years of it.
  if (state.adsGetLastTime > NowSeconds(services().clock)) UpdateAdsGetLastTime(0);
  // Taken in 64 bits so the sum cannot overflow. A start at 100 s leaves 18 s at 112 and 0 at 130.
  const int64_t left =
      int64_t{adsCDTime} + int64_t{state.adsGetLastTime} - int64_t{NowSeconds(services().clock)};
  adsCDTimeLeft = SaturateTo32(std::clamp<int64_t>(left, 0, adsCDTime));
  if (adsCDTimeLeft == 0) {
    // From here on the early return above applies, so the red dots are refreshed once at the end
    // of the cool-down and not on every frame.
    isAdsCDFinished = true;
    idle().UpdateAutoAddCoinBtnRedDotShow();
    shop().UpdateShopRedDotShow();
  }
}

int32_t AdsControl::GetInfoFreeAdsTimes() const {
  return state.infoFreeAdsTimes;
}
int32_t AdsControl::GetAdsGetLastTime() const {
  return state.adsGetLastTime;
}

}  // namespace quorvel
