// The headless runner as a user drives it: scripts in tests/scenarios replay to their recorded
// output, and broken scripts fail with the line and the reason.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct RunResult {
  int exitCode;
  std::string out;
  std::string err;
};

// Runs `PROGRAM run ARGS SCRIPT` (the desktop program by default) and collects its output.
RunResult RunQuorvel(const std::string& args, const fs::path& script,
                     const std::string& program = QUORVEL_BINARY) {
  const fs::path errFile =
      fs::temp_directory_path() / ("quorvel_runner_err_" + std::to_string(getpid()));
  const std::string command =
      program + " run " + args + " '" + script.string() + "' 2>'" + errFile.string() + "'";
  RunResult result{-1, "", ""};
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  std::array<char, 4096> buffer;
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    result.out.append(buffer.data(), n);
  const int status = pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream err(errFile);
  result.err.assign(std::istreambuf_iterator<char>(err), {});
  fs::remove(errFile);
  return result;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Both programs replay them: the desktop one and the runner built without desktop libraries.
TEST(RunnerTest, ScenariosReplayToTheirRecordedOutput) {
  const fs::path dir = fs::path(QUORVEL_SOURCE_DIR) / "tests" / "scenarios";
  int scenarios = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() != ".run") continue;
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream script(entry.path());
    std::string firstLine;
    std::getline(script, firstLine);
    const std::string prefix = "# args: ";
    const std::string args = firstLine.rfind(prefix, 0) == 0 ? firstLine.substr(prefix.size()) : "";
    const std::string expected = ReadFile(fs::path(entry.path()).replace_extension(".out"));
    for (const char* program : {QUORVEL_BINARY, QUORVEL_HEADLESS_BINARY}) {
      SCOPED_TRACE(program);
      const RunResult result = RunQuorvel(args, entry.path(), program);
      EXPECT_EQ(result.exitCode, 0) << result.err;
      EXPECT_EQ(result.out, expected);
    }
    ++scenarios;
  }
  EXPECT_GT(scenarios, 0) << "no scenario found in " << dir;
}

TEST(RunnerTest, BrokenScriptsNameTheLineAndTheReason) {
  struct Case {
    std::string script;
    const char* error;
  };
  const Case cases[] = {
      {"# a comment\n\nfly away\n", "line 3: unknown command 'fly'\n"},
      {"wait\n", "line 1: usage: wait SECONDS\n"},
      {"wait soon\n", "line 1: 'soon' is not a number of seconds\n"},
      {"tap NoSuchButton\n", "line 1: no active node matches NoSuchButton\n"},
      {"set nowStage 4\nrestart\ntap redDot\n", "line 3: redDot matches 2 nodes"},
      {"tap mainShopBtnText\n", "line 1: mainShopBtnText is not an active button\n"},
      {"expect stageText 第2关\n", "line 1: expected \"第2关\", stageText shows \"第1关\"\n"},
      {"set coinNum lots\n", "line 1: 'lots' is not a whole number\n"},
      {"set axeLevel[12] 5\n", "line 1: axeLevel has entries [0] to [11]\n"},
      {"set axeLevel[4294967299] 5\n", "line 1: axeLevel has entries [0] to [11]\n"},
      {"set nowhere 5\n", "line 1: no saved field named nowhere\n"},
      {"tamper nowStage 1.5\n", "line 1: '1.5' is not a whole number\n"},
      {"net maybe\n", "line 1: net takes on or off\n"},
      {"state extra\n", "line 1: state has no field extra\n"},
      {"nodes a b\n", "line 1: usage: nodes [PATH]\n"},
      {"shot frame.bmp\n", "line 1: shot writes a .png file, not frame.bmp\n"},
      {"wait 2\ntap ClickToShowAutoAddCoinView\ntap ClickToShowFightView\n",
       "line 3: ClickToShowFightView is covered by Main/autoAddCoinViewArea/AutoAddCoin\n"},
      // Values the game itself never stores.
      {"set shopBuffBuyTimes -1\n",
       "line 1: the game never stores -1 in shopBuffBuyTimes (at least 0)\n"},
      {"set nowStage 0\n", "line 1: the game never stores 0 in nowStage (at least 1)\n"},
      {"set axeLevel[2] 2000000001\n",
       "line 1: the game never stores 2000000001 in axeLevel (at most 2000000000)\n"},
      // Values outside what the commands can do.
      {"wait 1e300\n", "line 1: at most a week (604800 seconds) of frames runs at once\n"},
      {"wait 1e17\n", "line 1: at most a week"},
      {"frames 9223372036854775807\n", "line 1: at most a week"},
      {"wait 0.5\nframes 36288001\n", "line 2: at most a week"},
      {"sleep 1e17\n", "line 1: the clock would pass 2038-01-19 03:14:07 UTC"},
      {"sleep 348851647\nwait 1\n", "line 2: the clock would pass 2038-01-19"},
      {"webtime 99999999999\n", "line 1: webtime takes UTC seconds (0 to 2147483647)"},
      {"webtime -1\n", "line 1: webtime takes UTC seconds"},
      {"state\n" + std::string(1 << 20, '#') + "x\n", "line 2: the line is longer than 1 MB\n"},
      // The ad service's behaviour and its videos' length.
      {"ads\n", "line 1: usage: ads ready|none|fail|skip|video SECONDS\n"},
      {"ads maybe\n", "line 1: ads takes ready, none, fail, skip or video SECONDS\n"},
      {"ads ready now\n", "line 1: usage: ads ready|none|fail|skip\n"},
      {"ads video\n", "line 1: usage: ads video SECONDS\n"},
      {"ads video 5 more\n", "line 1: usage: ads ready|none|fail|skip|video SECONDS\n"},
      {"ads video soon\n", "line 1: 'soon' is not a number of seconds\n"},
      {"ads video 1e400\n", "line 1: '1e400' is not a number of seconds\n"},
      {"ads video -1\n", "line 1: a video plays from 0 to 600 seconds, not -1\n"},
      {"ads video 600.5\n", "line 1: a video plays from 0 to 600 seconds, not 600.5\n"},
      // The bot's swing needs a fight waiting for it.
      {"swing\n", "line 1: no fight waits for a swing\n"},
      {"swing twice\n", "line 1: usage: swing [all]\n"},
      // A certification answer is a 32-bit code.
      {"cert\n", "line 1: usage: cert CODE [MESSAGE]\n"},
      {"cert pass\n", "line 1: cert takes a 32-bit result code"},
      {"cert 2147483648\n", "line 1: cert takes a 32-bit result code"},
      {"cert 5e2\n", "line 1: cert takes a 32-bit result code"},
      // Numbers are plain decimal: no hex, no infinities, no sign that says nothing.
      {"wait 0x10\n", "line 1: '0x10' is not a number of seconds\n"},
      {"wait +1\n", "line 1: '+1' is not a number of seconds\n"},
      {"wait inf\n", "line 1: 'inf' is not a number of seconds\n"},
      {"sleep 0x1p4\n", "line 1: '0x1p4' is not a number of seconds\n"},
      {"sleep nan\n", "line 1: 'nan' is not a number of seconds\n"},
      {"ads video 0x5\n", "line 1: '0x5' is not a number of seconds\n"},
      {"ads video +5\n", "line 1: '+5' is not a number of seconds\n"},
      {"frames 0x10\n", "line 1: frames takes a count\n"},
      {"webtime 0x7fffffff\n", "line 1: webtime takes UTC seconds"},
      {"set axeLevel[0x1] 5\n", "line 1: a list entry is written name[index]\n"},
      {"set coinNum +5\n", "line 1: '+5' is not a whole number\n"},
  };
  const fs::path script =
      fs::temp_directory_path() / ("quorvel_runner_script_" + std::to_string(getpid()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    std::ofstream(script) << c.script;
    const RunResult result = RunQuorvel("--utc 1798632000", script);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err.rfind(c.error, 0), 0u) << result.err;
  }
  fs::remove(script);
}

// The options' numbers are plain decimal too; anything else is a usage error.
TEST(RunnerTest, OptionsTakePlainDecimalNumbers) {
  const fs::path script =
      fs::temp_directory_path() / ("quorvel_runner_options_" + std::to_string(getpid()));
  std::ofstream(script) << "state coinNum\n";
  for (const char* args : {"--utc 0x10", "--tz +60", "--seed 1e3", "--fps ' 60'", "--fps inf"}) {
    SCOPED_TRACE(args);
    const RunResult result = RunQuorvel(args, script);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("takes a whole number from"), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
  }
  const RunResult plain = RunQuorvel("--utc 16 --tz -60 --seed 1000 --fps 60", script);
  EXPECT_EQ(plain.exitCode, 0) << plain.err;
  fs::remove(script);
}

// Every form of `ads` runs, and `state` carries the ad cool-down, the pending ad's type by name
// and the ad service's counts.
TEST(RunnerTest, AdsCommandsAndTheAdFieldsOfState) {
  const fs::path script =
      fs::temp_directory_path() / ("quorvel_runner_ads_" + std::to_string(getpid()));
  std::ofstream(script) << "ads none\nads fail\nads skip\nads ready\nads video 0\n"
                           "ads video 600\nads\tvideo  2.5 \nwait 1\nstate\n";
  const RunResult result = RunQuorvel("--utc 1798632000", script);
  fs::remove(script);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const nlohmann::json state = nlohmann::json::parse(result.out);
  ASSERT_TRUE(state["adsCDTimeLeft"].is_number_integer()) << result.out;
  EXPECT_GE(state["adsCDTimeLeft"].get<int>(), 0);
  EXPECT_LE(state["adsCDTimeLeft"].get<int>(), 30);
  EXPECT_EQ(state["pendingAdsType"], "Empty");
  ASSERT_TRUE(state["adLoads"].is_number_integer()) << result.out;
  EXPECT_GE(state["adLoads"].get<int>(), 0);
  EXPECT_EQ(state["adShows"], 0);  // nothing was asked for
}

// `state` names the pending ad's type: an ad type added to the game without a name in the runner
// stops the runner's build instead of printing as a number. Shown by compiling the runner, as the
// build does, against the game's header with one ad type more.
TEST(RunnerTest, AnAdTypeWithoutANameStopsTheBuild) {
  const fs::path source = fs::path(QUORVEL_SOURCE_DIR) / "src" / "hosts" / "run" / "runner.cpp";
  std::ifstream records(fs::path(QUORVEL_BUILD_DIR) / "compile_commands.json");
  if (!records) GTEST_SKIP() << "this build records no compile commands";
  std::string command, directory;
  for (const nlohmann::json& entry : nlohmann::json::parse(records)) {
    if (entry.contains("command") && fs::path(entry["file"].get<std::string>()) == source) {
      command = entry["command"];
      directory = entry["directory"];
    }
  }
  const size_t output = command.find(" -o ");
  const size_t compile = command.find(" -c ", output);
  ASSERT_TRUE(output != std::string::npos && compile != std::string::npos) << command;

  // The ads' header with one ad type more, found ahead of src/ for its include.
  const fs::path shadow =
      fs::temp_directory_path() / ("quorvel_runner_ad_type_" + std::to_string(getpid()));
  const fs::path adsHeader = fs::path("economy") / "ads_control.hpp";
  std::string header = ReadFile(fs::path(QUORVEL_SOURCE_DIR) / "src" / adsHeader);
  const std::string opening = "enum class TouchAdsType : int32_t {";
  const size_t at = header.find(opening);
  ASSERT_NE(at, std::string::npos) << "no " << opening << " in " << adsHeader;
  header.insert(at + opening.size(), "\n  PlantedAdType = 1000,");
  fs::create_directories(shadow / adsHeader.parent_path());
  std::ofstream(shadow / adsHeader) << header;

  const size_t compiler = command.find(' ');
  const std::string check = "cd '" + directory + "' && " + command.substr(0, compiler) + " -I'" +
                            shadow.string() + "'" + command.substr(compiler, output - compiler) +
                            " -fsyntax-only" + command.substr(compile + 3) + " 2>&1";
  std::string diagnostics;
  int status = 0;
  FILE* pipe = popen(check.c_str(), "r");
  if (pipe != nullptr) {
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
      diagnostics.append(buffer.data(), n);
    status = pclose(pipe);
  }
  fs::remove_all(shadow);
  ASSERT_NE(pipe, nullptr) << check;
  EXPECT_NE(status, 0) << "the runner built with an ad type it has no name for";
  // GCC and clang alike: "enumeration value 'PlantedAdType' not handled in switch", with the
  // quotes of the locale.
  const size_t named = diagnostics.find("PlantedAdType");
  EXPECT_NE(named, std::string::npos) << diagnostics;
  EXPECT_NE(diagnostics.find(" not handled in switch", named), std::string::npos) << diagnostics;
}

// `state FIELD...` prints only the fields named, in that order; the shadow copies sit under
// `shadows`; floats print as the shortest text that reads back to them; a fight gives what a
// swing at its enemy measures. `nodes` lists the tree with kinds, input and rectangles.
TEST(RunnerTest, StateFieldsShadowsFloatsAndTheNodeTree) {
  const fs::path script =
      fs::temp_directory_path() / ("quorvel_runner_fields_" + std::to_string(getpid()));
  std::ofstream(script) << "state\nnodes Main/ClickToShowFightView\ntap ClickToShowFightView\n"
                           "wait 0.5\nstate fight coinNum\n";
  const RunResult result = RunQuorvel("--utc 1798632000", script);
  fs::remove(script);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  std::istringstream lines(result.out);
  std::string line;
  std::getline(lines, line);
  const nlohmann::ordered_json all = nlohmann::ordered_json::parse(line);
  EXPECT_TRUE(all["shadows"].contains("coinCheatNumCheck")) << line;
  EXPECT_FALSE(all.contains("coinCheatNumCheck"));
  EXPECT_TRUE(all.contains("coinNum"));

  std::getline(lines, line);
  EXPECT_TRUE(line.starts_with("Main/ClickToShowFightView button input ")) << line;
  int left = 0, top = 0, width = 0, height = 0;
  EXPECT_EQ(std::sscanf(line.c_str(), "%*s %*s %*s %d %d %d %d", &left, &top, &width, &height), 4);
  EXPECT_GT(width, 0);
  EXPECT_GT(height, 0);
  EXPECT_GT(top, 640) << "the fight button sits in the frame's lower half";
  std::getline(lines, line);
  EXPECT_TRUE(line.starts_with("Main/ClickToShowFightView/mainFightBtnText label - ")) << line;

  std::getline(lines, line);
  const nlohmann::ordered_json some = nlohmann::ordered_json::parse(line);
  ASSERT_EQ(some.size(), 2u) << line;
  EXPECT_EQ(some.begin().key(), "fight");
  const nlohmann::ordered_json& fight = some["fight"];
  ASSERT_TRUE(fight["hitZone"].is_array()) << line;
  EXPECT_LT(fight["hitZone"][0].get<double>(), fight["hitZone"][1].get<double>());
  EXPECT_GT(fight["blade"].get<double>(), 0.0);
  EXPECT_EQ(fight["reachPerSecond"], 200.0);
  // The enemy's place is a float: printed in at most nine digits, exactly as held.
  const size_t at = line.find("\"enemyX\":") + 9;
  const std::string digits = line.substr(at, line.find(',', at) - at);
  EXPECT_LE(digits.size(), 11u) << digits;
  EXPECT_EQ(std::strtof(digits.c_str(), nullptr), fight["enemyX"].get<float>());
}

// In a store build, `cert` answers the certification in the player's place, queued; without an
// answer the panel asks and a script taps it. The service's message reaches the log.
TEST(RunnerTest, CertAnswersTheCertificationQueued) {
  const fs::path dir =
      fs::temp_directory_path() / ("quorvel_runner_cert_" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "settings.json") << R"({"needCertification": true})";
  std::ofstream(dir / "script") << "cert 1030 outside the minors' hours\nframes 1\nstate\n"
                                   "tap FirstStart/panel/ClickOKBtn\nrestart\nstate\n"
                                   "tap Certification/panel/ClickCertAdultBtn\nframes 1\nstate\n";
  const RunResult result = RunQuorvel(
      "--utc 1798632000 --settings '" + (dir / "settings.json").string() + "'", dir / "script");
  fs::remove_all(dir);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  std::istringstream lines(result.out);
  std::string line;
  std::vector<nlohmann::json> states;
  while (std::getline(lines, line)) states.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(states.size(), 3u) << result.out;
  EXPECT_EQ(states[0]["isAgeOver18"], -1);
  EXPECT_EQ(states[0]["views"], nlohmann::json::array({"FirstStart"}));
  EXPECT_FALSE(states[0]["certAsking"]);
  EXPECT_EQ(states[1]["isAgeOver18"], -1);
  EXPECT_TRUE(states[1]["certAsking"]) << "refused: asked again, and nothing is queued";
  EXPECT_EQ(states[2]["isAgeOver18"], 1);
  EXPECT_FALSE(states[2]["certAsking"]);
  EXPECT_NE(result.err.find("code: 1030 error Message: outside the minors' hours"),
            std::string::npos)
      << result.err;
}

// `state` lists the links opened since the last `state`.
TEST(RunnerTest, StateListsTheLinksOpened) {
  const fs::path script =
      fs::temp_directory_path() / ("quorvel_runner_links_" + std::to_string(getpid()));
  std::ofstream(script) << "set infoTrueAdsTimesAfterV240 5\nrestart\ntap ClickMoreGameBtn\n"
                           "tap MoreGameIcon3/content/ClickGameIconBtn\n"
                           "tap ClickLookTargetURLBtn\ntap ClickLookTargetURLBtn\nstate\nstate\n";
  const RunResult result = RunQuorvel("--utc 1798632000", script);
  fs::remove(script);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  std::istringstream lines(result.out);
  std::string first, second;
  std::getline(lines, first);
  std::getline(lines, second);
  const std::string link = "https://quorvel.example/catalogue/3/android";
  EXPECT_EQ(nlohmann::json::parse(first)["opened"], nlohmann::json::array({link, link}));
  EXPECT_EQ(nlohmann::json::parse(second)["opened"], nlohmann::json::array());
}

// A saved text that is not UTF-8 (an outside edit) still prints: its stray bytes as \xHH.
TEST(RunnerTest, DamagedTextPrintsInStateAndStore) {
  const fs::path script =
      fs::temp_directory_path() / ("quorvel_runner_utf8_" + std::to_string(getpid()));
  // A stray byte, a lead byte without its continuation, then a whole character.
  std::ofstream(script) << "tamper userId 12\xff\xc3(\xe4\xb8\xad"
                           "34\nrestart\nstate\nstore\n";
  const RunResult result = RunQuorvel("--utc 1798632000", script);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  const std::string shown = R"("12\\xFF\\xC3(中34")";
  EXPECT_NE(result.out.find("\"userId\":" + shown + ","), std::string::npos) << result.out;
  EXPECT_NE(result.out.find(":" + shown + ","), result.out.rfind(":" + shown + ","))
      << "the store shows it too";
  fs::remove(script);
}

// A reason quotes the script as it was written, but as one readable line of bounded length.
TEST(RunnerTest, ReasonsAreOneReadableLine) {
  const fs::path script =
      fs::temp_directory_path() / ("quorvel_runner_reason_" + std::to_string(getpid()));
  std::ofstream(script) << "fly\xff\x1b[2J\n";
  EXPECT_EQ(RunQuorvel("--utc 1798632000", script).err,
            "line 1: unknown command 'fly\\xFF\\x1B[2J'\n");
  std::ofstream(script) << "wait " << std::string(100'000, '9') << "x\n";
  const RunResult result = RunQuorvel("--utc 1798632000", script);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_TRUE(result.err.starts_with("line 1: '99999")) << result.err.substr(0, 100);
  EXPECT_TRUE(result.err.ends_with("... (100030 bytes)\n")) << result.err.substr(0, 100);
  EXPECT_LE(result.err.size(), 2100u);
  fs::remove(script);
}

// A damaged value the game reads at start is quoted in the log short and readable: a long
// one cut with its length, stray bytes and control characters escaped.
TEST(RunnerTest, DamagedSaveValuesAreQuotedShortAndReadableInTheLog) {
  struct Case {
    std::string value;
    std::string quoted;
  };
  const Case cases[] = {
      {std::string(500'000, '9'), "\"" + std::string(200, '9') + "\"... (500000 bytes)"},
      {"12\xff\x1b[2J\x07", "\"12\\xFF\\x1B[2J\\x07\""},
  };
  const fs::path script =
      fs::temp_directory_path() / ("quorvel_runner_damaged_" + std::to_string(getpid()));
  for (const Case& c : cases) {
    std::ofstream(script) << "tamper coinNum " << c.value << "\nrestart\n";
    const RunResult result = RunQuorvel("--utc 1798632000", script);
    EXPECT_EQ(result.exitCode, 0) << result.err.substr(0, 400);
    const std::string line =
        "save: 'coinNum' holds " + c.quoted + ", not a whole number; using 0\n";
    EXPECT_NE(result.err.find(line), std::string::npos) << result.err.substr(0, 400);
    EXPECT_LT(result.err.size(), 2000u);
    const bool readable = std::all_of(result.err.begin(), result.err.end(), [](char ch) {
      return ch == '\n' || (ch >= ' ' && ch < 0x7f);
    });
    EXPECT_TRUE(readable) << result.err.substr(0, 400);
  }
  fs::remove(script);
}

// A save that cannot be opened is reported with the store's reason, not as a crash.
TEST(RunnerTest, RefusedSaveNamesTheReason) {
  const fs::path dir =
      fs::temp_directory_path() / ("quorvel_runner_refused_" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "save.db") << "x";  // not this game's save: refused and left as it is
  const fs::path script = dir / "script";
  std::ofstream(script) << "state\n";
  const RunResult result = RunQuorvel("--save '" + (dir / "save.db").string() + "'", script);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err.rfind("quorvel run: cannot open the save " + (dir / "save.db").string(), 0),
            0u)
      << result.err;
  EXPECT_EQ(result.out, "");
  std::ifstream kept(dir / "save.db");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "x");
  fs::remove_all(dir);
}

TEST(RunnerTest, CommittedSaveCarriesOverToTheNextRun) {
  const fs::path dir =
      fs::temp_directory_path() / ("quorvel_runner_save_" + std::to_string(getpid()));
  fs::remove_all(dir);
  const fs::path script = dir / "script";
  fs::create_directories(dir);
  const std::string args = "--utc 1798632000 --save '" + (dir / "save.db").string() + "'";
  std::ofstream(script) << "set coinNum 123456\n";
  ASSERT_EQ(RunQuorvel(args, script).exitCode, 0);
  std::ofstream(script) << "text coinNumText\nrestart\ntext coinNumText\n";
  EXPECT_EQ(RunQuorvel(args, script).out, "123.46K\n123.46K\n");
  fs::remove_all(dir);
}

// A save made under one settings file and started under other constants (the file edited,
// broken, a folder in its place) is refused with one line naming the file, and keeps what it
// held; without a save, a broken file is a line and a fresh game on the built-in settings.
TEST(RunnerTest, ASaveWrittenWithOtherSettingsIsNeitherPlayedNorChanged) {
  const fs::path dir =
      fs::temp_directory_path() / ("quorvel_runner_settings_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "folder.json");
  const fs::path script = dir / "script";
  const fs::path save = dir / "save.db";
  std::ofstream(dir / "good.json") << R"({"shadowAdd": 1000})";
  std::ofstream(dir / "edited.json") << R"({"shadowAdd": 1001})";
  std::ofstream(dir / "broken.json") << R"({"shadowAdd": 1000,})";
  auto run = [&](const std::string& settings, const fs::path& savePath) {
    return RunQuorvel("--utc 1798632000 --save '" + savePath.string() + "' --settings '" +
                          (dir / settings).string() + "'",
                      script);
  };
  std::ofstream(script) << "set coinNum 500\nrestart\n";
  ASSERT_EQ(run("good.json", save).exitCode, 0);
  std::ofstream(script) << "state coinNum cheatTimes views\n";
  for (const char* settings : {"edited.json", "broken.json", "folder.json"}) {
    SCOPED_TRACE(settings);
    const RunResult refused = run(settings, save);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.out, "");
    const std::string line = "quorvel run: " + save.string() +
                             ": written with other shadow constants or another key table than "
                             "the settings in force; not played and left as it is: restore " +
                             (dir / settings).string() + " as it was when the save was written\n";
    EXPECT_NE(refused.err.find(line), std::string::npos) << refused.err;
  }
  EXPECT_EQ(run("good.json", save).out, R"({"coinNum":500,"cheatTimes":0,"views":[]})"
                                        "\n");
  const RunResult fresh = run("folder.json", dir / "fresh.db");
  EXPECT_EQ(fresh.exitCode, 0) << fresh.err;
  EXPECT_EQ(fresh.out, R"({"coinNum":0,"cheatTimes":0,"views":[]})"
                       "\n");
  EXPECT_NE(fresh.err.find("is a folder; using the built-in settings"), std::string::npos);
  fs::remove_all(dir);
}

}  // namespace
