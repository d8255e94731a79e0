// The punishment view: its template, its texts, and the presses that clear it or erase the save.
#include "ui/cheat_punish.hpp"

#include <string>

#include "core/game_parts.hpp"
#include "core/save_ledger.hpp"
#include "core/services.hpp"
#include "engine/builder.hpp"
#include "ui/main_screen.hpp"
#include "ui/palette.hpp"
#include "ui/screen.hpp"
#include "ui/view_frame.hpp"
#include "ui/view_registry.hpp"

namespace quorvel {

// The count is read once and fixes the mode: 2 detections still give the countdown, 3 give erase
// mode. Start's texts and ClickBtn rely on that choice, so this has to run before them.
void CheatPunish::Init(const GameParts* _parts) {
  View::Init(_parts);
  isDelete = save().GetCheatTimes() > 2;
  if (isDelete) pause().UpdateGamePause(GamePause::Reason::CheatErase, true);
  // The tips line carries the countdown, which erase mode does not use.
  scene().At(tipsText).active = !isDelete;
}

void CheatPunish::Start() {
  InitUITextLanguage();
  UpdateLeftTimeText();
}

void CheatPunish::InitUITextLanguage() {
  // The presses still needed, so 100 when Start calls this before any press; the erase description
  // takes no number.
  const std::string clicks = std::to_string(needClickTimes);
  scene().At(titleText).label->text = Text("CheatPunishTitle");
  scene().At(desText).label->text =
      isDelete ? Text("CheatPunishDeleteDes") : Text("CheatPunishDes", clicks);
  scene().At(btnText).label->text = Text(isDelete ? "CheatPunishDeleteBtn" : "CheatPunishBtn");
}

void CheatPunish::UpdateLeftTimeText() {
  scene().At(tipsText).label->text = Text("CheatPunishTips", std::to_string(needClickTimes));
}

// In erase mode a single press is enough. Otherwise each press takes one off, and the hundredth
// brings the count to 0 and clears the punishment.
void CheatPunish::ClickBtn() {
  PlayClickSound();
  if (isDelete) {
    screen().EraseSaveAndRestart();
    return;
  }
  if (needClickTimes <= 0) return;  // already cleared, the view is on its way out
  --needClickTimes;
  UpdateLeftTimeText();
  if (needClickTimes == 0) {
    // With the flag back at 0 the next detection counts again. The number of detections is not
    // reset here, so it keeps building towards erase mode.
    save().UpdateIsCheatPunish(0);
    scene().Destroy(node());
  }
}

CheatPunish& CreateCheatPunishView(Scene& scene, NodeHandle parent) {
  NodeBuilder root = Build(scene, "CheatPunish", parent);
  NodeBuilder panel = BuildDialogPanel(root, 620, 760);
  // The widget handles below must be set before Init and Start run, since both reach their nodes
  // through them.
  auto& view = scene.Attach<CheatPunish>(root.handle());
  view.titleText =
      panel.Child("titleText").At(0, 310).Size(560, 70).Text("", 48, palette::kTitle).handle();
  view.desText = panel.Child("desText")
                     .At(0, 60)
                     .Size(540, 400)
                     .Text("", 28, palette::kBodyText, TextAlign::Left)
                     .handle();
  view.tipsText =
      panel.Child("tipsText").At(0, -190).Size(540, 50).Text("", 30, palette::kAccentText).handle();
  NodeBuilder button = panel.Child("ClickBtn")
                           .At(0, -290)
                           .Size(340, 104)
                           .Panel(palette::kButton, 52)
                           .OnClick([&view] { view.ClickBtn(); });
  view.btnText = button.Child("btnText").Size(320, 90).Text("", 38, palette::kButtonLabel).handle();
  return view;
}

void Screen::ShowCheatPunishView() {
  // A flag still set means this punishment has been counted: a further call raises nothing, yet
  // still opens the view if none is open.
  if (save().GetIsCheatPunish() == 0) {
    const SaveLedger::CommitBatch batch(save());
    save().UpdateCheatTimes(1);
    save().UpdateIsCheatPunish(1);
  }
  if (cheatPunishViewObj) return;
  // Opening comes after the count is raised, because Init picks the mode from it.
  OpenView(scene(), parts(), cheatPunishViewObj, &CreateCheatPunishView, mainScreen().msgArea);
}

CheatPunish* Screen::GetCheatPunishView() const {
  return cheatPunishViewObj.get();
}

void Screen::EraseSaveAndRestart() {
  // The store is emptied before the load, so the new scene does not start from the old save.
  services().store.DeleteAll();
  loader().LoadScene("FightScene");
}

namespace {
const ViewRegistration kRegistration =
    RegisterView<CheatPunish, CreateCheatPunishView>("CheatPunish");
}  // namespace

}  // namespace quorvel
