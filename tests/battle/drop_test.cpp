// Flying rewards: the split over the icons, the burst, the wait and the flight, the credit on
// arrival, and what becomes of icons in flight when the game closes or the save is erased.
#include <gtest/gtest.h>

#include "battle/drop.hpp"
#include "battle/fight_control.hpp"
#include "core/save_ledger.hpp"
#include "support/fight_fixture.hpp"
#include "ui/screen.hpp"

namespace quorvel::testing {
namespace {

class DropTest : public FightFixture {
 protected:
  void SetUp() override {
    holdWallClock = true;  // the icons alone credit coins here
    Launch();
  }
  std::vector<Drop*> Drops() {
    std::vector<Drop*> drops;
    for (NodeHandle h : scene().FindAll("Drop")) drops.push_back(scene().BehaviourOf<Drop>(h));
    return drops;
  }
};

TEST_F(DropTest, SplitsTheAmountOverTheIcons) {
  gc().battle().DropShow(DropType::Coin, 2100, 200, {0, 0}, 300);
  EXPECT_EQ(audio.effects.back(), "coin");
  std::vector<Drop*> coins = Drops();
  ASSERT_EQ(coins.size(), 200u);
  for (size_t i = 0; i + 1 < coins.size(); ++i) EXPECT_EQ(coins[i]->GetRealDropNum(), 10);
  EXPECT_EQ(coins.back()->GetRealDropNum(), 110);
  EXPECT_EQ(scene().FindAll("dropArea/Drop").size(), 200u);
  Frames(120);

  // Fewer than the icons: one each.
  gc().battle().DropShow(DropType::Diamond, 20, 50, {0, 0}, 100, gc().mainScreen().msgArea);
  std::vector<Drop*> diamonds = Drops();
  ASSERT_EQ(diamonds.size(), 20u);
  for (Drop* d : diamonds) EXPECT_EQ(d->GetRealDropNum(), 1);
  EXPECT_EQ(scene().FindAll("msgArea/Drop").size(), 20u);
  EXPECT_EQ(scene().At(scene().FindAll("Drop")[0]).image->sprite, "icon_diamond");
}

TEST_F(DropTest, IconsBurstWaitFlyAndCreditOnArrival) {
  gc().battle().DropShow(DropType::Coin, 1000, 100, {0, 0}, 300);
  Frames(12);  // the burst: 0.2 s
  for (NodeHandle h : scene().FindAll("Drop")) {
    const Vec2 p = scene().At(h).position;
    EXPECT_LE(std::abs(p.x), 300.0f);
    EXPECT_LE(std::abs(p.y), 300.0f);
  }
  EXPECT_EQ(gc().save().GetCoinNum(), 0);
  // The first icons leave at 0.2 s and land 0.75 s later; the last leave by 0.6 s.
  Wait(0.9f);
  const int64_t landed = gc().save().GetCoinNum();
  EXPECT_GT(landed, 0);
  EXPECT_LT(landed, 1000);
  EXPECT_EQ(landed % 10, 0);  // one icon at a time
  Wait(0.3f);
  EXPECT_EQ(gc().save().GetCoinNum(), 1000);
  EXPECT_TRUE(Drops().empty());
}

TEST_F(DropTest, ClosingTheGameCreditsIconsInFlight) {
  gc().battle().DropShow(DropType::Coin, 2100, 200, {0, 0}, 300);
  gc().battle().DropShow(DropType::Diamond, 20, 50, {0, 0}, 100);
  Frames(50);
  const int64_t landed = gc().save().GetCoinNum();
  ASSERT_LT(landed, 2100);
  Restart();
  EXPECT_EQ(gc().save().GetCoinNum(), 2100);
  EXPECT_EQ(gc().save().GetDiamondNum(), 20);
  EXPECT_TRUE(Drops().empty());
  EXPECT_EQ(gc().save().GetCheatTimes(),
            0);  // credited through the guarded writes, shadows and all
}

TEST_F(DropTest, AWonStageIsKeptWhenTheGameClosesDuringTheFlight) {
  OpenFight();
  probe().atk() = 100.0;
  while (fight()->GetFightState() != FightState::FightOver) {
    if (fight()->GetFightState() == FightState::PlayerTime) {
      Swing(PerfectFrames());
      UntilSwingEnds();
    } else {
      Frames(1);
    }
  }
  Wait(1.6f);
  Tap("ClickWinNormalBtn");
  Frames(5);
  Restart();
  EXPECT_EQ(gc().save().GetNowStage(), 2);
  EXPECT_EQ(gc().save().GetCoinNum(), 300);
  EXPECT_EQ(gc().save().GetDiamondNum(), 20);
}

TEST_F(DropTest, AnErasedSaveTakesIconsInFlightWithIt) {
  gc().save().UpdateCoinNum(500);
  gc().battle().DropShow(DropType::Coin, 2100, 200, {0, 0}, 300);
  Frames(10);
  gc().screen().EraseSaveAndRestart();
  Frames(1);
  Wait(2.0f);
  EXPECT_EQ(gc().save().GetCoinNum(), 0);
  EXPECT_TRUE(Drops().empty());
  Restart();
  EXPECT_EQ(gc().save().GetCoinNum(), 0);
}

}  // namespace
}  // namespace quorvel::testing
