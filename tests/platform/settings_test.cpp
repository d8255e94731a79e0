// Tests of the built-in settings and of reading a settings file, good and bad.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "platform/settings.hpp"
#include "support/files_and_log.hpp"

namespace quorvel {
namespace {

// The built-in settings as a settings file would spell them.
nlohmann::json DefaultsAsJson() {
  // Values are taken from Defaults() and not written out again, so a changed default needs no edit
  // here. A new field does need its own entry, under the name the settings file uses.
  const Settings s = Settings::Defaults();
  nlohmann::json json = {
      {"isInCN", s.isInCN},
      {"needCertification", s.needCertification},
      {"needTapFastCertification", s.needTapFastCertification},
      {"needPrivacyAgree", s.needPrivacyAgree},
      {"adAppId", s.adAppId},
      {"adAppKey", s.adAppKey},
      {"adPlacementId", s.adPlacementId},
      {"storeClientId", s.storeClientId},
      {"timeServerUrl", s.timeServerUrl},
      {"chatGroupNumber", s.chatGroupNumber},
      {"chatGroupLink", s.chatGroupLink},
      {"packageIdMainland", s.packageIdMainland},
      {"packageIdOther", s.packageIdOther},
      {"downloadPageLink", s.downloadPageLink},
      {"catalogueLinksAndroid", s.catalogueLinksAndroid},
      {"catalogueLinksIos", s.catalogueLinksIos},
      {"keyLetters", std::string(s.keyLetters.begin(), s.keyLetters.end())},
      {"shadowAdd", s.shadowAdd},
      {"shadowDoubleAdd", s.shadowDoubleAdd},
      {"shadowMul", s.shadowMul},
      {"linkPrefixAdd", s.linkPrefixAdd},
      {"linkSelection", s.linkSelection},
      {"linkCheckModulus", s.linkCheckModulus},
  };
  // json["keyDigits"] does not exist at first; the first push_back turns the new null value into
  // an array. Each pair of characters becomes one two-letter string, the form the loader expects.
  for (const auto& pair : s.keyDigits)
    json["keyDigits"].push_back(std::string(pair.begin(), pair.end()));
  return json;
}

class SettingsFileTest : public ::testing::Test {
 protected:
  // Every call writes the same settings.json and replaces what was there, so a test has one such
  // file at a time. The stream is a temporary that closes at the end of its statement, so the text
  // is on disk before the path is returned.
  std::string Write(const std::string& text) {
    const std::string path = dir_.File("settings.json");
    std::ofstream(path, std::ios::trunc) << text;
    return path;
  }
  test::TempDir dir_;
};

TEST(SettingsTest, DefaultsAreValidAndRoundTripThroughAFile) {
  // An empty string means no problem was found. The defaults must pass the same rules that are
  // applied to a file, or the round trip below could not succeed.
  EXPECT_EQ(SettingsProblem(Settings::Defaults()), "");
  test::TempDir dir;
  const std::string path = dir.File("settings.json");
  std::ofstream(path) << DefaultsAsJson().dump(2);
  test::LogCapture log;
  EXPECT_EQ(LoadSettingsFile(path), Settings::Defaults());
  // A good file must load in silence. Without this check, a load that was refused and fell back to
  // the defaults would pass the comparison above just as well.
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(SettingsFileTest, MissingFileGivesDefaultsSilently) {
  test::LogCapture log;
  // The file is optional: its absence is a normal start, not a problem to report, unlike the
  // unreadable files in the next test.
  EXPECT_EQ(LoadSettingsFile(dir_.File("absent.json")), Settings::Defaults());
  EXPECT_TRUE(log.lines.empty());
}

// What cannot be read at all is one line too, handed to the host to show, and the built-in
// settings are used: a folder where the file belongs, a file that is not JSON.
TEST_F(SettingsFileTest, AnUnreadableFileIsOneLineAndTheBuiltInSettings) {
  struct Case {
    std::string path;
    const char* mentions;
  };
  const std::string folder = dir_.File("folder.json");
  std::filesystem::create_directory(folder);
  // The first case is a folder, which exists but cannot be read as a file; the second is made
  // invalid by the comma before the closing brace. Its 1000 for shadowAdd must not be picked up
  // from the part before the error.
  for (const Case& c : {Case{folder, "a folder"}, Case{Write("{\"shadowAdd\": 1000,}"), "JSON"}}) {
    SCOPED_TRACE(c.path);
    // A new capture for each case keeps the count of one line separate from the case before.
    test::LogCapture log;
    std::string problem;
    EXPECT_EQ(LoadSettingsFile(c.path, &problem), Settings::Defaults());
    ASSERT_EQ(log.lines.size(), 1u);
    // The host and the log get the same text, so what the player is shown can be found again in
    // the log.
    EXPECT_EQ(log.lines[0], problem);
    EXPECT_NE(problem.find(c.path), std::string::npos) << problem;
    EXPECT_NE(problem.find(c.mentions), std::string::npos) << problem;
  }
  // The caller's string must be cleared when there is nothing to report, so that text left from an
  // earlier load is not shown again.
  std::string problem = "stale";
  LoadSettingsFile(dir_.File("absent.json"), &problem);
  EXPECT_EQ(problem, "");
}

TEST_F(SettingsFileTest, GivenFieldsOverrideAndUnknownFieldsAreIgnored) {
  test::LogCapture log;
  // Several values sit exactly on a limit. The table of bad files further down has their
  // neighbours: shadowAdd one higher at 147483648, linkPrefixAdd at 93 and linkCheckModulus at 1
  // are refused. A change to a limit therefore needs both places updated.
  const Settings loaded = LoadSettingsFile(Write(R"({
    "timeServerUrl": "https://time.example",
    "shadowAdd": 147483647,
    "shadowMul": -5,
    "linkPrefixAdd": 92,
    "linkCheckModulus": 2,
    "keyLetters": "zyxwvutsrqponmlkjihgfedcba",
    "keyDigits": ["Aa","Bb","Cc","Dd","Ee","Ff","Gg","Hh","Ii","Jj"],
    "somethingNew": {"nested": true}
  })"));
  // The streamed lines[0] is evaluated only when the expectation fails, and then there is at least
  // one line.
  EXPECT_TRUE(log.lines.empty()) << log.lines[0];
  EXPECT_EQ(loaded.timeServerUrl, "https://time.example");
  EXPECT_EQ(loaded.shadowAdd, 147'483'647);  // the largest addend that leaves room
  EXPECT_EQ(loaded.shadowMul, -5);
  EXPECT_EQ(loaded.linkPrefixAdd, 92);  // 7 + 92 = 99
  EXPECT_EQ(loaded.linkCheckModulus, 2);
  EXPECT_EQ(loaded.keyLetters[0], 'z');
  EXPECT_EQ(loaded.keyDigits[9][0], 'J');
  EXPECT_EQ(loaded.adAppKey, Settings::Defaults().adAppKey);  // untouched fields keep defaults
}

// Each build configuration is a settings file; the defaults are a mainland build without the
// store's certification or the privacy agreement.
TEST_F(SettingsFileTest, BuildFlagsComeFromTheFile) {
  const Settings defaults = Settings::Defaults();
  EXPECT_TRUE(defaults.isInCN);
  EXPECT_FALSE(defaults.needCertification);
  EXPECT_FALSE(defaults.needTapFastCertification);
  EXPECT_FALSE(defaults.needPrivacyAgree);
  test::LogCapture log;
  // Each flag is set to the opposite of its default, so a flag that the loader ignored would show
  // up in the checks below.
  const Settings loaded = LoadSettingsFile(Write(R"({
    "isInCN": false, "needCertification": true, "needTapFastCertification": true,
    "needPrivacyAgree": true
  })"));
  EXPECT_TRUE(log.lines.empty());
  EXPECT_FALSE(loaded.isInCN);
  EXPECT_TRUE(loaded.needCertification);
  EXPECT_TRUE(loaded.needTapFastCertification);
  EXPECT_TRUE(loaded.needPrivacyAgree);
}

TEST(SettingsTest, OnlyCleanHttpsAddressesAreLinks) {
  for (const char* link : {"https://a.example", "https://a.example/q?x=1&y=2"}) {
    EXPECT_TRUE(IsHttpsLink(link)) << link;
  }
  for (const char* link :
       {"", "https://", "http://a.example", "HTTPS://a.example", "javascript:alert(1)",
        "https://a.example/x y", "https://a\tb", " https://a.example", "https://a.example\n"}) {
    EXPECT_FALSE(IsHttpsLink(link)) << link;
  }
}

struct BadFile {
  // Becomes part of the gtest test name through the generator at the end of the table, so it must
  // be unique and made of letters and digits.
  const char* name;
  std::string text;
  const char* problemMentions;  // what the log line must name
};

// gtest finds this overload by argument type and uses it to print the parameter. Without it a
// failure would show the struct as raw bytes.
void PrintTo(const BadFile& bad, std::ostream* out) {
  *out << bad.name;
}

// Joins the file fixture, which supplies Write and the folder, with gtest's parameter interface,
// which supplies GetParam.
class BadSettingsFileTest : public SettingsFileTest,
                            public ::testing::WithParamInterface<BadFile> {};

// A secret that a bad file may contain; it must never reach the log.
constexpr const char* kSecretKey = "0123456789abcdef0123456789abcdef";

TEST_P(BadSettingsFileTest, OneLogLineNamingFileAndProblemAndDefaultsForAll) {
  const BadFile& bad = GetParam();
  // Every bad file also holds a valid override, which must not be applied.
  const std::string path = Write(bad.text);
  test::LogCapture log;
  // One bad field rejects the whole file. For text built by WithSecret, the good adAppKey and
  // chatGroupNumber come before the bad field, so a loader that applied fields as it read them
  // would fail this comparison.
  EXPECT_EQ(LoadSettingsFile(path), Settings::Defaults());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find(path), std::string::npos) << log.lines[0];
  EXPECT_NE(log.lines[0].find(bad.problemMentions), std::string::npos) << log.lines[0];
  // Holds for each row, including the unparsable one, where a parser's own message may quote the
  // text it had just read.
  EXPECT_EQ(log.lines[0].find(kSecretKey), std::string::npos) << log.lines[0];
}

// Puts the fields under test behind two valid ones: "shadowMul": 0 gives an object with adAppKey,
// chatGroupNumber "42" and then shadowMul 0. The argument must be at least one complete member
// without a trailing comma; an empty one would leave a comma before the brace and test the JSON
// parser instead.
std::string WithSecret(const std::string& fields) {
  return std::string(R"({"adAppKey": ")") + kSecretKey + R"(", "chatGroupNumber": "42", )" +
         fields + "}";
}

// Each row breaks one rule, and its last value is the field or phrase the log line must contain.
// Many rows miss by a single step: the last digit pair is "jJ", not "Jj"; the last selection row
// has 6 twice and no 7; the app key has 31 characters, not 32. That last row writes its own object
// because WithSecret would add a second adAppKey. The unparsable row stops inside the key's
// string, with no closing quote or brace. A new rule in the loader should get a row here.
INSTANTIATE_TEST_SUITE_P(
    Table, BadSettingsFileTest,
    ::testing::Values(
        BadFile{"Unparsable", std::string(R"({"adAppKey": ")") + kSecretKey, "not valid JSON"},
        BadFile{"NotAnObject", R"(["adAppKey"])", "JSON object"},
        BadFile{"StringFieldWithNumber", WithSecret(R"("timeServerUrl": 5)"), "timeServerUrl"},
        BadFile{"IntegerTooLarge", WithSecret(R"("shadowMul": 3000000000)"), "shadowMul"},
        BadFile{"IntegerAsFraction", WithSecret(R"("shadowMul": 2.5)"), "shadowMul"},
        BadFile{"IntegerAsText", WithSecret(R"("linkCheckModulus": "7")"), "linkCheckModulus"},
        BadFile{"MultiplierZero", WithSecret(R"("shadowMul": 0)"), "shadowMul"},
        BadFile{"AddendTooLarge", WithSecret(R"("shadowAdd": 147483648)"), "shadowAdd"},
        BadFile{"SecondAddendTooLarge", WithSecret(R"("shadowDoubleAdd": 2000000000)"),
                "shadowDoubleAdd"},
        BadFile{"LettersRepeat", WithSecret(R"("keyLetters": "aacdefghijklmnopqrstuvwxyz")"),
                "keyLetters"},
        BadFile{"LettersShort", WithSecret(R"("keyLetters": "abc")"), "keyLetters"},
        BadFile{"LettersUppercase", WithSecret(R"("keyLetters": "Abcdefghijklmnopqrstuvwxyz")"),
                "keyLetters"},
        BadFile{"DigitPairNotUpperLower",
                WithSecret(R"("keyDigits": ["Aa","Bb","Cc","Dd","Ee","Ff","Gg","Hh","Ii","jJ"])"),
                "keyDigits"},
        BadFile{"DigitPairsRepeat",
                WithSecret(R"("keyDigits": ["Aa","Bb","Cc","Dd","Ee","Ff","Gg","Hh","Ii","Aa"])"),
                "keyDigits"},
        BadFile{"DigitPairsTooFew", WithSecret(R"("keyDigits": ["Aa","Bb"])"), "keyDigits"},
        BadFile{"SelectionRowNotAPermutation",
                WithSecret(R"("linkSelection": [[0,1,2,3,4,5,6,7],[0,1,2,3,4,5,6,7],)"
                           R"([0,1,2,3,4,5,6,7],[0,1,2,3,4,5,6,7],[0,1,2,3,4,5,6,7],)"
                           R"([0,1,2,3,4,5,6,6]])"),
                "linkSelection"},
        BadFile{"SelectionMissingRow", WithSecret(R"("linkSelection": [[0,1,2,3,4,5,6,7]])"),
                "linkSelection"},
        BadFile{"ModulusTooLarge", WithSecret(R"("linkCheckModulus": 11)"), "linkCheckModulus"},
        BadFile{"ModulusTooSmall", WithSecret(R"("linkCheckModulus": 1)"), "linkCheckModulus"},
        BadFile{"PrefixTooShort", WithSecret(R"("linkPrefixAdd": 8)"), "linkPrefixAdd"},
        BadFile{"PrefixTooLong", WithSecret(R"("linkPrefixAdd": 93)"), "linkPrefixAdd"},
        BadFile{"AppIdUppercase", WithSecret(R"("adAppId": "D0FE0372F63245")"), "adAppId"},
        BadFile{"AppKeyWrongLength", R"({"adAppKey": "0123456789abcdef0123456789abcde"})",
                "adAppKey"},
        BadFile{"PlacementNotHex", WithSecret(R"("adPlacementId": "7ef02ff02bd62z")"),
                "adPlacementId"},
        BadFile{"ClientIdShort", WithSecret(R"("storeClientId": "RhGDpL6UdE71PiXGX")"),
                "storeClientId"},
        BadFile{"TimeServerNotHttps", WithSecret(R"("timeServerUrl": "http://www.baidu.com")"),
                "timeServerUrl"},
        BadFile{"CatalogueLinksShort", WithSecret(R"("catalogueLinksIos": ["a","b"])"),
                "catalogueLinksIos"},
        BadFile{"CatalogueLinkNotHttps",
                WithSecret(R"("catalogueLinksAndroid": ["https://a","https://b","https://c",)"
                           R"("file:///etc/passwd","https://e","https://f","https://g"])"),
                "catalogueLinksAndroid"},
        BadFile{"ChatGroupLinkNotHttps", WithSecret(R"("chatGroupLink": "http://qm.example")"),
                "chatGroupLink"},
        BadFile{"DownloadLinkEmpty", WithSecret(R"("downloadPageLink": "")"), "downloadPageLink"},
        BadFile{"FlagAsNumber", WithSecret(R"("needCertification": 1)"), "needCertification"},
        BadFile{"FlagAsText", WithSecret(R"("isInCN": "false")"), "isInCN"}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return info.param.name; });

}  // namespace
}  // namespace quorvel
