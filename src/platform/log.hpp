// Operator log: one line per event, never shown to the player. Hosts choose the sink.
//
// Every line reaches the sink as readable text: bytes that are not UTF-8 and control characters
// are written as \xNN (\n, \r and \t as such), so a call is always one line however broken the
// text it quotes; a line longer than kLogLineBytes is cut. Values that come from outside (a save
// value, a file name, a header, a script line) are quoted with LogQuoted, which also keeps them
// short.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace quorvel {

using LogSink = std::function<void(std::string_view line)>;

// The most a quoted value takes of a line, in bytes as written (escapes included).
inline constexpr size_t kLogQuoteBytes = 200;
// The most of one line that reaches the sink, in bytes as written.
inline constexpr size_t kLogLineBytes = 2000;

// Replaces the sink (stderr by default); returns the previous one.
LogSink SetLogSink(LogSink sink);
// Safe from any thread; the sink sees one line at a time, escaped and cut as above.
void LogLine(std::string_view line);

// `line` as LogLine hands it to the sink, for other operator output (a runner's reasons).
std::string LogReadable(std::string_view line);

// `value` in double quotes, escaped as LogLine escapes a line and with `"` and `\` escaped too,
// so the quote shows where the value ends. A value that does not fit kLogQuoteBytes is cut
// between two characters and followed by `... (N bytes)`, N being its whole length:
//   "3141592653589793238462643383279502884197"... (500000 bytes)
std::string LogQuoted(std::string_view value);

}  // namespace quorvel
