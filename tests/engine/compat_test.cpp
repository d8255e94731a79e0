// The stand-ins of engine/compat.hpp against the standard library's own on the desktop compiler:
// the same bits, the same shortest decimals (the browser build, which lacks the originals, is
// compared with this one by the browser tests).
#include "engine/compat.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace quorvel {
namespace {

// What the runner printed before: std::to_chars's shortest text, read as a double.
double ToCharsShortest(float value) {
  char text[32];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  EXPECT_EQ(error, std::errc());
  return std::strtod(std::string(text, end).c_str(), nullptr);
}

TEST(CompatTest, BitCastKeepsTheBits) {
  EXPECT_EQ(BitCast<uint32_t>(1.0f), 0x3f800000u);
  EXPECT_EQ(BitCast<uint32_t>(-0.0f), 0x80000000u);
  EXPECT_EQ(BitCast<float>(0x7f7fffffu), std::numeric_limits<float>::max());
  static_assert(BitCast<uint64_t>(2.0) == 0x4000000000000000ull, "usable in constant expressions");
}

TEST(CompatTest, ShortestDecimalIsToCharsShortest) {
  // Powers of two, where the rounding interval is wider above than below, and their neighbours.
  for (int exponent = -149; exponent <= 127; ++exponent) {
    const float power = std::ldexp(1.0f, exponent);
    for (const float value : {power, std::nextafter(power, 0.0f),
                              std::nextafter(power, std::numeric_limits<float>::infinity())}) {
      EXPECT_EQ(ShortestDecimal(value), ToCharsShortest(value)) << value;
      EXPECT_EQ(ShortestDecimal(-value), ToCharsShortest(-value)) << -value;
    }
  }
  // Texts of one digit up to nine, and the largest and smallest floats.
  for (const float value :
       {0.1f, 0.3f, 0.6f, 1.3f, 2.0f, 9.5f, 9.99999f, 99999.99f, 1e10f, 3e-5f, 16777216.0f, 0.0f,
        std::numeric_limits<float>::max(), std::numeric_limits<float>::min(),
        std::numeric_limits<float>::denorm_min()}) {
    EXPECT_EQ(ShortestDecimal(value), ToCharsShortest(value)) << value;
  }
  // A sweep over every bit pattern's neighbourhood, finite ones only.
  for (uint32_t bits = 0; bits < 0x7f800000u; bits += 20011) {
    const float value = BitCast<float>(bits);
    ASSERT_EQ(ShortestDecimal(value), ToCharsShortest(value)) << bits;
  }
  EXPECT_TRUE(std::isnan(ShortestDecimal(std::numeric_limits<float>::quiet_NaN())));
  EXPECT_EQ(ShortestDecimal(std::numeric_limits<float>::infinity()),
            std::numeric_limits<double>::infinity());
}

}  // namespace
}  // namespace quorvel
