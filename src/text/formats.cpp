// Display formats for big numbers, durations and small decimals.
//
// The big-number text rounds the scaled value to two decimals half away from zero, judged on the
// double's exact binary value (1.005 is stored as 1.00499999999999989… and shows as 1), then shows
// the shortest round-trip text of the float those two decimals read as. Only integer to_chars is
// used: the browser build's C++ library has no floating-point to_chars / from_chars.
#include "text/formats.hpp"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string_view>

namespace quorvel {
namespace {

struct Scale {
  double bound;    // numbers below this (and not below the previous bound) use this scale
  double divisor;  // the scale's unit
  std::string_view suffix;
};

// Bounds and divisors are the double constants nearest to the powers of ten; a number equal to a
// bound belongs to the next scale.
constexpr Scale kScales[] = {
    {1e6, 1e3, "K"},    {1e9, 1e6, "M"},    {1e12, 1e9, "G"},   {1e15, 1e12, "T"},
    {1e18, 1e15, "AA"}, {1e21, 1e18, "BB"}, {1e24, 1e21, "CC"}, {1e27, 1e24, "DD"},
    {1e30, 1e27, "EE"}, {1e33, 1e30, "FF"}, {1e36, 1e33, "GG"}, {1e39, 1e36, "HH"},
    {1e42, 1e39, "II"}, {1e45, 1e42, "JJ"}, {1e48, 1e45, "KK"}, {1e51, 1e48, "LL"},
    {1e54, 1e51, "MM"}, {1e57, 1e54, "NN"}, {1e60, 1e57, "OO"}, {1e63, 1e60, "PP"},
    {1e66, 1e63, "QQ"}, {1e69, 1e66, "RR"}, {1e72, 1e69, "SS"}, {1e75, 1e72, "TT"},
    {1e78, 1e75, "UU"}, {1e81, 1e78, "VV"}, {1e84, 1e81, "WW"}, {1e87, 1e84, "XX"},
    {1e90, 1e87, "YY"}, {1e93, 1e90, "ZZ"},
};
static_assert(std::size(kScales) == 30, "K, M, G, T and AA to ZZ");

// q × 100 rounded to a whole number, half away from zero, on q's exact value. Requires
// 1 <= q < 2^20, which holds for every scaled quotient (about 1 to 1000).
uint64_t RoundToHundredths(double q) {
  assert(q >= 1.0 && q < 1048576.0);
  int exponent = 0;
  const double fraction = std::frexp(q, &exponent);  // q = fraction × 2^exponent
  const auto mantissa = static_cast<uint64_t>(std::ldexp(fraction, 53));
  // q × 100 = mantissa × 100 / 2^shift exactly; mantissa × 100 < 2^60.
  const uint64_t scaled = mantissa * 100;
  const int shift = 53 - exponent;  // 33 … 52
  const uint64_t whole = scaled >> shift;
  const uint64_t remainder = scaled & ((uint64_t{1} << shift) - 1);
  return remainder >= (uint64_t{1} << (shift - 1)) ? whole + 1 : whole;
}

void AppendInt(std::string& text, int64_t value) {
  char buffer[24];
  const auto result = std::to_chars(std::begin(buffer), std::end(buffer), value);
  text.append(buffer, result.ptr);
}

}  // namespace

std::string ChangeLongNumToStringK(double num) {
  std::string text;
  if (num < 0) {
    text += '-';
    num = -num;
  }
  if (num < 1000) {
    AppendInt(text, static_cast<int32_t>(num));
    return text;
  }
  // Not below any bound: 10^93 and up (and NaN) show the sign alone.
  const Scale* scale = std::find_if(std::begin(kScales), std::end(kScales),
                                    [num](const Scale& s) { return num < s.bound; });
  if (scale == std::end(kScales)) return text;

  const uint64_t hundredths = RoundToHundredths(num / scale->divisor);
  // The shortest text of the float nearest to those two decimals is the two decimals without
  // trailing zeros: the value is at most 1000, where floats lie at most 2^-14 apart, so no other
  // text of two decimals or fewer reads back as the same float.
  AppendInt(text, static_cast<int64_t>(hundredths / 100));
  if (hundredths % 100 != 0) {
    text += '.';
    text += static_cast<char>('0' + hundredths % 100 / 10);
    if (hundredths % 10 != 0) text += static_cast<char>('0' + hundredths % 10);
  }
  text += scale->suffix;
  return text;
}

std::string ChangeIntToTimeShow(int32_t t) {
  t = std::max(t, 0);
  std::string text;
  if (t <= 35999) text += '0';
  AppendInt(text, t / 3600);
  text += ':';
  const int32_t inHour = t % 3600;
  if (inHour < 600) text += '0';
  AppendInt(text, inHour / 60);
  text += ':';
  if (t % 60 <= 9) text += '0';
  AppendInt(text, t % 60);
  return text;
}

std::string ChangeIntToShortTimeShow(int32_t t) {
  t = std::max(t, 0);
  std::string text;
  AppendInt(text, t / 60);
  text += ':';
  if (t % 60 <= 9) text += '0';
  AppendInt(text, t % 60);
  return text;
}

std::string FormatAtMostOneDecimal(double value) {
  const int64_t tenths = static_cast<int64_t>(std::round(value * 10.0));
  std::string out = std::to_string(tenths / 10);
  if (tenths < 0 && tenths > -10) out = "-" + out;
  if (tenths % 10 != 0) out += "." + std::to_string(std::llabs(tenths % 10));
  return out;
}

std::string FormatHundredths(float factor) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(factor));
  return text;
}

std::string ChangeFloatToPlainString(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
  return text;
}

std::string TwoDigits(int64_t value) {
  return (value >= 0 && value < 10 ? "0" : "") + std::to_string(value);
}

}  // namespace quorvel
