// Internal to core/: reading and writing GameControl's saved fields through the save table, and
// the key helpers the save and the guarded values share; it brings the saturating arithmetic
// that every core file uses.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/game_control.hpp"
#include "core/saturating.hpp"

namespace quorvel {

// The save table, and field access by its rows (numbers as int64, texts as strings).
struct SaveTableAccess {
 private:
  using GC = GameControl;
  using K = StoredKind;
  using D = DefaultBase;

 public:
  // Every persisted key in load order: the values, then the shadows of the guarded ones.
  static constexpr SaveRow kRows[] = {
      {"infoTrueAdsTimesToday", K::Int, 1, D::Zero, 0, &GC::infoTrueAdsTimesToday},
      {"timeFlyUsedTimesToday", K::Int, 1, D::Zero, 0, &GC::timeFlyUsedTimesToday},
      {"timeFlyUsedTimesTotal", K::Int, 1, D::Zero, 0, &GC::timeFlyUsedTimesTotal},
      {"timeFlyUsedFreeTimesTotal", K::Int, 1, D::Zero, 0, &GC::timeFlyUsedFreeTimesTotal},
      {"isFirstStart", K::Int, 1, D::Zero, 1, &GC::isFirstStart},
      {"startGameTimes", K::Int, 1, D::Zero, 0, &GC::startGameTimes},
      {"userId", K::String, 1, D::Zero, 0, &GC::userId},
      {"isAgeOver18", K::Int, 1, D::Zero, 0, &GC::isAgeOver18},
      {"coinNum", K::Long, 1, D::Zero, 0, &GC::coinNum},
      {"diamondNum", K::Long, 1, D::Zero, 0, &GC::diamondNum},
      {"nowStage", K::Int, 1, D::Zero, 1, &GC::nowStage},
      {"autoAddCoinLeftTime", K::Int, 1, D::Zero, 0, &GC::autoAddCoinLeftTime},
      {"autoAddCoinMulLevel", K::Int, 1, D::Zero, 0, &GC::autoAddCoinMulLevel},
      {"infoTrueAdsTimesAfterV240", K::Int, 1, D::Zero, 0, &GC::infoTrueAdsTimesAfterV240},
      {"freeAdsNeedTimes", K::Int, 1, D::Zero, 1, &GC::freeAdsNeedTimes},
      {"infoFreeAdsTimes", K::Int, 1, D::Zero, 0, &GC::infoFreeAdsTimes},
      {"inGameLastTime", K::Int, 1, D::Zero, 0, &GC::inGameLastTime},
      {"inGameLastDay", K::Int, 1, D::Zero, 0, &GC::inGameLastDay},
      {"isPrivacyAgreed", K::Int, 1, D::Zero, 0, &GC::isPrivacyAgreed},
      {"settingBgMusic", K::Int, 1, D::Zero, 1, &GC::settingBgMusic},
      {"settingEffectMusic", K::Int, 1, D::Zero, 1, &GC::settingEffectMusic},
      {"shopDiamondLevel", K::Int, 1, D::Zero, 0, &GC::shopDiamondLevel},
      {"shopDiamondTimeUsed", K::Int, 1, D::Zero, 0, &GC::shopDiamondTimeUsed},
      {"adsGetLastTime", K::Int, 1, D::Zero, 0, &GC::adsGetLastTime},
      {"shopBuffLevel", K::Int, 1, D::Zero, 0, &GC::shopBuffLevel},
      {"shopBuffBuyTimes", K::Int, 1, D::Zero, 0, &GC::shopBuffBuyTimes},
      {"shopCoinBuyTimes", K::Int, 1, D::Zero, 0, &GC::shopCoinBuyTimes},
      {"axeUpgradeLevel", K::Int, 1, D::Zero, 1, &GC::axeUpgradeLevel},
      {"axeUsedId", K::Int, 1, D::Zero, 0, &GC::axeUsedId},
      {"axeLevel", K::Int, kAxeCount, D::Zero, 1, &GC::axeLevel, true},
      {"axeProperty", K::String, kAxeCount, D::Zero, 0, &GC::axeProperty, true},
      {"axeLock", K::String, kAxeCount, D::Zero, 0, &GC::axeLock, true},
      {"cheatTimes", K::Int, 1, D::Zero, 0, &GC::cheatTimes},
      {"isCheatPunish", K::Int, 1, D::Zero, 0, &GC::isCheatPunish},
      {"skillLevel", K::Int, kSkillCount, D::Zero, 0, &GC::skillLevel},
      {"skillPointNum", K::Int, 1, D::Zero, 0, &GC::skillPointNum},
      {"offlineCoinNumSave", K::Long, 1, D::Zero, 0, &GC::offlineCoinNumSave},
      {"qqEgg1", K::Int, 1, D::Zero, 0, &GC::qqEgg1},
      {"qqEgg2", K::Int, 1, D::Zero, 0, &GC::qqEgg2},
      {"moreGameConnect", K::Int, kMoreGameCount, D::Zero, 0, &GC::moreGameConnect},
      {"isBeforeVersion247", K::Int, 1, D::Zero, 1, &GC::isBeforeVersion247},
      // Shadows: the encoding of each value's default.
      {"infoCheatTrueCheckAdsTimesToday", K::Int, 1, D::ShadowAdd, 0,
       &GC::infoCheatTrueCheckAdsTimesToday},
      {"timeCheatFlyCheckUsedTimesToday", K::Int, 1, D::ShadowAdd, 0,
       &GC::timeCheatFlyCheckUsedTimesToday},
      {"timeCheatFlyCheckUsedTimesTotal", K::Int, 1, D::ShadowAdd, 0,
       &GC::timeCheatFlyCheckUsedTimesTotal},
      {"timeCheatFlyCheckUsedFreeTimesTotal", K::Int, 1, D::ShadowAdd, 0,
       &GC::timeCheatFlyCheckUsedFreeTimesTotal},
      {"coinCheatNumCheck", K::Long, 1, D::ShadowAdd, 0, &GC::coinCheatNumCheck},
      {"diamondCheatNumCheck", K::Long, 1, D::ShadowAdd, 0, &GC::diamondCheatNumCheck},
      {"nowCheatStageCheck", K::Int, 1, D::ShadowAdd, 1, &GC::nowCheatStageCheck},
      {"autoCheatAddCheckCoinLeftTime", K::Int, 1, D::ShadowAdd, 0,
       &GC::autoCheatAddCheckCoinLeftTime},
      {"autoCheatAddCheckCoinMulLevel", K::Int, 1, D::ShadowAdd, 0,
       &GC::autoCheatAddCheckCoinMulLevel},
      {"infoCheatTrueCheckAdsTimesAfterV240", K::Int, 1, D::ShadowAdd, 0,
       &GC::infoCheatTrueCheckAdsTimesAfterV240},
      {"freeCheatAdsCheckNeedTimes", K::Int, 1, D::ShadowAdd, 1, &GC::freeCheatAdsCheckNeedTimes},
      {"infoCheatFreeCheckAdsTimes", K::Int, 1, D::ShadowAdd, 0, &GC::infoCheatFreeCheckAdsTimes},
      {"inCheatGameCheckLastTime", K::Int, 1, D::ShadowAdd, 0, &GC::inCheatGameCheckLastTime},
      {"inCheatGameCheckLastDay", K::Int, 1, D::ShadowAdd, 0, &GC::inCheatGameCheckLastDay},
      {"shopCheatDiamondCheckLevel", K::Int, 1, D::ShadowAdd, 0, &GC::shopCheatDiamondCheckLevel},
      {"shopCheatDiamondCheckTimeUsed", K::Int, 1, D::ShadowAdd, 0,
       &GC::shopCheatDiamondCheckTimeUsed},
      {"shopCheatBuffCheckLevel", K::Int, 1, D::ShadowAdd, 0, &GC::shopCheatBuffCheckLevel},
      {"shopCheatBuffCheckBuyTimes", K::Int, 1, D::ShadowAdd, 0, &GC::shopCheatBuffCheckBuyTimes},
      {"shopCheatCoinCheckBuyTimes", K::Int, 1, D::ShadowAdd, 0, &GC::shopCheatCoinCheckBuyTimes},
      {"axeCheatLevelCheck", K::Int, kAxeCount, D::ShadowAdd, 1, &GC::axeCheatLevelCheck},
      {"cheatCheatTimesCheck", K::Int, 1, D::ShadowAdd, 0, &GC::cheatCheatTimesCheck},
      {"skillCheatLevelCheck", K::Int, kSkillCount, D::ShadowAdd, 0, &GC::skillCheatLevelCheck},
      {"skillCheatPointCheckNum", K::Int, 1, D::ShadowAdd, 0, &GC::skillCheatPointCheckNum},
      {"offlineCheatCoinCheckNumSave", K::Long, 1, D::ShadowAdd, 0,
       &GC::offlineCheatCoinCheckNumSave},
      {"coinDoubleNumCheat", K::Long, 1, D::ShadowDoubleAdd, 0, &GC::coinDoubleNumCheat},
      {"diamondDoubleNumCheat", K::Long, 1, D::ShadowDoubleAdd, 0, &GC::diamondDoubleNumCheat},
      {"nowDoubleStageCheat", K::Int, 1, D::ShadowDoubleAdd, 1, &GC::nowDoubleStageCheat},
  };

  static SavedScalar Read(const GameControl& gc, const SaveRow& row, int32_t index);
  static void Assign(GameControl& gc, const SaveRow& row, int32_t index, const SavedScalar& value);
  static void ClearList(GameControl& gc, const SaveRow& row);
  static void Append(GameControl& gc, const SaveRow& row, int32_t index, const SavedScalar& value);
};

// The shadow keys of a guarded value, by its plain value key.
struct GuardedKeys {
  std::string_view shadow;
  std::string_view shadow2;  // empty when it has one shadow
  bool multiplied;
};
std::optional<GuardedKeys> GuardedKeysOf(std::string_view valueKey);
// The values the game itself can come to store in a guarded value: its clamps, and no count
// below zero (the stage below one); diamonds alone may fall below zero.
struct StoredRange {
  int64_t least, most;
};
std::optional<StoredRange> GuardedStoredRange(std::string_view valueKey);

// A shadow holds addend + value × multiplier in the wrapping arithmetic of the value's stored
// width (32 bits, or 64 for a long row), so every value the field can take has its one shadow,
// also where the sum runs past the width's end (the play clock from 2035 on). No sum that a save
// holds today ran past it: those read as before.
int64_t EncodeShadow(int64_t addend, int64_t value, int64_t multiplier, bool is64);
// The value a shadow stands for: (shadow − addend) ÷ multiplier, the difference wrapping as above.
int64_t DecodeShadow(int64_t addend, int64_t shadow, int64_t multiplier, bool is64);

std::string ScrambleKey(const Settings& settings, std::string_view key);
int64_t SaveDefault(const Settings& settings, const SaveRow& row);
// The save-table row of a plain key ("coinNum", "axeLevel"); null when there is none.
const SaveRow* FindSaveRow(std::string_view key);
// The number stored for a row's element (an int or a long row), or the row's default when the
// key is absent; none when a long row holds text that is not a whole number (in `*text`).
std::optional<int64_t> StoredNumber(const PrefStore& store, const Settings& settings,
                                    const SaveRow& row, int32_t index, std::string* text = nullptr);
// "coinNum", or "axeLevel3" for a list element: the plain key of one saved value.
inline std::string IndexedOrPlain(const SaveRow& row, int32_t index) {
  return row.IsList() ? IndexedKey(row.key, index) : std::string(row.key);
}

}  // namespace quorvel
