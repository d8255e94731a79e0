// The SDL2 audio player and its mixer. The game thread changes the voices only while holding the
// device lock, for a few assignments; the callback (which SDL runs under that lock) mixes them
// without allocating.
#include "platform/desktop/sdl_audio.hpp"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/log.hpp"

namespace quorvel {

namespace {

// ALSA's library writes its own lines to stderr when it finds no sound card (eight of them for
// one failed open), before SDL reports the failure that the player gets as one line of ours.
// Its error handler is process-wide: the library is opened here before SDL opens it, and SDL's
// later dlopen shares this instance. Without the library there is nothing to quiet.
void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

void* QuietAlsa() {
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (alsa == nullptr) return nullptr;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
    set(&IgnoreAlsaMessage);
  }
  return alsa;
}

}  // namespace

void MixVoices(std::span<int16_t> stereo, std::span<MixVoice> voices) {
  // Sums are kept in 32 bits a chunk at a time and saturated once, so the order of the voices
  // never matters.
  constexpr std::size_t kChunk = 256;
  int32_t sum[kChunk * 2];
  const std::size_t frames = stereo.size() / 2;
  for (std::size_t start = 0; start < frames; start += kChunk) {
    const std::size_t count = std::min(kChunk, frames - start);
    std::fill(sum, sum + count * 2, 0);
    for (MixVoice& voice : voices) {
      const int32_t gain = static_cast<int32_t>(std::lround(voice.gain * 32768.0f));  // Q15
      const int right = voice.channels - 1;  // a mono voice gives its one sample to both sides
      std::size_t frame = 0;
      while (voice.samples != nullptr && frame < count) {
        if (voice.position >= voice.frames) {
          if (!voice.loops || voice.frames == 0) {
            voice = MixVoice{};
            break;
          }
          voice.position = 0;
        }
        const std::size_t run = std::min(count - frame, voice.frames - voice.position);
        const int16_t* in = voice.samples + voice.position * voice.channels;
        int32_t* out = sum + frame * 2;
        for (std::size_t i = 0; i < run; ++i, in += voice.channels, out += 2) {
          out[0] += (in[0] * gain) >> 15;
          out[1] += (in[right] * gain) >> 15;
        }
        frame += run;
        voice.position += run;
      }
      // A one-shot that ends exactly with the chunk is freed now rather than on the next call.
      if (voice.samples != nullptr && !voice.loops && voice.position >= voice.frames) {
        voice = MixVoice{};
      }
    }
    int16_t* out = stereo.data() + start * 2;
    for (std::size_t i = 0; i < count * 2; ++i) {
      out[i] = static_cast<int16_t>(std::clamp(sum[i], int32_t{-32768}, int32_t{32767}));
    }
  }
}

SdlAudio::SdlAudio(std::vector<PcmClip> clips) {
  AddClips(std::move(clips));
  Open();
}

SdlAudio::SdlAudio() : awaitingClips_(true) {
  Open();
}

void SdlAudio::AddClips(std::vector<PcmClip> clips) {
  for (PcmClip& clip : clips) {
    if (clip.sampleRate != kSampleRate || (clip.channels != 1 && clip.channels != 2)) {
      LogLine("audio: clip \"" + clip.name + "\" skipped: " + std::to_string(clip.sampleRate) +
              " Hz, " + std::to_string(clip.channels) + " channels (needs " +
              std::to_string(kSampleRate) + " Hz, mono or stereo)");
      continue;
    }
    clips_.push_back(std::move(clip));
  }
  const bool waited = awaitingClips_;
  awaitingClips_ = false;
  if (waited && playing_) Play();
}

void SdlAudio::Open() {
  alsa_ = QuietAlsa();
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      LogLine(std::string("audio: no audio driver, playing silently: ") + SDL_GetError());
      return;
    }
    ownsAudioSubsystem_ = true;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = kSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 2;
  // About 23 ms: half the wake-ups of 12 ms, and still well under what a player notices between
  // a swing and its sound.
  wanted.samples = 1024;
  wanted.callback = &SdlAudio::Fill;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  // No changes allowed: SDL converts to whatever the hardware wants behind this format.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (device_ == 0) {
    LogLine(std::string("audio: no audio device, playing silently: ") + SDL_GetError());
    if (ownsAudioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ownsAudioSubsystem_ = false;
    return;
  }
  SDL_PauseAudioDevice(device_, 0);
}

SdlAudio::~SdlAudio() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (ownsAudioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  if (alsa_ != nullptr) dlclose(alsa_);
}

void SdlAudio::Fill(void* self, uint8_t* stream, int bytes) {
  auto* audio = static_cast<SdlAudio*>(self);
  MixVoices({reinterpret_cast<int16_t*>(stream), static_cast<std::size_t>(bytes) / 2},
            audio->voices_);
}

void SdlAudio::Lock() const {
  if (device_ != 0) SDL_LockAudioDevice(device_);
}

void SdlAudio::Unlock() const {
  if (device_ != 0) SDL_UnlockAudioDevice(device_);
}

const PcmClip* SdlAudio::Find(std::string_view name) {
  for (const PcmClip& clip : clips_) {
    if (clip.name == name) return &clip;
  }
  if (awaitingClips_) return nullptr;
  if (std::find(reportedUnknown_.begin(), reportedUnknown_.end(), name) == reportedUnknown_.end()) {
    reportedUnknown_.emplace_back(name);
    LogLine("audio: no clip named \"" + std::string(name) + "\"");
  }
  return nullptr;
}

void SdlAudio::SetClip(std::string_view clip) {
  clip_ = clip;
}

void SdlAudio::Play() {
  playing_ = !clip_.empty();
  if (!playing_ || device_ == 0) return;
  const PcmClip* clip = Find(clip_);
  MixVoice music;
  if (clip != nullptr) {
    music = {clip->samples.data(),
             clip->samples.size() / clip->channels,
             clip->channels,
             0,
             true,
             kMusicGain};
  }
  Lock();
  voices_[0] = music;
  Unlock();
}

void SdlAudio::Stop() {
  playing_ = false;
  Lock();
  voices_[0] = MixVoice{};
  Unlock();
}

void SdlAudio::PlayOneShot(std::string_view name) {
  if (device_ == 0) return;
  const PcmClip* clip = Find(name);
  if (clip == nullptr) return;
  const MixVoice effect{
      clip->samples.data(), clip->samples.size() / clip->channels, clip->channels, 0, false,
      kEffectGain};
  Lock();
  // A free voice if there is one, else the effect that has played longest.
  auto slot = std::find_if(voices_.begin() + 1, voices_.end(),
                           [](const MixVoice& voice) { return voice.samples == nullptr; });
  if (slot == voices_.end()) {
    slot = std::max_element(
        voices_.begin() + 1, voices_.end(),
        [](const MixVoice& a, const MixVoice& b) { return a.position < b.position; });
  }
  *slot = effect;
  Unlock();
}

bool SdlAudio::MusicSounding() const {
  Lock();
  const bool sounding = voices_[0].samples != nullptr;
  Unlock();
  return sounding;
}

int SdlAudio::ActiveEffects() const {
  Lock();
  const auto count = std::count_if(voices_.begin() + 1, voices_.end(),
                                   [](const MixVoice& voice) { return voice.samples != nullptr; });
  Unlock();
  return static_cast<int>(count);
}

}  // namespace quorvel
