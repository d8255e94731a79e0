// The settings view: its template, the two sound switches, the ad-cache clean-up, the about text,
// and the controller's operation that opens it.
#include "extras/setting.hpp"

#include <functional>
#include <string>
#include <tuple>
#include <utility>

#include "core/game_parts.hpp"
#include "core/save_ledger.hpp"
#include "core/services.hpp"
#include "engine/builder.hpp"
#include "extras/extras_control.hpp"
#include "extras/more_game.hpp"
#include "ui/main_screen.hpp"
#include "ui/palette.hpp"
#include "ui/screen.hpp"
#include "ui/sound.hpp"
#include "ui/view_frame.hpp"
#include "ui/view_registry.hpp"

namespace quorvel {

namespace {

// Compared with a count that already includes the current tap.
constexpr int32_t kEggBtnNeedClickTimes = 20;
constexpr int32_t kCleanAdsCacheNeedStartTimes = 2;  // never during the very first run

// The about text, its lines joined by line breaks; only a mainland build names its download page.
std::string AboutText(const Settings& settings, bool isInCN) {
  // The flag decides two things: which package id is named here and whether the download line is
  // added at the end.
  std::string text = "游戏名：Quorvel\n包名：";
  text += isInCN ? settings.packageIdMainland : settings.packageIdOther;
  text += "\n开发团队:Marrowbit工作室\n官方QQ群：" + settings.chatGroupNumber;
  if (isInCN) text += "\n官方下载地址：" + settings.downloadPageLink;
  return text;
}

// A switch face: a pill button with its label.
NodeBuilder SwitchFace(NodeBuilder& panel, const char* name, float y, Color color,
                       NodeHandle& labelOut, const char* labelName, std::function<void()> click) {
  // Two handles come out of one call: the face is returned, for the caller to show or hide, and
  // its label goes through `labelOut`, for the text. The On and Off faces of a switch are built at
  // the same `y` and so lie on the same spot, which is why just one of them may be active.
  NodeBuilder face =
      panel.Child(name).At(170, y).Size(240, 96).Panel(color, 48).OnClick(std::move(click));
  labelOut = face.Child(labelName).Size(220, 84).Text("", 36, palette::kButtonLabel);
  return face;
}

}  // namespace

void ExtrasControl::ClickToShowSettingView() {
  sound().PlayEffectMusic(EffectMusicType::ClickBtn);
  OpenView(scene(), parts(), settingViewObj, &CreateSettingView, mainScreen().settingViewArea);
}

void Setting::Init(const GameParts* _parts) {
  View::Init(_parts);
  // Both flags must be in place before Start runs, because the tips text it sets depends on
  // needCertification. isInCN is read later, when the about text is shown.
  isInCN = extras().GetIsInCN();
  needCertification = extras().GetNeedCertification();
}

void Setting::Start() {
  // Fills the texts, which the template leaves empty; the same goes for the icon's sprite below.
  InitUITextLanguage();
  scene().At(gameIconObj).image->sprite = CatalogueIconSprite(extras().GetMoreGameNowGameID());
  // The fields start at 1, so the stored settings have to be read before the two Update calls, or
  // the faces would show the defaults instead of the player's choice.
  settingBgMusic = sound().GetSettingBgMusic();
  settingEffectMusic = sound().GetSettingEffectMusic();
  UpdateBgMusicBtn();
  UpdateEffectMusicBtn();
  UpdateCleanAdsCacheBtnShow(true);
}

void Setting::InitUITextLanguage() {
  // Both faces of each switch get their label here, once. A later tap changes only which face is
  // active and not its text.
  const std::pair<NodeHandle, const char*> labels[] = {
      {titleText, "SettingTitle"},
      {bgMusicDesText, "SettingBgMusicDes"},
      {bgMusicOnBtnText, "SettingBgMusicOnBtn"},
      {bgMusicOffBtnText, "SettingBgMusicOffBtn"},
      {effectMusicDesText, "SettingEffectMusicDes"},
      {effectMusicOnBtnText, "SettingEffectMusicOnBtn"},
      {effectMusicOffBtnText, "SettingEffectMusicOffBtn"},
      {settingTabCleanAdsCacheBtnText, "SettingCleanAdsCache"},
      {exportSaveBtnText, "SettingExportSaveBtn"},
      {importSaveBtnText, "SettingImportSaveBtn"},
      {restorePointsBtnText, "SettingRestorePointsBtn"},
  };
  for (const auto& [label, key] : labels) scene().SetText(label, Text(key));
  // The extra tip is appended to the same widget, directly behind the first; any space or line
  // break between them has to come from the texts themselves.
  std::string tips = Text("SettingTips");
  if (needCertification) tips += Text("SettingTips2");
  scene().SetText(settingTipsText, tips);
}

void Setting::ClickCloseBtn() {
  Close();
}

void Setting::ClickBgMusicBtn() {
  // Both faces call this method, so it flips the value rather than setting one. Any value other
  // than 0 counts as on and turns into 0; 0 turns into 1.
  settingBgMusic = settingBgMusic == 0 ? 1 : 0;
  UpdateBgMusicBtn();
  // The view keeps its own copy of the setting for the faces; this passes the new value on to the
  // sound part, so the two stay equal.
  sound().UpdateSettingBgMusic(settingBgMusic);
  PlayClickSound();
}

void Setting::ClickEffectMusicBtn() {
  settingEffectMusic = settingEffectMusic == 0 ? 1 : 0;
  UpdateEffectMusicBtn();
  // Has to precede the click sound, which is to follow the new setting.
  sound().UpdateSettingEffectMusic(settingEffectMusic);
  // Last, so that switching effects off is silent and switching them on clicks.
  PlayClickSound();
}

void Setting::UpdateBgMusicBtn() {
  // The two conditions are opposites, so exactly one face is active whatever number the setting
  // holds.
  scene().SetActive(bgMusicOnBtn, settingBgMusic != 0);
  scene().SetActive(bgMusicOffBtn, settingBgMusic == 0);
}

void Setting::UpdateEffectMusicBtn() {
  scene().SetActive(effectMusicOnBtn, settingEffectMusic != 0);
  scene().SetActive(effectMusicOffBtn, settingEffectMusic == 0);
}

void Setting::UpdateCleanAdsCacheBtnShow(bool isShow) {
  // `isShow` can hide the button but cannot force it to show: with true, a start count of 1 still
  // hides it and 2 shows it.
  scene().SetActive(settingTabCleanAdsCacheBtn,
                    isShow && save().GetStartGameTimes() >= kCleanAdsCacheNeedStartTimes);
}

void Setting::ClickToCleanAdsCache() {
  // Hidden before the folders are deleted, and not shown again by this method even when a deletion
  // fails. It returns when Start runs for a newly opened view.
  UpdateCleanAdsCacheBtnShow(false);
  Device& device = services().device;
  // Both folders are tried; a missing folder counts as cleared. A folder that could not be
  // deleted has been logged by the device, and no success is claimed.
  const bool dataCleared = device.DeletePersistentDataFolder();
  // A statement of its own, not part of the condition below: inside an && the second deletion
  // would be skipped whenever the first one failed.
  const bool cacheCleared = device.DeleteTemporaryCacheFolder();
  if (dataCleared && cacheCleared) screen().ShowMsg(Text("SettingCleanAdsCacheSucessTips"));
}

void Setting::ClickExportSaveCode() {
  PlayClickSound();
  // The view only adds the click sound; the controller writes the code to the clipboard and
  // reports success or refusal.
  extras().ClickExportSaveCode();
}

void Setting::ClickImportSaveCode() {
  PlayClickSound();
  extras().ClickImportSaveCode();
}

void Setting::ClickShowRestorePoints() {
  PlayClickSound();
  // Unlike ClickEggABOKBtn, this does not destroy the settings view.
  extras().ClickShowRestorePoints();
}

void Setting::ClickEggBtn() {
  // Counted before the comparison: the 19th tap returns early, the 20th shows the text. The count
  // is not reset, so later taps show it again, while a newly built view starts from 0.
  ++clickEggBtnTimes;
  if (clickEggBtnTimes < kEggBtnNeedClickTimes) return;
  screen().ShowMsg(AboutText(services().settings, isInCN));
}

void Setting::ClickEggABOKBtn() {
  // The call may leave no code view open, so its result is looked up afterwards. The settings view
  // goes only when there is another to take its place.
  extras().ShowEggABOKView();
  // The code view takes this view's place, so that the talents it may open are not hidden
  // under it.
  if (extras().GetEggABOKView()) scene().Destroy(node());
}

Setting& CreateSettingView(Scene& scene, NodeHandle parent) {
  NodeBuilder root = Build(scene, "Setting", parent);
  // Attached first, since every click handler below captures this reference; the handlers are
  // usable only as long as the component exists.
  auto& view = scene.Attach<Setting>(root.handle());
  NodeBuilder panel = BuildViewPanel(root);

  // Header: title and close button.
  view.titleText = BuildViewTitle(panel, "titleText", 360);
  BuildCloseButton(panel, "ClickCloseBtn", [&view] { view.ClickCloseBtn(); });

  // The two switches, each a description and two faces of which one shows.
  view.bgMusicDesText = panel.Child("bgMusicDesText")
                            .At(-150, 360)
                            .Size(280, 60)
                            .Text("", 38, palette::kBodyText, TextAlign::Left);
  view.bgMusicOnBtn =
      SwitchFace(panel, "ClickBgMusicOnBtn", 360, palette::kButtonGreen, view.bgMusicOnBtnText,
                 "bgMusicOnBtnText", [&view] { view.ClickBgMusicBtn(); });
  // Same place and same handler as the On face. Both are built active here, and UpdateBgMusicBtn
  // hides one of them when Start runs.
  view.bgMusicOffBtn =
      SwitchFace(panel, "ClickBgMusicOffBtn", 360, palette::kButtonMuted, view.bgMusicOffBtnText,
                 "bgMusicOffBtnText", [&view] { view.ClickBgMusicBtn(); });
  view.effectMusicDesText = panel.Child("effectMusicDesText")
                                .At(-150, 220)
                                .Size(280, 60)
                                .Text("", 38, palette::kBodyText, TextAlign::Left);
  view.effectMusicOnBtn = SwitchFace(panel, "ClickEffectMusicOnBtn", 220, palette::kButtonGreen,
                                     view.effectMusicOnBtnText, "effectMusicOnBtnText",
                                     [&view] { view.ClickEffectMusicBtn(); });
  view.effectMusicOffBtn = SwitchFace(panel, "ClickEffectMusicOffBtn", 220, palette::kButtonMuted,
                                      view.effectMusicOffBtnText, "effectMusicOffBtnText",
                                      [&view] { view.ClickEffectMusicBtn(); });

  // Kept in a variable because two handles are needed: the button, which
  // UpdateCleanAdsCacheBtnShow shows or hides, and its label for the text.
  NodeBuilder clean = panel.Child("ClickToCleanAdsCache")
                          .At(0, 40)
                          .Size(420, 100)
                          .Panel(palette::kButton, 50)
                          .OnClick([&view] { view.ClickToCleanAdsCache(); });
  view.settingTabCleanAdsCacheBtn = clean;
  view.settingTabCleanAdsCacheBtnText = clean.Child("settingTabCleanAdsCacheBtnText")
                                            .Size(400, 88)
                                            .Text("", 36, palette::kButtonLabel);
  // Taking the save along: export, import, restore points.
  const std::tuple<const char*, const char*, float, std::function<void()>> saveButtons[] = {
      {"ClickExportSaveCode", "exportSaveBtnText", -210.0f,
       [&view] { view.ClickExportSaveCode(); }},
      {"ClickImportSaveCode", "importSaveBtnText", 0.0f, [&view] { view.ClickImportSaveCode(); }},
      {"ClickShowRestorePoints", "restorePointsBtnText", 210.0f,
       [&view] { view.ClickShowRestorePoints(); }},
  };
  // Matched to saveButtons by position. A button added there needs its label here at the same
  // index, since the loop below takes its count from saveButtons alone.
  NodeHandle* saveLabels[] = {&view.exportSaveBtnText, &view.importSaveBtnText,
                              &view.restorePointsBtnText};
  for (size_t i = 0; i < std::size(saveButtons); ++i) {
    // The columns lie 210 apart and the buttons are 196 wide, which leaves 14 between neighbours.
    // `click` is a const reference into the table, so OnClick receives a copy of the handler.
    const auto& [name, labelName, x, click] = saveButtons[i];
    *saveLabels[i] = panel.Child(name)
                         .At(x, -70)
                         .Size(196, 90)
                         .Panel(palette::kButton, 45)
                         .OnClick(click)
                         .Child(labelName)
                         .Size(180, 80)
                         .Text("", 32, palette::kButtonLabel);
  }
  view.settingTipsText =
      panel.Child("settingTipsText").At(0, -190).Size(600, 140).Text("", 30, palette::kAccentText);

  // The game's picture and name; the picture is the about text's spot.
  view.gameIconObj =
      panel.Child("ClickEggBtn").At(0, -360).Size(160, 160).Sprite("").OnClick([&view] {
        view.ClickEggBtn();
      });
  // The name is fixed text, not looked up by key, so no handle is kept and InitUITextLanguage does
  // not touch it.
  panel.Child("gameNameText").At(0, -475).Size(400, 60).Text("Quorvel", 40, palette::kTitle);

  // The hidden code view's spot (unmarked), in the panel's lower right corner.
  panel.Child("ClickEggABOKBtn").At(272, -540).Size(120, 120).OnClick([&view] {
    view.ClickEggABOKBtn();
  });
  return view;
}

namespace {
// Runs while the file's globals are initialised; nothing here reads the constant afterwards.
const ViewRegistration kRegistration = RegisterView<Setting, CreateSettingView>("Setting");
}  // namespace

}  // namespace quorvel
