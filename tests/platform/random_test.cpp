// Tests of the seeded generator: the reference PCG32 sequence, determinism and the bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>

#include "platform/random.hpp"

namespace quorvel {
namespace {

// The reference implementation's demo: seed 42 on stream 54.
TEST(SeededRandomTest, MatchesTheReferencePcg32Sequence) {
  SeededRandom random(42, 54);
  // Consecutive outputs depend on the seed, the stream and the step between draws, so a mistake in
  // one of them shows up here.
  const uint32_t expected[] = {0xa15c02b7, 0x7b47f409, 0xba1d3330,
                               0x83d2f293, 0xbfa4784b, 0xcbed606e};
  for (const uint32_t value : expected) EXPECT_EQ(random.NextU32(), value);
}

TEST(SeededRandomTest, SameSeedSameSequenceOtherSeedOther) {
  SeededRandom a(7), b(7), c(8);
  int differences = 0;
  for (int i = 0; i < 1000; ++i) {
    const int32_t fromA = a.Range(0, 1'000'000);
    EXPECT_EQ(fromA, b.Range(0, 1'000'000));
    EXPECT_EQ(a.Range(-1.0f, 1.0f), b.Range(-1.0f, 1.0f));
    differences += fromA != c.Range(0, 1'000'000) ? 1 : 0;
    // The result is dropped; the call keeps c making the same sequence of calls as a.
    c.Range(-1.0f, 1.0f);
  }
  // Two unrelated draws from a million values rarely agree, so nearly all 1000 pairs should
  // differ.
  EXPECT_GT(differences, 990);
}

TEST(SeededRandomTest, IntegerRangeStaysInsideAndCoversEveryValue) {
  SeededRandom random(1);
  std::array<int, 7> counts{};
  constexpr int kDraws = 70'000;
  for (int i = 0; i < kDraws; ++i) {
    const int32_t value = random.Range(-3, 4);
    ASSERT_GE(value, -3);
    ASSERT_LT(value, 4);
    // Maps -3..3 to 0..6. The assertions above stop the test before a bad value could index
    // outside the array.
    ++counts[value + 3];
  }
  // Each value expects 10000 draws; 600 is about six standard deviations.
  for (const int count : counts) EXPECT_NEAR(count, kDraws / 7, 600);
}

TEST(SeededRandomTest, IntegerRangeEdges) {
  SeededRandom random(3);
  // An empty or reversed integer range gives its first argument.
  EXPECT_EQ(random.Range(5, 5), 5);
  EXPECT_EQ(random.Range(9, 2), 9);
  bool sawNegative = false, sawPositive = false;
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(random.Range(41, 42), 41);
    // The width here is 4294967295, which does not fit an int32_t, so a signed subtraction would
    // overflow.
    const int32_t wide =
        random.Range(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    EXPECT_LT(wide, std::numeric_limits<int32_t>::max());
    sawNegative |= wide < 0;
    sawPositive |= wide > 0;
  }
  EXPECT_TRUE(sawNegative && sawPositive);
}

TEST(SeededRandomTest, FloatRangeIncludesBothEnds) {
  SeededRandom random(11);
  // Both start outside the range on the far side, so the first draw replaces them.
  float lowest = 2.0f, highest = 0.0f;
  for (int i = 0; i < 100'000; ++i) {
    const float value = random.Range(0.25f, 1.75f);
    ASSERT_GE(value, 0.25f);
    ASSERT_LE(value, 1.75f);
    lowest = std::min(lowest, value);
    highest = std::max(highest, value);
  }
  // About 100000 * 0.0001 / 1.5, or nearly 7, draws should fall this close to each end.
  EXPECT_LT(lowest, 0.2501f);
  EXPECT_GT(highest, 1.7499f);
  EXPECT_EQ(random.Range(2.5f, 2.5f), 2.5f);
  // Unlike the integer form, reversed float bounds still give a value between the two.
  const float reversed = random.Range(3.0f, 1.0f);
  EXPECT_GE(reversed, 1.0f);
  EXPECT_LE(reversed, 3.0f);
}

}  // namespace
}  // namespace quorvel
