// Background music and sound effects, and their two settings.
#include "ui/sound.hpp"

#include <array>

#include "core/save_ledger.hpp"
#include "core/services.hpp"
#include "ui/sound_state.hpp"

namespace quorvel {

namespace {
// Clip names of the music and effect types, as the audio player knows them.
constexpr std::string_view kMainMusic = "main";
constexpr std::string_view kFightMusic = "fight";
// Indexed by the numeric value of EffectMusicType, so the order here must follow that enum.
constexpr std::array<std::string_view, 6> kEffectClips = {"click",  "win",  "lose",
                                                          "attack", "coin", "perfect"};
}  // namespace

void Sound::PlayBgMusic(BgMusicType bgMusicType) {
  // Any setting but 1 leaves the player untouched: no clip is set and nothing starts or stops.
  if (state.settingBgMusic != 1) return;
  Audio& audio = services().audio;
  switch (bgMusicType) {
    case BgMusicType::Empty:
      // Returns at once, so the shared Play below is reached only after a clip has been chosen.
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

void Sound::PlayEffectMusic(EffectMusicType effectMusicType) {
  if (state.settingEffectMusic != 1) return;
  const auto index = static_cast<size_t>(effectMusicType);
  // A value beyond the table plays nothing; a negative one turns into a huge index and is caught
  // by the same check.
  if (index < kEffectClips.size()) services().audio.PlayOneShot(kEffectClips[index]);
}

void Sound::UpdateSettingBgMusic(int32_t value) {
  save().UpdatePlain("settingBgMusic", 0, int64_t{value}, SaveLedger::PlainWrite::OnChange);
  if (value != 0) {
    // No clip is chosen here, so the player goes on with whichever one it already has.
    services().audio.Play();
  } else {
    services().audio.Stop();
  }
}

// Unlike the music setting, this makes no audio call, so an effect already sounding is not cut
// off.
void Sound::UpdateSettingEffectMusic(int32_t value) {
  save().UpdatePlain("settingEffectMusic", 0, int64_t{value}, SaveLedger::PlainWrite::OnChange);
}

int32_t Sound::GetSettingBgMusic() const {
  return state.settingBgMusic;
}
int32_t Sound::GetSettingEffectMusic() const {
  return state.settingEffectMusic;
}

}  // namespace quorvel
