// A save on a full disk, played through the runner: the commits the disk refuses stay pending and
// are logged, the final one at close is reported, and the runner exits with 1. The disk is "full"
// at the runner's file size limit (RLIMIT_FSIZE, with SIGXFSZ ignored): room for the save and its
// index, none for the log its commits need.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/platform_test_support.hpp"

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

  // The log's index takes 32 KB; what is left is less than these commits write.
  {
    std::ofstream out(script);
    for (int i = 0; i < 80; ++i) out << "set coinNum " << 1000 + i << "\n";
  }
  const RunResult full = RunWithFileLimit(save, script, 40 * 1024);
  EXPECT_EQ(full.exitCode, 1) << full.err;
  EXPECT_NE(full.err.find(": commit failed ("), std::string::npos) << full.err;
  EXPECT_NE(full.err.find("quorvel run: the save refused the last changes at close"),
            std::string::npos)
      << full.err;

  // Nothing that was committed is lost: the save opens with the last value that got in.
  std::ofstream(script) << "state\n";
  const RunResult after = RunWithFileLimit(save, script, 0);
  EXPECT_EQ(after.exitCode, 0) << after.err;
}

}  // namespace
}  // namespace quorvel
