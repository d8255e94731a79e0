// Saturating arithmetic: sums and products that stop at the type's bounds instead of wrapping,
// for every count that a clamp bounds (ledgers, levels, rewards, counters).
#pragma once

#include <cstdint>
#include <limits>

namespace quorvel {

inline int64_t SaturatingAdd(int64_t a, int64_t b) {
  int64_t out;
  if (!__builtin_add_overflow(a, b, &out)) return out;
  return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}
inline int64_t SaturatingSub(int64_t a, int64_t b) {
  int64_t out;
  if (!__builtin_sub_overflow(a, b, &out)) return out;
  return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}
inline int64_t SaturatingMul(int64_t a, int64_t b) {
  int64_t out;
  if (!__builtin_mul_overflow(a, b, &out)) return out;
  return (a < 0) != (b < 0) ? std::numeric_limits<int64_t>::min()
                            : std::numeric_limits<int64_t>::max();
}
inline int32_t SaturateTo32(int64_t v) {
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}
inline int32_t SaturatingAdd32(int32_t a, int32_t b) {
  return SaturateTo32(int64_t{a} + int64_t{b});
}
// A single-precision amount as a count from 0 to `max`, its fraction dropped: NaN and negatives
// give 0, and values from `max` up give `max` (a plain conversion is undefined beyond int64).
inline int64_t SaturatingCount(float value, int64_t max) {
  if (!(value > 0.0f)) return 0;
  if (static_cast<double>(value) >= static_cast<double>(max)) return max;
  return static_cast<int64_t>(value);
}

}  // namespace quorvel
