// Commit latency of the SQLite save with a full game-sized key set and one key changed per
// commit, against a baseline that rewrites every key to one file and fsyncs it on each commit
// (write a temporary file, fsync, rename), as common engines' preference stores do. What each
// side syncs differs: the save's Commit writes its log without a sync (its sync thread syncs
// within a second, checkpoints and starts the log anew at quiet moments), the baseline syncs
// every commit. The like-for-like figure is the save's Commit followed by MakeDurable, a sync of
// the log on the same thread. The save's commits come as the game makes them, only far denser:
// bursts of back-to-back commits, each followed by an untimed pause a little longer than the
// save's quiet time; a variant commits back to back throughout, which the game never does. Each
// commit is timed on its own; the percentiles and the worst come from those samples.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/desktop/sqlite_pref_store.hpp"

namespace quorvel {
namespace {

constexpr int kIntKeys = 85;
constexpr int kTextKeys = 25;  // 110 keys in all, like the game's save

class BenchDir {
 public:
  BenchDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "quorvel-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~BenchDir() { std::filesystem::remove_all(path_); }
  std::string File(const char* name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

std::string IntKey(int i) {
  return "intKey" + std::to_string(i);
}
std::string TextKey(int i) {
  return "textKey" + std::to_string(i);
}
// Texts like the save's: long numbers and axe property lists.
std::string TextValue(int i) {
  return i % 2 == 0 ? std::to_string(1'234'567'890'123LL * (i + 1))
                    : "3,12,0.35;5,7,0.12;1,4,0.08;" + std::to_string(i);
}

struct Latency {
  double median = 0;
  double p99 = 0;
  double p999 = 0;
  double max = 0;
};

Latency Percentiles(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  auto at = [&](double q) {
    return samples[std::min(samples.size() - 1, static_cast<size_t>(q * samples.size()))];
  };
  return {at(0.5), at(0.99), at(0.999), samples.back()};
}

void Report(benchmark::State& state, const Latency& latency) {
  state.counters["median_us"] = latency.median;
  state.counters["p99_us"] = latency.p99;
  state.counters["p99.9_us"] = latency.p999;
  state.counters["max_us"] = latency.max;
}

double MicrosecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
      .count();
}

Latency sqliteLatency;
Latency sqliteSyncedLatency;

// How the commits come: `burst` back to back, then an untimed pause; no pause when 0.
struct CommitPattern {
  int burst = 0;
  std::chrono::milliseconds pause{0};
  bool syncEach = false;  // each commit also made durable
};

constexpr int kBurstCommits = 1000;
// A little longer than the save's quiet time, so that the sync thread starts the log anew in it.
const std::chrono::milliseconds kBurstPause =
    SqlitePrefStore::Options{}.quietTime + std::chrono::milliseconds(25);

// Commits one changed key at a time.
void RunSqliteCommits(benchmark::State& state, const CommitPattern& pattern, Latency& result) {
  BenchDir dir;
  std::string error;
  auto store = SqlitePrefStore::Open(dir.File("save.db"), &error);
  if (store == nullptr) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (int i = 0; i < kIntKeys; ++i) store->SetInt(IntKey(i), i);
  for (int i = 0; i < kTextKeys; ++i) store->SetString(TextKey(i), TextValue(i));
  store->Commit();

  std::vector<double> samples;
  samples.reserve(static_cast<size_t>(state.max_iterations));
  int32_t counter = 0;
  for (auto _ : state) {
    if (pattern.burst > 0 && counter > 0 && counter % pattern.burst == 0) {
      std::this_thread::sleep_for(pattern.pause);
    }
    ++counter;
    store->SetInt(IntKey(counter % kIntKeys), counter);
    const auto start = std::chrono::steady_clock::now();
    const bool committed = store->Commit() && (!pattern.syncEach || store->MakeDurable());
    const double micros = MicrosecondsSince(start);
    if (!committed) state.SkipWithError("commit failed");
    state.SetIterationTime(micros / 1e6);
    samples.push_back(micros);
  }
  if (pattern.burst > 0) {
    // The first commit after a pause runs on a cold path (caches, the file's time stamp): it is
    // shown apart, since the game's commits nearly all come after a pause.
    std::vector<double> afterPause;
    const auto burst = static_cast<size_t>(pattern.burst);
    for (size_t i = burst; i < samples.size(); i += burst) afterPause.push_back(samples[i]);
    if (!afterPause.empty()) {
      state.counters["after_pause_median_us"] = Percentiles(std::move(afterPause)).median;
    }
  }
  result = Percentiles(std::move(samples));
  Report(state, result);
}

void BM_SqliteCommitOneKey(benchmark::State& state) {
  RunSqliteCommits(state, {kBurstCommits, kBurstPause, false}, sqliteLatency);
}
BENCHMARK(BM_SqliteCommitOneKey)
    ->UseManualTime()
    ->Iterations(100'000)
    ->Unit(benchmark::kMicrosecond);

void BM_SqliteCommitOneKeyUnbroken(benchmark::State& state) {
  Latency latency;
  RunSqliteCommits(state, {}, latency);
}
BENCHMARK(BM_SqliteCommitOneKeyUnbroken)
    ->UseManualTime()
    ->Iterations(100'000)
    ->Unit(benchmark::kMicrosecond);

void BM_SqliteCommitAndSyncOneKey(benchmark::State& state) {
  RunSqliteCommits(state, {0, {}, true}, sqliteSyncedLatency);
}
BENCHMARK(BM_SqliteCommitAndSyncOneKey)
    ->UseManualTime()
    ->Iterations(2'000)
    ->Unit(benchmark::kMicrosecond);

// The baseline: the whole key set serialised and written through a durable replace.
class RewriteFileStore {
 public:
  explicit RewriteFileStore(std::string path) : path_(std::move(path)) {}
  void SetInt(const std::string& key, int32_t value) { values_[key] = std::to_string(value); }
  void SetString(const std::string& key, const std::string& value) { values_[key] = value; }

  bool Commit() {
    buffer_.clear();
    for (const auto& [key, value] : values_) {
      buffer_ += key;
      buffer_ += '=';
      buffer_ += value;
      buffer_ += '\n';
    }
    const std::string temporary = path_ + ".tmp";
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    const bool written =
        write(fd, buffer_.data(), buffer_.size()) == static_cast<ssize_t>(buffer_.size());
    const bool synced = fsync(fd) == 0;
    close(fd);
    return written && synced && std::rename(temporary.c_str(), path_.c_str()) == 0;
  }

 private:
  std::string path_;
  std::map<std::string, std::string> values_;
  std::string buffer_;
};

void BM_RewriteFileCommitOneKey(benchmark::State& state) {
  BenchDir dir;
  RewriteFileStore store(dir.File("prefs.txt"));
  for (int i = 0; i < kIntKeys; ++i) store.SetInt(IntKey(i), i);
  for (int i = 0; i < kTextKeys; ++i) store.SetString(TextKey(i), TextValue(i));
  store.Commit();

  std::vector<double> samples;
  samples.reserve(static_cast<size_t>(state.max_iterations));
  int32_t counter = 0;
  for (auto _ : state) {
    ++counter;
    store.SetInt(IntKey(counter % kIntKeys), counter);
    const auto start = std::chrono::steady_clock::now();
    const bool committed = store.Commit();
    const double micros = MicrosecondsSince(start);
    if (!committed) state.SkipWithError("commit failed");
    state.SetIterationTime(micros / 1e6);
    samples.push_back(micros);
  }
  const Latency latency = Percentiles(std::move(samples));
  Report(state, latency);
  // Meaningful when the SQLite benchmarks ran first in the same run (registration order).
  if (sqliteLatency.median > 0) {
    state.counters["ratio_median"] = latency.median / sqliteLatency.median;
    state.counters["ratio_p99"] = latency.p99 / sqliteLatency.p99;
  }
  if (sqliteSyncedLatency.median > 0) {
    state.counters["ratio_synced_median"] = latency.median / sqliteSyncedLatency.median;
    state.counters["ratio_synced_p99"] = latency.p99 / sqliteSyncedLatency.p99;
  }
}
BENCHMARK(BM_RewriteFileCommitOneKey)
    ->UseManualTime()
    ->Iterations(2'000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quorvel
