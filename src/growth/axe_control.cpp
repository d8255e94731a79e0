// The axes on the controller's side: the upgrade cost, the purchase multiplier, the axe in use,
// the cheapest upgrade with the main-screen axe red dot, the property slots and the saved strings.
#include <algorithm>
#include <array>
#include <cmath>

#include "art/art.hpp"
#include "core/game_control.hpp"
#include "core/saturating.hpp"
#include "growth/axe_facts.hpp"
#include "platform/log.hpp"

namespace quorvel {

namespace {

// The axe level at which each property slot opens.
constexpr std::array<int32_t, kMaxPropertySlots> kAxeUnlockPropertyTable = {5, 10, 20, 30, 50};

bool ValidAxe(int32_t axeId) {
  return axeId >= 0 && axeId < kAxeCount;
}

}  // namespace

int64_t GameControl::GetAxeUpgradeCost(int32_t level, int32_t upgradeTimes) {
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

int32_t GameControl::GetAxeUnlockPropertyTable(int32_t order) {
  return order >= 0 && order < kMaxPropertySlots ? kAxeUnlockPropertyTable[order] : 0;
}

int32_t GameControl::GetAxeOpenPropertyNum(int32_t level) {
  return static_cast<int32_t>(std::count_if(kAxeUnlockPropertyTable.begin(),
                                            kAxeUnlockPropertyTable.end(),
                                            [level](int32_t need) { return need <= level; }));
}

void GameControl::CheckLoadedAxeUpgradeLevel() {
  // Every cost sums one term per level bought, so an edited multiplier of two billion would stall
  // the game for seconds at each price (and a negative one would sell levels backwards for free).
  if (axeUpgradeLevel == 1 || axeUpgradeLevel == 10 || axeUpgradeLevel == 100 ||
      axeUpgradeLevel == 1000) {
    return;
  }
  LogLine("save: 'axeUpgradeLevel' holds " + std::to_string(axeUpgradeLevel) +
          ", not 1, 10, 100 or 1000; using 1");
  axeUpgradeLevel = 1;
}

void GameControl::UpdateAxeUpgradeLevel(int32_t newLevel) {
  UpdatePlain("axeUpgradeLevel", 0, int64_t{newLevel}, PlainWrite::OnChange);
}

void GameControl::UpdateAxeUsedId(int32_t newId) {
  if (!ValidAxe(newId)) return;
  UpdatePlain("axeUsedId", 0, int64_t{newId}, PlainWrite::OnChange);
}

void GameControl::UpdateAxeUpgradeNeedCoinLeast() {
  int32_t lowest = axeLevel[0];
  for (int32_t id = 1; id < kAxeCount && IsAxeUnlocked(nowStage, id); ++id) {
    lowest = std::min(lowest, axeLevel[id]);
  }
  axeUpgradeNeedCoinLeast = GetAxeUpgradeCost(lowest, axeUpgradeLevel);
  // The coins may not have changed since the dot was last looked at (start, a stage won, the
  // coins spent on the upgrade that raised the cheapest level).
  UpdateAxeRedDot();
}

void GameControl::UpdateAxeRedDot() {
  scene().SetActive(screen_.axeRedDotObj, coinNum >= axeUpgradeNeedCoinLeast);
}

void GameControl::UpdateAxeProperty(int32_t axeId, const std::string& newProperty) {
  if (!ValidAxe(axeId)) return;
  UpdatePlain("axeProperty", axeId, newProperty, PlainWrite::Always);
}

void GameControl::UpdateAxeLock(int32_t axeId, const std::string& newLock) {
  if (!ValidAxe(axeId)) return;
  UpdatePlain("axeLock", axeId, newLock, PlainWrite::Always);
}

std::string GameControl::GetAxeSprite(int32_t axeId) const {
  return MainAxeSpriteName(ValidAxe(axeId) ? axeId : 0);
}

}  // namespace quorvel
