// A run whose workers cannot hand their seeds over (their spool folder taken away under them)
// still writes every seed, byte for byte: the main process plays what they did not deliver, and
// says so.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "hosts/sim/sim.hpp"
#include "hosts/sim/sim_output.hpp"
#include "support/files_and_log.hpp"

namespace quorvel::testing {
namespace {

int Sim(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  return RunSimCommand(static_cast<int>(argv.size()), argv.data());
}

TEST(SimSpool, SeedsNoWorkerDeliveredArePlayedByTheMainProcess) {
  test::TempDir dir;
  const std::vector<std::string> run = {"--days", "1", "--seeds", "6", "--jobs", "3"};
  std::vector<std::string> reference = run;
  reference.insert(reference.end(), {"--out", dir.File("reference")});
  {
    std::ostringstream shown;
    std::streambuf* const terminal = std::cout.rdbuf(shown.rdbuf());
    ASSERT_EQ(Sim(reference), 0);
    std::cout.rdbuf(terminal);
  }

  const std::string temp = dir.File("temp");
  std::filesystem::create_directory(temp);
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("TMPDIR", temp.c_str(), 1);
    dup2(open("/dev/null", O_WRONLY), STDOUT_FILENO);
    dup2(open(dir.File("stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDERR_FILENO);
    std::vector<std::string> args = run;
    args.insert(args.end(), {"--out", dir.File("stopped")});
    _exit(Sim(args));
  }
  // The spool folder, taken away as soon as it is there.
  bool taken = false;
  for (int i = 0; i < 20'000 && !taken; ++i) {
    for (const auto& entry : std::filesystem::directory_iterator(temp)) {
      std::error_code ec;
      while (std::filesystem::exists(entry.path(), ec))
        std::filesystem::remove_all(entry.path(), ec);
      taken = true;
    }
    if (!taken) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(taken) << "no spool folder appeared";
  EXPECT_EQ(status, 0);
  EXPECT_NE(test::ReadBytes(dir.File("stderr")).find("were not delivered by the workers"),
            std::string::npos)
      << test::ReadBytes(dir.File("stderr"));
  for (const char* name : kRunFiles) {
    EXPECT_EQ(test::ReadBytes(dir.File(std::string("stopped/") + name)),
              test::ReadBytes(dir.File(std::string("reference/") + name)))
        << name;
  }
}

}  // namespace
}  // namespace quorvel::testing
