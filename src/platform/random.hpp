// Uniform random numbers for the game. One implementation, seeded: the same seed gives the same
// sequence on every platform and compiler (no standard-library distributions are involved).
#pragma once

#include <cstdint>

namespace quorvel {

class Random {
 public:
  virtual ~Random() = default;
  // Uniform integer in [min, max); returns min when max <= min.
  virtual int32_t Range(int32_t min, int32_t max) = 0;
  // Uniform float in [min, max], both ends included.
  virtual float Range(float min, float max) = 0;
};

// PCG32 (XSH RR) with unbiased bounded integers. Seeding follows the reference pcg32 seeding,
// so a (seed, stream) pair gives the reference generator's sequence.
class SeededRandom final : public Random {
 public:
  // The reference generator's default increment, 1442695040888963407, as a stream number.
  static constexpr uint64_t kDefaultStream = 0x0a02bdbf7bb3c0a7;
  explicit SeededRandom(uint64_t seed, uint64_t stream = kDefaultStream);
  int32_t Range(int32_t min, int32_t max) override;
  float Range(float min, float max) override;
  uint32_t NextU32();

 private:
  uint64_t state_ = 0;
  uint64_t increment_ = 0;  // odd; selects the stream
};

}  // namespace quorvel
