// Start-up: from opening the save file to the end of the start-up sequence (the first frame), on
// a fresh save and on a full one (every key written, properties on every axe).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/save_edit.hpp"
#include "core/save_ledger.hpp"
#include "hosts/headless/headless_game.hpp"
#include "platform/desktop/sqlite_pref_store.hpp"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

void FillFullSave(PrefStore& store, const Settings& settings) {
  std::string error;
  for (const SaveRow& row : SaveTable()) {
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
  if (full) {
    auto store = SqlitePrefStore::Open(path, nullptr);
    FillFullSave(*store, Settings::Defaults());
  }
  for (auto _ : state) {
    HeadlessGame host({}, Settings::Defaults(), SqlitePrefStore::Open(path, nullptr));
    host.Launch();
    benchmark::DoNotOptimize(host.game().save().GetCoinNum());
    state.PauseTiming();
    host.Close();
    if (!full) host.store().DeleteAll();
    state.ResumeTiming();
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_StartUp)->Arg(0)->Arg(1)->ArgNames({"full"})->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quorvel
