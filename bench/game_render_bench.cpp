// Rendering the game's own frames with its art: the main screen and a fight in progress at
// 720 x 1280, each fully redrawn every iteration (pixels touched per frame reported); and ten
// seconds of the main screen left alone in the desktop's default 450 x 800 window, frames and
// redraws as the window runs them (the idle cost, in milliseconds of work per second).
#include <benchmark/benchmark.h>

#include "art/art.hpp"
#include "bench_scenes.hpp"
#include "engine/renderer.hpp"
#include "hosts/headless/headless_game.hpp"

namespace quorvel {
namespace {

void BM_RenderGameFrame(benchmark::State& state) {
  const bool fight = state.range(0) == 1;
  HeadlessGame host({});
  LaunchBenchScene(host, fight);
  Game& game = host.game();
  SpriteAtlas atlas;
  GenerateArt(atlas);
  Renderer renderer;
  Canvas canvas(static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight));
  renderer.Render(game.scene(), atlas, canvas);  // warms the glyph cache
  for (auto _ : state) {
    renderer.Invalidate();
    renderer.Render(game.scene(), atlas, canvas);
  }
  state.counters["pixels"] = static_cast<double>(renderer.stats().pixelsTouched);
  state.counters["items"] = renderer.stats().items;
}
BENCHMARK(BM_RenderGameFrame)->Arg(0)->Arg(1)->ArgNames({"fight"})->Unit(benchmark::kMillisecond);

void BM_MainScreenIdleTenSeconds(benchmark::State& state) {
  HeadlessGame host({});
  host.Launch();
  Game& game = host.game();
  SpriteAtlas atlas;
  GenerateArt(atlas);
  Renderer renderer;
  Canvas canvas(450, 800);
  constexpr float kDt = 1.0f / 60.0f;
  for (int i = 0; i < 600; ++i) {  // one whole cycle of the axe animation first
    game.Frame(kDt);
    renderer.Render(game.scene(), atlas, canvas);
  }
  uint64_t pixels = 0, redraws = 0;
  for (auto _ : state) {
    for (int i = 0; i < 600; ++i) {
      host.Frames(1);
      renderer.Render(game.scene(), atlas, canvas);
      pixels += renderer.stats().pixelsTouched;
      redraws += renderer.stats().pixelsTouched > 0 ? 1 : 0;
    }
  }
  const double seconds = 10.0 * static_cast<double>(state.iterations());
  state.counters["pixels_per_s"] = static_cast<double>(pixels) / seconds;
  state.counters["redraws_per_s"] = static_cast<double>(redraws) / seconds;
}
BENCHMARK(BM_MainScreenIdleTenSeconds)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorvel
