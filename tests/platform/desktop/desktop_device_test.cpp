// Tests of the desktop device: default folders, folder deletion that spares the save, the home
// folder and the root and reports what it could not delete, and links handed to the opener program
// as a single argument and reaped once they end.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

#include <SDL.h>

#include "platform/desktop/desktop_device.hpp"
#include "support/files_and_log.hpp"

namespace quorvel {
namespace {

// Sets an environment variable for the scope, restoring the old value afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DesktopDeviceTest, DefaultFoldersFollowTheXdgVariables) {
  {
    ScopedEnv home("HOME", "/home/player");
    ScopedEnv data("XDG_DATA_HOME", nullptr);
    ScopedEnv cache("XDG_CACHE_HOME", nullptr);
    EXPECT_EQ(DefaultSavePath(), "/home/player/.local/share/quorvel/save.db");
    const DesktopPaths paths = DefaultDesktopPaths();
    EXPECT_EQ(paths.persistentData, "/home/player/.cache/quorvel/ads");
    EXPECT_EQ(paths.temporaryCache, "/home/player/.cache/quorvel/tmp");
    EXPECT_EQ(paths.savePath, DefaultSavePath());
  }
  {
    ScopedEnv data("XDG_DATA_HOME", "/data");
    ScopedEnv cache("XDG_CACHE_HOME", "relative/is/ignored");
    ScopedEnv home("HOME", "/h");
    EXPECT_EQ(DefaultSavePath(), "/data/quorvel/save.db");
    EXPECT_EQ(DefaultDesktopPaths().persistentData, "/h/.cache/quorvel/ads");
  }
}

void Touch(const std::filesystem::path& file) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << "x";
}

TEST(DesktopDeviceTest, DeletesOnlyItsOwnFoldersAndNeverTheSave) {
  test::TempDir dir;
  const auto root = dir.Path();
  Touch(root / "data/quorvel/save.db");
  Touch(root / "cache/ads/video/1.mp4");
  Touch(root / "cache/tmp/part");
  DesktopDevice device({(root / "cache/ads").string(), (root / "cache/tmp").string(),
                        (root / "data/quorvel/save.db").string()});
  EXPECT_TRUE(device.DeletePersistentDataFolder());
  EXPECT_FALSE(std::filesystem::exists(root / "cache/ads"));
  EXPECT_TRUE(std::filesystem::exists(root / "cache/tmp/part"));
  EXPECT_TRUE(device.DeleteTemporaryCacheFolder());
  EXPECT_FALSE(std::filesystem::exists(root / "cache/tmp"));
  {
    test::LogCapture log;
    EXPECT_TRUE(device.DeleteTemporaryCacheFolder());  // already gone: cleared, nothing to say
    EXPECT_TRUE(log.lines.empty());
  }
  EXPECT_TRUE(std::filesystem::exists(root / "data/quorvel/save.db"));

  // Folders that hold the save, directly, through "..", or through a link, are refused.
  std::filesystem::create_directory_symlink(root / "data", root / "linkToData");
  for (const std::string& folder :
       {(root / "data").string(), (root / "cache/../data/quorvel/").string(),
        (root / "linkToData").string()}) {
    DesktopDevice careless({folder, "", (root / "data/quorvel/save.db").string()});
    test::LogCapture log;
    EXPECT_FALSE(careless.DeletePersistentDataFolder()) << folder;
    EXPECT_TRUE(careless.DeleteTemporaryCacheFolder());  // none: nothing to do
    EXPECT_EQ(log.lines.size(), 1u) << folder;
    EXPECT_TRUE(std::filesystem::exists(root / "data/quorvel/save.db")) << folder;
  }
}

TEST(DesktopDeviceTest, NeverDeletesTheRootOrAFolderHoldingTheHomeFolder) {
  test::TempDir dir;
  const auto root = dir.Path();
  Touch(root / "users/player/notes.txt");
  ScopedEnv home("HOME", (root / "users/player").c_str());
  for (const std::string& folder :
       {std::string("/"), std::string("/.."), (root / "users/player").string(),
        (root / "users/player/").string(), (root / "users").string(),
        (root / "users/player/../player").string()}) {
    DesktopDevice careless({folder, "", ""});
    test::LogCapture log;
    EXPECT_FALSE(careless.DeletePersistentDataFolder()) << folder;
    EXPECT_EQ(log.lines.size(), 1u) << folder;
    EXPECT_TRUE(std::filesystem::exists(root / "users/player/notes.txt")) << folder;
  }
  // A folder inside the home folder is the device's own to clear.
  Touch(root / "users/player/.cache/quorvel/ads/1.mp4");
  DesktopDevice device({(root / "users/player/.cache/quorvel/ads").string(), "", ""});
  EXPECT_TRUE(device.DeletePersistentDataFolder());
  EXPECT_FALSE(std::filesystem::exists(root / "users/player/.cache/quorvel/ads"));
  EXPECT_TRUE(std::filesystem::exists(root / "users/player/notes.txt"));
}

TEST(DesktopDeviceTest, AFolderThatCannotBeDeletedIsReported) {
  // The kernel refuses to delete its own files, whoever asks.
  const char* undeletable = "/proc/version";
  if (!std::filesystem::exists(undeletable)) GTEST_SKIP() << "no " << undeletable;
  DesktopDevice device({undeletable, "", ""});
  test::LogCapture log;
  EXPECT_FALSE(device.DeletePersistentDataFolder());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("cannot delete /proc/version"), std::string::npos) << log.lines[0];
}

TEST(DesktopDeviceTest, OpensOnlyWebLinksAsASingleArgument) {
  test::TempDir dir;
  const std::string record = dir.File("opened.txt");
  const std::string opener = dir.File("opener.sh");
  std::ofstream(opener) << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '" << record << "'\n";
  chmod(opener.c_str(), 0755);

  DesktopDevice device({}, opener);
  test::LogCapture log;
  for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "https://",
                              "https://a.example/x y", "ftp://a.example", "-https://a.example"}) {
    device.OpenUrl(refused);
  }
  EXPECT_EQ(log.lines.size(), 6u);
  const std::string tricky = "HTTPS://qm.example/q?a=1&b=$(touch${IFS}pwned);x`id`";
  device.OpenUrl(tricky);

  std::string line;
  for (int i = 0; i < 500 && line.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(record);
    std::getline(in, line);
  }
  EXPECT_EQ(line, "1|" + tricky);
  EXPECT_FALSE(std::filesystem::exists("pwned"));
}

// The state letter of process `pid` in /proc ('Z' for a zombie), or 0 once it is gone.
char ProcessState(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), {});
  const size_t close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() ? stat[close + 2] : 0;
}

// An opener that has finished is reaped without waiting for the next link or the game's end,
// and a child the device did not start is left for its parent to wait for.
TEST(DesktopDeviceTest, ALinkOpenerIsReapedWhenItEndsAndNoOtherChild) {
  test::TempDir dir;
  const std::string record = dir.File("opener.pid");
  const std::string opener = dir.File("opener.sh");
  std::ofstream(opener) << "#!/bin/sh\necho $$ > '" << record << ".part' && mv '" << record
                        << ".part' '" << record << "'\n";
  chmod(opener.c_str(), 0755);
  const pid_t ours = fork();
  ASSERT_GE(ours, 0);
  if (ours == 0) _exit(7);

  DesktopDevice device({}, opener);
  device.OpenUrl("https://quorvel.example/");
  pid_t pid = 0;
  for (int i = 0; i < 500 && pid == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream(record) >> pid;
  }
  ASSERT_GT(pid, 0) << "the opener never ran";
  char state = ProcessState(pid);
  for (int i = 0; i < 500 && state != 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    state = ProcessState(pid);
  }
  EXPECT_EQ(state, 0) << "the opener " << pid << " is still there, in state " << state;

  int status = 0;
  ASSERT_EQ(waitpid(ours, &status, 0), ours);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7);
}

// The clipboard is SDL's: refused while no window's video is up, and with it a save code (or any
// text, Chinese included) goes round whole.
TEST(DesktopDeviceTest, TheClipboardCarriesATextRoundOnceTheVideoIsUp) {
  DesktopDevice device({});
  std::optional<std::string> read = "unset";
  auto reader = [&read](std::optional<std::string> text) { read = std::move(text); };
  EXPECT_FALSE(device.SetClipboardText("QV1.x~"));
  device.ReadClipboardText(reader);
  EXPECT_EQ(read, std::nullopt);

  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  const std::string text = "QV1.AAECAw-_.0123abcd~ 存档码";
  EXPECT_TRUE(device.SetClipboardText(text));
  device.ReadClipboardText(reader);
  EXPECT_EQ(read, text);
  EXPECT_TRUE(device.SetClipboardText(""));
  device.ReadClipboardText(reader);
  EXPECT_EQ(read, std::nullopt);  // an empty clipboard holds no text
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(DesktopDeviceTest, RemembersTheWakeFlag) {
  DesktopDevice device({});
  EXPECT_FALSE(device.ScreenKeptOn());
  device.KeepScreenOn(true);
  EXPECT_TRUE(device.ScreenKeptOn());
}

}  // namespace
}  // namespace quorvel
