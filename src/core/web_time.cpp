// Date header parsing for the clock check: one parser per accepted form, all built from the same
// field readers and ending in the same calendar checks.
#include "core/web_time.hpp"

#include <array>
#include <cctype>
#include <cstdio>
#include <string>

#include "platform/clock.hpp"

namespace quorvel {

namespace {

constexpr std::array<std::string_view, 7> kDayNames = {"Sun", "Mon", "Tue", "Wed",
                                                       "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 7> kFullDayNames = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr std::array<std::string_view, 12> kMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// A two-digit year is the year ending in those digits among the hundred starting here. HTTP reads
// such a year against the current one (more than 50 years ahead means the century before), but
// the only clock at hand is the device's, the very clock this header is checked against; a fixed
// window keeps the reading independent of it and gives a server's own date its right century
// until 2070.
constexpr int32_t kFirstTwoDigitYear = 1970;

// Ticks of 10000-01-01 00:00:00 UTC. Every parsed time lies in [0, kCalendarEndTicks).
constexpr int64_t kCalendarEndTicks = 3'155'378'976'000'000'000;

// Day of the week of a day count since 1970-01-01 (a Thursday), 0 = Sunday.
int32_t WeekdayOf(int64_t daysSinceEpoch) {
  return static_cast<int32_t>((daysSinceEpoch % 7 + 7 + 4) % 7);
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

struct DateTime {
  int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// A cursor over the text that reads fixed fields and fails on the first mismatch. It never reads
// past the end of the text.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  bool Literal(std::string_view s) {
    if (text_.substr(pos_, s.size()) != s) return false;
    pos_ += s.size();
    return true;
  }
  // Exactly `digits` decimal digits (or 1 to `digits` when `exact` is false).
  bool Number(int digits, int32_t& out, bool exact = true) {
    int32_t value = 0;
    int read = 0;
    while (read < digits && pos_ < text_.size() &&
           std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
      value = value * 10 + (text_[pos_] - '0');
      ++pos_;
      ++read;
    }
    if (read == 0 || (exact && read != digits)) return false;
    out = value;
    return true;
  }
  template <size_t N>
  bool Name(const std::array<std::string_view, N>& names, int32_t& index) {
    for (size_t i = 0; i < N; ++i) {
      if (EqualsIgnoreCase(text_.substr(pos_, names[i].size()), names[i])) {
        pos_ += names[i].size();
        index = static_cast<int32_t>(i);
        return true;
      }
    }
    return false;
  }
  // An English month name, as 1..12.
  bool Month(int32_t& month) {
    if (!Name(kMonthNames, month)) return false;
    ++month;
    return true;
  }
  // The day of month padded to two places, with a zero or with a space before it.
  bool PaddedDay(int32_t& day) { return Literal(" ") ? Number(1, day) : Number(2, day); }
  // "HH:mm:ss", two digits each.
  bool TimeOfDay(DateTime& t) {
    return Number(2, t.hour) && Literal(":") && Number(2, t.minute) && Literal(":") &&
           Number(2, t.second);
  }
  // "+hh:mm" or "-hh:mm", as minutes east of UTC.
  bool Offset(int32_t& minutes) {
    if (!Peek('+') && !Peek('-')) return false;
    const int sign = text_[pos_++] == '-' ? -1 : 1;
    int32_t h = 0, m = 0;
    if (!Number(2, h) || !Literal(":") || !Number(2, m) || h > 14 || m > 59) return false;
    minutes = sign * (h * 60 + m);
    return true;
  }
  // "GMT", or an offset with or without "GMT" written before it.
  bool Zone(int32_t& minutes) {
    const bool gmt = Literal("GMT");
    if (Peek('+') || Peek('-')) return Offset(minutes);
    minutes = 0;
    return gmt;
  }
  bool AtEnd() const { return pos_ == text_.size(); }
  bool Peek(char c) const { return pos_ < text_.size() && text_[pos_] == c; }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

int32_t DaysInMonth(int32_t year, int32_t month) {
  static constexpr int32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// The checks every form ends with: nothing left over, every field within the calendar, a written
// day name (0 = Sunday) naming the written date, and the instant, offset applied, within years 1
// to 9999.
std::optional<int64_t> Finish(const Reader& r, const DateTime& t, int32_t offsetMinutes,
                              std::optional<int32_t> dayName) {
  if (!r.AtEnd() || t.year < 1 || t.year > 9999 || t.month < 1 || t.month > 12 || t.day < 1 ||
      t.day > DaysInMonth(t.year, t.month) || t.hour > 23 || t.minute > 59 || t.second > 59) {
    return std::nullopt;
  }
  const int64_t days = DaysFromCivil({t.year, t.month, t.day});
  if (dayName && WeekdayOf(days) != *dayName) return std::nullopt;
  const int64_t seconds =
      days * 86400 + t.hour * 3600 + t.minute * 60 + t.second - int64_t{offsetMinutes} * 60;
  const int64_t ticks = kUnixEpochTicks + seconds * kTicksPerSecond;
  if (ticks < 0 || ticks >= kCalendarEndTicks) return std::nullopt;
  return ticks;
}

// "ddd, dd MMM yyyy HH:mm:ss" and a zone: "GMT" (the standard HTTP form) or an offset.
std::optional<int64_t> ParseFixdate(std::string_view text) {
  Reader r(text);
  DateTime t;
  int32_t dayName = 0, offset = 0;
  if (!r.Name(kDayNames, dayName) || !r.Literal(", ") || !r.Number(2, t.day) || !r.Literal(" ") ||
      !r.Month(t.month) || !r.Literal(" ") || !r.Number(4, t.year) || !r.Literal(" ") ||
      !r.TimeOfDay(t) || !r.Literal(" ") || !r.Zone(offset)) {
    return std::nullopt;
  }
  return Finish(r, t, offset, dayName);
}

// The obsolete "dddd, dd-MMM-yy HH:mm:ss GMT".
std::optional<int64_t> ParseRfc850(std::string_view text) {
  Reader r(text);
  DateTime t;
  int32_t dayName = 0, shortYear = 0;
  if (!r.Name(kFullDayNames, dayName) || !r.Literal(", ") || !r.Number(2, t.day) ||
      !r.Literal("-") || !r.Month(t.month) || !r.Literal("-") || !r.Number(2, shortYear) ||
      !r.Literal(" ") || !r.TimeOfDay(t) || !r.Literal(" GMT")) {
    return std::nullopt;
  }
  t.year = kFirstTwoDigitYear + (shortYear - kFirstTwoDigitYear % 100 + 100) % 100;
  return Finish(r, t, 0, dayName);
}

// The obsolete C library form "ddd MMM dd HH:mm:ss yyyy", in UTC.
std::optional<int64_t> ParseAsctime(std::string_view text) {
  Reader r(text);
  DateTime t;
  int32_t dayName = 0;
  if (!r.Name(kDayNames, dayName) || !r.Literal(" ") || !r.Month(t.month) || !r.Literal(" ") ||
      !r.PaddedDay(t.day) || !r.Literal(" ") || !r.TimeOfDay(t) || !r.Literal(" ") ||
      !r.Number(4, t.year)) {
    return std::nullopt;
  }
  return Finish(r, t, 0, dayName);
}

// The general form: "yyyy-MM-dd HH:mm:ss" or "yyyy/M/d H:mm:ss", 'T' allowed between date and
// time, seconds optional, then nothing (local time), "Z" or an offset.
std::optional<int64_t> ParseGeneral(std::string_view text, int32_t localOffsetMinutes) {
  Reader r(text);
  DateTime t;
  if (!r.Number(4, t.year)) return std::nullopt;
  const char separator = r.Peek('/') ? '/' : '-';
  const std::string_view sep(&separator, 1);
  if (!r.Literal(sep) || !r.Number(2, t.month, false) || !r.Literal(sep) ||
      !r.Number(2, t.day, false)) {
    return std::nullopt;
  }
  int32_t offset = localOffsetMinutes;
  if (!r.AtEnd()) {
    if (!r.Literal("T") && !r.Literal(" ")) return std::nullopt;
    if (!r.Number(2, t.hour, false) || !r.Literal(":") || !r.Number(2, t.minute)) {
      return std::nullopt;
    }
    if (r.Literal(":") && !r.Number(2, t.second)) return std::nullopt;
    if (r.Literal("Z")) {
      offset = 0;
    } else if (r.Peek('+') || r.Peek('-')) {
      if (!r.Offset(offset)) return std::nullopt;
    }
  }
  return Finish(r, t, offset, std::nullopt);
}

}  // namespace

std::optional<int64_t> FormattingGMT(std::string_view gmt, int32_t localOffsetMinutes) {
  // Every parser reads the whole text, and the forms differ within their first word, so at most
  // one of them accepts it.
  for (const auto parse : {ParseFixdate, ParseRfc850, ParseAsctime}) {
    if (const std::optional<int64_t> ticks = parse(gmt)) return ticks;
  }
  return ParseGeneral(gmt, localOffsetMinutes);
}

}  // namespace quorvel

namespace quorvel {

std::string FormatHttpDate(int64_t utcSeconds) {
  const int64_t days = utcSeconds >= 0 ? utcSeconds / 86400 : -((-utcSeconds + 86399) / 86400);
  const int64_t secondOfDay = utcSeconds - days * 86400;
  const CivilDate date = CivilFromDays(days);
  char text[40];
  std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT",
                std::string(kDayNames[WeekdayOf(days)]).c_str(), date.day,
                std::string(kMonthNames[date.month - 1]).c_str(), date.year,
                static_cast<int>(secondOfDay / 3600), static_cast<int>(secondOfDay / 60 % 60),
                static_cast<int>(secondOfDay % 60));
  return text;
}

}  // namespace quorvel
