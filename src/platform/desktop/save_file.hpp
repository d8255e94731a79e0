// Opening the desktop save as the game does: a save of this game that cannot be opened whole and
// writable (emptied, cut short, bytes damaged, a header that makes SQLite open it read-only)
// never locks the player out nor is half opened. It is moved aside (kept as PATH.damaged-N, never
// deleted) and the newest generation of the rolling backup that opens, which the store makes at
// clean closes and trips to the background, takes its place; without one the game starts on a
// fresh save. Either way the recovery is reported. A file that is not this game's, a save in use
// or one that cannot be written is reported and left alone.
#pragma once

#include <memory>
#include <string>

#include "platform/desktop/sqlite_pref_store.hpp"

namespace quorvel {

enum class SaveRecovery : uint8_t { None, RestoredBackup, StartedFresh };

struct SaveOpening {
  std::unique_ptr<SqlitePrefStore> store;  // null when there is no save to play on
  SaveOpenError error;                     // why, when store is null
  SaveRecovery recovery = SaveRecovery::None;
  std::string report;  // when recovered: one line saying what was damaged, kept and restored
};

SaveOpening OpenSave(const std::string& path, const SqlitePrefStore::Options& options = {});

}  // namespace quorvel
