// When the save's log starts anew, and who pays for it. A commit must never sync: in a stream of
// commits the log only grows, a quiet pause has the sync thread start it anew (so its file stops
// growing), and a stream with no pause at all still gets a restart past the bound. The save is
// opened on a pass-through VFS that tells which thread syncs a file and which writes a log's
// header (SQLite writes it when the log starts anew); the log's length is read from its file.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/desktop/sqlite_pref_store.hpp"
#include "support/files_and_log.hpp"

namespace quorvel {
namespace {

using std::chrono::milliseconds;

// What the watching VFS saw since Watch(): syncs and log header writes on the watched thread
// (the one that commits), and log header writes on any other.
struct Sightings {
  std::atomic<int> watchedSyncs{0};
  std::atomic<int> watchedHeaderWrites{0};
  std::atomic<int> otherHeaderWrites{0};
};

class WatchingVfs {
 public:
  static constexpr const char* kName = "watching";

  static WatchingVfs& Instance() {
    static WatchingVfs instance;
    return instance;
  }
  // Counts from now on, with `thread` as the one that commits.
  void Watch(std::thread::id thread) {
    const std::lock_guard<std::mutex> lock(mutex_);
    watched_ = thread;
    seen_.watchedSyncs = 0;
    seen_.watchedHeaderWrites = 0;
    seen_.otherHeaderWrites = 0;
  }
  const Sightings& Seen() const { return seen_; }

 private:
  struct File {
    sqlite3_file base;
    sqlite3_file* real;  // the system VFS's file, stored right after this one
    bool isLog;
  };

  WatchingVfs() {
    real_ = sqlite3_vfs_find(SqlitePrefStore::kSystemVfs);
    vfs_ = *real_;
    vfs_.iVersion = 2;
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.zName = kName;
    vfs_.pNext = nullptr;
    vfs_.xOpen = OpenFile;
    sqlite3_vfs_register(&vfs_, 0);
  }

  static bool OnWatchedThread() {
    WatchingVfs& vfs = Instance();
    const std::lock_guard<std::mutex> lock(vfs.mutex_);
    return std::this_thread::get_id() == vfs.watched_;
  }
  static sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

  static int OpenFile(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags,
                      int* outFlags) {
    auto* watched = reinterpret_cast<File*>(file);
    watched->base.pMethods = nullptr;
    watched->real = reinterpret_cast<sqlite3_file*>(watched + 1);
    watched->isLog = (flags & SQLITE_OPEN_WAL) != 0;
    sqlite3_vfs* real = Instance().real_;
    const int rc = real->xOpen(real, name, watched->real, flags, outFlags);
    if (rc == SQLITE_OK) watched->base.pMethods = &kMethods;
    return rc;
  }

  static int Write(sqlite3_file* file, const void* bytes, int amount, sqlite3_int64 offset) {
    if (reinterpret_cast<File*>(file)->isLog && offset == 0) {
      Sightings& seen = Instance().seen_;
      ++(OnWatchedThread() ? seen.watchedHeaderWrites : seen.otherHeaderWrites);
    }
    return Real(file)->pMethods->xWrite(Real(file), bytes, amount, offset);
  }
  static int Sync(sqlite3_file* file, int flags) {
    if (OnWatchedThread()) ++Instance().seen_.watchedSyncs;
    return Real(file)->pMethods->xSync(Real(file), flags);
  }

  static inline const sqlite3_io_methods kMethods = {
      2,
      [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); },
      [](sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
        return Real(f)->pMethods->xRead(Real(f), out, amount, offset);
      },
      Write,
      [](sqlite3_file* f, sqlite3_int64 size) {
        return Real(f)->pMethods->xTruncate(Real(f), size);
      },
      Sync,
      [](sqlite3_file* f, sqlite3_int64* size) {
        return Real(f)->pMethods->xFileSize(Real(f), size);
      },
      [](sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); },
      [](sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); },
      [](sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); },
      [](sqlite3_file* f, int op, void* arg) {
        return Real(f)->pMethods->xFileControl(Real(f), op, arg);
      },
      [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); },
      [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); },
      [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
        return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
      },
      [](sqlite3_file* f, int offset, int n, int flags) {
        return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
      },
      [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); },
      [](sqlite3_file* f, int deleteFlag) {
        return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
      },
      nullptr,
      nullptr,
  };

  sqlite3_vfs* real_ = nullptr;
  sqlite3_vfs vfs_{};
  std::mutex mutex_;
  std::thread::id watched_;
  Sightings seen_;
};

uint32_t BigEndian32(const unsigned char* bytes) {
  return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

// At most `limit` bytes from the start of the file.
std::vector<unsigned char> ReadFile(const std::string& path, uintmax_t limit) {
  std::ifstream in(path, std::ios::binary);
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(path, ec);
  std::vector<unsigned char> bytes(ec ? 0 : static_cast<size_t>(std::min(size, limit)));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<size_t>(in.gcount()));
  return bytes;
}

constexpr size_t kLogHeader = 32;
constexpr size_t kFrameHeader = 24;

class SaveLogTest : public ::testing::Test {
 protected:
  // Opens the save on the watching VFS and watches the calling thread from then on: what the
  // opening syncs is not counted.
  void Open(SqlitePrefStore::Options options) {
    WatchingVfs& vfs = WatchingVfs::Instance();  // registered on first use
    options.vfs = WatchingVfs::kName;
    SaveOpenError error;
    store_ = SqlitePrefStore::Open(Path(), options, &error);
    ASSERT_NE(store_, nullptr) << error.message;
    vfs.Watch(std::this_thread::get_id());
  }
  void CommitOne() {
    ++counter_;
    store_->SetInt("key" + std::to_string(counter_ % 20), counter_);
    store_->SetInt("counter", counter_);
    ASSERT_TRUE(store_->Commit());
  }
  // The pages in the log: the frames from its start whose salts are the header's. A log started
  // anew gets new salts, so the frames of the one before end the count.
  int32_t LogFrames() const {
    const std::vector<unsigned char> log = ReadFile(LogPath(), UINTMAX_MAX);
    if (log.size() < kLogHeader) return 0;
    const size_t frameSize = kFrameHeader + BigEndian32(log.data() + 8);
    int32_t frames = 0;
    for (size_t at = kLogHeader; at + frameSize <= log.size(); at += frameSize, ++frames) {
      if (!std::equal(log.begin() + 16, log.begin() + 24, log.begin() + at + 8)) break;
    }
    return frames;
  }
  // The header's first salt, which changes each time the log starts anew.
  uint32_t LogSalt() const {
    const std::vector<unsigned char> header = ReadFile(LogPath(), kLogHeader);
    return header.size() == kLogHeader ? BigEndian32(header.data() + 16) : 0;
  }
  bool WaitFor(const std::function<bool()>& done, milliseconds limit) const {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(milliseconds(2));
    }
    return done();
  }
  // Closes the save and opens it again: every commit is in it.
  void ExpectEveryCommitKept() {
    ASSERT_TRUE(store_->Close());
    SaveOpenError error;
    auto reopened = SqlitePrefStore::Open(Path(), SqlitePrefStore::Options{}, &error);
    ASSERT_NE(reopened, nullptr) << error.message;
    EXPECT_EQ(reopened->GetInt("counter", -1), counter_);
  }
  const Sightings& Seen() const { return WatchingVfs::Instance().Seen(); }
  std::string Path() const { return dir_.File("save.db"); }
  std::string LogPath() const { return Path() + "-wal"; }

  test::TempDir dir_;
  std::unique_ptr<SqlitePrefStore> store_;
  int32_t counter_ = 0;
};

TEST_F(SaveLogTest, AStreamOfCommitsOnlyGrowsTheLogAndNeverSyncs) {
  SqlitePrefStore::Options options;
  options.checkpointFrames = 1;  // any page not yet copied is copied at once
  options.quietTime = std::chrono::minutes(1);
  options.syncDelay = std::chrono::minutes(1);  // only checkpoints make commits durable
  ASSERT_NO_FATAL_FAILURE(Open(options));

  int32_t frames = LogFrames();
  for (int burst = 0; burst < 30; ++burst) {
    for (int i = 0; i < 25; ++i) CommitOne();
    // A breather, far shorter than the quiet time, until a checkpoint has copied the whole log:
    // the moment at which the next write would start the log anew, were it not pinned.
    if (!WaitFor([&] { return store_->DurableCommitCount() == store_->CommitCount(); },
                 milliseconds(2000))) {
      ADD_FAILURE() << "burst " << burst << ": no checkpoint copied the log";
      break;
    }
    const int32_t grown = LogFrames();
    EXPECT_GE(grown, frames + 25) << "burst " << burst;
    frames = grown;
  }
  EXPECT_EQ(Seen().watchedSyncs, 0);
  EXPECT_EQ(Seen().watchedHeaderWrites + Seen().otherHeaderWrites, 0);
  ExpectEveryCommitKept();
}

TEST_F(SaveLogTest, QuietPausesStartTheLogAnewSoItsFileStopsGrowing) {
  SqlitePrefStore::Options options;
  options.checkpointFrames = 50;
  options.quietTime = milliseconds(100);
  options.syncDelay = milliseconds(20);
  ASSERT_NO_FATAL_FAILURE(Open(options));

  constexpr int kCycles = 6;
  constexpr int kBurst = 120;
  uintmax_t firstSize = 0;
  for (int cycle = 0; cycle < kCycles; ++cycle) {
    for (int i = 0; i < kBurst; ++i) CommitOne();
    EXPECT_GE(LogFrames(), kBurst) << "cycle " << cycle;
    // Left alone, the log goes back to the one page of its restart.
    EXPECT_TRUE(WaitFor([&] { return LogFrames() == 1; }, milliseconds(3000)))
        << "cycle " << cycle << ": " << LogFrames() << " pages";
    const uintmax_t size = std::filesystem::file_size(LogPath());
    if (cycle == 0) firstSize = size;
    EXPECT_LE(size, firstSize) << "cycle " << cycle;
  }
  EXPECT_EQ(Seen().watchedSyncs, 0);
  EXPECT_EQ(Seen().watchedHeaderWrites, 0);
  EXPECT_GE(Seen().otherHeaderWrites, kCycles);
  ExpectEveryCommitKept();
}

TEST_F(SaveLogTest, AStreamWithoutAnyPauseStillStartsTheLogAnewPastTheBound) {
  SqlitePrefStore::Options options;
  options.checkpointFrames = 50;
  options.maxLogFrames = 400;
  options.quietTime = std::chrono::minutes(1);
  options.syncDelay = milliseconds(20);
  ASSERT_NO_FATAL_FAILURE(Open(options));

  int restarts = 0;
  uint32_t salt = LogSalt();
  for (int i = 0; i < 40'000 && restarts < 3; ++i) {
    CommitOne();
    const uint32_t now = LogSalt();
    restarts += now != salt;
    salt = now;
  }
  EXPECT_GE(restarts, 3);
  EXPECT_EQ(Seen().watchedSyncs, 0);
  EXPECT_EQ(Seen().watchedHeaderWrites, 0);
  ExpectEveryCommitKept();
}

TEST_F(SaveLogTest, WithTheGamesFiguresTheLogStaysSmall) {
  const SqlitePrefStore::Options options;  // the game's own
  ASSERT_NO_FATAL_FAILURE(Open(options));
  // Some 150 pages, a few minutes of the game's commits, then a quiet moment: the log starts anew.
  for (int i = 0; i < 150; ++i) CommitOne();
  ASSERT_GE(LogFrames(), 150);
  EXPECT_TRUE(WaitFor([&] { return LogFrames() == 1; }, milliseconds(3000)))
      << LogFrames() << " pages";
  // A long stream grows the log's file; starting anew cuts it back.
  for (int i = 0; i < 3000; ++i) CommitOne();
  ASSERT_GT(std::filesystem::file_size(LogPath()), static_cast<uintmax_t>(options.logSizeLimit));
  EXPECT_TRUE(WaitFor([&] { return LogFrames() == 1; }, milliseconds(3000)))
      << LogFrames() << " pages";
  EXPECT_LE(std::filesystem::file_size(LogPath()), static_cast<uintmax_t>(options.logSizeLimit));
  EXPECT_EQ(Seen().watchedSyncs, 0);
  ExpectEveryCommitKept();
}

}  // namespace
}  // namespace quorvel
