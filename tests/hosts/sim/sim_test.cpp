// The balance simulation: profiles, the built-in ones and their refusals, the command's options,
// the hourly rows a run writes, what a player's skill and ads change, a pinned hash of one short
// run, and the summary drawn from the seeds' rows.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "growth/axe_facts.hpp"
#include "hosts/sim/profile.hpp"
#include "hosts/sim/sim.hpp"
#include "hosts/sim/sim_output.hpp"
#include "support/files_and_log.hpp"

namespace quorvel::testing {
namespace {

PlayerProfile Shipped(const std::string& name) {
  PlayerProfile profile;
  std::string error;
  EXPECT_TRUE(LoadProfile(std::string(QUORVEL_SOURCE_DIR) + "/sim/profiles/" + name + ".json",
                          profile, error))
      << error;
  return profile;
}

// progress.csv of a run without its stamp line.
std::string Csv(const PlayerProfile& profile, uint64_t firstSeed, int32_t seeds, int32_t days,
                int32_t jobs) {
  std::string csv = ProgressCsvHeader() + "\n";
  EXPECT_TRUE(PlaySeeds(profile, firstSeed, seeds, days, jobs, [&](const SeedOutput& out) {
    csv += out.progressRows;
    return true;
  }));
  return csv;
}

// The output of a command line, and its exit status.
std::string Command(const std::string& command, int& status) {
  std::string out;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  for (char buffer[4096]; size_t n = fread(buffer, 1, sizeof buffer, pipe);) out.append(buffer, n);
  status = pclose(pipe);
  return out;
}

uint64_t Fnv1a(const std::string& text) {
  uint64_t hash = 0xcbf29ce484222325;
  for (const unsigned char c : text) hash = (hash ^ c) * 0x100000001b3;
  return hash;
}

TEST(SimProfile, ShippedProfilesReadAndDiffer) {
  const PlayerProfile casual = Shipped("casual");
  const PlayerProfile expert = Shipped("expert");
  EXPECT_EQ(casual.name, "casual");
  EXPECT_EQ(expert.name, "expert");
  EXPECT_GT(casual.swingSpread, expert.swingSpread);
  EXPECT_LT(casual.sessionsPerDay * casual.sessionMinutes,
            expert.sessionsPerDay * expert.sessionMinutes);
  EXPECT_EQ(casual.rerollsPerVisit, 0);
  EXPECT_FALSE(casual.skipsTime);
  EXPECT_GT(expert.rerollsPerVisit, 0);
  EXPECT_TRUE(expert.skipsTime);
}

// The program holds every shipped profile as its file reads, so a run needs no checkout.
TEST(SimProfile, EveryShippedProfileIsBuiltIn) {
  const std::filesystem::path dir = std::string(QUORVEL_SOURCE_DIR) + "/sim/profiles";
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    files.push_back(entry.path().stem().string());
  }
  std::sort(files.begin(), files.end());
  std::vector<std::string> builtins;
  for (const BuiltinProfile& builtin : BuiltinProfiles()) {
    builtins.emplace_back(builtin.name);
    EXPECT_EQ(builtin.json, test::ReadBytes((dir / (builtins.back() + ".json")).string()));
    PlayerProfile profile;
    std::string error;
    EXPECT_TRUE(ResolveProfile(builtins.back(), profile, error)) << error;
    EXPECT_EQ(profile.name, builtins.back()) << "a profile's name is its file's";
  }
  EXPECT_EQ(builtins, files);
}

// From a folder without the checkout: the built-in profiles by name, the same bytes as the file
// gives, even beside a folder of the profile's name (a run's output); a file of that name in the
// folder overrides the built-in one; an unknown name is refused.
TEST(SimProfile, RunsFromAnyFolderAndAFileOverrides) {
  test::TempDir dir;
  std::filesystem::create_directory(dir.File("casual"));
  const std::string sim = "cd " + dir.Path().string() + " && " QUORVEL_HEADLESS_BINARY " sim " +
                          "--days 1 --seeds 2 --jobs 2 ";
  int status = 0;
  Command(sim + "--profile casual --out builtin", status);
  EXPECT_EQ(status, 0);
  Command(sim + "--profile " QUORVEL_SOURCE_DIR "/sim/profiles/casual.json --out file", status);
  EXPECT_EQ(status, 0);
  for (const char* name : kRunFiles) {
    EXPECT_EQ(test::ReadBytes(dir.File(std::string("builtin/") + name)),
              test::ReadBytes(dir.File(std::string("file/") + name)))
        << name;
  }
  EXPECT_NE(test::ReadBytes(dir.File("builtin/summary.txt")).find("profile casual (watches ads)"),
            std::string::npos);

  std::string json = test::ReadBytes(QUORVEL_SOURCE_DIR "/sim/profiles/casual.json");
  json.replace(json.find("\"casual\""), 8, "\"mine\"");
  test::WriteBytes(dir.File("expert"), json);
  Command(sim + "--profile expert --out override", status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(test::ReadBytes(dir.File("override/summary.txt")).find("profile mine (watches ads)"),
            std::string::npos);

  const std::string refusal = Command(sim + "--profile nobody --out none", status);
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_NE(refusal.find("no profile file nobody and no built-in profile of that name (built in: "
                         "casual, expert)"),
            std::string::npos)
      << refusal;
}

TEST(SimProfile, RefusesBrokenProfiles) {
  const std::string good =
      R"("name":"p","sessionsPerDay":2,"sessionMinutes":10,"absenceHours":3,)"
      R"("firstSessionHour":8,"swingSpread":5,"watchesAds":true,"buysShopBuff":false,)"
      R"("rerollsPerVisit":2,"rerollDiamondsKept":500,"skipsTime":true)";
  const std::string untilBuff =
      R"({"name":"p","sessionsPerDay":2,"sessionMinutes":10,"absenceHours":3,)"
      R"("firstSessionHour":8,"swingSpread":5,"watchesAds":true,"buysShopBuff":false)";
  struct Case {
    std::string json;
    std::string error;
  };
  const Case cases[] = {
      {"[1, 2]", "a profile is one JSON object"},
      {"{" + good, "a profile is one JSON object"},
      {"{" + good + "}", "talentOrder must be a list of talent numbers"},
      {"{" + good + R"(,"talentOrder":[0, 9]})", "talentOrder holds talent numbers from 0 to 8"},
      {"{" + good + R"(,"talentOrder":[-1]})", "talentOrder holds talent numbers from 0 to 8"},
      {R"({"sessionsPerDay":2})", "name must be a text"},
      {R"({"name":"a/b","sessionsPerDay":2})",
       "name may hold only letters, digits, '-', '_' and '.'"},
      {R"({"name":"p","sessionsPerDay":2.5})", "sessionsPerDay must be a whole number"},
      {R"({"name":"p","sessionsPerDay":0})", "sessionsPerDay must be from 1 to 48"},
      {R"({"name":"p","sessionsPerDay":2,"sessionMinutes":"10"})",
       "sessionMinutes must be a number"},
      {R"({"name":"p","sessionsPerDay":2,"sessionMinutes":10,"absenceHours":3,)"
       R"("firstSessionHour":24})",
       "firstSessionHour must be from 0 to 23"},
      {R"({"name":"p","sessionsPerDay":2,"sessionMinutes":10,"absenceHours":3,)"
       R"("firstSessionHour":8,"swingSpread":5,"watchesAds":1})",
       "watchesAds must be true or false"},
      {untilBuff + "}", "rerollsPerVisit must be a whole number"},
      {untilBuff + R"(,"rerollsPerVisit":101})", "rerollsPerVisit must be from 0 to 100"},
      {untilBuff + R"(,"rerollsPerVisit":1,"rerollDiamondsKept":-1})",
       "rerollDiamondsKept must be from 0 to 1000000000000"},
      {untilBuff + R"(,"rerollsPerVisit":1,"rerollDiamondsKept":0,"skipsTime":"yes"})",
       "skipsTime must be true or false"},
      // Four sessions of 6 hours and three absences of an hour: 27 hours.
      {R"({"name":"p","sessionsPerDay":4,"sessionMinutes":360,"absenceHours":1,)"
       R"("firstSessionHour":8,"swingSpread":5,"watchesAds":true,"buysShopBuff":false,)"
       R"("rerollsPerVisit":0,"rerollDiamondsKept":0,"skipsTime":false,"talentOrder":[]})",
       "the sessions and absences of a day take more than 24 hours"},
  };
  for (const Case& c : cases) {
    PlayerProfile profile;
    profile.name = "untouched";
    std::string error;
    EXPECT_FALSE(ParseProfile(c.json, profile, error)) << c.json;
    EXPECT_EQ(error, c.error) << c.json;
    EXPECT_EQ(profile.name, "untouched") << "a refused profile leaves the old one";
  }
  PlayerProfile profile;
  std::string error;
  EXPECT_TRUE(ParseProfile("{" + good + R"(,"talentOrder":[8, 0]})", profile, error)) << error;
  EXPECT_EQ(profile.talentOrder, (std::vector<int32_t>{8, 0}));
  EXPECT_EQ(profile.rerollsPerVisit, 2);
  EXPECT_EQ(profile.rerollDiamondsKept, 500);
  EXPECT_TRUE(profile.skipsTime);
}

TEST(SimOptions, ReadsEveryOptionAndRefusesBadOnes) {
  const char* good[] = {"--days",    "2",      "--seeds", "3", "--first-seed", "7", "--jobs", "4",
                        "--profile", "p.json", "--out",   "o", "--no-ads"};
  SimOptions options;
  std::string error;
  ASSERT_TRUE(ParseSimOptions(std::size(good), const_cast<char**>(good), options, error)) << error;
  EXPECT_EQ(options.days, 2);
  EXPECT_EQ(options.seeds, 3);
  EXPECT_EQ(options.firstSeed, 7u);
  EXPECT_EQ(options.jobs, 4);
  EXPECT_EQ(options.profile, "p.json");
  EXPECT_EQ(options.outDir, "o");
  EXPECT_TRUE(options.noAds);

  struct Case {
    std::vector<const char*> args;
    std::string error;
  };
  const Case cases[] = {
      {{"--days", "0"}, "--days takes a whole number from 1 to 365, not '0'"},
      {{"--days", "366"}, "--days takes a whole number from 1 to 365, not '366'"},
      {{"--seeds", "2x"}, "--seeds takes a whole number from 1 to 100000000, not '2x'"},
      {{"--jobs"}, "--jobs needs a value"},
      {{"--fast"}, "unknown option --fast"},
  };
  for (const Case& c : cases) {
    SimOptions o;
    EXPECT_FALSE(ParseSimOptions(static_cast<int>(c.args.size()), const_cast<char**>(c.args.data()),
                                 o, error));
    EXPECT_EQ(error, c.error);
  }
}

// One day of the casual player: every hour has its row, counts only grow, and the hours away
// from the game change nothing.
TEST(SimRun, OneDayHasAnHourlyRowOfProgress) {
  const PlayerProfile casual = Shipped("casual");
  const SeedResult day = SimulateSeed(casual, 3, 1);
  ASSERT_EQ(day.rows.size(), 25u);
  EXPECT_DOUBLE_EQ(day.simulatedSeconds, 86400.0);
  for (size_t h = 0; h < day.rows.size(); ++h) {
    const ProgressRow& row = day.rows[h];
    EXPECT_EQ(row.hour, static_cast<int32_t>(h));
    if (h == 0) continue;
    const ProgressRow& before = day.rows[h - 1];
    EXPECT_GE(row.stage, before.stage) << "hour " << h;
    EXPECT_GE(row.coinsEarned, before.coinsEarned) << "hour " << h;
    EXPECT_GE(row.fightsWon + row.fightsLost, before.fightsWon + before.fightsLost);
    if (row.playedHours == before.playedHours) {
      EXPECT_EQ(row.coins, before.coins) << "the game was closed in hour " << h;
      EXPECT_EQ(row.stage, before.stage) << "the game was closed in hour " << h;
    }
  }
  const ProgressRow& last = day.rows.back();
  // Three sessions of ten minutes; a turn that is under way when one ends is finished.
  EXPECT_GE(last.playedHours, 0.5);
  EXPECT_LT(last.playedHours, 0.6);
  EXPECT_GT(last.stage, 10);
  EXPECT_GT(last.axeLevels[0], 1);
  EXPECT_GT(last.talentLevels[8], 0) << "the casual player raises coin income first";
  EXPECT_GT(last.adsWatched, 0);
  EXPECT_EQ(last.rerolls, 0) << "the casual player never rerolls";
  EXPECT_EQ(last.timeSkips, 0) << "nor skips time";
}

// The newest unlocked axe is taken up on the player's next turn: in every hour the axe in use is
// the newest one of the stage, or of the stage before when the last fight of a session opened
// a new one.
TEST(SimRun, TheNewestAxeIsInUse) {
  const SeedResult run = SimulateSeed(Shipped("expert"), 2, 2);
  auto newest = [](int32_t stage) {
    int32_t axe = 0;
    while (axe + 1 < kAxeCount && IsAxeUnlocked(stage, axe + 1)) ++axe;
    return axe;
  };
  for (const ProgressRow& row : run.rows) {
    if (row.playedHours == 0) continue;
    EXPECT_TRUE(row.axeUsed == newest(row.stage) || row.axeUsed == newest(row.stage - 1))
        << "hour " << row.hour << ", stage " << row.stage << ", axe in use " << row.axeUsed;
  }
  EXPECT_GE(run.rows.back().axeUsed, 4) << "two days open several axes";
}

// The expert rerolls with the diamonds beyond those kept and skips time once the day's diamond
// claims are used up, within the game's two skips a day; each part of the policy turned off, or
// out of reach, does none.
TEST(SimRun, RerollsAndTimeSkipsFollowTheProfile) {
  const PlayerProfile expert = Shipped("expert");
  const ProgressRow day = SimulateSeed(expert, 4, 1).rows.back();
  EXPECT_GT(day.rerolls, 0);
  EXPECT_GE(day.timeSkips, 1);
  EXPECT_LE(day.timeSkips, 2) << "two skips a day at most";

  struct Case {
    const char* what;
    PlayerProfile profile;
    bool rerolls;
    bool skips;
  };
  PlayerProfile noRerolls = expert;
  noRerolls.rerollsPerVisit = 0;
  PlayerProfile keepsAll = expert;
  keepsAll.rerollDiamondsKept = 1'000'000'000'000;
  PlayerProfile noSkips = expert;
  noSkips.skipsTime = false;
  PlayerProfile noAds = expert;
  // Without ads the day's diamond claims stay open, so the skip is never offered, and the
  // diamonds stay short of those the expert keeps back.
  noAds.watchesAds = false;
  const Case cases[] = {
      {"no rerolls", noRerolls, false, true},
      {"every diamond kept", keepsAll, false, true},
      {"no skips", noSkips, true, false},
      {"no ads", noAds, false, false},
  };
  for (const Case& c : cases) {
    const ProgressRow last = SimulateSeed(c.profile, 4, 1).rows.back();
    EXPECT_EQ(last.rerolls > 0, c.rerolls) << c.what;
    EXPECT_EQ(last.timeSkips > 0, c.skips) << c.what;
  }
}

// The same player who aims perfectly gets further than one who misses by far, and the player
// who never watches a video sees none.
TEST(SimRun, SkillAndAdsChangeTheProgress) {
  PlayerProfile sure = Shipped("casual");
  sure.swingSpread = 0;
  PlayerProfile wild = sure;
  wild.swingSpread = 400;
  PlayerProfile noAds = sure;
  noAds.watchesAds = false;
  const ProgressRow sureDay = SimulateSeed(sure, 1, 1).rows.back();
  const ProgressRow wildDay = SimulateSeed(wild, 1, 1).rows.back();
  const ProgressRow noAdsDay = SimulateSeed(noAds, 1, 1).rows.back();
  EXPECT_GT(sureDay.stage, wildDay.stage);
  EXPECT_EQ(noAdsDay.adsWatched, 0);
  EXPECT_GT(sureDay.adsWatched, 0);
  EXPECT_LT(noAdsDay.coinsEarned, sureDay.coinsEarned);
}

// Seeds in worker processes write what one process writes, byte for byte, and the run is pinned:
// a change of the game's balance or the player's behaviour shows here first (update the hash
// with it).
TEST(SimRun, WorkersChangeNothingAndAShortRunIsPinned) {
  const PlayerProfile expert = Shipped("expert");
  const std::string oneJob = Csv(expert, 5, 3, 1, 1);
  const std::string threeJobs = Csv(expert, 5, 3, 1, 3);
  EXPECT_EQ(oneJob, threeJobs);
  EXPECT_EQ(oneJob.rfind("seed,hour,played_hours,stage,coins,coins_earned,diamonds,axe0,", 0), 0u);
  EXPECT_NE(oneJob.find("\n7,24,"), std::string::npos) << "seeds 5 to 7, hours 0 to 24";
  EXPECT_EQ(Fnv1a(oneJob), 4831118800125734091u) << oneJob.substr(0, 400);
}

// The summary's bands over seeds, on hand-made results of a day, through their seeds.csv rows.
TEST(SimSummary, MediansBandsAndWalls) {
  // The stage at hours 0, 1, 2, then the last one to the end of the day.
  auto result = [](std::vector<int32_t> stages, int32_t wallStage) {
    SeedResult r;
    for (int32_t h = 0; h <= 24; ++h) {
      ProgressRow row;
      row.hour = h;
      row.stage = stages[std::min<size_t>(static_cast<size_t>(h), stages.size() - 1)];
      row.playedHours = 0.5 * h;
      r.rows.push_back(row);
    }
    r.wallStage = wallStage;
    r.wallHour = 3.0;
    r.wallPlayedHours = 1.0;
    return r;
  };
  // Stage 11 opens axes 0 and 1 (an axe opens once the stage to fight is above its unlock stage).
  const std::vector<SeedResult> results = {result({1, 5, 12}, 0), result({1, 9, 30}, 7),
                                           result({1, 7, 20}, 9)};
  PlayerProfile profile;
  profile.name = "fixture";
  const RunStamp stamp = MakeStamp(profile, 1);
  test::TempDir dir;
  std::string csv = StampLine(stamp) + "\n" + SeedsCsvHeader(1) + "\n";
  for (size_t s = 0; s < results.size(); ++s) AppendSeedRow(s + 1, results[s], 1, csv);
  test::WriteBytes(dir.File("seeds.csv"), csv);
  std::ostringstream out;
  std::string error;
  ASSERT_TRUE(WriteSummary(stamp, dir.File("seeds.csv"), out, error)) << error;
  const std::string text = out.str();
  EXPECT_EQ(text.rfind(StampLine(stamp) + "\nprofile fixture (watches ads), 3 seeds, 1 days\n", 0),
            0u)
      << text;
  EXPECT_NE(text.find("stage after 1 h: 7.0 (10-90 %: 5.4-8.6)\n"), std::string::npos) << text;
  EXPECT_NE(text.find("stage after 24 h: 20.0 (10-90 %: 13.6-28.0)\n"), std::string::npos);
  EXPECT_EQ(text.find("stage after 72 h"), std::string::npos) << "a day has no hour 72";
  EXPECT_NE(text.find("stage: 8.0 (10-90 %: 7.2-8.8), reached by 2 of 3, after hours: 3.0"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("axe 1 unlocked after hours: 2.0 (10-90 %: 2.0-2.0); played: 1.0"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("axe 11 unlocked after hours: never"), std::string::npos) << text;

  // A seeds.csv of another length of run is refused, not misread.
  EXPECT_FALSE(WriteSummary(MakeStamp(profile, 3), dir.File("seeds.csv"), out, error));
  EXPECT_EQ(error, dir.File("seeds.csv") + " does not have the columns of a 3-day run");
}

}  // namespace
}  // namespace quorvel::testing
