// The corpus of saves: every code in tests/saves, a save of some format this game has written,
// opens in today's game through the runner's import, with no detection of its own and the state
// recorded beside it. A change of the save format adds a code; none is ever changed.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "core/save_access.hpp"
#include "core/save_code.hpp"
#include "platform/memory_pref_store.hpp"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::string RunScript(const fs::path& script) {
  const std::string command =
      std::string(QUORVEL_HEADLESS_BINARY) + " run --utc 1798632000 '" + script.string() + "' 2>&1";
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  std::array<char, 4096> buffer;
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
  pclose(pipe);
  return out;
}

TEST(SaveCorpus, EveryCodeOpensAsRecordedWithNoDetectionOfItsOwn) {
  const fs::path dir = fs::path(QUORVEL_SOURCE_DIR) / "tests" / "saves";
  const Settings settings = Settings::Defaults();
  int codes = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() != ".code") continue;
    SCOPED_TRACE(entry.path().filename().string());
    const SaveCodeContents contents = ReadSaveCode(ReadFile(entry.path()), settings);
    ASSERT_EQ(contents.problem, SaveCodeProblem::None);
    MemoryPrefStore saved;
    ASSERT_TRUE(ReplaceSave(saved, settings, contents.entries));
    const int64_t savedCheatTimes =
        StoredNumber(saved, settings, *FindSaveRow("cheatTimes"), 0).value_or(-1);

    const fs::path script =
        fs::temp_directory_path() / ("quorvel_corpus_" + std::to_string(getpid()));
    std::ofstream(script) << "import " << entry.path().string()
                          << "\ntap SaveReplace/panel/ClickOkBtn\nframes 2\nstate\n";
    const std::string state = RunScript(script);
    fs::remove(script);
    EXPECT_EQ(state, ReadFile(fs::path(entry.path()).replace_extension(".state")));
    const nlohmann::json fields = nlohmann::json::parse(state, nullptr, false);
    ASSERT_FALSE(fields.is_discarded()) << state;
    EXPECT_EQ(fields["cheatTimes"], savedCheatTimes);
    ++codes;
  }
  EXPECT_GT(codes, 0) << "no code in " << dir;
}

}  // namespace
}  // namespace quorvel
