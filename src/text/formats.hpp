// Display formats for big numbers (coins, diamonds, costs, damage), for durations and for small
// decimals (multipliers, factors).
#pragma once

#include <cstdint>
#include <string>

namespace quorvel {

// Big-number text: below 1000 the whole number; above, two decimals of the scaled value with
// trailing zeros dropped and a suffix K, M, G, T, AA … ZZ; the sign alone from 10^93 on.
std::string ChangeLongNumToStringK(double num);

// Clock text "HH:MM:SS"; hours are not limited (100 hours show as 100:00:00). Negative
// durations show as 00:00:00.
std::string ChangeIntToTimeShow(int32_t t);

// A whole number with at least two digits: 0 to 9 with a leading zero ("07"), others as they
// are.
std::string TwoDigits(int64_t value);

// Short clock text "M:SS", minutes without a leading zero. Negative durations show as 0:00.
std::string ChangeIntToShortTimeShow(int32_t t);

// A number with at most one decimal, rounded half away from zero, no trailing zero (2 -> "2",
// 2.2 -> "2.2").
std::string FormatAtMostOneDecimal(double value);

// A factor with exactly two decimals (1.5 -> "1.50").
std::string FormatHundredths(float factor);

// A single-precision number as plain text: up to seven significant digits, no trailing zeros
// (0.6, 1.3, 2, 10).
std::string ChangeFloatToPlainString(float value);

}  // namespace quorvel
