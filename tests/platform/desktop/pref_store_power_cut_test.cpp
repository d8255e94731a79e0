// Power cuts under a playing game: the save is on the power-cut VFS (power_cut_vfs.hpp), the game
// buys a coin and a diamond per action, one batch each, and the power fails at a random write.
// After each cut the save must open, pass SQLite's integrity check, hold every action up to the
// last sync of its log and none that was never made, and start the game without finding a
// tampered value. The rounds follow one another on the same save. Their number comes from
// QUORVEL_POWER_CUT_ROUNDS (default 25; the long run uses 1000).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/save_ledger.hpp"
#include "hosts/headless/headless_game.hpp"
#include "platform/desktop/power_cut_vfs.hpp"
#include "platform/desktop/sqlite_pref_store.hpp"
#include "platform/random.hpp"
#include "support/files_and_log.hpp"

namespace quorvel {
namespace {

int Rounds() {
  const char* text = std::getenv("QUORVEL_POWER_CUT_ROUNDS");
  const int rounds = text != nullptr ? std::atoi(text) : 0;
  return rounds > 0 ? rounds : 25;
}

std::string IntegrityCheck(const std::string& path) {
  sqlite3* db = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_exec(
        db, "PRAGMA integrity_check",
        [](void* out, int, char** values, char**) {
          *static_cast<std::string*>(out) = values[0] != nullptr ? values[0] : "";
          return 0;
        },
        &result, nullptr);
  }
  sqlite3_close(db);
  return result;
}

TEST(PowerCutTest, TheSaveKeepsEveryActionUpToTheLastSyncThroughPowerCuts) {
  test::TempDir dir;
  const std::string path = dir.File("save.db");
  test::PowerCutVfs& vfs = test::PowerCutVfs::Instance();
  SeededRandom random(20240611);
  std::atomic<int64_t> returned{0};  // coins after the last action whose commit returned
  vfs.SetProgress([&] { return returned.load(); });

  // Short delays, so that syncs, checkpoints and the log's restarts all happen within a round.
  SqlitePrefStore::Options options;
  options.vfs = test::PowerCutVfs::kName;
  options.syncDelay = std::chrono::milliseconds(1);
  options.checkpointFrames = 40;
  options.quietTime = std::chrono::milliseconds(1);
  options.maxLogFrames = 160;

  int64_t coins = 0;  // what the save holds after the last round
  int64_t actions = 0;
  int64_t lostActions = 0;
  int roundsWithASync = 0;  // rounds in which the sync thread made actions durable
  const int rounds = Rounds();
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    test::LogCapture quiet;  // the store reports the failures after the cut
    vfs.Reset(random.Range(1, 1500), static_cast<uint64_t>(round));
    returned = coins;
    int64_t attempted = coins;
    {
      // Opening writes only the log's first page (a new save is made whole before it takes its
      // name), so the cut comes in that write or while the game plays, its start-up included.
      SaveOpenError error;
      auto store = SqlitePrefStore::Open(path, options, &error);
      ASSERT_NE(store, nullptr) << error.message;
      HeadlessGame game(HeadlessOptions{}, Settings::Defaults(), std::move(store));
      game.Launch();
      for (int step = 0; step < 2000 && !vfs.PowerFailed(); ++step) {
        Game& control = game.game();
        {
          const SaveLedger::CommitBatch action(control.save());
          control.save().UpdateCoinNum(1);
          control.save().UpdateDiamondNum(1);
        }
        attempted = control.save().GetCoinNum();
        ++actions;
        if (!vfs.PowerFailed()) returned = attempted;
        if (step % 64 == 63) game.Frames(1);
      }
      vfs.CutNow();
      game.Kill();
    }
    const int64_t durable = std::max(coins, vfs.Durable());
    roundsWithASync += vfs.Durable() > coins;

    // The machine starts again: the page cache is gone (the log's index was in the game's memory).
    vfs.Reset(0, 0);
    ASSERT_EQ(IntegrityCheck(path), "ok");
    SaveOpenError error;
    auto store = SqlitePrefStore::Open(path, SqlitePrefStore::Options{}, &error);
    ASSERT_NE(store, nullptr) << error.message;
    HeadlessGame game(HeadlessOptions{}, Settings::Defaults(), std::move(store));
    game.Launch();
    const Game& control = game.game();
    EXPECT_GE(control.save().GetCoinNum(), durable);
    EXPECT_LE(control.save().GetCoinNum(), attempted);
    EXPECT_EQ(control.save().GetDiamondNum(),
              control.save().GetCoinNum());  // both of an action or neither
    EXPECT_TRUE(game.scene().FindAll("CheatPunish").empty());
    EXPECT_EQ(control.save().GetCheatTimes(), 0);
    lostActions += attempted - control.save().GetCoinNum();
    coins = control.save().GetCoinNum();
    ASSERT_TRUE(game.Close());
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(roundsWithASync, 0) << "no round synced the log";
  RecordProperty("actions", static_cast<int>(actions));
  RecordProperty("unsyncedActionsLost", static_cast<int>(lostActions));
  std::printf("%d power cuts: %lld actions, %lld unsynced ones lost, %d rounds synced\n", rounds,
              static_cast<long long>(actions), static_cast<long long>(lostActions),
              roundsWithASync);
}

}  // namespace
}  // namespace quorvel
