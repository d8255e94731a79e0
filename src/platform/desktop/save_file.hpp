// Opening the desktop save as the game does: a save that cannot be read no longer locks the
// player out. It is moved aside (kept as PATH.damaged-N, never deleted) and the last good copy,
// the rolling backup the store makes at clean closes and trips to the background, takes its
// place; without one the game starts on a fresh save. A file that is not this game's, a save in
// use or one that cannot be written is reported and left alone.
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
