// The axes on the controller's side: the upgrade cost, the purchase multiplier, the axe in use,
// the cheapest upgrade with the main-screen axe red dot, the property slots and the saved strings.
#include "growth/axe_control.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "art/art.hpp"
#include "core/saturating.hpp"
#include "core/save_ledger.hpp"
#include "growth/axe_facts.hpp"
#include "growth/axes_state.hpp"
#include "platform/log.hpp"
#include "ui/main_screen.hpp"

namespace quorvel {

namespace {

// The axe level at which each property slot opens.
constexpr std::array<int32_t, kMaxPropertySlots> kAxeUnlockPropertyTable = {5, 10, 20, 30, 50};

bool ValidAxe(int32_t axeId) {
  return axeId >= 0 && axeId < kAxeCount;
}

}  // namespace

int64_t AxeControl::GetAxeUpgradeCost(int32_t level, int32_t upgradeTimes) {
  int64_t total = 0;
  for (int32_t i = 0; i < upgradeTimes; ++i) {
    // Every step rounds to single precision: above level 4096 the squares lose their low bits.
    const float x = static_cast<float>(int64_t{level} + i);
    const float squared = x * x;
    const float scaled = squared * 0.75f;
    const float term = scaled + 49.0f;
    // Near the level limit a thousand terms pass the int64 range: the sum stops at its top.
    total = SaturatingAdd(total, static_cast<int64_t>(std::ceil(term)));
  }
  return total;
}

int32_t AxeControl::GetAxeUnlockPropertyTable(int32_t order) {
  return order >= 0 && order < kMaxPropertySlots ? kAxeUnlockPropertyTable[order] : 0;
}

int32_t AxeControl::GetAxeOpenPropertyNum(int32_t level) {
  return static_cast<int32_t>(std::count_if(kAxeUnlockPropertyTable.begin(),
                                            kAxeUnlockPropertyTable.end(),
                                            [level](int32_t need) { return need <= level; }));
}

void AxeControl::CheckLoadedAxeUpgradeLevel() {
  // Every cost sums one term per level bought, so an edited multiplier of two billion would stall
  // the game for seconds at each price (and a negative one would sell levels backwards for free).
  if (state.axeUpgradeLevel == 1 || state.axeUpgradeLevel == 10 || state.axeUpgradeLevel == 100 ||
      state.axeUpgradeLevel == 1000) {
    return;
  }
  LogLine("save: 'axeUpgradeLevel' holds " + std::to_string(state.axeUpgradeLevel) +
          ", not 1, 10, 100 or 1000; using 1");
  state.axeUpgradeLevel = 1;
}

void AxeControl::UpdateAxeUpgradeLevel(int32_t newLevel) {
  save().UpdatePlain("axeUpgradeLevel", 0, int64_t{newLevel}, SaveLedger::PlainWrite::OnChange);
}

void AxeControl::UpdateAxeUsedId(int32_t newId) {
  if (!ValidAxe(newId)) return;
  save().UpdatePlain("axeUsedId", 0, int64_t{newId}, SaveLedger::PlainWrite::OnChange);
}

void AxeControl::UpdateAxeUpgradeNeedCoinLeast() {
  int32_t lowest = state.axeLevel[0];
  for (int32_t id = 1; id < kAxeCount && IsAxeUnlocked(save().GetNowStage(), id); ++id) {
    lowest = std::min(lowest, state.axeLevel[id]);
  }
  axeUpgradeNeedCoinLeast = GetAxeUpgradeCost(lowest, state.axeUpgradeLevel);
  // The coins may not have changed since the dot was last looked at (start, a stage won, the
  // coins spent on the upgrade that raised the cheapest level).
  UpdateAxeRedDot();
}

void AxeControl::UpdateAxeRedDot() {
  scene().SetActive(mainScreen().axeRedDotObj, save().GetCoinNum() >= axeUpgradeNeedCoinLeast);
}

void AxeControl::UpdateAxeProperty(int32_t axeId, const std::string& newProperty) {
  if (!ValidAxe(axeId)) return;
  save().UpdatePlain("axeProperty", axeId, newProperty, SaveLedger::PlainWrite::Always);
}

void AxeControl::UpdateAxeLock(int32_t axeId, const std::string& newLock) {
  if (!ValidAxe(axeId)) return;
  save().UpdatePlain("axeLock", axeId, newLock, SaveLedger::PlainWrite::Always);
}

std::string AxeControl::GetAxeSprite(int32_t axeId) const {
  return MainAxeSpriteName(ValidAxe(axeId) ? axeId : 0);
}

void AxeControl::UpdateAxeLevel(int32_t axeId, int32_t addNum) {
  if (axeId < 0 || axeId >= kAxeCount) return;
  save().GuardedWrite(Guarded::AxeLevel, axeId, SaveLedger::GuardedMode::Add, addNum);
}

void AxeControl::UpdateMainAxeInHeroSprite() {
  if (Node* axe = scene().Get(mainScreen().mainAxeInHeroObj)) {
    axe->image->sprite = MainAxeSpriteName(state.axeUsedId);
  }
}

int32_t AxeControl::GetAxeUpgradeLevel() const {
  return state.axeUpgradeLevel;
}
int32_t AxeControl::GetAxeLevel(int32_t axeId) const {
  return state.axeLevel[axeId];
}
const std::string& AxeControl::GetAxeProperty(int32_t axeId) const {
  return state.axeProperty[axeId];
}
const std::string& AxeControl::GetAxeLock(int32_t axeId) const {
  return state.axeLock[axeId];
}
int32_t AxeControl::GetAxeUsedId() const {
  return state.axeUsedId;
}

}  // namespace quorvel
