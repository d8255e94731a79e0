// Operator log: the replaceable sink and the default that writes one line to stderr.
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

}  // namespace

LogSink SetLogSink(LogSink sink) {
  if (!sink) sink = WriteToStderr;
  const std::lock_guard<std::mutex> lock(SinkMutex());
  return std::exchange(CurrentSink(), std::move(sink));
}

void LogLine(std::string_view line) {
  const std::lock_guard<std::mutex> lock(SinkMutex());
  CurrentSink()(line);
}

}  // namespace quorvel
