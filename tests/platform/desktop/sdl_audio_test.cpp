// The SDL audio player: the mixer on its own, the Audio contract on SDL's dummy driver, and the
// silent fallback when no driver can start.
#include "platform/desktop/sdl_audio.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/log.hpp"

namespace quorvel {
namespace {

// The mixer tests call MixVoices on hand-built voices, so each expected sample can be worked out
// on paper; the later tests drive a whole SdlAudio through the driver named in SDL_AUDIODRIVER.
// Voices point into the test's vectors without copying, so a vector must outlive its voice, and
// the frame count is samples divided by channels. The fixture sets the driver before a player is
// built and gathers log lines, whose number shows whether a problem was reported too often. One
// sequence of music checks runs both with a device and without.
MixVoice Voice(const std::vector<int16_t>& samples, int channels, bool loops, float gain = 1.0f) {
  return {samples.data(), samples.size() / channels, channels, 0, loops, gain};
}

// Each side sums to 60000 or -60000, which must clamp to the int16_t limits; wrapping would turn
// 60000 into -5536.
TEST(MixVoices, SaturatesTheSumInsteadOfWrapping) {
  const std::vector<int16_t> loud = {30000, -30000};
  std::vector<MixVoice> voices = {Voice(loud, 1, false), Voice(loud, 1, false)};
  // The 99s would show up in the result if the mixer added to the old buffer instead of
  // overwriting it.
  std::vector<int16_t> out(4, 99);
  MixVoices(out, voices);
  EXPECT_EQ(out, (std::vector<int16_t>{32767, 32767, -32768, -32768}));
}

// Frame 0 gives 1000 * 0.5 + 100 = 600 on the left and 500 + 200 = 700 on the right; frame 1 gives
// -1000 + 300 and -1000 + 400.
TEST(MixVoices, MonoFeedsBothSidesStereoKeepsThemAndGainScales) {
  const std::vector<int16_t> mono = {1000, -2000};
  const std::vector<int16_t> stereo = {100, 200, 300, 400};
  std::vector<MixVoice> voices = {Voice(mono, 1, false, 0.5f), Voice(stereo, 2, false)};
  std::vector<int16_t> out(4);
  MixVoices(out, voices);
  EXPECT_EQ(out, (std::vector<int16_t>{600, 700, -700, -600}));
}

// Ten samples are five stereo frames: the music runs 100, 200, 100, 200, 100 and the effect adds
// 5, 6, 7 to the first three.
TEST(MixVoices, OneShotEndsAndFreesItsVoiceWhileMusicWraps) {
  const std::vector<int16_t> effect = {5, 6, 7};
  const std::vector<int16_t> music = {100, 200};
  std::vector<MixVoice> voices = {Voice(music, 1, true), Voice(effect, 1, false)};
  std::vector<int16_t> out(10);
  MixVoices(out, voices);
  EXPECT_EQ(out, (std::vector<int16_t>{105, 105, 206, 206, 107, 107, 200, 200, 100, 100}));
  EXPECT_EQ(voices[1].samples, nullptr);
  EXPECT_NE(voices[0].samples, nullptr);
  // Five frames into a two-frame loop leave the position at 5 mod 2 = 1, ready for the next
  // buffer.
  EXPECT_EQ(voices[0].position, 1u);
}

// The effect fills exactly two frames, so its voice must be freed in that same call, not when the
// next one finds no samples left. The second mix must also clear the 9s of the first.
TEST(MixVoices, OneShotEndingWithTheBufferIsFreedAndLaterBuffersAreSilent) {
  const std::vector<int16_t> effect = {9, 9};
  std::vector<MixVoice> voices = {Voice(effect, 1, false)};
  std::vector<int16_t> out(4);
  MixVoices(out, voices);
  EXPECT_EQ(voices[0].samples, nullptr);
  MixVoices(out, voices);
  EXPECT_EQ(out, (std::vector<int16_t>{0, 0, 0, 0}));
}

// 1000 frames are 142 full loops of 7 and 6 frames more, so an error at the wrap would build up
// and show.
TEST(MixVoices, LoopStaysInStepAcrossLongBuffers) {
  const std::vector<int16_t> music = {1, 2, 3, 4, 5, 6, 7};
  std::vector<MixVoice> voices = {Voice(music, 1, true)};
  std::vector<int16_t> out(2 * 1000);
  MixVoices(out, voices);
  for (std::size_t frame = 0; frame < 1000; ++frame) {
    ASSERT_EQ(out[2 * frame], music[frame % 7]) << frame;
    ASSERT_EQ(out[2 * frame + 1], music[frame % 7]) << frame;
  }
}

// Sets SDL_AUDIODRIVER for one test and collects the log lines.
class SdlAudioTest : public ::testing::Test {
 protected:
  // Call this before constructing the player, and once per test: a second call would save the
  // first call's driver as the one to restore.
  void UseDriver(const char* driver) {
    // The value is copied into a string because setenv may invalidate the pointer getenv returned.
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) previousDriver_ = old;
    setenv("SDL_AUDIODRIVER", driver, 1);
  }

  void SetUp() override {
    // The sink captures this fixture, so TearDown has to put the previous one back before the
    // fixture is destroyed.
    previousSink_ = SetLogSink([this](std::string_view line) { logged.emplace_back(line); });
  }

  void TearDown() override {
    SetLogSink(previousSink_);
    if (previousDriver_) {
      setenv("SDL_AUDIODRIVER", previousDriver_->c_str(), 1);
    } else {
      unsetenv("SDL_AUDIODRIVER");
    }
  }

  // Tests look at player state, not at sound, so constant samples will do. "fight" is left out on
  // purpose, though the music checks ask for it.
  static std::vector<PcmClip> TestClips() {
    return {
        {"tick", std::vector<int16_t>(441, 1000), SdlAudio::kSampleRate, 1},    // 10 ms
        {"long", std::vector<int16_t>(88200, 1000), SdlAudio::kSampleRate, 2},  // 1 s stereo
        {"main", std::vector<int16_t>(4410, 500), SdlAudio::kSampleRate, 1},
    };
  }

  std::vector<std::string> logged;

 private:
  LogSink previousSink_;
  std::optional<std::string> previousDriver_;
};

// Expects a fresh player. Clip and IsPlaying report what was asked for, not what sounds: "fight"
// is in no clip list, yet playing goes on after the switch to it.
void ExpectMusicContract(SdlAudio& audio) {
  EXPECT_EQ(audio.Clip(), "");
  EXPECT_FALSE(audio.IsPlaying());
  audio.Play();
  EXPECT_FALSE(audio.IsPlaying()) << "no clip, nothing to play";
  audio.SetClip("main");
  EXPECT_EQ(audio.Clip(), "main");
  EXPECT_FALSE(audio.IsPlaying());
  audio.Play();
  EXPECT_TRUE(audio.IsPlaying());
  audio.SetClip("fight");
  EXPECT_EQ(audio.Clip(), "fight");
  EXPECT_TRUE(audio.IsPlaying());
  audio.Stop();
  EXPECT_FALSE(audio.IsPlaying());
  EXPECT_EQ(audio.Clip(), "fight");
}

TEST_F(SdlAudioTest, DummyDeviceFollowsTheMusicContract) {
  UseDriver("dummy");
  SdlAudio audio(TestClips());
  ASSERT_TRUE(audio.HasDevice());
  ExpectMusicContract(audio);
}

// The window's first frame does not wait for the clips: music asked for before they came starts
// when they do, effects asked for meanwhile are dropped, and no clip is reported missing.
TEST_F(SdlAudioTest, MusicAskedForBeforeTheClipsStartsWithThem) {
  UseDriver("dummy");
  {
    // The inner scope destroys this player before the second one is built.
    SdlAudio audio;
    ASSERT_TRUE(audio.HasDevice());
    audio.SetClip("main");
    audio.Play();
    audio.PlayOneShot("tick");
    EXPECT_TRUE(audio.IsPlaying());
    EXPECT_FALSE(audio.MusicSounding());
    EXPECT_EQ(audio.ActiveEffects(), 0);
    audio.AddClips(TestClips());
    EXPECT_TRUE(audio.MusicSounding());
    audio.PlayOneShot("long");
    // Only "long" counts; a "tick" kept from before the clips came would make it two.
    EXPECT_EQ(audio.ActiveEffects(), 1);
    audio.Stop();
    EXPECT_FALSE(audio.MusicSounding());
    // The message is evaluated only on failure, so front() is never called on an empty vector.
    EXPECT_TRUE(logged.empty()) << logged.front();
  }
  // Clips that came stopped start nothing; an unknown name is reported once they are there.
  SdlAudio later;
  ASSERT_TRUE(later.HasDevice());
  later.SetClip("nowhere");
  later.AddClips(TestClips());
  EXPECT_FALSE(later.MusicSounding());
  later.Play();
  EXPECT_FALSE(later.MusicSounding());
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("nowhere"), std::string::npos) << logged[0];
}

TEST_F(SdlAudioTest, DummyDevicePlaysOneShotsToTheirEnd) {
  UseDriver("dummy");
  SdlAudio audio(TestClips());
  ASSERT_TRUE(audio.HasDevice());
  audio.SetClip("main");
  audio.Play();
  audio.PlayOneShot("tick");
  EXPECT_EQ(audio.ActiveEffects(), 1);
  // The device's callback consumes the effect in real time, so the test polls, and the deadline
  // keeps a stalled callback from hanging it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (audio.ActiveEffects() > 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(audio.ActiveEffects(), 0) << "the callback never finished the 10 ms effect";
  EXPECT_TRUE(audio.IsPlaying());
}

TEST_F(SdlAudioTest, AtMostEightEffectsSoundAtOnce) {
  UseDriver("dummy");
  SdlAudio audio(TestClips());
  // The one-second clip keeps the earlier voices busy while all ten requests are made.
  for (int i = 0; i < 10; ++i) audio.PlayOneShot("long");
  EXPECT_EQ(audio.ActiveEffects(), SdlAudio::kMaxEffects);
}

TEST_F(SdlAudioTest, UnknownAndUnplayableClipsAreLoggedOnce) {
  UseDriver("dummy");
  std::vector<PcmClip> clips = TestClips();
  clips.push_back({"slow", std::vector<int16_t>(100), 22050, 1});
  clips.push_back({"surround", std::vector<int16_t>(600), SdlAudio::kSampleRate, 6});
  SdlAudio audio(std::move(clips));
  ASSERT_EQ(logged.size(), 2u);
  EXPECT_NE(logged[0].find("slow"), std::string::npos);
  EXPECT_NE(logged[1].find("surround"), std::string::npos);
  audio.PlayOneShot("nope");
  audio.PlayOneShot("nope");
  audio.PlayOneShot("slow");
  EXPECT_EQ(audio.ActiveEffects(), 0);
  // Two lines came from construction; the three requests add only two more.
  EXPECT_EQ(logged.size(), 4u);
}

TEST_F(SdlAudioTest, WithoutADriverItLogsOnceAndPlaysSilently) {
  UseDriver("no-such-driver");
  SdlAudio audio(TestClips());
  EXPECT_FALSE(audio.HasDevice());
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("silently"), std::string::npos);
  ExpectMusicContract(audio);
  audio.PlayOneShot("tick");
  EXPECT_EQ(audio.ActiveEffects(), 0);
  // Even the missing "fight" adds no line when there is no device.
  EXPECT_EQ(logged.size(), 1u);
}

// Whatever reaches the process's stderr (file descriptor 2, where C libraries write) while `run`
// runs.
template <class Run>
std::string CaptureStderr(Run run) {
  // mkstemp writes the final name into this array, so it cannot be a string literal pointer.
  char path[] = "/tmp/quorvel-stderr-XXXXXX";
  const int file = mkstemp(path);
  EXPECT_GE(file, 0);
  // Flushing before each switch keeps earlier text out of the file and gets the run's own text
  // into it.
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  dup2(file, STDERR_FILENO);
  run();
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
  close(file);
  std::ifstream in(path);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  unlink(path);
  return text;
}

// ALSA with no sound card writes lines of its own; the player's single log line is all the
// player gets. With a card the device opens and nothing is written either.
TEST_F(SdlAudioTest, TheSoundLibraryWritesNothingOfItsOwn) {
  UseDriver("alsa");
  bool opened = false;
  // The player is built and destroyed inside the capture, so opening and closing are both covered;
  // the flag carries the result out.
  const std::string written = CaptureStderr([&] {
    SdlAudio audio(TestClips());
    opened = audio.HasDevice();
  });
  EXPECT_EQ(written, "");
  EXPECT_EQ(logged.size(), opened ? 0u : 1u);
}

}  // namespace
}  // namespace quorvel
