// The talent view: nine talent cells in three columns (attack, defence, assist), the unspent
// points, the selected talent's details with its upgrade, the reset, and a hidden bonus button.
#pragma once

#include <array>
#include <string>

#include "core/game_facts.hpp"
#include "core/game_parts.hpp"
#include "ui/view.hpp"

namespace quorvel {

class SkillView;

// One talent cell: icon, level text ("12/20", "25/∞"), name, red dot and select marker.
class SkillState final : public ViewBehaviour {
 public:
  void Init(const GameParts* _parts, SkillView* _skillView, int32_t _skillId);
  void Start() override;
  void UpdateSelectStateShow(bool value);
  void UpdateSkillRedDotShow();
  void UpdateSkillLevelShow();
  void ClickSkill();

  // Widgets, set by the template.
  NodeHandle selectObj, iconObj, levelText, redDotObj, nameText;

 private:
  Ref<SkillView> skillView;
  int32_t skillId = 0;
};

class SkillView final : public View {
 public:
  void Start() override;
  void UpdateLeftSP();
  void UpdateSelectSkillShow();
  void ClickASkillIcon(int32_t skillId);
  void ClickSkillUpgradeBtn();
  void ClickResetSkillBtn();
  void ClickEggBtn();

  int32_t GetNowSelectSkillId() const { return nowSelectSkillId; }
  int32_t GetEggBtnClickTimes() const { return eggBtnClickTimes; }
  SkillState* GetSkillState(int32_t skillId) const;

  // Widgets, set by the template.
  NodeHandle skillViewTitleText;
  std::array<NodeHandle, 3> skillTypeNameText;
  NodeHandle skillGrid;
  NodeHandle overviewArea, skillLeftSPText, skillSPTipsText;
  NodeHandle selectArea, selectSkillNameText, selectSkillDesText, skillUpgradeBtn,
      skillUpgradeBtnText, skillUpgradeMaxBtnText, skillUpgradeCostText, selectSkillLeftSPText;
  NodeHandle skillResetBtnText;

 private:
  std::array<Ref<SkillState>, kSkillCount> skillStateArray;
  int32_t nowSelectSkillId = -1;  // -1: none selected
  int32_t eggBtnClickTimes = 0;
};

// Builds the talent view (full screen, blocking what lies under it) as a child of `parent`.
SkillView& CreateSkillView(Scene& scene, NodeHandle parent);
// Builds talent cell `skillId` in its place of the 3 x 3 grid.
SkillState& CreateSkillState(Scene& scene, NodeHandle grid, int32_t skillId);

// The level text of a talent: effective level, "/", the maximum or "∞" (no limit).
std::string SkillLevelShow(const SkillControl& skills, int32_t skillId);

}  // namespace quorvel
