// The desktop command as a player starts it: without a display it says how to play headless;
// a file it cannot use is named and left untouched, a damaged save is kept aside and its backup
// played on; closing (SIGTERM) ends the game cleanly.
// Windows open on SDL's offscreen video driver, so no display is needed.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/desktop/sqlite_pref_store.hpp"
#include "support/files_and_log.hpp"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// A running `quorvel` with a chosen environment, its stderr read through a pipe.
class Child {
 public:
  Child(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(fds[1], STDERR_FILENO);
      close(fds[0]);
      close(fds[1]);
      std::vector<char*> argv{const_cast<char*>(QUORVEL_BINARY)};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      std::vector<char*> envp;
      for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
      envp.push_back(nullptr);
      execve(QUORVEL_BINARY, argv.data(), envp.data());
      _exit(127);
    }
    close(fds[1]);
    err_ = fds[0];
  }
  ~Child() {
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      Wait();
    }
    if (err_ >= 0) close(err_);
  }

  // Reads stderr until `text` appears or the deadline passes.
  bool WaitForOutput(const std::string& text, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (err.find(text) == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0 || !ReadSome(static_cast<int>(left.count()))) return false;
    }
    return true;
  }

  // Exit code (-1 when killed by a signal); the rest of stderr is read first.
  int Wait() {
    while (ReadSome(30'000)) {
    }
    int status = 0;
    waitpid(pid_, &status, 0);
    reaped_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  pid_t pid() const { return pid_; }
  std::string err;

 private:
  bool ReadSome(int timeoutMs) {
    pollfd p{err_, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) return false;
    char buffer[4096];
    const ssize_t n = read(err_, buffer, sizeof buffer);
    if (n <= 0) return false;
    err.append(buffer, static_cast<size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int err_ = -1;
  bool reaped_ = false;
};

// Offscreen window, silent audio, home and caches inside the test's folder.
std::vector<std::string> HeadlessEnv(const TempDir& dir) {
  return {"HOME=" + dir.Path().string(), "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
          "QUORVEL_TRACE_STARTUP=1"};
}

using test::ReadBytes;

TEST(DesktopAppTest, WithoutADisplaySaysHowToPlayHeadless) {
  TempDir dir;
  Child child({}, {"HOME=" + dir.Path().string()});
  EXPECT_EQ(child.Wait(), 2);
  EXPECT_EQ(child.err,
            "quorvel: no display found; play headless with `quorvel run SCRIPT` (see the "
            "README)\n");
  EXPECT_TRUE(fs::is_empty(dir.Path()));  // no save made
}

TEST(DesktopAppTest, BadArgumentsShowTheUsage) {
  TempDir dir;
  Child child({"--save"}, HeadlessEnv(dir));
  EXPECT_EQ(child.Wait(), 2);
  EXPECT_EQ(child.err,
            "quorvel: --save needs a file name\nusage: quorvel [--save FILE] [--settings FILE]\n");
}

TEST(DesktopAppTest, AFileThatIsNotASaveIsNamedAndLeftAsItIs) {
  TempDir dir;
  const fs::path save = dir.Path() / "save.db";
  const std::string damaged(4096, '\x5a');
  std::ofstream(save, std::ios::binary) << damaged;
  Child child({"--save", save.string()}, HeadlessEnv(dir));
  EXPECT_EQ(child.Wait(), 1);
  EXPECT_EQ(child.err.find("quorvel: " + save.string() + ": "), 0u) << child.err;
  EXPECT_EQ(std::count(child.err.begin(), child.err.end(), '\n'), 1) << child.err;
  EXPECT_EQ(ReadBytes(save), damaged);
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(dir.Path())) files.push_back(entry.path());
  EXPECT_EQ(files, std::vector<fs::path>{save});  // no journal, no replacement beside it
}

TEST(DesktopAppTest, ADamagedSaveIsKeptAsideAndTheLastGoodCopyPlayedOn) {
  TempDir dir;
  const std::string save = dir.File("save.db");
  {
    SqlitePrefStore::Options options;
    options.backupInterval = std::chrono::seconds(0);
    SaveOpenError error;
    auto store = SqlitePrefStore::Open(save, options, &error);
    ASSERT_NE(store, nullptr) << error.message;
    for (int i = 0; i < 300; ++i) store->SetInt("key" + std::to_string(i), i);
    ASSERT_TRUE(store->Commit());
    ASSERT_TRUE(store->Close());  // closing makes the backup
  }
  fs::resize_file(save, fs::file_size(save) / 2);
  const std::string damaged = ReadBytes(save);

  Child child({"--save", save}, HeadlessEnv(dir));
  ASSERT_TRUE(child.WaitForOutput("first frame presented", std::chrono::seconds(30))) << child.err;
  kill(child.pid(), SIGTERM);
  EXPECT_EQ(child.Wait(), 0) << child.err;
  const std::string line = "quorvel: " + save + ": ";
  ASSERT_EQ(child.err.find(line), 0u) << child.err;
  EXPECT_NE(child.err.find("; kept as " + save + ".damaged-1, the last good copy restored\n"),
            std::string::npos)
      << child.err;
  EXPECT_EQ(ReadBytes(save + ".damaged-1"), damaged);
  std::string error;
  auto store = SqlitePrefStore::Open(save, &error);
  ASSERT_NE(store, nullptr) << error;
  EXPECT_EQ(store->GetInt("key299", -1), 299);
}

TEST(DesktopAppTest, ASaveHeldByAnotherGameIsRefused) {
  TempDir dir;
  const std::string save = dir.File("save.db");
  std::string error;
  auto holder = SqlitePrefStore::Open(save, &error);
  ASSERT_NE(holder, nullptr) << error;
  holder->SetInt("kept", 7);
  ASSERT_TRUE(holder->Commit());

  Child child({"--save", save}, HeadlessEnv(dir));
  EXPECT_EQ(child.Wait(), 1);
  EXPECT_NE(child.err.find(save), std::string::npos) << child.err;
  EXPECT_NE(child.err.find("already running"), std::string::npos) << child.err;
  holder->SetInt("kept", 8);
  EXPECT_TRUE(holder->Commit());  // the first game goes on undisturbed
}

// Closing does not wait for the clock check's request: with a time server whose name takes five
// seconds to resolve, the window is gone, its save closed, at once.
TEST(DesktopAppTest, TerminationDoesNotWaitForASlowNameLookup) {
  TempDir dir;
  const std::string settings = dir.File("settings.json");
  std::ofstream(settings) << R"({"timeServerUrl": "https://slow-dns.quorvel.test/"})";
  std::vector<std::string> env = HeadlessEnv(dir);
  env.push_back(std::string("LD_PRELOAD=") + QUORVEL_SLOW_RESOLVER);
  Child child({"--save", dir.File("save.db"), "--settings", settings}, env);
  ASSERT_TRUE(child.WaitForOutput("first frame presented", std::chrono::seconds(30))) << child.err;
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the check's lookup under way
  const auto signalled = std::chrono::steady_clock::now();
  kill(child.pid(), SIGTERM);
  EXPECT_EQ(child.Wait(), 0) << child.err;
  EXPECT_LT(std::chrono::steady_clock::now() - signalled, std::chrono::seconds(1));
}

TEST(DesktopAppTest, TerminationEndsTheGameLikeClosingTheWindow) {
  TempDir dir;
  const std::string save = dir.File("play/save.db");
  Child child({"--save", save}, HeadlessEnv(dir));
  ASSERT_TRUE(child.WaitForOutput("first frame presented", std::chrono::seconds(30))) << child.err;
  kill(child.pid(), SIGTERM);
  EXPECT_EQ(child.Wait(), 0) << child.err;

  // The save was committed and let go: it opens again, with the first start written.
  std::string error;
  auto store = SqlitePrefStore::Open(save, &error);
  ASSERT_NE(store, nullptr) << error;
  EXPECT_FALSE(store->Entries().empty());
}

// A save written with other constants shows one line in the window, naming the settings file to
// restore, and is left as it was; the window closes on request with exit code 1.
TEST(DesktopAppTest, ASaveWrittenWithOtherSettingsIsShownOneLineAndLeftAlone) {
  TempDir dir;
  const std::string save = dir.File("save.db");
  const std::string settings = dir.File("settings.json");
  auto contents = [](const SqlitePrefStore& store) {
    std::vector<std::pair<std::string, PrefValue>> entries;
    for (const PrefEntry& entry : store.Entries()) entries.emplace_back(entry.key, entry.value);
    return entries;
  };
  std::vector<std::pair<std::string, PrefValue>> before;
  {
    std::string error;
    auto store = SqlitePrefStore::Open(save, &error);
    ASSERT_NE(store, nullptr) << error;
    store->SetString("quorvel.fingerprint", "0123456789abcdef");  // another build's constants
    store->SetInt("kept", 7);
    ASSERT_TRUE(store->Commit());
    before = contents(*store);
  }
  Child child({"--save", save, "--settings", settings}, HeadlessEnv(dir));
  ASSERT_TRUE(
      child.WaitForOutput("as it was when the save was written\n", std::chrono::seconds(30)))
      << child.err;
  EXPECT_NE(child.err.find("quorvel: " + save + ": written with other shadow constants"),
            std::string::npos)
      << child.err;
  EXPECT_NE(child.err.find("restore " + settings), std::string::npos) << child.err;
  kill(child.pid(), SIGTERM);
  EXPECT_EQ(child.Wait(), 1) << child.err;
  std::string error;
  auto store = SqlitePrefStore::Open(save, &error);
  ASSERT_NE(store, nullptr) << error;
  EXPECT_EQ(contents(*store), before);
}

}  // namespace
}  // namespace quorvel
