// The video panel over the running game: on top of everything while a video plays, deaf to the
// game beneath, counting down to the reward, closed by its button or Escape without the reward,
// gone with the video, and drawn with the embedded font alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/game_control.hpp"
#include "art/art.hpp"
#include "battle/fight_control.hpp"
#include "economy/idle_income.hpp"
#include "engine/renderer.hpp"
#include "hosts/ad_video_panel.hpp"
#include "hosts/host_input.hpp"
#include "support/game_fixture.hpp"

namespace quorvel {
namespace {

using Names = std::vector<std::string>;

class AdVideoPanelTest : public testing::GameFixture {
 protected:
  void SetUp() override {
    Launch();
    host.ads.Initialise(settings.adAppId, settings.adAppKey);
  }

  // Loads a video, shows it and runs the frame that opens the panel.
  void StartVideo() {
    host.ads.LoadRewardedVideo(settings.adPlacementId, {});
    Wait(1);
    ASSERT_TRUE(host.ads.IsReady(settings.adPlacementId));
    shownAt = host.ads.Fired().size();
    host.ads.ShowRewardedVideo(settings.adPlacementId);
    Frames(1);
  }
  // The video's callbacks since it was shown.
  Names VideoCallbacks() {
    Names names(host.ads.Fired().begin() + static_cast<std::ptrdiff_t>(shownAt),
                host.ads.Fired().end());
    std::erase_if(names, [](const std::string& n) {
      return n.find("Video") == std::string::npos && n != "onReward";
    });
    return names;
  }
  NodeHandle Panel() { return Find("AdVideo"); }
  std::string EscapeTarget() {
    const NodeHandle button = FindEscapeTarget(scene(), host.control().node());
    return button ? scene().PathOf(button) : "";
  }

  size_t shownAt = 0;
};

TEST_F(AdVideoPanelTest, OpensOnTopOfAnOpenViewAndCountsDownToTheReward) {
  Tap("Main/ClickToShowAxeView");
  ASSERT_TRUE(IsShown("AxeView"));
  EXPECT_FALSE(Panel());
  StartVideo();
  ASSERT_TRUE(Panel());
  EXPECT_EQ(scene().At(scene().root()).children().back(), Panel());
  EXPECT_EQ(scene().HitTest(scene().WorldCenter(Find("AxeView"))), Find("AdVideo/videoTouchArea"));

  Names countdown{Text("adVideoCountDownText")};
  for (int second = 1; second < 5; ++second) {
    Wait(1);
    countdown.push_back(Text("adVideoCountDownText"));
  }
  EXPECT_EQ(countdown, (Names{"5", "4", "3", "2", "1"}));
  EXPECT_TRUE(Panel());
  Wait(1);
  EXPECT_FALSE(Panel());
  EXPECT_EQ(VideoCallbacks(), (Names{"onAdVideoStartEvent", "onAdVideoEndEvent", "onReward",
                                     "onAdVideoClosedEvent"}));
  EXPECT_TRUE(IsShown("AxeView"));
}

// The picture moves from frame to frame: the hero walks to and fro, the coins fall.
TEST_F(AdVideoPanelTest, ThePictureMoves) {
  StartVideo();
  Node& hero = scene().At(Find("videoHero"));
  Node& coin = scene().At(Find("videoCoin0"));
  const std::string heroFrame = hero.image->sprite;
  const float heroX = hero.position.x;
  const float coinY = coin.position.y;
  Wait(0.25f);
  EXPECT_NE(hero.image->sprite, heroFrame);
  EXPECT_GT(hero.position.x, heroX);
  EXPECT_EQ(hero.scale.x, 1.0f);
  EXPECT_LT(coin.position.y, coinY);
  Wait(2);  // past the right end of its pace: walking back, facing left
  EXPECT_LT(hero.position.x, 150.0f);
  EXPECT_EQ(hero.scale.x, -1.0f);
}

// A press meant for the fight button goes to the panel; the same press after the video opens
// the fight.
TEST_F(AdVideoPanelTest, SwallowsAPressMeantForAButtonBeneath) {
  StartVideo();
  const Vec2 fightButton = scene().WorldCenter(Find("Main/ClickToShowFightView"));
  scene().PointerDown(fightButton);
  scene().PointerUp(fightButton);
  Frames(1);
  EXPECT_EQ(gc().battle().GetFightViewObj(), nullptr);
  EXPECT_FALSE(scene().PressPoint(Find("Main/ClickToShowFightView")));
  Wait(5);
  ASSERT_FALSE(Panel());
  scene().PointerDown(fightButton);
  scene().PointerUp(fightButton);
  Frames(1);
  EXPECT_NE(gc().battle().GetFightViewObj(), nullptr);
}

// Its close button asks first, as real ad services do, that the reward will be lost: going on
// watching keeps the video and its reward; closing ends it without.
TEST_F(AdVideoPanelTest, ItsCloseButtonAsksThenEndsTheVideoWithoutTheReward) {
  StartVideo();
  Wait(1);
  Tap("AdVideo/ClickCloseVideoBtn");
  ASSERT_TRUE(Shown("AdVideo/closeVideoSureView"));
  EXPECT_EQ(Text("closeVideoSureText"), "现在关闭将拿不到奖励，\n真的不看完吗？");
  EXPECT_TRUE(host.ads.IsPlaying());
  EXPECT_FALSE(scene().PressPoint(Find("AdVideo/ClickCloseVideoBtn")));  // under the question
  Tap("closeVideoSureView/panel/ClickContinueVideoBtn");
  EXPECT_FALSE(Shown("AdVideo/closeVideoSureView"));
  Wait(1);
  Tap("AdVideo/ClickCloseVideoBtn");
  Tap("closeVideoSureView/panel/ClickCloseVideoSureBtn");
  Frames(1);  // the close is reported at the next frame, and the panel goes with it
  EXPECT_FALSE(Panel());
  EXPECT_FALSE(host.ads.IsPlaying());
  Wait(5);
  EXPECT_EQ(VideoCallbacks(), (Names{"onAdVideoStartEvent", "onAdVideoClosedEvent"}));
}

// Escape steps back one question at a time: it asks before any view's close, a second Escape
// answers with going on watching; only the question's close button ends the video.
TEST_F(AdVideoPanelTest, EscapeAsksBeforeAnyViewsCloseAndAnswersWithWatchingOn) {
  Tap("Main/ClickToShowAxeView");
  StartVideo();
  EXPECT_TRUE(EscapeTarget().ends_with("AdVideo/ClickCloseVideoBtn")) << EscapeTarget();
  HostInput input(host.game());
  input.EscapeDown();
  Frames(1);
  EXPECT_TRUE(Shown("AdVideo/closeVideoSureView"));
  EXPECT_TRUE(EscapeTarget().ends_with("ClickContinueVideoBtn")) << EscapeTarget();
  input.EscapeDown();
  Frames(1);
  EXPECT_FALSE(Shown("AdVideo/closeVideoSureView"));
  EXPECT_TRUE(host.ads.IsPlaying());
  input.EscapeDown();
  Frames(1);
  Tap("ClickCloseVideoSureBtn");
  Frames(1);
  EXPECT_FALSE(Panel());
  EXPECT_EQ(VideoCallbacks(), (Names{"onAdVideoStartEvent", "onAdVideoClosedEvent"}));
  EXPECT_TRUE(IsShown("AxeView"));
  EXPECT_TRUE(EscapeTarget().ends_with("AxeView/panel/ClickCloseBtn")) << EscapeTarget();
}

// A video started from the keyboard: the focus does not land on its close, so the Enter after
// the one that started it presses nothing, and the video plays to its reward. On the question
// the focus opens on going on watching; the close is one arrow away.
TEST_F(AdVideoPanelTest, EnterNeverForfeitsTheVideo) {
  HostInput input(host.game());
  Wait(2);  // the game's video is ready
  Tap("Main/ClickToShowAutoAddCoinView");
  input.EnterDown();  // shows the focus on the view's main action
  Frames(1);
  ASSERT_TRUE(scene().PathOf(input.Focused()).ends_with("ClickAdsBtn"));
  shownAt = host.ads.Fired().size();
  input.EnterDown();  // the video
  Frames(1);
  input.FollowFocus();
  ASSERT_TRUE(Panel());
  EXPECT_FALSE(input.Focused());
  for (int i = 0; i < 3; ++i) {
    input.EnterDown();
    Frames(1);
    input.FollowFocus();
  }
  EXPECT_TRUE(host.ads.IsPlaying());

  input.EscapeDown();
  Frames(1);
  input.FollowFocus();
  EXPECT_TRUE(scene().PathOf(input.Focused()).ends_with("ClickContinueVideoBtn"));
  input.EnterDown();
  Frames(1);
  input.FollowFocus();
  EXPECT_FALSE(Shown("AdVideo/closeVideoSureView"));
  EXPECT_TRUE(host.ads.IsPlaying());
  Wait(6);
  EXPECT_FALSE(Panel());
  EXPECT_GT(gc().idle().GetAutoAddCoinLeftTime(), 0);
  EXPECT_EQ(VideoCallbacks(), (Names{"onAdVideoStartEvent", "onAdVideoEndEvent", "onReward",
                                     "onAdVideoClosedEvent"}));
}

// The game restarted under a playing video: the panel opens again in the new scene, the
// countdown where the video is, and still goes when it ends.
TEST_F(AdVideoPanelTest, FollowsTheVideoIntoANewScene) {
  StartVideo();
  Wait(2);
  Restart();
  ASSERT_TRUE(Panel());
  EXPECT_EQ(scene().At(scene().root()).children().back(), Panel());
  EXPECT_EQ(Text("adVideoCountDownText"), "3");
  EXPECT_EQ(scene().FindAll("AdVideo").size(), 1u);
  Wait(3);
  EXPECT_FALSE(Panel());
}

TEST_F(AdVideoPanelTest, RendersWithTheEmbeddedFontAlone) {
  StartVideo();
  SpriteAtlas atlas;
  GenerateArt(atlas);
  Renderer renderer;
  renderer.fonts().SetSystemFallback(false);
  Canvas canvas(static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight));
  renderer.Render(scene(), atlas, canvas);
  EXPECT_EQ(renderer.fonts().missingGlyphs(), 0u);
  for (const char* label :
       {"adVideoTitleText", "adVideoCountDownText", "adVideoCloseText", "adVideoTipsText"}) {
    SCOPED_TRACE(label);
    const Label& text = *scene().At(Find(label)).label;
    EXPECT_FALSE(text.text.empty());
    EXPECT_GE(text.fontSize, 22.0f);
  }
}

}  // namespace
}  // namespace quorvel
