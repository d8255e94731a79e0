// `quorvel sim`: the balance simulation. Seeds are played in parallel worker processes, each its
// own game on its own services; the hourly rows go to DIR/progress.csv in seed order and the
// medians over seeds to DIR/summary.txt, so the same seeds and profile always write the same files.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "hosts/sim/profile.hpp"
#include "hosts/sim/sim_player.hpp"

namespace quorvel {

struct SimOptions {
  int32_t days = 30;
  int32_t seeds = 10;
  uint64_t firstSeed = 1;  // seeds firstSeed .. firstSeed + seeds - 1
  int32_t jobs = 0;        // 0: one per core
  std::string profilePath = "sim/profiles/casual.json";
  std::string outDir = "sim-out";
  bool noAds = false;  // the profile's player, but never watching a video
};

inline constexpr const char* kSimUsage =
    "quorvel sim [--days N] [--seeds N] [--first-seed N] [--jobs N] [--profile FILE] [--no-ads] "
    "[--out DIR]";

// Parses `quorvel sim` arguments (after "sim"). False with a message on bad arguments.
bool ParseSimOptions(int argc, char** argv, SimOptions& options, std::string& error);

// Plays every seed in up to `jobs` worker processes; the results in seed order.
std::vector<SeedResult> RunSeeds(const PlayerProfile& profile, uint64_t firstSeed, int32_t seeds,
                                 int32_t days, int32_t jobs);

// The rows of every seed as CSV, a header first.
void WriteProgressCsv(const std::vector<SeedResult>& results, uint64_t firstSeed,
                      std::ostream& out);
// Medians and 10-90 % bands over the seeds: stages reached, the first wall, axe unlocks, ads.
void WriteSummary(const PlayerProfile& profile, const std::vector<SeedResult>& results,
                  std::ostream& out);

// `quorvel sim ARGS...`: the process exit code (2 for bad arguments or an unreadable profile).
int RunSimCommand(int argc, char** argv);

}  // namespace quorvel
