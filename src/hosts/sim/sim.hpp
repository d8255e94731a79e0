// `quorvel sim`: the balance simulation. Seeds are played in parallel worker processes, each its
// own game on its own services; each seed's rows are written as soon as it and every seed before
// it are done (DIR/progress.csv hourly, DIR/seeds.csv one row a seed), then DIR/summary.txt is
// drawn from seeds.csv, so the same seeds and profile always write the same files and a run
// holds only a few seeds in memory whatever their count. `quorvel sim merge` joins runs.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "hosts/sim/profile.hpp"
#include "hosts/sim/sim_player.hpp"

namespace quorvel {

struct SimOptions {
  int32_t days = 30;
  int32_t seeds = 10;
  uint64_t firstSeed = 1;          // seeds firstSeed .. firstSeed + seeds - 1
  int32_t jobs = 0;                // 0: one per core
  std::string profile = "casual";  // a profile file, or the name of a built-in profile
  std::string outDir = "sim-out";
  bool noAds = false;  // the profile's player, but never watching a video
};

inline constexpr const char* kSimUsage =
    "quorvel sim [--days N] [--seeds N] [--first-seed N] [--jobs N] [--profile FILE|NAME] "
    "[--no-ads] [--out DIR]\n"
    "       quorvel sim merge OUT RUN... [--first-seed N --seeds N]";

// Parses `quorvel sim` arguments (after "sim"). False with a message on bad arguments.
bool ParseSimOptions(int argc, char** argv, SimOptions& options, std::string& error);

// A seed's lines of progress.csv and seeds.csv.
struct SeedOutput {
  std::string progressRows;
  std::string seedRow;
  double simulatedSeconds = 0;  // the clock's advance, absences included
};
SeedOutput PlaySeedOutput(const PlayerProfile& profile, uint64_t seed, int32_t days);

// Plays seeds firstSeed .. firstSeed + seeds - 1 in up to `jobs` worker processes and hands each
// seed's output to `sink` in seed order, as soon as it and every seed before it are done. A
// `sink` that returns false stops the run; so does PlaySeeds, returning false.
bool PlaySeeds(const PlayerProfile& profile, uint64_t firstSeed, int32_t seeds, int32_t days,
               int32_t jobs, const std::function<bool(const SeedOutput&)>& sink);

// `quorvel sim ARGS...`: the process exit code (2 for bad arguments or an unreadable profile).
int RunSimCommand(int argc, char** argv);

}  // namespace quorvel
