// SQLite-backed preference store. One table, one row per key:
//   prefs(key TEXT PRIMARY KEY, kind INTEGER, intValue INTEGER, textValue TEXT) WITHOUT ROWID
// kind 0 holds a 32-bit integer in intValue, kind 1 a string in textValue. The file is in WAL
// mode with synchronous=NORMAL: a commit appends to the log without a sync. Three connections
// share it: the game thread's, which writes and never checkpoints (its log hook replaces the
// automatic checkpoint); the sync thread's, which syncs the log, checkpoints, makes the backups
// and starts the log anew; and the pin's, whose read transaction stays open.
//
// Why the pin: SQLite starts the log anew in the first write after a checkpoint copied all of it,
// and syncs the new log's header in that write. While a reader has the log open, a write appends
// instead. So the pin is only let go with commits held back, for the sync thread's own one-page
// write that starts the log anew; it is taken again at once on the new log (whose first page is
// not copied yet, so the read uses the log). And since a checkpoint copies no further than the
// pin's view, the sync thread moves the pin to the log's end before each one, again with commits
// held back for those few microseconds: no commit ever meets an unpinned, wholly copied log.
#include "platform/desktop/sqlite_pref_store.hpp"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <limits>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/log.hpp"

namespace quorvel {
namespace {

// Syncs the folder holding `path`, so that a file just renamed into it keeps its new name after a
// power loss. Best effort: a folder that cannot be opened is left as it is.
void SyncFolderOf(const std::string& path) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  const int dir = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
}

constexpr int kKindInt = 0;
constexpr int kKindText = 1;
// The table as SQLite keeps its statement in the file's first page, word for word.
constexpr std::string_view kTableStatement =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, intValue INTEGER, "
    "textValue TEXT) WITHOUT ROWID";
const std::string kCreateTable =
    "CREATE TABLE IF NOT EXISTS" + std::string(kTableStatement.substr(std::strlen("CREATE TABLE")));
// A checkpoint that could not do what it was for (commits kept coming) tries again after this.
constexpr std::chrono::milliseconds kCheckpointRetry{50};
// A checkpoint of the whole log makes up to this many passes while commits go on, each copying
// what came in during the one before, until at most this many pages are left for the pass that
// holds commits back (a pass takes about a sync of its pages).
constexpr int kUnheldPasses = 3;
constexpr int kHeldPassFrames = 256;
constexpr int kBusyTries = 10;
// A long run of the same refused commit gets a count this often.
constexpr int64_t kFailureSummaryEvery = 1000;
// How many bytes of a file are looked at to tell whether it is a damaged save of ours: its first
// page at any page size the game has used.
constexpr size_t kIdentifyBytes = 4096;

std::string ErrnoText(int error) {
  std::string text = std::strerror(error);
  if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
  return text;
}

bool IsPermissionError(int error) {
  return error == EACCES || error == EPERM || error == EROFS;
}

// A write that may have been refused for room: SQLite's "database or disk is full", an I/O error
// with the system's ENOSPC (or the quota's or the file size limit's equivalent), or any failed
// write, since SQLite does not always keep the system's reason for a write cut short.
bool IsSpaceFailure(int code, int systemError) {
  return (code & 0xff) == SQLITE_FULL || code == SQLITE_IOERR_WRITE ||
         ((code & 0xff) == SQLITE_IOERR &&
          (systemError == ENOSPC || systemError == EDQUOT || systemError == EFBIG));
}

// Whether the file and its folder can be written, as far as the permissions tell.
bool Writable(const std::string& path) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  return access(path.c_str(), W_OK) == 0 && access(folder.c_str(), W_OK) == 0;
}

std::string CannotWrite(int error) {
  return "cannot write the save: " + ErrnoText(error);
}

// This build of SQLite reads a name that begins with "file:" as a URI; a leading "./" keeps it a
// plain relative file name.
std::string SqliteFileName(const std::string& path) {
  return path.rfind("file:", 0) == 0 ? "./" + path : path;
}

uint32_t BigEndian32(const unsigned char* bytes) {
  return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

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

bool Exec(sqlite3* db, const char* sql) {
  return ExecForText(db, sql, nullptr);
}

bool Step(sqlite3_stmt* statement) {
  const int rc = sqlite3_step(statement);
  sqlite3_reset(statement);
  return rc == SQLITE_DONE;
}

// The last error of `db`, with the system's reason when SQLite has one ("disk I/O error: file
// too large").
std::string SqliteReason(sqlite3* db) {
  std::string reason = sqlite3_errmsg(db);
  const int systemError = sqlite3_system_errno(db);
  if (systemError != 0) reason += ": " + ErrnoText(systemError);
  return reason;
}

// What a failure while opening a file already known as this game's save says about it.
SaveOpenFailure FailureOf(sqlite3* db) {
  switch (sqlite3_errcode(db) & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    // SQLite does not take the header or the schema: an unknown file format or text encoding, a
    // column of the table renamed, a constraint it cannot read.
    case SQLITE_ERROR:
    case SQLITE_FORMAT:
    case SQLITE_SCHEMA:
    case SQLITE_MISMATCH:
    case SQLITE_RANGE:
    case SQLITE_CONSTRAINT:
      return SaveOpenFailure::Damaged;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return SaveOpenFailure::Held;
    case SQLITE_READONLY:
      return SaveOpenFailure::ReadOnly;
    default:
      return SaveOpenFailure::Unavailable;
  }
}

// What is at a save path, told from the file's first 4 KB (read through SQLite's VFS, which keeps
// the process's file locks intact) and, for files without a mark, from their tables.
struct Identity {
  enum Kind : uint8_t { Missing, Ours, Legacy, Refused } kind;
  SaveOpenFailure failure = SaveOpenFailure::Foreign;  // for Refused
  std::string reason;
};

Identity Refuse(SaveOpenFailure failure, std::string reason) {
  return {Identity::Refused, failure, std::move(reason)};
}

// Reads every entry of the prefs table of `db` into `entries`; a row of no known kind or out of
// range counts in `damagedRows` and is skipped. False when the table cannot be read.
bool ReadPrefs(sqlite3* db, std::map<std::string, PrefValue, std::less<>>& entries,
               int& damagedRows) {
  sqlite3_stmt* select = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, kind, intValue, textValue FROM prefs", -1, &select,
                         nullptr) != SQLITE_OK) {
    return false;
  }
  int rc = SQLITE_ROW;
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
  return rc == SQLITE_DONE;
}

// A file marked 0, as every save was before the mark: this game's when it holds the prefs table.
Identity ProbeUnmarked(const std::string& sqlitePath, const char* vfs) {
  sqlite3* db = nullptr;
  std::set<std::string> columns;
  bool readable = sqlite3_open_v2(sqlitePath.c_str(), &db, SQLITE_OPEN_READONLY, vfs) == SQLITE_OK;
  sqlite3_stmt* statement = nullptr;
  readable = readable && sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('prefs')", -1,
                                            &statement, nullptr) == SQLITE_OK;
  int rc = SQLITE_DONE;
  while (readable && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
    columns.insert(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
  }
  readable = readable && rc == SQLITE_DONE;
  sqlite3_finalize(statement);
  sqlite3_close(db);
  if (!readable)
    return Refuse(SaveOpenFailure::Foreign, "not a Quorvel save (unreadable, unmarked)");
  if (columns != std::set<std::string>{"key", "kind", "intValue", "textValue"}) {
    return Refuse(SaveOpenFailure::Foreign, "not a Quorvel save (another program's database)");
  }
  return {Identity::Legacy, {}, {}};
}

// Whether `bytes`, the start of a file shorter than SQLite's header, are a save of ours cut short:
// as far as they go they are the magic string, the 1 KiB page size every save of ours has and the
// mark at byte 68.
bool BeginsLikeOurSave(const unsigned char* bytes, size_t size) {
  static constexpr char kMagic[] = "SQLite format 3";
  unsigned char expected[72] = {};
  std::memcpy(expected, kMagic, sizeof kMagic);
  expected[16] = 0x04;  // 1024, big-endian
  for (int i = 0; i < 4; ++i) {
    expected[68 + i] = static_cast<unsigned char>(
        static_cast<uint32_t>(SqlitePrefStore::kApplicationId) >> (24 - 8 * i));
  }
  const auto checked = [](size_t at) { return at < 18 || at >= 68; };
  for (size_t at = 0; at < std::min(size, sizeof expected); ++at) {
    if (checked(at) && bytes[at] != expected[at]) return false;
  }
  return true;
}

// Whether a mark differs from ours in one byte only.
bool NearlyOurMark(uint32_t applicationId) {
  const uint32_t differs = applicationId ^ static_cast<uint32_t>(SqlitePrefStore::kApplicationId);
  int bytes = 0;
  for (int shift = 0; shift < 32; shift += 8) bytes += ((differs >> shift) & 0xff) != 0;
  return bytes == 1;
}

// Tells a damaged save of ours from another program's file, for a file of the save's name that
// SQLite may not read as a whole. One damage (a cut, a few bytes overwritten) spares at least one
// of a save's two marks: its application id at byte 68, or its table's statement word for word in
// its first page. A file is taken for ours when one of them is intact and nothing else names
// another owner: an application id of another program's (more than one byte from ours) keeps a
// file someone else's; a file shorter than the header is ours when what it has of the header is
// ours (BeginsLikeOurSave). Anything else, SQLite or not, is another program's and is left alone:
// a save damaged past both marks is refused rather than someone's file being moved.
Identity Identify(const std::string& path, const std::string& sqlitePath, const char* vfsName) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) {
    if (errno == ENOENT) return {Identity::Missing, {}, {}};
    return Refuse(SaveOpenFailure::Unavailable, ErrnoText(errno));
  }
  if (S_ISDIR(status.st_mode)) {
    return Refuse(SaveOpenFailure::Damaged, "a folder stands where the save belongs");
  }
  if (!S_ISREG(status.st_mode)) return Refuse(SaveOpenFailure::Foreign, "not a regular file");

  sqlite3_vfs* vfs = sqlite3_vfs_find(vfsName);
  if (vfs == nullptr) return Refuse(SaveOpenFailure::Unavailable, "no SQLite VFS");
  // The name as SQLite hands it to its VFS: a full path, followed by an empty parameter list.
  // The path has its links resolved already; SQLITE_OK_SYMLINK would say it had not.
  std::vector<char> name(static_cast<size_t>(vfs->mxPathname) + 4, '\0');
  if ((vfs->xFullPathname(vfs, sqlitePath.c_str(), vfs->mxPathname + 1, name.data()) & 0xff) !=
      SQLITE_OK) {
    return Refuse(SaveOpenFailure::Unavailable, "cannot resolve the path");
  }
  std::vector<std::max_align_t> storage(
      (static_cast<size_t>(vfs->szOsFile) + sizeof(std::max_align_t) - 1) /
      sizeof(std::max_align_t));
  auto* file = reinterpret_cast<sqlite3_file*>(storage.data());
  int openedAs = 0;
  // A file SQLite cannot open for writing it opens read-only, and says so.
  if (vfs->xOpen(vfs, name.data(), file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MAIN_DB, &openedAs) !=
      SQLITE_OK) {
    if (file->pMethods != nullptr) file->pMethods->xClose(file);
    return Refuse(SaveOpenFailure::Unavailable, "cannot open the file");
  }
  // The size comes from the file system: SQLite reports a 1-byte file as empty.
  const auto size = static_cast<size_t>(status.st_size);
  // A read past the end fills the rest with zeros and says so.
  std::vector<unsigned char> bytes(kIdentifyBytes, 0);
  const int readRc = file->pMethods->xRead(file, bytes.data(), static_cast<int>(bytes.size()), 0);
  file->pMethods->xClose(file);
  if ((openedAs & SQLITE_OPEN_READONLY) != 0) {
    const int error = access(path.c_str(), W_OK) != 0 ? errno : EACCES;
    return Refuse(SaveOpenFailure::ReadOnly, CannotWrite(error));
  }
  if (readRc != SQLITE_OK && readRc != SQLITE_IOERR_SHORT_READ) {
    return Refuse(SaveOpenFailure::Unavailable, "cannot read the file");
  }
  // No program leaves an empty file for its database: it is the save, emptied.
  if (size == 0) return Refuse(SaveOpenFailure::Damaged, "the save is empty");
  if (size < 100) {
    if (BeginsLikeOurSave(bytes.data(), size)) {
      return Refuse(SaveOpenFailure::Damaged, "cut short at " + std::to_string(size) + " bytes");
    }
    return Refuse(SaveOpenFailure::Foreign, "not a Quorvel save");
  }
  const uint32_t applicationId = BigEndian32(bytes.data() + 68);
  if (applicationId == static_cast<uint32_t>(SqlitePrefStore::kApplicationId)) {
    return {Identity::Ours, {}, {}};
  }
  const bool sqliteMagic = std::memcmp(bytes.data(), "SQLite format 3", 16) == 0;
  const std::string_view firstPage(reinterpret_cast<const char*>(bytes.data()),
                                   std::min(size, bytes.size()));
  const bool ourTable = firstPage.find(kTableStatement) != std::string_view::npos;
  if (sqliteMagic && applicationId == 0) {
    const Identity unmarked = ProbeUnmarked(sqlitePath, vfsName);
    if (unmarked.kind == Identity::Refused && ourTable) {
      return Refuse(SaveOpenFailure::Damaged, "cannot be read");
    }
    return unmarked;
  }
  if (ourTable && (applicationId == 0 || NearlyOurMark(applicationId))) {
    return Refuse(SaveOpenFailure::Damaged, "its header is damaged");
  }
  if (sqliteMagic) {
    return Refuse(SaveOpenFailure::Foreign, "not a Quorvel save (another program's database)");
  }
  return Refuse(SaveOpenFailure::Foreign, "not a Quorvel save");
}

// Makes a new, empty save at `path`: built whole under a temporary name (small pages, the mark,
// the log, the table), then renamed into place, so that a save at the path is never half made.
bool CreateSave(const std::string& path, std::string* reason) {
  const std::string temporary = path + ".new";
  std::error_code ec;
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    std::filesystem::remove(temporary + suffix, ec);
  }
  sqlite3* db = nullptr;
  const std::string setUp = "PRAGMA page_size=1024; PRAGMA application_id=" +
                            std::to_string(SqlitePrefStore::kApplicationId) +
                            "; PRAGMA journal_mode=WAL; " + kCreateTable + ";";
  bool ok = sqlite3_open_v2(SqliteFileName(temporary).c_str(), &db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
            sqlite3_exec(db, setUp.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  if (!ok) *reason = SqliteReason(db);
  // Closing copies the log into the file and syncs it.
  ok = sqlite3_close(db) == SQLITE_OK && ok;
  if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) {
    *reason = ErrnoText(errno);
    ok = false;
  }
  if (!ok) {
    std::filesystem::remove(temporary, ec);
    return false;
  }
  SyncFolderOf(path);
  return true;
}

// The log's length after a write, on either writing connection.
int OnLogCommitted(void* store, sqlite3*, const char*, int frames) {
  static_cast<std::atomic<int32_t>*>(store)->store(frames);
  return SQLITE_OK;
}

}  // namespace

// --- The lock ---

std::shared_ptr<SaveLock> SaveLock::Acquire(const std::string& savePath, SaveOpenError* error) {
  const std::string lockPath = savePath + ".lock";
  const int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    const int e = errno;
    if (error != nullptr) {
      *error = IsPermissionError(e)
                   ? SaveOpenError{SaveOpenFailure::ReadOnly, savePath + ": " + CannotWrite(e)}
                   : SaveOpenError{SaveOpenFailure::Unavailable,
                                   savePath + ": cannot make " + lockPath + ": " + ErrnoText(e)};
    }
    return nullptr;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int e = errno;
    close(fd);
    if (error != nullptr) {
      *error = e == EWOULDBLOCK
                   ? SaveOpenError{SaveOpenFailure::Held,
                                   savePath + ": the save is locked by another process"}
                   : SaveOpenError{SaveOpenFailure::Unavailable,
                                   savePath + ": cannot lock " + lockPath + ": " + ErrnoText(e)};
    }
    return nullptr;
  }
  return std::shared_ptr<SaveLock>(new SaveLock(fd));
}

SaveLock::~SaveLock() {
  close(fd_);
}

// --- Opening ---

std::string SqlitePrefStore::RealPath(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path current = fs::absolute(path, ec);
  if (ec) return path;
  // A link may lead to another link; the system's own limit on a chain of them is 40.
  for (int hops = 0; hops < 40; ++hops) {
    const fs::path folder = fs::weakly_canonical(current.parent_path(), ec);
    if (ec) break;
    current = folder / current.filename();
    if (!fs::is_symlink(fs::symlink_status(current, ec))) break;
    const fs::path target = fs::read_symlink(current, ec);
    if (ec) break;
    current = target.is_absolute() ? target : folder / target;
  }
  return current.lexically_normal().string();
}

std::unique_ptr<SqlitePrefStore> SqlitePrefStore::Open(const std::string& path,
                                                       std::string* error) {
  SaveOpenError openError;
  auto store = Open(path, Options{}, &openError);
  if (store == nullptr && error != nullptr) *error = openError.message;
  return store;
}

std::unique_ptr<SqlitePrefStore> SqlitePrefStore::Open(const std::string& path,
                                                       const Options& options, SaveOpenError* error,
                                                       std::shared_ptr<SaveLock> heldLock) {
  auto fail = [&](SaveOpenFailure failure,
                  const std::string& reason) -> std::unique_ptr<SqlitePrefStore> {
    if (error != nullptr) *error = {failure, path + ": " + reason};
    return nullptr;
  };

  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(parent, ec);
    if (ec) {
      return fail(
          IsPermissionError(ec.value()) ? SaveOpenFailure::ReadOnly : SaveOpenFailure::Unavailable,
          "cannot create folder " + parent.string() + ": " + ec.message());
    }
  }

  // Every file goes beside the real save; SQLite is given a path without links too.
  const std::string file = RealPath(path);
  // A file that is not ours is refused before the lock file is made beside it.
  const std::string sqlitePath = SqliteFileName(file);
  const Identity identity = Identify(file, sqlitePath, options.vfs);
  if (identity.kind == Identity::Refused) return fail(identity.failure, identity.reason);
  std::shared_ptr<SaveLock> lock = heldLock ? std::move(heldLock) : SaveLock::Acquire(file, error);
  if (lock == nullptr) {
    // The message names the save as the caller knows it.
    if (error != nullptr && error->message.rfind(file, 0) == 0) {
      error->message = path + error->message.substr(file.size());
    }
    return nullptr;
  }

  std::unique_ptr<SqlitePrefStore> store(new SqlitePrefStore());
  store->path_ = path;
  store->file_ = file;
  store->options_ = options;
  store->lock_ = std::move(lock);
  if (identity.kind == Identity::Missing) {
    std::string reason;
    if (!CreateSave(file, &reason)) {
      return fail(SaveOpenFailure::Unavailable, "cannot create the save: " + reason);
    }
    store->createdAtOpen_ = true;
  }
  if (!store->OpenConnections(sqlitePath, identity.kind == Identity::Legacy, error)) {
    return nullptr;
  }
  store->syncThread_ = std::thread([s = store.get()] { s->SyncLoop(); });
  return store;
}

bool SqlitePrefStore::OpenConnections(const std::string& sqlitePath, bool legacy,
                                      SaveOpenError* error) {
  auto fail = [&](SaveOpenFailure failure, const std::string& reason) {
    if (error != nullptr) *error = {failure, path_ + ": " + reason};
    return false;
  };
  auto sqliteFailure = [&](sqlite3* db, const char* what) {
    const int systemError = sqlite3_system_errno(db);
    SaveOpenFailure failure =
        IsPermissionError(systemError) ? SaveOpenFailure::ReadOnly : FailureOf(db);
    // Read-only although the file and its folder can be written: the header says so.
    if ((sqlite3_errcode(db) & 0xff) == SQLITE_READONLY && failure != SaveOpenFailure::ReadOnly) {
      failure = Writable(file_) ? SaveOpenFailure::Damaged : SaveOpenFailure::ReadOnly;
    }
    return fail(failure, failure == SaveOpenFailure::ReadOnly
                             ? CannotWrite(systemError != 0 ? systemError : EACCES)
                             : std::string(what) + ": " + SqliteReason(db));
  };

  const int openRc = sqlite3_open_v2(sqlitePath.c_str(), &db_, SQLITE_OPEN_READWRITE, options_.vfs);
  if (openRc != SQLITE_OK) {
    return db_ != nullptr ? sqliteFailure(db_, "cannot open the save")
                          : fail(SaveOpenFailure::Unavailable, sqlite3_errstr(openRc));
  }
  sqlite3_busy_timeout(db_, 2000);
  std::string mode;
  if (!ExecForText(db_, "PRAGMA journal_mode=WAL", &mode)) {
    return sqliteFailure(db_, "cannot be read");
  }
  if (mode != "wal") {
    return fail(SaveOpenFailure::Unavailable,
                "cannot switch to write-ahead logging (mode " + mode + ")");
  }
  // NORMAL skips the sync of each commit (the sync thread does it later); a commit is in the
  // operating system's hands once COMMIT returns, so a killed process loses none.
  if (!Exec(db_, "PRAGMA synchronous=NORMAL")) return sqliteFailure(db_, "cannot be set up");
  std::string check;
  if (!ExecForText(db_, "PRAGMA quick_check", &check)) {
    return sqliteFailure(db_, "cannot be read");
  }
  if (check != "ok") return fail(SaveOpenFailure::Damaged, "integrity check failed: " + check);
  // SQLite opens a file read-only when its header asks for a newer SQLite to write it; on a file
  // that can be written, that is a damaged header, and a session on it could commit nothing.
  if (sqlite3_db_readonly(db_, "main") != 0) {
    if (!Writable(file_)) return fail(SaveOpenFailure::ReadOnly, CannotWrite(EACCES));
    return fail(SaveOpenFailure::Damaged, "SQLite would open it read-only");
  }
  // The mark on a save made before there was one, and the table for a marked file without it.
  const std::string setUp =
      std::string("BEGIN IMMEDIATE; ") + kCreateTable + ";" +
      (legacy ? " PRAGMA application_id=" + std::to_string(kApplicationId) + ";" : "") + " COMMIT;";
  if (sqlite3_exec(db_, setUp.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
    return sqliteFailure(db_, "cannot be set up");
  }

  std::map<std::string, PrefValue, std::less<>> entries;
  int damagedRows = 0;
  if (!ReadPrefs(db_, entries, damagedRows)) return sqliteFailure(db_, "cannot be read");
  Reset(std::move(entries));
  if (damagedRows > 0) {
    LogLine("save store " + path_ + ": ignored " + std::to_string(damagedRows) +
            " damaged entries (kept in the file)");
  }

  const std::pair<sqlite3_stmt**, const char*> statements[] = {
      {&begin_, "BEGIN IMMEDIATE"},
      {&commit_, "COMMIT"},
      {&rollback_, "ROLLBACK"},
      {&upsert_,
       "INSERT OR REPLACE INTO prefs (key, kind, intValue, textValue) VALUES (?1, ?2, ?3, ?4)"},
      {&deleteAll_, "DELETE FROM prefs"},
      {&readAll_, "SELECT count(*) FROM prefs"},
  };
  for (const auto& [statement, sql] : statements) {
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) !=
        SQLITE_OK) {
      return sqliteFailure(db_, "cannot prepare statements");
    }
  }
  // The hook takes the place of SQLite's automatic checkpoint: commits never copy the log.
  sqlite3_wal_hook(db_, OnLogCommitted, &logFrames_);

  if (sqlite3_open_v2(sqlitePath.c_str(), &syncDb_, SQLITE_OPEN_READWRITE, options_.vfs) !=
      SQLITE_OK) {
    return sqliteFailure(syncDb_, "cannot open the save twice");
  }
  sqlite3_busy_timeout(syncDb_, 2000);
  sqlite3_wal_hook(syncDb_, OnLogCommitted, &logFrames_);
  // A first read opens this connection's handle on the log, which SyncLog syncs.
  if (!Exec(syncDb_, "PRAGMA synchronous=NORMAL") || !Exec(syncDb_, "SELECT count(*) FROM prefs")) {
    return sqliteFailure(syncDb_, "cannot be read");
  }

  if (sqlite3_open_v2(sqlitePath.c_str(), &pinDb_, SQLITE_OPEN_READWRITE, options_.vfs) !=
      SQLITE_OK) {
    return sqliteFailure(pinDb_, "cannot open the save thrice");
  }
  sqlite3_busy_timeout(pinDb_, 2000);
  const std::pair<sqlite3_stmt**, const char*> pinStatements[] = {
      {&pinBegin_, "BEGIN"},
      {&pinRead_, "PRAGMA schema_version"},
      {&pinEnd_, "COMMIT"},
  };
  for (const auto& [statement, sql] : pinStatements) {
    if (sqlite3_prepare_v3(pinDb_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) !=
        SQLITE_OK) {
      return sqliteFailure(pinDb_, "cannot prepare statements");
    }
  }
  // The game's first commit finds a log already started, and pinned: it syncs nothing. What a
  // killed game left in the log is copied into the file first. A failure here is logged and the
  // save still opens; its commits then pay the restart themselves.
  const std::lock_guard<std::mutex> commits(writeMutex_);
  RestartLog();
  // Quiet time counts from the opening: the first commits do not find the log long quiet.
  lastCommit_ = std::chrono::steady_clock::now();
  return true;
}

SqlitePrefStore::~SqlitePrefStore() {
  Close();
}

// --- Commits ---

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
  if (closed_) {
    LogLine("save store " + path_ + ": commit after close refused");
    return false;
  }
  std::string reason;
  for (int attempt = 0;; ++attempt) {
    bool committed = false;
    bool space = false;
    {
      const std::lock_guard<std::mutex> commits(writeMutex_);
      committed = Write(changes);
      if (committed) {
        NoteCommit();
      } else {
        reason = SqliteReason(db_);
        space = IsSpaceFailure(sqlite3_extended_errcode(db_), sqlite3_system_errno(db_));
        if (!sqlite3_get_autocommit(db_)) Step(rollback_);
      }
    }
    if (committed) {
      if (!failure_.empty()) EndFailureRun();
      return true;
    }
    if (!space || attempt > 0) break;
    // No room for the log to grow: copied into the file and started anew (its file cut back),
    // the log takes the commit again at its start, over room it already has.
    const std::lock_guard<std::mutex> sync(syncMutex_);
    Checkpoint(CheckpointGoal::RestartAlways);
  }
  NoteFailure(reason, changes.written.size());
  return false;
}

void SqlitePrefStore::NoteFailure(const std::string& reason, size_t writes) {
  const std::string failure = "commit failed (" + reason + "); " + std::to_string(writes) +
                              " writes kept for the next commit";
  if (failure == failure_) {
    if (++unloggedFailures_ == kFailureSummaryEvery) EndFailureRun(failure);
    return;
  }
  EndFailureRun();
  failure_ = failure;
  LogLine("save store " + path_ + ": " + failure);
}

void SqlitePrefStore::EndFailureRun(const std::string& goesOn) {
  if (unloggedFailures_ > 0) {
    LogLine("save store " + path_ + ": " + failure_ + " (the same failure " +
            std::to_string(unloggedFailures_) + " more times" + (goesOn.empty() ? "" : " so far") +
            ")");
  }
  failure_ = goesOn;
  unloggedFailures_ = 0;
}

void SqlitePrefStore::NoteCommit() {
  const int32_t frames = logFrames_.load();
  auto crossed = [&](int32_t limit) { return framesAtLastCommit_ < limit && frames >= limit; };
  bool wake = crossed(options_.checkpointFrames) || crossed(options_.maxLogFrames) ||
              crossed(copiedFrames_.load() + options_.checkpointFrames);
  framesAtLastCommit_ = frames;
  {
    const std::lock_guard<std::mutex> state(stateMutex_);
    ++committed_;
    lastCommit_ = std::chrono::steady_clock::now();
    if (!firstUnsynced_) firstUnsynced_ = lastCommit_;
  }
  if (wake) wake_.notify_one();
}

// --- Durability ---

void SqlitePrefStore::SyncLoop() {
  using Due = std::optional<SteadyTime>;
  std::unique_lock<std::mutex> state(stateMutex_);
  while (!stopRequested_) {
    const SteadyTime now = std::chrono::steady_clock::now();
    const int32_t frames = logFrames_.load();
    // When each step is next due; none when it is not needed.
    Due restartAt;
    CheckpointGoal restartGoal = CheckpointGoal::RestartIfQuiet;
    if (frames >= options_.maxLogFrames) {
      restartAt = nextCheckpoint_;
      restartGoal = CheckpointGoal::RestartAlways;
    } else if (frames >= options_.restartFrames) {
      restartAt = std::max(nextCheckpoint_, lastCommit_ + options_.quietTime);
    }
    const Due copyAt = frames - copiedFrames_.load() >= options_.checkpointFrames
                           ? Due(nextCheckpoint_)
                           : std::nullopt;
    const Due syncAt = firstUnsynced_ ? Due(*firstUnsynced_ + options_.syncDelay) : std::nullopt;
    auto due = [&](const Due& at) { return at && *at <= now; };

    if (backgroundRequested_ || due(restartAt) || due(copyAt) || due(syncAt)) {
      const bool background = std::exchange(backgroundRequested_, false);
      const std::optional<CheckpointGoal> goal =
          background       ? std::optional(CheckpointGoal::RestartAlways)
          : due(restartAt) ? std::optional(restartGoal)
          : due(copyAt)    ? std::optional(CheckpointGoal::CopySome)
                           : std::nullopt;
      state.unlock();
      // A stream with no quiet moment keeps the log's file, which it would only grow again.
      const bool stream = !background && goal == CheckpointGoal::RestartAlways;
      {
        const std::lock_guard<std::mutex> sync(syncMutex_);
        if (goal) {
          Checkpoint(*goal, !stream);
        } else {
          SyncLog();
        }
        if (background) Backup();
      }
      state.lock();
      continue;
    }
    Due deadline;
    for (const Due& at : {restartAt, copyAt, syncAt}) {
      if (at && (!deadline || *at < *deadline)) deadline = at;
    }
    // With nothing due, the thread looks for commits twice per sync delay, so that a commit need
    // not wake it: waking it cost the first commit after a pause about 20 µs.
    wake_.wait_until(state, deadline.value_or(now + options_.syncDelay / 2));
  }
}

void SqlitePrefStore::Synced(int64_t target, bool ok, SteadyTime startedAt) {
  const std::lock_guard<std::mutex> state(stateMutex_);
  if (ok) {
    durable_ = std::max(durable_.load(), target);
  } else if (!firstUnsynced_) {
    firstUnsynced_ = startedAt;  // tried again a sync delay later
  }
}

bool SqlitePrefStore::SyncLog() {
  const SteadyTime startedAt = std::chrono::steady_clock::now();
  int64_t target = 0;
  {
    const std::lock_guard<std::mutex> state(stateMutex_);
    target = committed_.load();
    firstUnsynced_.reset();
  }
  sqlite3_file* log = nullptr;
  int rc = sqlite3_file_control(syncDb_, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log);
  if (rc == SQLITE_OK && (log == nullptr || log->pMethods == nullptr)) rc = SQLITE_ERROR;
  if (rc == SQLITE_OK) rc = log->pMethods->xSync(log, SQLITE_SYNC_NORMAL);
  if (rc != SQLITE_OK) {
    LogLine("save store " + path_ + ": cannot sync the log (" + sqlite3_errstr(rc) + ")");
  }
  Synced(target, rc == SQLITE_OK, startedAt);
  return rc == SQLITE_OK;
}

bool SqlitePrefStore::Checkpoint(CheckpointGoal goal, bool cutLog) {
  const bool whole = goal == CheckpointGoal::CopyAll || goal == CheckpointGoal::RestartAlways;
  const bool restart =
      goal == CheckpointGoal::RestartIfQuiet || goal == CheckpointGoal::RestartAlways;
  const SteadyTime startedAt = std::chrono::steady_clock::now();
  {
    // Commits from here on are either covered by the pin's next move or synced later.
    const std::lock_guard<std::mutex> state(stateMutex_);
    firstUnsynced_.reset();
  }
  int64_t target = 0;    // the commits the pin covers
  int32_t pinnedAt = 0;  // the log's length at the pin
  int32_t copied = 0;
  bool reachedPin = false;
  int rc = SQLITE_OK;
  auto movePin = [&] {
    target = MovePin();
    pinnedAt = pinFrames_;
  };
  // A PASSIVE pass syncs the log, copies its pages up to the pin into the file and syncs the file,
  // while commits go on.
  auto pass = [&] {
    int logged = 0;
    // BUSY: the log's index was read while a commit was updating it; the next try reads it whole.
    for (int tries = 0; tries < kBusyTries; ++tries) {
      rc = sqlite3_wal_checkpoint_v2(syncDb_, "main", SQLITE_CHECKPOINT_PASSIVE, &logged, &copied);
      if (rc != SQLITE_BUSY) break;
      std::this_thread::yield();
    }
    if (rc == SQLITE_OK) copiedFrames_ = copied;
    reachedPin = rc == SQLITE_OK && copied >= pinnedAt;
  };
  auto unheldPass = [&] {
    {
      const std::lock_guard<std::mutex> commits(writeMutex_);
      movePin();
    }
    pass();
  };
  // Exact with writeMutex_ held; otherwise a commit may have come since.
  auto copiedAll = [&] { return reachedPin && pinnedAt == logFrames_.load(); };

  unheldPass();
  for (int i = 0; whole && rc == SQLITE_OK && !copiedAll() && i < kUnheldPasses &&
                  logFrames_.load() - copied > kHeldPassFrames;
       ++i) {
    unheldPass();
  }
  bool copiedWhole = false;
  bool restarted = false;
  bool restartFailed = false;
  if (rc == SQLITE_OK && (whole || (restart && copiedAll()))) {
    // Syncing first leaves the held pass only the pages of the last few commits to sync.
    if (whole && !copiedAll()) SyncLog();
    const std::lock_guard<std::mutex> commits(writeMutex_);
    if (whole && !copiedAll()) {
      movePin();
      pass();
    }
    copiedWhole = copiedAll();
    if (restart && copiedWhole) {
      restarted = RestartLog(cutLog);
      restartFailed = !restarted;
    }
  }
  const bool failed = rc != SQLITE_OK && rc != SQLITE_BUSY;
  const bool done = restart ? restarted : whole ? copiedWhole : reachedPin;
  {
    const std::lock_guard<std::mutex> state(stateMutex_);
    nextCheckpoint_ = startedAt + (failed || restartFailed ? options_.syncDelay
                                   : done                  ? std::chrono::milliseconds(0)
                                                           : kCheckpointRetry);
  }
  if (failed) {
    LogLine("save store " + path_ + ": checkpoint failed (" + SqliteReason(syncDb_) + ")");
    Synced(target, false, startedAt);
    return false;
  }
  if (reachedPin) {
    Synced(target, true, startedAt);
    return true;
  }
  // The pass stopped short of the pin: syncing the log covers what was not copied.
  return SyncLog();
}

bool SqlitePrefStore::RestartLog(bool cutFile) {
  EndPin();
  // With the log wholly copied this pass has nothing to do; it makes sure of it, since SQLite
  // starts the log anew only then.
  int logged = 0;
  int copied = 0;
  int rc = sqlite3_wal_checkpoint_v2(syncDb_, "main", SQLITE_CHECKPOINT_PASSIVE, &logged, &copied);
  std::string reason;
  if (rc != SQLITE_OK) {
    reason = SqliteReason(syncDb_);
  } else if (copied < logged) {
    reason = "the log is not wholly copied";
  } else if (const std::string limit = "PRAGMA journal_size_limit=" +
                                       std::to_string(cutFile ? options_.logSizeLimit : -1);
             !Exec(syncDb_, limit.c_str())) {
    // SQLite cuts the file in the write that starts the log anew, by this connection's limit.
    reason = SqliteReason(syncDb_);
  } else {
    // Setting the application id to the value it has still rewrites the file's first page: the
    // write is one page, which SQLite puts at the start of the log, syncing the new header here.
    static const std::string kFirstPageWrite =
        "BEGIN IMMEDIATE; PRAGMA application_id=" + std::to_string(kApplicationId) + "; COMMIT";
    if (sqlite3_exec(syncDb_, kFirstPageWrite.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
      reason = SqliteReason(syncDb_);
      if (!sqlite3_get_autocommit(syncDb_)) Exec(syncDb_, "ROLLBACK");
    } else if (logFrames_.load() != 1) {
      reason = "the write went to page " + std::to_string(logFrames_.load()) + " of the log";
    } else {
      copiedFrames_ = 0;
      // Another connection's write empties db_'s page cache: read back here, with commits held
      // anyway, the pages would otherwise be read by the next commit, 15 to 20 µs of it.
      sqlite3_step(readAll_);
      sqlite3_reset(readAll_);
    }
  }
  BeginPin();
  if (!reason.empty()) {
    LogLine("save store " + path_ + ": cannot start the log anew (" + reason + ")");
  }
  return reason.empty();
}

int64_t SqlitePrefStore::MovePin() {
  // A pin already at the log's end stays: taken anew over a wholly copied log, it would read
  // the file alone and no longer keep the log from starting anew.
  if (!pinned_ || logFrames_.load() > pinFrames_) {
    EndPin();
    BeginPin();
  }
  return committed_.load();
}

void SqlitePrefStore::BeginPin() {
  pinFrames_ = logFrames_.load();
  const bool began = sqlite3_step(pinBegin_) == SQLITE_DONE;
  sqlite3_reset(pinBegin_);
  // The read starts the transaction's view of the log.
  pinned_ = began && sqlite3_step(pinRead_) == SQLITE_ROW;
  sqlite3_reset(pinRead_);
  if (!pinned_) {
    const std::string reason = SqliteReason(pinDb_);
    if (began) Step(pinEnd_);
    LogLine("save store " + path_ + ": cannot hold the log open (" + reason + ")");
  }
}

void SqlitePrefStore::EndPin() {
  if (pinned_) Step(pinEnd_);
  pinned_ = false;
}

namespace {

// Whether a backup generation was made by a session that began on a new save, from the
// user_version in its header. A backup that cannot be read counts as one that went on from a save.
bool IsFreshBackup(const std::string& path) {
  unsigned char header[64] = {};
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool read = pread(fd, header, sizeof header, 0) == static_cast<ssize_t>(sizeof header);
  close(fd);
  return read && (BigEndian32(header + 60) & SqlitePrefStore::kFreshBackup) != 0;
}

// Puts the new copy `made` first among the backup generations of `file`, each older one a place
// further down. When there is no place left the oldest goes, unless it is the newest generation
// made by a session that went on from a save it found: then the oldest of the others goes. A game
// that began on a new save (perhaps because its save was lost) so never pushes out the last copy
// of a game that was played on. False with `reason` when a rename failed.
bool RotateBackups(const std::string& file, const std::string& made, bool fresh,
                   std::string* reason) {
  struct Generation {
    std::string path;
    bool fresh;
    bool keep = false;
  };
  std::vector<Generation> order{{made, fresh}};
  for (int n = 1; n <= SqlitePrefStore::kBackupGenerations; ++n) {
    const std::string path = SqlitePrefStore::BackupPath(file, n);
    if (access(path.c_str(), F_OK) == 0) order.push_back({path, IsFreshBackup(path)});
  }
  const auto played =
      std::find_if(order.begin(), order.end(), [](const auto& g) { return !g.fresh; });
  if (played != order.end()) played->keep = true;
  while (order.size() > static_cast<size_t>(SqlitePrefStore::kBackupGenerations)) {
    auto oldest = std::find_if(order.rbegin(), order.rend(), [](const auto& g) { return !g.keep; });
    order.erase(std::next(oldest).base());
  }
  // From the oldest place to the newest: each generation moves to a place that is free or whose
  // generation has moved on already or is the one let go.
  for (size_t place = order.size(); place-- > 0;) {
    const std::string target = SqlitePrefStore::BackupPath(file, static_cast<int>(place) + 1);
    if (order[place].path != target &&
        std::rename(order[place].path.c_str(), target.c_str()) != 0) {
      *reason = ErrnoText(errno);
      return false;
    }
  }
  return true;
}

}  // namespace

bool SqlitePrefStore::Backup() {
  const std::string backupPath = BackupPath(file_);
  std::error_code ec;
  const auto madeAt = std::filesystem::last_write_time(backupPath, ec);
  const auto now = std::filesystem::file_time_type::clock::now();
  if (!ec && madeAt <= now && now - madeAt < options_.backupInterval) return true;

  const std::string temporary = backupPath + ".tmp";
  std::filesystem::remove(temporary, ec);
  sqlite3* copy = nullptr;
  bool ok = sqlite3_open_v2(SqliteFileName(temporary).c_str(), &copy,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
  std::string reason;
  if (ok) {
    // The copy is made whole before it takes the backup's name: it needs no journal.
    Exec(copy, "PRAGMA journal_mode=OFF");
    Exec(copy, "PRAGMA synchronous=OFF");
    sqlite3_backup* backup = sqlite3_backup_init(copy, "main", syncDb_, "main");
    ok = backup != nullptr && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
    if (backup != nullptr) sqlite3_backup_finish(backup);
    const std::string mark =
        "PRAGMA user_version=" + std::to_string(createdAtOpen_ ? kFreshBackup : 0);
    ok = ok && Exec(copy, mark.c_str());
    if (!ok) reason = SqliteReason(copy);
  } else {
    reason = copy != nullptr ? SqliteReason(copy) : "cannot create it";
  }
  sqlite3_close(copy);
  if (ok) {
    const int fd = open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
    ok = fd >= 0 && fsync(fd) == 0;
    if (fd >= 0) close(fd);
    if (!ok) reason = ErrnoText(errno);
    ok = ok && RotateBackups(file_, temporary, createdAtOpen_, &reason);
  }
  if (!ok) {
    std::filesystem::remove(temporary, ec);
    LogLine("save store " + path_ + ": cannot write the backup " + backupPath + " (" + reason +
            ")");
    return false;
  }
  SyncFolderOf(backupPath);
  return true;
}

void SqlitePrefStore::EnterBackground() {
  {
    const std::lock_guard<std::mutex> state(stateMutex_);
    backgroundRequested_ = true;
  }
  wake_.notify_one();
}

bool SqlitePrefStore::MakeDurable() {
  if (closed_) return closeResult_;
  const std::lock_guard<std::mutex> sync(syncMutex_);
  return SyncLog();
}

bool SqlitePrefStore::Close() {
  if (closed_) return closeResult_;
  closed_ = true;
  EndFailureRun();
  if (syncThread_.joinable()) {
    {
      const std::lock_guard<std::mutex> state(stateMutex_);
      stopRequested_ = true;
    }
    wake_.notify_one();
    syncThread_.join();
    const std::lock_guard<std::mutex> sync(syncMutex_);
    closeResult_ = Checkpoint(CheckpointGoal::CopyAll);
    closeResult_ = Backup() && closeResult_;
  }
  {
    const std::lock_guard<std::mutex> commits(writeMutex_);
    EndPin();
  }
  for (sqlite3_stmt* statement :
       {begin_, commit_, rollback_, upsert_, deleteAll_, readAll_, pinBegin_, pinRead_, pinEnd_}) {
    sqlite3_finalize(statement);
  }
  // The game's connection goes last: closing it copies what is left of the log into the file and
  // removes the log.
  sqlite3_close(pinDb_);
  sqlite3_close(syncDb_);
  sqlite3_close(db_);
  lock_.reset();
  return closeResult_;
}

std::vector<StoreBackup> SqlitePrefStore::Backups() const {
  std::vector<StoreBackup> backups;
  for (int generation = 1; generation <= kBackupGenerations; ++generation) {
    const std::string path = BackupPath(file_, generation);
    std::error_code error;
    const auto written = std::filesystem::last_write_time(path, error);
    if (error) continue;  // none made yet
    sqlite3* db = nullptr;
    std::map<std::string, PrefValue, std::less<>> entries;
    int damagedRows = 0;
    const bool read = sqlite3_open_v2(SqliteFileName(path).c_str(), &db, SQLITE_OPEN_READONLY,
                                      options_.vfs) == SQLITE_OK &&
                      ReadPrefs(db, entries, damagedRows);
    sqlite3_close(db);
    if (!read) continue;  // a backup that cannot be read is no restore point
    StoreBackup backup;
    backup.utcSeconds = std::chrono::duration_cast<std::chrono::seconds>(
                            std::chrono::file_clock::to_sys(written).time_since_epoch())
                            .count();
    for (auto& [key, value] : entries) backup.entries.push_back({key, std::move(value)});
    backups.push_back(std::move(backup));
  }
  std::stable_sort(backups.begin(), backups.end(), [](const StoreBackup& a, const StoreBackup& b) {
    return a.utcSeconds > b.utcSeconds;
  });
  return backups;
}

}  // namespace quorvel
