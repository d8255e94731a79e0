// Saves with every field at the edge of what its stored kind can hold, written as the game would
// (shadows consistent) or as an outside editor would (keys alone). Whatever the save holds, the
// game starts at once and either plays (its views open and a fight runs) or, for an edit, answers
// with the punishment view.
#include <algorithm>
#include <iterator>
#include <string>

#include "core/game_fixture.hpp"

namespace quorvel::testing {
namespace {

const char* const kIntValues[] = {"-2147483648", "-1", "0", "1", "2147483647"};
const char* const kLongValues[] = {"-9223372036854775808", "-1", "0", "9223372036854775807"};
const char* const kTextValues[] = {
    "", "x", "9999", "1112151617181951", "斧头斧头", "11031103110311031103110311031103"};

class SaveExtremesTest : public GameFixture {
 protected:
  void SetUp() override { Launch(); }

  // Every field and list entry set to the value `pick(n, count)` of its kind's edge values,
  // n counting the entries.
  template <class Pick>
  void WriteEveryField(Pick pick, bool consistent) {
    int n = 0;
    for (const SaveRow& row : GameControl::SaveTable()) {
      for (int32_t i = 0; i < row.count; ++i, ++n) {
        const char* value = "";
        switch (row.kind) {
          case StoredKind::Int:
            value = kIntValues[pick(n, std::size(kIntValues))];
            break;
          case StoredKind::Long:
            value = kLongValues[pick(n, std::size(kLongValues))];
            break;
          case StoredKind::String:
            value = kTextValues[pick(n, std::size(kTextValues))];
            break;
        }
        // A value whose shadows would not fit the stored kind is refused and the field keeps
        // what it held.
        std::string error;
        if (!consistent) {
          TamperKey(store, settings, row.IsList() ? IndexedKey(row.key, i) : std::string(row.key),
                    value, error);
        } else if (row.base == DefaultBase::Zero) {
          SetSavedField(store, settings, row.key, row.IsList() ? i : -1, value, error);
        }
      }
    }
  }

  struct Outcome {
    bool punished = false;  // the punishment view opened at start
    int opened = 0;         // views opened from the main screen: the axe list, talents, a fight
  };

  // A play clock far behind opens the offline reward first: claimed as a player would, unless
  // the punishment view covers it.
  void ClaimOfflineReward() {
    const char* const claim = "OffLine/panel/ClickOffLineBtn";
    if (!Find(claim) || !scene().PressPoint(Find(claim))) return;
    Tap(claim);
    if (Find("Thanks")) Tap("Thanks/panel/ClickGetBtn");
    EXPECT_FALSE(Find("OffLine"));
  }

  // Starts on the save, then goes through the main screen's views and a fight.
  Outcome PlayThrough() {
    Outcome outcome;
    Restart();
    ClaimOfflineReward();
    EXPECT_TRUE(Find("Main")) << "the main screen is up";
    EXPECT_FALSE(ShownText("stageText").empty());
    outcome.punished = gc().GetCheatPunishView() != nullptr;
    for (const char* button : {"Main/ClickToShowAxeView", "Main/ClickToShowSkillView"}) {
      if (!scene().PressPoint(Find(button))) continue;
      Tap(button);
      ++outcome.opened;
      if (Find("ClickToOpenAxePropertyView0")) Tap("ClickToOpenAxePropertyView0");
      Wait(0.5f);
      Restart();
      ClaimOfflineReward();
    }
    if (scene().PressPoint(Find("Main/ClickToShowFightView"))) {
      Tap("Main/ClickToShowFightView");
      if (Find("Fight")) ++outcome.opened;
      for (int swing = 0; swing < 4 && Find("Fight/TouchScreen"); ++swing) {
        scene().PointerDown(scene().WorldCenter(Find("Fight/TouchScreen")));
        Wait(1.0f);
        scene().PointerUp(scene().WorldCenter(Find("Fight/TouchScreen")));
        Wait(2.0f);
      }
    }
    Wait(2.0f);
    Restart();
    return outcome;
  }
};

// The same edge in every field, one edge after another, then mixtures. A save the game could
// have written itself is never taken for tampering, and it plays ...
TEST_F(SaveExtremesTest, FieldsAtTheirEdgesWrittenAsTheGameWould) {
  auto check = [&](auto pick) {
    WriteEveryField(pick, true);
    // ... from a game never caught tampering (a caught one opens the punishment view).
    Set("cheatTimes", "0");
    Set("isCheatPunish", "0");
    const Outcome outcome = PlayThrough();
    EXPECT_FALSE(outcome.punished);
    EXPECT_EQ(outcome.opened, 3) << "the axe list, the talents and a fight open";
  };
  for (size_t edge = 0; edge < 6; ++edge) {
    SCOPED_TRACE(edge);
    check([edge](int, size_t count) { return std::min(edge, count - 1); });
  }
  for (int mix = 1; mix <= 4; ++mix) {
    SCOPED_TRACE(mix);
    check([mix](int n, size_t count) { return static_cast<size_t>(n * 7 + mix * 3) % count; });
  }
}

// A value whose shadow cannot be stored is refused whole: nothing of it reaches the save, not
// even through the game's next commit.
TEST_F(SaveExtremesTest, ARefusedSetWritesNothing) {
  std::string error;
  EXPECT_FALSE(SetSavedField(store, settings, "nowStage", -1, "2147483647", error));
  EXPECT_EQ(error, "nowCheatStageCheck holds 32-bit numbers");
  gc().UpdateCoinNum(5);  // a commit by the game
  Restart();
  EXPECT_EQ(gc().GetNowStage(), 1);
  EXPECT_EQ(gc().GetCheatPunishView(), nullptr);
}

// Keys edited on their own: the tamper tests catch the edit, and the game goes on.
TEST_F(SaveExtremesTest, KeysAtTheirEdgesWrittenAsAnOutsideEditorWould) {
  for (int mix = 0; mix < 4; ++mix) {
    SCOPED_TRACE(mix);
    WriteEveryField([mix](int n, size_t count) { return static_cast<size_t>(n * 5 + mix) % count; },
                    false);
    EXPECT_TRUE(PlayThrough().punished);
  }
}

}  // namespace
}  // namespace quorvel::testing
