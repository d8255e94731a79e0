// PrefStore held in memory, for tests and the headless runner. It keeps what was committed apart
// from what was only written, so a test can kill the "process" and see what a real device keeps.
#pragma once

#include <map>
#include <string>

#include "platform/cached_pref_store.hpp"

namespace quorvel {

class MemoryPrefStore final : public CachedPrefStore {
 public:
  // Drops every write since the last commit, as a killed process would lose them.
  void SimulateCrash();
  // While set, Commit refuses (returns false) and the writes stay pending.
  void SetRefuseCommits(bool refuse) { refuseCommits_ = refuse; }
  // Successful commits so far, those with nothing to write included.
  int64_t CommitCount() const { return commitCount_; }

 private:
  bool Persist(const Changes& changes) override;

  std::map<std::string, PrefValue, std::less<>> committed_;  // what survives a crash
  bool refuseCommits_ = false;
  int64_t commitCount_ = 0;
};

}  // namespace quorvel
