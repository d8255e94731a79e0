// The headless runner: the whole game on a virtual clock, driven by a script of one command a
// line. It is how tests, bots and bug reports drive the game.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "platform/pref_store.hpp"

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

inline constexpr const char* kRunUsage =
    "quorvel run [--save FILE] [--utc SECONDS] [--tz MINUTES] [--seed N] [--fps N] "
    "[--settings FILE] [SCRIPT | -]";

// Opens the save file of `--save`; null with `error` set when it cannot. A runner without one
// keeps its save in memory only.
using SaveOpener =
    std::function<std::unique_ptr<PrefStore>(const std::string& path, std::string& error)>;

// Parses `quorvel run` arguments (after "run"). False with a message on bad arguments.
bool ParseRunOptions(int argc, char** argv, RunOptions& options, std::string& error);

class Runner {
 public:
  Runner(const RunOptions& options, const SaveOpener& openSave);
  ~Runner();

  // Runs the script; returns the process exit code (0, or 1 after the first failing command,
  // which is reported on `err` as "line N: reason", or when the save refuses the final commit).
  int Execute(std::istream& script, std::ostream& out, std::ostream& err);

  struct State;  // the game, its services and what the script has set

 private:
  std::unique_ptr<State> state_;
};

// `quorvel run ARGS...` (the arguments after "run"): runs the script file or standard input and
// returns the process exit code (2 for bad arguments or a script that cannot be read).
int RunScriptCommand(int argc, char** argv, const SaveOpener& openSave);

}  // namespace quorvel
