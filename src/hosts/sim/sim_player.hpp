// One seed of the balance simulation: the real game on the headless host, played through taps on
// its named nodes by a modelled player, day after day, with a row of progress every simulated
// hour.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "app/game.hpp"
#include "core/game_facts.hpp"
#include "hosts/sim/profile.hpp"

namespace quorvel {

// The player's progress at the top of a simulated hour.
struct ProgressRow {
  int32_t hour = 0;        // simulated hours since the start
  double playedHours = 0;  // hours of those the game was open
  int32_t stage = 0;       // the stage to fight next
  int64_t coins = 0;
  int64_t coinsEarned = 0;  // every coin gained so far, spending left out
  int64_t diamonds = 0;
  std::array<int32_t, kAxeCount> axeLevels{};
  std::array<int32_t, kSkillCount> talentLevels{};
  int32_t adsWatched = 0;  // videos played to their reward
  int32_t fightsWon = 0;
  int32_t fightsLost = 0;
  int32_t rerolls = 0;    // property rerolls paid for
  int32_t timeSkips = 0;  // time skips used, free and paid
  int32_t axeUsed = 0;    // the axe in use
};

struct SeedResult {
  std::vector<ProgressRow> rows;  // hours 0 to days * 24
  double simulatedSeconds = 0;    // the clock's advance, absences included
  // The first wall: the first stage that cost kWallLosses lost fights; 0 when none did.
  int32_t wallStage = 0;
  double wallHour = 0;         // simulated hours since the start when its last loss of those came
  double wallPlayedHours = 0;  // hours played by then
};

inline constexpr int32_t kWallLosses = 3;

// Plays `days` simulated days of a fresh game with `seed` (the game's and the player's random
// both follow it) and returns the hourly rows.
SeedResult SimulateSeed(const PlayerProfile& profile, uint64_t seed, int32_t days);

}  // namespace quorvel
