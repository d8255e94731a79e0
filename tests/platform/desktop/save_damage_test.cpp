// Every small damage a played save can come to, one at a time: each byte of its first 4 KB
// inverted or with its low bit flipped, and the file cut to every length below SQLite's 100-byte
// header and to a few longer ones. Whatever the damage, the player is neither locked out nor left
// playing on a session that cannot commit: the save opens (a byte changed inside a value reads as
// another value, which the game's own tests of its guarded values judge), or it is moved aside and
// the backup takes its place, and the recovery is reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/desktop/save_file.hpp"
#include "support/files_and_log.hpp"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

using test::ReadBytes;
using test::WriteBytes;

bool Same(const std::vector<PrefEntry>& a, const std::vector<PrefEntry>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
    return x.key == y.key && x.value == y.value;
  });
}

// A folder for one case, in memory where the system has such a folder (/dev/shm): some 8,000
// cases each sync a few files, which on a disk takes seconds more.
fs::path CaseBase() {
  std::error_code ec;
  return fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
}

// A backup at close only when none is there: the cases leave the restored one alone.
SqlitePrefStore::Options CaseOptions() {
  SqlitePrefStore::Options options;
  options.backupInterval = std::chrono::hours(24);
  return options;
}

// How each damaged save came out.
struct Tally {
  int asIs = 0;
  int otherValues = 0;  // of those opened as they were
  int restored = 0;
  int fresh = 0;
  int refused = 0;
};

class SaveDamageTest : public ::testing::Test {
 protected:
  // A played save of the game's size (some 70 keys over 4 KB), closed, with its backup beside.
  static void SetUpTestSuite() {
    pristine_ = new test::TempDir();
    const std::string path = pristine_->File("save.db");
    SqlitePrefStore::Options options;
    options.backupInterval = std::chrono::seconds(0);
    SaveOpenError error;
    auto store = SqlitePrefStore::Open(path, options, &error);
    ASSERT_NE(store, nullptr) << error.message;
    for (int i = 0; i < 64; ++i) store->SetInt("savedKey" + std::to_string(i), i * 7919 - 100000);
    for (int i = 0; i < 6; ++i) store->SetString("savedText" + std::to_string(i), "1:2|3:4|5:6");
    ASSERT_TRUE(store->Commit());
    entries_ = store->Entries();
    ASSERT_TRUE(store->Close());
    saveBytes_ = ReadBytes(path);
    backupBytes_ = ReadBytes(SqlitePrefStore::BackupPath(path));
    ASSERT_GE(saveBytes_.size(), 4096u);
  }
  static void TearDownTestSuite() {
    delete pristine_;
    pristine_ = nullptr;
  }

  // Puts `damaged` in place of the save, with the pristine backup beside it, and opens it.
  void Try(const std::string& what, const std::string& damaged, Tally& tally) {
    SCOPED_TRACE(what);
    const test::TempDir dir(CaseBase());
    const std::string path = dir.File("save.db");
    WriteBytes(path, damaged);
    WriteBytes(SqlitePrefStore::BackupPath(path), backupBytes_);
    SaveOpening opening = OpenSave(path, CaseOptions());
    if (opening.store == nullptr) {
      ++tally.refused;
      ADD_FAILURE() << "refused: " << opening.error.message;
      return;
    }
    switch (opening.recovery) {
      case SaveRecovery::None:
        ++tally.asIs;
        if (!Same(opening.store->Entries(), entries_)) ++tally.otherValues;
        break;
      case SaveRecovery::RestoredBackup:
        ++tally.restored;
        EXPECT_TRUE(Same(opening.store->Entries(), entries_));
        EXPECT_EQ(ReadBytes(path + ".damaged-1"), damaged);
        break;
      case SaveRecovery::StartedFresh:
        ++tally.fresh;
        ADD_FAILURE() << "started fresh beside a good backup: " << opening.report;
        break;
    }
    opening.store->SetInt("afterwards", 1);
    EXPECT_TRUE(opening.store->Commit()) << "a session that cannot commit";
    EXPECT_TRUE(opening.store->Close());
  }

  static inline test::TempDir* pristine_ = nullptr;
  static inline std::vector<PrefEntry> entries_;
  static inline std::string saveBytes_;
  static inline std::string backupBytes_;
};

TEST_F(SaveDamageTest, EveryByteOfTheFirstFourKilobytesFlipped) {
  const struct {
    const char* name;
    unsigned char mask;
  } patterns[] = {{"inverted", 0xff}, {"low bit", 0x01}};
  for (const auto& pattern : patterns) {
    Tally tally;
    for (size_t at = 0; at < 4096; ++at) {
      std::string damaged = saveBytes_;
      damaged[at] = static_cast<char>(damaged[at] ^ pattern.mask);
      Try(std::string(pattern.name) + " byte " + std::to_string(at), damaged, tally);
    }
    std::printf(
        "%s: %d opened as they were (%d of them with a value changed), %d restored from the "
        "backup, %d refused\n",
        pattern.name, tally.asIs, tally.otherValues, tally.restored, tally.refused);
  }
}

TEST_F(SaveDamageTest, TheFileCutShort) {
  Tally tally;
  std::vector<size_t> lengths;
  for (size_t length = 0; length < 100; ++length) lengths.push_back(length);
  for (size_t length : {size_t{512}, size_t{1024}, size_t{1500}, size_t{3072}}) {
    lengths.push_back(length);
  }
  for (size_t length : lengths) {
    Try("cut to " + std::to_string(length) + " bytes", saveBytes_.substr(0, length), tally);
  }
  EXPECT_EQ(tally.restored, static_cast<int>(lengths.size()));
}

}  // namespace
}  // namespace quorvel
