// The save code: a whole save as one line of text a player can copy out and paste back, on
// another device or in another host. It carries every key of the save's table as the store holds
// it (scrambled keys, shadows as they are), packed in the table's order:
//
//   QV1.<data>.<check>~
//
// `data` is the payload in base64url (A-Z a-z 0-9 - _, no padding): a format byte, the fingerprint
// of the constants the save was written with (core/save_fingerprint.hpp), then for every value of
// the save table in order one tag byte (0 absent, 1 a number, 2 a text) and the value (a number
// as a zigzag varint, a text as a varint length and its bytes). `check` is the CRC-32 of
// everything before it, eight lowercase hex digits, and `~` ends the code, so a paste cut short
// or mistyped anywhere is refused before anything is read from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pref_store.hpp"
#include "platform/settings.hpp"

namespace quorvel {

// The longest code a reader looks at, in characters: a save of every axe and talent at the top
// of their range fits in a quarter of it.
inline constexpr size_t kSaveCodeMaxLength = 8192;

// The save in `store` as a code.
std::string ExportSaveCode(const PrefStore& store, const Settings& settings);

enum class SaveCodeProblem : uint8_t {
  None,
  Damaged,     // not a code, cut short, changed, or a value that does not fit its key
  OtherBuild,  // a code of a game with other shadow constants or another key table
};

struct SaveCodeContents {
  SaveCodeProblem problem = SaveCodeProblem::Damaged;
  // The keys and values the code holds, as the store would hold them, sorted by key; the
  // fingerprint's own key among them.
  std::vector<PrefEntry> entries;
};

// Reads `code` (outside input: surrounding white space is allowed, nothing else) against the
// save table of `settings`.
SaveCodeContents ReadSaveCode(std::string_view code, const Settings& settings);

// Writes `entries` into `store` as they are, each with its own kind; no commit of its own.
void WriteEntries(PrefStore& store, const std::vector<PrefEntry>& entries);
// Replaces the save in `store` with `entries` in one commit, so that a killed game keeps the old
// save or the new one: every key of the save table is written, a key the entries lack with its
// default. Restore points stay. False when the store refused the commit.
bool ReplaceSave(PrefStore& store, const Settings& settings, const std::vector<PrefEntry>& entries);

// Restore points: earlier saves kept in the store itself as codes, in slots under keys no game key
// meets (they hold a '.'), so that every host keeps them where it keeps the save.
inline constexpr std::string_view kRestorePointKeyPrefix = "quorvel.restore.";
// The slots, 1 to this; a new point beyond them replaces the oldest.
inline constexpr size_t kRestorePointMax = 5;
struct RestorePoint {
  int64_t utcSeconds = 0;  // when it was made
  std::string code;
};
// The restore points in `store`, newest first.
std::vector<RestorePoint> RestorePoints(const PrefStore& store);
// What a player can go back to: the restore points and the copies the store keeps of itself (the
// desktop's rolling backups), newest first, at most kRestoreChoiceMax.
inline constexpr size_t kRestoreChoiceMax = 8;
std::vector<RestorePoint> RestoreChoices(const PrefStore& store, const Settings& settings);
// Keeps the save in `store` as a restore point made at `utcSeconds`. No commit of its own.
void AddRestorePoint(PrefStore& store, const Settings& settings, int64_t utcSeconds);

// What a save's first look shows: its stage and coins as the game would load them.
struct SaveSummary {
  int32_t stage = 1;
  int64_t coins = 0;
};
SaveSummary SummariseSave(const PrefStore& store, const Settings& settings);
SaveSummary SummariseSave(const std::vector<PrefEntry>& entries, const Settings& settings);

}  // namespace quorvel
