// Background music and sound effects, and their two settings.
#pragma once

#include <cstdint>

#include "core/game_parts.hpp"

namespace quorvel {

struct SoundState;

enum class BgMusicType : int32_t { Empty = 0, Main = 1, Fight = 2 };
enum class EffectMusicType : int32_t {
  ClickBtn = 0,
  FightWin = 1,
  FightLose = 2,
  Attack = 3,
  Coin = 4,
  PerfectHit = 5  // a swing of 85 % or more
};

class Sound final : public GamePart {
 public:
  Sound(const GameParts* parts, SoundState& state) : GamePart(parts), state(state) {}

  void PlayBgMusic(BgMusicType bgMusicType);
  void PlayEffectMusic(EffectMusicType effectMusicType);
  void UpdateSettingBgMusic(int32_t value);
  void UpdateSettingEffectMusic(int32_t value);
  int32_t GetSettingBgMusic() const;
  int32_t GetSettingEffectMusic() const;

 private:
  SoundState& state;
};

}  // namespace quorvel
