// The save table's rows: every persisted key with its stored kind and default, in load order (the
// table itself, kSaveRows, is in core/save_access.hpp; where each row's value lives is bound by the
// game's composition, app/save_fields.cpp). One table drives loading, the runner's `state` and
// `set`, and the guarded-value keys.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quorvel {

// The persisted keys: 41 values and 27 shadows (one for each of the 24 guarded values, a second
// one for coins, diamonds and the stage). A list counts as one key.
inline constexpr size_t kSaveRowCount = 68;

enum class StoredKind : uint8_t {
  Int,     // the store's 32-bit integer
  Long,    // signed 64-bit as decimal text
  String,  // text as is
};

// A default is an offset from zero or from one of the shadow addends, which come from settings.
enum class DefaultBase : uint8_t { Zero, ShadowAdd, ShadowDoubleAdd };

struct SaveRow {
  std::string_view key;  // plain key; a list's element i is stored under key + decimal i
  StoredKind kind;
  int32_t count;  // 1 for a single value, else the list's length
  DefaultBase base;
  int64_t defaultValue;   // added to the base; text rows default to ""
  bool axeGroup = false;  // the three axe lists load together, index by index

  constexpr bool IsList() const { return count > 1; }
};

// Every persisted key in load order.
std::span<const SaveRow> SaveTable();

// Where a row's value lives in memory: a single value, or the list of a list row.
using FieldPtr = std::variant<int32_t*, int64_t*, std::string*, std::vector<int32_t>*,
                              std::vector<std::string>*>;
// The field of every save-table row, by the row's place in the table.
using SaveFields = std::array<FieldPtr, kSaveRowCount>;

// One saved field as the runner's `state` prints it.
using SavedScalar = std::variant<int64_t, std::string>;
struct SavedField {
  std::string_view name;
  bool isList;
  bool isShadow;  // a guarded value's shadow copy
  std::vector<SavedScalar> values;
};
using SavedFieldVisitor = std::function<void(const SavedField&)>;

// Plain key of a list element: base name followed by the decimal index.
std::string IndexedKey(std::string_view key, int32_t index);

// Parses a long value as the game writes it: optional '-', decimal digits, no spaces, in range.
bool ParseLong(std::string_view text, int64_t& out);

}  // namespace quorvel
