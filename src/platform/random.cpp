// PCG32 XSH-RR: 64-bit linear congruential state, 32-bit output by xorshift-high and a random
// rotation. Bounded integers use Lemire's multiply-and-reject method, so no value is favoured.
#include "platform/random.hpp"

#include <algorithm>

namespace quorvel {
namespace {

constexpr uint64_t kMultiplier = 6'364'136'223'846'793'005ULL;

}  // namespace

SeededRandom::SeededRandom(uint64_t seed, uint64_t stream) : increment_((stream << 1) | 1) {
  NextU32();
  state_ += seed;
  NextU32();
}

uint32_t SeededRandom::NextU32() {
  const uint64_t old = state_;
  state_ = old * kMultiplier + increment_;
  const auto xorShifted = static_cast<uint32_t>(((old >> 18) ^ old) >> 27);
  const auto rotation = static_cast<uint32_t>(old >> 59);
  return (xorShifted >> rotation) | (xorShifted << ((32 - rotation) & 31));
}

int32_t SeededRandom::Range(int32_t min, int32_t max) {
  if (max <= min) return min;
  const uint32_t span = static_cast<uint32_t>(max) - static_cast<uint32_t>(min);
  uint64_t product = static_cast<uint64_t>(NextU32()) * span;
  auto low = static_cast<uint32_t>(product);
  if (low < span) {
    const uint32_t threshold = (0u - span) % span;  // 2^32 mod span
    while (low < threshold) {
      product = static_cast<uint64_t>(NextU32()) * span;
      low = static_cast<uint32_t>(product);
    }
  }
  return static_cast<int32_t>(static_cast<uint32_t>(min) + static_cast<uint32_t>(product >> 32));
}

float SeededRandom::Range(float min, float max) {
  // 24 bits fill a float's significand exactly; dividing by 2^24 - 1 reaches both ends.
  const float unit = static_cast<float>(NextU32() >> 8) / 16'777'215.0f;
  const float value = min + (max - min) * unit;
  return std::clamp(value, std::min(min, max), std::max(min, max));
}

}  // namespace quorvel
