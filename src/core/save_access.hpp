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

// Field access by save-table row (numbers as int64, texts as strings).
struct SaveTableAccess {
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

std::string ScrambleKey(const Settings& settings, std::string_view key);
int64_t SaveDefault(const Settings& settings, const SaveRow& row);
// "coinNum", or "axeLevel3" for a list element: the plain key of one saved value.
inline std::string IndexedOrPlain(const SaveRow& row, int32_t index) {
  return row.IsList() ? IndexedKey(row.key, index) : std::string(row.key);
}

}  // namespace quorvel
