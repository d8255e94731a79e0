// Taking the save along: export to the clipboard, import from it, the restore points, and the one
// replacement of the save they all end in; the question before it and the list of restore points
// with their templates.
#include "extras/save_transfer.hpp"

#include <memory>
#include <utility>

#include "battle/fight_control.hpp"
#include "core/services.hpp"
#include "engine/builder.hpp"
#include "extras/extras_control.hpp"
#include "platform/clock.hpp"
#include "text/formats.hpp"
#include "ui/main_screen.hpp"
#include "ui/palette.hpp"
#include "ui/screen.hpp"
#include "ui/text_fit.hpp"
#include "ui/view_frame.hpp"
#include "ui/view_registry.hpp"

namespace quorvel {

namespace {

// Every problem but OtherBuild reads as damaged, and so would None, so the caller has to rule None
// out first, as AskToReplaceSave does.
std::string_view RefusalKey(SaveCodeProblem problem) {
  return problem == SaveCodeProblem::OtherBuild ? "SaveCodeOtherBuild" : "SaveCodeDamaged";
}

// "2027-01-03 08:30", local time.
std::string LocalMinute(int64_t utcSeconds, int32_t offsetMinutes) {
  // DateAt gives the local day packed into one number, which the divisions below take apart:
  // 20270103 / 10000 is 2027, / 100 % 100 is 1 and % 100 is 3.
  const int32_t date = DateAt(kUnixEpochTicks + utcSeconds * kTicksPerSecond, offsetMinutes);
  const int64_t local = utcSeconds + int64_t{offsetMinutes} * 60;
  // In C++ the remainder of a negative number is negative, so a day is added and the remainder
  // taken again. With utcSeconds 1800 and an offset of -60, local is -1800, which becomes 84600
  // and then minute 1410, shown as 23:30.
  const int64_t minuteOfDay = (local % 86400 + 86400) % 86400 / 60;
  return std::to_string(date / 10000) + "-" + TwoDigits(date / 100 % 100) + "-" +
         TwoDigits(date % 100) + " " + TwoDigits(minuteOfDay / 60) + ":" +
         TwoDigits(minuteOfDay % 60);
}

// For display only: a double holds whole numbers exactly up to 2^53, so larger amounts may lose
// their last digits here.
std::string Coins(int64_t coins) {
  return ChangeLongNumToStringK(static_cast<double>(coins));
}

}  // namespace

// --- The controller's side ---

void ExtrasControl::ClickExportSaveCode() {
  const std::string code = ExportSaveCode(services().store, services().settings);
  const bool copied = services().device.SetClipboardText(code);
  screen().ShowMsg(GameText(copied ? "SaveCodeCopied" : "SaveCodeCopyRefused"));
}

void ExtrasControl::ClickImportSaveCode() {
  // The text comes through a callback, which may run when this controller is gone. It therefore
  // holds only a weak handle, and a reply that finds no controller is dropped without a message.
  services().device.ReadClipboardText([self = WeakSelf()](std::optional<std::string> text) {
    const std::shared_ptr<ExtrasControl*> control = self.lock();
    if (!control) return;
    // Only a missing text is answered here. An empty one is passed on and judged by ReadSaveCode
    // like any other code.
    if (!text) {
      (*control)->screen().ShowMsg(GameText("SaveCodeNone"));
      return;
    }
    (*control)->ImportSaveCode(*text);
  });
}

void ExtrasControl::ImportSaveCode(std::string_view code) {
  AskToReplaceSave(code, "SaveReplaceImportTitle");
}

// Import and restore meet here. The code is read and refused before any view opens, so the player
// is asked only about entries that could be read, and the store is left as it is until the OK
// button is pressed.
void ExtrasControl::AskToReplaceSave(std::string_view code, std::string_view titleKey) {
  SaveCodeContents contents = ReadSaveCode(code, services().settings);
  if (contents.problem != SaveCodeProblem::None) {
    screen().ShowMsg(GameText(RefusalKey(contents.problem)));
    return;
  }
  const SaveSummary now = SummariseSave(services().store, services().settings);
  // Must come before the OpenView call, which moves the entries out of `contents`.
  const SaveSummary incoming = SummariseSave(contents.entries, services().settings);
  OpenView(scene(), parts(), saveReplaceObj, &CreateSaveReplaceView, mainScreen().msgArea, titleKey,
           now, incoming, std::move(contents.entries));
}

void ExtrasControl::ClickShowRestorePoints() {
  OpenView(scene(), parts(), restorePointsObj, &CreateRestorePointsView, mainScreen().msgArea);
}

// A restore point holds a save code like an exported one, so it passes the same check and the same
// question; only the title differs.
void ExtrasControl::RestoreSave(const RestorePoint& point) {
  AskToReplaceSave(point.code, "SaveReplaceRestoreTitle");
}

// Reached once the player has confirmed. The order matters: credit the rewards, keep the old save,
// write the new one, load the scene.
void ExtrasControl::ReplaceSaveWith(const std::vector<PrefEntry>& entries) {
  // The rewards still flying to their counters are the player's, and the save they are part of
  // is the one kept.
  battle().CreditFlyingRewards();
  PrefStore& store = services().store;
  // Has to run after the rewards are credited, so that the restore point includes them, and before
  // ReplaceSave, after which the store no longer holds the old save.
  AddRestorePoint(store, services().settings, NowSeconds(services().clock));
  // A refused commit keeps the writes pending: the game goes on with them and the next commit
  // retries, as with every other commit.
  ReplaceSave(store, services().settings, entries);
  // Last, so that the scene starts on the replaced store. `entries` may belong to the question's
  // view, which is part of the present scene, and is not read after this point.
  loader().LoadScene("FightScene");
}

SaveReplace* ExtrasControl::GetSaveReplaceView() const {
  return saveReplaceObj.get();
}

// --- The question ---

void SaveReplace::Init(const GameParts* _parts, std::string_view titleKey, SaveSummary now,
                       SaveSummary incoming, std::vector<PrefEntry> entries) {
  View::Init(_parts);
  // Held until ClickOkBtn hands them over; opening the question or cancelling it writes nothing to
  // the store.
  incomingEntries = std::move(entries);
  scene().SetText(titleText, Text(titleKey));
  // One line each at every stage and count a save holds.
  SetTextShrunkToFit(scene(), nowText,
                     Text("SaveReplaceNow", std::to_string(now.stage), Coins(now.coins)), 34, 24);
  // Same size range as the line above; 34 is also the size the template gives both texts.
  SetTextShrunkToFit(scene(), incomingText,
                     Text("SaveReplaceNew", std::to_string(incoming.stage), Coins(incoming.coins)),
                     34, 24);
  scene().SetText(tipsText, Text("SaveReplaceTips"));
  scene().SetText(cancelBtnText, Text("SaveReplaceCancelBtn"));
  scene().SetText(okBtnText, Text("SaveReplaceOkBtn"));
}

void SaveReplace::ClickCancelBtn() {
  Close();
}

void SaveReplace::ClickOkBtn() {
  // Both presses of a double tap may come in one frame: the save is replaced once.
  if (isAnswered) return;
  // Set before the replacement starts and not reset in this class, so each view answers at most
  // once.
  isAnswered = true;
  PlayClickSound();
  // The view is not closed first: incomingEntries is passed by reference and must outlive the
  // call.
  extras().ReplaceSaveWith(incomingEntries);
}

SaveReplace& CreateSaveReplaceView(Scene& scene, NodeHandle parent) {
  NodeBuilder root = Build(scene, "SaveReplace", parent);
  // Attached before the widgets are built, because the click handlers below capture this
  // reference. The texts stay empty until Init fills them.
  auto& view = scene.Attach<SaveReplace>(root.handle());
  NodeBuilder panel = BuildDialogPanel(root, 640, 640);
  view.titleText = panel.Child("titleText").At(0, 240).Size(560, 70).Text("", 46, palette::kTitle);
  view.nowText = panel.Child("nowText").At(0, 110).Size(580, 60).Text("", 34, palette::kBodyText);
  view.incomingText =
      panel.Child("incomingText").At(0, 30).Size(580, 60).Text("", 34, palette::kBodyText);
  view.tipsText =
      panel.Child("tipsText").At(0, -70).Size(580, 60).Text("", 30, palette::kAccentText);
  // The chain ends on the label, so the handle kept is the label's, while the click handler sits
  // on the button above it.
  view.cancelBtnText = panel.Child("ClickCancelBtn")
                           .At(-150, -220)
                           .Size(260, 100)
                           .Panel(palette::kButtonMuted, 50)
                           .OnClick([&view] { view.ClickCancelBtn(); })
                           .Child("cancelBtnText")
                           .Size(240, 88)
                           .Text("", 38, palette::kButtonLabel);
  view.okBtnText = panel.Child("ClickOkBtn")
                       .At(150, -220)
                       .Size(260, 100)
                       .Panel(palette::kButton, 50)
                       .OnClick([&view] { view.ClickOkBtn(); })
                       .Child("okBtnText")
                       .Size(240, 88)
                       .Text("", 38, palette::kButtonLabel);
  return view;
}

// --- The restore points ---

void RestorePointsView::Start() {
  // Read once on opening; the row numbers the buttons pass are indexes into this list.
  points = RestoreChoices(services().store, services().settings);
  scene().SetText(titleText, Text("RestorePointsTitle"));
  scene().SetText(emptyText, Text("RestorePointsEmpty"));
  scene().SetActive(emptyText, points.empty());
  // One offset, the present one, serves all rows, so a point made under another offset is also
  // shown in today's local time.
  const int32_t offset = services().clock.LocalOffsetMinutes();
  // The template builds a fixed number of rows. With two points, rows 0 and 1 show and the others
  // are hidden and skipped before points[row] is touched.
  for (size_t row = 0; row < rowObj.size(); ++row) {
    scene().SetActive(rowObj[row], row < points.size());
    if (row >= points.size()) continue;
    // Stage and coins come from decoding the point's code, by the same reading and summary that
    // AskToReplaceSave uses, so the question repeats the figures of the row.
    const SaveCodeContents contents = ReadSaveCode(points[row].code, services().settings);
    const SaveSummary summary = SummariseSave(contents.entries, services().settings);
    scene().SetText(rowText[row],
                    Text("RestorePointRow", LocalMinute(points[row].utcSeconds, offset),
                         std::to_string(summary.stage), Coins(summary.coins)));
    scene().SetText(restoreBtnText[row], Text("RestorePointBtn"));
  }
}

void RestorePointsView::ClickCloseBtn() {
  Close();
}

void RestorePointsView::ClickRestoreBtn(size_t row) {
  if (row >= points.size()) return;
  PlayClickSound();
  // A copy, because `points` belongs to this view and no reference into it may be carried past
  // Destroy.
  const RestorePoint point = points[row];
  // The question takes this list's place.
  scene().Destroy(node());
  extras().RestoreSave(point);
}

RestorePointsView& CreateRestorePointsView(Scene& scene, NodeHandle parent) {
  NodeBuilder root = Build(scene, "RestorePointsView", parent);
  auto& view = scene.Attach<RestorePointsView>(root.handle());
  NodeBuilder panel = BuildViewPanel(root);
  view.titleText = BuildViewTitle(panel, "titleText", 360);
  BuildCloseButton(panel, "ClickCloseBtn", [&view] { view.ClickCloseBtn(); });
  // Start shows this only when there are no points and every row is hidden, so it may share their
  // space.
  view.emptyText =
      panel.Child("emptyText").At(0, 200).Size(600, 200).Text("", 34, palette::kBodyText);
  for (size_t row = 0; row < view.rowObj.size(); ++row) {
    // Rows go downwards from 400 in steps of 128: row 1 lies at 272. At a height of 116 that
    // leaves 12 between neighbours.
    const float y = 400.0f - 128.0f * static_cast<float>(row);
    NodeBuilder line = panel.Child("restorePoint" + std::to_string(row))
                           .At(0, y)
                           .Size(620, 116)
                           .Panel(palette::kCellPanel, 24);
    view.rowObj[row] = line;
    view.rowText[row] = line.Child("rowText").At(-90, 0).Size(420, 104).Text(
        "", 28, palette::kBodyText, TextAlign::Left);
    // The handler takes `row` by value, since the loop variable changes and is gone by the time of
    // a click. As in the question's template, the handle kept is the label's.
    view.restoreBtnText[row] = line.Child("ClickRestoreBtn" + std::to_string(row))
                                   .At(205, 0)
                                   .Size(170, 90)
                                   .Panel(palette::kButton, 45)
                                   .OnClick([&view, row] { view.ClickRestoreBtn(row); })
                                   .Child("restoreBtnText")
                                   .Size(150, 80)
                                   .Text("", 34, palette::kButtonLabel);
  }
  return view;
}

namespace {
// The constant exists for its initialiser, which registers the template under this name when the
// file's globals are set up.
const ViewRegistration kQuestionRegistration =
    RegisterView<SaveReplace, CreateSaveReplaceView>("SaveReplace");
const ViewRegistration kListRegistration =
    RegisterView<RestorePointsView, CreateRestorePointsView>("RestorePointsView");
}  // namespace

}  // namespace quorvel
