// The game's sound clips, synthesised in code: six effects ("click", "win", "lose", "attack",
// "coin", "perfect") and two seamless music loops ("main", "fight"). Mono 16-bit PCM, deterministic
// for a given sample rate, peaks normalised to about -3 dBFS with no DC offset.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quorvel {

struct SoundClip {
  std::string name;
  int sampleRate = 0;
  std::vector<int16_t> samples;  // mono
  bool loops = false;            // music: the last sample runs on into the first
};

std::vector<SoundClip> MakeSoundClips(int sampleRate = 44100);

// Levels of a stretch of samples as fractions of full scale (1.0 = 32768).
struct SoundLevels {
  double peak = 0;  // largest magnitude
  double rms = 0;   // root mean square
  double mean = 0;  // signed average: the DC offset
};

SoundLevels MeasureLevels(std::span<const int16_t> samples);

}  // namespace quorvel
