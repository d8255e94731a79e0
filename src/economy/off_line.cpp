// The offline reward: opening the view with the pending amount kept in the save, the claim, and
// the view with its template.
#include "economy/off_line.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "battle/fight_control.hpp"
#include "core/game_parts.hpp"
#include "core/saturating.hpp"
#include "core/save_ledger.hpp"
#include "core/services.hpp"
#include "economy/ads_control.hpp"
#include "economy/auto_add_coin.hpp"
#include "economy/idle_income.hpp"
#include "economy/idle_income_state.hpp"
#include "engine/builder.hpp"
#include "platform/clock.hpp"
#include "text/formats.hpp"
#include "ui/main_screen.hpp"
#include "ui/palette.hpp"
#include "ui/screen.hpp"
#include "ui/view_frame.hpp"
#include "ui/view_registry.hpp"

namespace quorvel {

namespace {

constexpr int32_t kRewardIcons = 200;    // flying coins of the claim
constexpr float kRewardRadius = 300.0f;  // how far they burst from the screen's centre

}  // namespace

// Null while no offline view is open, so a caller has to test the pointer first.
OffLine* IdleIncome::GetOffLineView() const {
  return offLineObj.get();
}

// Books the coins in the save first and then opens the view on the saved total, so the view shows
// everything pending and not just this absence. With 300 already pending and `_coinNum` 200, the
// view opens with 500.
void IdleIncome::ShowOffLineView(int32_t _offLineTime, int64_t _coinNum) {
  // A view still open is replaced by one with both amounts and the longer absence; the amount
  // already waits in the save, so a closed game offers it again at its next start.
  int32_t offLineTime = _offLineTime;
  if (const OffLine* open = offLineObj.get()) {
    offLineTime = std::max(offLineTime, open->GetOffLineTime());
  }
  // A negative amount counts as 0 and cannot eat into what is already pending.
  const int64_t earned = std::max<int64_t>(_coinNum, 0);
  // This running total is the share that WithdrawUncheckedOfflineCoins takes back, so it has to
  // grow by the same `earned` as the save does.
  offlineCoinsUnchecked = SaturatingAdd(offlineCoinsUnchecked, earned);
  // Has to come before OpenView, which is handed the saved amount. A negative saved value is
  // raised to 0 first, or it would swallow part of `earned`.
  UpdateOfflineCoinNumSave(SaturatingAdd(std::max<int64_t>(state.offlineCoinNumSave, 0), earned));
  OpenView(scene(), parts(), offLineObj, &CreateOffLineView, mainScreen().offLineArea,
           std::clamp(offLineTime, 0, kAutoAddCoinMaxSeconds), state.offlineCoinNumSave);
}

void IdleIncome::ReOpenPendingOffLineView() {
  UpdateOfflineCoinNumSave(state.offlineCoinNumSave);  // changes nothing: the tamper test alone
  if (state.offlineCoinNumSave <= 0) return;
  // The length of the absence that earned it is not kept: the view shows the time since the
  // game last ran.
  const int64_t away = int64_t{NowSeconds(services().clock)} - save().GetInGameLastTime();
  // Clamped while still 64 bits wide, so the cast to int32_t fits; a clock set back gives 0.
  // Passing 0 coins shows the pending amount without adding to it or to the unchecked total.
  ShowOffLineView(static_cast<int32_t>(std::clamp<int64_t>(away, 0, kAutoAddCoinMaxSeconds)), 0);
}

// Takes back only the unchecked share of the pending amount. With 1000 pending, 400 of it
// unchecked, the save drops to 600 and the view opens again with 600.
void IdleIncome::WithdrawUncheckedOfflineCoins() {
  // The total is zeroed as it is read, so a second call finds 0 and leaves the save and the view
  // alone.
  const int64_t withdrawn = std::exchange(offlineCoinsUnchecked, 0);
  if (withdrawn == 0) return;
  const OffLine* open = offLineObj.get();
  // Read before CloseView, because the reopened view needs the time that only the open one holds.
  const int32_t shownTime = open ? open->GetOffLineTime() : 0;
  CloseView(scene(), offLineObj);
  UpdateOfflineCoinNumSave(
      std::max<int64_t>(SaturatingSub(state.offlineCoinNumSave, withdrawn), 0));
  // What an earlier, true absence earned is still offered.
  if (state.offlineCoinNumSave > 0) ShowOffLineView(shownTime, 0);
}

void IdleIncome::ClickAdsToDoubleOffLineReward() {
  ads().RequestAds(TouchAdsType::OffLine);
}

// Pays the amount held by the open view; with no view open it pays nothing and the pending amount
// stays in the save.
void IdleIncome::GetOffLineReward() {
  const OffLine* view = offLineObj.get();
  if (!view) return;
  // Copied out now, since the view is closed before the coins are dropped.
  const int64_t coins = view->GetOffLineCoinNum();
  CloseView(scene(), offLineObj);
  // Cleared before the payout, so that ReOpenPendingOffLineView does not offer the same coins
  // again.
  UpdateOfflineCoinNumSave(0);
  if (coins != 0)
    battle().DropShow(DropType::Coin, coins, kRewardIcons, {0.0f, 0.0f}, kRewardRadius);
}

// --- The view ---

void OffLine::Init(const GameParts* _parts, int32_t _offLineTime, int64_t _coinNum) {
  View::Init(_parts);
  // Both values have to be in place before Start runs, which writes them into the labels.
  offLineTime = _offLineTime;
  coinNum = _coinNum;
}

void OffLine::Start() {
  InitUITextLanguage();
}

// Builds each label from the stored fields and can be run again without changing them.
void OffLine::InitUITextLanguage() {
  scene().SetText(offLineTitleText, Text("OffLineTitle"));
  scene().SetText(offLineTimeText, Text("offLineTime", ChangeIntToTimeShow(offLineTime)));
  scene().SetText(offLineTipsText, Text("OffLineTips"));
  scene().SetText(offLineBtnText, Text("OffLineBtn"));
  scene().SetText(offLineAdsBtnText, Text("OffLineAdsBtn"));
  scene().SetText(coinNumText, ChangeLongNumToStringK(static_cast<double>(coinNum)));
}

void OffLine::ClickOffLineNormalBtn() {
  PlayClickSound();
  screen().ShowMsg(Text("OffLineClickNormalBtnTips"));
}

void OffLine::ClickOffLineBtn() {
  PlayClickSound();
  idle().ClickAdsToDoubleOffLineReward();
}

// --- The template ---

OffLine& CreateOffLineView(Scene& scene, NodeHandle parent) {
  NodeBuilder root = Build(scene, "OffLine", parent);
  NodeBuilder panel = BuildCardDialogPanel(root);
  // Attached before the widgets are built: their handles are stored in the view, and the button
  // callbacks keep a reference to it.
  auto& view = scene.Attach<OffLine>(root.handle());

  view.offLineTitleText = BuildCardDialogTitle(panel, "offLineTitleText");
  view.offLineTimeText = panel.Child("offLineTimeText")
                             .At(0, 180)
                             .Size(560, 110)
                             .Text("", 30, palette::kBodyText)
                             .handle();
  panel.Child("coinIcon").At(-110, 40).Size(72, 72).Sprite("icon_coin");
  view.coinNumText = panel.Child("coinNumText")
                         .At(60, 40)
                         .Size(240, 70)
                         .Text("", 52, palette::kAccentText, TextAlign::Left)
                         .handle();
  view.offLineTipsText = panel.Child("offLineTipsText")
                             .At(0, -70)
                             .Size(540, 50)
                             .Text("", 26, palette::kBodyText)
                             .handle();
  auto button = [&panel](const char* name, float x, const char* sprite,
                         std::function<void()> onClick) {
    NodeBuilder b =
        panel.Child(name).At(x, -240).Size(240, 120).Sprite(sprite).OnClick(std::move(onClick));
    b.node().image->sliced = true;
    return b;
  };
  NodeBuilder normal = button("ClickOffLineNormalBtn", -140, "button_gray",
                              [&view] { view.ClickOffLineNormalBtn(); });
  view.offLineBtnText =
      normal.Child("offLineBtnText").Size(220, 100).Text("", 38, palette::kButtonLabel).handle();
  NodeBuilder ads =
      button("ClickOffLineBtn", 140, "button_green", [&view] { view.ClickOffLineBtn(); });
  view.offLineAdsBtnText =
      ads.Child("offLineAdsBtnText").Size(220, 104).Text("", 32, palette::kButtonLabel).handle();
  return view;
}

// Sets the amount and does not add to it, so a caller passes the whole new total.
void IdleIncome::UpdateOfflineCoinNumSave(int64_t newValue) {
  save().GuardedWrite(Guarded::OfflineCoinNumSave, 0, SaveLedger::GuardedMode::SetValue, newValue);
}

namespace {
const ViewRegistration kRegistration = RegisterView<OffLine, CreateOffLineView>("OffLine");
}  // namespace

}  // namespace quorvel
