// Operator log: the replaceable sink and the default that writes one line to stderr.
#include "platform/log.hpp"

#include <cstdio>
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

}  // namespace

LogSink SetLogSink(LogSink sink) {
  if (!sink) sink = WriteToStderr;
  return std::exchange(CurrentSink(), std::move(sink));
}

void LogLine(std::string_view line) {
  CurrentSink()(line);
}

}  // namespace quorvel
