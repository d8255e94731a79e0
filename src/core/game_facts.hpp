// The counts every part of the game agrees on: how many axes, talents and linked-game slots there
// are. Read by the save table, the art, growth and battle.
#pragma once

#include <cstdint>

namespace quorvel {

inline constexpr int kAxeCount = 12;
inline constexpr int kSkillCount = 9;
inline constexpr int kMoreGameCount = 10;
// Levels of the aim talent each linked game gives.
inline constexpr int32_t kAimLevelsPerLinkedGame = 10;
// The most coins, diamonds or pending offline coins a save holds.
inline constexpr int64_t kLedgerMax = 9'000'000'000'000'000'000;

}  // namespace quorvel
