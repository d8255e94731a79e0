// The browser's save: how values are written in the page's storage, commits that write only what
// changed, and commits that stay whole when the tab is killed or the storage refuses midway.
// (The behaviour every store shares is in tests/platform/pref_store_test.cpp.)
#include "platform/web/web_store.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/web/fake_web_storage.hpp"

namespace quorvel {
namespace {

using test::FakeWebStorage;
using Entries = std::map<std::string, std::string, std::less<>>;

std::string Key(std::string_view name) {
  return std::string(WebPrefStore::kKeyPrefix) + std::string(name);
}

TEST(WebValueTest, EveryValueReadsBackWithItsKind) {
  const PrefValue values[] = {
      int32_t{0},
      int32_t{-1},
      std::numeric_limits<int32_t>::min(),
      std::numeric_limits<int32_t>::max(),
      std::string(),
      std::string("0105"),
      std::string("123"),  // digits kept as a string are still a string
      std::string("say \"hi\"\\now"),
      std::string("tab\tline\nend"),
      std::string("还需点击100次"),
      std::string("\x00\x01\xff\x80", 4),  // not text at all
  };
  for (const PrefValue& value : values) {
    const std::string stored = EncodeWebValue(value);
    for (const char c : stored) {
      EXPECT_TRUE(c >= 0x20 && c < 0x7f) << "printable ASCII only: " << stored;
    }
    EXPECT_EQ(DecodeWebValue(stored), value) << stored;
  }
}

TEST(WebValueTest, ReadsTheStoredFormsAndEditsByHand) {
  struct Case {
    std::string stored;
    PrefValue value;
  };
  const Case cases[] = {
      {"42", int32_t{42}},
      {"-2147483648", std::numeric_limits<int32_t>::min()},
      {"007", int32_t{7}},
      {"\"0105\"", std::string("0105")},
      {"\"a\\x5cb\\x0a\"", std::string("a\\b\n")},
      {"\"\"", std::string()},
      {"\"say \"hi\"\"", std::string("say \"hi\"")},  // quotes inside need no escape
      // Not an integer of 32 bits, nor a string as the store writes one: the text as it stands.
      {"2147483648", std::string("2147483648")},
      {"+5", std::string("+5")},
      {" 5", std::string(" 5")},
      {"5 ", std::string("5 ")},
      {"", std::string()},
      {"abc", std::string("abc")},
      {"\"", std::string("\"")},
      {"\"open", std::string("\"open")},
      {"\"bad\\q\"", std::string("\"bad\\q\"")},
      {"\"cut\\x4\"", std::string("\"cut\\x4\"")},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeWebValue(c.stored), c.value) << c.stored;
  EXPECT_EQ(EncodeWebValue(int32_t{-12}), "-12");
  EXPECT_EQ(EncodeWebValue(std::string("a\\b")), "\"a\\x5cb\"");
}

TEST(WebPrefStoreTest, OpensWhatTheStorageHoldsUnderItsPrefixOnly) {
  FakeWebStorage storage;
  storage.entries = {{Key("coins"), "300"},
                     {Key("axe"), "\"0105\""},
                     {"quorvelcoins", "1"},  // not under the prefix: another page's entry
                     {"other", "x"}};
  const WebPrefStore store(storage);
  EXPECT_EQ(store.GetInt("coins", 0), 300);
  EXPECT_EQ(store.GetString("axe", ""), "0105");
  EXPECT_EQ(store.Entries().size(), 2u);
  EXPECT_FALSE(store.refused());
}

TEST(WebPrefStoreTest, ACommitWritesOnlyTheKeysItChanged) {
  FakeWebStorage storage;
  storage.entries = {{"other", "kept"}};
  WebPrefStore store(storage);
  store.SetInt("a", 1);
  store.SetInt("b", 2);
  store.SetString("c", "x");
  ASSERT_TRUE(store.Commit());
  EXPECT_EQ(storage.entries,
            (Entries{{Key("a"), "1"}, {Key("b"), "2"}, {Key("c"), "\"x\""}, {"other", "kept"}}));

  storage.writes = 0;
  store.SetInt("b", 5);
  store.SetInt("a", 1);  // the value it has: nothing to write
  ASSERT_TRUE(store.Commit());
  EXPECT_EQ(storage.entries.at(Key("b")), "5");
  EXPECT_EQ(storage.writes, 3);  // the undo entry, b, and the undo entry's removal
  EXPECT_FALSE(storage.entries.contains(std::string(WebPrefStore::kUndoKey)));

  storage.writes = 0;
  ASSERT_TRUE(store.Commit());  // nothing pending
  EXPECT_EQ(storage.writes, 0);
}

// A save of three keys, then commits: changing two keys and adding one; or erasing the save
// (DeleteAll commits at once) and adding one. The tab is killed after each write in turn, and the
// page opened again must find the save as the last whole commit left it.
struct KillCase {
  const char* name;
  std::vector<std::function<void(WebPrefStore&)>> commits;
};

class WebPrefStoreKillTest : public ::testing::TestWithParam<KillCase> {};

TEST_P(WebPrefStoreKillTest, AKilledCommitIsWholeOrAbsent) {
  const Entries before = {{Key("a"), "1"}, {Key("b"), "\"x\""}, {Key("c"), "3"}, {"other", "kept"}};
  // The storage after each commit, and the writes it took to get there.
  std::vector<std::pair<int, Entries>> checkpoints = {{0, before}};
  {
    FakeWebStorage storage;
    storage.entries = before;
    WebPrefStore store(storage);
    for (const auto& commit : GetParam().commits) {
      commit(store);
      checkpoints.emplace_back(storage.writes, storage.entries);
    }
  }
  for (int kill = 0; kill <= checkpoints.back().first; ++kill) {
    FakeWebStorage storage;
    storage.entries = before;
    {
      WebPrefStore store(storage);
      storage.writesBeforeKill = kill;
      for (const auto& commit : GetParam().commits) commit(store);
    }
    storage.writesBeforeKill = -1;
    const WebPrefStore reopened(storage);
    const auto last = std::find_if(checkpoints.rbegin(), checkpoints.rend(),
                                   [kill](const auto& point) { return point.first <= kill; });
    EXPECT_EQ(storage.entries, last->second) << "killed after " << kill << " writes";
    size_t saved = 0;
    for (const auto& [key, value] : last->second)
      saved += key.starts_with(WebPrefStore::kKeyPrefix);
    EXPECT_EQ(reopened.Entries().size(), saved) << kill;
  }
}

INSTANTIATE_TEST_SUITE_P(Commits, WebPrefStoreKillTest,
                         ::testing::Values(KillCase{"Writes", {[](WebPrefStore& store) {
                                                      store.SetInt("a", 10);
                                                      store.SetString("b", "y");
                                                      store.SetInt("d", 4);
                                                      store.Commit();
                                                    }}},
                                           KillCase{"EraseThenWrite",
                                                    {[](WebPrefStore& store) { store.DeleteAll(); },
                                                     [](WebPrefStore& store) {
                                                       store.SetInt("d", 4);
                                                       store.Commit();
                                                     }}}),
                         [](const ::testing::TestParamInfo<KillCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(WebPrefStoreTest, AFullStorageLeavesTheSaveAsItWasAndTheWritesPending) {
  const Entries before = {{Key("a"), "1"}, {Key("b"), "2"}};
  FakeWebStorage sizing;
  sizing.entries = before;
  const size_t saved = sizing.Size();  // 20: the two entries
  const size_t undo = 12 + 26;         // "quorvel#undo" and two lines naming the old values
  const size_t grown = 9;              // "1" becomes "1000000000"
  // Full at the undo entry, at a, at b.
  for (const size_t quota :
       {saved + undo - 1, saved + undo + grown - 1, saved + undo + 2 * grown - 1}) {
    FakeWebStorage storage;
    storage.entries = before;
    storage.quota = quota;
    WebPrefStore store(storage);
    store.SetInt("a", 1'000'000'000);
    store.SetInt("b", 2'000'000'000);
    EXPECT_FALSE(store.Commit()) << quota;
    EXPECT_TRUE(store.refused());
    EXPECT_EQ(storage.entries, before) << "full at " << quota << " bytes";
    EXPECT_EQ(store.GetInt("a", 0), 1'000'000'000);  // the game plays on with its writes in memory
    EXPECT_EQ(store.PendingWriteCount(), 2u);

    storage.quota = saved + undo + 2 * grown;  // room again
    EXPECT_TRUE(store.Commit());
    EXPECT_FALSE(store.refused());
    EXPECT_EQ(storage.entries, (Entries{{Key("a"), "1000000000"}, {Key("b"), "2000000000"}}));
  }
}

TEST(WebPrefStoreTest, AnUndoTheStorageRefusesIsFinishedLater) {
  FakeWebStorage storage;
  storage.entries = {{Key("a"), "1"}, {Key("b"), "2"}};
  {
    WebPrefStore store(storage);
    store.SetInt("a", 10);
    store.SetInt("b", 20);
    // The undo entry and a are written, b is refused, and so is putting a back.
    storage.setsBeforeRefusal = 2;
    EXPECT_FALSE(store.Commit());
    EXPECT_EQ(storage.entries.at(Key("a")), "10");
    EXPECT_TRUE(storage.entries.contains(std::string(WebPrefStore::kUndoKey)));
  }
  // Opened again while the storage still refuses: the save reads as before that commit.
  const WebPrefStore stillFull(storage);
  EXPECT_EQ(stillFull.GetInt("a", 0), 1);
  EXPECT_TRUE(stillFull.refused());

  storage.setsBeforeRefusal = -1;
  WebPrefStore store(storage);
  EXPECT_FALSE(store.refused());
  EXPECT_EQ(storage.entries, (Entries{{Key("a"), "1"}, {Key("b"), "2"}}));
  store.SetInt("b", 7);
  EXPECT_TRUE(store.Commit());
  EXPECT_EQ(storage.entries, (Entries{{Key("a"), "1"}, {Key("b"), "7"}}));
}

TEST(WebPrefStoreTest, AStorageThatTakesNothingLeavesTheGameInMemory) {
  FakeWebStorage storage;
  storage.setsBeforeRefusal = 0;  // storage turned off
  WebPrefStore store(storage);
  store.SetInt("coins", 5);
  EXPECT_FALSE(store.Commit());
  EXPECT_TRUE(store.refused());
  EXPECT_EQ(store.GetInt("coins", 0), 5);
  EXPECT_TRUE(storage.entries.empty());
}

TEST(WebPrefStoreTest, AnUnreadableUndoEntryIsDropped) {
  FakeWebStorage storage;
  storage.entries = {
      {Key("a"), "1"}, {std::string(WebPrefStore::kUndoKey), "no tab here\n"}, {"other", "kept"}};
  const WebPrefStore store(storage);
  EXPECT_EQ(store.GetInt("a", 0), 1);
  EXPECT_EQ(storage.entries, (Entries{{Key("a"), "1"}, {"other", "kept"}}));
}

}  // namespace
}  // namespace quorvel
