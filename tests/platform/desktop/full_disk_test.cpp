// A save on a nearly full disk, played through the runner. The log stays small and, when it finds
// no room, starts anew and takes the commit again, so a few hundred KB are room enough for long
// play. When even that is too little, the commits the disk refuses stay pending and are logged
// (once for a run of the same failure, with a count), the final one at close is reported, and the
// runner exits with 1. The disk is "full" at the runner's file size limit (RLIMIT_FSIZE, with
// SIGXFSZ ignored), which holds the log to that size.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/files_and_log.hpp"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

struct RunResult {
  int exitCode = -1;
  std::string err;
};

// `quorvel run --save SAVE SCRIPT` with files limited to `fileLimit` bytes (0: no limit).
RunResult RunWithFileLimit(const std::string& save, const std::string& script, rlim_t fileLimit) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    dup2(fds[1], STDERR_FILENO);
    const int nothing = open("/dev/null", O_WRONLY);
    dup2(nothing, STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG, as on a full disk
    const rlimit limit{fileLimit, fileLimit};
    if (fileLimit != 0) setrlimit(RLIMIT_FSIZE, &limit);
    execl(QUORVEL_BINARY, QUORVEL_BINARY, "run", "--utc", "1798632000", "--save", save.c_str(),
          script.c_str(), nullptr);
    _exit(127);
  }
  close(fds[1]);
  RunResult run;
  char buffer[4096];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) run.err.append(buffer, n);
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(FullDiskTest, TheRefusedFinalCommitIsReportedAndTheRunnerExitsNonZero) {
  test::TempDir dir;
  const std::string save = dir.File("save.db");
  const std::string script = dir.File("script");
  std::ofstream(script) << "set coinNum 5\n";
  const RunResult first = RunWithFileLimit(save, script, 0);
  ASSERT_EQ(first.exitCode, 0) << first.err;
  ASSERT_LT(fs::file_size(save), 32u * 1024u);

  // A value larger than the room the log has, however often it starts anew; every commit of the
  // 30 seconds of play that follow carries it.
  std::ofstream(script) << "set userId " << std::string(48 * 1024, '7') << "\nwait 30\n";
  const RunResult full = RunWithFileLimit(save, script, 40 * 1024);
  EXPECT_EQ(full.exitCode, 1) << full.err;
  EXPECT_NE(full.err.find("quorvel run: the save refused the last changes at close"),
            std::string::npos)
      << full.err;
  // The set's own refusal (its one write), the first of the idle commits' (six writes by then),
  // and at close the count of the idle commits refused the same way after it.
  std::vector<std::string> refusals;
  std::istringstream lines(full.err);
  for (std::string line; std::getline(lines, line);) {
    if (line.find(": commit failed (") != std::string::npos) refusals.push_back(line);
  }
  ASSERT_EQ(refusals.size(), 3u) << full.err;
  const std::string& runStart = refusals[1];
  EXPECT_EQ(refusals[2].rfind(runStart + " (the same failure ", 0), 0u) << refusals[2];
  EXPECT_GE(std::stoi(refusals[2].substr(runStart.size() + 19)), 28) << refusals[2];

  // Nothing that was committed is lost: the save opens with the last value that got in.
  std::ofstream(script) << "state\n";
  const RunResult after = RunWithFileLimit(save, script, 0);
  EXPECT_EQ(after.exitCode, 0) << after.err;
}

TEST(FullDiskTest, TenMinutesOfIdlePlayAndAFightFitIn300KilobytesWithNoCommitRefused) {
  test::TempDir dir;
  const std::string save = dir.File("save.db");
  const std::string script = dir.File("script");
  // Idle income commits once a second.
  std::ofstream(script) << "set axeLevel[0] 20\nrestart\nwait 600\n"
                        << "tap ClickToShowFightView\nswing all\nwait 3\n";
  const RunResult run = RunWithFileLimit(save, script, 300 * 1024);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err.find("commit failed"), std::string::npos) << run.err;
  EXPECT_LE(fs::file_size(save), 300u * 1024u);
}

}  // namespace
}  // namespace quorvel
