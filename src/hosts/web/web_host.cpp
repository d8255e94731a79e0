// The browser host: start-up, frames, input, closing and drawing.
#include "hosts/web/web_host.hpp"

#include <algorithm>
#include <utility>

#include "app/game_control.hpp"
#include "art/art.hpp"
#include "art/sound_clips.hpp"
#include "engine/animation.hpp"

namespace quorvel {

namespace {

// The built-in settings, with the page's own address as the clock check's server: a page may
// read the Date header of its own origin's responses only.
Settings BrowserSettings(const BrowserBridge& bridge) {
  Settings settings = Settings::Defaults();
  settings.timeServerUrl = bridge.PageUrl();
  return settings;
}

}  // namespace

WebHost::WebHost(BrowserBridge& bridge, const WebStartOptions& options)
    : bridge_(bridge),
      replay_(options.replay),
      manualClock_(options.utcSeconds, options.tzMinutes),
      browserClock_(bridge),
      random_(options.replay ? options.seed : static_cast<uint64_t>(browserClock_.UtcTicks())),
      settings_(BrowserSettings(bridge)),
      store_(bridge.Storage()),
      audio_(bridge),
      http_(bridge),
      device_(bridge, settings_),
      antiAddiction_(clock()) {
  GenerateArt(atlas_, 1);  // a page has one thread
  game_ = std::make_unique<Game>(
      Services{store_, clock(), random_, audio_, http_, device_, ads_, antiAddiction_, settings_});
  input_ = std::make_unique<HostInput>(*game_);
}

WebHost::~WebHost() = default;

const Clock& WebHost::clock() const {
  if (replay_) return manualClock_;
  return browserClock_;
}

void WebHost::Resize(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (width == canvas_.width() && height == canvas_.height()) return;
  canvas_ = Canvas(width, height);
  letterbox_ = Letterbox::Fit(width, height);
  renderer_.Invalidate();
}

void WebHost::Step(double clockSeconds, float dt) {
  if (replay_) manualClock_.AdvanceSeconds(clockSeconds);
  ads_.Advance(clockSeconds);
  antiAddiction_.Poll();
  game_->Frame(dt);
  adVideoPanel_.Sync(game_->scene(), ads_);
  certificationPanel_.Sync(game_->scene(), antiAddiction_);
  input_->FollowFocus();
}

double WebHost::Frame(double seconds) {
  const float dt =
      started_ ? static_cast<float>(std::clamp(seconds, 0.0, double{kMaxDt})) : 1.0f / kReplayFps;
  started_ = true;
  Step(dt, dt);
  Draw();
  return NextFrameIn(drewChange_);
}

double WebHost::NextFrameIn(bool drewChange) {
  const bool announced = dueWake_;
  dueWake_ = false;
  // A held finger charges a swing, which grows every frame.
  if (input_->IsHeld() || (drewChange && !announced)) {
    stillFrames_ = 0;
    return 0.0;
  }
  if (stillFrames_ < kMotionFrames) {
    ++stillFrames_;
    if (stillFrames_ < kMotionFrames) return 0.0;
  }
  // What a timer or a sprite frame changed may hide something moving by itself: the next display
  // frame, unannounced, tells.
  if (announced && drewChange) return 0.0;
  const Scene& scene = game_->scene();
  std::optional<double> due = scene.SecondsToNextTimer();
  if (const std::optional<float> sprite = SecondsToNextSpriteFrame(scene, scene.root());
      sprite && scene.timeScale > 0.0f) {
    const double seconds = *sprite / scene.timeScale;
    if (!due || seconds < *due) due = seconds;
  }
  if (!due || *due >= kStillTick) return kStillTick;
  dueWake_ = true;
  // A little past the moment, so that the step surely reaches it.
  return *due + 0.001;
}

void WebHost::SpaceDown() {
  Wake();
  input_->SpaceDown();
}

void WebHost::SpaceUp() {
  Wake();
  input_->SpaceUp();
}

void WebHost::EscapeDown() {
  Wake();
  input_->EscapeDown();
}

void WebHost::Back() {
  backEntry_ = false;
  followNext_ = true;
  EscapeDown();
}

void WebHost::ArrowDown(FocusDirection direction) {
  Wake();
  input_->ArrowDown(direction);
}

void WebHost::EnterDown() {
  Wake();
  input_->EnterDown();
}

void WebHost::Frames(int count) {
  for (int i = 0; i < count; ++i) Step(1.0 / kReplayFps, 1.0f / static_cast<float>(kReplayFps));
  started_ = true;
  Draw();
}

void WebHost::PointerDown(HostInput::Pointer kind, int64_t id, float x, float y) {
  Wake();
  input_->PointerDown(kind, id, letterbox_.ToCanvas({x, y}));
}

void WebHost::PointerUp(HostInput::Pointer kind, int64_t id, float x, float y) {
  Wake();
  input_->PointerUp(kind, id, letterbox_.ToCanvas({x, y}));
}

void WebHost::Hide() {
  input_->ReleaseHeld();
  game_->Close();
  Draw();  // the credited rewards, and the save's state, are on screen when the page returns
}

void WebHost::MakeSounds() {
  for (const SoundClip& clip : MakeSoundClips()) {
    bridge_.AddClip(clip.name, clip.samples, clip.sampleRate);
  }
}

void WebHost::FollowScene() {
  const Scene& scene = game_->scene();
  // Whatever opens or closes a fight or a video changes the picture: the scene is asked only then.
  const bool fighting = !scene.FindAll("Fight").empty();
  const bool awake = device_.screenKeptOn() && (ads_.IsPlaying() || fighting);
  if (awake != awake_) {
    awake_ = awake;
    bridge_.KeepAwake(awake);
  }
  // A fight keeps its entry for as long as it is open (back on its quit question answers it with
  // the cancel): back never leaves the page in the middle of one.
  const bool back = fighting || static_cast<bool>(FindEscapeTarget(scene, game_->control().node()));
  if (back != backEntry_) {
    backEntry_ = back;
    bridge_.ShowBackEntry(back);
  }
}

std::optional<Vec2> WebHost::Locate(std::string_view path) const {
  const Scene& scene = game_->scene();
  const std::vector<NodeHandle> found = scene.FindAll(path);
  if (found.size() != 1) return std::nullopt;
  const std::optional<Vec2> at = scene.PressPoint(found[0]);
  if (!at) return std::nullopt;
  return letterbox_.canvasToPixels.Apply(*at);
}

void WebHost::Draw() {
  if (canvas_.width() == 0) return;  // no canvas size yet
  renderer_.Render(game_->scene(), atlas_, canvas_);
  const std::vector<IntRect>& changed = renderer_.redrawn();
  drewChange_ = !changed.empty();
  if (drewChange_) bridge_.Present(canvas_.pixels(), canvas_.width(), canvas_.height(), changed);
  if (drewChange_ || followNext_) {
    followNext_ = false;
    FollowScene();
  }
  if (store_.refused() != refusalShown_) {
    refusalShown_ = store_.refused();
    bridge_.ShowSaveRefused(refusalShown_);
  }
}

}  // namespace quorvel
