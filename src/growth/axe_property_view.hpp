// The axe detail view: name, description, base values and rule text, the use button, a second
// upgrade button, the five random property slots with their locks, the reroll with its pending
// save / don't-save choice, and the tips panel.
#pragma once

#include <array>
#include <string>

#include "core/game_parts.hpp"
#include "growth/axe_facts.hpp"
#include "ui/view.hpp"

namespace quorvel {

class AxeView;
class AxeState;

class AxePropertyView final : public View {
 public:
  // Fills the slots the axe's level has opened and pads the lock string; the texts follow in
  // Start().
  void Init(const GameParts* _parts, AxeView* _axeView, AxeState* _axeState, int32_t _axeId,
            int32_t _axeLevel, int32_t _nowPropertyStage);
  void Start() override;
  void Update(float dt) override;  // swaps the upgrade button's picture when coins pass the cost

  void ClickUseBtn();
  void ClickUpgradeBtn();
  void ClickRandBtn();
  void ClickLockBtn(int32_t order);
  void ClickNewPropertyNotSaveBtn();
  void ClickNewPropertySaveBtn();
  void ClickTipsBtn();
  void ClickCloseTipsBtn();

  void InitUITextLanguage();
  void UpdateAxeNameIcon();
  void UpdateAxeLevelAndNormalProperty();
  void UpdateUseShow();
  // Every slot, or only slot `orderIfNotUpdateAll`.
  void UpdateLockShow(bool isUpdateAll, int32_t orderIfNotUpdateAll);
  void UpdateRandPropertyShow(bool isUpdateAll, int32_t orderIfNotUpdateAll);
  // The slot text of a stored entry: its type's text at the capped quality and the quality suffix.
  std::string ChangeARandPropertyToShowText(const std::string& aRandProperty) const;
  void UpdateUpgradeBtnShow();
  void UpdateRandCost();

  int32_t GetLockNum() const { return lockNum; }
  bool IsPending() const { return !newRandPropertyStr.empty(); }

  // Widgets, set by the template.
  NodeHandle axeNameText, axeDesText, qualityText, levelText, axeIconObj, closeBtn, usedObj,
      usedText;
  NodeHandle normalBtnArea, useBtn, useBtnText, upgradeBtn, upgradeBtnText, upgradeCostText,
      randBtnText, randCostText, tipsBtnText;
  NodeHandle newPropertyArea, newPropertyTitleText, newPropertyText, notSaveBtnText, saveBtnText;
  NodeHandle tipsArea, tipsTitleText, tipsDesText;
  NodeHandle normalTitleText, normalPropertyText, randTitleText;
  std::array<NodeHandle, kMaxPropertySlots> lockBtnObj, lockIconObj, propertyText, strikeLineObj;

 private:
  void SetPendingShow(bool pending);

  Ref<AxeView> axeView;
  Ref<AxeState> axeState;
  int32_t axeId = 0;
  int32_t axeLevel = 1;
  int32_t nowPropertyStage = 1;
  bool isUsed = false;
  std::string propertyStr;
  int32_t propertyNum = 0;
  std::array<int32_t, kMaxPropertySlots> isLock{};
  int32_t lockNum = 0;
  int32_t randCostNum = 0;
  int32_t newRandPropertyOrder = 0;
  std::string newRandPropertyStr;  // empty unless a reroll waits for save / don't save
  int64_t upgradeCostNum = 0;
  bool isEnoughCoin = false;
};

// Builds the detail view (full screen, blocking the list under it) as a child of `parent`.
AxePropertyView& CreateAxePropertyView(Scene& scene, NodeHandle parent);

}  // namespace quorvel
