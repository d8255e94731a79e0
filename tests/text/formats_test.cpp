// Big-number, clock and decimal texts: the examples the game's screens rely on, the scale
// boundaries and the two-decimal rounding judged on the double's exact value.
#include "text/formats.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace quorvel {
namespace {

struct NumCase {
  double num;
  const char* text;
};

TEST(ChangeLongNumToStringK, FormatsEveryScale) {
  const NumCase cases[] = {
      {0, "0"},
      {999, "999"},
      {999.9, "999"},
      {1000, "1K"},
      {1500, "1.5K"},
      {1234567, "1.23M"},
      {1e6, "1M"},
      {1e9, "1G"},
      {1e12, "1T"},
      {1e15, "1AA"},
      {1e18, "1BB"},
      {9e18, "9BB"},  // the coin cap
      {static_cast<double>(std::numeric_limits<int64_t>::max()), "9.22BB"},
      {1e21, "1CC"},
      {4.56e45, "4.56KK"},
      {1e90, "1ZZ"},
      {-2500, "-2.5K"},
      {-5, "-5"},
      {-1234567, "-1.23M"},
  };
  for (const NumCase& c : cases) EXPECT_EQ(ChangeLongNumToStringK(c.num), c.text) << c.num;
}

TEST(ChangeLongNumToStringK, ScaleIsChosenBeforeRounding) {
  const NumCase cases[] = {
      {999999, "1000K"},
      {999995, "1000K"},
      {999994, "999.99K"},
      {999999999, "1000M"},
      {std::nextafter(1e93, 0.0), "1000ZZ"},
  };
  for (const NumCase& c : cases) EXPECT_EQ(ChangeLongNumToStringK(c.num), c.text) << c.num;
}

TEST(ChangeLongNumToStringK, RoundsHalfAwayFromZeroOnTheExactValue) {
  const NumCase cases[] = {
      {1125, "1.13K"},                                   // 1.125 is exact: a true tie rounds up
      {1375, "1.38K"}, {-1125, "-1.13K"}, {1005, "1K"},  // 1.005 is stored just below 1.005
      {1115, "1.11K"},  // 1.115 is stored just below, though 1.115 * 100 rounds to 111.5
      {1045, "1.04K"}, {2675, "2.67K"},   {1004.999, "1K"},
  };
  for (const NumCase& c : cases) EXPECT_EQ(ChangeLongNumToStringK(c.num), c.text) << c.num;
}

TEST(ChangeLongNumToStringK, BeyondTheLastScaleShowsTheSignOnly) {
  const NumCase cases[] = {
      {1e93, ""},
      {5e93, ""},
      {-5e93, "-"},
      {std::numeric_limits<double>::infinity(), ""},
      {std::numeric_limits<double>::quiet_NaN(), ""},
      {-0.5, "-0"},  // the sign is taken before truncation
  };
  for (const NumCase& c : cases) EXPECT_EQ(ChangeLongNumToStringK(c.num), c.text) << c.num;
}

struct ClockCase {
  int32_t t;
  const char* text;
};

TEST(ChangeIntToTimeShow, WritesHoursMinutesSeconds) {
  const ClockCase cases[] = {
      {0, "00:00:00"},
      {59, "00:00:59"},
      {599, "00:09:59"},
      {600, "00:10:00"},
      {3661, "01:01:01"},
      {7200, "02:00:00"},
      {35999, "09:59:59"},
      {36000, "10:00:00"},
      {86400, "24:00:00"},
      {360000, "100:00:00"},
      {std::numeric_limits<int32_t>::max(), "596523:14:07"},
      {-5, "00:00:00"},
  };
  for (const ClockCase& c : cases) EXPECT_EQ(ChangeIntToTimeShow(c.t), c.text) << c.t;
}

TEST(ChangeIntToShortTimeShow, WritesMinutesAndTwoDigitSeconds) {
  const ClockCase cases[] = {
      {0, "0:00"},  {9, "0:09"},     {10, "0:10"}, {30, "0:30"},
      {75, "1:15"}, {3600, "60:00"}, {-1, "0:00"},
  };
  for (const ClockCase& c : cases) EXPECT_EQ(ChangeIntToShortTimeShow(c.t), c.text) << c.t;
}

// Single-precision values as the property and base-value texts print them: the float's nearest
// seven digits, trailing zeros dropped.
TEST(ChangeFloatToPlainString, KeepsSevenDigitsAndDropsTrailingZeros) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {60 / 100.0f, "0.6"}, {130 / 100.0f, "1.3"},      {200 / 100.0f, "2"},
      {10.0f, "10"},        {1.0f / 3.0f, "0.3333333"}, {0.0f, "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(ChangeFloatToPlainString(c.value), c.text) << c.text;
}

// The speed-up multiplier's text: tenths rounded half away from zero, a whole number bare, and the
// sign kept for values that round to a negative fraction.
TEST(FormatAtMostOneDecimal, RoundsToTenthsAndDropsAZeroTenth) {
  const NumCase cases[] = {
      {2, "2"},       {2.2f, "2.2"},  // the multiplier in single precision, 2.2000000476...
      {2.25, "2.3"},  {2.04, "2"},   {19.96, "20"},   {0, "0"},
      {-0.5, "-0.5"}, {-0.04, "0"},  {-1.25, "-1.3"},
  };
  for (const NumCase& c : cases) EXPECT_EQ(FormatAtMostOneDecimal(c.num), c.text) << c.num;
}

TEST(FormatHundredths, AlwaysWritesTwoDecimals) {
  const struct {
    float value;
    const char* text;
  } cases[] = {{1.5f, "1.50"}, {0.0f, "0.00"}, {9.99f, "9.99"}, {1.0f, "1.00"}, {0.07f, "0.07"}};
  for (const auto& c : cases) EXPECT_EQ(FormatHundredths(c.value), c.text) << c.text;
}

}  // namespace
}  // namespace quorvel
