// The headless runner: the whole game on a virtual clock, driven by a script of one command a
// line. It is how tests, bots and bug reports drive the game.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

namespace quorvel {

struct RunOptions {
  std::string savePath;               // empty: a fresh in-memory save
  std::optional<int64_t> utcSeconds;  // empty: the real current time
  int32_t tzMinutes = 480;
  uint64_t seed = 1;
  int32_t fps = 60;
  std::string settingsPath;
  std::string script = "-";  // "-" reads standard input
};

// Parses `quorvel run` arguments (after "run"). False with a message on bad arguments.
bool ParseRunOptions(int argc, char** argv, RunOptions& options, std::string& error);

class Runner {
 public:
  explicit Runner(const RunOptions& options);
  ~Runner();

  // Runs the script; returns the process exit code (0, or 1 after the first failing command,
  // which is reported on `err` as "line N: reason").
  int Execute(std::istream& script, std::ostream& out, std::ostream& err);

  struct State;  // the game, its services and what the script has set

 private:
  std::unique_ptr<State> state_;
};

}  // namespace quorvel
