// The sim command: its options, the worker processes over seeds, the CSV and the summary.
#include "hosts/sim/sim.hpp"

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <new>
#include <optional>
#include <string_view>
#include <thread>

#include "growth/axe_facts.hpp"

namespace quorvel {

namespace {

// The hours the summary reports the stage at.
constexpr int32_t kSummaryHours[] = {1, 6, 24, 72, 168, 336, 720};

bool ParseInt(std::string_view text, int64_t lo, int64_t hi, int64_t& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && out >= lo && out <= hi;
}

// The q-quantile (0..1) of `values`, interpolated between the two nearest ranks.
double Quantile(std::vector<double> values, double q) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const double at = q * static_cast<double>(values.size() - 1);
  const auto below = static_cast<size_t>(at);
  const size_t above = std::min(below + 1, values.size() - 1);
  return values[below] + (values[above] - values[below]) * (at - static_cast<double>(below));
}

// "median (10-90 %: low-high)" of the values, or "never" when no seed has one.
std::string Band(const std::vector<double>& values, size_t seeds) {
  if (values.empty()) return "never";
  char text[160];
  std::snprintf(text, sizeof text, "%.1f (10-90 %%: %.1f-%.1f)", Quantile(values, 0.5),
                Quantile(values, 0.1), Quantile(values, 0.9));
  std::string out = text;
  if (values.size() < seeds) {
    out += ", reached by " + std::to_string(values.size()) + " of " + std::to_string(seeds);
  }
  return out;
}

}  // namespace

bool ParseSimOptions(int argc, char** argv, SimOptions& options, std::string& error) {
  for (int i = 0; i < argc; ++i) {
    const std::string_view arg = argv[i];
    auto value = [&]() -> std::optional<std::string_view> {
      if (i + 1 >= argc) {
        error = std::string(arg) + " needs a value";
        return std::nullopt;
      }
      return std::string_view(argv[++i]);
    };
    auto number = [&](int64_t lo, int64_t hi) -> std::optional<int64_t> {
      const std::optional<std::string_view> text = value();
      if (!text) return std::nullopt;
      int64_t n = 0;
      if (!ParseInt(*text, lo, hi, n)) {
        error = std::string(arg) + " takes a whole number from " + std::to_string(lo) + " to " +
                std::to_string(hi) + ", not '" + std::string(*text) + "'";
        return std::nullopt;
      }
      return n;
    };
    std::optional<int64_t> n;
    std::optional<std::string_view> text;
    if (arg == "--days") {
      if (!(n = number(1, 365))) return false;
      options.days = static_cast<int32_t>(*n);
    } else if (arg == "--seeds") {
      if (!(n = number(1, 100000))) return false;
      options.seeds = static_cast<int32_t>(*n);
    } else if (arg == "--first-seed") {
      if (!(n = number(0, INT64_MAX / 2))) return false;
      options.firstSeed = static_cast<uint64_t>(*n);
    } else if (arg == "--jobs") {
      if (!(n = number(1, 1024))) return false;
      options.jobs = static_cast<int32_t>(*n);
    } else if (arg == "--profile") {
      if (!(text = value())) return false;
      options.profilePath = *text;
    } else if (arg == "--out") {
      if (!(text = value())) return false;
      options.outDir = *text;
    } else if (arg == "--no-ads") {
      options.noAds = true;
    } else {
      error = "unknown option " + std::string(arg);
      return false;
    }
  }
  return true;
}

namespace {

// A worker's results travel through a temporary file, in the layout both sides share (the same
// program): per seed its index, its rows, then the rest of its result.
template <class T>
bool Put(std::FILE* file, const T& value) {
  return std::fwrite(&value, sizeof value, 1, file) == 1;
}
template <class T>
bool Take(std::FILE* file, T& value) {
  return std::fread(&value, sizeof value, 1, file) == 1;
}

bool PutResult(std::FILE* file, int32_t index, const SeedResult& r) {
  const uint64_t rows = r.rows.size();
  return Put(file, index) && Put(file, rows) &&
         std::fwrite(r.rows.data(), sizeof(ProgressRow), rows, file) == rows &&
         Put(file, r.simulatedSeconds) && Put(file, r.wallStage) && Put(file, r.wallPlayedHours);
}

bool TakeResult(std::FILE* file, int32_t seeds, std::vector<SeedResult>& results,
                std::vector<bool>& done) {
  int32_t index = 0;
  uint64_t rows = 0;
  if (!Take(file, index) || index < 0 || index >= seeds || !Take(file, rows) || rows > 1'000'000) {
    return false;
  }
  SeedResult& r = results[static_cast<size_t>(index)];
  r.rows.resize(rows);
  if (std::fread(r.rows.data(), sizeof(ProgressRow), rows, file) != rows ||
      !Take(file, r.simulatedSeconds) || !Take(file, r.wallStage) ||
      !Take(file, r.wallPlayedHours)) {
    return false;
  }
  done[static_cast<size_t>(index)] = true;
  return true;
}

}  // namespace

// Seeds run in worker processes that take the next seed as they come free: each game has a
// process of its own, which scaled to about 90 % of linear on 8 cores here where threads in one
// process reached 70 %. A seed no worker delivered is played here instead.
std::vector<SeedResult> RunSeeds(const PlayerProfile& profile, uint64_t firstSeed, int32_t seeds,
                                 int32_t days, int32_t jobs) {
  std::vector<SeedResult> results(static_cast<size_t>(seeds));
  std::vector<bool> done(static_cast<size_t>(seeds), false);
  const int32_t workers = std::min(jobs, seeds);
  // The next seed to play, shared by the workers.
  void* shared = workers > 1 ? mmap(nullptr, sizeof(std::atomic<int32_t>), PROT_READ | PROT_WRITE,
                                    MAP_SHARED | MAP_ANONYMOUS, -1, 0)
                             : MAP_FAILED;
  if (shared != MAP_FAILED) {
    auto* next = new (shared) std::atomic<int32_t>(0);
    std::fflush(nullptr);  // nothing buffered is written twice
    std::vector<std::pair<pid_t, std::FILE*>> started;
    for (int32_t w = 0; w < workers; ++w) {
      std::FILE* file = std::tmpfile();
      if (file == nullptr) break;
      const pid_t pid = fork();
      if (pid == 0) {
        bool ok = true;
        for (int32_t i; ok && (i = next->fetch_add(1)) < seeds;) {
          ok = PutResult(file, i, SimulateSeed(profile, firstSeed + i, days));
        }
        ok = std::fflush(file) == 0 && ok;
        _exit(ok ? 0 : 1);
      }
      if (pid < 0) {
        std::fclose(file);
        break;
      }
      started.emplace_back(pid, file);
    }
    for (const auto& [pid, file] : started) {
      int status = 0;
      waitpid(pid, &status, 0);
      std::rewind(file);
      while (TakeResult(file, seeds, results, done)) {
      }
      std::fclose(file);
    }
    munmap(shared, sizeof(std::atomic<int32_t>));
  }
  for (int32_t i = 0; i < seeds; ++i) {
    if (!done[static_cast<size_t>(i)]) {
      results[static_cast<size_t>(i)] = SimulateSeed(profile, firstSeed + i, days);
    }
  }
  return results;
}

void WriteProgressCsv(const std::vector<SeedResult>& results, uint64_t firstSeed,
                      std::ostream& out) {
  out << "seed,hour,played_hours,stage,coins,coins_earned,diamonds";
  for (int32_t i = 0; i < kAxeCount; ++i) out << ",axe" << i;
  for (int32_t i = 0; i < kSkillCount; ++i) out << ",talent" << i;
  out << ",ads,won,lost,rerolls,time_skips,axe_used\n";
  for (size_t s = 0; s < results.size(); ++s) {
    for (const ProgressRow& row : results[s].rows) {
      char played[32];
      std::snprintf(played, sizeof played, "%.4f", row.playedHours);
      out << firstSeed + s << ',' << row.hour << ',' << played << ',' << row.stage << ','
          << row.coins << ',' << row.coinsEarned << ',' << row.diamonds;
      for (const int32_t level : row.axeLevels) out << ',' << level;
      for (const int32_t level : row.talentLevels) out << ',' << level;
      out << ',' << row.adsWatched << ',' << row.fightsWon << ',' << row.fightsLost << ','
          << row.rerolls << ',' << row.timeSkips << ',' << row.axeUsed << '\n';
    }
  }
}

void WriteSummary(const PlayerProfile& profile, const std::vector<SeedResult>& results,
                  std::ostream& out) {
  const size_t seeds = results.size();
  const int32_t lastHour = results.empty() ? 0 : results[0].rows.back().hour;
  out << "profile " << profile.name << (profile.watchesAds ? " (watches ads)" : " (no ads)") << ", "
      << seeds << " seeds, " << lastHour / 24 << " days\n";

  auto column = [&](auto pick) {
    std::vector<double> values;
    for (const SeedResult& r : results) {
      if (const std::optional<double> v = pick(r)) values.push_back(*v);
    }
    return Band(values, seeds);
  };
  for (const int32_t hour : kSummaryHours) {
    if (hour > lastHour) break;
    out << "stage after " << hour << " h: " << column([&](const SeedResult& r) {
      return std::optional<double>(r.rows[hour].stage);
    }) << "\n";
  }
  out << "hours played in all: " << column([](const SeedResult& r) {
    return std::optional<double>(r.rows.back().playedHours);
  }) << "\n";
  out << "ads watched: " << column([](const SeedResult& r) {
    return std::optional<double>(r.rows.back().adsWatched);
  }) << "\n";
  out << "fights won / lost: "
      << column([](const SeedResult& r) { return std::optional<double>(r.rows.back().fightsWon); })
      << " / "
      << column([](const SeedResult& r) { return std::optional<double>(r.rows.back().fightsLost); })
      << "\n";

  out << "rerolls / time skips: "
      << column([](const SeedResult& r) { return std::optional<double>(r.rows.back().rerolls); })
      << " / "
      << column([](const SeedResult& r) { return std::optional<double>(r.rows.back().timeSkips); })
      << "\n";

  auto wall = [](const SeedResult& r, double value) {
    return r.wallStage > 0 ? std::optional<double>(value) : std::nullopt;
  };
  out << "first wall (" << kWallLosses << " losses at one stage), stage: "
      << column([&](const SeedResult& r) { return wall(r, r.wallStage); })
      << ", hit after hours played: "
      << column([&](const SeedResult& r) { return wall(r, r.wallPlayedHours); }) << "\n";

  for (int32_t axe = 1; axe < kAxeCount; ++axe) {
    auto unlocked = [&](const SeedResult& r, bool played) -> std::optional<double> {
      for (const ProgressRow& row : r.rows) {
        if (IsAxeUnlocked(row.stage, axe)) return played ? row.playedHours : row.hour;
      }
      return std::nullopt;
    };
    out << "axe " << axe << " unlocked after hours: "
        << column([&](const SeedResult& r) { return unlocked(r, false); })
        << "; played: " << column([&](const SeedResult& r) { return unlocked(r, true); }) << "\n";
  }
}

int RunSimCommand(int argc, char** argv) {
  SimOptions options;
  std::string error;
  PlayerProfile profile;
  if (!ParseSimOptions(argc, argv, options, error) ||
      !LoadProfile(options.profilePath, profile, error)) {
    std::cerr << "quorvel sim: " << error << "\nusage: " << kSimUsage << "\n";
    return 2;
  }
  if (options.noAds) {
    profile.watchesAds = false;
    profile.name += "-no-ads";
  }
  const int32_t cores = static_cast<int32_t>(std::max(1u, std::thread::hardware_concurrency()));
  const int32_t jobs = std::min(options.jobs > 0 ? options.jobs : cores, options.seeds);

  std::error_code ec;
  std::filesystem::create_directories(options.outDir, ec);
  std::ofstream csv(options.outDir + "/progress.csv");
  std::ofstream summary(options.outDir + "/summary.txt");
  if (ec || !csv || !summary) {
    std::cerr << "quorvel sim: cannot write into " << options.outDir << "\n";
    return 1;
  }

  const auto started = std::chrono::steady_clock::now();
  const std::vector<SeedResult> results =
      RunSeeds(profile, options.firstSeed, options.seeds, options.days, jobs);
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  WriteProgressCsv(results, options.firstSeed, csv);
  WriteSummary(profile, results, summary);
  csv.close();
  summary.close();
  if (!csv || !summary) {
    std::cerr << "quorvel sim: cannot write into " << options.outDir << "\n";
    return 1;
  }
  // The speed goes to the terminal only: the files stay the same from run to run.
  double simulated = 0;
  for (const SeedResult& r : results) simulated += r.simulatedSeconds;
  std::ifstream written(options.outDir + "/summary.txt");
  std::cout << written.rdbuf();
  char speed[200];
  std::snprintf(speed, sizeof speed,
                "speed: %.0f simulated s per wall s on %d jobs, %.0f per job (%.1f s wall)\n",
                simulated / wall, jobs, simulated / wall / jobs, wall);
  std::cout << speed;
  return 0;
}

}  // namespace quorvel
