// The sim's files: stamps, the CSV lines and the summary over seeds.csv.
#include "hosts/sim/sim_output.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "core/save_fingerprint.hpp"
#include "growth/axe_facts.hpp"
#include "hosts/sim/build_id.hpp"

namespace quorvel {

namespace {

// The hours the summary reports the stage at.
constexpr int32_t kSummaryHours[] = {1, 6, 24, 72, 168, 336, 720};

// Four decimals are fixed here, so 1.5 becomes "1.5000". The summary reads these rounded numbers
// back from seeds.csv, not the doubles they came from.
void AppendHours(double hours, std::string& out) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", hours);
  out += text;
}

// The q-quantile (0..1) of `values`, interpolated between the two nearest ranks.
double Quantile(std::vector<double>& values, double q) {
  // Needs a sorted, non-empty vector, since size() - 1 would wrap around on an empty one; Band
  // sees to both. With ten values and q = 0.1, `at` is 0.9, so the result lies nine tenths of the
  // way from values[0] to values[1].
  const double at = q * static_cast<double>(values.size() - 1);
  const auto below = static_cast<size_t>(at);
  // Keeps the upper rank inside the vector when `below` is already the last one, as with a single
  // value.
  const size_t above = std::min(below + 1, values.size() - 1);
  return values[below] + (values[above] - values[below]) * (at - static_cast<double>(below));
}

// "median (10-90 %: low-high)" of the values, or "never" when no seed has one.
std::string Band(std::vector<double> values, size_t seeds) {
  if (values.empty()) return "never";
  std::sort(values.begin(), values.end());
  char text[160];
  std::snprintf(text, sizeof text, "%.1f (10-90 %%: %.1f-%.1f)", Quantile(values, 0.5),
                Quantile(values, 0.1), Quantile(values, 0.9));
  std::string out = text;
  // `values` holds just the seeds with a number in this column. With 7 values from 10 seeds the
  // band describes those 7, and ", reached by 7 of 10" says so.
  if (values.size() < seeds) {
    out += ", reached by " + std::to_string(values.size()) + " of " + std::to_string(seeds);
  }
  return out;
}

// The fields of one CSV line (no quoting: every field is a number or empty).
std::vector<std::string_view> Fields(std::string_view line) {
  // The views point into the caller's text, which must outlive them. "1,,3" gives "1", "" and "3";
  // a trailing comma gives a last empty field, so empty columns keep their place.
  std::vector<std::string_view> fields;
  for (size_t start = 0;;) {
    const size_t comma = line.find(',', start);
    // On the last field `comma` is npos and the count comes out huge; substr cuts it to the rest
    // of the line.
    fields.push_back(line.substr(start, comma - start));
    if (comma == std::string_view::npos) return fields;
    start = comma + 1;
  }
}

// The seeds.csv the summary reads, one column at a time: the memory the summary takes is one
// number per seed, whatever the count of columns.
class SeedsTable {
 public:
  // Reads the file through once to keep the column names and count the rows; the numbers stay on
  // disk until Column asks for them. Call it once per table, as names_ and seeds_ add up.
  bool Open(const std::string& path, std::string& error) {
    path_ = path;
    std::ifstream in(path);
    std::string stamp, header;
    if (!std::getline(in, stamp) || !std::getline(in, header)) {
      error = "cannot read " + path;
      return false;
    }
    header_ = header;
    for (const std::string_view name : Fields(header)) names_.emplace_back(name);
    for (std::string line; std::getline(in, line);) ++seeds_;
    return true;
  }
  size_t seeds() const { return seeds_; }
  const std::string& header() const { return header_; }
  bool Has(const std::string& name) const {
    return std::find(names_.begin(), names_.end(), name) != names_.end();
  }

  // The column's numbers, its empty fields left out.
  std::vector<double> Column(const std::string& name) {
    // An unknown name gives an index past the last column, so rows of the header's width are
    // skipped and the result is empty, which Band words as "never". WriteSummary compares the
    // whole header first, so a missing column is not mistaken for that.
    const auto at =
        static_cast<size_t>(std::find(names_.begin(), names_.end(), name) - names_.begin());
    std::vector<double> values;
    values.reserve(seeds_);
    // Each call reads the file again from the top, so it has to stay unchanged while the table is
    // in use. The two getline calls below pass over the stamp and the header.
    std::ifstream in(path_);
    std::string line;
    std::getline(in, line);
    std::getline(in, line);
    while (std::getline(in, line)) {
      const std::vector<std::string_view> fields = Fields(line);
      if (at >= fields.size() || fields[at].empty()) continue;
      double value = 0;
      std::from_chars(fields[at].data(), fields[at].data() + fields[at].size(), value);
      values.push_back(value);
    }
    return values;
  }
  // The qualifier is needed because this member hides the free function of the same name. Passing
  // seeds_, the count of all rows, lets that function tell how many seeds lack a value.
  std::string Band(const std::string& name) { return quorvel::Band(Column(name), seeds_); }

 private:
  std::string path_;
  std::string header_;
  std::vector<std::string> names_;
  size_t seeds_ = 0;
};

}  // namespace

RunStamp MakeStamp(const PlayerProfile& profile, int32_t days) {
  // The values follow the order in which RunStamp declares its fields. Several are strings, so
  // swapping two of them would still compile.
  return {BuildId(),
          profile.name,
          profile.watchesAds,
          ProfileHash(profile),
          SaveFingerprint(Settings::Defaults()),
          days};
}

// ParseStampLine cuts at these same separators, so change both together. A profile name with ", "
// in it, or a build id, hash or constants with "; ", would not read back.
std::string StampLine(const RunStamp& s) {
  return "# build " + s.buildId + "; profile " + s.profileName + ", " +
         (s.watchesAds ? "watches ads" : "no ads") + ", " + s.profileHash + "; constants " +
         s.constants + "; days " + std::to_string(s.days);
}

bool ParseStampLine(std::string_view line, RunStamp& stamp, std::string& error) {
  // Set before anything is parsed, while `line` is still whole, so each early return below already
  // has its message; success clears it.
  error = "no stamp of a sim run: '" + std::string(line.substr(0, 80)) + "'";
  // Takes one field off the front of `line`: checks the prefix, then copies up to `until`. The
  // separator itself stays in `line`, which is why the next call's prefix begins with it. An empty
  // `until` means the rest of the line, and an empty field is refused.
  auto take = [&](std::string_view prefix, std::string_view until, std::string& out) {
    if (line.substr(0, prefix.size()) != prefix) return false;
    line.remove_prefix(prefix.size());
    const size_t end = until.empty() ? line.size() : line.find(until);
    if (end == std::string_view::npos || end == 0) return false;
    out = line.substr(0, end);
    line.remove_prefix(end);
    return true;
  };
  RunStamp s;
  std::string ads, days;
  if (!take("# build ", "; ", s.buildId) || !take("; profile ", ", ", s.profileName) ||
      !take(", ", ", ", ads) || !take(", ", "; ", s.profileHash) ||
      !take("; constants ", "; ", s.constants) || !take("; days ", "", days) ||
      (ads != "watches ads" && ads != "no ads")) {
    return false;
  }
  s.watchesAds = ads == "watches ads";
  const auto [end, ec] = std::from_chars(days.data(), days.data() + days.size(), s.days);
  // The number must fill the whole field: "30x" stops at the x and is refused.
  if (ec != std::errc() || end != days.data() + days.size()) return false;
  // The caller's stamp is written at this point and not before, so a failed parse leaves it as it
  // was.
  stamp = std::move(s);
  error.clear();
  return true;
}

std::string StampDifference(const RunStamp& a, const RunStamp& b) {
  if (a.buildId != b.buildId) return "build " + a.buildId + " against " + b.buildId;
  if (a.profileName != b.profileName || a.watchesAds != b.watchesAds ||
      a.profileHash != b.profileHash) {
    return "profile " + a.profileName + " " + a.profileHash + " against " + b.profileName + " " +
           b.profileHash;
  }
  if (a.constants != b.constants) return "constants " + a.constants + " against " + b.constants;
  if (a.days != b.days) {
    return std::to_string(a.days) + " days against " + std::to_string(b.days);
  }
  return "";
}

std::string ProgressCsvHeader() {
  // The columns here and the values in AppendProgressRows must keep the same order, as nothing
  // ties them together but position.
  std::string out = "seed,hour,played_hours,stage,coins,coins_earned,diamonds";
  for (int32_t i = 0; i < kAxeCount; ++i) out += ",axe" + std::to_string(i);
  for (int32_t i = 0; i < kSkillCount; ++i) out += ",talent" + std::to_string(i);
  return out + ",ads,won,lost,rerolls,time_skips,axe_used";
}

void AppendProgressRows(uint64_t seed, const SeedResult& result, std::string& out) {
  auto put = [&](auto value) {
    out += ',';
    out += std::to_string(value);
  };
  for (const ProgressRow& row : result.rows) {
    out += std::to_string(seed);
    put(row.hour);
    // Hours go through AppendHours and not `put`, because std::to_string would write a double with
    // six decimals.
    out += ',';
    AppendHours(row.playedHours, out);
    put(row.stage);
    put(row.coins);
    put(row.coinsEarned);
    put(row.diamonds);
    for (const int32_t level : row.axeLevels) put(level);
    for (const int32_t level : row.talentLevels) put(level);
    put(row.adsWatched);
    put(row.fightsWon);
    put(row.fightsLost);
    put(row.rerolls);
    put(row.timeSkips);
    put(row.axeUsed);
    out += '\n';
  }
}

std::string SeedsCsvHeader(int32_t days) {
  std::string out = "seed";
  for (const int32_t hour : kSummaryHours) {
    // Three days reach hour 72, so the columns are stage_1h, stage_6h, stage_24h and stage_72h.
    // AppendSeedRow repeats this test, and the two must agree or the later fields shift.
    if (hour <= days * 24) out += ",stage_" + std::to_string(hour) + "h";
  }
  out +=
      ",played_hours,stage,coins,coins_earned,diamonds,ads,won,lost,rerolls,time_skips,"
      "wall_stage,wall_hour,wall_played_hours";
  for (int32_t axe = 1; axe < kAxeCount; ++axe) {
    out += ",axe" + std::to_string(axe) + "_hour,axe" + std::to_string(axe) + "_played_hours";
  }
  return out;
}

void AppendSeedRow(uint64_t seed, const SeedResult& r, int32_t days, std::string& out) {
  auto put = [&](auto value) {
    out += ',';
    out += std::to_string(value);
  };
  out += std::to_string(seed);
  for (const int32_t hour : kSummaryHours) {
    // The hour serves as the index because the player records one row per hour starting at hour 0.
    // A 30-day run has 721 rows, so rows[720] is its last.
    if (hour <= days * 24) put(r.rows[static_cast<size_t>(hour)].stage);
  }
  const ProgressRow& last = r.rows.back();
  out += ',';
  AppendHours(last.playedHours, out);
  put(last.stage);
  put(last.coins);
  put(last.coinsEarned);
  put(last.diamonds);
  put(last.adsWatched);
  put(last.fightsWon);
  put(last.fightsLost);
  put(last.rerolls);
  put(last.timeSkips);
  // A wallStage of 0 means no wall was met; the three commas in the other branch keep its three
  // columns, left empty.
  if (r.wallStage > 0) {
    put(r.wallStage);
    out += ',';
    AppendHours(r.wallHour, out);
    out += ',';
    AppendHours(r.wallPlayedHours, out);
  } else {
    out += ",,,";
  }
  for (int32_t axe = 1; axe < kAxeCount; ++axe) {
    // Takes the first hourly row whose stage unlocks the axe, so the hour is a whole one: an axe
    // opened at 10.2 hours shows as 11.
    const auto opened = std::find_if(r.rows.begin(), r.rows.end(), [&](const ProgressRow& row) {
      return IsAxeUnlocked(row.stage, axe);
    });
    if (opened == r.rows.end()) {
      out += ",,";
      continue;
    }
    put(opened->hour);
    out += ',';
    AppendHours(opened->playedHours, out);
  }
  out += '\n';
}

bool WriteSummary(const RunStamp& stamp, const std::string& seedsCsv, std::ostream& out,
                  std::string& error) {
  SeedsTable table;
  if (!table.Open(seedsCsv, error)) return false;
  // Comparing the whole header covers each column read below and also catches a `days` that does
  // not fit the file. Nothing has gone to `out` yet at this point.
  if (table.header() != SeedsCsvHeader(stamp.days)) {
    error = seedsCsv + " does not have the columns of a " + std::to_string(stamp.days) + "-day run";
    return false;
  }
  out << StampLine(stamp) << "\n";
  out << "profile " << stamp.profileName << (stamp.watchesAds ? " (watches ads)" : " (no ads)")
      << ", " << table.seeds() << " seeds, " << stamp.days << " days\n";
  for (const int32_t hour : kSummaryHours) {
    const std::string column = "stage_" + std::to_string(hour) + "h";
    // The hours ascend, so the first one without a column ends the list.
    if (!table.Has(column)) break;
    out << "stage after " << hour << " h: " << table.Band(column) << "\n";
  }
  out << "stage at the end: " << table.Band("stage") << "\n";
  out << "hours played in all: " << table.Band("played_hours") << "\n";
  out << "ads watched: " << table.Band("ads") << "\n";
  out << "fights won / lost: " << table.Band("won") << " / " << table.Band("lost") << "\n";
  out << "rerolls / time skips: " << table.Band("rerolls") << " / " << table.Band("time_skips")
      << "\n";
  out << "first wall (" << kWallLosses
      << " losses at one stage), stage: " << table.Band("wall_stage")
      << ", after hours: " << table.Band("wall_hour")
      << "; played: " << table.Band("wall_played_hours") << "\n";
  for (int32_t axe = 1; axe < kAxeCount; ++axe) {
    const std::string name = "axe" + std::to_string(axe);
    out << "axe " << axe << " unlocked after hours: " << table.Band(name + "_hour")
        << "; played: " << table.Band(name + "_played_hours") << "\n";
  }
  return true;
}

bool RunWriter::Open(const std::string& dir, const RunStamp& stamp, std::string& error) {
  dir_ = dir;
  stamp_ = stamp;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // The finished names go first, so a run that stops halfway leaves no older results that look
  // like its own.
  for (const char* name : kRunFiles) std::filesystem::remove(dir + "/" + name, ec);
  // Binary mode keeps "\n" as one byte on each platform, and trunc drops what an interrupted run
  // left behind.
  progress_.open(dir + "/progress.csv.partial", std::ios::binary | std::ios::trunc);
  seeds_.open(dir + "/seeds.csv.partial", std::ios::binary | std::ios::trunc);
  progress_ << StampLine(stamp) << "\n" << ProgressCsvHeader() << "\n";
  seeds_ << StampLine(stamp) << "\n" << SeedsCsvHeader(stamp.days) << "\n";
  // Also reports a folder that could not be created, as the files inside it then fail to open.
  if (!progress_ || !seeds_) {
    error = "cannot write into " + dir;
    return false;
  }
  return true;
}

bool RunWriter::AddProgressRows(std::string_view rows) {
  // The stream buffers, so true does not yet mean the rows are on disk; a late write error shows
  // when Finish closes the file. A failed stream stays failed.
  return static_cast<bool>(progress_.write(rows.data(), static_cast<std::streamsize>(rows.size())));
}

bool RunWriter::AddSeedRows(std::string_view rows) {
  return static_cast<bool>(seeds_.write(rows.data(), static_cast<std::streamsize>(rows.size())));
}

bool RunWriter::Finish(std::string& error) {
  // Closing flushes the last rows, and this must come before WriteSummary, which reads
  // seeds.csv.partial back from disk.
  progress_.close();
  seeds_.close();
  if (!progress_ || !seeds_) {
    error = "cannot write into " + dir_;
    return false;
  }
  {
    std::ofstream summary(dir_ + "/summary.txt.partial", std::ios::binary | std::ios::trunc);
    if (!WriteSummary(stamp_, dir_ + "/seeds.csv.partial", summary, error)) return false;
    // Closed by hand so that a failed flush is seen before any file gets its final name; the
    // destructor would swallow it.
    summary.close();
    if (!summary) {
      error = "cannot write into " + dir_;
      return false;
    }
  }
  // Follows the order of kRunFiles, so summary.txt gets its name last. If a rename fails, the
  // files before it keep their final names.
  for (const char* name : kRunFiles) {
    const std::string path = dir_ + "/" + name;
    std::error_code ec;
    std::filesystem::rename(path + ".partial", path, ec);
    if (ec) {
      error = "cannot rename " + path + ".partial: " + ec.message();
      return false;
    }
  }
  return true;
}

}  // namespace quorvel
