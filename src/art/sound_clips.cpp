// Synthesis of the game's sound clips. A clip is a score of voices, each an ADSR envelope shaping
// either a wavetable oscillator (a phase accumulator reading one precomputed cycle, optionally a
// detuned pair, optionally gliding onto its pitch) or xorshift noise through a state-variable
// filter. The score is rendered a short tile at a time so the working set stays in cache. Music
// is written on a beat grid; whatever rings past the loop's end is folded back onto its start, so
// the loop has no seam. Each clip is then centred on zero, faded at the edges (effects), scaled to
// -3 dBFS and rounded to 16 bits.
#include "art/sound_clips.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <variant>

#include "engine/math.hpp"

namespace quorvel {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kPhaseUnit = 4294967296.0;  // one cycle of a 32-bit phase accumulator
constexpr double kTargetPeak = 0.7071;       // -3 dBFS

// One cycle of a waveform with the given harmonic amplitudes, scaled to a peak of 1.
class Wavetable {
 public:
  Wavetable(std::initializer_list<float> harmonics) {
    static const std::array<float, kSize> kSine = [] {
      std::array<float, kSize> sine;
      for (int i = 0; i < kSize; ++i) sine[i] = static_cast<float>(Sin(2.0 * kPi * i / kSize));
      return sine;
    }();
    table_.fill(0.0f);
    int harmonic = 1;
    for (float amplitude : harmonics) {
      // Harmonic h at point i is the sine at point h * i, once round the cycle for each h.
      for (int i = 0; i < kSize; ++i) table_[i] += amplitude * kSine[(harmonic * i) & (kSize - 1)];
      ++harmonic;
    }
    float peak = 0.0f;
    for (int i = 0; i < kSize; ++i) peak = std::max(peak, std::fabs(table_[i]));
    for (int i = 0; i < kSize; ++i) table_[i] /= peak;
    table_[kSize] = table_[0];
  }

  // The nearest point of the cycle: with 8192 points the error stays below -68 dB, inaudible
  // under the rest and cheaper than interpolating.
  float At(uint32_t phase) const { return table_[(phase + kHalfStep) >> (32 - kBits)]; }

 private:
  static constexpr int kBits = 13;
  static constexpr int kSize = 1 << kBits;
  static constexpr uint32_t kHalfStep = 1u << (31 - kBits);
  std::array<float, kSize + 1> table_;  // the last point repeats the first, for rounding up
};

struct Envelope {
  double attack = 0.005;  // s, linear rise from silence
  double decay = 0.2;     // s, time constant of the fall toward the sustain level
  double sustain = 0.0;   // level while the note is held, 0..1
  double release = 0.05;  // s, linear fall to silence once the note is let go
};

// Steps an envelope for a note held `gate` seconds, scaled by `amp`, a block at a time.
class EnvelopeRun {
 public:
  EnvelopeRun(const Envelope& env, double gate, double amp, int rate)
      : held_(std::max(1, static_cast<int>(std::lround(gate * rate)))),
        attack_(std::min(held_, std::max(1, static_cast<int>(std::lround(env.attack * rate))))),
        release_(std::max(1, static_cast<int>(std::lround(env.release * rate)))),
        level_(static_cast<float>(amp)),
        sustain_(static_cast<float>(env.sustain)),
        fallMul_(Exp(-1.0 / std::max(1.0, env.decay * rate))) {
    // The release starts from wherever the note had got to when it was let go.
    const double lastLevel =
        attack_ == held_ ? static_cast<double>(held_ - 1) / attack_
                         : env.sustain + (1.0 - env.sustain) * Pow(fallMul_, held_ - 1 - attack_);
    releaseFrom_ = static_cast<float>(amp * lastLevel);
  }

  int Length() const { return held_ + release_; }

  // Writes the next `count` levels; the caller never asks past Length().
  void Fill(float* out, int count) {
    while (count > 0) {
      int run;
      if (n_ < attack_) {
        run = std::min(count, attack_ - n_);
        const float step = level_ / static_cast<float>(attack_);
        for (int i = 0; i < run; ++i) out[i] = step * static_cast<float>(n_ + i);
      } else if (n_ < held_) {
        run = std::min(count, held_ - n_);
        const float range = level_ * (1.0f - sustain_);
        const float floor = level_ * sustain_;
        // Four interleaved decays, each stepping four samples at once, keep the multiplies
        // independent of one another.
        const float mul = static_cast<float>(fallMul_);
        const float mul4 = mul * mul * mul * mul;
        float fall[4] = {fall_, fall_ * mul, fall_ * mul * mul, fall_ * mul * mul * mul};
        int i = 0;
        for (; i + 4 <= run; i += 4) {
          for (int k = 0; k < 4; ++k) {
            out[i + k] = floor + range * fall[k];
            fall[k] *= mul4;
          }
        }
        for (int k = 0; i < run; ++i, ++k) out[i] = floor + range * fall[k];
        fall_ = fall[run % 4];
      } else {
        run = std::min(count, held_ + release_ - n_);
        const float step = releaseFrom_ / static_cast<float>(release_);
        const int end = held_ + release_;
        for (int i = 0; i < run; ++i) out[i] = step * static_cast<float>(end - n_ - i);
      }
      out += run;
      count -= run;
      n_ += run;
    }
  }

 private:
  int held_;
  int attack_;
  int release_;
  float level_;
  float sustain_;
  double fallMul_;
  float releaseFrom_ = 0.0f;
  float fall_ = 1.0f;
  int n_ = 0;
};

struct Tone {
  const Wavetable* wave = nullptr;
  Envelope env;
  double amp = 1.0;
  double glideFrom = 0.0;    // Hz the pitch starts at before settling on the note; 0 = steady
  double glideTime = 0.05;   // s, time constant of that settling
  double chorusCents = 0.0;  // two oscillators this far either side of the pitch; 0 = one
};

// One oscillator, or two detuned ones at half weight each, whose pitch may settle onto the note.
class Oscillator {
 public:
  Oscillator(const Tone& tone, double hz, int rate) : wave_(tone.wave) {
    const double perSample = kPhaseUnit / rate;
    const double ratio = Pow(2.0, tone.chorusCents / 1200.0);
    ratios_[0] = ratio;
    ratios_[1] = 1.0 / ratio;
    step_ = hz * perSample;
    for (int k = 0; k < 2; ++k) steps_[k] = static_cast<uint32_t>(step_ * ratios_[k]);
    glide_ = tone.glideFrom > 0.0 ? (tone.glideFrom - hz) * perSample : 0.0;
    glideMul_ = Exp(-1.0 / (tone.glideTime * rate));
    pair_ = tone.chorusCents != 0.0;
  }

  // Multiplies the block by the waveform.
  void Apply(float* block, int count) {
    if (glide_ != 0.0) {
      pair_ ? Run<true, true>(block, count) : Run<false, true>(block, count);
    } else {
      pair_ ? Run<true, false>(block, count) : Run<false, false>(block, count);
    }
  }

 private:
  template <bool kPair, bool kGlide>
  void Run(float* block, int count) {
    constexpr int kCount = kPair ? 2 : 1;
    constexpr float kWeight = 1.0f / kCount;
    const Wavetable& wave = *wave_;
    uint32_t phases[2] = {phases_[0], phases_[1]};
    uint32_t steps[2] = {steps_[0], steps_[1]};
    double glide = glide_;
    for (int i = 0; i < count; ++i) {
      float sum = 0.0f;
      for (int k = 0; k < kCount; ++k) {
        sum += wave.At(phases[k]);
        if constexpr (kGlide) steps[k] = static_cast<uint32_t>((step_ + glide) * ratios_[k]);
        phases[k] += steps[k];
      }
      if constexpr (kGlide) glide *= glideMul_;
      block[i] *= kWeight * sum;
    }
    phases_[0] = phases[0];
    phases_[1] = phases[1];
    glide_ = glide;
  }

  const Wavetable* wave_;
  double step_;
  double ratios_[2];
  uint32_t steps_[2];
  uint32_t phases_[2] = {0, 0};
  double glide_;
  double glideMul_;
  bool pair_;
};

enum class Band { kLow, kBand, kHigh };

struct Noise {
  Envelope env;
  double amp = 1.0;
  Band band = Band::kBand;
  double fromHz = 1000.0;  // filter frequency at the start, sweeping exponentially to toHz
  double toHz = 1000.0;
  double damping = 1.0;  // 1 / Q of the filter, 0.5..1.5
};

// Xorshift noise through a state-variable filter whose frequency sweeps over `length` samples.
class FilteredNoise {
 public:
  FilteredNoise(const Noise& noise, int length, int rate, uint32_t seed)
      : band_(noise.band), q_(static_cast<float>(noise.damping)), state_(seed | 1u) {
    // The filter stays stable and near its nominal tuning below about rate / 6.
    auto coefficient = [rate](double hz) {
      return 2.0 * Sin(kPi * std::min(hz, rate * 0.15) / rate);
    };
    const double from = coefficient(noise.fromHz);
    f_ = static_cast<float>(from);
    fMul_ = static_cast<float>(Pow(coefficient(noise.toHz) / from, 1.0 / length));
  }

  // Multiplies the block by the noise.
  void Apply(float* block, int count) {
    uint32_t state = state_;
    float f = f_;
    float low = low_;
    float band = mid_;
    for (int i = 0; i < count; ++i) {
      state ^= state << 13;
      state ^= state >> 17;
      state ^= state << 5;
      const float in = static_cast<float>(static_cast<int32_t>(state)) * (1.0f / 2147483648.0f);
      low += f * band;
      const float high = in - low - q_ * band;
      band += f * high;
      f *= fMul_;
      block[i] *= band_ == Band::kLow ? low : band_ == Band::kBand ? band : high;
    }
    state_ = state;
    f_ = f;
    low_ = low;
    mid_ = band;
  }

 private:
  Band band_;
  float q_;
  uint32_t state_;
  float f_;
  float fMul_;
  float low_ = 0.0f;
  float mid_ = 0.0f;
};

// A sounding note: where it starts, its envelope and what the envelope shapes.
struct Voice {
  std::size_t start;
  EnvelopeRun env;
  std::variant<Oscillator, FilteredNoise> source;

  std::size_t End() const { return start + env.Length(); }
};

// The voices of one clip, rendered together.
class Score {
 public:
  Score(int rate, double seconds, bool loops, uint32_t seed = 1)
      : rate_(rate),
        length_(static_cast<std::size_t>(std::lround(seconds * rate))),
        loops_(loops),
        seed_(seed) {}

  void AddTone(const Tone& tone, double start, double gate, double hz) {
    EnvelopeRun env(tone.env, gate, tone.amp, rate_);
    voices_.push_back({Sample(start), env, Oscillator(tone, hz, rate_)});
  }

  void AddNoise(const Noise& noise, double start, double gate) {
    EnvelopeRun env(noise.env, gate, noise.amp, rate_);
    // Each noise voice has its own generator, since voices are rendered interleaved tile by tile.
    seed_ = seed_ * 1664525u + 1013904223u;
    voices_.push_back({Sample(start), env, FilteredNoise(noise, env.Length(), rate_, seed_)});
  }

  SoundClip Render(std::string name) {
    std::vector<float> data = Mix();
    if (loops_) {
      for (std::size_t i = length_; i < data.size(); ++i) data[i % length_] += data[i];
    }
    data.resize(length_);
    return Finish(std::move(name), data);
  }

 private:
  // Samples are mixed a tile at a time; each voice adds its part of the tile block by block.
  static constexpr std::size_t kTile = 2048;
  static constexpr int kBlock = 256;

  std::size_t Sample(double seconds) const {
    return static_cast<std::size_t>(std::lround(seconds * rate_));
  }

  std::vector<float> Mix() {
    std::stable_sort(voices_.begin(), voices_.end(),
                     [](const Voice& a, const Voice& b) { return a.start < b.start; });
    std::size_t end = length_;
    for (const Voice& voice : voices_) end = std::max(end, voice.End());
    std::vector<float> data(end, 0.0f);
    std::vector<Voice*> active;
    std::size_t next = 0;
    float block[kBlock];
    for (std::size_t tile = 0; tile < end; tile += kTile) {
      const std::size_t tileEnd = std::min(end, tile + kTile);
      while (next < voices_.size() && voices_[next].start < tileEnd) {
        active.push_back(&voices_[next++]);
      }
      for (Voice* voice : active) {
        std::size_t at = std::max(tile, voice->start);
        const std::size_t stop = std::min(tileEnd, voice->End());
        while (at < stop) {
          const int count = static_cast<int>(std::min<std::size_t>(kBlock, stop - at));
          voice->env.Fill(block, count);
          std::visit([&](auto& source) { source.Apply(block, count); }, voice->source);
          float* out = data.data() + at;
          for (int i = 0; i < count; ++i) out[i] += block[i];
          at += count;
        }
      }
      std::erase_if(active, [tileEnd](const Voice* voice) { return voice->End() <= tileEnd; });
    }
    return data;
  }

  // Centres the clip on zero, fades effect edges, scales the peak to -3 dBFS, rounds to 16 bits.
  SoundClip Finish(std::string name, std::vector<float>& data) const {
    // Short float sums in eight independent lanes, gathered into a double.
    double sum = 0.0;
    for (std::size_t start = 0; start < data.size(); start += 4096) {
      float lanes[8] = {};
      const std::size_t end = std::min(data.size(), start + 4096);
      for (std::size_t i = start; i < end; ++i) lanes[i % 8] += data[i];
      for (float lane : lanes) sum += lane;
    }
    const float mean = static_cast<float>(sum / static_cast<double>(data.size()));
    for (float& v : data) v -= mean;
    if (!loops_) {
      const std::size_t fadeIn = std::min(data.size() / 4, std::size_t(rate_ / 600));
      const std::size_t fadeOut = std::min(data.size() / 4, std::size_t(rate_ / 100));
      for (std::size_t i = 0; i < fadeIn; ++i) data[i] *= static_cast<float>(i) / fadeIn;
      for (std::size_t i = 0; i < fadeOut; ++i) {
        data[data.size() - 1 - i] *= static_cast<float>(i) / fadeOut;
      }
    }
    float peak = 0.0f;
    for (float v : data) peak = std::max(peak, std::fabs(v));
    const float scale = peak > 0.0f ? static_cast<float>(kTargetPeak * 32767.0) / peak : 0.0f;
    SoundClip clip{std::move(name), rate_, std::vector<int16_t>(data.size()), loops_};
    for (std::size_t i = 0; i < data.size(); ++i) {
      // Rounds to nearest: the offset makes every value positive, so truncation is floor.
      const int offset = static_cast<int>(data[i] * scale + 32768.5f);
      clip.samples[i] = static_cast<int16_t>(offset - 32768);
    }
    return clip;
  }

  int rate_;
  std::size_t length_;
  bool loops_;
  uint32_t seed_;
  std::vector<Voice> voices_;
};

double NoteHz(int midi) {
  return 440.0 * Pow(2.0, (midi - 69) / 12.0);
}

// The oscillator shapes shared by the clips.
struct Waves {
  Wavetable sine{1.0f};
  Wavetable pad{1.0f, 0.2f, 0.05f};
  Wavetable bell{1.0f, 0.35f, 0.12f, 0.05f};
  Wavetable bass{1.0f, 0.45f, 0.15f, 0.06f};
  Wavetable lead{1.0f, 0.1f, 0.3f, 0.0f, 0.15f, 0.0f, 0.07f};  // a rounded square
};

SoundClip MakeClick(int rate, const Waves& waves) {
  Score score(rate, 0.05, false, 0x1234567u);
  const Tone tick{.wave = &waves.sine,
                  .env = {0.001, 0.012, 0.0, 0.01},
                  .glideFrom = 2400.0,
                  .glideTime = 0.008};
  score.AddTone(tick, 0.0, 0.03, 1500.0);
  const Noise tap{.env = {0.0005, 0.004, 0.0, 0.004},
                  .amp = 0.25,
                  .fromHz = 3500.0,
                  .toHz = 3500.0,
                  .damping = 0.8};
  score.AddNoise(tap, 0.0, 0.01);
  return score.Render("click");
}

SoundClip MakeWin(int rate, const Waves& waves) {
  Score score(rate, 1.1, false);
  const Tone note{.wave = &waves.bell, .env = {0.004, 0.25, 0.2, 0.15}, .amp = 0.5};
  constexpr std::array<int, 4> kRise = {72, 76, 79, 84};  // C5 E5 G5 C6
  for (std::size_t i = 0; i < kRise.size(); ++i) {
    score.AddTone(note, 0.09 * i, 0.12, NoteHz(kRise[i]));
  }
  const Tone chord{
      .wave = &waves.bell, .env = {0.006, 0.5, 0.25, 0.3}, .amp = 0.35, .chorusCents = 6.0};
  for (int midi : {84, 88, 91}) score.AddTone(chord, 0.36, 0.32, NoteHz(midi));  // C6 E6 G6
  const Tone sparkle{.wave = &waves.sine, .env = {0.002, 0.08, 0.0, 0.05}, .amp = 0.12};
  for (int i = 0; i < 4; ++i)
    score.AddTone(sparkle, 0.40 + 0.07 * i, 0.1, NoteHz(96 + 3 * (i % 2)));
  return score.Render("win");
}

SoundClip MakeLose(int rate, const Waves& waves) {
  Score score(rate, 1.15, false);
  const Tone note{.wave = &waves.pad, .env = {0.02, 0.4, 0.5, 0.2}, .amp = 0.5, .chorusCents = 5.0};
  constexpr std::array<int, 3> kFall = {67, 64, 60};  // G4 E4 C4
  for (std::size_t i = 0; i < kFall.size(); ++i) {
    score.AddTone(note, 0.2 * i, 0.18, NoteHz(kFall[i]));
  }
  // The last note, A3, sags a little as it fades, the way a sigh does.
  const Tone last{.wave = &waves.pad,
                  .env = {0.02, 0.5, 0.4, 0.3},
                  .amp = 0.55,
                  .glideFrom = NoteHz(57),
                  .glideTime = 0.3,
                  .chorusCents = 5.0};
  score.AddTone(last, 0.6, 0.22, NoteHz(56));
  return score.Render("lose");
}

SoundClip MakeAttack(int rate, const Waves& waves) {
  Score score(rate, 0.32, false, 0xA5E51u);
  // The swing: band-passed noise rising in pitch and loudness as the axe comes round.
  const Noise swish{
      .env = {0.13, 1.0, 1.0, 0.05}, .amp = 1.4, .fromHz = 450.0, .toHz = 2600.0, .damping = 0.7};
  score.AddNoise(swish, 0.0, 0.14);
  // The hit: a falling low tone and a short dull burst.
  const Tone thud{.wave = &waves.bass,
                  .env = {0.001, 0.07, 0.0, 0.03},
                  .amp = 0.8,
                  .glideFrom = 160.0,
                  .glideTime = 0.03};
  score.AddTone(thud, 0.14, 0.14, 50.0);
  const Noise knock{.env = {0.001, 0.025, 0.0, 0.02},
                    .amp = 0.6,
                    .band = Band::kLow,
                    .fromHz = 700.0,
                    .toHz = 300.0};
  score.AddNoise(knock, 0.14, 0.05);
  return score.Render("attack");
}

SoundClip MakeCoin(int rate, const Waves& waves) {
  Score score(rate, 0.24, false);
  const Tone first{.wave = &waves.bell, .env = {0.002, 0.06, 0.0, 0.02}, .amp = 0.6};
  score.AddTone(first, 0.0, 0.06, NoteHz(83));  // B5
  const Tone second{.wave = &waves.bell, .env = {0.002, 0.09, 0.0, 0.05}, .amp = 0.7};
  score.AddTone(second, 0.06, 0.12, NoteHz(88));  // E6
  const Tone shimmer{.wave = &waves.sine, .env = {0.002, 0.05, 0.0, 0.04}, .amp = 0.15};
  score.AddTone(shimmer, 0.065, 0.1, NoteHz(100));
  return score.Render("coin");
}

// A perfect hit: a metallic clang over the thud, then a bright rising pair of bell notes, so it
// rings out from a plain hit and from the dull swish of a miss.
SoundClip MakePerfect(int rate, const Waves& waves) {
  Score score(rate, 0.5, false, 0xC1A26u);
  const Noise clang{.env = {0.001, 0.05, 0.0, 0.04},
                    .amp = 0.5,
                    .fromHz = 4200.0,
                    .toHz = 2600.0,
                    .damping = 0.5};
  score.AddNoise(clang, 0.0, 0.06);
  const Tone strike{.wave = &waves.bell, .env = {0.001, 0.12, 0.1, 0.1}, .amp = 0.55};
  score.AddTone(strike, 0.0, 0.1, NoteHz(79));  // G5
  const Tone ring{
      .wave = &waves.bell, .env = {0.002, 0.2, 0.15, 0.15}, .amp = 0.5, .chorusCents = 7.0};
  score.AddTone(ring, 0.07, 0.1, NoteHz(86));   // D6
  score.AddTone(ring, 0.14, 0.16, NoteHz(91));  // G6
  return score.Render("perfect");
}

// A note of a melody: when (in beats), how long it is held (beats) and its MIDI pitch.
struct Step {
  float beat;
  float length;
  int pitch;
};

// Calm and warm: C major pentatonic over C - Am - F - G, 80 beats a minute, four bars.
SoundClip MakeMainMusic(int rate, const Waves& waves) {
  constexpr double kBeat = 60.0 / 80.0;
  constexpr int kBeats = 16;
  Score score(rate, kBeats * kBeat, true, 0x5EED1u);

  constexpr std::array<std::array<int, 3>, 4> kChords = {{
      {55, 60, 64},  // C: G3 C4 E4
      {57, 60, 64},  // Am: A3 C4 E4
      {57, 60, 65},  // F: A3 C4 F4
      {55, 59, 62},  // G: G3 B3 D4
  }};
  constexpr std::array<int, 4> kRoots = {48, 45, 41, 43};  // C3 A2 F2 G2
  const Tone pad{.wave = &waves.pad, .env = {0.5, 1.5, 0.7, 0.6}, .amp = 0.11, .chorusCents = 7.0};
  const Tone bass{.wave = &waves.bass, .env = {0.01, 0.6, 0.4, 0.2}, .amp = 0.4};
  for (int bar = 0; bar < 4; ++bar) {
    const double at = bar * 4 * kBeat;
    for (int midi : kChords[bar]) score.AddTone(pad, at, 3.6 * kBeat, NoteHz(midi));
    const double root = NoteHz(kRoots[bar]);
    score.AddTone(bass, at, 1.3 * kBeat, root);
    score.AddTone(bass, at + 1.5 * kBeat, 0.4 * kBeat, root);
    score.AddTone(bass, at + 2.0 * kBeat, 1.8 * kBeat, root);
  }

  constexpr Step kMelody[] = {
      {0.0f, 1.0f, 76},  {1.0f, 0.5f, 79},  {1.5f, 0.5f, 81},  {2.0f, 1.5f, 79},  {3.5f, 0.5f, 76},
      {4.0f, 1.0f, 72},  {5.0f, 0.5f, 74},  {5.5f, 0.5f, 76},  {6.0f, 2.0f, 69},  {8.0f, 0.5f, 69},
      {8.5f, 0.5f, 72},  {9.0f, 1.0f, 74},  {10.0f, 0.5f, 72}, {10.5f, 0.5f, 69}, {11.0f, 1.0f, 72},
      {12.0f, 1.5f, 74}, {13.5f, 0.5f, 76}, {14.0f, 0.5f, 74}, {14.5f, 0.5f, 72}, {15.0f, 1.0f, 67},
  };
  const Tone lead{
      .wave = &waves.bell, .env = {0.012, 0.5, 0.3, 0.35}, .amp = 0.4, .chorusCents = 4.0};
  for (const Step& step : kMelody) {
    score.AddTone(lead, step.beat * kBeat, step.length * kBeat * 0.9, NoteHz(step.pitch));
  }

  // A soft shaker on the eighths keeps it moving; the off-beats lean a little.
  Noise shaker{
      .env = {0.004, 0.03, 0.0, 0.02}, .band = Band::kHigh, .fromHz = 6000.0, .toHz = 6000.0};
  for (int eighth = 0; eighth < kBeats * 2; ++eighth) {
    shaker.amp = eighth % 2 ? 0.05 : 0.03;
    score.AddNoise(shaker, eighth * 0.5 * kBeat, 0.05);
  }
  return score.Render("main");
}

// Driving: A minor pentatonic over Am Am F G Am Am G E, 144 beats a minute, eight bars with drums.
SoundClip MakeFightMusic(int rate, const Waves& waves) {
  constexpr double kBeat = 60.0 / 144.0;
  constexpr int kBars = 8;
  Score score(rate, kBars * 4 * kBeat, true, 0xF16u);

  constexpr std::array<int, kBars> kRoots = {45, 45, 41, 43, 45, 45, 43, 40};  // A2 A2 F2 G2 ...
  constexpr std::array<int, 8> kBassOctaves = {0, 0, 12, 0, 0, 0, 12, 0};      // per eighth
  const Tone bass{.wave = &waves.bass, .env = {0.004, 0.12, 0.3, 0.05}, .amp = 0.35};
  const Tone pad{.wave = &waves.pad, .env = {0.2, 1.0, 0.6, 0.4}, .amp = 0.06};
  for (int bar = 0; bar < kBars; ++bar) {
    const double at = bar * 4 * kBeat;
    for (int eighth = 0; eighth < 8; ++eighth) {
      score.AddTone(bass, at + eighth * 0.5 * kBeat, 0.4 * kBeat,
                    NoteHz(kRoots[bar] + kBassOctaves[eighth]));
    }
    for (int interval : {12, 19, 24}) {  // root, fifth and octave above the bass
      score.AddTone(pad, at, 3.7 * kBeat, NoteHz(kRoots[bar] + interval));
    }
  }

  constexpr Step kRiff[] = {
      {0.0f, 0.5f, 69},  {0.5f, 0.5f, 72},  {1.0f, 0.5f, 74},  {1.5f, 1.0f, 76},  {2.5f, 0.5f, 74},
      {3.0f, 0.5f, 72},  {3.5f, 0.5f, 69},  {4.0f, 0.5f, 67},  {4.5f, 0.5f, 69},  {5.0f, 1.0f, 72},
      {6.0f, 1.5f, 69},  {8.0f, 0.5f, 69},  {8.5f, 0.5f, 72},  {9.0f, 0.5f, 74},  {9.5f, 1.0f, 76},
      {10.5f, 0.5f, 79}, {11.0f, 1.0f, 76}, {12.0f, 0.5f, 74}, {12.5f, 0.5f, 76}, {13.0f, 0.5f, 74},
      {13.5f, 0.5f, 72}, {14.0f, 2.0f, 74}, {16.0f, 0.5f, 76}, {16.5f, 0.5f, 79}, {17.0f, 1.0f, 81},
      {18.0f, 0.5f, 79}, {18.5f, 0.5f, 76}, {19.0f, 1.0f, 74}, {20.0f, 0.5f, 72}, {20.5f, 0.5f, 74},
      {21.0f, 1.0f, 76}, {22.0f, 0.5f, 72}, {22.5f, 1.5f, 69}, {24.0f, 0.5f, 67}, {24.5f, 0.5f, 69},
      {25.0f, 0.5f, 72}, {25.5f, 1.0f, 74}, {26.5f, 0.5f, 72}, {27.0f, 1.0f, 74}, {28.0f, 1.5f, 76},
      {29.5f, 0.5f, 74}, {30.0f, 0.5f, 72}, {30.5f, 0.5f, 74}, {31.0f, 1.0f, 76},
  };
  const Tone lead{
      .wave = &waves.lead, .env = {0.006, 0.25, 0.5, 0.08}, .amp = 0.28, .chorusCents = 5.0};
  for (const Step& step : kRiff) {
    score.AddTone(lead, step.beat * kBeat, step.length * kBeat * 0.85, NoteHz(step.pitch));
  }

  const Tone kick{.wave = &waves.sine,
                  .env = {0.001, 0.12, 0.0, 0.05},
                  .amp = 0.9,
                  .glideFrom = 150.0,
                  .glideTime = 0.025};
  const Noise snare{.env = {0.001, 0.07, 0.0, 0.04},
                    .amp = 0.5,
                    .fromHz = 2200.0,
                    .toHz = 1800.0,
                    .damping = 1.2};
  const Tone snareBody{.wave = &waves.sine,
                       .env = {0.001, 0.05, 0.0, 0.03},
                       .amp = 0.25,
                       .glideFrom = 260.0,
                       .glideTime = 0.02};
  Noise hat{
      .env = {0.001, 0.02, 0.0, 0.015}, .band = Band::kHigh, .fromHz = 6500.0, .toHz = 6500.0};
  for (int bar = 0; bar < kBars; ++bar) {
    const double at = bar * 4 * kBeat;
    for (double beat : {0.0, 2.0, 2.5}) score.AddTone(kick, at + beat * kBeat, 0.15, 48.0);
    for (double beat : {1.0, 3.0}) {
      score.AddNoise(snare, at + beat * kBeat, 0.08);
      score.AddTone(snareBody, at + beat * kBeat, 0.06, 180.0);
    }
    for (int eighth = 0; eighth < 8; ++eighth) {
      hat.amp = eighth % 2 ? 0.12 : 0.07;
      score.AddNoise(hat, at + eighth * 0.5 * kBeat, 0.03);
    }
  }
  // A snare roll into the top of the loop.
  for (double beat : {3.25, 3.5, 3.75}) {
    score.AddNoise(snare, ((kBars - 1) * 4 + beat) * kBeat, 0.06);
  }
  return score.Render("fight");
}

}  // namespace

std::vector<SoundClip> MakeSoundClips(int sampleRate) {
  const Waves waves;
  std::vector<SoundClip> clips;
  clips.push_back(MakeClick(sampleRate, waves));
  clips.push_back(MakeWin(sampleRate, waves));
  clips.push_back(MakeLose(sampleRate, waves));
  clips.push_back(MakeAttack(sampleRate, waves));
  clips.push_back(MakeCoin(sampleRate, waves));
  clips.push_back(MakePerfect(sampleRate, waves));
  clips.push_back(MakeMainMusic(sampleRate, waves));
  clips.push_back(MakeFightMusic(sampleRate, waves));
  return clips;
}

SoundLevels MeasureLevels(std::span<const int16_t> samples) {
  SoundLevels levels;
  if (samples.empty()) return levels;
  double sum = 0.0;
  double squares = 0.0;
  int peak = 0;
  for (int16_t s : samples) {
    sum += s;
    squares += static_cast<double>(s) * s;
    peak = std::max(peak, std::abs(static_cast<int>(s)));
  }
  const double n = static_cast<double>(samples.size());
  levels.peak = peak / 32768.0;
  levels.rms = std::sqrt(squares / n) / 32768.0;
  levels.mean = sum / n / 32768.0;
  return levels;
}

}  // namespace quorvel
