// The browser host: the game on the page's services and the local ad service and age
// certification with their panels, stepped from the page's animation frames, drawn by the software
// renderer into a frame the size of the page's canvas, of which only the changed rectangles are
// copied. Everything the page does goes through a BrowserBridge, so this runs natively in the tests
// as it runs in the browser (hosts/host.hpp says what a host supplies).
//
// Frames are paced by what changes: while something moves (the last frames drew something no
// timer or sprite frame announced) or a finger is held, the page steps a frame per display frame;
// once the picture has stood still for a few frames, the next frame comes when the soonest timer
// or sprite frame falls due, and at least every kStillTick seconds for what changes by itself;
// a frame that such a due time changed is followed by one at the next display frame, which finds
// out whether anything else moves.
// Each frame is stepped by the time that really passed, so the game's time, its income and its
// timers run as before. The screen's wake lock is held only during a fight and a video, and the
// back button's history entry is kept while Escape would close or leave something.
//
// Replay mode, for tests and bug reports: the clock starts at a given instant and moves only with
// the frames, the random numbers come from a given seed and the page steps frames of 1/60 s on
// request, so the game goes exactly as `quorvel run --utc --tz --seed` does with the same input.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "app/game.hpp"
#include "engine/renderer.hpp"
#include "engine/sprite.hpp"
#include "hosts/ad_video_panel.hpp"
#include "hosts/certification_panel.hpp"
#include "hosts/host_input.hpp"
#include "platform/web/browser_bridge.hpp"
#include "platform/local_ad_service.hpp"
#include "platform/local_anti_addiction.hpp"
#include "platform/random.hpp"
#include "platform/settings.hpp"
#include "platform/web/web_services.hpp"
#include "platform/web/web_store.hpp"

namespace quorvel {

struct WebStartOptions {
  bool replay = false;
  // Replay mode only: the clock's start, its zone and the random seed.
  int64_t utcSeconds = 0;
  int32_t tzMinutes = 480;
  uint64_t seed = 1;
};

class WebHost {
 public:
  static constexpr float kMaxDt = 0.25f;  // seconds; a longer stall is not replayed as one step
  static constexpr int32_t kReplayFps = 60;
  // While the picture stands still: the longest wait between frames, so that what changes by
  // itself (income, a behaviour's own clock) shows within it.
  static constexpr double kStillTick = 0.2;
  // Display frames that drew nothing unannounced before the frames slow down.
  static constexpr int kMotionFrames = 4;

  // Draws the art, opens the save and builds the game; nothing is shown before the first frame.
  WebHost(BrowserBridge& bridge, const WebStartOptions& options);
  ~WebHost();
  WebHost(const WebHost&) = delete;
  WebHost& operator=(const WebHost&) = delete;

  // The canvas is now width x height pixels; the next frame redraws all of it.
  void Resize(int width, int height);
  // One frame `seconds` after the previous one (at most kMaxDt; the first is 1/60 s), drawn.
  // Returns the seconds until the next frame is wanted, 0 for the next display frame.
  double Frame(double seconds);
  // Replay mode: `count` frames of 1/60 s, the clock moving with them, then one drawing.
  void Frames(int count);

  // Pointer presses and releases at canvas pixels (x right, y down); see HostInput for the rules.
  void PointerDown(HostInput::Pointer kind, int64_t id, float x, float y);
  void PointerUp(HostInput::Pointer kind, int64_t id, float x, float y);
  void SpaceDown();
  void SpaceUp();
  void EscapeDown();
  // The back button, which used the history entry: Escape, and the entry is asked for again if
  // something is still open after it.
  void Back();
  void ArrowDown(FocusDirection direction);
  void EnterDown();
  // The page lost the focus: a held finger's release will not be reported.
  void ReleaseHeld() { input_->ReleaseHeld(); }
  // The page is hidden or left: the finger lets go and the game closes as a player closing it
  // would (rewards in flight credited, the save committed). It plays on if the page comes back.
  void Hide();

  // The page's answer to a request of the clock check.
  void Deliver(HttpRequestId id, HttpResponse response) { http_.Deliver(id, std::move(response)); }
  // Makes the sound clips and hands them to the page; done once the first frame is up, since
  // nothing can sound before the player's first touch.
  void MakeSounds();

  // Where a finger presses the single active node at `path` (as the runner's `tap` does), in
  // canvas pixels; nothing when no node or several match, or it is covered everywhere.
  std::optional<Vec2> Locate(std::string_view path) const;

  // What the host holds now: the wake lock, and the back button's history entry.
  bool keepsAwake() const { return awake_; }
  bool showsBackEntry() const { return backEntry_; }

  Game& game() { return *game_; }
  const WebPrefStore& store() const { return store_; }

 private:
  const Clock& clock() const;
  void Step(double clockSeconds, float dt);
  void Draw();
  // After a drawing that changed the picture: the wake lock and the back entry follow the scene.
  void FollowScene();
  double NextFrameIn(bool drewChange);
  // Input arrived: the next frames come at the display's pace.
  void Wake() { stillFrames_ = 0; }

  BrowserBridge& bridge_;
  const bool replay_;
  ManualClock manualClock_;
  BrowserClock browserClock_;
  SeededRandom random_;
  Settings settings_;
  WebPrefStore store_;
  BrowserAudio audio_;
  BrowserHttpClient http_;
  BrowserDevice device_;
  LocalAdService ads_{device_};  // the game's own videos, behind adVideoPanel_
  AdVideoPanel adVideoPanel_;
  LocalAntiAddiction antiAddiction_;  // the game's own certification, behind its panel
  CertificationPanel certificationPanel_;
  SpriteAtlas atlas_;
  std::unique_ptr<Game> game_;
  std::unique_ptr<HostInput> input_;
  Renderer renderer_;
  Canvas canvas_;
  Letterbox letterbox_;
  bool started_ = false;
  bool refusalShown_ = false;
  bool drewChange_ = false;  // the last drawing changed the picture
  int stillFrames_ = 0;      // display frames in a row that drew nothing unannounced
  bool dueWake_ = false;     // the frame under way was asked for by a timer or a sprite frame
  bool awake_ = false;
  bool backEntry_ = false;
  bool followNext_ = false;  // the next drawing follows the scene, changed or not
};

}  // namespace quorvel
