// Hero attributes from axes, levels, properties, the axe in use and the shop buff.
#include "growth/hero_property.hpp"
#include "growth/axe_control.hpp"
#include "growth/axe_facts.hpp"
#include "support/game_fixture.hpp"

namespace quorvel::testing {
namespace {

class HeroPropertyTest : public GameFixture {
 protected:
  // Writes a save, starts the game on it and returns the attribute block.
  HeroProperty HeroFor(int32_t stage, int32_t axeInUse,
                       std::initializer_list<std::pair<int32_t, const char*>> props,
                       std::initializer_list<std::pair<int32_t, int32_t>> levels = {},
                       int32_t buff = 0) {
    store.DeleteAll();
    Set("nowStage", std::to_string(stage));
    Set("axeUsedId", std::to_string(axeInUse));
    Set("shopBuffLevel", std::to_string(buff));
    for (auto [id, text] : props) Set("axeProperty", text, id);
    for (auto [id, level] : levels) Set("axeLevel", std::to_string(level), id);
    host.Kill();
    Launch();
    return gc().axes().GetHeroProperty();
  }
};

TEST_F(HeroPropertyTest, FreshSaveIsTenAndTen) {
  const auto h = HeroFor(1, 0, {});
  EXPECT_EQ(h.axeLevelTotal, 1);
  EXPECT_EQ(h.propertyHp, 10.0);
  EXPECT_EQ(h.propertyAtk, 10.0);
  EXPECT_EQ(h.propertyVampiric + h.propertyDodge + h.propertyDmgReduce + h.propertyFinalHurt +
                h.propertyStun + h.propertyHpHelp + h.propertyAtkHelp,
            0);
}

TEST_F(HeroPropertyTest, WorkedExampleOwnAndHelpPercentagesAdd) {
  // Stage 11: axes 0 and 1 unlocked. Levels 60 + 40 = 100; axe 1 in use with 1103 (HpAndAtk, S);
  // axe 0 holds 5102 (HpAndAtkHelp, A).
  const auto h = HeroFor(11, 1, {{1, "1103"}, {0, "5102"}}, {{0, 60}, {1, 40}});
  EXPECT_EQ(h.axeLevelTotal, 100);
  EXPECT_NEAR(h.propertyHp, 1134.0, 1e-3);
  EXPECT_NEAR(h.propertyAtk, 1512.0, 1e-3);
  EXPECT_EQ(h.propertyHpHelp, 6);
  // The same in closed form, to the single-precision fractions: 900 * (1 + 0.2f + 0.06f).
  EXPECT_DOUBLE_EQ(h.propertyHp, 900.0 + 900.0 * double{0.2f} + 900.0 * double{0.06f});
}

TEST_F(HeroPropertyTest, ShopBuffMultipliesTheResult) {
  const auto h = HeroFor(1, 0, {}, {{0, 10}}, 4);
  EXPECT_DOUBLE_EQ(h.propertyHp, 100.0 * double{1.0f + 0.05f * 4});
}

TEST_F(HeroPropertyTest, PropertyStringsCountFirstFiveAtTheQualityCap) {
  struct Case {
    const char* properties;
    int32_t dodge;
  };
  // Axe 0 at stage 1 has property stage 1: quality cap S (3), dodge 4 per entry at the cap.
  const Case cases[] = {
      {"1601", 2},                       // quality B
      {"1612", 4},                       // above the cap: counts at S
      {"16991600", 4},                   // 99 capped; 00 counts nothing
      {"160116011601160116011601", 10},  // six entries: only five count
      {"160", 0},                        // shorter than an entry
      {"16011", 2},                      // a trailing fragment is ignored
      {"1x01160a1601", 2},               // non-digit entries have no effect
      {"9901420116017701", 2},           // unknown codes have no effect
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.properties);
    EXPECT_EQ(HeroFor(1, 0, {{0, c.properties}}).propertyDodge, c.dodge);
  }
}

TEST_F(HeroPropertyTest, HelpCountsFromUnlockedAxesOnlyAndOnceOnTheAxeInUse) {
  // Axe 2 unlocks after stage 25: at stage 20 its help and level do not count.
  auto h = HeroFor(20, 0, {{2, "5103"}}, {{2, 50}});
  EXPECT_EQ(h.propertyHpHelp, 0);
  EXPECT_EQ(h.axeLevelTotal, 2);
  h = HeroFor(26, 0, {{2, "5103"}}, {{2, 50}});
  EXPECT_EQ(h.propertyHpHelp, 10);
  EXPECT_EQ(h.axeLevelTotal, 52);
  // On the axe in use it counts in the help totals only.
  h = HeroFor(26, 2, {{2, "5103"}}, {{2, 50}});
  EXPECT_EQ(h.propertyHpHelp, 10);
  EXPECT_NEAR(h.propertyHp, 10.0 * 52 * 1.1, 1e-3);
}

TEST_F(HeroPropertyTest, SignatureBonusesOfTheAxeInUse) {
  EXPECT_EQ(HeroFor(400, 9, {}).propertyVampiric, 100);
  EXPECT_EQ(HeroFor(400, 5, {}).propertyStun, 5);
  EXPECT_EQ(HeroFor(400, 8, {}).propertyDmgReduce, 5);
  EXPECT_EQ(HeroFor(400, 10, {}).propertyDodge, 5);
}

TEST(AxeFactsTest, StagesCapsAndNames) {
  EXPECT_FALSE(IsAxeUnlocked(10, 1));
  EXPECT_TRUE(IsAxeUnlocked(11, 1));
  EXPECT_EQ(AxePropertyStage(400, 0), 1);
  EXPECT_EQ(AxePropertyStage(401, 0), 2);
  EXPECT_EQ(AxePropertyStage(2'000'000'000, 11), 10);
  EXPECT_EQ(AxeQualityCap(2'000'000'000, 11), 12);
  EXPECT_EQ(AxeUnlockStage(10, 11), 11100);
  EXPECT_EQ(AxeUnlockStage(2, 5), 900);
  const char* names[] = {"",   "B",  "A",  "S",  "2S", "3S",  "4S",
                         "5S", "6S", "7S", "8S", "9S", "10S", ""};
  for (int q = 0; q <= 13; ++q) EXPECT_EQ(QualityName(q), names[q]) << q;
}

}  // namespace
}  // namespace quorvel::testing
