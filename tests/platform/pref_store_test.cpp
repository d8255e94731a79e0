// Tests of the preference stores: behaviour shared by the memory, SQLite and browser stores, the
// memory store's crash and refusal switches, and the SQLite store's durability and failure
// handling.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>

#include "platform/desktop/sqlite_pref_store.hpp"
#include "platform/memory_pref_store.hpp"
#include "platform/web/fake_web_storage.hpp"
#include "platform/web/web_store.hpp"
#include "support/files_and_log.hpp"

namespace quorvel {
namespace {

// Keeps the order of Entries(), so comparing the result with a list checks sorting as well as
// membership.
std::vector<std::string> Keys(const PrefStore& store) {
  std::vector<std::string> keys;
  for (const PrefEntry& entry : store.Entries()) keys.push_back(entry.key);
  return keys;
}

using test::ReadBytes;
using test::WriteBytes;

// Runs SQL on a closed save file through a separate connection.
void ExecOnFile(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* message = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
      << (message != nullptr ? message : "");
  // SQLite allocated the message, so SQLite must free it; after a success it is still null, which
  // sqlite3_free accepts.
  sqlite3_free(message);
  sqlite3_close(db);
}

// A failed open is recorded with its reason and null is passed on, since ASSERT cannot be used in
// a function that returns a value. The shared tests therefore assert on the pointer again before
// using it.
std::unique_ptr<SqlitePrefStore> OpenOrFail(const std::string& path) {
  std::string error;
  auto store = SqlitePrefStore::Open(path, &error);
  EXPECT_NE(store, nullptr) << error;
  return store;
}

// ---- Behaviour every store shares ----

template <typename Store>
class PrefStoreContractTest : public ::testing::Test {
 protected:
  // Picks the construction at compile time, because each store takes different arguments. The
  // folder and the fake storage belong to the fixture, which gtest builds anew for each test, so a
  // store starts empty and is destroyed before what it was built on.
  std::unique_ptr<PrefStore> Make() {
    if constexpr (std::is_same_v<Store, SqlitePrefStore>) {
      return OpenOrFail(dir_.File("save.db"));
    } else if constexpr (std::is_same_v<Store, WebPrefStore>) {
      return std::make_unique<WebPrefStore>(webStorage_);
    } else {
      return std::make_unique<MemoryPrefStore>();
    }
  }

 private:
  test::TempDir dir_;
  test::FakeWebStorage webStorage_;
};

using StoreTypes = ::testing::Types<MemoryPrefStore, SqlitePrefStore, WebPrefStore>;
// Each TYPED_TEST below runs three times, once for each store. Inside them Make is reached through
// this-> because the fixture is a template base, where a bare name would not be found.
TYPED_TEST_SUITE(PrefStoreContractTest, StoreTypes);

TYPED_TEST(PrefStoreContractTest, ValuesKeepTheirKind) {
  auto store = this->Make();
  ASSERT_NE(store, nullptr);
  store->SetInt("level", std::numeric_limits<int32_t>::min());
  store->SetInt("max", std::numeric_limits<int32_t>::max());
  store->SetString("coins", "3000000000");
  store->SetString("empty", "");
  store->SetString("text", "还需点击100次");
  EXPECT_TRUE(store->Commit());

  EXPECT_EQ(store->GetInt("level", 0), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(store->GetInt("max", 0), std::numeric_limits<int32_t>::max());
  // Reading a key as the other kind gives the caller's fallback and never converts. The text
  // "3000000000" is not parsed either; it would not fit an int32_t, whose largest value is
  // 2147483647.
  EXPECT_EQ(store->GetString("level", "fallback"), "fallback");
  EXPECT_EQ(store->GetInt("coins", -7), -7);
  EXPECT_EQ(store->GetString("coins", ""), "3000000000");
  // An empty string is a stored value, distinct from a missing key, so the fallback must not
  // appear.
  EXPECT_EQ(store->GetString("empty", "fallback"), "");
  EXPECT_TRUE(store->HasKey("empty"));
  EXPECT_EQ(store->GetString("text", ""), "还需点击100次");
  EXPECT_FALSE(store->HasKey("missing"));
  EXPECT_EQ(store->GetInt("missing", 42), 42);

  store->SetString("level", "now text");  // a write may change a key's kind
  EXPECT_EQ(store->GetInt("level", 5), 5);
  EXPECT_EQ(store->GetString("level", ""), "now text");
}

TYPED_TEST(PrefStoreContractTest, EntriesAreSortedAndIncludePendingWrites) {
  auto store = this->Make();
  ASSERT_NE(store, nullptr);
  store->SetInt("b", 1);
  store->SetInt("a", 2);
  EXPECT_TRUE(store->Commit());
  store->SetString("C", "x");  // pending; uppercase sorts first
  EXPECT_EQ(Keys(*store), (std::vector<std::string>{"C", "a", "b"}));
  // Index 1 is "a", behind the pending "C", and its value still has the integer kind.
  EXPECT_EQ(store->Entries()[1].value, PrefValue(int32_t{2}));
}

TYPED_TEST(PrefStoreContractTest, DeleteAllRemovesCommittedAndPendingKeys) {
  auto store = this->Make();
  ASSERT_NE(store, nullptr);
  store->SetInt("kept", 1);
  EXPECT_TRUE(store->Commit());
  store->SetInt("pending", 2);
  store->DeleteAll();
  EXPECT_TRUE(store->Entries().empty());
  EXPECT_FALSE(store->HasKey("kept"));
  EXPECT_TRUE(store->Commit());
  store->SetInt("after", 3);
  EXPECT_TRUE(store->Commit());
  // Neither the committed key nor the one that was pending at the erase may come back with a later
  // commit.
  EXPECT_EQ(Keys(*store), std::vector<std::string>{"after"});
}

// ---- Memory store ----

TEST(MemoryPrefStoreTest, CrashDropsOnlyUncommittedWrites) {
  MemoryPrefStore store;
  store.SetInt("committed", 1);
  store.SetString("text", "a");
  EXPECT_TRUE(store.Commit());
  store.SetInt("committed", 2);
  store.SetInt("uncommitted", 3);
  EXPECT_TRUE(store.HasPendingWrites());
  // Returns the store to its last commit: "committed" goes from 2 back to 1, and the key that was
  // never committed disappears. The commit count stays as it was.
  store.SimulateCrash();
  EXPECT_EQ(store.GetInt("committed", 0), 1);
  EXPECT_EQ(store.GetString("text", ""), "a");
  EXPECT_FALSE(store.HasKey("uncommitted"));
  EXPECT_FALSE(store.HasPendingWrites());
  EXPECT_EQ(store.CommitCount(), 1);
}

TEST(MemoryPrefStoreTest, RefusedCommitsKeepWritesPendingUntilAccepted) {
  MemoryPrefStore store;
  store.SetInt("old", 1);
  EXPECT_TRUE(store.Commit());
  store.SetRefuseCommits(true);
  store.SetInt("new", 2);
  EXPECT_FALSE(store.Commit());
  store.DeleteAll();  // refused too: the erase waits for the next commit
  // Written after the erase, so it must survive it. The accepted commit has to apply the erase
  // first and this write second; the other way round would leave the store empty. "new" was
  // pending before the erase and is dropped with "old".
  store.SetInt("afterErase", 3);
  store.SetRefuseCommits(false);
  EXPECT_TRUE(store.Commit());
  store.SimulateCrash();
  EXPECT_EQ(Keys(store), std::vector<std::string>{"afterErase"});
  // Only accepted commits are counted: the first one and the one after refusal was switched off.
  EXPECT_EQ(store.CommitCount(), 2);
}

// ---- SQLite store ----

class SqlitePrefStoreTest : public ::testing::Test {
 protected:
  std::string Path() const { return dir_.File("save.db"); }
  test::TempDir dir_;
};

TEST_F(SqlitePrefStoreTest, ReopenKeepsCommittedDataAndDropsUncommitted) {
  {
    // The inner scope ends the store's life and closes the file before it is opened again. Closing
    // must not commit what is pending, so level comes back as 12, not 13.
    auto store = OpenOrFail(Path());
    store->SetInt("level", 12);
    store->SetString("coins", "123456789012");
    EXPECT_TRUE(store->Commit());
    store->SetInt("level", 13);
    store->SetInt("neverCommitted", 1);
    EXPECT_EQ(store->PendingWriteCount(), 2u);
  }
  auto store = OpenOrFail(Path());
  EXPECT_EQ(store->GetInt("level", 0), 12);
  // The integer kind is stored in the file too: after reopening, a string read of level still
  // gives the fallback.
  EXPECT_EQ(store->GetString("level", "kind kept"), "kind kept");
  EXPECT_EQ(store->GetString("coins", ""), "123456789012");
  EXPECT_FALSE(store->HasKey("neverCommitted"));
}

TEST_F(SqlitePrefStoreTest, DeleteAllIsDurableAtOnce) {
  {
    auto store = OpenOrFail(Path());
    store->SetInt("a", 1);
    store->SetString("b", "x");
    EXPECT_TRUE(store->Commit());
    store->DeleteAll();  // no commit follows
  }
  EXPECT_TRUE(OpenOrFail(Path())->Entries().empty());
}

TEST_F(SqlitePrefStoreTest, CommitWritesOnlyChangedKeys) {
  {
    auto store = OpenOrFail(Path());
    for (const char* key : {"a", "b", "c"}) store->SetInt(key, 1);
    EXPECT_TRUE(store->Commit());
  }
  // The trigger is added after the first commit, so the table records inserts of the second
  // session only.
  ExecOnFile(Path(),
             "CREATE TABLE writes (key TEXT);"
             "CREATE TRIGGER countWrites AFTER INSERT ON prefs BEGIN "
             "INSERT INTO writes VALUES (NEW.key); END;");
  {
    auto store = OpenOrFail(Path());
    store->SetInt("a", 1);  // unchanged
    // Two writes to one key before a commit must reach the file as one insert of the last value.
    // If both were written, the query below would give "b,b".
    store->SetInt("b", 2);
    store->SetInt("b", 3);
    EXPECT_TRUE(store->Commit());
    EXPECT_TRUE(store->Commit());  // nothing left to write
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(Path().c_str(), &db), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT group_concat(key) FROM writes", -1, &statement, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  // The text belongs to the statement, so it is compared before sqlite3_finalize releases it.
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "b");
  sqlite3_finalize(statement);
  sqlite3_close(db);
}

TEST_F(SqlitePrefStoreTest, FailedCommitRollsBackKeepsPendingAndLogsOneLine) {
  // The temporary store creates the prefs table that the trigger needs, and closes the file at the
  // end of this statement.
  OpenOrFail(Path());
  // The storage refuses any transaction that writes a negative integer.
  ExecOnFile(Path(),
             "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.intValue < 0 BEGIN "
             "SELECT RAISE(ABORT, 'refused by test'); END;");
  {
    auto store = OpenOrFail(Path());
    store->SetInt("good", 5);
    // ABORT undoes only the failing insert and leaves the transaction open, so the store has to
    // roll back itself. Both keys belong to that one commit and both must remain pending.
    store->SetInt("poison", -1);
    test::LogCapture log;
    EXPECT_FALSE(store->Commit());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("refused by test"), std::string::npos) << log.lines[0];
    EXPECT_EQ(store->GetInt("good", 0), 5);  // still visible
    EXPECT_EQ(store->PendingWriteCount(), 2u);
    // Replaces the pending -1 under the same key, so the trigger no longer fires and the retry can
    // succeed.
    store->SetInt("poison", 1);
    EXPECT_TRUE(store->Commit());  // carries the write of the failed commit too
    EXPECT_EQ(store->PendingWriteCount(), 0u);
  }
  auto store = OpenOrFail(Path());
  EXPECT_EQ(store->GetInt("good", 0), 5);
  EXPECT_EQ(store->GetInt("poison", 0), 1);
}

TEST_F(SqlitePrefStoreTest, RefusedDeleteAllIsRetriedByTheNextCommit) {
  {
    auto store = OpenOrFail(Path());
    store->SetInt("old", 1);
    EXPECT_TRUE(store->Commit());
  }
  // The trigger runs for each row deleted. The file still holds "old", so erasing it fails; with
  // an empty table the trigger would never run.
  ExecOnFile(Path(),
             "CREATE TRIGGER guard BEFORE DELETE ON prefs BEGIN "
             "SELECT RAISE(ABORT, 'erase refused by test'); END;");
  {
    auto store = OpenOrFail(Path());
    test::LogCapture log;
    store->DeleteAll();
    EXPECT_EQ(log.lines.size(), 1u);
    // The store already shows itself as empty although the erase failed and the file still holds
    // "old".
    EXPECT_TRUE(store->Entries().empty());
    // This write alone would be accepted; the commit fails because it repeats the erase.
    store->SetInt("other", 1);
    EXPECT_FALSE(store->Commit());
    EXPECT_EQ(log.lines.size(), 2u);
  }
  auto store = OpenOrFail(Path());
  // The failed commit left neither the erase nor "other" in the file, and the waiting erase ended
  // with the store.
  EXPECT_EQ(Keys(*store), std::vector<std::string>{"old"});
}

TEST_F(SqlitePrefStoreTest, SecondOpenOfAHeldFileFails) {
  auto first = OpenOrFail(Path());
  first->SetInt("a", 1);
  EXPECT_TRUE(first->Commit());
  std::string error;
  EXPECT_EQ(SqlitePrefStore::Open(Path(), &error), nullptr);
  EXPECT_NE(error.find(Path()), std::string::npos) << error;
  // Destroying the first store gives the file up. The open that follows also shows that the
  // refused attempt did no harm to the data.
  first.reset();
  EXPECT_EQ(OpenOrFail(Path())->GetInt("a", 0), 1);
}

// The log's index lives in the game's memory, so another program could not see the log: it would
// read stale values and its writes would damage the save. While the game has the save open, SQLite
// keeps every other process out. The other program is
// this test binary started again with kOtherProgramSave naming the save (a forked copy would
// share SQLite's record of the locks this process holds). It tries a read and a write and exits
// with which of them SQLite turned away as busy (1 and 2), before any test runs.
constexpr const char* kOtherProgramSave = "QUORVEL_OTHER_PROGRAM_SAVE";
// A namespace-scope initialiser runs before main, and so before gtest starts. In a normal run the
// variable is unset and this only returns false; in the child, _exit ends the process here without
// running destructors or exit handlers.
[[maybe_unused]] const bool otherProgram = [] {
  const char* path = std::getenv(kOtherProgramSave);
  if (path == nullptr) return false;
  sqlite3* db = nullptr;
  int refused = 0;
  if (sqlite3_open(path, &db) == SQLITE_OK) {
    auto busy = [&](const char* sql) {
      // The low byte is SQLite's primary result code, so extended forms of busy count as well.
      return (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) & 0xff) == SQLITE_BUSY;
    };
    // Both refusals together give 1 | 2 = 3. If the file cannot be opened the result stays 0, so
    // that failure is not mistaken for a lock.
    refused = (busy("SELECT count(*) FROM prefs") ? 1 : 0) |
              (busy("UPDATE prefs SET intValue = 2") ? 2 : 0);
  }
  _exit(refused);
}();

TEST_F(SqlitePrefStoreTest, NoOtherProcessReadsOrWritesAnOpenSave) {
  auto store = OpenOrFail(Path());
  store->SetInt("a", 1);
  ASSERT_TRUE(store->Commit());

  // Must live until posix_spawn has returned, because envp points into this string. It is the
  // child's whole environment.
  const std::string variable = std::string(kOtherProgramSave) + "=" + Path();
  char* const argv[] = {const_cast<char*>("other-program"), nullptr};
  char* const envp[] = {const_cast<char*>(variable.c_str()), nullptr};
  pid_t child = 0;
  ASSERT_EQ(posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, argv, envp), 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // A child ended by a signal has no exit status to compare, so this comes first.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);

  store.reset();
  // The child tried to set every intValue to 2; reading 1 shows that its update did not take
  // effect.
  EXPECT_EQ(OpenOrFail(Path())->GetInt("a", 0), 1);
}

TEST_F(SqlitePrefStoreTest, CreatesMissingFoldersAndReportsImpossibleOnes) {
  const std::string nested = dir_.File("one/two/save.db");
  EXPECT_NE(OpenOrFail(nested), nullptr);
  // An ordinary file stands where a folder would be needed, so the path below it cannot be
  // created.
  WriteBytes(dir_.File("plainFile"), "x");
  std::string error;
  EXPECT_EQ(SqlitePrefStore::Open(dir_.File("plainFile/save.db"), &error), nullptr);
  EXPECT_FALSE(error.empty());
}

// A damaged or foreign file is reported and left exactly as it was.
TEST_F(SqlitePrefStoreTest, DamagedFilesAreReportedAndKept) {
  std::string damagedPages;
  {
    const std::string source = dir_.File("source.db");
    {
      // The scope closes the store before its file is read as bytes, so the copy is not taken
      // while the save is open.
      auto store = OpenOrFail(source);
      for (int i = 0; i < 200; ++i) store->SetString("key" + std::to_string(i), "value");
      EXPECT_TRUE(store->Commit());
    }
    damagedPages = ReadBytes(source);
    // The page size is the header's big-endian 16-bit field at offset 16; page 2 is damaged.
    const size_t pageSize = static_cast<unsigned char>(damagedPages[16]) << 8 |
                            static_cast<unsigned char>(damagedPages[17]);
    ASSERT_GE(damagedPages.size(), 2 * pageSize);
    // Page 1 with the file header stays intact, so the file still looks like a database and the
    // damage shows only when page 2 is examined. With a page size of 4096 this overwrites bytes
    // 4104 to 4695.
    for (size_t i = pageSize + 8; i < pageSize + 600; ++i) damagedPages[i] = '\x5a';
  }
  // The truncated header is 18 bytes: 15 characters, the NUL, 0x10 and the literal's own closing
  // NUL. The length is passed because the text contains a NUL. It ends just after the page size
  // field, which reads 0x1000, or 4096.
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"text", "{\"not\": \"a database\"}\n"},
      {"truncatedHeader", std::string("SQLite format 3\0\x10", 18)},
      {"damagedPages", damagedPages},
  };
  for (const auto& c : cases) {
    const std::string path = dir_.File(std::string(c.name) + ".db");
    WriteBytes(path, c.bytes);
    std::string error;
    EXPECT_EQ(SqlitePrefStore::Open(path, &error), nullptr) << c.name;
    EXPECT_NE(error.find(path), std::string::npos) << c.name << ": " << error;
    // Comparing all bytes catches an Open that repairs, empties or recreates a file it has
    // refused.
    EXPECT_EQ(ReadBytes(path), c.bytes) << c.name;
  }
}

}  // namespace
}  // namespace quorvel
