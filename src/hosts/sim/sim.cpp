// The sim command: its options, the worker processes over seeds and the files they stream into.
#include "hosts/sim/sim.hpp"

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <new>
#include <optional>
#include <set>
#include <string_view>
#include <thread>
#include <vector>

#include "hosts/sim/sim_merge.hpp"
#include "hosts/sim/sim_output.hpp"

namespace quorvel {

namespace {

// The process's peak resident memory in KB, since it started the program (VmHWM: unlike
// getrusage's figure, it leaves out the memory of the process that started it).
int64_t PeakResidentKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atoll(line.c_str() + 6);
  }
  return 0;
}

bool ParseInt(std::string_view text, int64_t lo, int64_t hi, int64_t& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && out >= lo && out <= hi;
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
      if (!(n = number(1, 100'000'000))) return false;
      options.seeds = static_cast<int32_t>(*n);
    } else if (arg == "--first-seed") {
      if (!(n = number(0, INT64_MAX / 2))) return false;
      options.firstSeed = static_cast<uint64_t>(*n);
    } else if (arg == "--jobs") {
      if (!(n = number(1, 1024))) return false;
      options.jobs = static_cast<int32_t>(*n);
    } else if (arg == "--profile") {
      if (!(text = value())) return false;
      options.profile = *text;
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

SeedOutput PlaySeedOutput(const PlayerProfile& profile, uint64_t seed, int32_t days) {
  const SeedResult result = SimulateSeed(profile, seed, days);
  SeedOutput out;
  AppendProgressRows(seed, result, out.progressRows);
  AppendSeedRow(seed, result, days, out.seedRow);
  out.simulatedSeconds = result.simulatedSeconds;
  return out;
}

namespace {

// What the workers share: the next seed to play, and the largest memory any of them took.
struct WorkerShare {
  std::atomic<int32_t> claim{0};
  std::atomic<int64_t> workerPeakKb{0};
};
int64_t g_workerPeakKb = 0;  // of every run of this process

// A finished seed travels from its worker to the writer as a file of its own in a spool folder:
// its simulated seconds, the length of its progress rows, the rows, then its seeds.csv row. The
// worker writes it under a temporary name, renames it and sends the seed's index down a pipe;
// the writer takes the files in seed order and removes each once written. So the spool holds
// only the seeds finished ahead of one still being played, on disk, not in memory.
std::string SpoolPath(const std::string& spool, int32_t index) {
  return spool + "/" + std::to_string(index);
}

bool PutSpooled(const std::string& spool, int32_t index, const SeedOutput& out) {
  const std::string path = SpoolPath(spool, index);
  {
    std::ofstream file(path + ".part", std::ios::binary | std::ios::trunc);
    const uint64_t rows = out.progressRows.size();
    file.write(reinterpret_cast<const char*>(&out.simulatedSeconds), sizeof out.simulatedSeconds);
    file.write(reinterpret_cast<const char*>(&rows), sizeof rows);
    file << out.progressRows << out.seedRow;
    file.close();
    if (!file) return false;
  }
  return std::rename((path + ".part").c_str(), path.c_str()) == 0;
}

bool TakeSpooled(const std::string& spool, int32_t index, SeedOutput& out) {
  const std::string path = SpoolPath(spool, index);
  std::ifstream file(path, std::ios::binary);
  uint64_t rows = 0;
  file.read(reinterpret_cast<char*>(&out.simulatedSeconds), sizeof out.simulatedSeconds);
  file.read(reinterpret_cast<char*>(&rows), sizeof rows);
  if (!file || rows > (uint64_t{1} << 32)) return false;
  out.progressRows.resize(rows);
  file.read(out.progressRows.data(), static_cast<std::streamsize>(rows));
  out.seedRow.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  if (out.progressRows.size() != rows || out.seedRow.empty()) return false;
  file.close();
  std::filesystem::remove(path);
  return true;
}

}  // namespace

// Seeds run in worker processes that take the next seed as they come free: each game has a
// process of its own, which scaled to about 90 % of linear on 8 cores here where threads in one
// process reached 70 %. A seed no worker delivered is played here instead.
bool PlaySeeds(const PlayerProfile& profile, uint64_t firstSeed, int32_t seeds, int32_t days,
               int32_t jobs, const std::function<bool(const SeedOutput&)>& sink) {
  int32_t next = 0;         // the next seed to hand to the sink
  std::set<int32_t> ready;  // seeds after it that are waiting in the spool
  bool ok = true;
  int32_t playedHere = 0;
  // The seed `next`, from the spool or, when no worker delivered it, played here.
  auto handOn = [&](const std::string& spool) {
    SeedOutput out;
    if (ready.erase(next) == 0 || !TakeSpooled(spool, next, out)) {
      out = PlaySeedOutput(profile, firstSeed + next, days);
      ++playedHere;
    }
    ++next;
    return sink(out);
  };

  const int32_t workers = std::min(jobs, seeds);
  std::error_code ec;
  const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
  std::string spool = (temp / "quorvel-sim-XXXXXX").string();
  const bool spooled = workers > 1 && !ec && mkdtemp(spool.data()) != nullptr;
  if (workers > 1 && !spooled) {
    std::cerr << "quorvel sim: cannot make a temporary folder (TMPDIR): the seeds are played in "
                 "this process alone\n";
  }
  int notices[2];
  void* shared = MAP_FAILED;  // a WorkerShare
  if (spooled && pipe(notices) == 0) {
    shared = mmap(nullptr, sizeof(WorkerShare), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS,
                  -1, 0);
    if (shared == MAP_FAILED) {
      close(notices[0]);
      close(notices[1]);
    }
  }
  if (shared != MAP_FAILED) {
    auto* share = new (shared) WorkerShare();
    std::fflush(nullptr);  // nothing buffered is written twice
    std::vector<pid_t> started;
    for (int32_t w = 0; w < workers; ++w) {
      const pid_t pid = fork();
      if (pid == 0) {
        close(notices[0]);
        bool delivered = true;
        for (int32_t i; delivered && (i = share->claim.fetch_add(1)) < seeds;) {
          delivered = PutSpooled(spool, i, PlaySeedOutput(profile, firstSeed + i, days)) &&
                      write(notices[1], &i, sizeof i) == sizeof i;
        }
        const int64_t peak = PeakResidentKb();
        for (int64_t seen = share->workerPeakKb.load();
             seen < peak && !share->workerPeakKb.compare_exchange_weak(seen, peak);) {
        }
        _exit(delivered ? 0 : 1);
      }
      if (pid < 0) break;
      started.push_back(pid);
    }
    close(notices[1]);
    // An index is one write of a few bytes to a pipe, which never interleaves with another.
    for (int32_t index; ok;) {
      const ssize_t got = read(notices[0], &index, sizeof index);
      if (got < 0 && errno == EINTR) continue;
      if (got != sizeof index) break;  // every worker has ended
      ready.insert(index);
      while (ok && !ready.empty() && *ready.begin() == next) ok = handOn(spool);
      if (!ok) share->claim.store(seeds);  // the workers stop after the seed each is playing
    }
    close(notices[0]);
    for (const pid_t pid : started) waitpid(pid, nullptr, 0);
    g_workerPeakKb = std::max(g_workerPeakKb, share->workerPeakKb.load());
    munmap(shared, sizeof(WorkerShare));
    while (ok && next < seeds) ok = handOn(spool);
    if (playedHere > 0) {
      std::cerr << "quorvel sim: " << playedHere << " of " << seeds
                << " seeds were not delivered by the workers and were played in the main "
                   "process\n";
    }
  }
  while (ok && next < seeds) ok = handOn(spool);
  if (spooled) std::filesystem::remove_all(spool, ec);
  return ok;
}

int RunSimCommand(int argc, char** argv) {
  if (argc >= 1 && std::string_view(argv[0]) == "merge") return RunMergeCommand(argc - 1, argv + 1);
  SimOptions options;
  std::string error;
  PlayerProfile profile;
  if (!ParseSimOptions(argc, argv, options, error) ||
      !ResolveProfile(options.profile, profile, error)) {
    std::cerr << "quorvel sim: " << error << "\nusage: " << kSimUsage << "\n";
    return 2;
  }
  if (options.noAds) {
    profile.watchesAds = false;
    profile.name += "-no-ads";
  }
  const int32_t cores = static_cast<int32_t>(std::max(1u, std::thread::hardware_concurrency()));
  const int32_t jobs = std::min(options.jobs > 0 ? options.jobs : cores, options.seeds);

  RunWriter writer;
  const RunStamp stamp = MakeStamp(profile, options.days);
  if (!writer.Open(options.outDir, stamp, error)) {
    std::cerr << "quorvel sim: " << error << "\n";
    return 1;
  }
  const auto started = std::chrono::steady_clock::now();
  double simulated = 0;
  const bool played = PlaySeeds(
      profile, options.firstSeed, options.seeds, options.days, jobs, [&](const SeedOutput& out) {
        simulated += out.simulatedSeconds;
        return writer.AddProgressRows(out.progressRows) && writer.AddSeedRows(out.seedRow);
      });
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  if (!played || !writer.Finish(error)) {
    std::cerr << "quorvel sim: " << (played ? error : "cannot write into " + options.outDir)
              << "\n";
    return 1;
  }
  // The speed and memory go to the terminal only: the files stay the same from run to run.
  std::ifstream written(options.outDir + "/summary.txt");
  std::cout << written.rdbuf();
  char speed[200];
  std::snprintf(speed, sizeof speed,
                "speed: %.0f simulated s per wall s on %d jobs, %.0f per job (%.1f s wall)\n",
                simulated / wall, jobs, simulated / wall / jobs, wall);
  std::cout << speed << "memory: peak " << PeakResidentKb() << " KB in the main process, "
            << g_workerPeakKb << " KB in the largest worker\n";
  return 0;
}

}  // namespace quorvel
