// Operator log: one line per event, never shown to the player. Hosts choose the sink.
#pragma once

#include <functional>
#include <string_view>

namespace quorvel {

using LogSink = std::function<void(std::string_view line)>;

// Replaces the sink (stderr by default); returns the previous one.
LogSink SetLogSink(LogSink sink);
// Safe from any thread; the sink sees one line at a time.
void LogLine(std::string_view line);

}  // namespace quorvel
