// Date header parsing for the clock check.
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
constexpr std::array<std::string_view, 12> kMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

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

// A cursor over the text that reads fixed fields and fails on the first mismatch.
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
  // "+hh:mm" or "-hh:mm", as minutes east of UTC.
  bool Offset(int32_t& minutes) {
    if (pos_ >= text_.size() || (text_[pos_] != '+' && text_[pos_] != '-')) return false;
    const int sign = text_[pos_++] == '-' ? -1 : 1;
    int32_t h = 0, m = 0;
    if (!Number(2, h) || !Literal(":") || !Number(2, m) || h > 14 || m > 59) return false;
    minutes = sign * (h * 60 + m);
    return true;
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

struct DateTime {
  int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

std::optional<int64_t> ToTicks(const DateTime& t, int32_t offsetMinutes) {
  if (t.year < 1 || t.year > 9999 || t.month < 1 || t.month > 12 || t.day < 1 ||
      t.day > DaysInMonth(t.year, t.month) || t.hour > 23 || t.minute > 59 || t.second > 59) {
    return std::nullopt;
  }
  const int64_t days = DaysFromCivil({t.year, t.month, t.day});
  const int64_t seconds =
      days * 86400 + t.hour * 3600 + t.minute * 60 + t.second - int64_t{offsetMinutes} * 60;
  return kUnixEpochTicks + seconds * kTicksPerSecond;
}

// "ddd, dd MMM yyyy HH:mm:ss" followed by " GMT" or by " +hh:mm".
std::optional<int64_t> ParseHttpForm(std::string_view text, bool gmtSuffix) {
  Reader r(text);
  DateTime t;
  int32_t dayName = 0, offset = 0;
  if (!r.Name(kDayNames, dayName) || !r.Literal(", ") || !r.Number(2, t.day) || !r.Literal(" ") ||
      !r.Name(kMonthNames, t.month) || !r.Literal(" ") || !r.Number(4, t.year) || !r.Literal(" ") ||
      !r.Number(2, t.hour) || !r.Literal(":") || !r.Number(2, t.minute) || !r.Literal(":") ||
      !r.Number(2, t.second) || !r.Literal(" ")) {
    return std::nullopt;
  }
  t.month += 1;
  if (gmtSuffix ? !r.Literal("GMT") : !r.Offset(offset)) return std::nullopt;
  if (!r.AtEnd()) return std::nullopt;
  const std::optional<int64_t> ticks = ToTicks(t, offset);
  if (!ticks) return std::nullopt;
  // The day name must agree with the date (1970-01-01 was a Thursday).
  const int64_t days = DaysFromCivil({t.year, t.month, t.day});
  if ((days % 7 + 7 + 4) % 7 != dayName) return std::nullopt;
  return ticks;
}

// The general form: "yyyy-MM-dd HH:mm:ss" or "yyyy/M/d H:mm:ss", 'T' allowed between date and
// time, seconds optional, then nothing (local time), "Z" or "+hh:mm".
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
  if (!r.AtEnd()) return std::nullopt;
  return ToTicks(t, offset);
}

}  // namespace

std::optional<int64_t> FormattingGMT(std::string_view gmt, int32_t localOffsetMinutes) {
  std::string text(gmt);
  enum class Pattern { None, Offset, Gmt } pattern = Pattern::None;
  if (text.find("+0") != std::string::npos) {
    for (size_t at; (at = text.find("GMT")) != std::string::npos;) text.erase(at, 3);
    pattern = Pattern::Offset;
  }
  std::string upper = text;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (upper.find("GMT") != std::string::npos) pattern = Pattern::Gmt;
  switch (pattern) {
    case Pattern::Gmt:
      return ParseHttpForm(text, true);
    case Pattern::Offset:
      return ParseHttpForm(text, false);
    case Pattern::None:
      break;
  }
  return ParseGeneral(text, localOffsetMinutes);
}

}  // namespace quorvel

namespace quorvel {

std::string FormatHttpDate(int64_t utcSeconds) {
  const int64_t days = utcSeconds >= 0 ? utcSeconds / 86400 : -((-utcSeconds + 86399) / 86400);
  const int64_t secondOfDay = utcSeconds - days * 86400;
  const CivilDate date = CivilFromDays(days);
  char text[40];
  std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT",
                std::string(kDayNames[(days % 7 + 7 + 4) % 7]).c_str(), date.day,
                std::string(kMonthNames[date.month - 1]).c_str(), date.year,
                static_cast<int>(secondOfDay / 3600), static_cast<int>(secondOfDay / 60 % 60),
                static_cast<int>(secondOfDay % 60));
  return text;
}

}  // namespace quorvel
