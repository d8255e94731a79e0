// The bot's swings: each lets go at a perfect hit, and a fight is played out.
#include "hosts/headless/swing_bot.hpp"
#include "battle/fight.hpp"
#include "support/fight_fixture.hpp"

namespace quorvel::testing {
namespace {

class SwingBotTest : public FightFixture {};

TEST_F(SwingBotTest, EverySwingIsPerfectAndTheFightIsPlayedOut) {
  Set("axeLevel", "20", 0);  // hit points and attack 200: stage 1 takes a few swings
  Launch();
  OpenFight();
  int32_t swings = 0;
  for (int32_t percent; (percent = SwingPerfectly(host)) >= 0; ++swings) {
    // Rated perfect (85 % and more); a hold timed in whole frames cannot always reach 100 %.
    EXPECT_GE(percent, 85) << "swing " << swings;
  }
  EXPECT_GT(swings, 1);
  ASSERT_NE(fight(), nullptr);
  ASSERT_NE(fight()->GetFightResultViewObj(), nullptr);
  EXPECT_TRUE(IsShown("ClickWinNormalBtn"));
  EXPECT_EQ(SwingPerfectly(host), -1);  // nothing left to swing at
  EXPECT_EQ(SwingUntilFightOver(host), 0);
}

}  // namespace
}  // namespace quorvel::testing
