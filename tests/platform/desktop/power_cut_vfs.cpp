// The power-cut VFS (power_cut_vfs.hpp). Files SQLite opens are opened in the real VFS too, so
// locks and the shared-memory index behave as they do for the game; only the contents of the
// database, journal and log go through the simulated page cache. The cache of a file outlives
// its handles, as the operating system's does, and is shared by every handle on the same path.
#include "platform/desktop/power_cut_vfs.hpp"

#include "platform/desktop/sqlite_pref_store.hpp"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

namespace quorvel::test {
namespace {

// Each cached file has two states: contents, which SQLite reads back at once, and pending, the
// ordered changes the file on disk still lacks. Open ties a handle to the cache of its path, Write
// and Truncate change both states, and Sync replays pending onto the disk. FailPower replays a
// random part of it instead and sets a flag that makes later reads, writes and syncs fail. The
// callbacks and the PowerCutVfs methods share one State behind one mutex. Instance must run before
// the VFS is used, as it finds the real VFS that the callbacks forward to.
constexpr int64_t kSector = 512;

// What a file holds as the process sees it, and the writes the disk has not been given yet.
struct CachedFile {
  struct Pending {
    // With `truncate` this is the new length of the file, not a position to write at.
    int64_t offset;
    std::vector<unsigned char> bytes;  // empty with `truncate`
    bool truncate = false;
  };
  // Closing any descriptor of a file releases the process's POSIX record locks on it, even those
  // taken through another descriptor, such as SQLite's own.
  int fd = -1;  // on the real file, open until the next Reset so that no close drops its locks
  bool isLog = false;
  std::vector<unsigned char> contents;
  // Kept in the order SQLite made them: later writes may overlap earlier ones, so a replay in
  // another order would leave old bytes on top.
  std::vector<Pending> pending;
};

// The mutex guards everything here but `real`, which is set once in Instance and then read without
// it.
struct State {
  std::mutex mutex;
  sqlite3_vfs* real = nullptr;
  std::map<std::string, std::unique_ptr<CachedFile>> files;
  int64_t writes = 0;
  int64_t cutAt = 0;
  bool failed = false;
  std::mt19937_64 random;
  // Stays set across Reset, unlike the counters below and above it.
  std::function<int64_t()> progress;
  int64_t durable = 0;
};

State& Shared() {
  static State state;
  return state;
}

// pwrite may take fewer bytes than asked, so the loop goes on with the rest: of 4096 bytes with
// 1000 taken, the next call writes 3096 at offset + 1000.
void WriteAt(int fd, int64_t offset, const unsigned char* bytes, size_t size) {
  while (size > 0) {
    const ssize_t n = pwrite(fd, bytes, size, offset);
    if (n <= 0) return;
    bytes += n;
    size -= static_cast<size_t>(n);
    offset += n;
  }
}

void Apply(int fd, const CachedFile::Pending& write) {
  if (write.truncate) {
    if (ftruncate(fd, write.offset) != 0) return;
  } else {
    WriteAt(fd, write.offset, write.bytes.data(), write.bytes.size());
  }
}

// The power fails: each pending write is dropped or torn sector by sector. Holds the mutex.
void FailPower(State& state) {
  if (state.failed) return;
  state.failed = true;
  // The map goes through the files in path order, so the same seed and the same pending writes
  // draw the same numbers and do the same damage.
  for (auto& [path, file] : state.files) {
    for (const CachedFile::Pending& write : file->pending) {
      // Each write is drawn for on its own, so a later one can survive where an earlier one is
      // lost, as when a disk reorders its writes.
      if (state.random() % 2 == 0) continue;  // dropped
      if (write.truncate) {
        Apply(file->fd, write);
        continue;
      }
      // Torn: the sectors the write touches each end up new, old or garbage.
      const int64_t end = write.offset + static_cast<int64_t>(write.bytes.size());
      // Pieces end at sector boundaries of the file, not of the write. A write of 600 bytes at
      // 1000 is split into 1000 to 1024, 1024 to 1536 and 1536 to 1600, and each piece gets its
      // own draw.
      for (int64_t from = write.offset; from < end;) {
        const int64_t to = std::min(end, (from / kSector + 1) * kSector);
        const size_t size = static_cast<size_t>(to - from);
        switch (state.random() % 3) {
          case 0:
            WriteAt(file->fd, from, write.bytes.data() + (from - write.offset), size);
            break;
          case 1: {
            std::vector<unsigned char> garbage(size);
            for (unsigned char& b : garbage) b = static_cast<unsigned char>(state.random());
            WriteAt(file->fd, from, garbage.data(), size);
            break;
          }
          default:
            break;  // old
        }
        from = to;
      }
    }
    // What survived is on disk now. The contents still show every write, but Read refuses to give
    // them out until Reset.
    file->pending.clear();
  }
}

// SQLite sees only `base`, which must stay the first member for the casts from sqlite3_file to
// hold. The cache belongs to State, not to the handle.
struct ShimFile {
  sqlite3_file base;
  CachedFile* cached;  // null: passed straight through
  sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* file) {
  return reinterpret_cast<ShimFile*>(file)->real;
}

// Only the real handle is closed. Pending writes stay in the shared cache, so closing a file does
// not make them durable.
int Close(sqlite3_file* file) {
  return Real(file)->pMethods->xClose(Real(file));
}

int Read(sqlite3_file* file, void* out, int amount, sqlite3_int64 offset) {
  auto* shim = reinterpret_cast<ShimFile*>(file);
  if (shim->cached == nullptr) return Real(file)->pMethods->xRead(Real(file), out, amount, offset);
  State& state = Shared();
  const std::lock_guard<std::mutex> lock(state.mutex);
  if (state.failed) return SQLITE_IOERR_READ;
  const std::vector<unsigned char>& contents = shim->cached->contents;
  // With 1000 bytes of contents, a read of 200 at 900 has 100 available; a read that starts past
  // the end comes out negative and is clamped to 0.
  const int64_t available =
      std::clamp<int64_t>(static_cast<int64_t>(contents.size()) - offset, 0, amount);
  if (available > 0) std::memcpy(out, contents.data() + offset, static_cast<size_t>(available));
  if (available == amount) return SQLITE_OK;
  // SQLite requires the unread rest of the buffer to be zeroed on a short read.
  std::memset(static_cast<char*>(out) + available, 0, static_cast<size_t>(amount - available));
  return SQLITE_IOERR_SHORT_READ;
}

int Write(sqlite3_file* file, const void* bytes, int amount, sqlite3_int64 offset) {
  auto* shim = reinterpret_cast<ShimFile*>(file);
  if (shim->cached == nullptr) {
    return Real(file)->pMethods->xWrite(Real(file), bytes, amount, offset);
  }
  State& state = Shared();
  const std::lock_guard<std::mutex> lock(state.mutex);
  if (state.failed) return SQLITE_IOERR_WRITE;
  // The count goes up before the comparison, so a `cutAt` of 0 never matches. With 3, two writes
  // succeed and the third cuts the power without entering the cache. Files passed straight through
  // are not counted.
  if (++state.writes == state.cutAt) {
    FailPower(state);
    return SQLITE_IOERR_WRITE;
  }
  std::vector<unsigned char>& contents = shim->cached->contents;
  const auto* from = static_cast<const unsigned char*>(bytes);
  // A write past the end fills the gap with zeros, as a hole in a real file reads.
  if (contents.size() < static_cast<size_t>(offset + amount)) contents.resize(offset + amount);
  std::memcpy(contents.data() + offset, from, static_cast<size_t>(amount));
  // The bytes are copied, because SQLite may reuse its buffer once the call returns.
  shim->cached->pending.push_back({offset, {from, from + amount}});
  return SQLITE_OK;
}

int Truncate(sqlite3_file* file, sqlite3_int64 size) {
  auto* shim = reinterpret_cast<ShimFile*>(file);
  if (shim->cached == nullptr) return Real(file)->pMethods->xTruncate(Real(file), size);
  State& state = Shared();
  const std::lock_guard<std::mutex> lock(state.mutex);
  if (state.failed) return SQLITE_IOERR_TRUNCATE;
  shim->cached->contents.resize(static_cast<size_t>(size));
  shim->cached->pending.push_back({size, {}, true});
  return SQLITE_OK;
}

int Sync(sqlite3_file* file, int flags) {
  auto* shim = reinterpret_cast<ShimFile*>(file);
  if (shim->cached == nullptr) return Real(file)->pMethods->xSync(Real(file), flags);
  State& state = Shared();
  std::function<int64_t()> progress;
  {
    const std::lock_guard<std::mutex> lock(state.mutex);
    // Copied so that it can be called without the mutex, which is not recursive: a callback that
    // asked for Writes() or Durable() would otherwise deadlock.
    progress = state.progress;
  }
  // Read before the sync: whatever had returned by then is in the cache the sync writes out.
  const int64_t reached = shim->cached->isLog && progress ? progress() : 0;
  const std::lock_guard<std::mutex> lock(state.mutex);
  // Checked only now because the power may fail while `progress` runs; the value it gave is then
  // not counted as durable.
  if (state.failed) return SQLITE_IOERR_FSYNC;
  for (const CachedFile::Pending& write : shim->cached->pending) Apply(shim->cached->fd, write);
  shim->cached->pending.clear();
  // Two syncs may finish in the other order than they asked for progress. If one that read 7 ends
  // before one that read 5, the value stays 7.
  if (shim->cached->isLog) state.durable = std::max(state.durable, reached);
  return SQLITE_OK;
}

// The size must come from the cache, since the file on disk lags behind until the next sync.
int FileSize(sqlite3_file* file, sqlite3_int64* size) {
  auto* shim = reinterpret_cast<ShimFile*>(file);
  if (shim->cached == nullptr) return Real(file)->pMethods->xFileSize(Real(file), size);
  State& state = Shared();
  const std::lock_guard<std::mutex> lock(state.mutex);
  if (state.failed) return SQLITE_IOERR_FSTAT;
  *size = static_cast<sqlite3_int64>(shim->cached->contents.size());
  return SQLITE_OK;
}

// Takes the mutex itself, so it must not be called with the mutex held.
bool PowerFailedNow() {
  State& state = Shared();
  const std::lock_guard<std::mutex> lock(state.mutex);
  return state.failed;
}

int Lock(sqlite3_file* file, int level) {
  if (PowerFailedNow()) return SQLITE_IOERR_LOCK;
  return Real(file)->pMethods->xLock(Real(file), level);
}
// Still works after the power has failed, so that handles can let go of their locks and close.
int Unlock(sqlite3_file* file, int level) {
  return Real(file)->pMethods->xUnlock(Real(file), level);
}
int CheckReservedLock(sqlite3_file* file, int* out) {
  return Real(file)->pMethods->xCheckReservedLock(Real(file), out);
}
int FileControl(sqlite3_file* file, int op, void* arg) {
  // A size hint would grow the real file past what was synced.
  if (op == SQLITE_FCNTL_SIZE_HINT) return SQLITE_OK;
  return Real(file)->pMethods->xFileControl(Real(file), op, arg);
}
int SectorSize(sqlite3_file* file) {
  return Real(file)->pMethods->xSectorSize(Real(file));
}
int DeviceCharacteristics(sqlite3_file* file) {
  return Real(file)->pMethods->xDeviceCharacteristics(Real(file));
}
int ShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out) {
  if (PowerFailedNow()) return SQLITE_IOERR_SHMMAP;
  return Real(file)->pMethods->xShmMap(Real(file), region, size, extend, out);
}
int ShmLock(sqlite3_file* file, int offset, int n, int flags) {
  // The same call takes and releases locks; only taking one is refused after the failure.
  if (PowerFailedNow() && (flags & SQLITE_SHM_LOCK) != 0) return SQLITE_IOERR_SHMLOCK;
  return Real(file)->pMethods->xShmLock(Real(file), offset, n, flags);
}
void ShmBarrier(sqlite3_file* file) {
  Real(file)->pMethods->xShmBarrier(Real(file));
}
int ShmUnmap(sqlite3_file* file, int deleteFlag) {
  return Real(file)->pMethods->xShmUnmap(Real(file), deleteFlag);
}

// Version 2 has the shared-memory methods a log needs but not the memory-mapping ones, so reads
// cannot bypass the cache.
const sqlite3_io_methods kMethods = {
    2,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    nullptr,
    nullptr,
};

int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  State& state = Shared();
  auto* shim = reinterpret_cast<ShimFile*>(file);
  // SQLite calls xClose after a failed open if the methods are set, so they stay null until the
  // real open has succeeded.
  shim->base.pMethods = nullptr;
  shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
  shim->cached = nullptr;
  // Comes before the cache is filled, because it creates a missing file and the plain open further
  // down does not.
  const int rc = state.real->xOpen(state.real, name, shim->real, flags, outFlags);
  if (rc != SQLITE_OK) return rc;
  shim->base.pMethods = &kMethods;
  const bool cached =
      name != nullptr &&
      (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_WAL)) != 0;
  if (!cached) return SQLITE_OK;
  const std::lock_guard<std::mutex> lock(state.mutex);
  // An existing entry is used as it is, with its pending writes; the disk is read only for a path
  // seen for the first time since a Reset or Delete.
  std::unique_ptr<CachedFile>& entry = state.files[name];
  if (!entry) {
    entry = std::make_unique<CachedFile>();
    entry->isLog = (flags & SQLITE_OPEN_WAL) != 0;
    entry->fd = open(name, O_RDWR | O_CLOEXEC);
    const off_t size = entry->fd >= 0 ? lseek(entry->fd, 0, SEEK_END) : 0;
    entry->contents.resize(static_cast<size_t>(std::max<off_t>(size, 0)));
    if (size > 0 && pread(entry->fd, entry->contents.data(), entry->contents.size(), 0) != size) {
      entry->contents.clear();
    }
  }
  // The pointer stays good as the map grows, but Reset and Delete destroy the cache, so handles
  // must be closed before either.
  shim->cached = entry.get();
  (void)vfs;
  return SQLITE_OK;
}

// Unlike a write, a delete reaches the disk at once and takes the file's pending writes with it.
int Delete(sqlite3_vfs*, const char* name, int syncDir) {
  State& state = Shared();
  {
    const std::lock_guard<std::mutex> lock(state.mutex);
    if (state.failed) return SQLITE_IOERR_DELETE;
    // Its handles are closed; a file made again at the path starts a new cache.
    const auto found = state.files.find(name);
    if (found != state.files.end()) {
      if (found->second->fd >= 0) close(found->second->fd);
      state.files.erase(found);
    }
  }
  return state.real->xDelete(state.real, name, syncDir);
}

int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
  State& state = Shared();
  {
    const std::lock_guard<std::mutex> lock(state.mutex);
    const auto found = state.files.find(name);
    // A journal or log not yet synced may be empty on disk, so the cache answers for the files it
    // holds; an empty one counts as absent.
    if (flags == SQLITE_ACCESS_EXISTS && found != state.files.end()) {
      *out = !found->second->contents.empty();
      return SQLITE_OK;
    }
  }
  return state.real->xAccess(state.real, name, flags, out);
}

int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
  return Shared().real->xFullPathname(Shared().real, name, size, out);
}
int Randomness(sqlite3_vfs*, int size, char* out) {
  return Shared().real->xRandomness(Shared().real, size, out);
}
int Sleep(sqlite3_vfs*, int microseconds) {
  return Shared().real->xSleep(Shared().real, microseconds);
}
int CurrentTime(sqlite3_vfs*, double* out) {
  return Shared().real->xCurrentTime(Shared().real, out);
}
int LastError(sqlite3_vfs*, int size, char* out) {
  return Shared().real->xGetLastError(Shared().real, size, out);
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
  return Shared().real->xCurrentTimeInt64(Shared().real, out);
}

}  // namespace

PowerCutVfs& PowerCutVfs::Instance() {
  static PowerCutVfs instance;
  static sqlite3_vfs vfs = [] {
    State& state = Shared();
    state.real = sqlite3_vfs_find(SqlitePrefStore::kSystemVfs);
    sqlite3_vfs v{};
    v.iVersion = 2;
    // SQLite allocates this much for each handle: the shim, then the real VFS's own file, which
    // Open places right behind it.
    v.szOsFile = static_cast<int>(sizeof(ShimFile)) + state.real->szOsFile;
    v.mxPathname = state.real->mxPathname;
    v.zName = kName;
    v.xOpen = Open;
    v.xDelete = Delete;
    v.xAccess = Access;
    v.xFullPathname = FullPathname;
    v.xRandomness = Randomness;
    v.xSleep = Sleep;
    v.xCurrentTime = CurrentTime;
    v.xGetLastError = LastError;
    v.xCurrentTimeInt64 = CurrentTimeInt64;
    return v;
  }();
  // Registered after `vfs` is filled in, and not as the default, so only a save that names this
  // VFS uses it. SQLite keeps the pointer, hence the static.
  static const bool registered = sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
  (void)registered;
  return instance;
}

// Pending writes are discarded without touching the disk unless the power failed first. Every
// handle must be closed by now, as the caches they point to are destroyed.
void PowerCutVfs::Reset(int64_t cutAtWrite, uint64_t seed) {
  State& state = Shared();
  const std::lock_guard<std::mutex> lock(state.mutex);
  for (auto& [path, file] : state.files) {
    if (file->fd >= 0) close(file->fd);
  }
  state.files.clear();
  state.writes = 0;
  state.cutAt = cutAtWrite;
  state.failed = false;
  state.random.seed(seed);
  state.durable = 0;
}

void PowerCutVfs::CutNow() {
  State& state = Shared();
  const std::lock_guard<std::mutex> lock(state.mutex);
  FailPower(state);
}

bool PowerCutVfs::PowerFailed() const {
  return PowerFailedNow();
}

void PowerCutVfs::SetProgress(std::function<int64_t()> progress) {
  State& state = Shared();
  const std::lock_guard<std::mutex> lock(state.mutex);
  state.progress = std::move(progress);
}

int64_t PowerCutVfs::Durable() const {
  State& state = Shared();
  const std::lock_guard<std::mutex> lock(state.mutex);
  return state.durable;
}

// Includes the write that cut the power, but not those refused after it.
int64_t PowerCutVfs::Writes() const {
  State& state = Shared();
  const std::lock_guard<std::mutex> lock(state.mutex);
  return state.writes;
}

}  // namespace quorvel::test
