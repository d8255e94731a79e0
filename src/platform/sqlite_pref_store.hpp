// PrefStore in an SQLite file: the save of the desktop host. The whole key set is read into
// memory when the file is opened, so reads never touch the disk; writes are buffered and a
// Commit writes the changed keys in one transaction. The file is held exclusively while open.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/pref_store.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace quorvel {

class SqlitePrefStore final : public PrefStore {
 public:
  // Opens or creates the file at `path`, creating its folders. On failure returns null and sets
  // `*error` (when given) to a reason naming the file: a damaged or foreign file, a file another
  // process holds open, a folder that cannot be made. The file is never deleted or replaced;
  // what to do about it is the caller's choice.
  static std::unique_ptr<SqlitePrefStore> Open(const std::string& path, std::string* error);
  ~SqlitePrefStore() override;
  SqlitePrefStore(const SqlitePrefStore&) = delete;
  SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;

  int32_t GetInt(std::string_view key, int32_t defaultValue) const override;
  std::string GetString(std::string_view key, std::string_view defaultValue) const override;
  bool HasKey(std::string_view key) const override;
  void SetInt(std::string_view key, int32_t value) override;
  void SetString(std::string_view key, std::string_view value) override;
  // A refused transaction is rolled back, logged in one line, and its writes stay pending.
  bool Commit() override;
  // Erases the table at once; if the storage refuses, the erase goes out with the next commit.
  void DeleteAll() override;
  std::vector<PrefEntry> Entries() const override;

  const std::string& Path() const { return path_; }
  // Keys written since the last successful commit.
  size_t PendingWriteCount() const { return dirty_.size(); }

 private:
  struct Slot {
    PrefValue value;
    bool dirty = false;
  };
  using SlotMap = std::map<std::string, Slot, std::less<>>;

  SqlitePrefStore() = default;
  void Set(std::string_view key, PrefValue value);
  bool WritePending();

  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  SlotMap slots_;
  std::vector<SlotMap::iterator> dirty_;  // slots written since the last commit
  bool deleteAllPending_ = false;
};

}  // namespace quorvel
