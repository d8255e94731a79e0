// One action, one commit: a game killed at any moment of an action that writes several values
// keeps all of them or none (no level without its price). The kill is a store that stops taking
// commits after a given number, then drops what was not committed, as a killed process would.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/save_edit.hpp"
#include "core/save_ledger.hpp"
#include "economy/shop_control.hpp"
#include "hosts/headless/headless_game.hpp"

namespace quorvel {
namespace {

// The memory store, killed after `commitsLeft` more commits (-1: never).
class KilledAfterCommits final : public PrefStore {
 public:
  explicit KilledAfterCommits(MemoryPrefStore& memory) : memory_(memory) {}

  int32_t GetInt(std::string_view key, int32_t defaultValue) const override {
    return memory_.GetInt(key, defaultValue);
  }
  std::string GetString(std::string_view key, std::string_view defaultValue) const override {
    return memory_.GetString(key, defaultValue);
  }
  bool HasKey(std::string_view key) const override { return memory_.HasKey(key); }
  void SetInt(std::string_view key, int32_t value) override { memory_.SetInt(key, value); }
  void SetString(std::string_view key, std::string_view value) override {
    memory_.SetString(key, value);
  }
  bool Commit() override {
    ++attempts;
    if (commitsLeft == 0) return false;
    if (commitsLeft > 0) --commitsLeft;
    return memory_.Commit();
  }
  void DeleteAll() override { memory_.DeleteAll(); }
  std::vector<PrefEntry> Entries() const override { return memory_.Entries(); }

  int64_t commitsLeft = -1;
  int64_t attempts = 0;

 private:
  MemoryPrefStore& memory_;
};

// A game on the killable store.
struct World {
  World() {
    auto store = std::make_unique<KilledAfterCommits>(memory);
    killable = store.get();
    host =
        std::make_unique<HeadlessGame>(HeadlessOptions{}, Settings::Defaults(), std::move(store));
  }

  void Set(std::string_view field, std::string_view value, int32_t index = -1) {
    std::string error;
    ASSERT_TRUE(SetSavedField(*killable, host->settings, field, index, value, error)) << error;
  }
  void Tap(std::string_view path) {
    Scene& scene = host->scene();
    const NodeHandle node = scene.Find(path);
    ASSERT_TRUE(node) << path;
    const std::optional<Vec2> at = scene.PressPoint(node);
    ASSERT_TRUE(at) << path << " is covered";
    scene.PointerDown(*at);
    scene.PointerUp(*at);
    host->Frames(1);
  }
  // A plain key as the save holds it ("<absent>" when it does not).
  std::string Stored(const std::string& plainKey) {
    const std::string key = host->game().save().ChangeNameAToB(plainKey);
    if (!memory.HasKey(key)) return "<absent>";
    const int32_t number = memory.GetInt(key, INT32_MIN);
    return number != INT32_MIN ? std::to_string(number) : memory.GetString(key, "");
  }

  MemoryPrefStore memory;
  KilledAfterCommits* killable = nullptr;
  std::unique_ptr<HeadlessGame> host;
};

struct ActionCase {
  const char* name;
  std::function<void(World&)> setUp;   // before the game starts
  std::function<void(World&)> before;  // opening views and the like, never killed
  std::function<void(World&)> action;
  std::vector<std::string> together;  // plain keys the action changes, all or none
};

void PrintTo(const ActionCase& c, std::ostream* out) {
  *out << c.name;
}

class CommitBatchTest : public ::testing::TestWithParam<ActionCase> {};

TEST_P(CommitBatchTest, AKillAtAnyCommitKeepsAllOfTheActionOrNone) {
  const ActionCase& c = GetParam();
  // Kill after 0, 1, 2 ... commits of the action, until it runs to its end unkilled.
  for (int64_t allowed = 0;; ++allowed) {
    SCOPED_TRACE("killed after " + std::to_string(allowed) + " commits");
    World world;
    c.setUp(world);
    world.host->Launch();
    c.before(world);
    std::vector<std::string> old;
    for (const std::string& key : c.together) old.push_back(world.Stored(key));

    world.killable->commitsLeft = allowed;
    world.killable->attempts = 0;
    c.action(world);
    const bool finished = world.killable->attempts <= allowed;
    world.memory.SimulateCrash();

    size_t changed = 0;
    std::string report;
    for (size_t i = 0; i < c.together.size(); ++i) {
      const std::string now = world.Stored(c.together[i]);
      changed += now != old[i];
      report += c.together[i] + ": " + old[i] + " -> " + now + "; ";
    }
    EXPECT_TRUE(changed == 0 || changed == c.together.size()) << report;
    if (finished) {
      EXPECT_EQ(changed, c.together.size()) << "the unkilled action changes them all: " << report;
      // One commit carries the action.
      EXPECT_EQ(allowed, 1);
    }

    // The game starts on what was kept without finding its values tampered with.
    world.host->Kill();
    world.killable->commitsLeft = -1;
    world.host->Launch();
    EXPECT_EQ(world.host->scene().FindAll("CheatPunish").size(), 0u) << report;
    EXPECT_EQ(world.host->game().save().GetCheatTimes(), 0);
    if (finished || allowed > 4) break;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Actions, CommitBatchTest,
    ::testing::Values(
        // Level 4 to 5 costs coins and opens the first property slot.
        ActionCase{
            "AxeUpgrade",
            [](World& w) {
              w.Set("coinNum", "1000");
              w.Set("axeLevel", "4", 0);
            },
            [](World& w) { w.Tap("Main/ClickToShowAxeView"); },
            [](World& w) { w.Tap("ClickToOpenAxePropertyView0/ClickUpgradeBtn"); },
            {"axeLevel0", "axeCheatLevelCheck0", "coinNum", "coinCheatNumCheck", "axeProperty0"}},
        // Stage 10 earns two talent points; one buys a level of talent 0.
        ActionCase{
            "TalentUpgrade",
            [](World& w) { w.Set("nowStage", "10"); },
            [](World& w) {
              w.Tap("Main/ClickToShowSkillView");
              w.Tap("skillGrid/ClickSkill0");
            },
            [](World& w) { w.Tap("ClickSkillUpgradeBtn"); },
            {"skillLevel0", "skillCheatLevelCheck0", "skillPointNum", "skillCheatPointCheckNum"}},
        // A won fight that skips to stage 6 earns a talent point with the stage.
        ActionCase{"StageWithItsTalentPoint",
                   [](World&) {},
                   [](World&) {},
                   [](World& w) { w.host->game().save().UpdateNowStage(5); },
                   {"nowStage", "nowCheatStageCheck", "skillPointNum", "skillCheatPointCheckNum"}},
        // A new day: its stamp and the reset of the day's counters.
        ActionCase{"NewDay",
                   [](World& w) {
                     w.Set("inGameLastDay", "20261230");  // the day the game starts on
                     w.Set("shopBuffBuyTimes", "3");
                   },
                   [](World&) {},
                   [](World& w) {
                     w.host->clock.AdvanceSeconds(24 * 3600);
                     w.host->Frames(1);
                   },
                   {"inGameLastDay", "inCheatGameCheckLastDay", "shopBuffBuyTimes",
                    "shopCheatBuffCheckBuyTimes"}},
        // The shop: the buff's second level of the day, confirmed, costs 100 diamonds.
        ActionCase{"ShopBuff",
                   [](World& w) {
                     w.Set("inGameLastDay", "20261230");
                     w.Set("diamondNum", "1000");
                     w.Set("shopBuffBuyTimes", "1");
                   },
                   [](World& w) {
                     w.Tap("Main/ClickToShowShopView");
                     w.Tap("ClickToUpgradeBuffLevel");
                   },
                   [](World& w) { w.Tap("ClickOKBtnInSureView"); },
                   {"diamondNum", "diamondCheatNumCheck", "diamondDoubleNumCheat", "shopBuffLevel",
                    "shopCheatBuffCheckLevel", "shopBuffBuyTimes", "shopCheatBuffCheckBuyTimes"}},
        // Ten coin purchases at once.
        ActionCase{"ShopCoinsTenTimes",
                   [](World& w) { w.Set("diamondNum", "10000"); },
                   [](World& w) { w.Tap("Main/ClickToShowShopView"); },
                   [](World& w) { w.Tap("ClickToGetCoinTenTimesBtn"); },
                   {"diamondNum", "diamondCheatNumCheck", "diamondDoubleNumCheat",
                    "shopCoinBuyTimes", "shopCheatCoinCheckBuyTimes"}},
        // An ad's diamond claim: counted ever and today (the diamonds fly to the counter after).
        ActionCase{"ShopDiamondClaim",
                   [](World&) {},
                   [](World&) {},
                   [](World& w) { w.host->game().shop().AdsSucessToGetDiamond(); },
                   {"shopDiamondLevel", "shopCheatDiamondCheckLevel", "shopDiamondTimeUsed",
                    "shopCheatDiamondCheckTimeUsed"}},
        // A time skip: its counts, a day of speed-up time, and the day's limits reset.
        ActionCase{
            "TimeSkip",
            [](World& w) {
              w.Set("inGameLastDay", "20261230");
              w.Set("shopDiamondTimeUsed", "30");
              w.Set("shopBuffBuyTimes", "2");
              w.Set("autoAddCoinLeftTime", "100000");
            },
            [](World& w) { w.Tap("Main/ClickMainTimeFlyBtn"); },
            [](World& w) { w.Tap("TimeFly/panel/ClickOKBtn"); },
            {"timeFlyUsedTimesToday", "timeCheatFlyCheckUsedTimesToday",
             "timeFlyUsedFreeTimesTotal", "timeCheatFlyCheckUsedFreeTimesTotal",
             "autoAddCoinLeftTime", "autoCheatAddCheckCoinLeftTime", "shopDiamondTimeUsed",
             "shopCheatDiamondCheckTimeUsed", "shopBuffBuyTimes", "shopCheatBuffCheckBuyTimes"}}),
    [](const ::testing::TestParamInfo<ActionCase>& info) { return info.param.name; });

}  // namespace
}  // namespace quorvel
