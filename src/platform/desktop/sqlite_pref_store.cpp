// SQLite-backed preference store. One table, one row per key:
//   prefs(key TEXT PRIMARY KEY, kind INTEGER, intValue INTEGER, textValue TEXT) WITHOUT ROWID
// kind 0 holds a 32-bit integer in intValue, kind 1 a string in textValue.
#include "platform/desktop/sqlite_pref_store.hpp"

#include <sqlite3.h>

#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>

#include "platform/log.hpp"

namespace quorvel {
namespace {

constexpr int kKindInt = 0;
constexpr int kKindText = 1;

// Runs a statement that may return rows and hands back its first column's first value.
bool ExecForText(sqlite3* db, const char* sql, std::string* firstValue) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return false;
  int rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW && firstValue != nullptr) {
    const auto* text = sqlite3_column_text(statement, 0);
    *firstValue = text != nullptr ? reinterpret_cast<const char*>(text) : "";
  }
  while (rc == SQLITE_ROW) rc = sqlite3_step(statement);
  sqlite3_finalize(statement);
  return rc == SQLITE_DONE;
}

bool Step(sqlite3_stmt* statement) {
  const int rc = sqlite3_step(statement);
  sqlite3_reset(statement);
  return rc == SQLITE_DONE;
}

}  // namespace

std::unique_ptr<SqlitePrefStore> SqlitePrefStore::Open(const std::string& path,
                                                       std::string* error) {
  auto fail = [&](const std::string& reason) -> std::unique_ptr<SqlitePrefStore> {
    if (error != nullptr) *error = path + ": " + reason;
    return nullptr;
  };

  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(parent, ec);
    if (ec) return fail("cannot create folder " + parent.string() + ": " + ec.message());
  }

  std::unique_ptr<SqlitePrefStore> store(new SqlitePrefStore());
  store->path_ = path;
  const int openRc = sqlite3_open_v2(path.c_str(), &store->db_,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  sqlite3* db = store->db_;
  if (openRc != SQLITE_OK) {
    return fail(db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(openRc));
  }
  auto sqliteFailure = [&](const char* what) {
    return fail(std::string(what) + ": " + sqlite3_errmsg(db));
  };

  // Exclusive locking keeps a second process (another copy of the game) from writing under our
  // cached key set, and lets WAL work without a shared-memory file.
  std::string mode;
  if (!ExecForText(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr) ||
      !ExecForText(db, "PRAGMA journal_mode=WAL", &mode)) {
    return sqliteFailure("cannot open the save");
  }
  if (mode != "wal") return fail("cannot switch to write-ahead logging (mode " + mode + ")");
  // In WAL mode NORMAL skips the fsync of each commit: a committed transaction is in the
  // operating system's hands once COMMIT returns, so it survives the process being killed at
  // any moment; only a power loss or kernel crash may roll back the last few commits, never
  // tear one.
  if (!ExecForText(db, "PRAGMA synchronous=NORMAL", nullptr)) {
    return sqliteFailure("cannot set synchronous mode");
  }
  std::string check;
  if (!ExecForText(db, "PRAGMA quick_check", &check)) return sqliteFailure("integrity check");
  if (check != "ok") return fail("integrity check failed: " + check);
  if (!ExecForText(db,
                   "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER "
                   "NOT NULL, intValue INTEGER, textValue TEXT) WITHOUT ROWID",
                   nullptr)) {
    return sqliteFailure("cannot create the table");
  }
  // Take the write lock now, so a file already held by another process fails here.
  if (!ExecForText(db, "BEGIN EXCLUSIVE", nullptr) || !ExecForText(db, "COMMIT", nullptr)) {
    return sqliteFailure("cannot lock the save");
  }

  sqlite3_stmt* select = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, kind, intValue, textValue FROM prefs", -1, &select,
                         nullptr) != SQLITE_OK) {
    return sqliteFailure("cannot read the save");
  }
  std::map<std::string, PrefValue, std::less<>> entries;
  int rc = SQLITE_ROW;
  int damagedRows = 0;
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    if (sqlite3_column_type(select, 0) != SQLITE_TEXT) {
      ++damagedRows;
      continue;
    }
    std::string key(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)),
                    static_cast<size_t>(sqlite3_column_bytes(select, 0)));
    const int kind = sqlite3_column_int(select, 1);
    if (kind == kKindInt && sqlite3_column_type(select, 2) == SQLITE_INTEGER) {
      const sqlite3_int64 value = sqlite3_column_int64(select, 2);
      if (value >= std::numeric_limits<int32_t>::min() &&
          value <= std::numeric_limits<int32_t>::max()) {
        entries.emplace(std::move(key), static_cast<int32_t>(value));
        continue;
      }
    } else if (kind == kKindText && sqlite3_column_type(select, 3) == SQLITE_TEXT) {
      std::string value(reinterpret_cast<const char*>(sqlite3_column_text(select, 3)),
                        static_cast<size_t>(sqlite3_column_bytes(select, 3)));
      entries.emplace(std::move(key), std::move(value));
      continue;
    }
    ++damagedRows;
  }
  sqlite3_finalize(select);
  if (rc != SQLITE_DONE) return sqliteFailure("cannot read the save");
  store->Reset(std::move(entries));
  if (damagedRows > 0) {
    LogLine("save store " + path + ": ignored " + std::to_string(damagedRows) +
            " damaged entries (kept in the file)");
  }

  const std::pair<sqlite3_stmt**, const char*> statements[] = {
      {&store->begin_, "BEGIN IMMEDIATE"},
      {&store->commit_, "COMMIT"},
      {&store->rollback_, "ROLLBACK"},
      {&store->upsert_,
       "INSERT OR REPLACE INTO prefs (key, kind, intValue, textValue) VALUES (?1, ?2, ?3, ?4)"},
      {&store->deleteAll_, "DELETE FROM prefs"},
  };
  for (const auto& [statement, sql] : statements) {
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) !=
        SQLITE_OK) {
      return sqliteFailure("cannot prepare statements");
    }
  }
  return store;
}

SqlitePrefStore::~SqlitePrefStore() {
  for (sqlite3_stmt* statement : {begin_, commit_, rollback_, upsert_, deleteAll_}) {
    sqlite3_finalize(statement);
  }
  sqlite3_close(db_);
}

bool SqlitePrefStore::Write(const Changes& changes) {
  if (!Step(begin_)) return false;
  if (changes.eraseAll && !Step(deleteAll_)) return false;
  for (const SlotMap::iterator& slot : changes.written) {
    const std::string& key = slot->first;
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const auto* number = std::get_if<int32_t>(&slot->second.value)) {
      sqlite3_bind_int(upsert_, 2, kKindInt);
      sqlite3_bind_int(upsert_, 3, *number);
      sqlite3_bind_null(upsert_, 4);
    } else {
      const auto& text = std::get<std::string>(slot->second.value);
      sqlite3_bind_int(upsert_, 2, kKindText);
      sqlite3_bind_null(upsert_, 3);
      sqlite3_bind_text(upsert_, 4, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    if (!Step(upsert_)) return false;
  }
  return Step(commit_);
}

bool SqlitePrefStore::Persist(const Changes& changes) {
  if (changes.empty()) return true;
  if (Write(changes)) return true;
  const std::string reason = sqlite3_errmsg(db_);
  if (!sqlite3_get_autocommit(db_)) Step(rollback_);
  LogLine("save store " + path_ + ": commit failed (" + reason + "); " +
          std::to_string(changes.written.size()) + " writes kept for the next commit");
  return false;
}

}  // namespace quorvel
