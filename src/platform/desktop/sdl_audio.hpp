// The desktop audio player on SDL2: one looping music voice and up to eight one-shot effects,
// mixed into 16-bit stereo at 44.1 kHz in the device callback. Clips arrive as plain PCM; the host
// converts whatever made them. With no audio device (no driver, or the device fails to open) it
// logs one line and keeps only the state, like a silent recorder; the sound library's own
// messages about the missing device are kept off stderr.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio.hpp"

namespace quorvel {

struct PcmClip {
  std::string name;
  std::vector<int16_t> samples;  // interleaved frames
  int sampleRate = 0;            // must be SdlAudio::kSampleRate
  int channels = 1;              // 1 or 2
};

// One clip sounding in the mixer. A voice without samples is free.
struct MixVoice {
  const int16_t* samples = nullptr;
  std::size_t frames = 0;
  int channels = 1;
  std::size_t position = 0;  // the next frame to play
  bool loops = false;
  float gain = 1.0f;  // 0..1
};

// Writes the sum of the busy voices into `stereo` (interleaved left/right frames), advancing each:
// a looping voice wraps to its start, a one-shot that reaches its end is freed. Mono voices play
// on both sides; sums saturate at the 16-bit limits. No allocation.
void MixVoices(std::span<int16_t> stereo, std::span<MixVoice> voices);

class SdlAudio final : public Audio {
 public:
  static constexpr int kSampleRate = 44100;
  static constexpr int kMaxEffects = 8;  // a ninth one-shot replaces the one that began first

  explicit SdlAudio(std::vector<PcmClip> clips);
  // The device opens now, the clips come later (AddClips): the window's first frame does not
  // wait for them. Until then music asked for waits for its clip and effects are dropped.
  SdlAudio();
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Changing the clip does not change what sounds until the next Play or Stop.
  void SetClip(std::string_view clip) override;
  const std::string& Clip() const override { return clip_; }
  void Play() override;
  void Stop() override;
  bool IsPlaying() const override { return playing_; }
  void PlayOneShot(std::string_view clip) override;

  // Adds clips; music playing and waiting for its clip starts with them.
  void AddClips(std::vector<PcmClip> clips);

  bool HasDevice() const { return device_ != 0; }
  int ActiveEffects() const;  // one-shots still sounding
  bool MusicSounding() const;

 private:
  static constexpr float kMusicGain = 0.6f;
  static constexpr float kEffectGain = 0.9f;

  static void Fill(void* self, uint8_t* stream, int bytes);
  const PcmClip* Find(std::string_view name);
  void Lock() const;
  void Unlock() const;

  void Open();

  std::vector<PcmClip> clips_;
  bool awaitingClips_ = false;
  std::vector<std::string> reportedUnknown_;  // names already logged as missing
  std::string clip_;
  bool playing_ = false;
  bool ownsAudioSubsystem_ = false;
  uint32_t device_ = 0;
  void* alsa_ = nullptr;  // the sound library, held open so that its quiet handler stays set
  // [0] is the music, the rest the one-shots; the callback reads them under the device lock.
  std::array<MixVoice, 1 + kMaxEffects> voices_{};
};

}  // namespace quorvel
