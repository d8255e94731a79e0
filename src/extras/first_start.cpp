// The health notice: its template, its texts and its close, and the controller's operations that
// show and close it.
#include "extras/first_start.hpp"

#include "core/game_parts.hpp"
#include "engine/builder.hpp"
#include "extras/extras_control.hpp"
#include "extras/extras_state.hpp"
#include "ui/main_screen.hpp"
#include "ui/palette.hpp"
#include "ui/view_frame.hpp"
#include "ui/view_registry.hpp"

namespace quorvel {

void ExtrasControl::ShowFirstStartView() {
  if (state.isFirstStart != 1 || !needCertification) return;
  CloseFirstStartView();
  OpenView(scene(), parts(), firstStartObj, &CreateFirstStartView, mainScreen().msgArea);
}

void ExtrasControl::CloseFirstStartView() {
  if (FirstStart* view = firstStartObj.get()) view->ClickOKBtn(false);
}

FirstStart* ExtrasControl::GetFirstStartView() const {
  return firstStartObj.get();
}

void FirstStart::Start() {
  InitUITextLanguage();
}

void FirstStart::InitUITextLanguage() {
  scene().SetText(startBtnText, Text("FirstStartBtn"));
  scene().SetText(tipsText, Text("FirstStartTips"));
}

void FirstStart::ClickOKBtn(bool needSound) {
  // The player's press and a certification result may both come in one frame.
  if (isClosed) return;
  isClosed = true;
  if (needSound) PlayClickSound();
  // Outside a frame the view goes at once: nothing of it is used after.
  const GameParts& owner = *parts();
  scene().Destroy(node());
  owner.extras->UpdateIsFirstStart(0);
}

FirstStart& CreateFirstStartView(Scene& scene, NodeHandle parent) {
  NodeBuilder root = Build(scene, "FirstStart", parent);
  NodeBuilder panel = BuildDialogPanel(root, 640, 620);
  auto& view = scene.Attach<FirstStart>(root.handle());
  view.tipsText =
      panel.Child("tipsText").At(0, 80).Size(580, 380).Text("", 32, palette::kBodyText).handle();
  NodeBuilder start = panel.Child("ClickOKBtn")
                          .At(0, -210)
                          .Size(360, 104)
                          .Panel(palette::kButton, 52)
                          .OnClick([&view] { view.ClickOKBtn(true); });
  view.startBtnText =
      start.Child("startBtnText").Size(340, 90).Text("", 40, palette::kButtonLabel).handle();
  return view;
}

namespace {
const ViewRegistration kRegistration = RegisterView<FirstStart, CreateFirstStartView>("FirstStart");
}  // namespace

}  // namespace quorvel
