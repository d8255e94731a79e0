// Determinism: a bot plays a stage-12 fight with blocks and attack talents on a fixed seed. Two
// runs give the same log, and the log's hash is pinned, as a physics engine pins the final
// state of a fixed-seed run: any change to the fight's numbers or the order of its random
// draws shows here.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/save_ledger.hpp"
#include "support/fight_fixture.hpp"

namespace quorvel::testing {
namespace {

class DeterminismTest : public FightFixture {
 protected:
  // FNV-1a over the bits of every number logged.
  void Log(double value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 8; ++i) {
      hash ^= (bits >> (8 * i)) & 0xff;
      hash *= 1099511628211ull;
    }
    log.push_back(value);
  }

  // Holds for a perfect hit, off by a few frames on every third swing; logs hit points after
  // each swing, then the result and the save.
  void Play() {
    Set("nowStage", "12");
    Set("axeLevel", "20", 0);
    Set("skillLevel", "10", 0);  // lightning 30 %
    Set("skillLevel", "5", 3);   // tornado 25 %
    Set("skillLevel", "10", 1);  // block 15 %
    Set("skillLevel", "10", 4);  // double block 40 %
    Set("skillLevel", "3", 7);   // block heal 19 %
    holdWallClock = true;        // the coins logged are the fight's alone
    Launch();
    OpenFight();
    for (int swing = 0; swing < 200 && fight()->GetFightState() != FightState::FightOver; ++swing) {
      UntilPlayerTime();
      if (fight()->GetFightState() == FightState::FightOver) break;
      Swing(PerfectFrames() + (swing % 3 == 2 ? 4 : 0));
      UntilSwingEnds();
      Log(fight()->GetPropertyHpNow());
      Log(enemy() ? enemy()->GetEnemyHpNow() : -1.0);
      Wait(0.6f);  // the shot lands, the block heal comes
      Log(fight()->GetPropertyHpNow());
    }
    Wait(1.6f);
    if (IsShown("ClickWinNormalBtn")) Tap("ClickWinNormalBtn");
    Wait(1.5f);
    Log(static_cast<double>(gc().save().GetNowStage()));
    Log(static_cast<double>(gc().save().GetCoinNum()));
    Log(static_cast<double>(gc().save().GetDiamondNum()));
  }

  uint64_t hash = 14695981039346656037ull;
  std::vector<double> log;
};

TEST_F(DeterminismTest, AFixedSeedFightReplaysExactly) {
  Play();
  const std::vector<double> first = log;
  const uint64_t firstHash = hash;
  ASSERT_GT(first.size(), 12u);

  // The same game on fresh services with the same seed.
  host.Kill();
  store = MemoryPrefStore();
  random = SeededRandom(1);
  clock = ManualClock(kTestUtc, 480);
  log.clear();
  hash = 14695981039346656037ull;
  Play();
  EXPECT_EQ(log, first);
  EXPECT_EQ(hash, firstHash);
  // Won in six swings: stage 13, 12 x 300 coins, 20 diamonds.
  EXPECT_EQ(first.back(), 20.0);
  EXPECT_EQ(firstHash, 17441382357469381074ull);
}

// The runner's output of a script, as a bug report would replay it.
std::string RunScript(const std::string& script) {
  const std::string command = std::string(QUORVEL_BINARY) + " run --utc 1798632000 --seed 3 '" +
                              std::string(QUORVEL_SOURCE_DIR) + "/tests/scenarios/" + script +
                              "' 2>&1";
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

TEST(DeterminismRunnerTest, TheBotScriptReplaysToTheSameOutput) {
  const std::string first = RunScript("stages_1_to_10.run");
  ASSERT_NE(first.find("\"nowStage\":11"), std::string::npos) << first;
  EXPECT_EQ(RunScript("stages_1_to_10.run"), first);
}

}  // namespace
}  // namespace quorvel::testing
