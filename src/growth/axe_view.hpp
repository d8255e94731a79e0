// The axe list: the multiplier button, the help panel with the summed support properties, and
// one row per axe with its level, quality, in-use marker and upgrade button (or its unlock stage).
#pragma once

#include <array>
#include <string>

#include "core/game_facts.hpp"
#include "core/game_parts.hpp"
#include "ui/view.hpp"

namespace quorvel {

class AxeView;

// One axe's row in the list.
class AxeState final : public ViewBehaviour {
 public:
  void Init(const GameParts* _parts, AxeView* _axeView, int32_t _axeId,
            NodeHandle _axePropertyViewArea);
  void Start() override;
  void Update(float dt) override;  // swaps the button picture when coins pass the cost
  int64_t GetUpgradeCostNum() const { return upgradeCostNum; }
  int32_t GetPropertyNum() const { return propertyNum; }
  void UpdateAxeUsedShow();
  void UpdateAxeUnlockShow();
  void UpdateUpgradeBtnShow();
  void ClickUpgradeBtn();
  void ClickToOpenAxePropertyView();

  // "B", "A", "S", then "2S", "3S" ...
  static std::string ChangeQualityIntToString(int32_t quality);

  // Widgets, set by the template.
  NodeHandle iconObj, levelText, qualityText, usedObj, usedText, upgradeBtn, upgradeBtnText,
      upgradeCostText, unlockText, lockObj;

 private:
  void UpdateAxeLevelShow();
  void UpdateAxePropertyQualityShow();
  void UpdateUpgradeBtnColor();

  Ref<AxeView> axeView;
  NodeHandle axePropertyViewArea;
  int32_t axeId = 0;
  int32_t axeLevel = 1;
  int32_t axeUpgradeLevel = 1;
  int64_t upgradeCostNum = 0;
  bool isUnlock = false;
  bool isEnoughCoin = false;
  int32_t maxDesignPropertyStage = 10;
  int32_t nowPropertyStage = 1;
  int32_t qualityNow = 1;
  int32_t qualityMax = 3;
  int32_t propertyNum = 0;
};

class AxeView final : public View {
 public:
  // The game's parts and the purchase multiplier the list starts with.
  void Init(const GameParts* _parts, int32_t _axeUpgradeLevel);
  void Start() override;
  void ClickUpgradeLevelBtn();
  void UpdateHelpPropertyShow();
  void SetAxeHelpPropertyViewActive(bool isShow);
  void UpdateAllAxeUsedShow();
  // A new random property entry for the axe: type code and quality, two digits each.
  std::string CreatAProperty(int32_t axeId);
  // Gives every slot below `openNum` that the axe's saved property string lacks a new entry,
  // in slot order, and saves the string. Characters after its last whole entry are dropped.
  void FillPropertySlots(int32_t axeId, int32_t openNum);

  int32_t GetAxeUpgradeLevel() const { return axeUpgradeLevel; }

  // Widgets, set by the template.
  NodeHandle axeStateArea, axeViewTitleText, upgradeLevelBtnText, helpPropertyView,
      helpPropertyText, axePropertyViewArea;

 private:
  std::array<Ref<AxeState>, kAxeCount> axeStateArray;
  int32_t axeUpgradeLevel = 1;
};

// Builds the axe list (full screen, blocking what lies under it) as a child of `parent`.
AxeView& CreateAxeView(Scene& scene, NodeHandle parent);
// Builds the row of axe `axeId` in its place of the two-column list.
AxeState& CreateAxeState(Scene& scene, NodeHandle area, int32_t axeId);

}  // namespace quorvel
