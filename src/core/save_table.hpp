// The save table's rows: every persisted key with its stored kind, default and field, in load
// order (the table itself, SaveTableAccess::kRows, is in core/save_access.hpp). One table drives
// loading, the runner's `state` and `set`, and the guarded-value keys.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quorvel {

class GameControl;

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

using FieldRef =
    std::variant<int32_t GameControl::*, int64_t GameControl::*, std::string GameControl::*,
                 std::vector<int32_t> GameControl::*, std::vector<std::string> GameControl::*>;

struct SaveRow {
  std::string_view key;  // plain key; a list's element i is stored under key + decimal i
  StoredKind kind;
  int32_t count;  // 1 for a single value, else the list's length
  DefaultBase base;
  int64_t defaultValue;  // added to the base; text rows default to ""
  FieldRef field;
  bool axeGroup = false;  // the three axe lists load together, index by index

  bool IsList() const { return count > 1; }
};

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
