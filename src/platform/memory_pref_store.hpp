// PrefStore held in memory, for tests and the headless runner. It keeps what was committed apart
// from what was only written, so a test can kill the "process" and see what a real device keeps.
#pragma once

#include <map>
#include <set>
#include <string>

#include "platform/pref_store.hpp"

namespace quorvel {

class MemoryPrefStore final : public PrefStore {
 public:
  int32_t GetInt(std::string_view key, int32_t defaultValue) const override;
  std::string GetString(std::string_view key, std::string_view defaultValue) const override;
  bool HasKey(std::string_view key) const override;
  void SetInt(std::string_view key, int32_t value) override;
  void SetString(std::string_view key, std::string_view value) override;
  bool Commit() override;
  void DeleteAll() override;
  std::vector<PrefEntry> Entries() const override;

  // Drops every write since the last commit, as a killed process would lose them.
  void SimulateCrash();
  // While set, Commit refuses (returns false) and the writes stay pending.
  void SetRefuseCommits(bool refuse) { refuseCommits_ = refuse; }
  // Successful commits so far.
  int64_t CommitCount() const { return commitCount_; }
  bool HasPendingWrites() const { return !dirty_.empty() || pendingDeleteAll_; }

 private:
  void Set(std::string_view key, PrefValue value);

  std::map<std::string, PrefValue, std::less<>> current_;    // what reads see
  std::map<std::string, PrefValue, std::less<>> committed_;  // what survives a crash
  std::set<std::string, std::less<>> dirty_;                 // keys written since the commit
  bool pendingDeleteAll_ = false;
  bool refuseCommits_ = false;
  int64_t commitCount_ = 0;
};

}  // namespace quorvel
