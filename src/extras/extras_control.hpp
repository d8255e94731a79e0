// The extras' controller: the health notice (extras/first_start.cpp), the privacy agreement
// (extras/privacy_agree.cpp), the age certification (extras/certification_control.cpp), the
// settings view (extras/setting.cpp), the hidden bonuses (extras/egg_abok.cpp) and cross-game
// linking with its links (extras/more_game.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/game_parts.hpp"
#include "engine/scene.hpp"

namespace quorvel {

struct ExtrasState;
class EggABOK;
class FirstStart;
class MoreGame;
class PrivacyAgree;
class Setting;
class SaveReplace;
class RestorePointsView;
struct RestorePoint;
struct PrefEntry;

class ExtrasControl final : public GamePart {
 public:
  ExtrasControl(const GameParts* parts, ExtrasState& state);
  // The services outlive this controller: their late callbacks go quiet from here on.
  void Shutdown() { self.reset(); }

  // --- First start, privacy agreement and age certification ---
  void ShowFirstStartView();
  // Closes the health notice if it is open, without a click, marking it seen.
  void CloseFirstStartView();
  FirstStart* GetFirstStartView() const;
  void ShowTapCertificationView(bool _needTapFastCertification);
  void ShowIosPrivacyAgreeView();
  // A build that asks for the privacy agreement goes on to the certification from there.
  void ShowPrivacyAgreeOrCertification();

  // --- Settings view ---
  void ClickToShowSettingView();

  // --- Hidden bonuses ---
  void ShowEggABOKView();
  EggABOK* GetEggABOKView() const;

  // --- Cross-game linking and links ---
  void ClickMoreGameBtn();
  // Opens `link` in the device's browser when it is an https:// address; anything else is
  // refused with a log line.
  void OpenLink(const std::string& link);
  int32_t GetMoreGameNowGameID() const { return moreGameNowGameID; }
  // The linked games listed in this build, in the order they are shown.
  const std::vector<int32_t>& GetMoreGameIDList() const { return moreGameIDListForAndroid; }
  // The first game of the Android list that is not this one: the help text's example.
  int32_t GetMoreGameNoticeTargetGameID() const;
  MoreGame* GetMoreGameView() const;
  // The last `count` characters of the player's id when there are that many and all are ASCII
  // digits; empty otherwise (the id is a plain saved text, which an edit may have changed).
  std::string_view GetUserIdDigits(size_t count) const;

  // --- Taking the save along (extras/save_transfer.cpp) ---
  // The settings view's export: the save as a code on the clipboard.
  void ClickExportSaveCode();
  // The settings view's import: the clipboard's text read as a save code.
  void ClickImportSaveCode();
  // A pasted code: refused with one toast when it is damaged or another build's, else the
  // question before it replaces the save.
  void ImportSaveCode(std::string_view code);
  void ClickShowRestorePoints();
  // A restore point chosen: the question before it replaces the save.
  void RestoreSave(const RestorePoint& point);
  // The confirmed replacement: the save as it stands becomes a restore point, `entries` take its
  // place, and the game starts again on them.
  void ReplaceSaveWith(const std::vector<PrefEntry>& entries);
  SaveReplace* GetSaveReplaceView() const;

  // --- Saved values ---
  void UpdateIsFirstStart(int32_t newValue);
  void UpdateIsAgeOver18(int32_t newValue);
  void UpdateIsPrivacyAgreed(int32_t newValue);
  void UpdateQqEgg1(int32_t newValue);
  void UpdateQqEgg2(int32_t newValue);
  void UpdateMoreGameConnect(int32_t gameId1toN, int32_t newValue);
  int32_t GetIsFirstStart() const;
  int32_t GetIsAgeOver18() const;
  int32_t GetIsPrivacyAgreed() const;
  int32_t GetQqEgg1() const;
  int32_t GetQqEgg2() const;
  // 0 for an id outside 1 to 10, which has no slot.
  int32_t GetMoreGameConnect(int32_t gameId1toN) const;
  bool GetIsInCN() const { return isInCN; }
  bool GetNeedCertification() const { return needCertification; }

 private:
  // A code read, then refused with one toast or asked about under `titleKey` before it replaces
  // the save.
  void AskToReplaceSave(std::string_view code, std::string_view titleKey);
  // The certification service's result callback.
  void OnCertificationResult(int32_t code, std::string_view message, bool useTapLogin);

  ExtrasState& state;
  // Build flags (from the settings), set at construction, never stored.
  bool isInCN;
  bool needCertification;
  bool needTapFastCertification;
  bool needPrivacyAgree;
  int32_t moreGameNowGameID = 2;
  std::vector<int32_t> moreGameIDListForAndroid{7, 6, 5, 4, 3, 1};
  Ref<FirstStart> firstStartObj;
  Ref<PrivacyAgree> privacyAgreeObj;
  Ref<Setting> settingViewObj;
  Ref<EggABOK> eggABOKObj;
  Ref<MoreGame> moreGameViewObj;
  Ref<SaveReplace> saveReplaceObj;
  Ref<RestorePointsView> restorePointsObj;
  // What a late callback of a service (the certification's result, the clipboard's text) holds:
  // a weak reference to this.
  std::weak_ptr<ExtrasControl*> WeakSelf() {
    if (!self) self = std::make_shared<ExtrasControl*>(this);
    return self;
  }
  std::shared_ptr<ExtrasControl*> self;
};

}  // namespace quorvel
