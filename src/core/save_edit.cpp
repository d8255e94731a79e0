// Outside edits of a save store: consistent writes for `set`, raw writes for `tamper`.
#include "core/save_edit.hpp"

#include <optional>
#include <string>
#include <vector>

#include "core/save_access.hpp"

namespace quorvel {

namespace {

// One value for a row's element, checked against the row's stored kind before anything is
// written. A raw write stores any text in a long row, as an outside editor can.
struct Write {
  const SaveRow* row;
  int32_t index;
  std::string value;
  bool raw = false;
};

bool StoredAsText(const Write& w) {
  return w.row->kind == StoredKind::String || (w.raw && w.row->kind == StoredKind::Long);
}

bool Fits(const Write& w, std::string& error) {
  if (StoredAsText(w)) return true;
  int64_t number = 0;
  if (!ParseLong(w.value, number)) {
    error = "'" + w.value + "' is not a whole number";
    return false;
  }
  if (w.row->kind == StoredKind::Int && (number < INT32_MIN || number > INT32_MAX)) {
    error = std::string(w.row->key) + " holds 32-bit numbers";
    return false;
  }
  return true;
}

// Writes every value under its scrambled key and commits, or, when one does not fit, writes
// none of them: a save is never left with a value whose shadows were refused.
bool WriteAll(PrefStore& store, const Settings& settings, const std::vector<Write>& writes,
              std::string& error) {
  for (const Write& w : writes) {
    if (!Fits(w, error)) return false;
  }
  for (const Write& w : writes) {
    const std::string key = ScrambleKey(settings, IndexedOrPlain(*w.row, w.index));
    if (StoredAsText(w)) {
      store.SetString(key, w.value);
      continue;
    }
    int64_t number = 0;
    ParseLong(w.value, number);  // Fits has parsed it once already
    if (w.row->kind == StoredKind::Int) {
      store.SetInt(key, static_cast<int32_t>(number));
    } else {
      store.SetString(key, std::to_string(number));
    }
  }
  store.Commit();
  return true;
}

}  // namespace

bool SetSavedField(PrefStore& store, const Settings& settings, std::string_view field,
                   int32_t index, std::string_view value, std::string& error) {
  const SaveRow* row = FindSaveRow(field);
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
  std::vector<Write> writes = {{row, index, std::string(value)}};
  if (!Fits(writes[0], error)) return false;
  if (const std::optional<GuardedKeys> keys = GuardedKeysOf(field)) {
    int64_t v = 0;
    ParseLong(value, v);
    const int64_t m = keys->multiplied ? settings.shadowMul : 1;
    const bool is64 = row->kind == StoredKind::Long;
    writes.push_back({FindSaveRow(keys->shadow), index,
                      std::to_string(EncodeShadow(settings.shadowAdd, v, m, is64))});
    if (!keys->shadow2.empty()) {
      writes.push_back({FindSaveRow(keys->shadow2), index,
                        std::to_string(EncodeShadow(settings.shadowDoubleAdd, v, 1, is64))});
    }
  }
  return WriteAll(store, settings, writes, error);
}

bool GameCouldStore(std::string_view field, std::string_view value, std::string& error) {
  const std::optional<StoredRange> range = GuardedStoredRange(field);
  int64_t v = 0;
  if (!range || !ParseLong(value, v) || (v >= range->least && v <= range->most)) return true;
  error = "the game never stores " + std::string(value) + " in " + std::string(field) + " (" +
          (v < range->least ? "at least " + std::to_string(range->least)
                            : "at most " + std::to_string(range->most)) +
          ")";
  return false;
}

bool TamperKey(PrefStore& store, const Settings& settings, std::string_view key,
               std::string_view value, std::string& error) {
  for (const SaveRow& row : SaveTable()) {
    for (int32_t i = 0; i < row.count; ++i) {
      if (IndexedOrPlain(row, i) != key) continue;
      return WriteAll(store, settings, {{&row, i, std::string(value), true}}, error);
    }
  }
  error = "no save key named " + std::string(key);
  return false;
}

}  // namespace quorvel
