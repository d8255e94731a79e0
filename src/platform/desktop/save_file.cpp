// The damaged-save path of opening the desktop save: move aside, restore the newest backup
// generation that opens, or begin anew, all under the save's lock and beside the real file.
#include "platform/desktop/save_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// The files SQLite keeps beside a database, which belong to it wherever it goes.
constexpr const char* kCompanions[] = {"-wal", "-shm"};

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

// Moves the save and its log files to the first free PATH.damaged-N; false with `reason`.
bool MoveAside(const std::string& path, std::string* movedTo, std::string* reason) {
  std::string target;
  for (int n = 1;; ++n) {
    target = path + ".damaged-" + std::to_string(n);
    bool free = !Exists(target);
    for (const char* companion : kCompanions) free = free && !Exists(target + companion);
    if (free) break;
  }
  // The log first: a log left behind would be replayed into whatever comes next at the path.
  for (const char* companion : kCompanions) {
    if (Exists(path + companion) &&
        std::rename((path + companion).c_str(), (target + companion).c_str()) != 0) {
      *reason = std::strerror(errno);
      return false;
    }
  }
  if (std::rename(path.c_str(), target.c_str()) != 0) {
    *reason = std::strerror(errno);
    return false;
  }
  *movedTo = target;
  return true;
}

// Copies the backup to the save's path and syncs it: the copy is the save from now on.
bool RestoreBackup(const std::string& backup, const std::string& path) {
  std::error_code ec;
  if (!fs::is_regular_file(backup, ec) || !fs::copy_file(backup, path, ec)) return false;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  const bool synced = fd >= 0 && fsync(fd) == 0;
  if (fd >= 0) close(fd);
  return synced;
}

// Removes a restored copy that turned out unusable; the backup it came from stays.
void RemoveCopy(const std::string& path) {
  std::error_code ec;
  fs::remove(path, ec);
  for (const char* companion : kCompanions) fs::remove(path + companion, ec);
}

}  // namespace

SaveOpening OpenSave(const std::string& path, const SqlitePrefStore::Options& options) {
  SaveOpening result;
  result.store = SqlitePrefStore::Open(path, options, &result.error);
  if (result.store || result.error.failure != SaveOpenFailure::Damaged) return result;

  // The files are moved beside the real save, wherever links lead.
  const std::string file = SqlitePrefStore::RealPath(path);
  // The repair holds the lock, so a second game started meanwhile is told the save is in use;
  // the save is looked at again under it, in case another game repaired it first.
  std::shared_ptr<SaveLock> lock = SaveLock::Acquire(file, &result.error);
  if (lock == nullptr) return result;
  result.store = SqlitePrefStore::Open(path, options, &result.error, lock);
  if (result.store || result.error.failure != SaveOpenFailure::Damaged) return result;
  const std::string damage = result.error.message;

  std::string movedTo;
  std::string reason;
  if (!MoveAside(file, &movedTo, &reason)) {
    result.error = {SaveOpenFailure::Unavailable, damage + "; cannot move it aside: " + reason};
    return result;
  }
  // The newest generation of the backup that opens, else an older one.
  std::string restored;
  for (int generation = 1; generation <= SqlitePrefStore::kBackupGenerations; ++generation) {
    const std::string backup = SqlitePrefStore::BackupPath(file, generation);
    if (RestoreBackup(backup, file)) {
      result.store = SqlitePrefStore::Open(path, options, &result.error, lock);
      if (result.store) {
        result.recovery = SaveRecovery::RestoredBackup;
        restored = backup;
        break;
      }
    }
    RemoveCopy(file);
  }
  if (!result.store) {
    result.store = SqlitePrefStore::Open(path, options, &result.error, lock);
    if (!result.store) return result;
    result.recovery = SaveRecovery::StartedFresh;
  }
  result.report = damage + "; kept as " + movedTo +
                  (result.recovery == SaveRecovery::RestoredBackup
                       ? (restored == SqlitePrefStore::BackupPath(file)
                              ? std::string(", the last good copy restored")
                              : ", the newer copies unreadable, " + restored + " restored")
                       : ", no good copy to restore: a new game begins");
  return result;
}

}  // namespace quorvel
