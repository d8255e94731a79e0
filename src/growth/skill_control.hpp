// The talents' controller: balance tables, levels with their bonuses, points, the red dot, the
// reset, the talent view's button (growth/skill_control.cpp, growth/skill_view.cpp), and the
// count of linked games that raise the aim talent.
#pragma once

#include <cstdint>

#include "core/game_parts.hpp"
#include "engine/scene.hpp"

namespace quorvel {

struct SkillsState;
class SkillView;

class SkillControl final : public GamePart {
 public:
  SkillControl(const GameParts* parts, SkillsState& state) : GamePart(parts), state(state) {}

  // Balance tables, indexed by talent id 0 to 8.
  static int32_t GetSkillCostTable(int32_t skillId);      // points per level
  static int32_t GetSkillMaxLevelTable(int32_t skillId);  // 0 = no limit
  static int32_t GetSkillValueInitTable(int32_t skillId);
  static int32_t GetSkillValueAddTable(int32_t skillId);
  // Initial + per level x level (saturating).
  static int32_t GetSkillValueAtLevel(int32_t skillId, int32_t level);
  // The stored level plus the bonus levels: the aim talent + 10 per linked game (at most 5
  // count), the coin talent + 5 with the first hidden bonus and + 15 with the second.
  int32_t GetSkillLevelEffective(int32_t skillId) const;
  // The effective level, the aim talent's limited to its maximum (50): the level values are
  // taken at.
  int32_t GetSkillLevelCapped(int32_t skillId) const;
  // The value at the capped level (battle, stage skip, coin income through its bonus levels).
  int32_t GetSkillValue(int32_t skillId) const;
  // The factor the coin talent gives every coin income: 1 + value / 100, in single precision.
  float GetCoinIncomeFactor() const;
  // Talents 3, 4, 6 and 7 need the stored level of talent id - 3 at 10 or more.
  bool GetSkillConditionMet(int32_t skillId) const;
  // Enough points, not at the maximum (effective level), prerequisite met.
  bool GetSkillCanUpgrade(int32_t skillId) const;
  // Talent points earned by reaching `stage`: one per five stages, rounded down.
  static int32_t GetSkillPointsEarned(int32_t stage);
  // The points a change of stage from `oldStage` earns (or takes back).
  void EarnSkillPoints(int32_t oldStage);
  void UpdateSkillLevel(int32_t skillId, int32_t addNum);
  void UpdateSkillPointNum(int32_t addNum);
  int32_t GetSkillLevel(int32_t skillId) const;
  int32_t GetSkillPointNum() const;
  // The main-screen talent red dot: lit when any talent is upgradable.
  void UpdateSkillRedDot();
  // At start: points := floor(stage / 5) - points spent, up or down.
  void CorrectSkillPointNum();
  void ClickToShowSkillView();
  void ReOpenSkillView();
  // The talent reset's ad request: refused with the seconds left while the ad cool-down runs.
  void ClickSkillResetBtn();
  void AdsSucessToSkillReset();
  SkillView* GetSkillView() const;  // the open talent view, or null
  // Linked games: the count of listed games whose slot holds 1, limited to the maximum (5)
  // unless canOverMax.
  void UpdateMoreGameConnectNum();
  int32_t GetMoreGameConnectNum(bool canOverMax) const;
  int32_t GetMoreGameConnectNumMax() const { return moreGameConnectNumMax; }

 private:
  SkillsState& state;
  int32_t moreGameConnectNum = 0;
  int32_t moreGameConnectNumMax = 5;
  Ref<SkillView> skillViewObj;
};

}  // namespace quorvel
