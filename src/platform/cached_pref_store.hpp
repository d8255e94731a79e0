// The part every preference store shares: the whole key set held in memory, so reads never reach
// storage, and the keys written since the last commit. A store supplies only Persist, which hands
// those changes to its own medium (an SQLite file, browser storage, a map kept for tests).
#pragma once

#include <map>
#include <span>
#include <string>
#include <vector>

#include "platform/pref_store.hpp"

namespace quorvel {

class CachedPrefStore : public PrefStore {
 public:
  int32_t GetInt(std::string_view key, int32_t defaultValue) const final;
  std::string GetString(std::string_view key, std::string_view defaultValue) const final;
  bool HasKey(std::string_view key) const final;
  // Writing a key's current value again changes nothing and leaves nothing to commit.
  void SetInt(std::string_view key, int32_t value) final;
  void SetString(std::string_view key, std::string_view value) final;
  // Persists the changes; when the medium refuses, they stay pending for the next commit.
  bool Commit() final;
  // Clears the key set and commits the erase at once; a refused erase goes out with the next
  // commit.
  void DeleteAll() final;
  std::vector<PrefEntry> Entries() const final;

  // Keys written since the last successful commit.
  size_t PendingWriteCount() const { return dirty_.size(); }
  bool HasPendingWrites() const { return !dirty_.empty() || erasePending_; }

 protected:
  struct Slot {
    PrefValue value;
    bool dirty = false;
  };
  using SlotMap = std::map<std::string, Slot, std::less<>>;

  // What a commit must make durable: first the erase of every stored key, when asked, then the
  // written keys with their values, in the order they were first written.
  struct Changes {
    bool eraseAll = false;
    std::span<const SlotMap::iterator> written;
    bool empty() const { return !eraseAll && written.empty(); }
  };
  // All or nothing: true when every change is durable, false (nothing changed) when refused.
  virtual bool Persist(const Changes& changes) = 0;

  // Replaces the key set with what the medium holds; nothing is pending afterwards.
  void Reset(std::map<std::string, PrefValue, std::less<>> entries);

 private:
  void Set(std::string_view key, PrefValue value);

  SlotMap slots_;
  std::vector<SlotMap::iterator> dirty_;  // slots written since the last commit
  bool erasePending_ = false;
};

}  // namespace quorvel
