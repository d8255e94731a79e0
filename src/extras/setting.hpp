// The settings view: background music and sound effects on and off, clearing the ad service's
// downloads, taking the save along (export, import, restore points), the warning that
// uninstalling loses the save, and two hidden spots: the game's picture
// shows the about text from the 20th tap on, an unmarked corner opens the hidden code view.
#pragma once

#include <cstdint>

#include "core/game_parts.hpp"
#include "ui/view.hpp"

namespace quorvel {

class Setting final : public View {
 public:
  // Keeps the game's parts and copies the build flags it shows: the mainland build's about text,
  // the store build's channel.
  void Init(const GameParts* _parts);
  void Start() override;
  void InitUITextLanguage();
  void ClickCloseBtn();
  void ClickBgMusicBtn();
  void ClickEffectMusicBtn();
  void UpdateBgMusicBtn();
  void UpdateEffectMusicBtn();
  // The button shows only from the game's second start on, and only while `isShow`.
  void UpdateCleanAdsCacheBtnShow(bool isShow);
  void ClickToCleanAdsCache();
  // Taking the save along: the code to the clipboard, the clipboard's code into the game, the
  // list of restore points.
  void ClickExportSaveCode();
  void ClickImportSaveCode();
  void ClickShowRestorePoints();
  void ClickEggBtn();
  // The hidden code view's spot.
  void ClickEggABOKBtn();

  int32_t GetClickEggBtnTimes() const { return clickEggBtnTimes; }

  // Widgets, set by the template.
  NodeHandle bgMusicOnBtn, bgMusicOffBtn, effectMusicOnBtn, effectMusicOffBtn,
      settingTabCleanAdsCacheBtn, gameIconObj;
  NodeHandle titleText, bgMusicDesText, bgMusicOnBtnText, bgMusicOffBtnText, effectMusicDesText,
      effectMusicOnBtnText, effectMusicOffBtnText, settingTabCleanAdsCacheBtnText, settingTipsText,
      exportSaveBtnText, importSaveBtnText, restorePointsBtnText;

 private:
  int32_t settingBgMusic = 1;
  int32_t settingEffectMusic = 1;
  int32_t clickEggBtnTimes = 0;
  bool isInCN = true;
  bool needCertification = false;
};

// Builds the view (full-screen, blocking what lies under it) as a child of `parent`.
Setting& CreateSettingView(Scene& scene, NodeHandle parent);

}  // namespace quorvel
