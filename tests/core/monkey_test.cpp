// A monkey plays: thousands of presses on whatever a finger can reach, held touches in fights,
// waits and restarts, on a fixed seed. The game must never crash, never punish itself for its own
// writes, and keep its counters and saved values in step.
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "core/game_fixture.hpp"

namespace quorvel::testing {
namespace {

class MonkeyTest : public GameFixture {
 protected:
  void SetUp() override { Launch(); }
  // A random button or touch area that a finger could press now, and where; empty when none.
  std::optional<std::pair<NodeHandle, Vec2>> PickTarget(SeededRandom& monkey) {
    std::vector<NodeHandle> pressable;
    scene().WalkActive(scene().root(), [&](Node& node, const Affine&) {
      if ((node.button && node.button->interactable) || node.touchArea) {
        pressable.push_back(node.handle());
      }
    });
    // Drawn in random order until one is not covered.
    while (!pressable.empty()) {
      const size_t i = static_cast<size_t>(monkey.Range(0, static_cast<int32_t>(pressable.size())));
      if (const std::optional<Vec2> at = scene().PressPoint(pressable[i])) {
        return std::make_pair(pressable[i], *at);
      }
      pressable.erase(pressable.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return std::nullopt;
  }
};

TEST_F(MonkeyTest, ThousandsOfPressesKeepTheGameWholeAndHonest) {
  Set("nowStage", "60");  // axes 0 to 3 open, so the axe views have something to do
  Set("coinNum", "5000000");
  Set("diamondNum", "20000");
  Set("skillPointNum", "30");
  Restart();
  SeededRandom monkey(2024);
  int fights = 0, restarts = 0;
  for (int step = 0; step < 4000; ++step) {
    const auto target = PickTarget(monkey);
    ASSERT_TRUE(target) << "nothing to press at step " << step;
    const auto [node, at] = *target;
    const bool touch = scene().At(node).touchArea.has_value();
    scene().PointerDown(at);
    if (touch) Frames(monkey.Range(1, 120));  // a hold of up to two seconds
    scene().PointerUp(at);
    Frames(1 + monkey.Range(0, 20));
    if (Find("Fight")) ++fights;
    if (monkey.Range(0, 400) == 0) {
      Restart();
      ++restarts;
    }

    // The game's own writes never look like tampering, and the counters stay sane.
    ASSERT_EQ(gc().GetCheatTimes(), 0) << "step " << step;
    ASSERT_EQ(gc().GetCheatPunishView(), nullptr) << "step " << step;
    ASSERT_GE(gc().GetCoinNum(), 0) << "step " << step;
    ASSERT_GE(gc().GetNowStage(), 60) << "step " << step;
  }
  // Whatever it did is what the save holds: a restart's tamper test passes and keeps the values
  // (once the last flying rewards have landed).
  Frames(600);
  const int64_t coins = gc().GetCoinNum(), diamonds = gc().GetDiamondNum();
  const int32_t stage = gc().GetNowStage();
  Restart();
  EXPECT_EQ(gc().GetCheatTimes(), 0);
  EXPECT_EQ(gc().GetCoinNum(), coins);
  EXPECT_EQ(gc().GetDiamondNum(), diamonds);
  EXPECT_EQ(gc().GetNowStage(), stage);
  // It got around: into fights, through restarts.
  EXPECT_GT(fights, 0);
  EXPECT_GT(restarts, 0);
}

}  // namespace
}  // namespace quorvel::testing
