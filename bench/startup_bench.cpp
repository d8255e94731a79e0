// Start-up: from opening the save file to the end of the start-up sequence (the first frame), on
// a fresh save and on a full one (every key written, properties on every axe).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench_services.hpp"
#include "core/game.hpp"
#include "core/save_edit.hpp"
#include "platform/sqlite_pref_store.hpp"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

void FillFullSave(PrefStore& store, const Settings& settings) {
  std::string error;
  for (const SaveRow& row : GameControl::SaveTable()) {
    if (row.base != DefaultBase::Zero) continue;  // shadows follow their values
    for (int32_t i = 0; i < row.count; ++i) {
      const std::string value =
          row.kind == StoredKind::String
              ? (row.key == "userId" ? "6393422880001666663668" : "11031601510217041805")
              : std::to_string(row.key == "nowStage" ? 2500 : 3 + i);
      SetSavedField(store, settings, row.key, row.IsList() ? i : -1, value, error);
    }
  }
}

void BM_StartUp(benchmark::State& state) {
  const bool full = state.range(0) == 1;
  const fs::path dir = fs::temp_directory_path() / "quorvel_startup_bench";
  fs::remove_all(dir);
  const std::string path = (dir / "save.db").string();
  BenchServices s;
  if (full) {
    auto store = SqlitePrefStore::Open(path, nullptr);
    FillFullSave(*store, s.settings);
  }
  for (auto _ : state) {
    auto store = SqlitePrefStore::Open(path, nullptr);
    Game game(s.For(*store));
    game.Frame(1.0f / 60.0f);
    benchmark::DoNotOptimize(game.control().GetCoinNum());
    state.PauseTiming();
    game.Close();
    if (!full) {
      store->DeleteAll();
    }
    state.ResumeTiming();
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_StartUp)->Arg(0)->Arg(1)->ArgNames({"full"})->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quorvel
