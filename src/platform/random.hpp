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

// PCG32 (XSH RR) with unbiased bounded integers.
class SeededRandom final : public Random {
 public:
  explicit SeededRandom(uint64_t seed);
  int32_t Range(int32_t min, int32_t max) override;
  float Range(float min, float max) override;
  uint32_t NextU32();

 private:
  uint64_t state_ = 0;
};

}  // namespace quorvel
