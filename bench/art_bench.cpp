// Art generation: every sprite of the game drawn at start-up, on every hardware thread (as the
// game does) and on one thread.
#include <benchmark/benchmark.h>

#include "art/art.hpp"

namespace quorvel {
namespace {

void BM_GenerateArt(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(0));
  for (auto _ : state) {
    SpriteAtlas atlas;
    GenerateArt(atlas, threads);
    benchmark::DoNotOptimize(atlas.size());
  }
}
// 0: one thread per hardware thread; 1: the calling thread only.
BENCHMARK(BM_GenerateArt)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace quorvel
