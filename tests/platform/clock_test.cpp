// Tests of the game's seconds, local dates and the calendar conversions.
#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <ostream>

#include "platform/clock.hpp"
#include "platform/desktop/system_clock.hpp"

namespace quorvel {
namespace {

// Checks time handling in two ways: fixed instants are set on a manual clock and read back as
// 32-bit seconds and as a local date packed as yyyymmdd, and the day-number conversions are
// compared with known days and with a walk over the years 1 to 9999. Each table row pairs an
// instant in ticks and an offset in minutes with both expected results, and one parameterized test
// body reads them. The real system clock is only compared loosely, since its value can't be fixed
// in advance.
struct InstantCase {
  const char* name;
  int64_t utcTicks;
  int32_t offsetMinutes;
  int32_t nowSeconds;
  int32_t localDate;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct; without it a failing row would be printed as raw bytes.
void PrintTo(const InstantCase& c, std::ostream* out) {
  *out << c.name;
}

constexpr int64_t kSecond = kTicksPerSecond;

class ClockInstantTest : public ::testing::TestWithParam<InstantCase> {};

TEST_P(ClockInstantTest, SecondsAndLocalDate) {
  const InstantCase& c = GetParam();
  ManualClock clock;
  clock.SetUtcTicks(c.utcTicks);
  clock.SetOffsetMinutes(c.offsetMinutes);
  // The offset may move the date but not the seconds: at 1'798'732'800 with 480 minutes the
  // seconds stay as they are, while 16:00 UTC becomes local midnight and the date turns to
  // 20270101.
  EXPECT_EQ(NowSeconds(clock), c.nowSeconds);
  EXPECT_EQ(LocalDate(clock), c.localDate);
}

// 2026-12-31 16:00:00 UTC is 1798732800; 2024-02-29 00:00:00 UTC is 1709164800.
INSTANTIATE_TEST_SUITE_P(
    Table, ClockInstantTest,
    ::testing::Values(
        InstantCase{"Epoch", kUnixEpochTicks, 0, 0, 19700101},
        InstantCase{"LeapDay", kUnixEpochTicks + 1'709'164'800 * kSecond, 0, 1'709'164'800,
                    20240229},
        InstantCase{"LeapDayLastSecond", kUnixEpochTicks + 1'709'251'199 * kSecond, 0,
                    1'709'251'199, 20240229},
        InstantCase{"LeapDayEndsAtUtcPlus8", kUnixEpochTicks + 1'709'222'400 * kSecond, 480,
                    1'709'222'400, 20240301},
        InstantCase{"UtcPlus8BeforeMidnight", kUnixEpochTicks + (1'798'732'800 - 1) * kSecond, 480,
                    1'798'732'799, 20261231},
        InstantCase{"UtcPlus8CrossesIntoNewYear", kUnixEpochTicks + 1'798'732'800 * kSecond, 480,
                    1'798'732'800, 20270101},
        InstantCase{"NegativeOffsetStaysInOldYear",
                    kUnixEpochTicks + (1'798'732'800 + 11 * 3600) * kSecond, -300, 1'798'772'400,
                    20261231},
        InstantCase{"NegativeOffsetBeforeEpoch", kUnixEpochTicks + 3600 * kSecond, -120, 3600,
                    19691231},
        // Before 1970 the seconds truncate toward zero while the date floors.
        InstantCase{"HalfSecondBeforeEpoch", kUnixEpochTicks - kSecond / 2, 0, 0, 19691231},
        InstantCase{"OneAndAHalfSecondsBeforeEpoch", kUnixEpochTicks - 3 * kSecond / 2, 0, -1,
                    19691231},
        // 2^31 seconds saturate at the last 32-bit second instead of wrapping negative.
        InstantCase{"Year2038Saturates", kUnixEpochTicks + (int64_t{1} << 31) * kSecond, 0,
                    std::numeric_limits<int32_t>::max(), 20380119}),
    [](const ::testing::TestParamInfo<InstantCase>& info) { return info.param.name; });

TEST(CalendarTest, KnownDays) {
  // Days count from 1970-01-01, so earlier dates are negative. 1900 had no leap day and 2000 had
  // one, so the rows cover both sides of the century rule.
  const struct {
    CivilDate date;
    int64_t days;
  } cases[] = {
      {{1970, 1, 1}, 0},       {{1969, 12, 31}, -1},   {{2000, 2, 29}, 11'016},
      {{2024, 2, 29}, 19'782}, {{2024, 3, 1}, 19'783}, {{2026, 12, 31}, 20'818},
      {{1900, 3, 1}, -25'508},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DaysFromCivil(c.date), c.days) << c.date.year << "-" << c.date.month;
    const CivilDate back = CivilFromDays(c.days);
    EXPECT_EQ(back.year, c.date.year);
    EXPECT_EQ(back.month, c.date.month);
    EXPECT_EQ(back.day, c.date.day);
  }
  // 0001-01-01 is where the ticks start.
  EXPECT_EQ(DaysFromCivil({1, 1, 1}) * 86'400 * kTicksPerSecond, -kUnixEpochTicks);
}

// Walks every day from 0001-01-01 to 9999-12-31 and checks each step against month lengths
// computed from the leap-year rule, and that both conversions agree.
TEST(CalendarTest, EveryDayFollowsTheGregorianRules) {
  auto monthLength = [](int32_t year, int32_t month) {
    static constexpr int32_t kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 1900 divides by 100 but not by 400 and gets 28 days in February; 2000 divides by 400 and
    // gets 29.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return kLengths[month - 1] + (month == 2 && leap ? 1 : 0);
  };
  const int64_t first = DaysFromCivil({1, 1, 1});
  const int64_t last = DaysFromCivil({9999, 12, 31});
  // Advanced by hand below, never through the conversions, so an error in them can't hide in the
  // expected value.
  CivilDate expected{1, 1, 1};
  for (int64_t day = first; day <= last; ++day) {
    const CivilDate date = CivilFromDays(day);
    // A fatal assertion stops at the first wrong day; the walk covers over 3.6 million days, and
    // one slip could otherwise fail on each later one.
    ASSERT_TRUE(date.year == expected.year && date.month == expected.month &&
                date.day == expected.day)
        << "day " << day << " gave " << date.year << "-" << date.month << "-" << date.day;
    ASSERT_EQ(DaysFromCivil(date), day);
    // The day is raised before the comparison: 2023-02-28 becomes 29, exceeds 28 and turns into
    // March 1, while December 31 becomes 32, makes the month 13 and rolls into January.
    if (++expected.day > monthLength(expected.year, expected.month)) {
      expected.day = 1;
      if (++expected.month > 12) {
        expected.month = 1;
        ++expected.year;
      }
    }
  }
}

TEST(SystemClockTest, AgreesWithTheStandardClock) {
  const SystemClock clock;
  const auto standard = std::chrono::duration_cast<std::chrono::seconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
  // The two clocks are read one after the other and both drop fractions, so the readings may
  // differ by a second; 2.0 leaves room for that.
  EXPECT_NEAR(static_cast<double>(NowSeconds(clock)), static_cast<double>(standard), 2.0);
  EXPECT_GE(clock.LocalOffsetMinutes(), -12 * 60);
  EXPECT_LE(clock.LocalOffsetMinutes(), 14 * 60);
}

}  // namespace
}  // namespace quorvel
