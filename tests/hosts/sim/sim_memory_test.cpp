// A run's memory does not grow with its seeds: the main process and each worker hold a few seeds
// at a time, whatever their count.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "hosts/sim/sim.hpp"
#include "support/files_and_log.hpp"

// AddressSanitizer keeps freed memory in quarantine, so memory grows with the work done there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
constexpr bool kAddressSanitizer = __has_feature(address_sanitizer);
#else
constexpr bool kAddressSanitizer = false;
#endif

namespace quorvel::testing {
namespace {

struct PeakKb {
  long main = 0;
  long worker = 0;
};

// The command run in a child of this process: the peak resident memory of that child (the
// run's main process) and of its largest worker, as the kernel counts them.
PeakKb PeakOfRun(std::vector<std::string> args) {
  int report[2];
  EXPECT_EQ(pipe(report), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    const int code = RunSimCommand(static_cast<int>(argv.size()), argv.data());
    rusage self{}, workers{};
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_CHILDREN, &workers);
    const PeakKb peak{code == 0 ? self.ru_maxrss : -1, workers.ru_maxrss};
    _exit(write(report[1], &peak, sizeof peak) == sizeof peak ? 0 : 1);
  }
  close(report[1]);
  PeakKb peak;
  EXPECT_EQ(read(report[0], &peak, sizeof peak), static_cast<ssize_t>(sizeof peak));
  close(report[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_EQ(status, 0);
  return peak;
}

// A player of one minute a day, so that a month of hourly rows costs little time: 12 seeds and
// 96 seeds of 30 days on three workers. A run that kept its seeds' rows until the end would
// hold about 11 MB more with 96 (115 KB a seed), more than this process takes. A worker's peak
// is that of its largest seed, so even the few seeds are several a worker.
TEST(SimMemory, PeakMemoryStaysWithTheSeedCount) {
  if (kAddressSanitizer) GTEST_SKIP() << "measured in the Release build";
  test::TempDir dir;
  test::WriteBytes(dir.File("minute.json"),
                   R"({"name":"minute","sessionsPerDay":1,"sessionMinutes":1,"absenceHours":0,)"
                   R"("firstSessionHour":8,"swingSpread":40,"watchesAds":true,"talentOrder":[8],)"
                   R"("buysShopBuff":false,"rerollsPerVisit":0,"rerollDiamondsKept":0,)"
                   R"("skipsTime":false})");
  auto run = [&](int32_t seeds) {
    return PeakOfRun({"--days", "30", "--seeds", std::to_string(seeds), "--jobs", "3", "--profile",
                      dir.File("minute.json"), "--out", dir.File("run-" + std::to_string(seeds))});
  };
  const PeakKb few = run(12);
  const PeakKb many = run(96);
  ASSERT_GT(few.main, 0);
  ASSERT_GT(few.worker, 0);
  EXPECT_LE(many.main, few.main * 11 / 10) << few.main << " KB with 12 seeds";
  EXPECT_LE(many.worker, few.worker * 11 / 10) << few.worker << " KB with 12 seeds";
  EXPECT_GT(test::ReadBytes(dir.File("run-96/progress.csv")).size(), 96u * 721 * 60)
      << "every hour of every seed was written";
}

}  // namespace
}  // namespace quorvel::testing
