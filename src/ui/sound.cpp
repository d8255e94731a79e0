// Background music and sound effects, and their two settings.
#include <array>

#include "core/game_control.hpp"

namespace quorvel {

namespace {
// Clip names of the music and effect types, as the audio player knows them.
constexpr std::string_view kMainMusic = "main";
constexpr std::string_view kFightMusic = "fight";
constexpr std::array<std::string_view, 6> kEffectClips = {"click",  "win",  "lose",
                                                          "attack", "coin", "perfect"};
}  // namespace

void GameControl::PlayBgMusic(BgMusicType bgMusicType) {
  if (settingBgMusic != 1) return;
  Audio& audio = services_.audio;
  switch (bgMusicType) {
    case BgMusicType::Empty:
      audio.Stop();
      return;
    case BgMusicType::Main:
      audio.SetClip(kMainMusic);
      break;
    case BgMusicType::Fight:
      audio.SetClip(kFightMusic);
      break;
  }
  audio.Play();
}

void GameControl::PlayEffectMusic(EffectMusicType effectMusicType) {
  if (settingEffectMusic != 1) return;
  const auto index = static_cast<size_t>(effectMusicType);
  if (index < kEffectClips.size()) services_.audio.PlayOneShot(kEffectClips[index]);
}

void GameControl::UpdateSettingBgMusic(int32_t value) {
  UpdatePlain("settingBgMusic", 0, int64_t{value}, PlainWrite::OnChange);
  if (value != 0) {
    services_.audio.Play();
  } else {
    services_.audio.Stop();
  }
}

void GameControl::UpdateSettingEffectMusic(int32_t value) {
  UpdatePlain("settingEffectMusic", 0, int64_t{value}, PlainWrite::OnChange);
}

}  // namespace quorvel
