// `quorvel sim merge OUT RUN...`: joins the folders of sim runs over parts of one range of seeds
// into the files a single run over the whole range writes, byte for byte. Runs whose stamps
// differ are refused, and so is a seed that no run holds or that two runs hold.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorvel {

struct MergeOptions {
  std::string outDir;
  std::vector<std::string> runs;
  // The range the runs must cover, when given; else from the lowest seed to the highest.
  uint64_t firstSeed = 1;
  std::optional<int64_t> seeds;
};

// Parses `quorvel sim merge` arguments (after "merge"). False with a message on bad arguments.
bool ParseMergeOptions(int argc, char** argv, MergeOptions& options, std::string& error);

// Merges the runs into options.outDir; false with every problem found in `report`, a line each,
// and nothing written.
bool MergeRuns(const MergeOptions& options, std::string& report);

// `quorvel sim merge ARGS...`: 0 when merged, 1 when refused, 2 for bad arguments.
int RunMergeCommand(int argc, char** argv);

}  // namespace quorvel
