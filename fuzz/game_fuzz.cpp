// Fuzz target: the whole game on a fuzzed save, played by random presses. Input: a count of save
// writes and the writes (each a saved field or a plain key, as the game writes it or as an
// outside edit would, with a value drawn from dates, times, bounds and texts near what the game
// keeps), then the play: presses of whatever a finger reaches, held touches, frames, restarts,
// kills, the clock moving in the background and the network, time server, ad service and age
// check changing their answers. The game must survive every input; the sanitizers and the
// game's own asserts judge the rest.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/save_edit.hpp"
#include "core/save_table.hpp"
#include "fuzz_target.hpp"
#include "game_driver.hpp"
#include "platform/clock.hpp"

namespace {

using namespace quorvel;

constexpr int64_t kUtc = 1'798'632'000;  // 2026-12-30 12:00:00 UTC, 20:00 in UTC+8
constexpr int32_t kToday = 20261230;
constexpr int32_t kMaxSaveWrites = 16;
constexpr int32_t kMaxSteps = 96;
constexpr int32_t kFps = 30;             // half the frames of 60 fps for the same play
constexpr int64_t kFrameBudget = 1'800;  // one minute of play
constexpr int32_t kMaxRestarts = 6;

// Values near the bounds and the forms the game keeps: counts, levels, flags, 32-bit edges.
constexpr std::array<int64_t, 18> kNumbers = {
    0,         1,         -1,        2,        3,    5,           10,
    12,        99,        100,       300,      1000, 999'999'999, 2'000'000'000,
    INT32_MAX, INT32_MIN, INT64_MAX, INT64_MIN};
// Calendar dates as the game stores days (yyyymmdd), around today and far from it.
constexpr std::array<int32_t, 9> kDays = {kToday,   20261229, 20261231, 20270101, 20200101,
                                          19700101, 99991231, 0,        20261330};
// Seconds against now, for stored times, the background clock and the time server.
constexpr std::array<int64_t, 10> kOffsets = {0,      1,       -1,      59,         -3'600,
                                              86'400, -86'400, 604'800, 31'536'000, -31'536'000};

std::string Value(fuzz::FuzzInput& in, const Settings& settings) {
  switch (in.Byte() % 6) {
    case 0:
      return std::to_string(kNumbers[in.Below(kNumbers.size())]);
    case 1:
      return std::to_string(kDays[in.Below(kDays.size())]);
    case 2:
      return std::to_string(kUtc + kOffsets[in.Below(kOffsets.size())]);
    case 3:  // a shadow-like value: the encoding's addend plus a small number
      return std::to_string(int64_t{settings.shadowAdd} + in.InRange(-2, 200));
    case 4:
      return std::to_string(in.Bits<int32_t>());
    default:
      return std::string(in.Text(24));
  }
}

// One saved value: a row of the save table and, for a list, an entry.
struct SavedSlot {
  const SaveRow& row;
  int32_t index;
  std::string PlainKey() const {
    return row.IsList() ? IndexedKey(row.key, index) : std::string(row.key);
  }
};

SavedSlot PickSlot(fuzz::FuzzInput& in) {
  const std::span<const SaveRow> rows = SaveTable();
  const SaveRow& row = rows[in.Below(static_cast<uint32_t>(rows.size()))];
  return {row, static_cast<int32_t>(in.Below(static_cast<uint32_t>(row.count)))};
}

void WriteSave(fuzz::FuzzInput& in, HeadlessGame& game) {
  const int32_t writes = static_cast<int32_t>(in.Below(kMaxSaveWrites + 1));
  for (int32_t i = 0; i < writes; ++i) {
    const bool outsideEdit = in.Bool();
    const SavedSlot slot = PickSlot(in);
    const std::string value = Value(in, game.settings);
    std::string error;  // a value that does not fit its field is refused, as the runner's is
    if (outsideEdit || slot.row.base != DefaultBase::Zero) {
      TamperKey(game.store(), game.settings, slot.PlainKey(), value, error);
    } else {
      SetSavedField(game.store(), game.settings, slot.row.key, slot.row.IsList() ? slot.index : -1,
                    value, error);
    }
  }
}

// The services' answers change as a player's surroundings would.
void ChangeSurroundings(fuzz::FuzzInput& in, HeadlessGame& game) {
  switch (in.Byte() % 8) {
    case 0:
      game.device.networkReachable = game.http.reachable = !game.http.reachable;
      break;
    case 1:
      game.AnswerWebTime(kOffsets[in.Below(kOffsets.size())]);
      break;
    case 2:
      game.http.AnswerWithDate(std::string(in.Text(40)));
      break;
    case 3:
      game.http.AnswerWithoutDate();
      break;
    case 4:
      game.http.FailRequests();
      break;
    case 5:
      game.ads.SetMode(static_cast<LocalAdService::Mode>(in.Below(4)));
      break;
    case 6: {
      constexpr int32_t kCertCodes[] = {500, 1030, 1050, 9002};
      game.antiAddiction.QueueResult(kCertCodes[in.Below(std::size(kCertCodes))]);
      break;
    }
    default:  // the game in the background while the clock moves on
      game.clock.AdvanceSeconds(
          static_cast<double>(std::max<int64_t>(kOffsets[in.Below(kOffsets.size())], 0)));
      break;
  }
}

}  // namespace

QUORVEL_FUZZ_TARGET(game) {
  fuzz::QuietLog quiet;
  fuzz::FuzzInput in(data, size);
  HeadlessGame game(HeadlessOptions{kUtc, 480, 1, kFps});
  WriteSave(in, game);
  game.Launch();

  int64_t frames = 0;
  int32_t restarts = 0;
  for (int32_t step = 0; step < kMaxSteps && !in.empty() && frames < kFrameBudget; ++step) {
    const uint8_t op = in.Byte();
    switch (op % 10) {
      case 0:
      case 1:
      case 2:
      case 3:
      case 4: {  // a tap, or a touch held up to four seconds
        const std::optional<fuzz::Reachable> target =
            fuzz::PickReachable(game.scene(), game.scene().root(), in.Byte());
        if (!target) break;
        const int64_t hold = op % 10 == 4 ? in.Below(kFps * 4 + 1) : 0;
        fuzz::Press(game, *target, hold);
        frames += hold + 1;
        break;
      }
      case 5:
      case 6: {
        const int64_t count = std::min<int64_t>(in.Below(kFps * 10 + 1), kFrameBudget - frames);
        game.Frames(count);
        frames += count;
        break;
      }
      case 7:
        if (restarts++ >= kMaxRestarts) break;
        if (op & 0x80) {
          game.Kill();  // the process dies: only what was committed is left
          game.Launch();
        } else {
          game.Restart();
        }
        break;
      case 8: {  // an outside edit while the game runs, seen at the next start
        std::string error;
        const std::string key = PickSlot(in).PlainKey();
        TamperKey(game.store(), game.settings, key, Value(in, game.settings), error);
        break;
      }
      default:
        ChangeSurroundings(in, game);
        break;
    }
  }
  game.Close();
  return 0;
}
