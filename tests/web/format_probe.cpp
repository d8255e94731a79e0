// Prints the game's number and time texts (and the runner's shortest float decimals) for a fixed
// table of inputs and many generated ones, one line each, inputs as their bits. Built twice, by GCC
// for the desktop and by Emscripten for the browser; the browser tests run both and require the
// same bytes, since a player's numbers must read the same on every host.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "core/web_time.hpp"
#include "engine/compat.hpp"
#include "text/formats.hpp"

namespace {

using quorvel::ChangeFloatToPlainString;
using quorvel::ChangeIntToShortTimeShow;
using quorvel::ChangeIntToTimeShow;
using quorvel::ChangeLongNumToStringK;
using quorvel::FormatAtMostOneDecimal;
using quorvel::FormatHundredths;

constexpr int kGenerated = 20000;  // per format

// 10^exponent by multiplication: the C libraries' pow may differ in the last bit, and the inputs
// must be the same on both sides.
double PowerOfTen(int exponent) {
  double value = 1.0;
  for (int i = 0; i < exponent; ++i) value *= 10.0;
  return value;
}

// SplitMix64: the same numbers from every compiler.
class Numbers {
 public:
  uint64_t Next() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  // A double with random digits at a random power of ten up to 10^maxExponent, either sign.
  double Double(int maxExponent) {
    const double digits = static_cast<double>(Next() >> 11) / 9007199254740992.0;  // [0, 1)
    const int exponent = static_cast<int>(Next() % static_cast<uint64_t>(maxExponent + 1));
    const double value = digits * PowerOfTen(exponent);
    return Next() % 4 == 0 ? -value : value;
  }
  // A value with few decimals, where rounding ties live: n / 8, n / 200, n / 1000.
  double Tie() {
    static constexpr double kDivisors[] = {8.0, 200.0, 1000.0, 20.0};
    const double n = static_cast<double>(static_cast<int64_t>(Next() % 2000001) - 1000000);
    return n / kDivisors[Next() % 4];
  }

 private:
  uint64_t state_ = 20261230;
};

uint64_t Bits(double value) {
  uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

uint32_t Bits(float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

void Number(const char* name, double value, const std::string& text) {
  std::printf("%s %016" PRIx64 " %s\n", name, Bits(value), text.c_str());
}

void Single(const char* name, float value, const std::string& text) {
  std::printf("%s %08" PRIx32 " %s\n", name, Bits(value), text.c_str());
}

void Big(double value) {
  Number("K", value, ChangeLongNumToStringK(value));
}
void OneDecimal(double value) {
  Number("D", value, FormatAtMostOneDecimal(value));
}
void Hundredths(float value) {
  Single("H", value, FormatHundredths(value));
}
void Plain(float value) {
  Single("P", value, ChangeFloatToPlainString(value));
}

// The runner's `state` prints floats as the shortest decimal that reads back.
void Shortest(float value) {
  std::printf("S %08" PRIx32 " %016" PRIx64 "\n", Bits(value),
              Bits(quorvel::ShortestDecimal(value)));
}

void Clock(int32_t seconds) {
  std::printf("T %" PRId32 " %s %s\n", seconds, ChangeIntToTimeShow(seconds).c_str(),
              ChangeIntToShortTimeShow(seconds).c_str());
}

void HttpDate(int64_t seconds) {
  const std::string text = quorvel::FormatHttpDate(seconds);
  const std::optional<int64_t> ticks = quorvel::FormattingGMT(text, 480);
  std::printf("G %" PRId64 " %s %" PRId64 "\n", seconds, text.c_str(), ticks ? *ticks : -1);
}

}  // namespace

int main() {
  const double kInfinity = std::numeric_limits<double>::infinity();
  for (const double value : {0.0, -0.0, 999.0, 999.9, 1000.0, 1125.0, 1005.0, 999994.0, 999995.0,
                             999999.0, 1e6, 9e18, 9.223372036854775807e18, 1e90, 1e93, -2500.0,
                             kInfinity, -kInfinity, std::numeric_limits<double>::quiet_NaN()}) {
    Big(value);
  }
  for (int exponent = 3; exponent <= 94; ++exponent) {
    for (const double digits : {1.0, 1.005, 1.125, 1.115, 9.995, 9.99949, 9.99951}) {
      Big(digits * PowerOfTen(exponent));
    }
  }
  for (const double value : {0.05, 0.15, 0.25, -0.05, -0.15, 2.45, 1e9 + 0.05, kInfinity}) {
    OneDecimal(value);
  }
  for (const float value : {0.125f, 0.375f, 2.625f, 1.005f, -0.125f, 0.0f, 1e10f}) {
    Hundredths(value);
    Plain(value);
  }
  for (const int32_t seconds : {-1, 0, 9, 59, 60, 599, 600, 3599, 3600, 35999, 36000, 359999,
                                std::numeric_limits<int32_t>::max()}) {
    Clock(seconds);
  }
  Numbers numbers;
  for (int i = 0; i < kGenerated; ++i) {
    Big(numbers.Double(96));
    Big(numbers.Tie() * 1000.0);
    OneDecimal(numbers.Tie());
    OneDecimal(numbers.Double(12));
    Hundredths(static_cast<float>(numbers.Tie()));
    Hundredths(static_cast<float>(numbers.Double(8)));
    Plain(static_cast<float>(numbers.Double(12)));
    Plain(static_cast<float>(numbers.Double(38) * 1e-30));
    Shortest(static_cast<float>(numbers.Double(38) * 1e-30));
    Shortest(static_cast<float>(numbers.Tie()));
    Clock(static_cast<int32_t>(numbers.Next()));
    HttpDate(static_cast<int64_t>(numbers.Next() % 2147483648u));
  }
  return 0;
}
