// What a sim run writes: the stamp every file opens with, the hourly rows of progress.csv, the
// one row per seed of seeds.csv, and summary.txt, drawn from seeds.csv alone so that a merge of
// runs writes the summary a single run over the same seeds writes.
#pragma once

#include <cstdint>
#include <fstream>
#include <ostream>
#include <string>
#include <string_view>

#include "hosts/sim/profile.hpp"
#include "hosts/sim/sim_player.hpp"

namespace quorvel {

// What made a run. Runs with equal stamps played the same game for the same player and days.
struct RunStamp {
  std::string buildId;      // the program's (BuildId())
  std::string profileName;  // the summary's words for the player, with watchesAds
  bool watchesAds = true;
  std::string profileHash;  // ProfileHash() of the profile as played
  std::string constants;    // the save constants' fingerprint (SaveFingerprint())
  int32_t days = 0;
};

RunStamp MakeStamp(const PlayerProfile& profile, int32_t days);
// The first line of each file: "# build B; profile NAME, watches ads, HASH; constants C; days D".
std::string StampLine(const RunStamp& stamp);
bool ParseStampLine(std::string_view line, RunStamp& stamp, std::string& error);
// Words for the first field in which `a` and `b` differ; empty when they are equal.
std::string StampDifference(const RunStamp& a, const RunStamp& b);

// progress.csv: its header line, and one line per simulated hour of a seed.
std::string ProgressCsvHeader();
void AppendProgressRows(uint64_t seed, const SeedResult& result, std::string& out);

// seeds.csv: its header line (the stage columns are those of the hours `days` reach) and a
// seed's line: the stage at those hours, the last row's figures, the first wall and the hour
// and hours played each axe opened at. An empty field is a wall or an axe the seed never met.
std::string SeedsCsvHeader(int32_t days);
void AppendSeedRow(uint64_t seed, const SeedResult& result, int32_t days, std::string& out);

// Medians and 10-90 % bands over the seeds of the seeds.csv at `seedsCsv`, under the stamp.
// False with `error` set when the file cannot be read or lacks a column.
bool WriteSummary(const RunStamp& stamp, const std::string& seedsCsv, std::ostream& out,
                  std::string& error);

// The three files of a run in DIR, written under names ending in ".partial" and given their own
// names only once complete, so a folder that holds them holds a finished run.
class RunWriter {
 public:
  // Removes DIR's finished files, if any, and opens the CSVs with the stamp and their headers.
  bool Open(const std::string& dir, const RunStamp& stamp, std::string& error);
  bool AddProgressRows(std::string_view rows);
  bool AddSeedRows(std::string_view rows);
  // Closes the CSVs, draws the summary from seeds.csv, and renames the three files.
  bool Finish(std::string& error);

 private:
  std::string dir_;
  RunStamp stamp_;
  std::ofstream progress_;
  std::ofstream seeds_;
};

inline constexpr const char* kRunFiles[] = {"progress.csv", "seeds.csv", "summary.txt"};

}  // namespace quorvel
