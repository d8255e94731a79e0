// Fuzz target: the save code's reader, as outside input. Input: a mode byte, then either a text
// read as a pasted code, or the values of a save (a store filled key by key from the save table),
// exported and read back. A code the reader accepts is the one the writer makes of what it read,
// byte for byte, and holds only keys of the save's table; every save's code reads back to its
// entries.
#include <string>
#include <vector>

#include "core/save_access.hpp"
#include "core/save_code.hpp"
#include "core/save_fingerprint.hpp"
#include "fuzz_target.hpp"
#include "platform/memory_pref_store.hpp"

namespace {

using namespace quorvel;

std::string_view Trimmed(std::string_view text) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

bool IsTheSavesKey(const Settings& settings, const std::string& key) {
  if (key == kSaveFingerprintKey) return true;
  for (const SaveRow& row : SaveTable()) {
    for (int32_t i = 0; i < row.count; ++i) {
      if (ScrambleKey(settings, IndexedOrPlain(row, i)) == key) return true;
    }
  }
  return false;
}

}  // namespace

QUORVEL_FUZZ_TARGET(save_code) {
  fuzz::FuzzInput in(data, size);
  const Settings settings = Settings::Defaults();
  if (in.Bool()) {
    const std::string_view text = in.Rest();
    const SaveCodeContents contents = ReadSaveCode(text, settings);
    if (contents.problem != SaveCodeProblem::None) {
      FUZZ_CHECK(contents.entries.empty());
      return 0;
    }
    for (const PrefEntry& entry : contents.entries) {
      FUZZ_CHECK(IsTheSavesKey(settings, entry.key));
    }
    MemoryPrefStore store;
    WriteEntries(store, contents.entries);
    FUZZ_CHECK(ExportSaveCode(store, settings) == Trimmed(text));
    return 0;
  }

  // A save of the fuzzer's values: each key of the table absent, a number or a text.
  MemoryPrefStore store;
  for (const SaveRow& row : SaveTable()) {
    for (int32_t i = 0; i < row.count; ++i) {
      const std::string key = ScrambleKey(settings, IndexedOrPlain(row, i));
      switch (in.Below(3)) {
        case 0:
          break;
        case 1:
          store.SetInt(key, in.Bits<int32_t>());
          break;
        default:
          store.SetString(key, in.Text(64));
          break;
      }
    }
  }
  const std::string code = ExportSaveCode(store, settings);
  FUZZ_CHECK(code.size() <= kSaveCodeMaxLength);
  const SaveCodeContents contents = ReadSaveCode(code, settings);
  FUZZ_CHECK(contents.problem == SaveCodeProblem::None);
  MemoryPrefStore back;
  WriteEntries(back, contents.entries);
  FUZZ_CHECK(ExportSaveCode(back, settings) == code);
  return 0;
}
