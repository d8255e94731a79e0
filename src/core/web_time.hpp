// Reading the Date header of a web server's response.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// Parses a Date header into UTC ticks (100 ns since 0001-01-01). Accepted:
//  - "ddd, dd MMM yyyy HH:mm:ss GMT", the standard HTTP form, read as UTC;
//  - the same with an offset in place of "GMT": "+hh:mm" or "-hh:mm", with or without "GMT"
//    right before it ("GMT+08:00"), applied;
//  - the two obsolete HTTP forms, both UTC: "dddd, dd-MMM-yy HH:mm:ss GMT", its two-digit year
//    read as one of 1970..2069, and "ddd MMM dd HH:mm:ss yyyy", the day padded with a space or a
//    zero ("Nov  6");
//  - anything else through a general parser ("yyyy-MM-dd HH:mm:ss", "yyyy/M/d H:mm:ss", an
//    optional 'T', seconds or the whole time optional, and an optional "Z" or offset); a time
//    without zone is local time, at `localOffsetMinutes` east of UTC.
// Day and month names are English in either case; the day name must match the date as written.
// Offsets reach 14 hours. Every time returned lies in years 1 to 9999 UTC. Any bytes are safe
// input: nothing is read outside `gmt`, and nothing else parses.
std::optional<int64_t> FormattingGMT(std::string_view gmt, int32_t localOffsetMinutes);

}  // namespace quorvel

namespace quorvel {

// The standard HTTP form of a UTC instant: "Wed, 30 Dec 2026 15:10:03 GMT".
std::string FormatHttpDate(int64_t utcSeconds);

}  // namespace quorvel
