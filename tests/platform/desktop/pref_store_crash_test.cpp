// Kills a process that is committing to an SQLite save at random moments and checks, after each
// kill, that the file opens and holds every commit that had returned. The number of kills comes
// from QUORVEL_CRASH_ROUNDS (default 10; the long run uses 200).
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/desktop/sqlite_pref_store.hpp"
#include "platform/random.hpp"
#include "support/files_and_log.hpp"

namespace quorvel {
namespace {

constexpr int kFillerKeys = 100;

std::string FillerKey(int64_t counter) {
  return "filler" + std::to_string(counter % kFillerKeys);
}

int CrashRounds() {
  const char* text = std::getenv("QUORVEL_CRASH_ROUNDS");
  const int rounds = text != nullptr ? std::atoi(text) : 0;
  return rounds > 0 ? rounds : 10;
}

// The writer: each commit raises the counter, its mirror and its text together, plus one of the
// filler keys; after Commit returns, the counter goes down the pipe. Never returns.
[[noreturn]] void RunWriter(const std::string& path, int reportFd) {
  std::string error;
  auto store = SqlitePrefStore::Open(path, &error);
  if (store == nullptr) _exit(2);
  int32_t counter = store->GetInt("counter", 0);
  for (;;) {
    ++counter;
    store->SetInt("counter", counter);
    store->SetInt("mirror", counter);
    store->SetString("counterText", std::to_string(counter));
    store->SetInt(FillerKey(counter), counter);
    if (!store->Commit()) _exit(3);
    if (write(reportFd, &counter, sizeof(counter)) != sizeof(counter)) _exit(4);
  }
}

// Reads one report, waiting at most five seconds. False at end of stream or timeout.
bool ReadReport(int fd, int32_t* value, int timeoutMs) {
  pollfd descriptor{fd, POLLIN, 0};
  if (poll(&descriptor, 1, timeoutMs) <= 0) return false;
  return read(fd, value, sizeof(*value)) == sizeof(*value);
}

TEST(SqlitePrefStoreCrashTest, EveryReturnedCommitSurvivesAKill) {
  test::TempDir dir;
  const std::string path = dir.File("save.db");
  SeededRandom random(2024);
  const int rounds = CrashRounds();
  int32_t previousCounter = 0;

  for (int round = 0; round < rounds; ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      RunWriter(path, fds[1]);
    }
    close(fds[1]);

    int32_t lastReported = 0;
    ASSERT_TRUE(ReadReport(fds[0], &lastReported, 5000)) << "round " << round << ": no commit";
    std::this_thread::sleep_for(std::chrono::microseconds(random.Range(0, 30'000)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status))
        << "round " << round << ": writer exited with " << WEXITSTATUS(status);
    for (int32_t value = 0; ReadReport(fds[0], &value, 1000);) lastReported = value;
    close(fds[0]);

    std::string error;
    auto store = SqlitePrefStore::Open(path, &error);
    ASSERT_NE(store, nullptr) << "round " << round << ": " << error;
    const int32_t counter = store->GetInt("counter", -1);
    // The commit after the last report may have completed before the kill; none beyond it.
    EXPECT_GE(counter, lastReported) << "round " << round;
    EXPECT_LE(counter, lastReported + 1) << "round " << round;
    EXPECT_GT(counter, previousCounter) << "round " << round;
    EXPECT_EQ(store->GetInt("mirror", -1), counter) << "round " << round;
    EXPECT_EQ(store->GetString("counterText", ""), std::to_string(counter)) << "round " << round;
    for (int32_t i = 0; i < kFillerKeys; ++i) {
      // The filler key i holds the last counter value c <= counter with c % 100 == i.
      const int32_t expected = counter >= i ? counter - (counter - i) % kFillerKeys : -1;
      ASSERT_EQ(store->GetInt("filler" + std::to_string(i), -1), expected == 0 ? -1 : expected)
          << "round " << round << ", filler " << i;
    }
    previousCounter = counter;
  }
  RecordProperty("commitsSurvived", previousCounter);
}

}  // namespace
}  // namespace quorvel
