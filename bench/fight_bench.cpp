// The frame step with a fight open: a stage-50 fight in which the hero swings (and misses) every
// 40 frames, so that shots fly, land and raise floating texts, while 200 coin icons are in
// flight (a new batch whenever a batch has landed). Reports the median frame as median_us.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "battle/fight.hpp"
#include "bench_services.hpp"
#include "core/game.hpp"
#include "core/save_edit.hpp"
#include "platform/memory_pref_store.hpp"

namespace quorvel {
namespace {

void BM_FightFrameWith200FlyingIcons(benchmark::State& state) {
  MemoryPrefStore store;
  BenchServices services;
  ManualClock& clock = services.clock;
  std::string error;
  SetSavedField(store, services.settings, "nowStage", -1, "50", error);
  SetSavedField(store, services.settings, "axeLevel", 0, "10000000", error);  // outlasts every shot
  Game game(services.For(store));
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
