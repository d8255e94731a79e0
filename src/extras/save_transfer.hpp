// Taking the save along: the question before a save code or a restore point replaces the save
// (both games' stage and coins side by side), and the list of restore points. The settings view
// opens them; the operations are the extras controller's (extras/save_transfer.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/game_parts.hpp"
#include "core/save_code.hpp"
#include "ui/view.hpp"

namespace quorvel {

class SaveReplace final : public View {
 public:
  // `titleKey` names what replaces the save ("SaveReplaceImportTitle", ...); `entries` are what
  // takes its place once the player confirms.
  void Init(const GameParts* _parts, std::string_view titleKey, SaveSummary now,
            SaveSummary incoming, std::vector<PrefEntry> entries);
  void ClickCancelBtn();
  void ClickOkBtn();

  // Widgets, set by the template.
  NodeHandle titleText, nowText, incomingText, tipsText, cancelBtnText, okBtnText;

 private:
  std::vector<PrefEntry> incomingEntries;
  bool isAnswered = false;
};
SaveReplace& CreateSaveReplaceView(Scene& scene, NodeHandle parent);

class RestorePointsView final : public View {
 public:
  void Start() override;
  void ClickCloseBtn();
  void ClickRestoreBtn(size_t row);

  // Widgets, set by the template: one row per restore point the store can keep.
  NodeHandle titleText, emptyText;
  std::array<NodeHandle, kRestoreChoiceMax> rowObj, rowText, restoreBtnText;

 private:
  std::vector<RestorePoint> points;
};
RestorePointsView& CreateRestorePointsView(Scene& scene, NodeHandle parent);

}  // namespace quorvel
