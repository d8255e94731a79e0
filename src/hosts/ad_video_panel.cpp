// The video panel: its template, the picture's motion and the countdown.
#include "hosts/ad_video_panel.hpp"

#include <cmath>
#include <iterator>
#include <string>

#include "engine/builder.hpp"
#include "text/host_texts.hpp"
#include "ui/palette.hpp"

namespace quorvel {
namespace {

constexpr Color kBackdrop{18, 14, 26, 255};    // opaque: the video hides the game
constexpr Color kTitleBack{196, 84, 20, 255};  // dark enough under white text
constexpr Color kCloseBack{255, 255, 255, 235};
constexpr Color kCloseText{40, 28, 20, 255};
constexpr float kBarY = 560.0f;  // the row of the title, the countdown and the close button

// The picture: the game's own trailer, the hero pacing to and fro in front of rays while coins
// rain down the screen, under the game's one-line pitch. The rays stand still: turning them would
// redraw most of the screen every frame (about 7 ms at 720 x 1280).
constexpr float kScreenWidth = 680.0f;
constexpr float kScreenHeight = 900.0f;
constexpr double kHeroFrameSeconds = 0.1;
constexpr double kHeroPace = 150.0;           // canvas units either side of the middle
constexpr double kHeroWalkPerSecond = 120.0;  // canvas units
constexpr const char* kHeroFrames[] = {"hero_walk_0", "hero_walk_1", "hero_walk_2",
                                       "hero_walk_3", "hero_walk_4", "hero_walk_5"};
constexpr float kCoinSize = 64.0f;
constexpr double kCoinFallPerSecond = 260.0;  // canvas units
struct CoinLane {
  float x;
  double startsAt;  // canvas units already fallen at the video's start
};
constexpr CoinLane kCoinLanes[] = {{-230.0f, 0.0}, {40.0f, 520.0}, {250.0f, 260.0}};

}  // namespace

void AdVideoPanel::Sync(Scene& scene, LocalAdService& ads) {
  if (std::optional<NodeBuilder> root = root_.Follow(scene, ads.IsPlaying())) {
    Open(scene, *root, ads);
  }
  if (ads.IsPlaying()) Show(scene, ads);
}

void AdVideoPanel::Open(Scene& scene, NodeBuilder& root, LocalAdService& ads) {
  root.Size(kCanvasWidth, kCanvasHeight).Panel(kBackdrop);
  // Every press lands here (or on the close button above it), never on the game beneath.
  root.Child("videoTouchArea").Size(kCanvasWidth, kCanvasHeight).OnTouch({}, {});

  NodeBuilder screen = root.Child("videoScreen")
                           .At(0, -10)
                           .Size(kScreenWidth, kScreenHeight)
                           .Panel(palette::kSky, 24);
  screen.Child("videoRays").Size(620, 620).Sprite("news_rays");
  static_assert(std::size(kCoinLanes) == kCoinCount);
  for (int i = 0; i < kCoinCount; ++i) {
    coins_[i] = screen.Child("videoCoin" + std::to_string(i))
                    .Size(kCoinSize, kCoinSize)
                    .Sprite("icon_coin");
  }
  hero_ = screen.Child("videoHero").At(0, -90).Size(288, 360).Sprite(kHeroFrames[0]);
  NodeBuilder slogan = screen.Child("adVideoSloganText")
                           .At(0, 360)
                           .Size(620, 70)
                           .Text(std::string(AdVideoSloganText()), 44, palette::kTitle);
  slogan.node().label->bold = true;

  NodeBuilder title =
      root.Child("adVideoTitle").At(-250, kBarY).Size(150, 68).Panel(kTitleBack, 34);
  NodeBuilder titleText = title.Child("adVideoTitleText")
                              .Size(150, 68)
                              .Text(std::string(AdVideoTitleText()), 38, palette::kButtonText);
  titleText.node().label->bold = true;
  // The countdown: white on the backdrop's colour, inside an orange ring.
  NodeBuilder ring =
      root.Child("adVideoCountDown").At(120, kBarY).Size(96, 96).Panel(palette::kAccentText, 48);
  NodeBuilder badge = ring.Child("adVideoCountDownBack").Size(80, 80).Panel(kBackdrop, 40);
  NodeBuilder countDown =
      badge.Child("adVideoCountDownText").Size(80, 80).Text("", 46, palette::kButtonLabel);
  countDown.node().label->bold = true;
  countDown_ = countDown;
  NodeBuilder close = root.Child("ClickCloseVideoBtn")
                          .At(255, kBarY)
                          .Size(170, 80)
                          .Panel(kCloseBack, 40)
                          .OnClick([this, &scene] { scene.SetActive(question_, true); });
  close.Child("adVideoCloseText")
      .Size(170, 80)
      .Text(std::string(AdVideoCloseText()), 38, kCloseText);
  root.Child("adVideoTipsText")
      .At(0, -545)
      .Size(660, 60)
      .Text(std::string(AdVideoTipsText()), 32, palette::kCounterText);
  BuildCloseQuestion(scene, root, ads);
  shownSeconds_ = -1;
  shownHeroFrame_ = -1;
}

// Like a real ad service's, the question before an early close: the reward would be lost. It
// covers the panel, the video playing on beneath; going on watching is its main action.
void AdVideoPanel::BuildCloseQuestion(Scene& scene, NodeBuilder& root, LocalAdService& ads) {
  NodeBuilder question = root.Child("closeVideoSureView")
                             .Size(kCanvasWidth, kCanvasHeight)
                             .Panel(palette::kScrim)
                             .OnTouch({}, {})
                             .Active(false);
  question_ = question;
  NodeBuilder card = question.Child("panel").Size(580, 420).Panel(palette::kPanel, 28);
  card.Child("closeVideoSureText")
      .At(0, 80)
      .Size(500, 140)
      .Text(std::string(AdVideoCloseSureText()), 36, palette::kBodyText);
  LocalAdService* service = &ads;
  card.Child("ClickCloseVideoSureBtn")
      .At(-135, -110)
      .Size(220, 100)
      .Panel(palette::kButtonMuted, 50)
      .OnClick([service] { service->CloseVideo(); })
      .Child("closeVideoSureBtnText")
      .Size(200, 88)
      .Text(std::string(AdVideoCloseSureBtnText()), 36, palette::kButtonLabel);
  card.Child("ClickContinueVideoBtn")
      .At(125, -110)
      .Size(240, 110)
      .Panel(palette::kButtonGreen, 55)
      .OnClick([this, &scene] { scene.SetActive(question_, false); })
      .Child("continueVideoBtnText")
      .Size(220, 96)
      .Text(std::string(AdVideoContinueText()), 38, palette::kButtonLabel);
}

// The picture's motion follows the video's own clock, so it is the same on every host.
void AdVideoPanel::Show(Scene& scene, const LocalAdService& ads) {
  const int32_t seconds = ads.VideoSecondsLeft();
  if (seconds != shownSeconds_) {
    shownSeconds_ = seconds;
    scene.SetText(countDown_, std::to_string(seconds));
  }
  const double t = ads.VideoSecondsPlayed();
  const int heroFrame =
      static_cast<int>(t / kHeroFrameSeconds) % static_cast<int>(std::size(kHeroFrames));
  if (heroFrame != shownHeroFrame_) {
    shownHeroFrame_ = heroFrame;
    scene.At(hero_).image->sprite = kHeroFrames[heroFrame];
  }
  // Along a loop of four paces, from the middle: rightwards across, then back leftwards.
  const double walked = std::fmod(kHeroPace + t * kHeroWalkPerSecond, 4.0 * kHeroPace);
  const bool rightwards = walked < 2.0 * kHeroPace;
  Node& hero = scene.At(hero_);
  hero.position.x = static_cast<float>(rightwards ? walked - kHeroPace : 3.0 * kHeroPace - walked);
  hero.scale.x = rightwards ? 1.0f : -1.0f;
  const double fall = kScreenHeight - kCoinSize;  // from the screen's top to its foot
  for (int i = 0; i < kCoinCount; ++i) {
    const double fallen = std::fmod(kCoinLanes[i].startsAt + t * kCoinFallPerSecond, fall);
    scene.At(coins_[i]).position = {kCoinLanes[i].x, static_cast<float>((fall / 2.0) - fallen)};
  }
}

}  // namespace quorvel
