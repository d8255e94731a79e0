// GameControl's creation, start-up sequence and frame loop, the player id, the one-time save
// migration and the main-screen axe animation.
#include "core/game_control.hpp"

#include <algorithm>

#include "core/save_access.hpp"
#include "text/formats.hpp"

namespace quorvel {

GameControl::GameControl(Services services, SceneHost& host, MainScreenRefs screen)
    : services_(services),
      host_(host),
      screen_(screen),
      isInCN(services.settings.isInCN),
      needCertification(services.settings.needCertification),
      needTapFastCertification(services.settings.needTapFastCertification),
      needPrivacyAgree(services.settings.needPrivacyAgree),
      cheatDataMulValue(services.settings.shadowMul),
      cheatDataAddValue(services.settings.shadowAdd),
      cheatDoubleDataAddValue(services.settings.shadowDoubleAdd) {
  GetCustomData();
  CheckLoadedAxeUpgradeLevel();
  SetUpAds();
}

void GameControl::Start() {
  language_ = &Language::Instance();
  InitUITextLanguage();
  WireMainButtons();
  services_.device.KeepScreenOn(true);
  UpdateStartGameTimes(1);
  if (userId.empty()) UpdateUserId(MakeUserId());
  UpdateCoinNum(0);
  UpdateDiamondNum(0);
  UpdateNowStage(0);
  UpdateAutoAddCoinLeftTime(0);
  UpdateAutoAddCoinMulLevel(0);
  UpdateSettingBgMusic(settingBgMusic);
  InitHeroProperty();
  UpdateMainAxeInHeroSprite();
  UpdateShopRedDotShow();
  CheatCheck();
  UpdateAxeUpgradeNeedCoinLeast();
  UpdateSkillRedDot();
  CorrectSkillPointNum();
  UpdateMoreGameConnectNum();
  UpdateInfoTrueAdsTimesAfterV240(0);
  OldVesionBefore247();
  ReOpenPendingOffLineView();
  ShowFirstStartView();
  // A build that asks for the privacy agreement goes on to the certification from there.
  if (needPrivacyAgree) {
    ShowIosPrivacyAgreeView();
  } else {
    ShowTapCertificationView(needTapFastCertification);
  }
}

void GameControl::Update(float dt) {
  if (GetIsGamePause()) return;
  {
    // The second's idle income and a new day's reset, when they fall in one frame: one commit.
    const CommitBatch frame(*this);
    ActiveAutoAddCoin();
    UpdateInGameLastDay(false);
  }
  if (needGetWebTimeToCheatCheck && scene().unscaledTime() >= webTimeRetryAt) {
    needGetWebTimeToCheatCheck = false;
    GetWebTimeToCheatCheck();
  }
  UpdateAdsCoolDown();
  MainAxeAnimation(dt);
}

void GameControl::OnDestroy() {
  services_.ads.Subscribe({});  // the services outlive this game
  certificationSelf.reset();
  for (HttpRequestId id : webTimeRequests) services_.http.Cancel(id);
  webTimeRequests.clear();
}

void GameControl::UpdateGamePause(PauseReason reason, bool paused) {
  if (paused) {
    pauseReasons |= PauseBit(reason);
  } else {
    pauseReasons &= static_cast<uint8_t>(~PauseBit(reason));
  }
}

std::string GameControl::MakeUserId() {
  return std::to_string(services_.clock.UtcTicks()) +
         std::to_string(services_.random.Range(1000, 9999));
}

void GameControl::OldVesionBefore247() {
  if (isBeforeVersion247 != 1) return;
  UpdateInfoTrueAdsTimesToday(shopDiamondTimeUsed / 3);
  isBeforeVersion247 = 0;
  // Written without a commit of its own: the next commit carries it.
  WriteSaved("isBeforeVersion247", 0, RowOf("isBeforeVersion247"));
}

void GameControl::UpdateAdsCoolDown() {
  if (isAdsCDFinished) return;
  // A start in the future (a clock that was ahead, an edit) restarts the cool-down now: one whole
  // cool-down at most, never years of it.
  if (adsGetLastTime > NowSeconds(services_.clock)) UpdateAdsGetLastTime(0);
  const int64_t left =
      int64_t{adsCDTime} + int64_t{adsGetLastTime} - int64_t{NowSeconds(services_.clock)};
  adsCDTimeLeft = SaturateTo32(std::clamp<int64_t>(left, 0, adsCDTime));
  if (adsCDTimeLeft == 0) {
    isAdsCDFinished = true;
    UpdateAutoAddCoinBtnRedDotShow();
    UpdateShopRedDotShow();
  }
}

void GameControl::MainAxeAnimation(float dt) {
  float t = mainAxeInHeroTime + dt;
  if (t >= 10.0f) t -= 10.0f;
  mainAxeInHeroTime = t;
  Node* axe = scene().Get(screen_.mainAxeInHeroObj);
  if (!axe) return;
  if (t > 4.0f && t < 6.0f) {
    axe->size.y = (t - 4.0f) * 320.0f * 0.5f + 380.0f;
  } else if (t >= 8.0f && t < 10.0f) {
    axe->size.y = (t - 8.0f) * -320.0f * 0.5f + 700.0f;
  }
}

}  // namespace quorvel
