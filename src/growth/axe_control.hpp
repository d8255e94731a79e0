// The axes' controller: costs and property slots (growth/axe_control.cpp), the hero attributes
// the axes give (growth/hero_property.cpp) and the axe list's button (growth/axe_view.cpp).
#pragma once

#include <cstdint>
#include <string>

#include "core/game_parts.hpp"
#include "growth/hero_property.hpp"

namespace quorvel {

struct AxesState;

class AxeControl final : public GamePart {
 public:
  AxeControl(const GameParts* parts, AxesState& state) : GamePart(parts), state(state) {}

  // Coins for `upgradeTimes` levels bought from `level`: the sum over i of
  // ceil((level + i)^2 * 0.75 + 49), each term in single precision; 0 for no levels.
  static int64_t GetAxeUpgradeCost(int32_t level, int32_t upgradeTimes);
  // The axe level at which property slot `order` (0..4) opens.
  static int32_t GetAxeUnlockPropertyTable(int32_t order);
  // The number of property slots open at `level` (0..5).
  static int32_t GetAxeOpenPropertyNum(int32_t level);
  // A saved purchase multiplier other than 1, 10, 100 or 1000 loads as 1.
  void CheckLoadedAxeUpgradeLevel();
  int32_t GetAxeUpgradeLevel() const;
  void UpdateAxeUpgradeLevel(int32_t newLevel);
  void UpdateAxeUsedId(int32_t newId);
  void UpdateAxeLevel(int32_t axeId, int32_t addNum);
  // The cheapest upgrade at the multiplier among axe 0 and the unlocked axes that follow it;
  // the axe red dot is refreshed against it.
  void UpdateAxeUpgradeNeedCoinLeast();
  int64_t GetAxeUpgradeNeedCoinLeast() const { return axeUpgradeNeedCoinLeast; }
  void UpdateAxeRedDot();
  void UpdateAxeProperty(int32_t axeId, const std::string& newProperty);
  void UpdateAxeLock(int32_t axeId, const std::string& newLock);
  int32_t GetAxeLevel(int32_t axeId) const;
  const std::string& GetAxeProperty(int32_t axeId) const;
  const std::string& GetAxeLock(int32_t axeId) const;
  int32_t GetAxeUsedId() const;
  std::string GetAxeSprite(int32_t axeId) const;
  // The hero on the main screen holds the axe in use.
  void UpdateMainAxeInHeroSprite();
  // The main screen's axe button: opens the axe list.
  void ClickToShowAxeView();

  // --- Hero attributes (growth/hero_property.cpp) ---
  void InitHeroProperty();
  const HeroProperty& GetHeroProperty() const { return heroProperty; }
  int64_t GetAxeLevelTotal() const { return heroProperty.axeLevelTotal; }
  int32_t GetPropertyHpHelp() const { return heroProperty.propertyHpHelp; }
  int32_t GetPropertyAtkHelp() const { return heroProperty.propertyAtkHelp; }
  static int32_t GetAxeUnlockStageTable(int32_t propertyStage, int32_t axeId);
  static int32_t GetPropertyHpTable(int32_t quality);
  static int32_t GetPropertyAtkTable(int32_t quality);
  static int32_t GetPropertyVampiricTable(int32_t quality);
  static int32_t GetPropertyDodgeTable(int32_t quality);
  static int32_t GetPropertyDmgReduceTable(int32_t quality);
  static int32_t GetPropertyFinalHurtTable(int32_t quality);
  static int32_t GetPropertyStunTable(int32_t quality);
  static int32_t GetPropertyHpHelpTable(int32_t quality);
  static int32_t GetPropertyAtkHelpTable(int32_t quality);
  static float GetPropertyHpFactorTable(int32_t axeId);
  static float GetPropertyAtkFactorTable(int32_t axeId);

 private:
  AxesState& state;
  // Recomputed by InitHeroProperty.
  HeroProperty heroProperty;
  // The cheapest upgrade at the multiplier.
  int64_t axeUpgradeNeedCoinLeast = 0;
};

}  // namespace quorvel
