// The browser host on a recording page: replay mode going exactly as the runner, the canvas and
// its letterbox, touches, closing when the page is hidden, the clock check asking the page's own
// address, the save refusal line, and the services over the page.
#include "hosts/web/web_host.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "art/art.hpp"
#include "battle/drop.hpp"
#include "battle/fight_control.hpp"
#include "core/save_ledger.hpp"
#include "core/web_time.hpp"
#include "hosts/headless/headless_game.hpp"
#include "platform/web/fake_web_storage.hpp"

namespace quorvel {
namespace {

constexpr int64_t kUtc = 1'798'632'000;  // 2026-12-30 12:00:00 UTC

class RecordingBridge final : public BrowserBridge {
 public:
  void Present(const uint8_t* rgba, int width, int height,
               std::span<const IntRect> changed) override {
    ++presents;
    frameWidth = width;
    frameHeight = height;
    frame.assign(rgba, rgba + static_cast<size_t>(width) * height * 4);
    lastChanged.assign(changed.begin(), changed.end());
  }
  void AddClip(std::string_view name, std::span<const int16_t>, int) override {
    clips.emplace_back(name);
  }
  void PlayMusic(std::string_view clip) override { music.emplace_back(clip); }
  void PlayEffect(std::string_view clip) override { effects.emplace_back(clip); }
  void Fetch(HttpRequestId id, std::string_view url) override { fetches.emplace_back(id, url); }
  std::string PageUrl() const override { return "https://play.quorvel.example/?from=home"; }
  bool Online() const override { return online; }
  void OpenWindow(std::string_view url) override { opened.emplace_back(url); }
  void KeepAwake(bool on) override { awake = on; }
  void ShowBackEntry(bool open) override { backEntries.push_back(open); }
  double NowMilliseconds() const override { return nowMs; }
  int32_t TimezoneOffsetMinutes() const override { return 480; }
  WebStorage& Storage() override { return storage; }
  void ShowSaveRefused(bool refused) override { refusals.push_back(refused); }

  test::FakeWebStorage storage;
  int presents = 0;
  int frameWidth = 0, frameHeight = 0;
  std::vector<uint8_t> frame;
  std::vector<IntRect> lastChanged;
  std::vector<std::string> clips, music, effects, opened;
  std::vector<std::pair<HttpRequestId, std::string>> fetches;
  std::vector<bool> refusals;
  std::vector<bool> backEntries;
  bool online = true;
  bool awake = false;
  double nowMs = kUtc * 1000.0;
};

WebStartOptions Replay() {
  WebStartOptions options;
  options.replay = true;
  options.utcSeconds = kUtc;
  options.tzMinutes = 480;
  options.seed = 1;
  return options;
}

// The runner's `shot`: a 720 x 1280 canvas drawn by one renderer kept from shot to shot, which
// redraws only what changed since the last one, as the page's frames do.
class RunnerShots {
 public:
  RunnerShots() : canvas_(static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight)) {
    GenerateArt(atlas_);
  }
  std::vector<uint8_t> Take(const Scene& scene) {
    renderer_.Render(scene, atlas_, canvas_);
    return {canvas_.pixels(), canvas_.pixels() + canvas_.width() * canvas_.height() * 4};
  }

 private:
  SpriteAtlas atlas_;
  Renderer renderer_;
  Canvas canvas_;
};

void Touch(WebHost& host, std::string_view path, int64_t finger = 7) {
  const std::optional<Vec2> at = host.Locate(path);
  ASSERT_TRUE(at) << path;
  host.PointerDown(HostInput::Pointer::Touch, finger, at->x, at->y);
  host.PointerUp(HostInput::Pointer::Touch, finger, at->x, at->y);
}

void Tap(HeadlessGame& game, std::string_view path) {
  const std::optional<Vec2> at = game.scene().PressPoint(game.scene().Find(path));
  ASSERT_TRUE(at) << path;
  game.scene().PointerDown(*at);
  game.scene().PointerUp(*at);
}

TEST(WebHostTest, AReplayGoesAsTheRunnerGoes) {
  RecordingBridge bridge;
  WebHost web(bridge, Replay());
  web.Resize(720, 1280);
  HeadlessGame runner(HeadlessOptions{kUtc, 480, 1, 60});
  RunnerShots shots;  // taken where the page draws: after each run of frames

  web.Frames(1);
  runner.Launch();
  ASSERT_EQ(bridge.presents, 1);
  EXPECT_EQ(bridge.lastChanged, (std::vector<IntRect>{{0, 0, 720, 1280}}));
  EXPECT_TRUE(bridge.frame == shots.Take(runner.scene())) << "first frame";

  // A fight, opened by touch and held by a finger for a second.
  Touch(web, "ClickToShowFightView");
  web.Frames(30);
  Tap(runner, "ClickToShowFightView");
  runner.Frames(30);
  EXPECT_TRUE(bridge.frame == shots.Take(runner.scene())) << "the fight opened";
  const std::optional<Vec2> area = web.Locate("Fight/TouchScreen");
  ASSERT_TRUE(area);
  web.PointerDown(HostInput::Pointer::Touch, 3, area->x, area->y);
  web.Frames(60);
  runner.scene().PointerDown(*runner.scene().PressPoint(runner.scene().Find("Fight/TouchScreen")));
  runner.Frames(60);
  EXPECT_TRUE(bridge.frame == shots.Take(runner.scene())) << "a fight";
  EXPECT_LT(bridge.lastChanged.size(), 5u);  // only what changed was copied

  // The same save and the same sounds.
  std::vector<PrefEntry> saved;
  for (const auto& [key, text] : bridge.storage.entries) {
    saved.push_back({key.substr(WebPrefStore::kKeyPrefix.size()), DecodeWebValue(text)});
  }
  const std::vector<PrefEntry> runnerSaved = runner.store().Entries();
  ASSERT_EQ(saved.size(), runnerSaved.size());
  for (size_t i = 0; i < saved.size(); ++i) {
    EXPECT_EQ(saved[i].key, runnerSaved[i].key);
    EXPECT_EQ(saved[i].value, runnerSaved[i].value) << saved[i].key;
  }
  std::vector<std::string> music = bridge.music;
  std::erase(music, "");
  EXPECT_EQ(music, runner.audio.music);
  EXPECT_EQ(bridge.effects, runner.audio.effects);
}

TEST(WebHostTest, TheCanvasIsLetterboxedAndATouchLandsWhereItShows) {
  RecordingBridge bridge;
  WebHost web(bridge, Replay());
  web.Resize(1000, 1000);  // wider than the design: bars left and right
  web.Frames(1);
  ASSERT_EQ(bridge.frameWidth, 1000);
  const Renderer renderer;
  const size_t leftBar = (500 * 1000 + 10) * 4;
  EXPECT_EQ(bridge.frame[leftBar], renderer.barColor.r);
  EXPECT_EQ(bridge.frame[leftBar + 2], renderer.barColor.b);

  const std::optional<Vec2> button = web.Locate("ClickToShowFightView");
  ASSERT_TRUE(button);
  const float canvasLeft = (1000 - 720 * 1000.0f / 1280) / 2;
  EXPECT_GT(button->x, canvasLeft);
  EXPECT_LT(button->x, 1000 - canvasLeft);
  web.PointerDown(HostInput::Pointer::Mouse, 0, button->x, button->y);
  web.PointerUp(HostInput::Pointer::Mouse, 0, button->x, button->y);
  web.Frames(30);
  EXPECT_TRUE(web.game().scene().Find("Fight"));

  // A new size redraws everything.
  web.Resize(400, 800);
  web.Frames(0);
  EXPECT_EQ(bridge.lastChanged, (std::vector<IntRect>{{0, 0, 400, 800}}));
}

TEST(WebHostTest, FramesFollowThePageClampedAndTheFirstIsOneSixtieth) {
  RecordingBridge bridge;
  WebHost web(bridge, {});
  web.Resize(360, 640);
  const Scene& scene = web.game().scene();
  web.Frame(0.0);
  EXPECT_NEAR(scene.unscaledTime(), 1.0 / 60, 1e-6);
  web.Frame(0.02);
  EXPECT_NEAR(scene.unscaledTime(), 1.0 / 60 + 0.02, 1e-6);
  web.Frame(30.0);  // the page was hidden for half a minute
  EXPECT_NEAR(scene.unscaledTime(), 1.0 / 60 + 0.02 + WebHost::kMaxDt, 1e-6);
  web.Frame(-1.0);
  EXPECT_NEAR(scene.unscaledTime(), 1.0 / 60 + 0.02 + WebHost::kMaxDt, 1e-6);
}

// The page's loop as web/page.js runs it: a frame at the next display frame (1/60 s) when the
// host asks for 0, else after the wait it asks for. Returns the number of frames in `seconds`.
int RunPaced(WebHost& web, RecordingBridge& bridge, double seconds) {
  int frames = 0;
  double wait = 1.0 / 60;
  for (double t = 0; t < seconds - 1e-9; ++frames) {
    wait = std::min(wait, seconds - t);  // the last frame lands on `seconds`
    t += wait;
    bridge.nowMs += wait * 1000;
    const double next = web.Frame(wait);
    wait = next > 0 ? next : 1.0 / 60;
  }
  return frames;
}

TEST(WebHostTest, AStillScreenSlowsTheFramesAndEveryoneIsPaidAsBefore) {
  // Two games on one start: one stepped at every display frame as before, one paced.
  RecordingBridge everyBridge, pacedBridge;
  WebHost every(everyBridge, {});
  WebHost paced(pacedBridge, {});
  every.Resize(360, 640);
  paced.Resize(360, 640);
  constexpr double kSeconds = 30;
  for (int i = 0; i < kSeconds * 60; ++i) {
    everyBridge.nowMs += 1000.0 / 60;
    every.Frame(1.0 / 60);
  }
  const int frames = RunPaced(paced, pacedBridge, kSeconds);
  // The idle main screen moves now and then (the axe in the hero's hand grows and shrinks, the
  // coins count up): far fewer frames than the display's, the same time and the same coins.
  EXPECT_LT(frames, kSeconds * 60 * 0.6) << frames;
  EXPECT_GT(frames, kSeconds * 10);  // at least every kStillTick
  EXPECT_NEAR(paced.game().scene().unscaledTime(), every.game().scene().unscaledTime(), 0.02);
  EXPECT_EQ(paced.game().save().GetCoinNum(), every.game().save().GetCoinNum());
  EXPECT_GT(paced.game().save().GetCoinNum(), 0);

  // A touch brings the display's pace back at once, and a held finger keeps it.
  const std::optional<Vec2> fight = paced.Locate("ClickToShowFightView");
  ASSERT_TRUE(fight);
  paced.PointerDown(HostInput::Pointer::Touch, 1, fight->x, fight->y);
  EXPECT_EQ(paced.Frame(0.1), 0.0);
  for (int i = 0; i < 60; ++i) EXPECT_EQ(paced.Frame(1.0 / 60), 0.0) << "held, frame " << i;
}

TEST(WebHostTest, TheWakeLockIsHeldInAFightAndTheBackEntryWhileEscapeHasSomethingToDo) {
  RecordingBridge bridge;
  WebHost web(bridge, Replay());
  web.Resize(720, 1280);
  web.Frames(60);
  EXPECT_FALSE(web.keepsAwake()) << "the main screen lets the screen sleep";
  EXPECT_FALSE(web.showsBackEntry());

  Touch(web, "ClickToShowAxeView");
  web.Frames(30);
  EXPECT_TRUE(web.showsBackEntry());
  EXPECT_FALSE(web.keepsAwake());
  web.EscapeDown();  // the back button
  web.Frames(30);
  EXPECT_FALSE(web.game().scene().Find("AxeView"));
  EXPECT_EQ(bridge.backEntries, (std::vector<bool>{true, false}));

  Touch(web, "ClickToShowFightView");
  web.Frames(30);
  EXPECT_TRUE(web.keepsAwake());
  EXPECT_TRUE(bridge.awake);
  EXPECT_TRUE(web.showsBackEntry());
  // Back asks to leave; asked, Escape has nothing to press, yet the entry stays for the fight.
  web.Back();
  web.Frames(10);
  EXPECT_TRUE(web.Locate("ClickQuitSureViewOkBtn"));
  EXPECT_TRUE(web.showsBackEntry());
  // The page used the entry up: it is asked for again.
  EXPECT_EQ(bridge.backEntries, (std::vector<bool>{true, false, true, true}));
  Touch(web, "ClickQuitSureViewOkBtn");
  web.Frames(60);
  EXPECT_FALSE(web.keepsAwake());
  EXPECT_FALSE(bridge.awake);
  EXPECT_FALSE(web.showsBackEntry());
}

TEST(WebHostTest, HidingThePageClosesTheGameAndALaterVisitFindsItAll) {
  RecordingBridge bridge;
  int64_t coinsBefore = 0;
  {
    WebHost web(bridge, {});
    web.Resize(360, 640);
    web.Frame(0.0);
    coinsBefore = web.game().save().GetCoinNum();
    web.game().battle().DropShow(DropType::Coin, 1000, 100, {0, 0}, 300);
    web.Frame(0.1);
    web.Hide();  // the coins still fly
    EXPECT_EQ(web.game().save().GetCoinNum(), coinsBefore + 1000);
    EXPECT_FALSE(web.store().HasPendingWrites());
  }  // the tab is closed without anything more
  bridge.nowMs += 60'000;
  WebHost reloaded(bridge, {});
  EXPECT_EQ(reloaded.game().save().GetCoinNum(), coinsBefore + 1000);
}

TEST(WebHostTest, ARefusedSaveIsShownUntilACommitGoesThrough) {
  RecordingBridge bridge;
  bridge.storage.entries = {{"other", "kept"}};
  WebHost web(bridge, {});
  web.Resize(360, 640);
  web.Frame(0.0);
  EXPECT_TRUE(bridge.refusals.empty());
  const auto before = bridge.storage.entries;

  bridge.storage.setsBeforeRefusal = 0;
  web.game().save().UpdateCoinNum(50);
  web.Frame(0.1);
  web.Frame(0.1);
  EXPECT_EQ(bridge.refusals, std::vector<bool>{true});
  EXPECT_EQ(bridge.storage.entries, before) << "nothing already saved is lost";
  EXPECT_EQ(web.game().save().GetCoinNum(), 50);

  bridge.storage.setsBeforeRefusal = -1;
  web.game().save().UpdateCoinNum(1);
  web.Frame(0.1);
  EXPECT_EQ(bridge.refusals, (std::vector<bool>{true, false}));
  WebHost reloaded(bridge, {});
  EXPECT_EQ(reloaded.game().save().GetCoinNum(), 51);
}

TEST(WebHostTest, TheClockCheckAsksThePageItselfAndRetriesAfterAFailure) {
  RecordingBridge bridge;
  WebHost web(bridge, Replay());
  web.Resize(360, 640);
  web.Frames(1);
  ASSERT_EQ(bridge.fetches.size(), 1u);
  EXPECT_EQ(bridge.fetches[0].second, bridge.PageUrl());

  HttpResponse failed;
  failed.error = "offline";
  web.Deliver(bridge.fetches[0].first, failed);
  web.Frames(1);
  web.Frames(9 * 60);
  EXPECT_EQ(bridge.fetches.size(), 1u) << "the first retry waits 10 s";
  web.Frames(60);
  ASSERT_EQ(bridge.fetches.size(), 2u);

  // The page's Date an hour ahead of the device: the clock was set back.
  HttpResponse answer;
  answer.ok = true;
  answer.status = 200;
  answer.headers = {{"date", FormatHttpDate(kUtc + 3600)}};
  web.Deliver(bridge.fetches[1].first, answer);
  web.Frames(1);
  EXPECT_TRUE(web.game().scene().Find("CheatPunish"));
}

TEST(BrowserHttpClientTest, AnswersReachTheGameAtPollInArrivalOrderOnce) {
  RecordingBridge bridge;
  BrowserHttpClient http(bridge);
  std::vector<std::string> done;
  auto record = [&](std::string name) {
    return [&done, name](const HttpResponse& response) {
      done.push_back(name + (response.ok ? ":ok" : ":failed"));
    };
  };
  const HttpRequestId a = http.Get("https://a.example/", record("a"));
  const HttpRequestId b = http.Get("https://b.example/", record("b"));
  const HttpRequestId c = http.Get("https://c.example/", [&](const HttpResponse&) {
    done.push_back("c");
    http.Get("https://d.example/", record("d"));  // asked again from inside the callback
  });
  ASSERT_EQ(bridge.fetches.size(), 3u);
  EXPECT_EQ(bridge.fetches[1], (std::pair<HttpRequestId, std::string>{b, "https://b.example/"}));
  HttpResponse ok;
  ok.ok = true;
  http.Deliver(c, ok);
  http.Deliver(a, HttpResponse{});
  http.Deliver(b, ok);
  http.Cancel(b);  // cancelled after its answer came, before the game saw it
  EXPECT_TRUE(done.empty()) << "nothing before Poll";
  http.Poll();
  EXPECT_EQ(done, (std::vector<std::string>{"c", "a:failed"}));
  http.Deliver(a, ok);  // answered already
  http.Deliver(999, ok);
  http.Poll();
  EXPECT_EQ(done.size(), 2u);
  ASSERT_EQ(bridge.fetches.size(), 4u);
  http.Deliver(bridge.fetches[3].first, ok);
  http.Poll();
  EXPECT_EQ(done.back(), "d:ok");
}

TEST(BrowserDeviceTest, OpensOnlyTheLinksTheSettingsName) {
  RecordingBridge bridge;
  const Settings settings = Settings::Defaults();
  BrowserDevice device(bridge, settings);
  device.OpenUrl(settings.catalogueLinksAndroid[2]);
  device.OpenUrl(settings.catalogueLinksIos[0]);
  device.OpenUrl("https://elsewhere.example/");
  device.OpenUrl("javascript:alert(1)");
  device.OpenUrl("");
  EXPECT_EQ(bridge.opened, (std::vector<std::string>{settings.catalogueLinksAndroid[2],
                                                     settings.catalogueLinksIos[0]}));
  bridge.online = false;
  EXPECT_FALSE(device.IsNetworkReachable());
  device.KeepScreenOn(true);
  EXPECT_TRUE(device.screenKeptOn());
  EXPECT_FALSE(bridge.awake) << "the host holds the wake lock, when it matters";
}

}  // namespace
}  // namespace quorvel
