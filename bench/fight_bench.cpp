// The frame step with a fight open: a stage-50 fight in which the hero swings (and misses) every
// 40 frames, so that shots fly, land and raise floating texts, while 200 coin icons are in
// flight (a new batch whenever a batch has landed). Reports the median frame as median_us.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "battle/fight.hpp"
#include "battle/fight_control.hpp"
#include "core/save_edit.hpp"
#include "hosts/headless/headless_game.hpp"

namespace quorvel {
namespace {

void BM_FightFrameWith200FlyingIcons(benchmark::State& state) {
  HeadlessGame host({});
  std::string error;
  SetSavedField(host.store(), host.settings, "nowStage", -1, "50", error);
  SetSavedField(host.store(), host.settings, "axeLevel", 0, "10000000", error);  // outlasts shots
  host.Launch();
  Game& game = host.game();
  game.battle().ClickToShowFightView();
  host.Frames(1);
  Scene& scene = game.scene();
  const Vec2 touch = scene.WorldCenter(scene.Find("Fight/TouchScreen"));

  std::vector<double> frames;
  frames.reserve(1 << 16);
  int64_t frame = 0;
  constexpr float kDt = 1.0f / 60.0f;
  for (auto _ : state) {
    if (scene.FindAll("Drop").empty()) {
      game.battle().DropShow(DropType::Coin, 1'000'000, 200, {0, 0}, 300);
    }
    if (frame % 40 == 0) {
      scene.PointerDown(touch);
      scene.PointerUp(touch);
    }
    ++frame;
    host.clock.AdvanceSeconds(kDt);
    const auto start = std::chrono::steady_clock::now();
    game.Frame(kDt);
    const auto end = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(end - start).count();
    state.SetIterationTime(seconds);
    frames.push_back(seconds);
  }
  if (game.battle().GetFightViewObj() == nullptr) state.SkipWithError("the fight ended");
  std::nth_element(frames.begin(), frames.begin() + frames.size() / 2, frames.end());
  state.counters["median_us"] = frames[frames.size() / 2] * 1e6;
  host.Close();
}
BENCHMARK(BM_FightFrameWith200FlyingIcons)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quorvel
