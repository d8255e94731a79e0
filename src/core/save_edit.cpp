// Outside edits of a save store: consistent writes for `set`, raw writes for `tamper`.
#include "core/save_edit.hpp"

#include "core/game_control.hpp"
#include "core/save_access.hpp"

namespace quorvel {

namespace {

const SaveRow* FindRow(std::string_view key) {
  for (const SaveRow& row : GameControl::SaveTable()) {
    if (row.key == key) return &row;
  }
  return nullptr;
}

// Writes `value` for a row's element under the scrambled key, in the row's stored kind. A raw
// write stores any text in a long row, as an outside editor can.
bool WriteValue(PrefStore& store, const Settings& settings, const SaveRow& row, int32_t index,
                std::string_view value, std::string& error, bool raw = false) {
  const std::string key = ScrambleKey(settings, IndexedOrPlain(row, index));
  if (row.kind == StoredKind::String || (raw && row.kind == StoredKind::Long)) {
    store.SetString(key, value);
    return true;
  }
  int64_t number = 0;
  if (!ParseLong(value, number)) {
    error = "'" + std::string(value) + "' is not a whole number";
    return false;
  }
  if (row.kind == StoredKind::Long) {
    store.SetString(key, std::to_string(number));
    return true;
  }
  if (number < INT32_MIN || number > INT32_MAX) {
    error = std::string(row.key) + " holds 32-bit numbers";
    return false;
  }
  store.SetInt(key, static_cast<int32_t>(number));
  return true;
}

}  // namespace

bool SetSavedField(PrefStore& store, const Settings& settings, std::string_view field,
                   int32_t index, std::string_view value, std::string& error) {
  const SaveRow* row = FindRow(field);
  if (!row || row->base != DefaultBase::Zero) {
    error = "no saved field named " + std::string(field);
    return false;
  }
  if (row->IsList() ? index < 0 || index >= row->count : index != -1) {
    error = std::string(field) +
            (row->IsList() ? " has entries [0] to [" + std::to_string(row->count - 1) + "]"
                           : " is not a list");
    return false;
  }
  if (!row->IsList()) index = 0;
  if (!WriteValue(store, settings, *row, index, value, error)) return false;
  if (const std::optional<GuardedKeys> keys = GuardedKeysOf(field)) {
    int64_t v = 0;
    ParseLong(value, v);
    const int64_t m = keys->multiplied ? settings.shadowMul : 1;
    const std::string shadow =
        std::to_string(SaturatingAdd(settings.shadowAdd, SaturatingMul(v, m)));
    if (!WriteValue(store, settings, *FindRow(keys->shadow), index, shadow, error)) return false;
    if (!keys->shadow2.empty()) {
      const std::string shadow2 = std::to_string(SaturatingAdd(settings.shadowDoubleAdd, v));
      if (!WriteValue(store, settings, *FindRow(keys->shadow2), index, shadow2, error)) {
        return false;
      }
    }
  }
  store.Commit();
  return true;
}

bool TamperKey(PrefStore& store, const Settings& settings, std::string_view key,
               std::string_view value, std::string& error) {
  for (const SaveRow& row : GameControl::SaveTable()) {
    for (int32_t i = 0; i < row.count; ++i) {
      if (IndexedOrPlain(row, i) != key) continue;
      if (!WriteValue(store, settings, row, i, value, error, true)) return false;
      store.Commit();
      return true;
    }
  }
  error = "no save key named " + std::string(key);
  return false;
}

}  // namespace quorvel
