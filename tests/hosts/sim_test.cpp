// The balance simulation: profiles and their refusals, the command's options, the hourly rows a
// run writes, what a player's skill and ads change, and a pinned hash of one short run.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "growth/axe_facts.hpp"
#include "hosts/sim/profile.hpp"
#include "hosts/sim/sim.hpp"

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

std::string Csv(const std::vector<SeedResult>& results, uint64_t firstSeed = 1) {
  std::ostringstream out;
  WriteProgressCsv(results, firstSeed, out);
  return out.str();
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
  EXPECT_EQ(options.profilePath, "p.json");
  EXPECT_EQ(options.outDir, "o");
  EXPECT_TRUE(options.noAds);

  struct Case {
    std::vector<const char*> args;
    std::string error;
  };
  const Case cases[] = {
      {{"--days", "0"}, "--days takes a whole number from 1 to 365, not '0'"},
      {{"--days", "366"}, "--days takes a whole number from 1 to 365, not '366'"},
      {{"--seeds", "2x"}, "--seeds takes a whole number from 1 to 100000, not '2x'"},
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

// Seeds on threads write what one thread writes, byte for byte, and the run is pinned: a change
// of the game's balance or the player's behaviour shows here first (update the hash with it).
TEST(SimRun, ThreadsChangeNothingAndAShortRunIsPinned) {
  const PlayerProfile expert = Shipped("expert");
  const std::string oneJob = Csv(RunSeeds(expert, 5, 3, 1, 1), 5);
  const std::string threeJobs = Csv(RunSeeds(expert, 5, 3, 1, 3), 5);
  EXPECT_EQ(oneJob, threeJobs);
  EXPECT_EQ(oneJob.rfind("seed,hour,played_hours,stage,coins,coins_earned,diamonds,axe0,", 0), 0u);
  EXPECT_NE(oneJob.find("\n7,24,"), std::string::npos) << "seeds 5 to 7, hours 0 to 24";
  EXPECT_EQ(Fnv1a(oneJob), 4831118800125734091u) << oneJob.substr(0, 400);
}

// The summary's bands over seeds, on hand-made results.
TEST(SimSummary, MediansBandsAndWalls) {
  auto result = [](std::vector<int32_t> stages, int32_t wallStage) {
    SeedResult r;
    for (size_t h = 0; h < stages.size(); ++h) {
      ProgressRow row;
      row.hour = static_cast<int32_t>(h);
      row.stage = stages[h];
      row.playedHours = 0.5 * static_cast<double>(h);
      r.rows.push_back(row);
    }
    r.wallStage = wallStage;
    r.wallPlayedHours = 1.0;
    return r;
  };
  // Stage 11 opens axes 0 and 1 (an axe opens once the stage to fight is above its unlock stage).
  const std::vector<SeedResult> results = {result({1, 5, 12}, 0), result({1, 9, 30}, 7),
                                           result({1, 7, 20}, 9)};
  PlayerProfile profile;
  profile.name = "fixture";
  std::ostringstream out;
  WriteSummary(profile, results, out);
  const std::string text = out.str();
  EXPECT_NE(text.find("profile fixture (watches ads), 3 seeds, 0 days\n"), std::string::npos);
  EXPECT_NE(text.find("stage after 1 h: 7.0 (10-90 %: 5.4-8.6)\n"), std::string::npos) << text;
  EXPECT_NE(text.find("stage: 8.0 (10-90 %: 7.2-8.8), reached by 2 of 3"), std::string::npos)
      << text;
  EXPECT_NE(text.find("axe 1 unlocked after hours: 2.0 (10-90 %: 2.0-2.0)"), std::string::npos)
      << text;
  EXPECT_NE(text.find("axe 11 unlocked after hours: never"), std::string::npos) << text;
}

}  // namespace
}  // namespace quorvel::testing
