// The time skip: the controller's opening of its view, and the view with its use and its
// template.
#include "economy/time_fly.hpp"

#include <algorithm>
#include <string>

#include "core/clock_check.hpp"
#include "core/save_ledger.hpp"
#include "economy/idle_income.hpp"
#include "economy/shop_control.hpp"
#include "economy/time_fly_control.hpp"
#include "engine/builder.hpp"
#include "ui/main_screen.hpp"
#include "ui/palette.hpp"
#include "ui/screen.hpp"
#include "ui/sound.hpp"
#include "ui/view_frame.hpp"
#include "ui/view_registry.hpp"

namespace quorvel {

namespace {

// Trades speed-up time for a fresh set of daily limits. The controller opens the view and owns
// three guarded counts; the view reads them anew for its texts and for its checks, so it keeps no
// copy that could go stale. A use runs in a fixed order: the checks, the charge, the counts, the
// reset, then the redrawn texts.
constexpr int32_t kTimeFlySpeedUpCost = 86400;  // seconds of speed-up time a skip takes

}  // namespace

// --- The controller's side ---

void TimeFlyControl::ClickMainTimeFlyBtn() {
  sound().PlayEffectMusic(EffectMusicType::ClickBtn);
  OpenView(scene(), parts(), timeFlyViewObj, &CreateTimeFlyView, mainScreen().msgArea);
}

TimeFly* TimeFlyControl::GetTimeFlyView() const {
  return timeFlyViewObj.get();
}

// --- The view ---

void TimeFly::Start() {
  scene().SetText(titleText, Text("TimeFlyViewTitle"));
  UpdateShow();
}

void TimeFly::UpdateShow() {
  // Subtracts in 64 bits so that no stored count can overflow, and stops at 0: 3 used of 20 shows
  // 17, and 25 used would show 0 instead of -5.
  const int64_t paidLeft = std::max<int64_t>(
      int64_t{timeFly().GetTimeFlyCanUsedTimesTotalMax()} - timeFly().GetTimeFlyUsedTimesTotal(),
      0);
  scene().SetText(desText, Text("TimeFlyViewDes", std::to_string(paidLeft),
                                std::to_string(timeFly().GetTimeFlyCanUsedTimesTodayMax())));
  // Only today's count picks the label, so the first use of a day reads as free even with no paid
  // uses left.
  scene().SetText(btnText, Text(timeFly().GetTimeFlyUsedTimesToday() == 0 ? "TimeFlyViewBtnFree"
                                                                          : "TimeFlyViewBtn"));
}

void TimeFly::ClickOKBtn() {
  PlayClickSound();
  const int32_t today = timeFly().GetTimeFlyUsedTimesToday();
  const int32_t total = timeFly().GetTimeFlyUsedTimesTotal();
  // With 20 paid uses gone, today at 0 still passes and today at 1 stops here. As this test comes
  // first, its message wins when both limits are reached.
  if (total >= timeFly().GetTimeFlyCanUsedTimesTotalMax() && today != 0) {
    screen().ShowMsg(Text("TimeFlyViewTipsNoTotalTimes"));
    return;
  }
  if (today >= timeFly().GetTimeFlyCanUsedTimesTodayMax()) {
    screen().ShowMsg(Text("TimeFlyViewTipsNoTodayTimes"));
    return;
  }
  if (shop().GetShopDiamondLeftTimes() > 0) {
    screen().ShowMsg(Text("TimeFlyViewTipsNoNeed"));
    return;
  }
  // The batch lives until the function returns and so spans the charge, the counts and the reset.
  // The refusals above return before it, with nothing written.
  const SaveLedger::CommitBatch skip(save());
  idle().UpdateAutoAddCoinLeftTime(-kTimeFlySpeedUpCost);
  screen().ShowMsg(Text("TimeFlyViewTipsSucess"));
  // `today` still holds the count from before this use. Two uses on the first day of a new save
  // leave 1 free, 1 in the total and 2 for today; the total never includes a free use.
  if (today != 0) {
    timeFly().UpdateTimeFlyUsedTimesTotal(1);
  } else {
    timeFly().UpdateTimeFlyUsedFreeTimesTotal(1);
  }
  timeFly().UpdateTimeFlyUsedTimesToday(1);
  clockCheck().UpdateInGameLastDay(true);  // the day's reset without a new day
  UpdateShow();
}

void TimeFly::ClickCloseBtn() {
  Close();
}

// --- Template ---

TimeFly& CreateTimeFlyView(Scene& scene, NodeHandle parent) {
  NodeBuilder root = Build(scene, "TimeFly", parent);
  // Attached before the buttons are built, since their callbacks capture the view by reference.
  auto& view = scene.Attach<TimeFly>(root.handle());
  NodeBuilder panel = BuildViewPanel(root);
  view.titleText = BuildViewTitle(panel, "titleText", 400);
  BuildCloseButton(panel, "ClickCloseBtn", [&view] { view.ClickCloseBtn(); });
  view.desText = panel.Child("desText")
                     .At(0, 150)
                     .Size(620, 640)
                     .Panel(palette::kCellPanel, 24)
                     .Text("", 32, palette::kBodyText);
  NodeBuilder ok =
      panel.Child("ClickOKBtn").At(0, -420).Size(380, 120).Sprite("button").OnClick([&view] {
        view.ClickOKBtn();
      });
  // The image exists only since the Sprite call above, and another Sprite call would replace it
  // and lose this setting.
  ok.node().image->sliced = true;
  view.btnText = ok.Child("btnText").Size(360, 100).Text("", 42, palette::kButtonLabel);
  return view;
}

int32_t TimeFlyControl::GetTimeFlyUsedTimesToday() const {
  return save().ShadowCheckedMin(Guarded::TimeFlyUsedTimesToday);
}

int32_t TimeFlyControl::GetTimeFlyUsedTimesTotal() const {
  return save().ShadowCheckedMin(Guarded::TimeFlyUsedTimesTotal);
}

int32_t TimeFlyControl::GetTimeFlyUsedFreeTimesTotal() const {
  return save().ShadowCheckedMin(Guarded::TimeFlyUsedFreeTimesTotal);
}

// `addValue` is a difference, not the new count; a use passes 1.
void TimeFlyControl::UpdateTimeFlyUsedTimesToday(int32_t addValue) {
  save().GuardedWrite(Guarded::TimeFlyUsedTimesToday, 0, SaveLedger::GuardedMode::Add, addValue);
}

void TimeFlyControl::UpdateTimeFlyUsedTimesTotal(int32_t addValue) {
  save().GuardedWrite(Guarded::TimeFlyUsedTimesTotal, 0, SaveLedger::GuardedMode::Add, addValue);
}

// This count is kept apart from the limits: no check in ClickOKBtn reads it.
void TimeFlyControl::UpdateTimeFlyUsedFreeTimesTotal(int32_t addValue) {
  save().GuardedWrite(Guarded::TimeFlyUsedFreeTimesTotal, 0, SaveLedger::GuardedMode::Add,
                      addValue);
}

namespace {
const ViewRegistration kRegistration = RegisterView<TimeFly, CreateTimeFlyView>("TimeFly");
}  // namespace

}  // namespace quorvel
