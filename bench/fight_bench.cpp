// The frame step with a fight open: a stage-50 fight in which the hero swings (and misses) every
// 40 frames, so that shots fly, land and raise floating texts, while 200 coin icons are in
// flight (a new batch whenever a batch has landed). Reports the median frame as median_us.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "battle/fight.hpp"
#include "core/game.hpp"
#include "core/save_edit.hpp"
#include "platform/memory_pref_store.hpp"
#include "platform/scripted_http_client.hpp"

namespace quorvel {
namespace {

void BM_FightFrameWith200FlyingIcons(benchmark::State& state) {
  MemoryPrefStore store;
  ManualClock clock{1'798'632'000, 480};
  SeededRandom random{1};
  RecordingAudio audio;
  ScriptedHttpClient http;
  RecordingDevice device;
  const Settings settings = Settings::Defaults();
  std::string error;
  SetSavedField(store, settings, "nowStage", -1, "50", error);
  SetSavedField(store, settings, "axeLevel", 0, "10000000", error);  // outlasts every shot
  Game game(Services{store, clock, random, audio, http, device, settings});
  constexpr float kDt = 1.0f / 60.0f;
  game.Frame(kDt);
  game.control().ClickToShowFightView();
  game.Frame(kDt);
  Scene& scene = game.scene();
  const Vec2 touch = scene.WorldCenter(scene.Find("Fight/TouchScreen"));

  std::vector<double> frames;
  frames.reserve(1 << 16);
  int64_t frame = 0;
  for (auto _ : state) {
    if (scene.FindAll("Drop").empty()) {
      game.control().DropShow(DropType::Coin, 1'000'000, 200, {0, 0}, 300);
    }
    if (frame % 40 == 0) {
      scene.PointerDown(touch);
      scene.PointerUp(touch);
    }
    ++frame;
    clock.AdvanceSeconds(kDt);
    const auto start = std::chrono::steady_clock::now();
    game.Frame(kDt);
    const auto end = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(end - start).count();
    state.SetIterationTime(seconds);
    frames.push_back(seconds);
  }
  if (game.control().GetFightViewObj() == nullptr) state.SkipWithError("the fight ended");
  std::nth_element(frames.begin(), frames.begin() + frames.size() / 2, frames.end());
  state.counters["median_us"] = frames[frames.size() / 2] * 1e6;
  game.Close();
}
BENCHMARK(BM_FightFrameWith200FlyingIcons)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quorvel
