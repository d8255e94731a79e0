// Every character the game shows is in the embedded font subset: every view, opened through the
// game's own buttons and rendered with the system-font fallback off, draws no missing-glyph box,
// and neither does any row of the text table.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <string_view>

#include "art/art.hpp"
#include "battle/fight_fixture.hpp"
#include "engine/renderer.hpp"
#include "engine/rich_text.hpp"
#include "text/language.hpp"
#include "ui/view_registry.hpp"

namespace quorvel::testing {
namespace {

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The characters first missed since `from`, as "龘 (U+9F98), ∞ (U+221E)".
std::string MissedSince(const FontSet& fonts, size_t from) {
  std::string out;
  const std::vector<char32_t>& missed = fonts.missingCharacters();
  for (size_t i = from; i < missed.size(); ++i) {
    if (!out.empty()) out += ", ";
    AppendUtf8(out, missed[i]);
    char code[16];
    std::snprintf(code, sizeof code, " (U+%04X)", static_cast<unsigned>(missed[i]));
    out += code;
  }
  return out;
}

class GlyphCoverageTest : public FightFixture {
 protected:
  static const SpriteAtlas& Atlas() {
    static const SpriteAtlas atlas = [] {
      SpriteAtlas a;
      GenerateArt(a);
      return a;
    }();
    return atlas;
  }

  GlyphCoverageTest() { renderer.fonts().SetSystemFallback(false); }

  // Renders the whole frame with `view` shown and fails on any character that had no glyph,
  // naming the view where it first showed.
  void ExpectEveryGlyph(std::string_view view) {
    ASSERT_TRUE(Shown(view)) << view << " is not shown";
    const FontSet& fonts = renderer.fonts();
    const uint64_t before = fonts.missingGlyphs();
    const size_t known = fonts.missingCharacters().size();
    renderer.Invalidate();
    renderer.Render(scene(), Atlas(), canvas);
    scene().Walk(scene().root(), [&](Node& node) {
      const auto* open = dynamic_cast<const View*>(node.behaviour());
      if (open && scene().ActiveInHierarchy(node.handle())) rendered.emplace(ViewClassName(*open));
    });
    EXPECT_EQ(fonts.missingGlyphs(), before)
        << view << " shows characters the font subset lacks: " << MissedSince(fonts, known);
  }

  // Wins the open fight with perfect swings; the result view is open afterwards.
  void WinTheFight() {
    probe().atk() = 1e9;
    for (int i = 0; i < 20000 && fight()->GetFightState() != FightState::FightOver; ++i) {
      if (fight()->GetFightState() == FightState::PlayerTime) {
        Swing(PerfectFrames());
        UntilSwingEnds();
      } else {
        Frames(1);
      }
    }
    Wait(1.5f);
    Frames(1);
  }

  Renderer renderer;
  Canvas canvas{static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight)};
  std::set<std::string_view> rendered;  // the registered views shown in a checked frame
};

TEST_F(GlyphCoverageTest, EveryViewRendersWithTheSubsetAlone) {
  // A new game: the main screen, the talents without points, the axes with a locked row.
  Launch();
  ExpectEveryGlyph("Main");
  Tap("Main/ClickToShowSkillView");
  ExpectEveryGlyph("SkillView");
  Tap("SkillView/panel/ClickCloseBtn");
  Tap("Main/ClickToShowAxeView");
  ExpectEveryGlyph("AxeView");
  Tap("ClickToOpenAxePropertyView2");
  ExpectEveryGlyph("MsgShow");
  Tap("AxeView/panel/ClickCloseBtn");
  Wait(3.0f);  // the toast is gone

  // The shop: its three offers, the buff's question, the diamond button counting down the ad
  // cool-down after a claim; then the time skip.
  Tap("Main/ClickToShowShopView");
  ExpectEveryGlyph("Shop");
  Tap("Shop/panel/buffArea/ClickToUpgradeBuffLevel");
  ExpectEveryGlyph("Shop/buffSureView");
  Tap("Shop/buffSureView/panel/ClickCancelBtnInSureView");
  Tap("Shop/panel/diamondArea/ClickAdsToGetDiamond");
  Wait(8.0f);  // the video and its reward
  ASSERT_EQ(gc().GetShopDiamondTimeUsed(), 1);
  ExpectEveryGlyph("Shop/panel/diamondArea");
  Tap("Shop/panel/ClickCloseBtn");
  Tap("Main/ClickMainTimeFlyBtn");
  ExpectEveryGlyph("TimeFly");
  Tap("TimeFly/panel/ClickCloseBtn");
  Wait(1.0f);

  // Stage 10 won, the fight's guide on the way: the result with the news of axe 1, then the
  // reward.
  Set("nowStage", "10");
  Restart();
  OpenFight();
  ExpectEveryGlyph("Fight/guideText1");
  WinTheFight();
  ExpectEveryGlyph("FightResult/fightWinView");
  Tap("ClickWinNormalBtn");
  Wait(0.5f);
  ExpectEveryGlyph("Main");

  // Stage 400 won: an axe's quality rises; a lost fight, and the question before quitting one.
  Set("nowStage", "400");
  Restart();
  OpenFight();
  WinTheFight();
  ExpectEveryGlyph("FightResult/fightWinView");
  Tap("ClickWinNormalBtn");
  Wait(1.5f);
  OpenFight();
  Tap("ClickFightQuitBtn");
  ExpectEveryGlyph("quitSureView");
  Tap("ClickQuitSureVieCancelBtn");
  probe().hpNow() = 1.0;
  Swing(1);  // far too short: the enemy answers the miss
  for (int i = 0; i < 20000 && fight()->GetFightState() != FightState::FightOver; ++i) Frames(1);
  Wait(1.5f);
  Frames(1);
  ExpectEveryGlyph("FightResult/fightLoseView");
  Tap("ClickLoseOkBtn");
  Wait(0.5f);

  // Far on, rich and with points: every talent selected in turn, one raised.
  Set("nowStage", "1800");
  Set("coinNum", "50000");
  Set("diamondNum", "500");
  Set("axeLevel", "32", 0);
  Set("axeProperty", "1105150351031602", 0);
  Set("axeLock", "01", 0);
  Set("skillLevel", "25", 8);
  Restart();
  ExpectEveryGlyph("Main");
  Tap("Main/ClickToShowSkillView");
  ExpectEveryGlyph("SkillView");
  for (int id = 0; id < 9; ++id) {
    Tap("skillGrid/ClickSkill" + std::to_string(id));
    ExpectEveryGlyph("SkillView/panel/selectArea");
  }
  Tap("ClickSkillUpgradeBtn");
  ExpectEveryGlyph("SkillView/panel/selectArea");
  Tap("skillGrid/ClickSkill8");  // deselected: the overview with the points left
  ExpectEveryGlyph("SkillView/panel/overviewArea");
  Tap("SkillView/panel/ClickCloseBtn");

  // The axe list with its multiplier; axe 0's details, tips, a reroll; axe 1's details with its
  // slots still closed, then put in use.
  Tap("Main/ClickToShowAxeView");
  Tap("ClickUpgradeLevelBtn");
  ExpectEveryGlyph("AxeView");
  Tap("ClickToOpenAxePropertyView0");
  ExpectEveryGlyph("AxePropertyView");
  Tap("AxePropertyView/panel/normalBtnArea/ClickTipsBtn");
  ExpectEveryGlyph("AxePropertyView/panel/tipsArea");
  Tap("tipsArea/ClickCloseTipsBtn");
  Tap("AxePropertyView/panel/normalBtnArea/ClickRandBtn");
  ExpectEveryGlyph("AxePropertyView/panel/newPropertyArea");
  Tap("newPropertyArea/ClickNewPropertySaveBtn");
  Tap("AxePropertyView/panel/ClickCloseBtn");
  Tap("ClickToOpenAxePropertyView1");
  ExpectEveryGlyph("AxePropertyView");
  Tap("AxePropertyView/panel/normalBtnArea/ClickUseBtn");
  ExpectEveryGlyph("AxePropertyView");
  Tap("AxePropertyView/panel/ClickCloseBtn");
  Tap("AxeView/panel/ClickCloseBtn");

  // Nothing to pay with: the refusal's toast.
  Set("coinNum", "0");
  Restart();
  Tap("Main/ClickToShowAxeView");
  Tap("ClickToOpenAxePropertyView0/ClickUpgradeBtn");
  ExpectEveryGlyph("MsgShow");
  Tap("AxeView/panel/ClickCloseBtn");

  // The speed-up view with its multiplier, then with the ad cool-down running and its refusal;
  // a speed-up granted, and the refusal at 24 hours.
  Tap("Main/ClickToShowAutoAddCoinView");
  ExpectEveryGlyph("AutoAddCoin");
  Tap("AutoAddCoin/panel/ClickCloseBtn");
  Set("adsGetLastTime", std::to_string(NowSeconds(clock)));
  Restart();
  Tap("Main/ClickToShowAutoAddCoinView");
  ExpectEveryGlyph("AutoAddCoin/panel/ClickAdsBtn/autoAddCoinMulText");
  Tap("AutoAddCoin/panel/ClickAdsBtn");
  ExpectEveryGlyph("MsgShow");
  gc().AdsSucessToAddAutoAddCoinTime();
  Frames(1);
  ExpectEveryGlyph("Main/autoAddCoinNumText");
  Wait(30.0f);
  Set("autoAddCoinLeftTime", "90000");
  Restart();
  Tap("Main/ClickToShowAutoAddCoinView");
  Tap("AutoAddCoin/panel/ClickAdsBtn");
  ExpectEveryGlyph("MsgShow");
  Tap("AutoAddCoin/panel/ClickCloseBtn");
  Wait(2.0f);  // the toast is gone

  // Three hours away: the offline reward, and the plain button's hint.
  clock.AdvanceSeconds(3 * 3600);
  Frames(2);  // the view opens, then starts
  ExpectEveryGlyph("OffLine");
  Tap("OffLine/panel/ClickOffLineNormalBtn");
  ExpectEveryGlyph("MsgShow");
  gc().GetOffLineReward();
  Wait(3.0f);

  // The waiting indicator, which the ad flow shows while a video loads.
  gc().ShowHoldingOnView();
  Frames(1);
  ExpectEveryGlyph("HoldingOn");
  gc().DeleteHoldingOnView();

  // The thank-you letter that waits for its confirm: the offline double once a real ad has
  // been watched.
  Set("infoTrueAdsTimesAfterV240", "1");
  Restart();
  gc().RequestAds(TouchAdsType::OffLine);
  Frames(1);
  ExpectEveryGlyph("Thanks");
  Tap("Thanks/panel/ClickGetBtn");

  // An edited save: the punishment and its count of presses.
  Tamper("coinNum", "99999");
  Restart();
  ExpectEveryGlyph("CheatPunish");
  Tap("CheatPunish/panel/ClickBtn");
  ExpectEveryGlyph("CheatPunish");

  // A view added to the registry must be reached by the walk above.
  for (const ViewTemplate& view : ViewTemplates()) {
    EXPECT_TRUE(rendered.contains(view.className)) << view.className << " was never checked";
  }
}

// Rows that the walk above does not reach (rare refusals, other languages) are covered too.
TEST_F(GlyphCoverageTest, EveryRowOfTheTextTableLaysOutWithTheSubsetAlone) {
  FontSet& fonts = renderer.fonts();
  TextLayouter layouter(fonts);
  TextLayoutParams params;
  params.width = 640.0f;
  TextLayout layout;
  size_t rows = 0;
  for (LanguageType type : {LanguageType::CN, LanguageType::TC, LanguageType::EN}) {
    for (const TextEntry& entry : Language::Entries(type)) {
      const uint64_t before = fonts.missingGlyphs();
      const size_t known = fonts.missingCharacters().size();
      layouter.Layout(entry.text, params, layout);
      EXPECT_EQ(fonts.missingGlyphs(), before) << entry.key << ": " << MissedSince(fonts, known);
      ++rows;
    }
  }
  EXPECT_GT(rows, 200u) << "the table was not reached";
}

}  // namespace
}  // namespace quorvel::testing
