// Internal to core/: reading and writing GameControl's saved fields through the save table, and
// the small arithmetic and key helpers the save and the guarded values share.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "core/game_control.hpp"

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

// Sums and products that stop at the type's bounds instead of wrapping.
inline int64_t SaturatingAdd(int64_t a, int64_t b) {
  int64_t out;
  if (!__builtin_add_overflow(a, b, &out)) return out;
  return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}
inline int64_t SaturatingMul(int64_t a, int64_t b) {
  int64_t out;
  if (!__builtin_mul_overflow(a, b, &out)) return out;
  return (a < 0) != (b < 0) ? std::numeric_limits<int64_t>::min()
                            : std::numeric_limits<int64_t>::max();
}
inline int32_t SaturateTo32(int64_t v) {
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}
inline int32_t SaturatingAdd32(int32_t a, int32_t b) {
  return SaturateTo32(int64_t{a} + int64_t{b});
}

}  // namespace quorvel
