// Runs that merge: the stamps every file opens with, the merge of any split of the seeds in any
// order into a single run's bytes, and its refusals of runs that do not fit together.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/save_fingerprint.hpp"
#include "hosts/sim/build_id.hpp"
#include "hosts/sim/sim.hpp"
#include "hosts/sim/sim_merge.hpp"
#include "hosts/sim/sim_output.hpp"
#include "support/files_and_log.hpp"

namespace quorvel::testing {
namespace {

// `quorvel sim ARGS`, its summary kept off the test's output.
int Sim(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  std::ostringstream shown;
  std::streambuf* const terminal = std::cout.rdbuf(shown.rdbuf());
  const int code = RunSimCommand(static_cast<int>(argv.size()), argv.data());
  std::cout.rdbuf(terminal);
  return code;
}

// Runs of a day over ranges of seeds, each made once for all the tests, in one folder: the
// casual player's, or with Quick() a player of one minute a day, for the tests that need no
// real play.
class SimRuns : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new test::TempDir();
    test::WriteBytes(dir_->File("minute.json"),
                     R"({"name":"minute","sessionsPerDay":1,"sessionMinutes":1,"absenceHours":0,)"
                     R"("firstSessionHour":8,"swingSpread":40,"watchesAds":true,)"
                     R"("talentOrder":[8],"buysShopBuff":false,"rerollsPerVisit":0,)"
                     R"("rerollDiamondsKept":0,"skipsTime":false})");
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
    made_.clear();
  }
  static std::vector<std::string> Quick() { return {"--profile", dir_->File("minute.json")}; }

  std::string Run(uint64_t first, int32_t seeds, std::vector<std::string> more = {}) {
    std::string key = std::to_string(first) + " " + std::to_string(seeds);
    for (const std::string& m : more) key += " " + m;
    std::string& out = made_[key];
    if (out.empty()) {
      out = dir_->File("run-" + std::to_string(made_.size()));
      std::vector<std::string> args = {"--days", "1", "--seeds", std::to_string(seeds),
                                       "--first-seed", std::to_string(first),
                                       // a different count of jobs for each range
                                       "--jobs", std::to_string(1 + first % 3), "--out", out};
      args.insert(args.end(), more.begin(), more.end());
      EXPECT_EQ(Sim(args), 0);
    }
    return out;
  }
  // Merges into a new folder; empty with `report` set when refused.
  std::string Merge(std::vector<std::string> runs, std::string& report,
                    std::vector<std::string> options = {}) {
    const std::string out = dir_->File("merged-" + std::to_string(++merges_));
    MergeOptions merge;
    std::vector<std::string> args = {out};
    args.insert(args.end(), runs.begin(), runs.end());
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    std::string error;
    EXPECT_TRUE(ParseMergeOptions(static_cast<int>(argv.size()), argv.data(), merge, error))
        << error;
    return MergeRuns(merge, report) ? out : "";
  }
  // A copy of `run` whose stamp line has `from` replaced by `to` in each of its files.
  std::string Restamped(const std::string& run, const std::string& from, const std::string& to) {
    const std::string out = dir_->File("restamped-" + std::to_string(++merges_));
    std::filesystem::create_directories(out);
    for (const char* name : kRunFiles) {
      std::string bytes = test::ReadBytes(run + "/" + name);
      const size_t at = bytes.find(from);
      EXPECT_LT(at, bytes.find('\n'));
      bytes.replace(at, from.size(), to);
      test::WriteBytes(out + "/" + name, bytes);
    }
    return out;
  }
  static void ExpectSameFiles(const std::string& a, const std::string& b) {
    for (const char* name : kRunFiles) {
      const std::string bytes = test::ReadBytes(a + "/" + name);
      EXPECT_FALSE(bytes.empty()) << a << "/" << name;
      EXPECT_TRUE(bytes == test::ReadBytes(b + "/" + name)) << name << " of " << a << " and " << b;
    }
  }

  static test::TempDir* dir_;
  static std::map<std::string, std::string> made_;  // the folders of the runs by their options
  static int merges_;
};
test::TempDir* SimRuns::dir_ = nullptr;
std::map<std::string, std::string> SimRuns::made_;
int SimRuns::merges_ = 0;

TEST_F(SimRuns, EveryFileOpensWithTheStampOfItsRun) {
  const std::string run = Run(1, 2);
  PlayerProfile casual;
  std::string error;
  ASSERT_TRUE(ResolveProfile("casual", casual, error)) << error;
  const RunStamp stamp = MakeStamp(casual, 1);
  EXPECT_EQ(stamp.buildId.size(), 40u) << "a SHA-1 build id";
  EXPECT_EQ(stamp.buildId, BuildId());
  EXPECT_EQ(stamp.constants, SaveFingerprint(Settings::Defaults()));
  for (const char* name : kRunFiles) {
    const std::string bytes = test::ReadBytes(run + "/" + name);
    EXPECT_EQ(bytes.substr(0, bytes.find('\n')), StampLine(stamp)) << name;
  }
  RunStamp parsed;
  ASSERT_TRUE(ParseStampLine(StampLine(stamp), parsed, error)) << error;
  EXPECT_EQ(StampDifference(parsed, stamp), "");
  for (const char* broken : {"seed,hour", "# build x; profile p, maybe ads, h; constants c; days 1",
                             "# build x; profile p, no ads, h; constants c; days 1x"}) {
    EXPECT_FALSE(ParseStampLine(broken, parsed, error)) << broken;
  }
}

// Every field of a profile changes its hash; the layout of its file does not.
TEST(SimStamp, TheProfileHashCoversEveryField) {
  PlayerProfile base;
  std::string error;
  ASSERT_TRUE(ResolveProfile("expert", base, error));
  std::vector<PlayerProfile> changed(12, base);
  changed[0].name = "expert2";
  changed[1].sessionsPerDay += 1;
  changed[2].sessionMinutes += 0.001;
  changed[3].absenceHours += 0.001;
  changed[4].firstSessionHour += 1;
  changed[5].swingSpread += 0.001f;
  changed[6].watchesAds = !base.watchesAds;
  changed[7].talentOrder.pop_back();
  changed[8].buysShopBuff = !base.buysShopBuff;
  changed[9].rerollsPerVisit += 1;
  changed[10].rerollDiamondsKept += 1;
  changed[11].skipsTime = !base.skipsTime;
  std::map<std::string, int> seen = {{ProfileHash(base), -1}};
  for (size_t i = 0; i < changed.size(); ++i) {
    EXPECT_TRUE(seen.emplace(ProfileHash(changed[i]), i).second) << "change " << i;
  }
  std::string json = std::string(BuiltinProfiles()[1].json);
  ASSERT_EQ(BuiltinProfiles()[1].name, "expert");
  std::erase(json, '\n');
  PlayerProfile reread;
  ASSERT_TRUE(ParseProfile(json, reread, error)) << error;
  EXPECT_EQ(ProfileHash(reread), ProfileHash(base));
}

// A single run over seeds 1 to 6 and merges of splits of them, given in any order (a merge of
// merges too): the same three files, byte for byte, whatever the jobs each part ran on.
TEST_F(SimRuns, AnySplitInAnyOrderMergesIntoTheSingleRunsBytes) {
  const std::string single = Run(1, 6);
  const std::vector<std::vector<std::string>> splits = {
      {Run(1, 6)},
      {Run(3, 4), Run(1, 2)},
      {Run(5, 2), Run(1, 1), Run(2, 3)},
      {Run(6, 1), Run(2, 1), Run(4, 1), Run(1, 1), Run(5, 1), Run(3, 1)},
  };
  for (const auto& split : splits) {
    std::string report;
    const std::string merged = Merge(split, report);
    ASSERT_NE(merged, "") << report;
    ExpectSameFiles(merged, single);
  }
  std::string report;
  const std::string firstPart = Merge({Run(1, 2), Run(3, 1)}, report);
  const std::string ofMerges = Merge({Run(4, 3), firstPart}, report, {"--seeds", "6"});
  ASSERT_NE(ofMerges, "") << report;
  ExpectSameFiles(ofMerges, single);
}

// Seeds missing or held twice, or outside the range the merge is told to expect, are reported,
// each range once, and nothing is written.
TEST_F(SimRuns, MissingAndDuplicatedSeedsAreReported) {
  struct Case {
    std::vector<std::string> runs;
    std::vector<std::string> options;
    std::string report;
  };
  const Case cases[] = {
      {{Run(1, 2, Quick()), Run(4, 3, Quick())}, {}, "seed 3: in no run\n"},
      {{Run(5, 2, Quick()), Run(1, 1, Quick())}, {}, "seeds 2 to 4: in no run\n"},
      {{Run(1, 3, Quick()), Run(3, 4, Quick())},
       {},
       "seed 3: in both " + Run(1, 3, Quick()) + " and " + Run(3, 4, Quick()) + "\n"},
      {{Run(1, 6, Quick()), Run(2, 3, Quick())},
       {},
       "seeds 2 to 4: in both " + Run(1, 6, Quick()) + " and " + Run(2, 3, Quick()) + "\n"},
      {{Run(1, 6, Quick())}, {"--seeds", "8"}, "seeds 7 to 8: in no run\n"},
      {{Run(1, 2, Quick()), Run(5, 2, Quick())},
       {"--first-seed", "0", "--seeds", "7"},
       "seed 0: in no run\nseeds 3 to 4: in no run\n"},
      {{Run(1, 6, Quick())},
       {"--first-seed", "2", "--seeds", "5"},
       Run(1, 6, Quick()) + " holds seeds 1 to 6, outside seeds 2 to 6\n"},
  };
  for (const Case& c : cases) {
    std::string report;
    const int before = merges_;
    EXPECT_EQ(Merge(c.runs, report, c.options), "");
    EXPECT_EQ(report, c.report);
    EXPECT_FALSE(std::filesystem::exists(dir_->File("merged-" + std::to_string(before + 1))))
        << "nothing written for " << c.report;
  }
}

// Runs of another build, profile, set of constants or length are refused, and so are folders
// that hold no finished run or a run whose rows do not match its seeds.
TEST_F(SimRuns, RunsThatDoNotFitTogetherAreRefused) {
  const std::string run = Run(1, 2);
  const std::string next = Run(3, 2);
  const std::string build = BuildId();
  // The casual player with another swing: the same name, another hash.
  const std::string swingier = dir_->File("swingier.json");
  std::string json(BuiltinProfiles()[0].json);
  ASSERT_EQ(BuiltinProfiles()[0].name, "casual");
  json.replace(json.find("\"swingSpread\": 40"), 17, "\"swingSpread\": 41");
  test::WriteBytes(swingier, json);
  const std::string constants = SaveFingerprint(Settings::Defaults());

  const std::string unfinished = dir_->File("unfinished");
  std::filesystem::create_directories(unfinished);
  std::filesystem::copy(next + "/progress.csv", unfinished + "/progress.csv");
  std::filesystem::copy(next + "/seeds.csv", unfinished + "/seeds.csv");
  const std::string cut = dir_->File("cut");
  std::filesystem::copy(next, cut);
  std::string rows = test::ReadBytes(cut + "/progress.csv");
  rows.erase(rows.rfind('\n', rows.size() - 2) + 1);  // the last hour of seed 4
  test::WriteBytes(cut + "/progress.csv", rows);

  struct Case {
    std::string other;
    std::string report;
  };
  const Case cases[] = {
      {Restamped(next, build, std::string(40, '0')),
       "does not match " + run + ": build " + std::string(40, '0') + " against " + build},
      {Run(3, 2, {"--no-ads"}), "does not match " + run + ": profile casual-no-ads "},
      {Run(3, 2, {"--profile", swingier}), "does not match " + run + ": profile casual "},
      {Restamped(next, constants, "0123456789abcdef"),
       "does not match " + run + ": constants 0123456789abcdef against " + constants},
      {Restamped(next, "; days 1", "; days 2"), "does not match " + run + ": 2 days against 1"},
      {unfinished, unfinished + " holds no finished run: no summary.txt"},
      {cut, cut + "/progress.csv does not hold seeds 3 to 4 with 25 lines each (stops at seed 4)"},
  };
  for (const Case& c : cases) {
    std::string report;
    EXPECT_EQ(Merge({run, c.other}, report), "") << c.report;
    EXPECT_NE(report.find(c.report), std::string::npos) << report;
  }
  std::string report;
  EXPECT_NE(Merge({run, next}, report), "") << report << " (the untouched runs do merge)";
}

}  // namespace
}  // namespace quorvel::testing
