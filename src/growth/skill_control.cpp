// The talent tree on the controller's side: the balance tables, effective levels and values, the
// prerequisite and upgradable tests, the main-screen red dot, the point reconciliation at start,
// the reset's grant, opening the talent view, and the linked-game count that talent 2 draws on.
#include <algorithm>
#include <array>

#include "core/game_control.hpp"
#include "core/saturating.hpp"

namespace quorvel {

namespace {

// Talent ids: 0 lightning, 1 block, 2 aim, 3 tornado, 4 block mastery, 5 stage skip,
// 6 wildfire, 7 block heal, 8 coin income. Columns are id mod 3: attack, defence, assist.
constexpr std::array<int32_t, kSkillCount> kSkillCostTable = {1, 1, 1, 2, 2, 2, 4, 4, 1};  // points
constexpr std::array<int32_t, kSkillCount> kSkillMaxLevelTable = {20, 20, 50, 30, 30,
                                                                  9,  30, 30, 0};  // 0: no limit
// Values: 0 % damage, 1 % blocked, 2 % hit bonus, 3 % chance, 4 % chance, 5 stages skipped,
// 6 % chance, 7 % chance, 8 % more coins.
constexpr std::array<int32_t, kSkillCount> kSkillValueInitTable = {10, 5, 0, 10, 10, 0, 10, 10, 0};
constexpr std::array<int32_t, kSkillCount> kSkillValueAddTable = {2, 1, 1, 3, 3, 1, 3, 3, 1};

constexpr int32_t kAimSkillId = 2;
constexpr int32_t kCoinSkillId = 8;
constexpr int32_t kQqEgg1Levels = 5;
constexpr int32_t kQqEgg2Levels = 15;
constexpr int32_t kConditionLevel = 10;      // level of talent id - 3 that talents 3, 4, 6, 7 need
constexpr int32_t kStagesPerSkillPoint = 5;  // one talent point per five stages

bool ValidSkill(int32_t skillId) {
  return skillId >= 0 && skillId < kSkillCount;
}

int32_t Entry(const std::array<int32_t, kSkillCount>& table, int32_t skillId) {
  return ValidSkill(skillId) ? table[skillId] : 0;
}

}  // namespace

int32_t GameControl::GetSkillCostTable(int32_t skillId) {
  return Entry(kSkillCostTable, skillId);
}
int32_t GameControl::GetSkillMaxLevelTable(int32_t skillId) {
  return Entry(kSkillMaxLevelTable, skillId);
}
int32_t GameControl::GetSkillValueInitTable(int32_t skillId) {
  return Entry(kSkillValueInitTable, skillId);
}
int32_t GameControl::GetSkillValueAddTable(int32_t skillId) {
  return Entry(kSkillValueAddTable, skillId);
}

int32_t GameControl::GetSkillValueAtLevel(int32_t skillId, int32_t level) {
  return SaturateTo32(int64_t{GetSkillValueInitTable(skillId)} +
                      int64_t{GetSkillValueAddTable(skillId)} * int64_t{level});
}

int32_t GameControl::GetSkillLevelEffective(int32_t skillId) const {
  if (!ValidSkill(skillId)) return 0;
  int64_t level = skillLevel[skillId];
  if (skillId == kAimSkillId) {
    level += int64_t{kAimLevelsPerLinkedGame} * GetMoreGameConnectNum(false);
  } else if (skillId == kCoinSkillId) {
    if (qqEgg1 == 1) level += kQqEgg1Levels;
    if (qqEgg2 == 1) level += kQqEgg2Levels;
  }
  return SaturateTo32(level);
}

int32_t GameControl::GetSkillLevelCapped(int32_t skillId) const {
  const int32_t level = GetSkillLevelEffective(skillId);
  return skillId == kAimSkillId ? std::min(level, GetSkillMaxLevelTable(kAimSkillId)) : level;
}

int32_t GameControl::GetSkillValue(int32_t skillId) const {
  return GetSkillValueAtLevel(skillId, GetSkillLevelCapped(skillId));
}

bool GameControl::GetSkillConditionMet(int32_t skillId) const {
  switch (skillId) {
    case 3:
    case 4:
    case 6:
    case 7:
      return skillLevel[skillId - 3] >= kConditionLevel;
    default:
      return ValidSkill(skillId);
  }
}

bool GameControl::GetSkillCanUpgrade(int32_t skillId) const {
  if (!ValidSkill(skillId)) return false;
  const int32_t maxLevel = GetSkillMaxLevelTable(skillId);
  return skillPointNum >= GetSkillCostTable(skillId) &&
         (maxLevel == 0 || GetSkillLevelEffective(skillId) < maxLevel) &&
         GetSkillConditionMet(skillId);
}

int32_t GameControl::GetSkillPointsEarned(int32_t stage) {
  // Rounded toward minus infinity, also for a (repaired) negative stage.
  int32_t points = stage / kStagesPerSkillPoint;
  if (stage % kStagesPerSkillPoint < 0) --points;
  return points;
}

void GameControl::UpdateSkillRedDot() {
  bool any = false;
  for (int32_t id = 0; id < kSkillCount && !any; ++id) any = GetSkillCanUpgrade(id);
  scene().SetActive(screen_.skillRedDotObj, any);
}

void GameControl::CorrectSkillPointNum() {
  int64_t total = skillPointNum;
  for (int32_t id = 0; id < kSkillCount; ++id) {
    total += int64_t{skillLevel[id]} * GetSkillCostTable(id);
  }
  const int64_t earned = GetSkillPointsEarned(nowStage);
  if (total != earned) UpdateSkillPointNum(SaturateTo32(earned - total));
}

void GameControl::ClickSkillResetBtn() {
  if (adsCDTimeLeft > 0) {
    ShowMsg(language().GetLanguageText("CommonCDTipsWithTime", std::to_string(adsCDTimeLeft)));
    return;
  }
  RequestAds(TouchAdsType::SkillReset);
}

void GameControl::AdsSucessToSkillReset() {
  const CommitBatch reset(*this);  // every level and the points given back together
  for (int32_t id = 0; id < kSkillCount; ++id) {
    UpdateSkillLevel(id, SaturateTo32(-int64_t{skillLevel[id]}));
  }
  UpdateSkillPointNum(SaturateTo32(int64_t{GetSkillPointsEarned(nowStage)} - skillPointNum));
  ReOpenSkillView();
}

void GameControl::UpdateMoreGameConnectNum() {
  moreGameConnectNum = static_cast<int32_t>(
      std::count_if(moreGameIDListForAndroid.begin(), moreGameIDListForAndroid.end(),
                    [this](int32_t id) { return GetMoreGameConnect(id) == 1; }));
}

int32_t GameControl::GetMoreGameConnectNum(bool canOverMax) const {
  return canOverMax ? moreGameConnectNum : std::min(moreGameConnectNum, moreGameConnectNumMax);
}

}  // namespace quorvel
