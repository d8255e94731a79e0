// Idle income: the accrual arithmetic, the controller's accrual step, rate label and speed-up
// operations, and the speed-up view with its template.
#include "economy/auto_add_coin.hpp"

#include <algorithm>
#include <cmath>

#include "core/clock_check.hpp"
#include "core/game_facts.hpp"
#include "core/game_parts.hpp"
#include "core/saturating.hpp"
#include "core/save_ledger.hpp"
#include "core/services.hpp"
#include "economy/ads_control.hpp"
#include "economy/idle_income.hpp"
#include "economy/idle_income_state.hpp"
#include "engine/builder.hpp"
#include "growth/skill_control.hpp"
#include "platform/clock.hpp"
#include "text/formats.hpp"
#include "text/language.hpp"
#include "ui/main_screen.hpp"
#include "ui/palette.hpp"
#include "ui/screen.hpp"
#include "ui/sound.hpp"
#include "ui/view_frame.hpp"
#include "ui/view_registry.hpp"

namespace quorvel {

// --- The arithmetic ---

float RoundHalfEven(float value) {
  // The default IEEE rounding mode, which the game never changes, rounds halves to even.
  return std::nearbyint(value);
}

float GetAutoAddCoinMulAtLevel(float firstMul, float addMul, int32_t level) {
  return firstMul + addMul * static_cast<float>(level);
}

// A gap of 100 s with 40 s of speed-up left, stage 3, multiplier 2 and talent factor 1.5: 15 coins
// a second, boosted part 2 x 600 = 1200, plain part 60 x 15 = 900, base 2100, coins 3150.
AutoAddCoinPay GetAutoAddCoinPay(int64_t secondsSincePaid, int32_t speedUpLeft, int32_t stage,
                                 float speedUpMul, float talentFactor) {
  AutoAddCoinPay pay;
  // Clamped before the narrowing cast, so a very long gap cannot wrap: 100000 s count as 86400.
  // The lower bound of 0 also keeps the range of the next clamp valid.
  pay.elapsed =
      static_cast<int32_t>(std::clamp<int64_t>(secondsSincePaid, 0, kAutoAddCoinMaxSeconds));
  pay.boosted = std::clamp(speedUpLeft, 0, pay.elapsed);
  // Below 86400 x 2^31 x 5 in magnitude: no 64-bit product overflows.
  const int64_t perSecond = int64_t{stage} * kAutoAddCoinPerStage;
  const float boostedPart =
      RoundHalfEven(speedUpMul * static_cast<float>(int64_t{pay.boosted} * perSecond));
  const int64_t plainPart = int64_t{pay.elapsed - pay.boosted} * perSecond;
  // The cap applies here and again after the talent factor, so that factor works on a base already
  // within the cap.
  const int64_t base = SaturatingCount(boostedPart + static_cast<float>(plainPart), kLedgerMax);
  pay.coins = SaturatingCount(RoundHalfEven(talentFactor * static_cast<float>(base)), kLedgerMax);
  return pay;
}

// Rounds once per second's rate, whereas the pay rounds whole spans, so label and pay can differ
// slightly. At stage 1 with talent factor 1.25 and no speed-up the label shows 6, while a 10 s gap
// pays 62 (62.5 to even).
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

float IdleIncome::GetAutoAddCoinMul() const {
  return GetAutoAddCoinMulAtLevel(autoAddCoinFirstMul, autoAddCoinAddMul,
                                  state.autoAddCoinMulLevel);
}

// The clock is read once and the same value is both paid up to and stored, so no second is lost or
// paid twice between the two.
void IdleIncome::ActiveAutoAddCoin() {
  const int32_t now = NowSeconds(services().clock);
  const int32_t last = save().GetInGameLastTime();
  if (last != 0 && last >= now) return;  // the same second, or a clock set back: nothing yet
  // The second's coins (or the pending offline reward), the speed-up time it used and the play
  // clock's stamp: one commit.
  const SaveLedger::CommitBatch second(save());
  // A stored time of 0 counts as none: nothing is paid, and the stamp at the end starts the count.
  if (last != 0) {
    const AutoAddCoinPay pay =
        GetAutoAddCoinPay(int64_t{now} - last, state.autoAddCoinLeftTime, save().GetNowStage(),
                          GetAutoAddCoinMul(), skills().GetCoinIncomeFactor());
    // Up to 120 s go straight to the coins; from 121 s on the same amount goes to the offline view
    // instead and waits there to be claimed.
    if (pay.elapsed <= kAutoAddCoinSilentSeconds) {
      save().UpdateCoinNum(pay.coins);
    } else {
      ShowOffLineView(pay.elapsed, pay.coins);
      // The clock is checked before an absence is paid for: it may have been set ahead.
      clockCheck().RequestWebTimeCheck();
    }
    // Both ways of paying use up speed-up time. The boosted seconds never exceed what was left, so
    // the time does not drop below 0; with none left this still runs with 0 and refreshes the
    // label and the red dot.
    UpdateAutoAddCoinLeftTime(-pay.boosted);
  }
  // Stamped with the present even when the gap was longer than 24 h, so the seconds beyond the
  // limit are given up and not paid on a later step.
  save().UpdateInGameLastTime(now);
}

// Reads the same stage, speed-up time, multiplier and talent factor as the accrual step, but
// nothing calls it when the stage or the talent alone changes within these methods; such a change
// needs its own call.
void IdleIncome::UpdateAutoAddCoinNumShow() {
  const float rate = GetAutoAddCoinRate(save().GetNowStage(), state.autoAddCoinLeftTime > 0,
                                        GetAutoAddCoinMul(), skills().GetCoinIncomeFactor());
  scene().SetText(mainScreen().autoAddCoinNumText, AutoAddCoinRateShow(rate));
}

AutoAddCoin* IdleIncome::GetAutoAddCoinView() const {
  return autoAddCoinViewObj.get();
}

void IdleIncome::ClickToShowAutoAddCoinView() {
  sound().PlayEffectMusic(EffectMusicType::ClickBtn);
  OpenView(scene(), parts(), autoAddCoinViewObj, &CreateAutoAddCoinView,
           mainScreen().autoAddCoinViewArea);
}

void IdleIncome::CloseAutoAddCoinView() {
  CloseView(scene(), autoAddCoinViewObj);
}

// Only asks for the ad. The time and the level are added when the reward dispatcher calls
// AdsSucessToAddAutoAddCoinTime.
void IdleIncome::ClickAdsToAddAutoAddCoinTime() {
  ads().RequestAds(TouchAdsType::AutoAddCoinTime);
}

void IdleIncome::AdsSucessToAddAutoAddCoinTime() {
  const SaveLedger::CommitBatch grant(save());  // the time and the level together
  // The open view goes first, since it keeps the level it read at opening; if it opens again
  // below, the new one reads the raised level.
  CloseAutoAddCoinView();
  screen().ShowMsg(GameText("AutoAddCoinSucessAddTimeTips"));
  UpdateAutoAddCoinLeftTime(kAutoAddCoinAdsSeconds);
  UpdateAutoAddCoinMulLevel(1);
  // Needed here because the two updates above leave the rate label alone on a gain: the first
  // redraws it only when the time runs out, the second sets only the multiplier's text. With 600 s
  // left at level 3, an ad gives 7800 s and raises the multiplier from 2.6 to 2.8.
  UpdateAutoAddCoinNumShow();
  // Once the day's real ads are used up the ads are free: the view opens again for the next.
  if (ads().GetInfoTrueAdsTimesToday() >= ads().GetInfoTrueAdsTimesTodayMax())
    ClickToShowAutoAddCoinView();
}

// --- The view ---

void AutoAddCoin::Init(const GameParts* _parts) {
  View::Init(_parts);
  // Read once; a level gained while the view is open does not show until it is opened anew.
  autoAddCoinMulLevel = idle().GetAutoAddCoinMulLevel();
}

void AutoAddCoin::Start() {
  InitUITextLanguage();
  UpdateBtnShow();
}

void AutoAddCoin::Update(float dt) {
  pastTime += dt;
  // At most one refresh per frame: a single frame of 2.5 s refreshes once, not twice.
  if (pastTime < 1.0f) return;
  pastTime = 0.0f;  // the excess is dropped
  UpdateBtnShow();
}

void AutoAddCoin::InitUITextLanguage() {
  scene().SetText(titleText, Text("AutoAddCoinTitle"));
  scene().SetText(desText,
                  Text("AutoAddCoinDes", ChangeFloatToPlainString(idle().GetAutoAddCoinAddMul())));
  scene().SetText(tipsText,
                  Text("CommonAdsFreeTips", std::to_string(ads().GetInfoTrueAdsTimesTodayMax())));
}

void AutoAddCoin::UpdateBtnShow() {
  // The click handler decides by this stored value, not by a fresh one, so a tap is answered
  // according to what the button shows, which may be up to about a second old.
  leftCDTime = ads().GetAdsCDTimeLeft();
  const bool adsFree = ads().GetInfoTrueAdsTimesToday() >= ads().GetInfoTrueAdsTimesTodayMax();
  if (!adsFree && leftCDTime > 0) {
    scene().SetText(autoAddCoinMulText,
                    Text("CommonCDLeftDes", ChangeIntToShortTimeShow(leftCDTime)));
    return;
  }
  // Once the day's ads are used up, a cool-down still reported by the ad control must not block
  // the click.
  if (adsFree) leftCDTime = 0;
  const float mul = GetAutoAddCoinMulAtLevel(idle().GetAutoAddCoinFirstMul(),
                                             idle().GetAutoAddCoinAddMul(), autoAddCoinMulLevel);
  scene().SetText(autoAddCoinMulText, Text("AutoAddCoinMul", FormatAtMostOneDecimal(mul)));
}

void AutoAddCoin::ClickAdsBtn() {
  PlayClickSound();
  if (leftCDTime > 0) {
    screen().ShowMsg(Text("CommonCDTips"));
  } else if (idle().GetAutoAddCoinLeftTime() <= kAutoAddCoinAdsMaxLeftTime) {
    idle().ClickAdsToAddAutoAddCoinTime();
  } else {
    screen().ShowMsg(Text("AutoAddCoinLeftTimeMaxTips"));
  }
}

void AutoAddCoin::ClickCloseBtn() {
  PlayClickSound();
  idle().CloseAutoAddCoinView();
}

// --- The template ---

AutoAddCoin& CreateAutoAddCoinView(Scene& scene, NodeHandle parent) {
  NodeBuilder root = Build(scene, "AutoAddCoin", parent);
  NodeBuilder panel = BuildCardDialogPanel(root);
  // Attached before the buttons are built, because their click handlers hold a reference to the
  // view. It sits on the root above them and has to live as long as they can be clicked.
  auto& view = scene.Attach<AutoAddCoin>(root.handle());

  view.titleText = BuildCardDialogTitle(panel, "titleText");
  panel.Child("ClickCloseBtn")
      .At(250, 306)
      .Size(96, 96)
      .Sprite("close", palette::kButton)
      .OnClick([&view] { view.ClickCloseBtn(); });
  // The texts are built empty; Start fills them through InitUITextLanguage and UpdateBtnShow.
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

void IdleIncome::UpdateAutoAddCoinLeftTime(int32_t addTime) {
  // Read before the write so the step from above 0 to 0 can be told apart: going from 1 to 0
  // redraws the rate, staying at 0 does not.
  const int32_t old = state.autoAddCoinLeftTime;
  save().GuardedWrite(Guarded::AutoAddCoinLeftTime, 0, SaveLedger::GuardedMode::Add, addTime);
  scene().SetText(mainScreen().autoAddCoinLeftTimeText,
                  ChangeIntToTimeShow(state.autoAddCoinLeftTime));
  UpdateAutoAddCoinBtnRedDotShow();
  // The last second of speed-up time used: the rate falls back to the plain one at once.
  if (old > 0 && state.autoAddCoinLeftTime <= 0) UpdateAutoAddCoinNumShow();
}

void IdleIncome::UpdateAutoAddCoinMulLevel(int32_t addLv) {
  save().GuardedWrite(Guarded::AutoAddCoinMulLevel, 0, SaveLedger::GuardedMode::Add, addLv);
  scene().SetText(mainScreen().autoAddCoinMulText,
                  GameText("AutoAddCoinMul", FormatAtMostOneDecimal(GetAutoAddCoinMul())));
}

// Depends on the time left, the stage and the ad cool-down, so it has to run again after a change
// to any of them. The time's update above calls it, and the ad control does so when a cool-down
// starts or ends.
void IdleIncome::UpdateAutoAddCoinBtnRedDotShow() {
  scene().SetActive(mainScreen().autoAddCoinRedDotObj,
                    state.autoAddCoinLeftTime <= kAutoAddCoinAdsMaxLeftTime &&
                        save().GetNowStage() >= 3 && ads().GetIsAdsCDFinished());
}

int32_t IdleIncome::GetAutoAddCoinLeftTime() const {
  return state.autoAddCoinLeftTime;
}
int32_t IdleIncome::GetAutoAddCoinMulLevel() const {
  return state.autoAddCoinMulLevel;
}

namespace {
// The constant is not read in this namespace; it exists so that its initialiser registers the
// view's template under its name.
const ViewRegistration kRegistration =
    RegisterView<AutoAddCoin, CreateAutoAddCoinView>("AutoAddCoin");
}  // namespace

}  // namespace quorvel
