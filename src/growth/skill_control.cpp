// The talent tree on the controller's side: the balance tables, effective levels and values, the
// prerequisite and upgradable tests, the main-screen red dot, the point reconciliation at start,
// the reset's grant, opening the talent view, and the linked-game count that talent 2 draws on.
#include "growth/skill_control.hpp"

#include <algorithm>
#include <array>

#include "core/game_facts.hpp"
#include "core/saturating.hpp"
#include "core/save_ledger.hpp"
#include "economy/ads_control.hpp"
#include "economy/idle_income.hpp"
#include "extras/extras_control.hpp"
#include "growth/skills_state.hpp"
#include "text/language.hpp"
#include "ui/main_screen.hpp"
#include "ui/screen.hpp"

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
// A value is the initial entry plus this entry times the level, so talent 0 at level 5 gives 10 +
// 2 * 5 = 20.
constexpr std::array<int32_t, kSkillCount> kSkillValueAddTable = {2, 1, 1, 3, 3, 1, 3, 3, 1};

constexpr int32_t kQqEgg1Levels = 5;
constexpr int32_t kQqEgg2Levels = 15;
constexpr int32_t kConditionLevel = 10;      // level of talent id - 3 that talents 3, 4, 6, 7 need
constexpr int32_t kStagesPerSkillPoint = 5;  // one talent point per five stages

bool ValidSkill(int32_t skillId) {
  return skillId >= 0 && skillId < kSkillCount;
}

// An id outside the table reads as 0 rather than past its end. In the maximum-level table 0 also
// means no limit, so callers that need the difference test the id themselves.
int32_t Entry(const std::array<int32_t, kSkillCount>& table, int32_t skillId) {
  return ValidSkill(skillId) ? table[skillId] : 0;
}

}  // namespace

int32_t SkillControl::GetSkillCostTable(int32_t skillId) {
  return Entry(kSkillCostTable, skillId);
}
int32_t SkillControl::GetSkillMaxLevelTable(int32_t skillId) {
  return Entry(kSkillMaxLevelTable, skillId);
}
int32_t SkillControl::GetSkillValueInitTable(int32_t skillId) {
  return Entry(kSkillValueInitTable, skillId);
}
int32_t SkillControl::GetSkillValueAddTable(int32_t skillId) {
  return Entry(kSkillValueAddTable, skillId);
}

// Both terms are widened to 64 bits before the sum, so a huge level is clamped at the end instead
// of overflowing on the way.
int32_t SkillControl::GetSkillValueAtLevel(int32_t skillId, int32_t level) {
  return SaturateTo32(int64_t{GetSkillValueInitTable(skillId)} +
                      int64_t{GetSkillValueAddTable(skillId)} * int64_t{level});
}

// Bonus levels are added on each read and never stored, so losing a linked game lowers the result
// without touching the save. With stored level 3 and two linked games the aim talent reads 3 + 2 *
// 10 = 23.
int32_t SkillControl::GetSkillLevelEffective(int32_t skillId) const {
  if (!ValidSkill(skillId)) return 0;
  int64_t level = state.skillLevel[skillId];
  if (skillId == kSkillAim) {
    level += int64_t{kAimLevelsPerLinkedGame} * GetMoreGameConnectNum(false);
  } else if (skillId == kSkillCoinIncome) {
    // The two bonuses are independent and add up: with both, a stored level of 0 reads as 20.
    if (extras().GetQqEgg1() == 1) level += kQqEgg1Levels;
    if (extras().GetQqEgg2() == 1) level += kQqEgg2Levels;
  }
  return SaturateTo32(level);
}

// The cap is for the aim talent alone, whose linked games can carry it past 50: stored 20 with
// five games is 70, read as 50. Applying it to the coin talent would force that to 0, because its
// table entry of 0 stands for no limit.
int32_t SkillControl::GetSkillLevelCapped(int32_t skillId) const {
  const int32_t level = GetSkillLevelEffective(skillId);
  return skillId == kSkillAim ? std::min(level, GetSkillMaxLevelTable(kSkillAim)) : level;
}

int32_t SkillControl::GetSkillValue(int32_t skillId) const {
  return GetSkillValueAtLevel(skillId, GetSkillLevelCapped(skillId));
}

// Tests the stored level, so bonus levels never open a talent. The needs chain down a column: 6
// asks for 3 at level 10, and 3 asks for 0. The other valid ids have no prerequisite.
bool SkillControl::GetSkillConditionMet(int32_t skillId) const {
  switch (skillId) {
    case 3:
    case 4:
    case 6:
    case 7:
      return state.skillLevel[skillId - 3] >= kConditionLevel;
    default:
      return ValidSkill(skillId);
  }
}

bool SkillControl::GetSkillCanUpgrade(int32_t skillId) const {
  if (!ValidSkill(skillId)) return false;
  const int32_t maxLevel = GetSkillMaxLevelTable(skillId);
  // The maximum is compared with the effective level, so five linked games (50 levels) leave no
  // aim level to buy even when none is stored.
  return state.skillPointNum >= GetSkillCostTable(skillId) &&
         (maxLevel == 0 || GetSkillLevelEffective(skillId) < maxLevel) &&
         GetSkillConditionMet(skillId);
}

int32_t SkillControl::GetSkillPointsEarned(int32_t stage) {
  // Rounded toward minus infinity, also for a (repaired) negative stage.
  int32_t points = stage / kStagesPerSkillPoint;
  // Integer division truncates toward zero, so a negative remainder needs one step down: -3 gives
  // 0 and then -1, while -5 gives exactly -1 and stays.
  if (stage % kStagesPerSkillPoint < 0) --points;
  return points;
}

void SkillControl::UpdateSkillRedDot() {
  bool any = false;
  for (int32_t id = 0; id < kSkillCount && !any; ++id) any = GetSkillCanUpgrade(id);
  scene().SetActive(mainScreen().skillRedDotObj, any);
}

// Unspent points plus the cost of all stored levels must equal what the stage has earned. At stage
// 23 (4 points), two levels of talent 3 cost 4, so one unspent point makes 5 and the correction is
// -1. Only the points are adjusted; the levels stay.
void SkillControl::CorrectSkillPointNum() {
  int64_t total = state.skillPointNum;
  for (int32_t id = 0; id < kSkillCount; ++id) {
    total += int64_t{state.skillLevel[id]} * GetSkillCostTable(id);
  }
  const int64_t earned = GetSkillPointsEarned(save().GetNowStage());
  if (total != earned) UpdateSkillPointNum(SaturateTo32(earned - total));
}

void SkillControl::ClickSkillResetBtn() {
  // Nothing to give back: no video is worth watching for it.
  if (std::all_of(state.skillLevel.begin(), state.skillLevel.end(),
                  [](int32_t level) { return level == 0; })) {
    screen().ShowMsg(GameText("SkillResetNothingTips"));
    return;
  }
  if (ads().GetAdsCDTimeLeft() > 0) {
    screen().ShowMsg(GameText("CommonCDTipsWithTime", std::to_string(ads().GetAdsCDTimeLeft())));
    return;
  }
  // Nothing is reset here; the levels and points change in AdsSucessToSkillReset.
  ads().RequestAds(TouchAdsType::SkillReset);
}

void SkillControl::AdsSucessToSkillReset() {
  const SaveLedger::CommitBatch reset(save());  // every level and the points given back together
  for (int32_t id = 0; id < kSkillCount; ++id) {
    // Widened before negation, since the lowest 32-bit value has no positive counterpart.
    UpdateSkillLevel(id, SaturateTo32(-int64_t{state.skillLevel[id]}));
  }
  // Adds the gap between points earned and points held, so the refund doesn't depend on what the
  // levels cost: at stage 23 with 1 point left it adds 3.
  UpdateSkillPointNum(
      SaturateTo32(int64_t{GetSkillPointsEarned(save().GetNowStage())} - state.skillPointNum));
  ReOpenSkillView();
}

// The count is cached, and the aim talent's level reads the cache, so this must run again after a
// link changes.
void SkillControl::UpdateMoreGameConnectNum() {
  moreGameConnectNum = static_cast<int32_t>(
      std::count_if(extras().GetMoreGameIDList().begin(), extras().GetMoreGameIDList().end(),
                    [this](int32_t id) { return extras().GetMoreGameConnect(id) == 1; }));
}

int32_t SkillControl::GetMoreGameConnectNum(bool canOverMax) const {
  return canOverMax ? moreGameConnectNum : std::min(moreGameConnectNum, moreGameConnectNumMax);
}

void SkillControl::UpdateSkillLevel(int32_t skillId, int32_t addNum) {
  if (skillId < 0 || skillId >= kSkillCount) return;
  save().GuardedWrite(Guarded::SkillLevel, skillId, SaveLedger::GuardedMode::Add, addNum);
  // The coin talent's level feeds the income factor, so the displayed idle income is refreshed
  // after the write.
  if (skillId == kSkillCoinIncome) idle().UpdateAutoAddCoinNumShow();
}

void SkillControl::UpdateSkillPointNum(int32_t addNum) {
  // The red dot is refreshed from the write's callback, because the number of points decides which
  // talents can be upgraded.
  save().GuardedWrite(Guarded::SkillPointNum, 0, SaveLedger::GuardedMode::Add, addNum,
                      [this] { UpdateSkillRedDot(); });
}

float SkillControl::GetCoinIncomeFactor() const {
  return CoinTalentFactor(GetSkillValue(kSkillCoinIncome));
}

// The new stage must already be saved, since it is read from there. Going from 9 to 16 gives 3 - 1
// = 2 points, 11 to 14 gives none, and going back gives a negative number.
void SkillControl::EarnSkillPoints(int32_t oldStage) {
  const int32_t pointsAdd =
      GetSkillPointsEarned(save().GetNowStage()) - GetSkillPointsEarned(oldStage);
  if (pointsAdd != 0) UpdateSkillPointNum(pointsAdd);
}

// The stored level without bonuses; the id indexes the list directly, so it must be 0 to 8.
int32_t SkillControl::GetSkillLevel(int32_t skillId) const {
  return state.skillLevel[skillId];
}
int32_t SkillControl::GetSkillPointNum() const {
  return state.skillPointNum;
}

}  // namespace quorvel
