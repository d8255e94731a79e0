// The game's audio player: one current music clip that plays or stops, and one-shot effects mixed
// over it. Clips are named; the hosts map names to sound data.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

class Audio {
 public:
  virtual ~Audio() = default;
  virtual void SetClip(std::string_view clip) = 0;
  virtual const std::string& Clip() const = 0;
  virtual void Play() = 0;  // plays the current clip from its start, looping
  virtual void Stop() = 0;
  virtual bool IsPlaying() const = 0;
  virtual void PlayOneShot(std::string_view clip) = 0;
};

// Remembers what was played, for the runner and the tests.
class RecordingAudio final : public Audio {
 public:
  void SetClip(std::string_view clip) override { clip_ = clip; }
  const std::string& Clip() const override { return clip_; }
  void Play() override {
    playing_ = !clip_.empty();
    if (playing_) music.push_back(clip_);
  }
  void Stop() override { playing_ = false; }
  bool IsPlaying() const override { return playing_; }
  void PlayOneShot(std::string_view clip) override { effects.emplace_back(clip); }

  std::vector<std::string> music;    // every clip started as music, in order
  std::vector<std::string> effects;  // every one-shot, in order

 private:
  std::string clip_;
  bool playing_ = false;
};

}  // namespace quorvel
