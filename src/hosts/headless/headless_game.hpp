// The game on deterministic services, as the runner, the tests and the benchmarks run it: a manual
// clock that frames advance, a fixed seed, recorded audio and device, scripted web time, the local
// ad service and age certification with their panels, and a save in memory unless a store is
// handed in. Nothing here reaches the OS, so it builds without any desktop library.
#pragma once

#include <cstdint>
#include <memory>

#include "app/game.hpp"
#include "hosts/ad_video_panel.hpp"
#include "hosts/certification_panel.hpp"
#include "platform/local_ad_service.hpp"
#include "platform/local_anti_addiction.hpp"
#include "platform/memory_pref_store.hpp"
#include "platform/scripted_http_client.hpp"

namespace quorvel {

struct HeadlessOptions {
  int64_t utcSeconds = 1'798'632'000;  // 2026-12-30 12:00:00 UTC
  int32_t tzMinutes = 480;
  uint64_t seed = 1;
  int32_t fps = 60;
};

class HeadlessGame {
 public:
  // `fileStore` replaces the memory save when given.
  explicit HeadlessGame(const HeadlessOptions& options, Settings settings = Settings::Defaults(),
                        std::unique_ptr<PrefStore> fileStore = nullptr);
  ~HeadlessGame();
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  // Builds the game, loading the save, without running a frame.
  void Create();
  // Starts the game and runs its first frame.
  void Launch();
  // Ends the game as a player closing it would; false when the save refused the final commit.
  bool Close();
  // Ends the game without closing it, as a killed process would.
  void Kill();
  // Closes the game and starts it again on the same save.
  void Restart();
  // `count` frames of 1 / fps seconds each.
  void Frames(int64_t count);
  // One frame: the clock moves on `clockSeconds`, the services answer what has come due, the
  // game steps `dt`, and the video panel and the certification panel follow their services.
  void Step(double clockSeconds, float dt);

  // The time server answers with its own clock from now on, `secondsAhead` seconds ahead of the
  // device's (negative: behind).
  void AnswerWebTime(int64_t secondsAhead);

  bool launched() const { return game_ != nullptr; }
  Game& game() { return *game_; }
  Scene& scene() { return game_->scene(); }
  GameControl& control() { return game_->control(); }
  PrefStore& store() { return fileStore_ ? *fileStore_ : memoryStore; }
  Services services();
  int32_t fps() const { return fps_; }

  ManualClock clock;
  SeededRandom random;
  RecordingAudio audio;
  ScriptedHttpClient http;
  RecordingDevice device;
  LocalAdService ads{device};
  AdVideoPanel adVideoPanel;
  LocalAntiAddiction antiAddiction{clock};
  CertificationPanel certificationPanel;
  Settings settings;
  MemoryPrefStore memoryStore;

 private:
  int32_t fps_;
  std::unique_ptr<PrefStore> fileStore_;
  std::unique_ptr<Game> game_;
};

}  // namespace quorvel
