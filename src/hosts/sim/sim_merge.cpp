// The merge of sim runs: each run's stamp and range of seeds read first, the ranges checked
// against each other, then the files copied line by line in seed order.
#include "hosts/sim/sim_merge.hpp"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string_view>

#include "hosts/sim/sim.hpp"
#include "hosts/sim/sim_output.hpp"

namespace quorvel {

namespace {

// One input run as ReadRun fills it, with `first` and `last` both inclusive. The raw stamp line is
// compared between the files of one run, the parsed stamp between runs.
struct Run {
  std::string dir;
  std::string stampLine;
  RunStamp stamp;
  uint64_t first = 0;
  uint64_t last = 0;
};

// The seed a CSV line opens with.
bool SeedOf(std::string_view line, uint64_t& seed) {
  const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), seed);
  // The comma is required: "12,5" gives 12, while "12" and "12x,5" fail. The end is tested before
  // it is read, so nothing past the view is touched.
  return ec == std::errc() && end != line.data() + line.size() && *end == ',';
}

std::string Seeds(uint64_t from, uint64_t to) {
  return from == to ? "seed " + std::to_string(from)
                    : "seeds " + std::to_string(from) + " to " + std::to_string(to);
}

// The run's stamp (the same on its three files) and its seeds, which must be one range.
bool ReadRun(const std::string& dir, Run& run, std::string& error) {
  run.dir = dir;
  for (const char* name : kRunFiles) {
    std::ifstream file(dir + "/" + name);
    std::string line;
    if (!file || !std::getline(file, line)) {
      error = dir + " holds no finished run: no " + name;
      return false;
    }
    // An empty stampLine marks the first file; the later files must repeat its line character for
    // character.
    if (run.stampLine.empty()) {  // the first file
      run.stampLine = line;
      if (!ParseStampLine(line, run.stamp, error)) {
        error = dir + "/" + name + ": " + error;
        return false;
      }
    } else if (line != run.stampLine) {
      error = dir + "/" + name + " has another stamp than " + dir + "/" + kRunFiles[0];
      return false;
    }
  }
  std::ifstream seeds(dir + "/seeds.csv");
  std::string line;
  // Skips the stamp and the header; CopyRows checks the header later.
  std::getline(seeds, line);
  std::getline(seeds, line);
  bool any = false;
  while (std::getline(seeds, line)) {
    uint64_t seed = 0;
    if (!SeedOf(line, seed)) {
      error = dir + "/seeds.csv: a line without a seed: '" + line.substr(0, 40) + "'";
      return false;
    }
    // Seeds 4, 5, 6 pass; 4, 6 and 4, 4 do not. `any` exempts the first seed, which has no
    // predecessor to follow.
    if (any && seed != run.last + 1) {
      error = dir + "/seeds.csv: seed " + std::to_string(seed) + " follows seed " +
              std::to_string(run.last) + ", not one range";
      return false;
    }
    if (!any) run.first = seed;
    run.last = seed;
    any = true;
  }
  // Without a row, `first` and `last` would still be 0 and the run would pass for one holding seed
  // 0.
  if (!any) {
    error = dir + "/seeds.csv holds no seed";
    return false;
  }
  return true;
}

// Copies the rows of `file` in `run` (after its stamp and header) to `add`, checking that they
// are the run's seeds in order, `perSeed` lines each.
template <class Add>
bool CopyRows(const Run& run, const char* file, const std::string& header, int64_t perSeed, Add add,
              std::string& error) {
  std::ifstream in(run.dir + "/" + file, std::ios::binary);
  std::string line;
  std::getline(in, line);
  if (!std::getline(in, line) || line != header) {
    error = run.dir + "/" + file + " has another header than the other runs";
    return false;
  }
  // `seed` is the seed being copied and `lines` how many of its lines have been seen.
  uint64_t seed = run.first;
  int64_t lines = 0;
  std::string chunk;
  auto flush = [&] {
    const bool ok = add(chunk);
    chunk.clear();
    return ok;
  };
  while (std::getline(in, line)) {
    uint64_t at = 0;
    if (!SeedOf(line, at) || (at != seed && !(at == seed + 1 && lines == perSeed)) ||
        at > run.last) {
      break;
    }
    if (at != seed) lines = 0;
    seed = at;
    ++lines;
    chunk += line;
    chunk += '\n';
    // Handing on about 1 MiB at a time bounds the memory, but rows may already have gone to `add`
    // when a later line turns out wrong.
    if (chunk.size() >= (1 << 20) && !flush()) {
      error = "cannot write the merged " + std::string(file);
      return false;
    }
  }
  if (!in.eof() || seed != run.last || lines != perSeed) {
    error = run.dir + "/" + file + " does not hold " + Seeds(run.first, run.last) + " with " +
            std::to_string(perSeed) + " lines each (stops at seed " + std::to_string(seed) + ")";
    return false;
  }
  if (!flush()) {
    error = "cannot write the merged " + std::string(file);
    return false;
  }
  return true;
}

}  // namespace

bool ParseMergeOptions(int argc, char** argv, MergeOptions& options, std::string& error) {
  std::vector<std::string> positional;
  for (int i = 0; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--first-seed" || arg == "--seeds") {
      int64_t n = 0;
      const char* text = i + 1 < argc ? argv[++i] : "";
      const auto [end, ec] = std::from_chars(text, text + std::char_traits<char>::length(text), n);
      // The terminator test refuses "12x". The lowest value is 1 for --seeds and 0 for
      // --first-seed.
      if (ec != std::errc() || *end != '\0' || n < (arg == "--seeds" ? 1 : 0)) {
        error = std::string(arg) + " takes a whole number, not '" + text + "'";
        return false;
      }
      if (arg == "--seeds") {
        options.seeds = n;
      } else {
        options.firstSeed = static_cast<uint64_t>(n);
      }
    } else if (arg.substr(0, 2) == "--") {
      error = "unknown option " + std::string(arg);
      return false;
    } else {
      // Folders keep their order and may stand before, between or after the options.
      positional.emplace_back(arg);
    }
  }
  if (positional.size() < 2) {
    error = "merge needs the folder to write and at least one run";
    return false;
  }
  options.outDir = positional[0];
  options.runs.assign(positional.begin() + 1, positional.end());
  return true;
}

// Works in three stages: read every run and compare the stamps, check that the ranges tile the
// wanted seeds, then copy. The output is opened only once the first two stages have found no
// problem, and each of them gathers all its problems before giving up.
bool MergeRuns(const MergeOptions& options, std::string& report) {
  report.clear();
  std::vector<Run> runs;
  for (const std::string& dir : options.runs) {
    Run run;
    std::string error;
    std::error_code ec;
    // Compares the folders themselves, so "a" and "./a" count as one. With `ec` an output folder
    // that does not exist yet gives false instead of throwing.
    if (std::filesystem::equivalent(dir, options.outDir, ec)) {
      report += dir + " is the folder to write: a merge writes into a folder of its own\n";
      continue;
    }
    if (!ReadRun(dir, run, error)) {
      report += error + "\n";
      continue;
    }
    if (!runs.empty()) {
      const std::string differ = StampDifference(run.stamp, runs[0].stamp);
      if (!differ.empty()) {
        report += dir + " does not match " + runs[0].dir + ": " + differ + "\n";
        continue;
      }
    }
    runs.push_back(std::move(run));
  }
  // Past this point every listed run is in `runs`, so given at least one, as ParseMergeOptions
  // requires, front() and runs[0] are valid.
  if (!report.empty()) return false;

  // The sweep below and the copying both rely on ascending first seeds.
  std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) {
    return a.first != b.first ? a.first < b.first : a.last < b.last;
  });
  const uint64_t lo = options.seeds ? options.firstSeed : runs.front().first;
  uint64_t hi = lo;
  if (options.seeds) {
    hi = lo + static_cast<uint64_t>(*options.seeds) - 1;
  } else {
    // The last run in order need not reach highest: 3 to 5 sorts after 1 to 10.
    for (const Run& run : runs) hi = std::max(hi, run.last);
  }
  uint64_t covered = lo;        // every seed below is in a run
  const Run* holder = nullptr;  // the run holding the highest seed so far
  // For runs 1 to 10, 8 to 12 and 15 to 20, `covered` goes 1, 11, 13, 21: the second run reports
  // seeds 8 to 10 in both, the third seeds 13 to 14 in no run.
  for (const Run& run : runs) {
    if (run.first < lo || run.last > hi) {
      report +=
          run.dir + " holds " + Seeds(run.first, run.last) + ", outside " + Seeds(lo, hi) + "\n";
    }
    if (run.first > covered) report += Seeds(covered, run.first - 1) + ": in no run\n";
    if (run.first < covered && holder != nullptr) {
      report += Seeds(std::max(run.first, lo), std::min(run.last, covered - 1)) + ": in both " +
                holder->dir + " and " + run.dir + "\n";
    }
    // A run lying wholly inside an earlier one changes neither `covered` nor `holder`.
    if (run.last + 1 > covered) {
      covered = run.last + 1;
      holder = &run;
    }
  }
  // Only --seeds can leave a gap at the end; otherwise `hi` is itself the last seed of some run.
  if (covered <= hi) report += Seeds(covered, hi) + ": in no run\n";
  if (!report.empty()) return false;

  RunWriter writer;
  std::string error;
  // Lines a seed has in progress.csv: 30 days give 30 * 24 + 1 = 721.
  const int64_t hourly = int64_t{runs[0].stamp.days} * 24 + 1;
  bool ok = writer.Open(options.outDir, runs[0].stamp, error);
  // Both files advance run by run in sorted order, which puts the merged rows in seed order.
  for (size_t i = 0; ok && i < runs.size(); ++i) {
    ok = CopyRows(
             runs[i], "progress.csv", ProgressCsvHeader(), hourly,
             [&](const std::string& rows) { return writer.AddProgressRows(rows); }, error) &&
         CopyRows(
             runs[i], "seeds.csv", SeedsCsvHeader(runs[0].stamp.days), 1,
             [&](const std::string& rows) { return writer.AddSeedRows(rows); }, error);
  }
  // Finish is reached only when every row was copied.
  if (!ok || !writer.Finish(error)) {
    report = error + "\n";
    return false;
  }
  return true;
}

int RunMergeCommand(int argc, char** argv) {
  MergeOptions options;
  std::string error;
  if (!ParseMergeOptions(argc, argv, options, error)) {
    std::cerr << "quorvel sim merge: " << error << "\nusage: " << kSimUsage << "\n";
    return 2;
  }
  if (!MergeRuns(options, error)) {
    // The report already ends each problem with a newline.
    std::cerr << "quorvel sim merge: no merged run written:\n" << error;
    return 1;
  }
  std::ifstream summary(options.outDir + "/summary.txt");
  std::cout << summary.rdbuf();
  return 0;
}

}  // namespace quorvel
