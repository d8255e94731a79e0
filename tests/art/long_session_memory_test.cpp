// A long session's memory: the headless runner plays 50 fights across 20 stages (every scenery
// set, enemy looks at random) with every view of the main screen opened once, drawing a frame of
// each, and its peak resident size (VmHWM, read before it exits) stays within the
// goal and within the on-demand art's budget of the peak after one fight: the art a fight draws
// is let go again instead of piling up.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "engine/sprite.hpp"
#include "support/files_and_log.hpp"

namespace quorvel {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

constexpr int kStages[20] = {1,   7,   13,  26,  38,  51,  64,  77,  90,  103,
                             150, 222, 301, 377, 450, 555, 666, 777, 888, 999};

// The runner's script: the views once, then `fights` fights, each shown and left.
std::string Session(int fights, const std::string& shot, bool views) {
  std::string s = "set axeLevel[0] 20\nset coinNum 50000\nset diamondNum 500\nrestart\n";
  if (views) {
    for (const char* view : {"ClickToShowAxeView", "ClickToShowSkillView", "ClickToShowShopView",
                             "ClickToShowSettingView", "ClickToShowAutoAddCoinView"}) {
      s += std::string("tap ") + view + "\nwait 0.5\nshot " + shot + "\nrestart\n";
    }
  }
  for (int i = 0; i < fights; ++i) {
    s += "set nowStage " + std::to_string(kStages[i % 20]) + "\nrestart\n";
    s += "tap ClickToShowFightView\nwait 1.5\nshot " + shot + "\n";
    s += "tap ClickFightQuitBtn\ntap ClickQuitSureViewOkBtn\nwait 1\n";
  }
  return s;
}

// Runs the script in the runner, fed on its standard input; once a last `state` has answered,
// the runner's peak resident size (VmHWM) in bytes, read while it waits for more; 0 on failure.
int64_t PeakOf(const std::string& script) {
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) return 0;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    close(in[1]);
    close(out[0]);
    const char* args[] = {
        QUORVEL_HEADLESS_BINARY, "run", "--utc", "1798632000", "--seed", "3", "-", nullptr};
    execv(args[0], const_cast<char* const*>(args));
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  const std::string all = script + "state nowStage\n";
  bool written = write(in[1], all.data(), all.size()) == static_cast<ssize_t>(all.size());
  std::string answer;
  char buffer[4096];
  while (written && answer.find("{\"nowStage\"") == std::string::npos) {
    const ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n <= 0) break;
    answer.append(buffer, static_cast<size_t>(n));
  }
  int64_t peak = 0;
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) peak = std::stoll(line.substr(6)) * 1024;
  }
  close(in[1]);  // the end of the script: the runner exits
  close(out[0]);
  int code = 0;
  waitpid(pid, &code, 0);
  EXPECT_TRUE(WIFEXITED(code) && WEXITSTATUS(code) == 0) << "the session failed: " << answer;
  return answer.find("{\"nowStage\"") == std::string::npos ? 0 : peak;
}

TEST(LongSessionMemory, FiftyFightsAcrossTwentyStagesStayWithinTheBudget) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers' shadow memory and quarantine";
  test::TempDir dir;
  const std::string shot = dir.File("frame.png");
  const int64_t oneFight = PeakOf(Session(1, shot, false));
  const int64_t session = PeakOf(Session(50, shot, true));
  ASSERT_GT(oneFight, 0);
  constexpr double kMB = 1024.0 * 1024.0;
  EXPECT_LE(session, int64_t{32} << 20) << "peak " << session / kMB << " MB";
  // What the views and 49 more fights may add: the on-demand art's budget and 3 MB for the
  // views, the glyphs of their texts and the allocator's slack (the session's peak varies by
  // 1.5 MB from run to run, with the art drawn on two threads). Nothing let go adds 15 MB.
  EXPECT_LE(session - oneFight, int64_t(SpriteAtlas::kDefaultOnDemandBudget) + (int64_t{3} << 20))
      << "one fight " << oneFight / kMB << " MB, the session " << session / kMB << " MB";
}

}  // namespace
}  // namespace quorvel
