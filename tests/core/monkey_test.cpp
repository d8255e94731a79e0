// A monkey plays: thousands of presses on whatever a finger can reach, held touches in fights,
// waits and restarts, on fixed seeds, in a rich game, with a hero strong enough to win, and in
// the shop near midnight. The game must never crash, never punish itself for its own writes, keep
// its counters and saved values in step, and never sell below its price or spend what the player
// does not have.
#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "battle/drop.hpp"
#include "core/save_ledger.hpp"
#include "economy/idle_income.hpp"
#include "economy/shop_control.hpp"
#include "economy/time_fly_control.hpp"
#include "extras/extras_control.hpp"
#include "support/game_fixture.hpp"
#include "ui/screen.hpp"

namespace quorvel::testing {
namespace {

class MonkeyTest : public GameFixture {
 protected:
  void SetUp() override { Launch(); }
  // The confirmation that puts an imported save or a restore point in the played one's place:
  // the monkey's books keep one game, so it asks and leaves the question.
  bool ReplacesTheSave(const Node& node) {
    if (node.name != "ClickOkBtn") return false;
    const Node* panel = scene().Get(node.parent());
    const Node* view = panel ? scene().Get(panel->parent()) : nullptr;
    return view != nullptr && view->name == "SaveReplace";
  }

  // A random button or touch area that a finger could press now, and where; empty when none.
  std::optional<std::pair<NodeHandle, Vec2>> PickTarget(SeededRandom& monkey) {
    std::vector<NodeHandle> pressable;
    scene().WalkActive(scene().root(), [&](Node& node, const Affine&) {
      if ((node.button && node.button->interactable) || node.touchArea) {
        if (!ReplacesTheSave(node)) pressable.push_back(node.handle());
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

  struct Tally {
    int fights = 0, wins = 0, restarts = 0;
    int purchases = 0, claims = 0, skips = 0;  // in the shop and the time skip
  };

  // What the shop and the time skip stand at, and what they ask and pay at this moment.
  struct ShopBook {
    int64_t diamonds;  // held, and on their way to the counter
    int32_t day, buffBuys, coinBuys, claims, claimsLeft, skipsToday, speedUp;
    int64_t buffPrice, coinPrice, tenCoinPrice, claimAmount;
  };
  // What the counter of `type` holds with what is flying to it.
  int64_t HeldAndFlying(DropType type) {
    int64_t held = type == DropType::Coin ? gc().save().GetCoinNum() : gc().save().GetDiamondNum();
    scene().Walk(scene().root(), [&](Node& node) {
      const auto* drop = dynamic_cast<const Drop*>(node.behaviour());
      if (drop && drop->GetIsAlive() && drop->GetDropType() == type) held += drop->GetRealDropNum();
    });
    return held;
  }

  ShopBook Book() {
    return {HeldAndFlying(DropType::Diamond),          StoredInt("inGameLastDay"),
            gc().shop().GetShopBuffBuyTimes(),         gc().shop().GetShopCoinBuyTimes(),
            gc().shop().GetShopDiamondLevel(),         gc().shop().GetShopDiamondLeftTimes(),
            gc().timeFly().GetTimeFlyUsedTimesToday(), gc().idle().GetAutoAddCoinLeftTime(),
            gc().shop().GetShopBuffCostNum(),          gc().shop().GetShopCoinBuyCostNum(1),
            gc().shop().GetShopCoinBuyCostNum(10),     gc().shop().GetShopDiamondRewardNum()};
  }
  // A step against the book before it: what was bought took what the shop asked when it was
  // pressed, from diamonds the player had; a skip was allowed and took its day of speed-up time.
  void CheckShopStep(const ShopBook& was, const ShopBook& is, Tally& tally, int step) {
    if (is.day != was.day) return;  // a new day reset the counts
    if (is.skipsToday > was.skipsToday) {
      ++tally.skips;
      EXPECT_EQ(was.claimsLeft, 0) << "step " << step;
      EXPECT_LT(was.skipsToday, gc().timeFly().GetTimeFlyCanUsedTimesTodayMax()) << "step " << step;
      EXPECT_LE(is.speedUp, std::max(was.speedUp - 86400, 0)) << "step " << step;
      return;
    }
    const int32_t buffBought = is.buffBuys - was.buffBuys;
    const int32_t coinsBought = is.coinBuys - was.coinBuys;
    const int64_t paid = is.claims == was.claims + 1 ? was.claimAmount : 0;
    if (buffBought != 0 || coinsBought != 0) {
      ++tally.purchases;
      // One press buys one thing: a buff level, or coins once or ten times.
      const int64_t spent = buffBought == 1 && coinsBought == 0    ? was.buffPrice
                            : buffBought == 0 && coinsBought == 1  ? was.coinPrice
                            : buffBought == 0 && coinsBought == 10 ? was.tenCoinPrice
                                                                   : -1;
      ASSERT_GE(spent, 0) << "step " << step << ": " << buffBought << " " << coinsBought;
      EXPECT_GE(was.diamonds, spent) << "step " << step;
      EXPECT_EQ(is.diamonds - was.diamonds, paid - spent) << "step " << step;
    }
    if (paid > 0) ++tally.claims;
  }

  // `steps` presses, holds and now and then a restart; every step the game's own writes must
  // not look like tampering and its counters stay sane.
  Tally Play(SeededRandom& monkey, int steps, int32_t lowestStage) {
    Tally tally;
    for (int step = 0; step < steps; ++step) {
      // A video playing: half the time the player watches it to its end.
      if (Find("AdVideo") && monkey.Range(0, 2) == 0) {
        while (Find("AdVideo")) Frames(30);
      }
      // The waiting indicator takes every press for a moment (a reward on its way): a player
      // waits for it. Nothing pressable for a whole second is a fault.
      auto target = PickTarget(monkey);
      for (int waited = 0; !target && waited < 60; waited += 6) {
        Frames(6);
        target = PickTarget(monkey);
      }
      EXPECT_TRUE(target) << "nothing to press at step " << step;
      if (!target) break;
      const ShopBook before = Book();
      const auto [node, at] = *target;
      const bool touch = scene().At(node).touchArea.has_value();
      scene().PointerDown(at);
      if (touch) Frames(monkey.Range(1, 120));  // a hold of up to two seconds
      scene().PointerUp(at);
      Frames(1 + monkey.Range(0, 20));
      CheckShopStep(before, Book(), tally, step);
      if (Find("Fight")) ++tally.fights;
      if (Find("ClickWinNormalBtn")) ++tally.wins;
      if (monkey.Range(0, 400) == 0) {
        Restart();
        ++tally.restarts;
      }
      EXPECT_EQ(gc().save().GetCheatTimes(), 0) << "step " << step;
      EXPECT_EQ(gc().screen().GetCheatPunishView(), nullptr) << "step " << step;
      EXPECT_GE(gc().save().GetCoinNum(), 0) << "step " << step;
      EXPECT_GE(gc().save().GetDiamondNum(), 0) << "step " << step;
      EXPECT_GE(gc().save().GetNowStage(), lowestStage) << "step " << step;
      if (::testing::Test::HasFailure()) break;
    }
    // Whatever it did is what the save holds: a restart credits the rewards still flying (a fight
    // may still be dropping them), its tamper test passes and keeps the values.
    Frames(600);
    // The restart starts on a whole second and ends within it: no second of idle income falls
    // into it.
    clock.SetUtcSeconds(NowSeconds(clock) + 1);
    Frames(1);
    const int64_t coins = HeldAndFlying(DropType::Coin);
    const int64_t diamonds = HeldAndFlying(DropType::Diamond);
    const int32_t stage = gc().save().GetNowStage();
    Restart();
    EXPECT_EQ(gc().save().GetCheatTimes(), 0);
    EXPECT_EQ(gc().save().GetCoinNum(), coins);
    EXPECT_EQ(gc().save().GetDiamondNum(), diamonds);
    EXPECT_EQ(gc().save().GetNowStage(), stage);
    return tally;
  }
};

// A rich game at stage 60: the axe views, talents and fights it cannot win.
TEST_F(MonkeyTest, ARichGameKeepsWholeAndHonest) {
  Set("nowStage", "60");  // axes 0 to 3 open, so the axe views have something to do
  Set("coinNum", "5000000");
  Set("diamondNum", "20000");
  Set("skillPointNum", "30");
  Set("infoTrueAdsTimesAfterV240", "5");  // the linking view's entry shows
  Restart();
  SeededRandom monkey(2024);
  const Tally tally = Play(monkey, 4000, 60);
  EXPECT_GT(tally.fights, 0);
  EXPECT_GT(tally.restarts, 0);
}

// The first start of a store build that asks for the privacy agreement: the agreement, the health
// notice and the certification, then every view the main screen opens.
TEST_F(MonkeyTest, AFirstStartOfAStoreBuildKeepsWholeAndHonest) {
  settings.needCertification = true;
  settings.needPrivacyAgree = true;
  Set("infoTrueAdsTimesAfterV240", "5");
  Restart();
  ASSERT_TRUE(Shown("PrivacyAgree"));
  SeededRandom monkey(77);
  const Tally tally = Play(monkey, 2000, 1);
  EXPECT_GT(tally.fights, 0);
  EXPECT_EQ(gc().extras().GetIsPrivacyAgreed(), 1);
  EXPECT_EQ(gc().extras().GetIsFirstStart(), 0);
}

// A strong hero from stage 1: fights won, rewards flying, stages and axes opening.
TEST_F(MonkeyTest, AStrongHeroWinningFightsKeepsWholeAndHonest) {
  Set("axeLevel", "3000", 0);
  Restart();
  SeededRandom monkey(7);
  const Tally tally = Play(monkey, 3000, 1);
  EXPECT_GT(tally.wins, 0);
  EXPECT_GT(gc().save().GetNowStage(), 1);
}

// A shopper at 23:55 with diamonds to spend and the day's claims used up: purchases, the time
// skip (and the claims it gives back), and a new day in the middle.
TEST_F(MonkeyTest, AShopperNearMidnightKeepsWholeAndHonest) {
  const int32_t firstDay = LocalDate(clock);
  Set("nowStage", "60");
  Set("diamondNum", "200000");
  Set("inGameLastDay", std::to_string(firstDay));
  Set("shopDiamondTimeUsed", "30");
  Set("autoAddCoinLeftTime", "200000");
  clock.AdvanceSeconds(3 * 3600 + 55 * 60);  // the fixture starts at 20:00 local time
  Restart();
  SeededRandom monkey(84);
  const Tally tally = Play(monkey, 3000, 60);
  EXPECT_GT(tally.purchases, 0);
  EXPECT_GT(tally.skips, 0);
  EXPECT_GT(tally.claims, 0);
  EXPECT_NE(LocalDate(clock), firstDay) << "the night passed midnight";
}

}  // namespace
}  // namespace quorvel::testing
