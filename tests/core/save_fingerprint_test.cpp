// The save's record of the constants it was written with: made on a fresh save and on an older
// save that agrees with the constants in force, told apart from every other set of constants.
#include <string>
#include <vector>

#include "core/save_fingerprint.hpp"
#include "core/save_ledger.hpp"
#include "support/game_fixture.hpp"
#include "ui/screen.hpp"

namespace quorvel::testing {
namespace {

class SaveFingerprintTest : public GameFixture {
 protected:
  // The save as an older build left it: everything but the fingerprint.
  void Unmark() {
    std::vector<PrefEntry> entries = store.Entries();
    store.DeleteAll();
    for (const PrefEntry& entry : entries) {
      if (entry.key == kSaveFingerprintKey) continue;
      if (const auto* number = std::get_if<int32_t>(&entry.value)) {
        store.SetInt(entry.key, *number);
      } else {
        store.SetString(entry.key, std::get<std::string>(entry.value));
      }
    }
    store.Commit();
  }
  SaveConstants Check() { return CheckSaveConstants(store, settings); }
};

TEST_F(SaveFingerprintTest, AFreshSaveIsMarkedByItsFirstCommit) {
  Launch();
  EXPECT_EQ(Check(), SaveConstants::Match);
  host.Kill();  // nothing but what was committed
  EXPECT_EQ(store.GetString(kSaveFingerprintKey, ""), SaveFingerprint(settings));
}

TEST_F(SaveFingerprintTest, AnOlderSaveIsMarkedOnlyWhenItAgreesWithTheConstants) {
  Launch();
  gc().save().UpdateCoinNum(500);
  host.Close();
  Unmark();
  Launch();
  EXPECT_EQ(Check(), SaveConstants::Match);
  EXPECT_EQ(gc().save().GetCoinNum(), 500);

  // A value out of step with its shadows: an edit, or other constants. The game's tamper test
  // answers it as ever; once repaired, the next start marks the save.
  host.Close();
  Unmark();
  Tamper("coinNum", "90000");
  Launch();
  EXPECT_EQ(Check(), SaveConstants::Unmarked);
  EXPECT_NE(gc().screen().GetCheatPunishView(), nullptr);
  Restart();
  EXPECT_EQ(Check(), SaveConstants::Match);

  // Keys that are none of the save's under this table were scrambled with another.
  host.Close();
  Unmark();
  store.SetInt("zzzzNotAKey", 1);
  Launch();
  EXPECT_EQ(Check(), SaveConstants::Unmarked);
}

TEST_F(SaveFingerprintTest, EveryConstantOfTheEncodingChangesTheFingerprint) {
  const std::string ours = SaveFingerprint(settings);
  EXPECT_EQ(ours.size(), 16u);
  std::vector<Settings> others(5, settings);
  others[0].shadowAdd += 1;
  others[1].shadowDoubleAdd += 1;
  others[2].shadowMul += 1;
  std::swap(others[3].keyLetters[0], others[3].keyLetters[1]);
  std::swap(others[4].keyDigits[0], others[4].keyDigits[9]);
  for (size_t i = 0; i < others.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NE(SaveFingerprint(others[i]), ours);
  }
  // The rest of the settings are not part of the save's encoding.
  Settings links = settings;
  links.timeServerUrl = "https://time.example";
  EXPECT_EQ(SaveFingerprint(links), ours);

  Launch();
  host.Close();
  EXPECT_EQ(CheckSaveConstants(store, others[0]), SaveConstants::Differ);
  EXPECT_EQ(CheckSaveConstants(store, links), SaveConstants::Match);
}

}  // namespace
}  // namespace quorvel::testing
