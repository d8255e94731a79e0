// Idle income: the accrual arithmetic, the controller's accrual step, rate label and speed-up
// operations, and the speed-up view with its template.
#include "economy/auto_add_coin.hpp"

#include <algorithm>
#include <cmath>

#include "core/saturating.hpp"
#include "engine/builder.hpp"
#include "growth/skill_ids.hpp"
#include "platform/clock.hpp"
#include "text/formats.hpp"
#include "ui/palette.hpp"
#include "ui/view_frame.hpp"

namespace quorvel {

// --- The arithmetic ---

float RoundHalfEven(float value) {
  // The default IEEE rounding mode, which the game never changes, rounds halves to even.
  return std::nearbyint(value);
}

float GetAutoAddCoinMulAtLevel(float firstMul, float addMul, int32_t level) {
  return firstMul + addMul * static_cast<float>(level);
}

float GetAutoAddCoinTalentFactor(int32_t coinSkillValue) {
  return 1.0f + static_cast<float>(coinSkillValue) * 0.01f;
}

AutoAddCoinPay GetAutoAddCoinPay(int64_t secondsSincePaid, int32_t speedUpLeft, int32_t stage,
                                 float speedUpMul, float talentFactor) {
  AutoAddCoinPay pay;
  pay.elapsed =
      static_cast<int32_t>(std::clamp<int64_t>(secondsSincePaid, 0, kAutoAddCoinMaxSeconds));
  pay.boosted = std::clamp(speedUpLeft, 0, pay.elapsed);
  // Below 86400 x 2^31 x 5 in magnitude: no 64-bit product overflows.
  const int64_t perSecond = int64_t{stage} * kAutoAddCoinPerStage;
  const float boostedPart =
      RoundHalfEven(speedUpMul * static_cast<float>(int64_t{pay.boosted} * perSecond));
  const int64_t plainPart = int64_t{pay.elapsed - pay.boosted} * perSecond;
  const int64_t base = SaturatingCount(boostedPart + static_cast<float>(plainPart), kLedgerMax);
  pay.coins = SaturatingCount(RoundHalfEven(talentFactor * static_cast<float>(base)), kLedgerMax);
  return pay;
}

float GetAutoAddCoinRate(int32_t stage, bool speedUp, float speedUpMul, float talentFactor) {
  const float mul = speedUp ? speedUpMul : 1.0f;
  const float perSecond = static_cast<float>(int64_t{stage} * kAutoAddCoinPerStage);
  return std::max(RoundHalfEven(mul * perSecond * talentFactor), 0.0f);
}

std::string AutoAddCoinRateShow(float rate) {
  // The float as it is: a rate beyond the 64-bit range still shows (an integer cast would not).
  return "+" + ChangeLongNumToStringK(static_cast<double>(rate)) + " / s";
}

// --- The controller's side ---

float GameControl::GetAutoAddCoinMul() const {
  return GetAutoAddCoinMulAtLevel(autoAddCoinFirstMul, autoAddCoinAddMul, autoAddCoinMulLevel);
}

void GameControl::ActiveAutoAddCoin() {
  const int32_t now = NowSeconds(services_.clock);
  const int32_t last = inGameLastTime;
  if (last != 0 && last >= now) return;  // the same second, or a clock set back: nothing yet
  // The second's coins (or the pending offline reward), the speed-up time it used and the play
  // clock's stamp: one commit.
  const CommitBatch second(*this);
  if (last != 0) {
    const AutoAddCoinPay pay =
        GetAutoAddCoinPay(int64_t{now} - last, autoAddCoinLeftTime, nowStage, GetAutoAddCoinMul(),
                          GetAutoAddCoinTalentFactor(GetSkillValue(kSkillCoinIncome)));
    if (pay.elapsed <= kAutoAddCoinSilentSeconds) {
      UpdateCoinNum(pay.coins);
    } else {
      ShowOffLineView(pay.elapsed, pay.coins);
      // The clock is checked before an absence is paid for: it may have been set ahead.
      needGetWebTimeToCheatCheck = true;
    }
    UpdateAutoAddCoinLeftTime(-pay.boosted);
  }
  UpdateInGameLastTime(now);
}

void GameControl::UpdateAutoAddCoinNumShow() {
  const float rate =
      GetAutoAddCoinRate(nowStage, autoAddCoinLeftTime > 0, GetAutoAddCoinMul(),
                         GetAutoAddCoinTalentFactor(GetSkillValue(kSkillCoinIncome)));
  scene().SetText(screen_.autoAddCoinNumText, AutoAddCoinRateShow(rate));
}

AutoAddCoin* GameControl::GetAutoAddCoinView() const {
  return autoAddCoinViewObj.get();
}

void GameControl::ClickToShowAutoAddCoinView() {
  PlayEffectMusic(EffectMusicType::ClickBtn);
  CloseAutoAddCoinView();
  AutoAddCoin& view = CreateAutoAddCoinView(scene(), screen_.autoAddCoinViewArea);
  autoAddCoinViewObj = Ref<AutoAddCoin>(&scene(), view.node());
  view.Init(this);
}

void GameControl::CloseAutoAddCoinView() {
  const NodeHandle open = autoAddCoinViewObj.node();
  autoAddCoinViewObj.reset();
  if (scene().Alive(open)) scene().Destroy(open);
}

void GameControl::ClickAdsToAddAutoAddCoinTime() {
  RequestAds(TouchAdsType::AutoAddCoinTime);
}

void GameControl::AdsSucessToAddAutoAddCoinTime() {
  const CommitBatch grant(*this);  // the time and the level together
  CloseAutoAddCoinView();
  ShowMsg(language().GetLanguageText("AutoAddCoinSucessAddTimeTips"));
  UpdateAutoAddCoinLeftTime(kAutoAddCoinAdsSeconds);
  UpdateAutoAddCoinMulLevel(1);
  UpdateAutoAddCoinNumShow();
  // Once the day's real ads are used up the ads are free: the view opens again for the next.
  if (GetInfoTrueAdsTimesToday() >= infoTrueAdsTimesTodayMax) ClickToShowAutoAddCoinView();
}

// --- The view ---

void AutoAddCoin::Init(GameControl* _gameControl) {
  View::Init(_gameControl);
  autoAddCoinMulLevel = gameControl->GetAutoAddCoinMulLevel();
}

void AutoAddCoin::Start() {
  InitUITextLanguage();
  UpdateBtnShow();
}

void AutoAddCoin::Update(float dt) {
  pastTime += dt;
  if (pastTime < 1.0f) return;
  pastTime = 0.0f;  // the excess is dropped
  UpdateBtnShow();
}

void AutoAddCoin::InitUITextLanguage() {
  scene().SetText(titleText, Text("AutoAddCoinTitle"));
  scene().SetText(desText, Text("AutoAddCoinDes",
                                ChangeFloatToPlainString(gameControl->GetAutoAddCoinAddMul())));
  scene().SetText(tipsText, Text("CommonAdsFreeTips",
                                 std::to_string(gameControl->GetInfoTrueAdsTimesTodayMax())));
}

void AutoAddCoin::UpdateBtnShow() {
  leftCDTime = gameControl->GetAdsCDTimeLeft();
  const bool adsFree =
      gameControl->GetInfoTrueAdsTimesToday() >= gameControl->GetInfoTrueAdsTimesTodayMax();
  if (!adsFree && leftCDTime > 0) {
    scene().SetText(autoAddCoinMulText,
                    Text("CommonCDLeftDes", ChangeIntToShortTimeShow(leftCDTime)));
    return;
  }
  if (adsFree) leftCDTime = 0;
  const float mul =
      GetAutoAddCoinMulAtLevel(gameControl->GetAutoAddCoinFirstMul(),
                               gameControl->GetAutoAddCoinAddMul(), autoAddCoinMulLevel);
  scene().SetText(autoAddCoinMulText, Text("AutoAddCoinMul", FormatAtMostOneDecimal(mul)));
}

void AutoAddCoin::ClickAdsBtn() {
  PlayClickSound();
  if (leftCDTime > 0) {
    gameControl->ShowMsg(Text("CommonCDTips"));
  } else if (gameControl->GetAutoAddCoinLeftTime() <= kAutoAddCoinAdsMaxLeftTime) {
    gameControl->ClickAdsToAddAutoAddCoinTime();
  } else {
    gameControl->ShowMsg(Text("AutoAddCoinLeftTimeMaxTips"));
  }
}

void AutoAddCoin::ClickCloseBtn() {
  PlayClickSound();
  gameControl->CloseAutoAddCoinView();
}

// --- The template ---

AutoAddCoin& CreateAutoAddCoinView(Scene& scene, NodeHandle parent) {
  NodeBuilder root = Build(scene, "AutoAddCoin", parent);
  NodeBuilder panel = BuildCardDialogPanel(root);
  auto& view = scene.Attach<AutoAddCoin>(root.handle());

  view.titleText = BuildCardDialogTitle(panel, "titleText");
  panel.Child("ClickCloseBtn")
      .At(250, 306)
      .Size(96, 96)
      .Sprite("close", palette::kButton)
      .OnClick([&view] { view.ClickCloseBtn(); });
  view.desText = panel.Child("desText")
                     .At(0, 120)
                     .Size(540, 220)
                     .Text("", 30, palette::kBodyText, TextAlign::Left)
                     .handle();
  NodeBuilder ads =
      panel.Child("ClickAdsBtn").At(0, -110).Size(380, 110).Sprite("button_green").OnClick([&view] {
        view.ClickAdsBtn();
      });
  ads.node().image->sliced = true;
  view.autoAddCoinMulText =
      ads.Child("autoAddCoinMulText").Size(360, 96).Text("", 40, palette::kButtonLabel).handle();
  view.tipsText =
      panel.Child("tipsText").At(0, -250).Size(540, 80).Text("", 26, palette::kAccentText).handle();
  return view;
}

}  // namespace quorvel
