// The save table's rows, reading and writing the saved fields through them, and the key helpers
// the save, the guarded values and the save code share: for the save's own code, the binding of
// the table's fields (app/save_fields.cpp) and the tools that look into a save. It brings the
// saturating arithmetic that every core file uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "core/game_facts.hpp"
#include "core/saturating.hpp"
#include "core/save_table.hpp"
#include "platform/pref_store.hpp"
#include "platform/settings.hpp"

namespace quorvel {

// The short names K and D keep the rows one line each; they stay in this namespace.
namespace save_rows {
using K = StoredKind;
using D = DefaultBase;
// Every persisted key in load order: the values, then the shadows of the guarded ones.
inline constexpr SaveRow kSaveRows[] = {
    {"infoTrueAdsTimesToday", K::Int, 1, D::Zero, 0},
    {"timeFlyUsedTimesToday", K::Int, 1, D::Zero, 0},
    {"timeFlyUsedTimesTotal", K::Int, 1, D::Zero, 0},
    {"timeFlyUsedFreeTimesTotal", K::Int, 1, D::Zero, 0},
    {"isFirstStart", K::Int, 1, D::Zero, 1},
    {"startGameTimes", K::Int, 1, D::Zero, 0},
    {"userId", K::String, 1, D::Zero, 0},
    {"isAgeOver18", K::Int, 1, D::Zero, 0},
    {"coinNum", K::Long, 1, D::Zero, 0},
    {"diamondNum", K::Long, 1, D::Zero, 0},
    {"nowStage", K::Int, 1, D::Zero, 1},
    {"autoAddCoinLeftTime", K::Int, 1, D::Zero, 0},
    {"autoAddCoinMulLevel", K::Int, 1, D::Zero, 0},
    {"infoTrueAdsTimesAfterV240", K::Int, 1, D::Zero, 0},
    {"freeAdsNeedTimes", K::Int, 1, D::Zero, 1},
    {"infoFreeAdsTimes", K::Int, 1, D::Zero, 0},
    {"inGameLastTime", K::Int, 1, D::Zero, 0},
    {"inGameLastDay", K::Int, 1, D::Zero, 0},
    {"isPrivacyAgreed", K::Int, 1, D::Zero, 0},
    {"settingBgMusic", K::Int, 1, D::Zero, 1},
    {"settingEffectMusic", K::Int, 1, D::Zero, 1},
    {"shopDiamondLevel", K::Int, 1, D::Zero, 0},
    {"shopDiamondTimeUsed", K::Int, 1, D::Zero, 0},
    {"adsGetLastTime", K::Int, 1, D::Zero, 0},
    {"shopBuffLevel", K::Int, 1, D::Zero, 0},
    {"shopBuffBuyTimes", K::Int, 1, D::Zero, 0},
    {"shopCoinBuyTimes", K::Int, 1, D::Zero, 0},
    {"axeUpgradeLevel", K::Int, 1, D::Zero, 1},
    {"axeUsedId", K::Int, 1, D::Zero, 0},
    {"axeLevel", K::Int, kAxeCount, D::Zero, 1, true},
    {"axeProperty", K::String, kAxeCount, D::Zero, 0, true},
    {"axeLock", K::String, kAxeCount, D::Zero, 0, true},
    {"cheatTimes", K::Int, 1, D::Zero, 0},
    {"isCheatPunish", K::Int, 1, D::Zero, 0},
    {"skillLevel", K::Int, kSkillCount, D::Zero, 0},
    {"skillPointNum", K::Int, 1, D::Zero, 0},
    {"offlineCoinNumSave", K::Long, 1, D::Zero, 0},
    {"qqEgg1", K::Int, 1, D::Zero, 0},
    {"qqEgg2", K::Int, 1, D::Zero, 0},
    {"moreGameConnect", K::Int, kMoreGameCount, D::Zero, 0},
    {"isBeforeVersion247", K::Int, 1, D::Zero, 1},
    {"infoCheatTrueCheckAdsTimesToday", K::Int, 1, D::ShadowAdd, 0},
    {"timeCheatFlyCheckUsedTimesToday", K::Int, 1, D::ShadowAdd, 0},
    {"timeCheatFlyCheckUsedTimesTotal", K::Int, 1, D::ShadowAdd, 0},
    {"timeCheatFlyCheckUsedFreeTimesTotal", K::Int, 1, D::ShadowAdd, 0},
    {"coinCheatNumCheck", K::Long, 1, D::ShadowAdd, 0},
    {"diamondCheatNumCheck", K::Long, 1, D::ShadowAdd, 0},
    {"nowCheatStageCheck", K::Int, 1, D::ShadowAdd, 1},
    {"autoCheatAddCheckCoinLeftTime", K::Int, 1, D::ShadowAdd, 0},
    {"autoCheatAddCheckCoinMulLevel", K::Int, 1, D::ShadowAdd, 0},
    {"infoCheatTrueCheckAdsTimesAfterV240", K::Int, 1, D::ShadowAdd, 0},
    {"freeCheatAdsCheckNeedTimes", K::Int, 1, D::ShadowAdd, 1},
    {"infoCheatFreeCheckAdsTimes", K::Int, 1, D::ShadowAdd, 0},
    {"inCheatGameCheckLastTime", K::Int, 1, D::ShadowAdd, 0},
    {"inCheatGameCheckLastDay", K::Int, 1, D::ShadowAdd, 0},
    {"shopCheatDiamondCheckLevel", K::Int, 1, D::ShadowAdd, 0},
    {"shopCheatDiamondCheckTimeUsed", K::Int, 1, D::ShadowAdd, 0},
    {"shopCheatBuffCheckLevel", K::Int, 1, D::ShadowAdd, 0},
    {"shopCheatBuffCheckBuyTimes", K::Int, 1, D::ShadowAdd, 0},
    {"shopCheatCoinCheckBuyTimes", K::Int, 1, D::ShadowAdd, 0},
    {"axeCheatLevelCheck", K::Int, kAxeCount, D::ShadowAdd, 1},
    {"cheatCheatTimesCheck", K::Int, 1, D::ShadowAdd, 0},
    {"skillCheatLevelCheck", K::Int, kSkillCount, D::ShadowAdd, 0},
    {"skillCheatPointCheckNum", K::Int, 1, D::ShadowAdd, 0},
    {"offlineCheatCoinCheckNumSave", K::Long, 1, D::ShadowAdd, 0},
    {"coinDoubleNumCheat", K::Long, 1, D::ShadowDoubleAdd, 0},
    {"diamondDoubleNumCheat", K::Long, 1, D::ShadowDoubleAdd, 0},
    {"nowDoubleStageCheat", K::Int, 1, D::ShadowDoubleAdd, 1},
};
}  // namespace save_rows
using save_rows::kSaveRows;
static_assert(std::size(kSaveRows) == kSaveRowCount, "one row per persisted key");

// The place of `row` in the table.
inline size_t RowIndexOf(const SaveRow& row) {
  return static_cast<size_t>(&row - kSaveRows);
}

// Field access by rows (numbers as int64, texts as strings); a list row's element by `index`.
SavedScalar ReadField(const SaveFields& fields, const SaveRow& row, int32_t index);
void AssignField(const SaveFields& fields, const SaveRow& row, int32_t index,
                 const SavedScalar& value);
void ClearListField(const SaveFields& fields, const SaveRow& row);
void AppendField(const SaveFields& fields, const SaveRow& row, int32_t index,
                 const SavedScalar& value);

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
