// PrefStore in an SQLite file: the save of the desktop host. The whole key set is read into
// memory when the file is opened, so reads never touch the disk; a Commit writes the changed keys
// in one transaction to the write-ahead log and returns once the operating system holds them, so
// a killed process loses nothing committed. Surviving a power loss needs a sync, which a sync
// thread does: it syncs the log at most `syncDelay` after a commit, copies the log into the file
// (a checkpoint) once it has grown, and starts the log anew itself at a quiet moment (a held read
// transaction keeps SQLite from doing that, and syncing, in a commit). A commit waits for a sync
// only when it comes while the log starts anew (see Options). A commit the disk refuses for room
// has the log started anew and is tried once more. EnterBackground and Close make everything
// durable and refresh the rolling backup (three generations). Only files marked as this game's
// saves (or older saves with the game's table) are opened; a lock file keeps a second game out.
// Every file goes beside the real save, wherever links in its path lead.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/cached_pref_store.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace quorvel {

// Why a save could not be opened. Only a damaged save is the game's to repair (see save_file.hpp);
// the others are reported and the file is left as it is.
enum class SaveOpenFailure : uint8_t {
  Held,         // another process has it open
  Foreign,      // not this game's save: another program's file, or too short to tell
  Damaged,      // this game's save (or a folder in its place) that cannot be read
  ReadOnly,     // the file or its folder cannot be written
  Unavailable,  // anything else: a folder that cannot be made, an I/O error
};

struct SaveOpenError {
  SaveOpenFailure failure = SaveOpenFailure::Unavailable;
  std::string message;  // names the file: "PATH: reason"
};

// An exclusive claim on a save path: an flock on PATH.lock, released when the last copy goes. The
// lock file is never deleted, since deleting a lock file that another process is about to take
// would let two games in.
class SaveLock {
 public:
  static std::shared_ptr<SaveLock> Acquire(const std::string& savePath, SaveOpenError* error);
  ~SaveLock();
  SaveLock(const SaveLock&) = delete;
  SaveLock& operator=(const SaveLock&) = delete;

 private:
  explicit SaveLock(int fd) : fd_(fd) {}
  int fd_;
};

class SqlitePrefStore final : public CachedPrefStore {
 public:
  // SQLite's unix VFS in its exclusive form: while the save is open no other process can read or
  // write it, and the log's index lives in this process's memory instead of a shared file, so a
  // commit takes no file locks (half the work of a commit, measured). The game's own connections
  // share the index as before.
  static constexpr const char* kSystemVfs = "unix-excl";

  // When commits become durable; the defaults are the game's, tests shorten them.
  struct Options {
    std::chrono::milliseconds syncDelay{1000};  // the longest a commit waits for its sync
    // Log pages not yet copied beyond which the sync thread checkpoints while commits go on.
    int32_t checkpointFrames = 1000;
    // A pause without commits this long is a quiet moment. The game commits once per player
    // action or second of income, so such pauses come all the time.
    std::chrono::milliseconds quietTime{50};
    // Log pages past which the log is started anew at the next quiet moment: at the game's one to
    // three pages a second, a restart every half minute to a minute and a log of some 100 KB, so
    // that a nearly full disk still holds it.
    int32_t restartFrames = 96;
    // The size in bytes to which the log's file is cut when it starts anew after growing past it
    // (SQLite's journal_size_limit), so that a long stream of commits does not keep its room. It
    // lies above what a burst of a thousand one-page commits writes (1 MB): commits that grow the
    // file again after each cut take a third longer (measured), so bursts should not meet it.
    int64_t logSizeLimit = 2 * 1024 * 1024;
    // Log pages beyond which the log is started anew without a quiet moment, holding commits back
    // for the last pages of the copy and the restart: only a stream of commits with no pause of
    // quietTime gets there. 16,384 of the save's 1 KiB pages are a 17 MB log, some 16,000
    // one-key commits.
    int32_t maxLogFrames = 16384;
    std::chrono::seconds backupInterval{60};  // the least time between two backups
    const char* vfs = kSystemVfs;             // SQLite VFS by name; test VFSs wrap kSystemVfs
  };

  // The file header's application id of this game's saves ("QVL1").
  static constexpr int32_t kApplicationId = 0x51564C31;

  // Opens or creates the save at `path` (always a file name, never an SQLite URI), creating its
  // folders. On failure returns null and fills `*error`; nothing is deleted or replaced, and a
  // file that is not this game's is not changed at all. `heldLock` is the path's lock when the
  // caller already holds it.
  static std::unique_ptr<SqlitePrefStore> Open(const std::string& path, const Options& options,
                                               SaveOpenError* error,
                                               std::shared_ptr<SaveLock> heldLock = nullptr);
  // The same with the game's options; `*error` gets the message only.
  static std::unique_ptr<SqlitePrefStore> Open(const std::string& path, std::string* error);
  // Closes as Close does; its failures are logged.
  ~SqlitePrefStore() override;
  SqlitePrefStore(const SqlitePrefStore&) = delete;
  SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;

  const std::string& Path() const { return path_; }
  // The save's path with every symbolic link in it resolved (the folders above it and the file
  // itself, even a link to a save not made yet): the lock, the log, the backups and the damaged
  // copies go beside the real file. Folders that do not exist are taken as written.
  static std::string RealPath(const std::string& path);
  // The rolling backup keeps this many generations: PATH.backup (the newest), PATH.backup-2 …
  static constexpr int kBackupGenerations = 3;
  static std::string BackupPath(const std::string& path, int generation = 1) {
    return path + ".backup" + (generation == 1 ? "" : "-" + std::to_string(generation));
  }
  // A backup's header holds kFreshBackup in its user_version when a session that began on a new
  // save made it: such a backup never pushes out the last generation made by a session that went
  // on from a save it found.
  static constexpr uint32_t kFreshBackup = 1;

  // The game went to the background: the sync thread checkpoints the whole log, starts it anew
  // and refreshes the backup (at most once per backupInterval). Returns at once.
  void EnterBackground();
  // Syncs the log on the calling thread: every commit returned so far survives a power loss.
  // False (logged) when the storage refused.
  bool MakeDurable();
  // Stops the sync thread, checkpoints the whole log, refreshes the backup and lets the file
  // go. False (logged) when the checkpoint or the backup failed; the commits stay in the log,
  // and the next open replays them. The store takes no commits afterwards.
  bool Close();

  // The rolling backups that can be read, newest first, each as of its file's last write.
  std::vector<StoreBackup> Backups() const override;

  // Commits so far, and those of them that a power loss can no longer undo.
  int64_t CommitCount() const { return committed_.load(); }
  int64_t DurableCommitCount() const { return durable_.load(); }

 private:
  using SteadyTime = std::chrono::steady_clock::time_point;

  SqlitePrefStore() = default;
  // One transaction; a refused one is rolled back and logged in one line.
  bool Persist(const Changes& changes) override;
  bool Write(const Changes& changes);
  // A refused commit is logged once for a run of the same failure, with a count of the rest when
  // the run ends (and every kFailureSummaryEvery in a long one, the run then going on).
  void NoteFailure(const std::string& reason, size_t writes);
  void EndFailureRun(const std::string& goesOn = {});
  bool OpenConnections(const std::string& sqlitePath, bool legacy, SaveOpenError* error);
  void NoteCommit();

  // What a checkpoint is for.
  enum class CheckpointGoal : uint8_t {
    CopySome,        // copy the log as it is, commits going on meanwhile
    RestartIfQuiet,  // that, then start the log anew unless a commit came meanwhile
    CopyAll,         // copy the whole log, holding commits back for its last pages
    RestartAlways,   // that, then start the log anew
  };

  // The sync thread and what it does; each step holds syncMutex_.
  void SyncLoop();
  bool SyncLog();
  // False when a checkpoint failed (logged); the pages it did not copy are synced in the log.
  // `cutLog`: a restart cuts the log's file back to logSizeLimit.
  bool Checkpoint(CheckpointGoal goal, bool cutLog = true);
  // With writeMutex_ held and the log wholly copied: lets the pin go, has SQLite start the log
  // anew by a one-page write on syncDb_ (cutting its file back when `cutFile`), pins the new log
  // and fills db_'s page cache again. False (logged) when the log did not start anew.
  bool RestartLog(bool cutFile = true);
  // The pin, with writeMutex_ held: a read transaction on pinDb_ that keeps SQLite from starting
  // the log anew in a commit, and that bounds how far a checkpoint copies. MovePin takes it anew
  // at the log's end and returns the commits it covers.
  int64_t MovePin();
  void BeginPin();
  void EndPin();
  bool Backup();
  // Marks every commit up to `target` durable (or, when `ok` is false, puts them back).
  void Synced(int64_t target, bool ok, SteadyTime startedAt);

  std::string path_;            // as given, for the messages
  std::string file_;            // with its links resolved, for every file
  bool createdAtOpen_ = false;  // the session began on a new save
  Options options_;
  std::shared_ptr<SaveLock> lock_;
  bool closed_ = false;
  bool closeResult_ = true;

  // The game thread's connection and its statements.
  sqlite3* db_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  sqlite3_stmt* readAll_ = nullptr;  // reads every page of the table into the connection's cache
  std::mutex writeMutex_;            // held by a commit, and by the sync thread to move the pin

  // The sync thread's connection: syncs, checkpoints, backups and the log's restarts.
  sqlite3* syncDb_ = nullptr;
  std::mutex syncMutex_;
  std::thread syncThread_;

  // The pin's connection and its statements; pinFrames_ is the log's length at its start. Both
  // guarded by writeMutex_.
  sqlite3* pinDb_ = nullptr;
  sqlite3_stmt* pinBegin_ = nullptr;
  sqlite3_stmt* pinRead_ = nullptr;
  sqlite3_stmt* pinEnd_ = nullptr;
  bool pinned_ = false;
  int32_t pinFrames_ = 0;

  // What the sync thread waits on, guarded by stateMutex_.
  std::mutex stateMutex_;
  std::condition_variable wake_;
  std::optional<SteadyTime> firstUnsynced_;  // the first commit the last sync did not cover
  bool backgroundRequested_ = false;
  bool stopRequested_ = false;
  SteadyTime nextCheckpoint_{};  // a checkpoint that left log pages behind waits until then
  SteadyTime lastCommit_{};
  std::atomic<int64_t> committed_{0};
  std::atomic<int64_t> durable_{0};
  std::atomic<int32_t> logFrames_{0};     // pages in the log after the last write
  std::atomic<int32_t> copiedFrames_{0};  // of them, those the last checkpoint copied
  int32_t framesAtLastCommit_ = 0;        // the game thread's last look at logFrames_

  // The run of refused commits, on the game thread: its line and the failures not yet logged.
  std::string failure_;
  int64_t unloggedFailures_ = 0;
};

}  // namespace quorvel
