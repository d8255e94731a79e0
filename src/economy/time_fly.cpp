// The time skip: the controller's opening of its view, and the view with its use and its
// template.
#include "economy/time_fly.hpp"

#include <algorithm>
#include <string>

#include "engine/builder.hpp"
#include "ui/palette.hpp"
#include "ui/view_frame.hpp"

namespace quorvel {

namespace {

constexpr int32_t kTimeFlySpeedUpCost = 86400;  // seconds of speed-up time a skip takes

}  // namespace

// --- The controller's side ---

void GameControl::ClickMainTimeFlyBtn() {
  PlayEffectMusic(EffectMusicType::ClickBtn);
  if (timeFlyViewObj) {
    const NodeHandle open = timeFlyViewObj.node();
    SetTimeFlyViewObjToNull();
    scene().Destroy(open);
  }
  TimeFly& view = CreateTimeFlyView(scene(), screen_.msgArea);
  timeFlyViewObj = Ref<TimeFly>(&scene(), view.node());
  view.Init(this);
}

TimeFly* GameControl::GetTimeFlyView() const {
  return timeFlyViewObj.get();
}

void GameControl::SetTimeFlyViewObjToNull() {
  timeFlyViewObj.reset();
}

// --- The view ---

void TimeFly::Start() {
  scene().SetText(titleText, Text("TimeFlyViewTitle"));
  UpdateShow();
}

void TimeFly::UpdateShow() {
  const int64_t paidLeft =
      std::max<int64_t>(int64_t{gameControl->GetTimeFlyCanUsedTimesTotalMax()} -
                            gameControl->GetTimeFlyUsedTimesTotal(),
                        0);
  scene().SetText(desText, Text("TimeFlyViewDes", std::to_string(paidLeft),
                                std::to_string(gameControl->GetTimeFlyCanUsedTimesTodayMax())));
  scene().SetText(btnText, Text(gameControl->GetTimeFlyUsedTimesToday() == 0 ? "TimeFlyViewBtnFree"
                                                                             : "TimeFlyViewBtn"));
}

void TimeFly::ClickOKBtn() {
  PlayClickSound();
  GameControl& control = *gameControl;
  const int32_t today = control.GetTimeFlyUsedTimesToday();
  const int32_t total = control.GetTimeFlyUsedTimesTotal();
  if (total >= control.GetTimeFlyCanUsedTimesTotalMax() && today != 0) {
    control.ShowMsg(Text("TimeFlyViewTipsNoTotalTimes"));
    return;
  }
  if (today >= control.GetTimeFlyCanUsedTimesTodayMax()) {
    control.ShowMsg(Text("TimeFlyViewTipsNoTodayTimes"));
    return;
  }
  if (control.GetShopDiamondLeftTimes() > 0) {
    control.ShowMsg(Text("TimeFlyViewTipsNoNeed"));
    return;
  }
  const GameControl::CommitBatch skip(control);
  control.UpdateAutoAddCoinLeftTime(-kTimeFlySpeedUpCost);
  control.ShowMsg(Text("TimeFlyViewTipsSucess"));
  if (today != 0) {
    control.UpdateTimeFlyUsedTimesTotal(1);
  } else {
    control.UpdateTimeFlyUsedFreeTimesTotal(1);
  }
  control.UpdateTimeFlyUsedTimesToday(1);
  control.UpdateInGameLastDay(true);  // the day's reset without a new day
  UpdateShow();
}

void TimeFly::ClickCloseBtn() {
  // Forgotten at once: the view stays reachable until the end of the frame.
  if (gameControl->GetTimeFlyView() == this) gameControl->SetTimeFlyViewObjToNull();
  Close();
}

// --- Template ---

TimeFly& CreateTimeFlyView(Scene& scene, NodeHandle parent) {
  NodeBuilder root = Build(scene, "TimeFly", parent);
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
  ok.node().image->sliced = true;
  view.btnText = ok.Child("btnText").Size(360, 100).Text("", 42, palette::kButtonLabel);
  return view;
}

}  // namespace quorvel
