// Shared facts about the twelve axes: unlock and evolution stages, property stage and quality cap,
// quality names, and the stored form of an axe's random properties.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/game_facts.hpp"

namespace quorvel {

// Row 0 unused, row 1 the unlock stage, rows 2..10 the stage after which the axe reaches that
// property stage. Columns are axe ids.
int32_t AxeUnlockStage(int32_t row, int32_t axeId);

// Unlocked once the stage to fight next is above the axe's unlock stage.
bool IsAxeUnlocked(int32_t nowStage, int32_t axeId);
// The largest row r in 2..10 with nowStage above it, else 1.
int32_t AxePropertyStage(int32_t nowStage, int32_t axeId);
// The highest quality a property of this axe can count at (3..12).
inline int32_t AxeQualityCap(int32_t nowStage, int32_t axeId) {
  return AxePropertyStage(nowStage, axeId) + 2;
}

// "B", "A", "S", "2S" ... "10S" for qualities 1..12; empty outside.
std::string QualityName(int32_t quality);

// Type codes of random properties.
enum class PropertyType : int32_t {
  Unknown = -1,  // not a known code, or not digits: no effect
  HpAndAtk = 11,
  Vampiric = 15,
  Dodge = 16,
  DmgReduce = 17,
  FinalHurt = 18,
  Stun = 19,
  HpAndAtkHelp = 51,
};

struct PropertyEntry {
  int32_t code = -1;    // the two-digit type code, -1 when the characters are not digits
  int32_t quality = 0;  // the two-digit stored quality (0..99), 0 when not digits
  PropertyType type() const;
};

inline constexpr int32_t kMaxPropertySlots = 5;

// How many entries of a stored property string count: min(length / 4, 5).
int32_t CountedPropertyEntries(std::string_view properties);
// Entry i (0-based, below the counted number) of a stored property string.
PropertyEntry PropertyEntryAt(std::string_view properties, int32_t i);

}  // namespace quorvel
