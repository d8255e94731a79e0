// Operator log: the replaceable sink, the default that writes one line to stderr, and the
// escaping and cutting that keep every line readable.
#include "platform/log.hpp"

#include <cstdio>
#include <mutex>
#include <utility>

namespace quorvel {
namespace {

void WriteToStderr(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
}

LogSink& CurrentSink() {
  static LogSink sink = WriteToStderr;
  return sink;
}

// The save's sync thread logs too: one line at a time reaches the sink.
std::mutex& SinkMutex() {
  static std::mutex mutex;
  return mutex;
}

// The length of the well-formed UTF-8 character at the start of `text`, or 0 when its first
// byte does not start one (a stray continuation byte, an overlong form, a surrogate, a value
// above U+10FFFF, a character cut short).
size_t Utf8CharLength(std::string_view text) {
  const auto at = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = at(0);
  size_t length = 0;
  unsigned char low = 0x80;  // the second byte's bounds, narrower after some leads
  unsigned char high = 0xBF;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // overlong
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // overlong
    if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
  } else {
    return 0;
  }
  if (text.size() < length || at(1) < low || at(1) > high) return 0;
  for (size_t i = 2; i < length; ++i) {
    if (at(i) < 0x80 || at(i) > 0xBF) return 0;
  }
  return length;
}

void AppendHex(std::string& out, unsigned char byte) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  out += "\\x";
  out += kDigits[byte >> 4];
  out += kDigits[byte & 0xF];
}

// Appends `text` escaped to `out` while it fits `limit` bytes; returns how many bytes of `text`
// went in. Characters are never split, nor are escapes.
size_t AppendEscaped(std::string& out, std::string_view text, size_t limit, bool quoting) {
  std::string piece;
  size_t used = 0;
  while (used < text.size()) {
    const std::string_view rest = text.substr(used);
    const unsigned char byte = static_cast<unsigned char>(rest[0]);
    size_t length = Utf8CharLength(rest);
    piece.clear();
    if (length == 0) {
      AppendHex(piece, byte);
      length = 1;
    } else if (byte == '\n') {
      piece = "\\n";
    } else if (byte == '\r') {
      piece = "\\r";
    } else if (byte == '\t') {
      piece = "\\t";
    } else if (byte < 0x20 || byte == 0x7F) {
      AppendHex(piece, byte);
    } else if (byte == 0xC2 && static_cast<unsigned char>(rest[1]) < 0xA0) {
      // U+0080 to U+009F: terminals act on these as they do on the ASCII controls.
      AppendHex(piece, byte);
      AppendHex(piece, static_cast<unsigned char>(rest[1]));
    } else if (quoting && (byte == '"' || byte == '\\')) {
      piece = {'\\', static_cast<char>(byte)};
    } else {
      piece = rest.substr(0, length);
    }
    if (out.size() + piece.size() > limit) break;
    out += piece;
    used += length;
  }
  return used;
}

// Whether `line` reaches the sink as it is: short, printable ASCII only.
bool PlainLine(std::string_view line) {
  if (line.size() > kLogLineBytes) return false;
  for (const char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7F) return false;
  }
  return true;
}

std::string CutMarker(size_t length) {
  return "... (" + std::to_string(length) + " bytes)";
}

}  // namespace

LogSink SetLogSink(LogSink sink) {
  if (!sink) sink = WriteToStderr;
  const std::lock_guard<std::mutex> lock(SinkMutex());
  return std::exchange(CurrentSink(), std::move(sink));
}

std::string LogReadable(std::string_view line) {
  if (PlainLine(line)) return std::string(line);
  std::string out;
  if (AppendEscaped(out, line, kLogLineBytes, false) < line.size()) {
    const std::string marker = CutMarker(line.size());
    out.clear();
    AppendEscaped(out, line, kLogLineBytes - marker.size(), false);
    out += marker;
  }
  return out;
}

void LogLine(std::string_view line) {
  std::string readable;
  if (!PlainLine(line)) {
    readable = LogReadable(line);
    line = readable;
  }
  const std::lock_guard<std::mutex> lock(SinkMutex());
  CurrentSink()(line);
}

std::string LogQuoted(std::string_view value) {
  std::string out = "\"";
  const size_t limit = kLogQuoteBytes + 1;  // the opening quote does not count
  const bool whole = AppendEscaped(out, value, limit, true) == value.size();
  out += '"';
  if (!whole) out += CutMarker(value.size());
  return out;
}

}  // namespace quorvel
