// The seam between the game and its hosts: the engine, the neutral services, the game, the shared
// host parts and the headless runner build without SQLite, libcurl or SDL2, and no object of src/
// reads a header of a floor above its own. Checked on the compiler's own record of the headers
// every object read and on the runner's link command. (The runner alone replays the scenarios as
// the desktop program does: tests/hosts/run/runner_test.cpp.)
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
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
constexpr std::array<const char*, 6> kNeutralTargets = {"quorvel_engine",       "quorvel_platform",
                                                        "quorvel_platform_web", "quorvel_game",
                                                        "quorvel_host",         "quorvel_headless"};

bool NamesDesktopLibrary(const std::string& text) {
  for (const char* name : kDesktopOnly) {
    if (text.find(name) != std::string::npos) return true;
  }
  return false;
}

// The include floors of src/, lowest first. An object reads headers of its own floor and those
// below; a row with `readsOnly` reads its own folder and those folders alone. A file belongs to the
// longest folder of the table that holds it (hosts/ with its subfolders).
struct Floor {
  std::string_view folder;
  int level;
  std::array<std::string_view, 3> readsOnly{};
};
constexpr Floor kFloors[] = {
    {"engine", 0},
    {"platform", 0},
    {"text", 0},
    // The platforms' own services, beside the neutral ones: nothing of the game.
    {"platform/desktop", 0, {"engine", "platform", "text"}},
    {"platform/web", 0, {"engine", "platform", "text"}},
    {"core", 1},
    // The art reads the game's facts (the axes' colours and blades) and nothing above them.
    {"art", 2},
    {"ui", 3},
    {"battle", 4},
    {"growth", 4},
    {"economy", 4},
    {"extras", 4},
    {"app", 5},
    {"hosts", 6},
};

// The row of a path under src/, or nullptr when no folder of the table holds it.
const Floor* FloorOf(std::string_view path) {
  const Floor* found = nullptr;
  for (const Floor& floor : kFloors) {
    const bool holds = path.size() > floor.folder.size() && path.starts_with(floor.folder) &&
                       path[floor.folder.size()] == '/';
    if (holds && (found == nullptr || floor.folder.size() > found->folder.size())) found = &floor;
  }
  return found;
}

bool MayRead(const Floor& reader, const Floor& header) {
  if (reader.readsOnly[0].empty()) return header.level <= reader.level;
  if (header.folder == reader.folder) return true;
  for (std::string_view folder : reader.readsOnly) {
    if (folder == header.folder) return true;
  }
  return false;
}

std::string Describe(const Floor& floor) {
  std::string text = std::string(floor.folder) + ", floor " + std::to_string(floor.level);
  for (size_t i = 0; i < floor.readsOnly.size() && !floor.readsOnly[i].empty(); ++i) {
    text += (i == 0 ? ", reads only " : " ") + std::string(floor.readsOnly[i]);
  }
  return text;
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

TEST_F(HostSeam, NoObjectReadsAHeaderOfAHigherFloor) {
  const fs::path build = QUORVEL_BUILD_DIR;
  const std::string src = (fs::path(QUORVEL_SOURCE_DIR) / "src").lexically_normal().string() + "/";
  std::istringstream deps(Ninja("deps"));
  std::map<std::string_view, int> objects;  // per floor folder
  std::string offending;
  std::string line, object;
  const Floor* reader = nullptr;
  while (std::getline(deps, line)) {
    if (line.empty()) continue;
    if (line[0] != ' ') {
      // CMakeFiles/<target>.dir/src/<folder>/<file>.cpp.o: #deps ...
      object = line.substr(0, line.find(':'));
      const size_t at = object.find(".dir/src/");
      reader = nullptr;
      if (object.starts_with("CMakeFiles/") && at != std::string::npos) {
        object = object.substr(at + 5, object.size() - at - 5 - 2);  // src/...cpp
        reader = FloorOf(std::string_view(object).substr(4));
        if (reader == nullptr) offending += "\n  " + object + " is in no floor";
        if (reader != nullptr) ++objects[reader->folder];
      }
      continue;
    }
    if (reader == nullptr) continue;
    const std::string header =
        (build / line.substr(line.find_first_not_of(' '))).lexically_normal().string();
    if (!header.starts_with(src)) continue;
    const std::string path = header.substr(src.size());
    const Floor* floor = FloorOf(path);
    if (floor == nullptr) {
      offending += "\n  " + object + " reads src/" + path + ", which is in no floor";
    } else if (!MayRead(*reader, *floor)) {
      offending += "\n  " + object + " (" + Describe(*reader) + ") reads src/" + path + " (" +
                   Describe(*floor) + ")";
    }
  }
  for (const Floor& floor : kFloors) {
    if (fs::is_directory(fs::path(QUORVEL_SOURCE_DIR) / "src" / floor.folder)) {
      EXPECT_GT(objects[floor.folder], 0) << "no object of src/" << floor.folder << " read";
    }
  }
  EXPECT_TRUE(offending.empty()) << "headers read from above the reader's floor:" << offending;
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
