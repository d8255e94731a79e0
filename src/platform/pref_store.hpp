// The persistent key-value preference store the save lives in: 32-bit integers and strings under
// string keys, buffered writes made durable by Commit, and deletion of every key.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quorvel {

// A stored value keeps its kind: reading an int key as a string (or the reverse) gives the default.
using PrefValue = std::variant<int32_t, std::string>;

struct PrefEntry {
  std::string key;
  PrefValue value;
};

// A copy of the whole store that the store keeps of itself (the desktop's rolling backups), as
// of the time it was made.
struct StoreBackup {
  int64_t utcSeconds = 0;
  std::vector<PrefEntry> entries;  // sorted by key
};

class PrefStore {
 public:
  virtual ~PrefStore() = default;

  virtual int32_t GetInt(std::string_view key, int32_t defaultValue) const = 0;
  virtual std::string GetString(std::string_view key, std::string_view defaultValue) const = 0;
  virtual bool HasKey(std::string_view key) const = 0;

  // Writes are visible to reads at once and reach durable storage with the next Commit.
  virtual void SetInt(std::string_view key, int32_t value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;

  // Makes every write since the last commit durable, all or nothing. Returns false when the
  // storage refused; the writes then stay pending and go out with the next commit.
  virtual bool Commit() = 0;

  // Removes every key, durably, and drops pending writes.
  virtual void DeleteAll() = 0;

  // Every key with its current value (pending writes included), sorted by key.
  virtual std::vector<PrefEntry> Entries() const = 0;

  // The copies this store keeps of itself, newest first; none for a store that keeps none.
  virtual std::vector<StoreBackup> Backups() const { return {}; }
};

}  // namespace quorvel
