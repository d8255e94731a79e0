// Which files the save opens and what becomes of those it cannot: another program's files are
// refused and left as they were, saves from before the mark are marked, damaged saves are moved
// aside and replaced by the backup or a fresh save, a read-only save says so, a path is never an
// SQLite URI. Also when commits become durable and when the backup is made.
#include <fcntl.h>
#include <linux/capability.h>
#include <sqlite3.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/desktop/save_file.hpp"
#include "support/files_and_log.hpp"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

using test::ReadBytes;
using test::WriteBytes;

// Runs SQL through a connection of its own and returns the first column of the last row.
std::string Sql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  std::string last;
  if (sqlite3_open(path.c_str(), &db) == SQLITE_OK) {
    sqlite3_exec(
        db, sql.c_str(),
        [](void* out, int, char** values, char**) {
          *static_cast<std::string*>(out) = values[0] != nullptr ? values[0] : "";
          return 0;
        },
        &last, nullptr);
  }
  sqlite3_close(db);
  return last;
}

std::vector<std::string> FolderEntries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class SaveFileTest : public ::testing::Test {
 protected:
  std::string Path() const { return dir_.File("save.db"); }
  // A closed save holding `keys` keys "keyN" = N and a backup of that state.
  void MakeSave(int keys) {
    SqlitePrefStore::Options options;
    options.backupInterval = std::chrono::seconds(0);
    SaveOpenError error;
    auto store = SqlitePrefStore::Open(Path(), options, &error);
    ASSERT_NE(store, nullptr) << error.message;
    for (int i = 0; i < keys; ++i) store->SetInt("key" + std::to_string(i), i);
    ASSERT_TRUE(store->Commit());
    ASSERT_TRUE(store->Close());
  }
  test::TempDir dir_;
};

TEST_F(SaveFileTest, FilesThatAreNotOurSavesAreRefusedAndLeftAlone) {
  const std::string other = dir_.File("other.db");
  Sql(other, "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1)");
  const std::string marked = dir_.File("marked.db");
  Sql(marked,
      "PRAGMA application_id=1234; CREATE TABLE prefs (key TEXT PRIMARY KEY, kind "
      "INTEGER, intValue INTEGER, textValue TEXT)");
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"one byte", "x"},
      {"text", "{\"volume\": 3}\n"},
      {"header only", std::string("SQLite format 3\0\x10", 18)},
      {"another program's database", ReadBytes(other)},
      {"another program's mark", ReadBytes(marked)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir folder;
    const std::string path = folder.File("save.db");
    WriteBytes(path, c.bytes);
    const SaveOpening opening = OpenSave(path);
    EXPECT_EQ(opening.store, nullptr);
    EXPECT_EQ(opening.error.failure, SaveOpenFailure::Foreign);
    EXPECT_EQ(opening.error.message.rfind(path + ": not a Quorvel save", 0), 0u)
        << opening.error.message;
    EXPECT_EQ(ReadBytes(path), c.bytes);
    EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"save.db"});
  }
}

TEST_F(SaveFileTest, ASaveFromBeforeTheMarkOpensAndIsMarked) {
  Sql(Path(),
      "PRAGMA journal_mode=WAL; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER "
      "NOT NULL, intValue INTEGER, textValue TEXT) WITHOUT ROWID; "
      "INSERT INTO prefs VALUES ('coins', 0, 120, NULL)");
  ASSERT_EQ(Sql(Path(), "PRAGMA application_id"), "0");
  {
    const SaveOpening opening = OpenSave(Path());
    ASSERT_NE(opening.store, nullptr) << opening.error.message;
    EXPECT_EQ(opening.recovery, SaveRecovery::None);
    EXPECT_EQ(opening.store->GetInt("coins", 0), 120);
  }
  EXPECT_EQ(Sql(Path(), "PRAGMA application_id"), std::to_string(SqlitePrefStore::kApplicationId));
  // A new save is marked from the start.
  const std::string fresh = dir_.File("fresh.db");
  ASSERT_NE(OpenSave(fresh).store, nullptr);
  EXPECT_EQ(Sql(fresh, "PRAGMA application_id"), std::to_string(SqlitePrefStore::kApplicationId));
}

// What damages a save, and how: the file emptied or cut short, bytes of its second page inverted, a
// folder in its place.
struct Damage {
  const char* name;
  std::function<void(const std::string& path)> apply;
};

const Damage kDamages[] = {
    {"emptied", [](const std::string& path) { fs::resize_file(path, 0); }},
    {"truncated", [](const std::string& path) { fs::resize_file(path, fs::file_size(path) / 2); }},
    {"byte-flipped",
     [](const std::string& path) {
       std::string bytes = ReadBytes(path);
       const size_t page =
           static_cast<unsigned char>(bytes[16]) << 8 | static_cast<unsigned char>(bytes[17]);
       for (size_t i = page; i < page + 64; ++i) bytes[i] = static_cast<char>(~bytes[i]);
       WriteBytes(path, bytes);
     }},
    {"folder",
     [](const std::string& path) {
       fs::remove(path);
       fs::create_directory(path);
       WriteBytes(path + "/inside", "kept");
     }},
};

TEST_F(SaveFileTest, ADamagedSaveIsKeptAsideAndTheBackupOrAFreshSaveTakesItsPlace) {
  for (const bool withBackup : {true, false}) {
    for (const Damage& damage : kDamages) {
      SCOPED_TRACE(std::string(damage.name) + (withBackup ? ", with a backup" : ", no backup"));
      fs::remove_all(dir_.Path());
      fs::create_directories(dir_.Path());
      MakeSave(300);
      if (!withBackup) fs::remove(SqlitePrefStore::BackupPath(Path()));
      damage.apply(Path());
      const bool folder = fs::is_directory(Path());
      const std::string damagedBytes = folder ? "" : ReadBytes(Path());

      test::LogCapture log;
      SaveOpening opening = OpenSave(Path());
      ASSERT_NE(opening.store, nullptr) << opening.error.message;
      EXPECT_EQ(opening.recovery,
                withBackup ? SaveRecovery::RestoredBackup : SaveRecovery::StartedFresh);
      EXPECT_EQ(opening.store->GetInt("key299", -1), withBackup ? 299 : -1);
      EXPECT_EQ(opening.store->Entries().size(), withBackup ? 300u : 0u);
      const std::string kept = Path() + ".damaged-1";
      EXPECT_EQ(opening.report.rfind(Path() + ": ", 0), 0u) << opening.report;
      EXPECT_NE(opening.report.find("kept as " + kept), std::string::npos) << opening.report;
      if (folder) {
        EXPECT_EQ(ReadBytes(kept + "/inside"), "kept");
      } else {
        EXPECT_EQ(ReadBytes(kept), damagedBytes);
      }
      // The save plays on: it takes commits and opens again with them.
      opening.store->SetInt("after", 1);
      EXPECT_TRUE(opening.store->Commit());
      opening.store.reset();
      EXPECT_EQ(OpenSave(Path()).store->GetInt("after", 0), 1);
    }
  }
}

TEST_F(SaveFileTest, ASecondDamagedSaveDoesNotTakeTheFirstOnesPlace) {
  MakeSave(50);
  for (int round = 1; round <= 2; ++round) {
    kDamages[1].apply(Path());
    const std::string damagedBytes = ReadBytes(Path());
    ASSERT_EQ(OpenSave(Path()).recovery, SaveRecovery::RestoredBackup);
    EXPECT_EQ(ReadBytes(Path() + ".damaged-" + std::to_string(round)), damagedBytes);
  }
}

// A save reached through a symbolic link, a folder above it (XDG_DATA_HOME may be one) or the
// file itself, even one that points at a save not made yet: it opens at every start, and its lock,
// backups and damaged copies lie beside the real file, the link left as it is.
TEST_F(SaveFileTest, ASaveReachedThroughSymbolicLinksOpensAtEveryStart) {
  const fs::path real = dir_.Path() / "real";
  fs::create_directories(real / "data");
  fs::create_directories(dir_.Path() / "home");
  fs::create_directory_symlink(real / "data", dir_.Path() / "home" / "data");
  fs::create_symlink("../real/data/quorvel/game.db", dir_.Path() / "home" / "save.db");
  const struct {
    const char* name;
    fs::path path;  // as the game is given it
    fs::path file;  // where the save really is
  } cases[] = {
      {"linked folder", dir_.Path() / "home" / "data" / "quorvel" / "save.db",
       real / "data" / "quorvel" / "save.db"},
      {"linked file", dir_.Path() / "home" / "save.db", real / "data" / "quorvel" / "game.db"},
  };
  SqlitePrefStore::Options options;
  options.backupInterval = std::chrono::seconds(0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (int start = 1; start <= 3; ++start) {
      SaveOpening opening = OpenSave(c.path.string(), options);
      ASSERT_NE(opening.store, nullptr) << "start " << start << ": " << opening.error.message;
      EXPECT_EQ(opening.recovery, SaveRecovery::None);
      EXPECT_EQ(opening.store->GetInt("starts", 0), start - 1);
      opening.store->SetInt("starts", start);
      ASSERT_TRUE(opening.store->Commit());
    }
    const std::string file = c.file.string();
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
    EXPECT_TRUE(fs::exists(file + ".lock"));
    EXPECT_TRUE(fs::exists(SqlitePrefStore::BackupPath(file)));
    fs::resize_file(file, 0);
    const SaveOpening repaired = OpenSave(c.path.string(), options);
    ASSERT_NE(repaired.store, nullptr) << repaired.error.message;
    EXPECT_EQ(repaired.recovery, SaveRecovery::RestoredBackup);
    EXPECT_EQ(repaired.store->GetInt("starts", 0), 3);
    EXPECT_TRUE(fs::exists(file + ".damaged-1"));
  }
  // Nothing was made beside the links.
  EXPECT_EQ(FolderEntries(dir_.Path() / "home"), (std::vector<std::string>{"data", "save.db"}));
  EXPECT_TRUE(fs::is_symlink(dir_.Path() / "home" / "save.db"));
}

TEST_F(SaveFileTest, APathIsAFileNameNeverAnSqliteUri) {
  const fs::path previous = fs::current_path();
  fs::current_path(dir_.Path());
  const std::string uri = "file:save.db?mode=ro&vfs=memdb";
  {
    const SaveOpening opening = OpenSave(uri);
    ASSERT_NE(opening.store, nullptr) << opening.error.message;
    opening.store->SetInt("a", 1);
    EXPECT_TRUE(opening.store->Commit());
  }
  EXPECT_TRUE(fs::is_regular_file(dir_.Path() / uri));
  EXPECT_FALSE(fs::exists(dir_.Path() / "save.db"));
  EXPECT_EQ(OpenSave(uri).store->GetInt("a", 0), 1);
  fs::current_path(previous);
}

// Runs `body` in a child process that has given up the capabilities that let root write
// anything; returns its result, or nothing when they could not be given up.
std::optional<std::string> WithoutOverride(const std::function<std::string()>& body) {
  int fds[2];
  if (pipe(fds) != 0) return std::nullopt;
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    std::string result = "!";
    if (syscall(SYS_capget, &header, data) == 0) {
      for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
        data[cap / 32].effective &= ~(1u << (cap % 32));
        data[cap / 32].permitted &= ~(1u << (cap % 32));
      }
      if (syscall(SYS_capset, &header, data) == 0) result = body();
    }
    const ssize_t written = write(fds[1], result.data(), result.size());
    _exit(written == static_cast<ssize_t>(result.size()) ? 0 : 1);
  }
  close(fds[1]);
  std::string out;
  char buffer[512];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, n);
  close(fds[0]);
  waitpid(child, nullptr, 0);
  if (out == "!") return std::nullopt;
  return out;
}

TEST_F(SaveFileTest, AReadOnlySaveSaysItCannotBeWritten) {
  MakeSave(3);
  const std::string folder = dir_.File("locked");
  fs::create_directory(folder);
  const struct {
    const char* name;
    std::string path;
  } cases[] = {{"read-only file", Path()}, {"new save in a read-only folder", folder + "/save.db"}};
  const std::string bytes = ReadBytes(Path());
  fs::permissions(Path(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<std::string> message = WithoutOverride([&] {
      const SaveOpening opening = OpenSave(c.path);
      return opening.store != nullptr ? std::string("opened")
             : opening.error.failure == SaveOpenFailure::ReadOnly
                 ? opening.error.message
                 : "another failure: " + opening.error.message;
    });
    if (!message) GTEST_SKIP() << "cannot give up the capability to override file permissions";
    EXPECT_EQ(*message, c.path + ": cannot write the save: permission denied");
  }
  EXPECT_EQ(ReadBytes(Path()), bytes);
  fs::permissions(folder, fs::perms::owner_all);
}

TEST_F(SaveFileTest, CommitsBecomeDurableWithinTheSyncDelayAtTheBackgroundAndOnRequest) {
  SqlitePrefStore::Options options;
  options.syncDelay = std::chrono::milliseconds(20);
  SaveOpenError error;
  auto store = SqlitePrefStore::Open(Path(), options, &error);
  ASSERT_NE(store, nullptr) << error.message;
  auto waitDurable = [&](std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (store->DurableCommitCount() < store->CommitCount() &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return store->DurableCommitCount() == store->CommitCount();
  };

  store->SetInt("a", 1);
  ASSERT_TRUE(store->Commit());
  EXPECT_EQ(store->CommitCount(), 1);
  EXPECT_TRUE(waitDurable(std::chrono::milliseconds(1000)));

  store->SetInt("a", 2);
  ASSERT_TRUE(store->Commit());
  EXPECT_TRUE(store->MakeDurable());
  EXPECT_EQ(store->DurableCommitCount(), 2);

  // In the background the log is copied into the file and the backup is made.
  store->SetInt("a", 3);
  ASSERT_TRUE(store->Commit());
  store->EnterBackground();
  EXPECT_TRUE(waitDurable(std::chrono::milliseconds(1000)));
  const std::string backup = SqlitePrefStore::BackupPath(Path());
  for (int i = 0; i < 1000 && !fs::exists(backup); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(fs::exists(backup));
  EXPECT_TRUE(store->Close());
  EXPECT_EQ(Sql(backup, "SELECT intValue FROM prefs WHERE key = 'a'"), "3");
}

TEST_F(SaveFileTest, TheBackupIsMadeAtCloseAtMostOnceAMinute) {
  const std::string backup = SqlitePrefStore::BackupPath(Path());
  auto closeWith = [&](int32_t value) {
    SaveOpenError error;
    auto store = SqlitePrefStore::Open(Path(), SqlitePrefStore::Options{}, &error);
    ASSERT_NE(store, nullptr) << error.message;
    store->SetInt("a", value);
    ASSERT_TRUE(store->Commit());
    EXPECT_TRUE(store->Close());
  };
  closeWith(1);
  EXPECT_EQ(Sql(backup, "SELECT intValue FROM prefs WHERE key = 'a'"), "1");
  closeWith(2);  // within the minute: the backup stays as it was
  EXPECT_EQ(Sql(backup, "SELECT intValue FROM prefs WHERE key = 'a'"), "1");
  fs::last_write_time(backup, fs::file_time_type::clock::now() - std::chrono::minutes(2));
  closeWith(3);
  EXPECT_EQ(Sql(backup, "SELECT intValue FROM prefs WHERE key = 'a'"), "3");
  EXPECT_EQ(Sql(backup, "PRAGMA integrity_check"), "ok");
}

// The backup keeps three generations, newest first, and a game begun on a new save never pushes
// out the last one made by a game that went on from a save it found. A damaged save is replaced
// by the newest generation that opens.
TEST_F(SaveFileTest, ThreeBackupGenerationsAndAFreshGameNeverPushesOutTheLastPlayedOne) {
  SqlitePrefStore::Options options;
  options.backupInterval = std::chrono::seconds(0);
  auto play = [&](const char* key, int32_t value) {
    SaveOpening opening = OpenSave(Path(), options);
    ASSERT_NE(opening.store, nullptr) << opening.error.message;
    opening.store->SetInt(key, value);
    ASSERT_TRUE(opening.store->Commit());
    EXPECT_TRUE(opening.store->Close());
  };
  auto generation = [&](int n) {
    return SqlitePrefStore::BackupPath(Path()) + (n == 1 ? "" : "-" + std::to_string(n));
  };
  auto valueIn = [&](int n, const char* key) {
    return Sql(generation(n), std::string("SELECT intValue FROM prefs WHERE key = '") + key + "'");
  };
  MakeSave(27);
  for (int32_t session = 1; session <= 4; ++session) play("played", session);
  EXPECT_EQ(valueIn(1, "played"), "4");
  EXPECT_EQ(valueIn(2, "played"), "3");
  EXPECT_EQ(valueIn(3, "played"), "2");
  EXPECT_FALSE(fs::exists(generation(4)));

  // The save goes missing three times: each game begins anew.
  for (int32_t session = 1; session <= 3; ++session) {
    fs::remove(Path());
    play("fresh", session);
  }
  EXPECT_EQ(valueIn(1, "fresh"), "3");
  EXPECT_EQ(valueIn(2, "fresh"), "2");
  EXPECT_EQ(valueIn(3, "played"), "4");
  EXPECT_EQ(Sql(generation(3), "SELECT count(*) FROM prefs"), "28");

  // The save and the two newer generations damaged: the played game comes back.
  for (int n : {1, 2}) fs::resize_file(generation(n), 600);
  fs::resize_file(Path(), 0);
  const SaveOpening opening = OpenSave(Path(), options);
  ASSERT_NE(opening.store, nullptr) << opening.error.message;
  EXPECT_EQ(opening.recovery, SaveRecovery::RestoredBackup);
  EXPECT_EQ(opening.store->GetInt("played", 0), 4);
  EXPECT_EQ(opening.store->Entries().size(), 28u);
  EXPECT_NE(opening.report.find(generation(3)), std::string::npos) << opening.report;
}

// The generations read back as the player's restore points: newest first, each whole, a damaged
// one left out.
TEST_F(SaveFileTest, TheBackupsReadBackNewestFirstAndADamagedOneIsLeftOut) {
  SqlitePrefStore::Options options;
  options.backupInterval = std::chrono::seconds(0);
  MakeSave(27);
  for (int32_t session = 1; session <= 3; ++session) {
    SaveOpening opening = OpenSave(Path(), options);
    ASSERT_NE(opening.store, nullptr) << opening.error.message;
    opening.store->SetInt("played", session);
    ASSERT_TRUE(opening.store->Commit());
    EXPECT_TRUE(opening.store->Close());
    // A minute apart, as sessions are.
    fs::last_write_time(SqlitePrefStore::BackupPath(Path()),
                        fs::file_time_type::clock::now() - std::chrono::minutes(10 - session));
  }
  auto played = [](const StoreBackup& backup) {
    for (const PrefEntry& entry : backup.entries) {
      if (entry.key == "played") return std::get<int32_t>(entry.value);
    }
    return -1;
  };
  SaveOpening opening = OpenSave(Path(), options);
  ASSERT_NE(opening.store, nullptr) << opening.error.message;
  std::vector<StoreBackup> backups = opening.store->Backups();
  ASSERT_EQ(backups.size(), 3u);
  EXPECT_EQ(played(backups[0]), 3);
  EXPECT_EQ(played(backups[1]), 2);
  EXPECT_EQ(played(backups[2]), 1);
  EXPECT_GT(backups[0].utcSeconds, backups[1].utcSeconds);
  EXPECT_EQ(backups[0].entries.size(), 28u);

  fs::resize_file(SqlitePrefStore::BackupPath(Path(), 2), 600);
  backups = opening.store->Backups();
  ASSERT_EQ(backups.size(), 2u);
  EXPECT_EQ(played(backups[1]), 1);
}

}  // namespace
}  // namespace quorvel
