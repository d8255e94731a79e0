// The facts every part of the game agrees on: how many axes, talents, qualities and linked-game
// slots there are, the talent and axe ids, one row per axe (what art, growth and battle read of
// it), and the coin talent's factor. Each constant says its unit.
#pragma once

#include <cstdint>

namespace quorvel {

inline constexpr int kAxeCount = 12;
inline constexpr int kSkillCount = 9;
// Property qualities, 1 (B) to 12 (10S).
inline constexpr int32_t kQualityCount = 12;
inline constexpr int kMoreGameCount = 10;
// Levels of the aim talent each linked game gives.
inline constexpr int32_t kAimLevelsPerLinkedGame = 10;
// The most coins, diamonds or pending offline coins a save holds.
inline constexpr int64_t kLedgerMax = 9'000'000'000'000'000'000;

// Talent ids: each talent's index in the saved skillLevel list and in the talent tables.
enum SkillId : int32_t {
  kSkillLightning = 0,    // a perfect hit calls lightning
  kSkillBlock = 1,        // blocks part of every shot
  kSkillAim = 2,          // raises the hit percentage
  kSkillTornado = 3,      // a chance of a tornado with the lightning
  kSkillDoubleBlock = 4,  // a chance that a block counts twice
  kSkillStageJump = 5,    // stages skipped by a win
  kSkillWildfire = 6,     // a chance of wildfire with the lightning
  kSkillBlockHeal = 7,    // a chance that a block heals
  kSkillCoinIncome = 8,   // more coins from every source
};

// Axe ids: each axe's index in the saved axe lists and in the axe table.
enum AxeId : int32_t {
  kAxeNether = 0,
  kAxeIceCrystal = 1,
  kAxeLucky = 2,
  kAxeSoulShatter = 3,
  kAxeBloodthirst = 4,
  kAxeShock = 5,
  kAxeReaper = 6,
  kAxeDragonWing = 7,
  kAxeObsidian = 8,
  kAxeWhirlwind = 9,
  kAxeDemon = 10,
  kAxeOneStrike = 11,
};

// What sets an axe apart in a fight, beyond its factors.
enum class AxeSignature : uint8_t {
  None,
  Desperation,  // more damage the more hit points the hero has lost
  LuckyStrike,  // every swing hits × a random 1.00 to 10.00
  Shatter,      // every swing adds 15 % of the enemy's hit points, which talents do not build on
  StunBreaker,  // double damage on a stunned enemy
  Execution,    // more damage the more hit points the enemy has lost, at least a fifth more
  Bloodthirst,  // life steal × 1.2, and 15 % of the hit points back at every kill
  WildShots,    // every shot hits × a random 0.00 to 1.50
  ShotCap,      // twice against every enemy, a shot takes at most 30 % of the hit points
  LastStand,    // once a fight, a killing shot leaves 1 hit point
  OpeningCrit,  // the first swing at every enemy is critical
};

struct AxeRow {
  int32_t unlockStage;     // stage; unlocked once the stage to fight next is above it
  float hpFactor;          // hit points per level of the axe in use
  float atkFactor;         // attack per level of the axe in use
  AxeSignature signature;  // its rule in a fight
  float bladeLength;       // battle units: how far the blade reaches along the handle
  uint32_t trailColor;     // 0xRRGGBB: the swing trail's start colour
};

inline constexpr AxeRow kAxeRows[kAxeCount] = {
    {0, 10, 10, AxeSignature::Desperation, 70, 0x7466F7},
    {10, 9, 12, AxeSignature::None, 50, 0x58BEE0},
    {25, 10, 3, AxeSignature::LuckyStrike, 70, 0xD4A655},
    {50, 9, 10, AxeSignature::Shatter, 70, 0xA830FE},
    {75, 11, 9, AxeSignature::Bloodthirst, 70, 0xFE9937},
    {100, 9, 13, AxeSignature::StunBreaker, 70, 0x6ED2B9},
    {125, 10, 10, AxeSignature::Execution, 70, 0xB1A6A5},
    {150, 11, 11, AxeSignature::None, 100, 0x8DE26E},
    {175, 13, 9, AxeSignature::WildShots, 70, 0x37404F},
    {200, 9, 12, AxeSignature::ShotCap, 70, 0xFDEB95},
    {250, 10, 12, AxeSignature::LastStand, 70, 0x6C87EC},
    {300, 8, 14, AxeSignature::OpeningCrit, 70, 0x02A972},
};

// The row of `axeId`; null for an id outside the table.
inline const AxeRow* AxeRowOf(int32_t axeId) {
  return axeId >= 0 && axeId < kAxeCount ? &kAxeRows[axeId] : nullptr;
}
// The signature of `axeId`; none for an id outside the table.
inline AxeSignature AxeSignatureOf(int32_t axeId) {
  const AxeRow* row = AxeRowOf(axeId);
  return row ? row->signature : AxeSignature::None;
}

// What the coin talent's value `coinTalentValue` (percent) gives every coin income: the factor
// 1 + value / 100, in single precision.
inline float CoinTalentFactor(int32_t coinTalentValue) {
  return 1.0f + static_cast<float>(coinTalentValue) * 0.01f;
}

}  // namespace quorvel
