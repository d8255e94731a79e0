// Seeded honest sessions through the fuzz target that judges them (fuzz/honest_play_fuzz.cpp):
// the same property as the fuzzer's long runs, over a fixed set of sessions in every test run.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "fuzz_target.hpp"

namespace quorvel::fuzz {
namespace {

constexpr uint64_t kSessions = 400;
constexpr size_t kSessionBytes = 256;

TEST(HonestPlayTest, NoHonestSessionIsPunishedSetBackOrResetTwiceADay) {
  const auto& targets = FuzzTargets();
  const auto target = std::find_if(targets.begin(), targets.end(),
                                   [](const FuzzTarget& t) { return t.name == "honest_play"; });
  ASSERT_NE(target, targets.end());
  for (uint64_t seed = 0; seed < kSessions; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937_64 random(seed);
    std::vector<uint8_t> input(kSessionBytes);
    for (uint8_t& byte : input) byte = static_cast<uint8_t>(random());
    EXPECT_NO_THROW(target->body(input.data(), input.size()));
  }
}

}  // namespace
}  // namespace quorvel::fuzz
