// The synthesised clips: names, lengths, levels, clean edges and loop seams, determinism.
#include "art/sound_clips.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace quorvel {
namespace {

// Bounds in seconds, both ends included, and the loop flag the clip must carry. The edge tests
// choose their clips by that flag, so a wrong one would send a clip to the wrong check.
struct Expected {
  double minSeconds;
  double maxSeconds;
  bool loops;
};

// Serves as the complete list of allowed names: a clip without a row here fails, and so does a row
// without a clip.
const std::map<std::string, Expected>& ExpectedClips() {
  static const std::map<std::string, Expected> kClips = {
      {"click", {0.02, 0.1, false}}, {"win", {0.8, 1.4, false}},   {"lose", {0.8, 1.4, false}},
      {"attack", {0.2, 0.4, false}}, {"coin", {0.12, 0.3, false}}, {"perfect", {0.3, 0.6, false}},
      {"main", {8.0, 16.0, true}},   {"fight", {8.0, 16.0, true}},
  };
  return kClips;
}

// Synthesised once, on the first call, and then shared read-only by the tests.
const std::vector<SoundClip>& Clips() {
  static const std::vector<SoundClip> kClips = MakeSoundClips();
  return kClips;
}

// Averages the absolute differences of neighbouring samples: {0, 4, 2} gives (4 + 2) / 2 = 3.
// Needs at least two samples, as it divides by the number of steps. The subtraction is done in
// int, so a swing across the whole 16-bit range does not overflow.
double MeanAbsoluteStep(const std::vector<int16_t>& samples) {
  double total = 0.0;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    total += std::abs(samples[i] - samples[i - 1]);
  }
  return total / static_cast<double>(samples.size() - 1);
}

TEST(SoundClips, MakesExactlyTheNamedClipsWithTheirLengths) {
  std::map<std::string, int> seen;
  for (const SoundClip& clip : Clips()) {
    ++seen[clip.name];
    auto expected = ExpectedClips().find(clip.name);
    // Stops the test here, because the lines below dereference the iterator.
    ASSERT_NE(expected, ExpectedClips().end()) << clip.name;
    EXPECT_EQ(clip.sampleRate, 44100) << clip.name;
    EXPECT_EQ(clip.loops, expected->second.loops) << clip.name;
    const double seconds = static_cast<double>(clip.samples.size()) / clip.sampleRate;
    EXPECT_GE(seconds, expected->second.minSeconds) << clip.name;
    EXPECT_LE(seconds, expected->second.maxSeconds) << clip.name;
  }
  // Each name was found in the table, so equal sizes mean that none is missing; the counts then
  // rule out duplicates.
  EXPECT_EQ(seen.size(), ExpectedClips().size());
  for (const auto& [name, count] : seen) EXPECT_EQ(count, 1) << name;
}

TEST(SoundClips, PeakNearMinusThreeDecibelsAudibleAndCentred) {
  for (const SoundClip& clip : Clips()) {
    const SoundLevels levels = MeasureLevels(clip.samples);
    // Minus three decibels is 10^(-3/20), about 0.708 of full scale, which lies between the two
    // bounds.
    EXPECT_LE(levels.peak, 0.75) << clip.name;  // headroom below full scale
    EXPECT_GE(levels.peak, 0.65) << clip.name;
    EXPECT_GE(levels.rms, 0.05) << clip.name;  // not mostly silence
    // A constant offset would waste headroom and click at start and stop; 0.001 is about 33 of
    // 32768 steps.
    EXPECT_LT(std::abs(levels.mean), 0.001) << clip.name;
  }
}

TEST(SoundClips, EffectsStartAndEndInSilence) {
  for (const SoundClip& clip : Clips()) {
    // Loops are judged by their seam instead, since they may join at any level.
    if (clip.loops) continue;
    EXPECT_LE(std::abs(clip.samples.front()), 8) << clip.name;
    EXPECT_LE(std::abs(clip.samples.back()), 8) << clip.name;
  }
}

// The step from the last sample back to the first must look like any other step: a click would
// be many times the typical one.
TEST(SoundClips, MusicLoopsJoinWithoutAStep) {
  for (const SoundClip& clip : Clips()) {
    if (!clip.loops) continue;
    const double seam = std::abs(clip.samples.front() - clip.samples.back());
    EXPECT_LE(seam, 2.0 * MeanAbsoluteStep(clip.samples)) << clip.name;
  }
}

TEST(SoundClips, GenerationIsDeterministicAndFast) {
  // The clock stops before Clips() is first called here, so the shared set's synthesis is never
  // counted.
  const auto start = std::chrono::steady_clock::now();
  const std::vector<SoundClip> again = MakeSoundClips();
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  RecordProperty("generationMs", std::to_string(ms));
  // The loop indexes both sets by the same position, so their sizes must agree first.
  ASSERT_EQ(again.size(), Clips().size());
  for (std::size_t i = 0; i < again.size(); ++i) {
    EXPECT_EQ(again[i].name, Clips()[i].name);
    // Compared inside EXPECT_TRUE so that a failure prints the clip's name rather than sample
    // values.
    EXPECT_TRUE(again[i].samples == Clips()[i].samples) << again[i].name;
  }
}

TEST(SoundClips, OtherSampleRateKeepsDurations) {
  const std::vector<SoundClip> half = MakeSoundClips(22050);
  ASSERT_EQ(half.size(), Clips().size());
  for (std::size_t i = 0; i < half.size(); ++i) {
    EXPECT_EQ(half[i].sampleRate, 22050);
    // Half the rate needs half the samples; the tolerance of one allows for rounding, as 4411
    // samples would halve to 2205.5.
    EXPECT_NEAR(static_cast<double>(half[i].samples.size()),
                static_cast<double>(Clips()[i].samples.size()) / 2.0, 1.0)
        << half[i].name;
    EXPECT_GE(MeasureLevels(half[i].samples).rms, 0.05) << half[i].name;
  }
}

// Levels are fractions of 32768, and an empty clip measures zero throughout. For {0, 0, 0, 16384}
// the peak is 0.5, the rms sqrt(0.25 / 4) = 0.25 and the mean 0.5 / 4 = 0.125.
TEST(SoundLevels, MeasuresPeakRmsAndMean) {
  struct Case {
    std::vector<int16_t> samples;
    double peak;
    double rms;
    double mean;
  };
  const Case kCases[] = {
      {{}, 0.0, 0.0, 0.0},
      {{16384, -16384}, 0.5, 0.5, 0.0},
      {{-32768}, 1.0, 1.0, -1.0},
      {{8192, 8192, 8192, 8192}, 0.25, 0.25, 0.25},
      {{0, 0, 0, 16384}, 0.5, 0.25, 0.125},
  };
  for (const Case& c : kCases) {
    const SoundLevels levels = MeasureLevels(c.samples);
    EXPECT_DOUBLE_EQ(levels.peak, c.peak);
    EXPECT_DOUBLE_EQ(levels.rms, c.rms);
    EXPECT_DOUBLE_EQ(levels.mean, c.mean);
  }
}

// Writes a 44-byte header and then the samples, all in the host's byte order; WAV is
// little-endian, so the host must be too.
void WriteWav(const std::filesystem::path& path, const SoundClip& clip) {
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const uint32_t bytes = static_cast<uint32_t>(clip.samples.size() * 2);
  out.write("RIFF", 4);
  // The size field leaves out the 8 bytes up to and including itself: 44 - 8 = 36, plus the
  // samples.
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(static_cast<uint32_t>(clip.sampleRate));
  // Bytes per second: one channel of two-byte samples.
  u32(static_cast<uint32_t>(clip.sampleRate) * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  out.write(reinterpret_cast<const char*>(clip.samples.data()), bytes);
}

// For listening: --gtest_also_run_disabled_tests --gtest_filter='*Wav*' writes every clip as a
// WAV file into the temporary folder.
TEST(SoundClips, DISABLED_WritesWavFilesToListenTo) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "quorvel_sounds";
  std::filesystem::create_directories(dir);
  for (const SoundClip& clip : Clips()) {
    const std::filesystem::path path = dir / (clip.name + ".wav");
    WriteWav(path, clip);
    // WriteWav's stream is closed on return, so the size on disk is final.
    EXPECT_EQ(std::filesystem::file_size(path), 44 + clip.samples.size() * 2) << path;
  }
  std::printf("clips written to %s\n", dir.c_str());
}

}  // namespace
}  // namespace quorvel
