// The save table, key scrambling, loading, the start-up sequence and the frame loop.
#include <set>

#include "app/game_control.hpp"
#include "core/save_fingerprint.hpp"
#include "core/save_ledger.hpp"
#include "economy/ads_control.hpp"
#include "extras/extras_control.hpp"
#include "platform/log.hpp"
#include "support/game_fixture.hpp"
#include "ui/screen.hpp"

namespace quorvel::testing {
namespace {

// Starts the game on prepared saves and checks what loading, the start-up sequence and the first
// frames make of them. The tests launch the game themselves, so a save can be filled in first, or
// start-up can be taken apart into Create, which loads, and Start, which runs the sequence before
// any frame. Results are read both through the game's getters and as stored text, since the two
// can disagree. Time moves only as a test steps the clock or runs frames, which lets day changes
// and animation times be checked against fixed numbers.
class SaveAndStartupTest : public GameFixture {};

TEST_F(SaveAndStartupTest, ScramblingKeepsShapeAndNeverCollides) {
  Launch();
  const std::string coin = gc().save().ChangeNameAToB("coinNum");
  EXPECT_EQ(coin.size(), 7u);
  EXPECT_EQ(coin[4], 'N');
  EXPECT_NE(coin, "coinNum");
  const std::string axe1 = gc().save().ChangeNameAToB("axeLevel1");
  const std::string axe10 = gc().save().ChangeNameAToB("axeLevel10");
  EXPECT_EQ(axe1.size(), 10u);  // each digit becomes two characters
  EXPECT_EQ(axe10.size(), 12u);
  EXPECT_EQ(axe10.substr(0, 8), axe1.substr(0, 8));  // same base, digits told apart
  EXPECT_NE(axe10.substr(8, 2), axe10.substr(10, 2));
  // Every key the game stores scrambles to a distinct store key.
  std::set<std::string> keys;
  size_t count = 0;
  // A collision would vanish in the set while count still goes up, so the sizes agree only if no
  // two keys scramble alike. List rows add one key per index.
  for (const SaveRow& row : SaveTable()) {
    for (int32_t i = 0; i < row.count; ++i) {
      keys.insert(
          gc().save().ChangeNameAToB(row.IsList() ? IndexedKey(row.key, i) : std::string(row.key)));
      ++count;
    }
  }
  EXPECT_EQ(keys.size(), count);
}

TEST_F(SaveAndStartupTest, FreshStartWritesOnlyTheStartCounterAndThePlayerId) {
  host.Create();
  host.control().Start();  // the start-up sequence alone, before any frame
  std::set<std::string> written;
  for (const PrefEntry& e : store.Entries()) written.insert(e.key);
  // The exact set also catches a default written needlessly. The fingerprint's key is stored as it
  // stands, the others scrambled.
  EXPECT_EQ(written, (std::set<std::string>{gc().save().ChangeNameAToB("startGameTimes"),
                                            gc().save().ChangeNameAToB("userId"),
                                            gc().save().ChangeNameAToB("isBeforeVersion247"),
                                            std::string(kSaveFingerprintKey)}));
  EXPECT_EQ(gc().save().GetCheatTimes(), 0);
  EXPECT_EQ(gc().screen().GetCheatPunishView(), nullptr);
}

TEST_F(SaveAndStartupTest, PlayerIdIsMadeOnceAndStartsAreCounted) {
  Launch();
  const std::string id = gc().save().GetUserId();
  ASSERT_EQ(id.size(), 22u);
  // 18 digits of the clock's ticks and a four-digit suffix make up the 22 characters.
  EXPECT_EQ(id.substr(0, 18), std::to_string(clock.UtcTicks()).substr(0, 18));
  const int suffix = std::stoi(id.substr(18));
  EXPECT_GE(suffix, 1000);
  EXPECT_LE(suffix, 9998);
  EXPECT_EQ(gc().save().GetStartGameTimes(), 1);
  Restart();
  Restart();
  EXPECT_EQ(gc().save().GetUserId(), id);
  EXPECT_EQ(gc().save().GetStartGameTimes(), 3);
}

TEST_F(SaveAndStartupTest, ValuesSurviveARestartExactly) {
  Launch();
  const int64_t beyond32 = 5'000'000'000'123;
  gc().save().UpdateCoinNum(beyond32);
  // The index counts from 1 here but from 0 in the stored key: 1 lands in moreGameConnect0 and 10
  // in moreGameConnect9.
  gc().extras().UpdateMoreGameConnect(1, 1);
  gc().extras().UpdateMoreGameConnect(10, 1);
  Restart();
  EXPECT_EQ(gc().save().GetCoinNum(), beyond32);
  EXPECT_EQ(StoredText("coinNum"), "5000000000123");
  EXPECT_EQ(StoredInt("moreGameConnect0"), 1);
  EXPECT_EQ(StoredInt("moreGameConnect9"), 1);
  EXPECT_EQ(gc().extras().GetMoreGameConnect(1), 1);
  EXPECT_EQ(gc().extras().GetMoreGameConnect(10), 1);
  EXPECT_EQ(gc().extras().GetMoreGameConnect(5), 0);
}

TEST_F(SaveAndStartupTest, DamagedLongTextLoadsAsDefaultAndIsReportedOnce) {
  Launch();
  gc().save().UpdateCoinNum(50);
  // Parsing must be stricter than std::stoll, which would take "12abc" as 12, " 7" as 7 and "+5"
  // as 5. The twenty nines overflow 64 bits.
  for (const char* damaged : {"12abc", "", " 7", "99999999999999999999", "+5"}) {
    SCOPED_TRACE(damaged);
    Tamper("coinNum", damaged);
    std::vector<std::string> lines;
    LogSink previous = SetLogSink([&](std::string_view line) { lines.emplace_back(line); });
    host.Close();
    host.Create();  // the load alone
    // The sink holds a reference to lines, so it must be replaced before this round's vector goes
    // away.
    SetLogSink(previous);
    EXPECT_EQ(gc().save().GetCoinNum(), 0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("coinNum"), std::string::npos);
    Tamper("coinNum", "50");
  }
}

TEST_F(SaveAndStartupTest, MigrationCreditsOneRealAdPerThreeClaimsOnce) {
  Set("shopDiamondTimeUsed", "29");
  // With today's date stored, the launch does not count as a new day and the 29 claims are not
  // reset before the migration reads them: 29 / 3 gives 9.
  Set("inGameLastDay", std::to_string(LocalDate(clock)));
  Launch();
  EXPECT_EQ(gc().ads().GetInfoTrueAdsTimesToday(), 9);
  EXPECT_EQ(StoredInt("isBeforeVersion247"), 0);
  Restart();
  EXPECT_EQ(gc().ads().GetInfoTrueAdsTimesToday(), 9);
}

TEST_F(SaveAndStartupTest, StartUpFillsTheMainScreen) {
  Set("coinNum", "1500");
  Set("nowStage", "12");
  Set("autoAddCoinLeftTime", "7200");
  Set("autoAddCoinMulLevel", "1");
  Launch();
  EXPECT_EQ(Text("coinNumText"), "1.5K");
  EXPECT_EQ(Text("stageText"), "第12关");
  EXPECT_EQ(Text("autoAddCoinLeftTimeText"), "02:00:00");
  EXPECT_EQ(Text("autoAddCoinMulText"), "加速 X2.2");
  EXPECT_EQ(Text("mainFightBtnText"), "开始挑战");
  EXPECT_EQ(Text("mainTimeFlyBtnText"), "法则");
  EXPECT_TRUE(device.screenKeptOn);
  EXPECT_EQ(audio.Clip(), "main");
  EXPECT_TRUE(audio.IsPlaying());
}

TEST_F(SaveAndStartupTest, PauseStopsTheFrameLoopUntilLifted) {
  Launch();
  host.control().UpdateIsGamePause(true);
  const float axeTime = gc().screen().GetMainAxeInHeroTime();
  clock.AdvanceSeconds(86400);  // the next day
  Frames(30);
  EXPECT_EQ(gc().screen().GetMainAxeInHeroTime(), axeTime);
  // The date stamp is the frame loop's work, so it keeps the old day until the first frame after
  // the pause.
  EXPECT_EQ(StoredInt("inGameLastDay"), 20261230);
  host.control().UpdateIsGamePause(false);
  Frames(1);
  EXPECT_EQ(StoredInt("inGameLastDay"), 20261231);
}

TEST_F(SaveAndStartupTest, MainAxeGrowsAndShrinksOnItsTenSecondCycle) {
  Launch();
  const NodeHandle axe = Find("mainAxeInHeroObj");
  const float startHeight = scene().At(axe).size.y;
  auto heightAfter = [&](float dt) {
    // The whole step is one frame, so the height jumps straight to its value at the new time.
    Frames(1, dt);
    return scene().At(axe).size.y;
  };
  const float t0 = gc().screen().GetMainAxeInHeroTime();
  EXPECT_EQ(heightAfter(4.0f - t0), startHeight);   // t = 4: not growing yet
  // Growth follows 380 + 60.5 * (t - 4): 440.5 at t = 5. The height is written only while growing
  // or shrinking, so t = 7 still shows the 500.395 of t = 5.99.
  EXPECT_NEAR(heightAfter(1.0f), 440.5f, 0.01);     // t = 5
  EXPECT_NEAR(heightAfter(0.99f), 500.395f, 0.01);  // t = 5.99
  EXPECT_NEAR(heightAfter(1.01f), 500.395f, 0.01);  // t = 7: held
  EXPECT_NEAR(heightAfter(2.9f), 386.05f, 0.01);    // t = 9.9: shrinking
  EXPECT_NEAR(heightAfter(0.15f), 386.05f, 0.01);   // wraps to 0.05: left as it was
  EXPECT_NEAR(gc().screen().GetMainAxeInHeroTime(), 0.05f, 1e-4);
  // The height comes from the time, not from the last height: 380 + 60.5 * 0.5 = 410.25, though
  // the axe stood at 386.05.
  EXPECT_NEAR(heightAfter(4.45f), 410.25f, 0.01);  // t = 4.5: the next growth
}

}  // namespace
}  // namespace quorvel::testing
