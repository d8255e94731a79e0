// PrefStore in an SQLite file: the save of the desktop host. The whole key set is read into
// memory when the file is opened, so reads never touch the disk; writes are buffered and a
// Commit writes the changed keys in one transaction. The file is held exclusively while open.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/cached_pref_store.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace quorvel {

class SqlitePrefStore final : public CachedPrefStore {
 public:
  // Opens or creates the file at `path`, creating its folders. On failure returns null and sets
  // `*error` (when given) to a reason naming the file: a damaged or foreign file, a file another
  // process holds open, a folder that cannot be made. The file is never deleted or replaced;
  // what to do about it is the caller's choice.
  static std::unique_ptr<SqlitePrefStore> Open(const std::string& path, std::string* error);
  ~SqlitePrefStore() override;
  SqlitePrefStore(const SqlitePrefStore&) = delete;
  SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;

  const std::string& Path() const { return path_; }

 private:
  SqlitePrefStore() = default;
  // One transaction; a refused one is rolled back and logged in one line.
  bool Persist(const Changes& changes) override;
  bool Write(const Changes& changes);

  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
};

}  // namespace quorvel
