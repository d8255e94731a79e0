// The seam between the game and its hosts: the engine, the neutral services, the game, the shared
// host parts and the headless runner build without SQLite, libcurl or SDL2. Checked on the
// compiler's own record of the headers every object read and on the runner's link command. (The
// runner alone replays the scenarios as the desktop program does: tests/hosts/runner_test.cpp.)
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string Capture(const std::string& command, int* exitCode = nullptr) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  std::array<char, 4096> buffer;
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
  const int status = pclose(pipe);
  if (exitCode != nullptr) *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

// What no object of the game's side may read, and no library its runner links.
constexpr std::array<const char*, 3> kDesktopOnly = {"sqlite3", "curl", "SDL2"};
constexpr std::array<const char*, 5> kNeutralTargets = {
    "quorvel_engine", "quorvel_platform", "quorvel_game", "quorvel_host", "quorvel_headless"};

bool NamesDesktopLibrary(const std::string& text) {
  for (const char* name : kDesktopOnly) {
    if (text.find(name) != std::string::npos) return true;
  }
  return false;
}

class HostSeam : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(fs::path(QUORVEL_BUILD_DIR) / "build.ninja")) {
      GTEST_SKIP() << "the seam is read from Ninja's records; this build is not a Ninja build";
    }
  }
  static std::string Ninja(const std::string& tool) {
    return Capture("ninja -C '" QUORVEL_BUILD_DIR "' -t " + tool + " 2>&1");
  }
};

TEST_F(HostSeam, NeutralObjectsReadNoDesktopHeader) {
  // `ninja -t deps` lists each object, then the headers it read, indented.
  std::istringstream deps(Ninja("deps"));
  std::map<std::string, int> objects;  // per target
  std::vector<std::string> offending;
  std::string line, object;
  bool neutral = false;
  while (std::getline(deps, line)) {
    if (line.empty()) continue;
    if (line[0] != ' ') {
      object = line.substr(0, line.find(':'));
      neutral = false;
      for (const char* target : kNeutralTargets) {
        if (object.find(std::string("CMakeFiles/") + target + ".dir/") == 0) {
          neutral = true;
          ++objects[target];
        }
      }
    } else if (neutral && NamesDesktopLibrary(line)) {
      offending.push_back(object + " reads " + line.substr(line.find_first_not_of(' ')));
    }
  }
  for (const char* target : kNeutralTargets) EXPECT_GT(objects[target], 0) << target;
  EXPECT_TRUE(offending.empty()) << offending.front();
}

TEST_F(HostSeam, HeadlessRunnerLinksNoDesktopLibrary) {
  std::istringstream commands(Ninja("commands quorvel_headless"));
  std::string line, link;
  while (std::getline(commands, line)) {
    if (line.find("-o quorvel_headless") != std::string::npos) link = line;
  }
  ASSERT_FALSE(link.empty()) << "no link command for quorvel_headless";
  EXPECT_FALSE(NamesDesktopLibrary(link)) << link;
}

TEST_F(HostSeam, HeadlessRunnerRefusesAFileSave) {
  int exitCode = -1;
  const std::string err =
      Capture(std::string(QUORVEL_HEADLESS_BINARY) + " run --save /tmp/never.db - </dev/null 2>&1",
              &exitCode);
  EXPECT_EQ(exitCode, 1);
  EXPECT_NE(err.find("keeps its save in memory only"), std::string::npos) << err;
}

}  // namespace
