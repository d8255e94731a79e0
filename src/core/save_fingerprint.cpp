// The save's record of the constants it was written with, and the test that the rest of the save
// agrees with them before a save without one is given it.
#include "core/save_fingerprint.hpp"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/save_access.hpp"

namespace quorvel {
namespace {

// FNV-1a, 64 bits: enough to tell one table of constants from another, not a secret.
class Fnv1a {
 public:
  void Add(std::string_view bytes) {
    for (const char c : bytes) {
      // The cast matters where char is signed: a byte of 128 or more would be sign-extended and
      // flip the upper bits of the hash as well.
      hash_ ^= static_cast<unsigned char>(c);
      hash_ *= 0x100000001b3u;
    }
  }
  void Add(int32_t number) {
    Add(std::to_string(number));
    // The separator keeps neighbouring numbers apart: without it 1 then 23 and 12 then 3 would
    // both feed in "123".
    Add(";");
  }
  uint64_t hash() const { return hash_; }

 private:
  uint64_t hash_ = 0xcbf29ce484222325u;
};

bool GuardedValuesAgree(const PrefStore& store, const Settings& settings) {
  for (const SaveRow& row : SaveTable()) {
    const std::optional<GuardedKeys> keys = GuardedKeysOf(row.key);
    if (!keys) continue;
    const bool is64 = row.kind == StoredKind::Long;
    // A factor of 1 leaves the multiplier out for values whose shadow is not multiplied.
    const int64_t m = keys->multiplied ? settings.shadowMul : 1;
    for (int32_t i = 0; i < row.count; ++i) {
      const std::optional<int64_t> value = StoredNumber(store, settings, row, i);
      const std::optional<int64_t> shadow =
          StoredNumber(store, settings, *FindSaveRow(keys->shadow), i);
      // A missing key reads as its default and is compared like any other. Only text that is not a
      // whole number gives no value, and that counts as disagreement.
      if (!value || !shadow || *shadow != EncodeShadow(settings.shadowAdd, *value, m, is64)) {
        return false;
      }
      if (keys->shadow2.empty()) continue;
      const std::optional<int64_t> shadow2 =
          StoredNumber(store, settings, *FindSaveRow(keys->shadow2), i);
      if (!shadow2 || *shadow2 != EncodeShadow(settings.shadowDoubleAdd, *value, 1, is64)) {
        return false;
      }
    }
  }
  return true;
}

bool EveryKeyIsTheSaves(const PrefStore& store, const Settings& settings) {
  std::vector<std::string> known;
  for (const SaveRow& row : SaveTable()) {
    for (int32_t i = 0; i < row.count; ++i) {
      known.push_back(ScrambleKey(settings, IndexedOrPlain(row, i)));
    }
  }
  // The binary search below needs the names in order. They are collected in table order, and
  // scrambling changes how they sort anyway.
  std::sort(known.begin(), known.end());
  for (const PrefEntry& entry : store.Entries()) {
    // The fingerprint's own key is stored unscrambled and is not in the table, so it has to be let
    // through by name.
    if (entry.key != kSaveFingerprintKey &&
        !std::binary_search(known.begin(), known.end(), entry.key)) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::string SaveFingerprint(const Settings& settings) {
  Fnv1a fnv;
  fnv.Add(settings.shadowAdd);
  fnv.Add(settings.shadowDoubleAdd);
  fnv.Add(settings.shadowMul);
  fnv.Add(std::string_view(settings.keyLetters.data(), settings.keyLetters.size()));
  for (const auto& pair : settings.keyDigits) fnv.Add(std::string_view(pair.data(), pair.size()));
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text(16, '0');
  // Fills from the right, lowest four bits first, so leading zeros stay and the text is always 16
  // characters: a hash of 0x1f gives fourteen zeros and then "1f".
  for (int i = 15, shift = 0; i >= 0; --i, shift += 4) text[i] = kHex[(fnv.hash() >> shift) & 15];
  return text;
}

SaveConstants CheckSaveConstants(const PrefStore& store, const Settings& settings) {
  if (!store.HasKey(kSaveFingerprintKey)) return SaveConstants::Unmarked;
  return store.GetString(kSaveFingerprintKey, "") == SaveFingerprint(settings)
             ? SaveConstants::Match
             : SaveConstants::Differ;
}

void MarkSaveConstants(PrefStore& store, const Settings& settings) {
  // A fingerprint already there is never overwritten, whether it matches or differs.
  if (CheckSaveConstants(store, settings) != SaveConstants::Unmarked) return;
  // Both tests are needed. Under another key table the stored keys would not be found and their
  // values would read as defaults, so the shadow test alone would never look at what the save
  // really holds.
  if (!EveryKeyIsTheSaves(store, settings) || !GuardedValuesAgree(store, settings)) return;
  store.SetString(kSaveFingerprintKey, SaveFingerprint(settings));
}

std::string SaveConstantsRefusal(std::string_view savePath, std::string_view settingsPath) {
  const std::string file = settingsPath.empty() ? "a settings file" : std::string(settingsPath);
  return std::string(savePath) +
         ": written with other shadow constants or another key table than the settings in "
         "force; not played and left as it is: restore " +
         file + " as it was when the save was written";
}

}  // namespace quorvel
