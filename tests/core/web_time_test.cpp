// Reading Date headers: each accepted form and offset spelling, two-digit years, leap days, the
// calendar's ends, and malformed or truncated text.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "core/web_time.hpp"
#include "platform/clock.hpp"

namespace quorvel {
namespace {

using namespace std::string_literals;

constexpr int32_t kLocalOffset = 480;  // the device in UTC+8, as in the game's tests
// 9999-12-31 23:59:59 UTC, the last whole second of the calendar.
constexpr int64_t kLastSecondTicks = 3'155'378'975'990'000'000;

int64_t Utc(int32_t year, int32_t month, int32_t day, int32_t hour = 0, int32_t minute = 0,
            int32_t second = 0) {
  const int64_t seconds =
      DaysFromCivil({year, month, day}) * 86400 + hour * 3600 + minute * 60 + second;
  return kUnixEpochTicks + seconds * kTicksPerSecond;
}

struct Case {
  std::string_view text;
  std::optional<int64_t> ticks;
};

void ExpectParses(const Case& c) {
  SCOPED_TRACE(std::string(c.text));
  EXPECT_EQ(FormattingGMT(c.text, kLocalOffset), c.ticks);
}

TEST(FormattingGMTTest, EveryFormAndOffsetSpellingReadsTheSameInstant) {
  const int64_t instant = kUnixEpochTicks + int64_t{784'111'777} * kTicksPerSecond;
  ASSERT_EQ(instant, Utc(1994, 11, 6, 8, 49, 37));
  const std::string_view texts[] = {
      // The standard form and the two obsolete ones, names in any case.
      "Sun, 06 Nov 1994 08:49:37 GMT", "Sunday, 06-Nov-94 08:49:37 GMT", "Sun Nov  6 08:49:37 1994",
      "Sun Nov 06 08:49:37 1994", "SUNDAY, 06-NOV-94 08:49:37 GMT", "sun nov  6 08:49:37 1994",
      // Offsets of both signs, with and without "GMT" before them.
      "Sun, 06 Nov 1994 14:19:37 +05:30", "Sun, 06 Nov 1994 14:19:37 GMT+05:30",
      "Sun, 06 Nov 1994 03:49:37 -05:00", "Sun, 06 Nov 1994 03:49:37 GMT-05:00",
      "Sun, 06 Nov 1994 08:49:37 +00:00", "Sun, 06 Nov 1994 08:49:37 -00:00",
      "Sun, 06 Nov 1994 22:49:37 +14:00",
      // The day name belongs to the date as written, not to the UTC date.
      "Sat, 05 Nov 1994 23:49:37 -09:00", "Sat, 05 Nov 1994 20:49:37 GMT-12:00",
      // The general form.
      "1994-11-06T08:49:37Z", "1994-11-06T14:19:37+05:30", "1994-11-06 09:49:37+01:00",
      "1994-11-06T03:49:37-05:00", "1994-11-05T23:49:37-09:00",
      "1994/11/6 16:49:37",  // local time, UTC+8
  };
  for (const std::string_view text : texts) ExpectParses({text, instant});
}

TEST(FormattingGMTTest, MalformedFieldsZonesAndLayoutsAreRejected) {
  const std::string_view texts[] = {
      // Zones.
      "Sun, 06 Nov 1994 08:49:37 UTC",
      "Sun, 06 Nov 1994 08:49:37 gmt",
      "Sun, 06 Nov 1994 08:49:37 ",
      "Sun, 06 Nov 1994 08:49:37 +",
      "Sun, 06 Nov 1994 14:19:37 +0530",
      "Sun, 06 Nov 1994 14:19:37 +5:30",
      "Sun, 06 Nov 1994 14:19:37 05:30",
      "Sun, 06 Nov 1994 14:19:37 GMT +05:30",
      "Sun, 06 Nov 1994 14:19:37 +05:30 GMT",
      "Sun, 06 Nov 1994 23:49:37 +15:00",
      "Sun, 06 Nov 1994 08:49:37 +00:60",
      "Sunday, 06-Nov-94 08:49:37 +00:00",
      "Sun Nov  6 08:49:37 1994 GMT",
      "1994-11-06T14:19:37+0530",
      "1994-11-06T14:19:37+05:30Z",
      "1994-11-06T08:49:37 Z",
      // Day names that do not match the date, or belong to another form.
      "Sat, 06 Nov 1994 08:49:37 GMT",
      "Sun, 05 Nov 1994 23:49:37 -09:00",
      "Saturday, 06-Nov-94 08:49:37 GMT",
      "Mon Nov  6 08:49:37 1994",
      "Sunday, 06 Nov 1994 08:49:37 GMT",
      "Sun, 06-Nov-94 08:49:37 GMT",
      "Sunday Nov  6 08:49:37 1994",
      // Field widths and padding.
      "Sunday, 06-Nov-1994 08:49:37 GMT",
      "Sunday, 6-Nov-94 08:49:37 GMT",
      "Sun Nov 6 08:49:37 1994",
      "Sun Nov   6 08:49:37 1994",
      "Wed Nov  16 08:49:37 1994",
      "Sun Nov  6 8:49:37 1994",
      "Sun Nov  6 08:49:37 94",
      // Fields outside the calendar or the clock.
      "Sun, 06 Nov 1994 24:00:00 GMT",
      "Sunday, 06-Nov-94 08:60:37 GMT",
      "Sun Nov  6 08:49:60 1994",
      "Sun, 00 Nov 1994 08:49:37 GMT",
      "Thu, 31 Nov 1994 08:49:37 GMT",
      "Thu Dec 32 08:49:37 1994",
      "Sun, 06 Nvb 1994 08:49:37 GMT",
      "1994-13-01T00:00:00Z",
      "1994-11-31T00:00:00Z",
      // Text around a valid date.
      " Sun, 06 Nov 1994 08:49:37 GMT",
      "Sun, 06 Nov 1994 08:49:37 GMT\r",
      "Sunday, 06-Nov-94 08:49:37 GMTx",
      "Sun Nov  6 08:49:37 1994 ",
      "1994-11-06T08:49:37Z;",
  };
  for (const std::string_view text : texts) ExpectParses({text, std::nullopt});
}

// Two-digit years fall in 1970..2069; 29 February exists in leap years only, centuries included.
TEST(FormattingGMTTest, TwoDigitYearsAndLeapDays) {
  const Case cases[] = {
      {"Thursday, 01-Jan-70 00:00:00 GMT", Utc(1970, 1, 1)},
      {"Friday, 31-Dec-99 23:59:59 GMT", Utc(1999, 12, 31, 23, 59, 59)},
      {"Saturday, 01-Jan-00 00:00:00 GMT", Utc(2000, 1, 1)},
      {"Wednesday, 30-Dec-26 12:00:00 GMT", Utc(2026, 12, 30, 12)},
      {"Tuesday, 31-Dec-69 23:59:59 GMT", Utc(2069, 12, 31, 23, 59, 59)},
      {"Wednesday, 31-Dec-69 23:59:59 GMT", std::nullopt},  // 1969's day name: not in the window
      {"Wednesday, 01-Jan-70 00:00:00 GMT", std::nullopt},  // 2070's day name
      {"Tuesday, 29-Feb-72 12:00:00 GMT", Utc(1972, 2, 29, 12)},
      {"Tuesday, 29-Feb-00 12:00:00 GMT", Utc(2000, 2, 29, 12)},
      {"Thursday, 29-Feb-24 12:00:00 GMT", Utc(2024, 2, 29, 12)},
      {"Wednesday, 29-Feb-68 12:00:00 GMT", Utc(2068, 2, 29, 12)},
      {"Wednesday, 29-Feb-23 12:00:00 GMT", std::nullopt},
      {"Tue, 29 Feb 2000 12:00:00 GMT", Utc(2000, 2, 29, 12)},
      {"Mon, 29 Feb 2100 12:00:00 GMT", std::nullopt},
      {"Thu Feb 29 12:00:00 2024", Utc(2024, 2, 29, 12)},
      {"Wed Feb 29 12:00:00 2023", std::nullopt},
      {"2024-02-29", Utc(2024, 2, 28, 16)},  // local midnight, UTC+8
      {"2023-02-29", std::nullopt},
      {"1900-02-29T00:00:00Z", std::nullopt},
  };
  for (const Case& c : cases) ExpectParses(c);
}

// An offset or the local time zone never carries a time past either end of the calendar.
TEST(FormattingGMTTest, TimesStayInsideTheCalendar) {
  const Case cases[] = {
      {"0001-01-01T00:00:00Z", 0},
      {"Mon, 01 Jan 0001 00:00:00 GMT", 0},
      {"Mon Jan  1 00:00:00 0001", 0},
      {"Mon, 01 Jan 0001 00:01:00 +00:01", 0},
      {"0001-01-01T00:00:00+00:01", std::nullopt},
      {"Mon, 01 Jan 0001 00:00:00 GMT+00:01", std::nullopt},
      {"0001-01-01 00:00:00", std::nullopt},  // local time, UTC+8
      {"0000-12-31T23:59:59Z", std::nullopt},
      {"9999-12-31T23:59:59Z", kLastSecondTicks},
      {"Fri, 31 Dec 9999 23:59:59 GMT", kLastSecondTicks},
      {"Fri Dec 31 23:59:59 9999", kLastSecondTicks},
      {"Fri, 31 Dec 9999 23:58:59 -00:01", kLastSecondTicks},
      {"9999-12-31T23:59:59-00:01", std::nullopt},
      {"Fri, 31 Dec 9999 23:59:59 -14:00", std::nullopt},
  };
  for (const Case& c : cases) ExpectParses(c);
  EXPECT_EQ(FormattingGMT("0001-01-01 00:00:00", -480), 8 * 3600 * kTicksPerSecond);
  EXPECT_EQ(FormattingGMT("9999-12-31 23:59:59", -1), std::nullopt);
}

// A cut-off header or one character more never reads as some other time.
TEST(FormattingGMTTest, HttpFormsRejectEveryTruncationAndAppendedCharacter) {
  const std::string_view forms[] = {"Sun, 06 Nov 1994 08:49:37 GMT",
                                    "Sun, 06 Nov 1994 14:19:37 +05:30",
                                    "Sunday, 06-Nov-94 08:49:37 GMT", "Sun Nov  6 08:49:37 1994"};
  const std::string appended = " 0+-:GMTZx\r\0"s;
  for (const std::string_view form : forms) {
    ASSERT_NE(FormattingGMT(form, kLocalOffset), std::nullopt) << form;
    for (size_t length = 0; length < form.size(); ++length) {
      ExpectParses({form.substr(0, length), std::nullopt});
    }
    for (const char c : appended) ExpectParses({std::string(form) + c, std::nullopt});
  }
}

// The parser takes any bytes, as a fuzzer would give them, and reads only those in the view.
TEST(FormattingGMTTest, ReadsOnlyTheBytesOfTheView) {
  const std::string buffer = "Sun, 06 Nov 1994 08:49:37 GMT+05:30";
  EXPECT_EQ(FormattingGMT(std::string_view(buffer).substr(0, 29), kLocalOffset),
            Utc(1994, 11, 6, 8, 49, 37));
  EXPECT_EQ(FormattingGMT(std::string_view(), kLocalOffset), std::nullopt);
  for (int byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    EXPECT_EQ(FormattingGMT(std::string_view(&c, 1), kLocalOffset), std::nullopt) << byte;
  }
  ExpectParses({"Sun, 06 Nov 1994 08:49:37 G\xffT", std::nullopt});
  ExpectParses({"Sun, 06 Nov 1994 08:49:37 GMT\0"s, std::nullopt});
}

}  // namespace
}  // namespace quorvel
