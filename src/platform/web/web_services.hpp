// The browser's services, each a thin layer over the page (BrowserBridge): the system clock, the
// audio player, the clock check's requests and the device. The save is web_store.hpp.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/web/browser_bridge.hpp"
#include "platform/audio.hpp"
#include "platform/clock.hpp"
#include "platform/device.hpp"
#include "platform/http_client.hpp"
#include "platform/settings.hpp"

namespace quorvel {

// The page's clock (Date.now and the zone's offset at this instant).
class BrowserClock final : public Clock {
 public:
  explicit BrowserClock(const BrowserBridge& bridge) : bridge_(bridge) {}
  int64_t UtcTicks() const override;
  int32_t LocalOffsetMinutes() const override { return bridge_.TimezoneOffsetMinutes(); }

 private:
  const BrowserBridge& bridge_;
};

// The game's player on the page's WebAudio: the current clip's music and one-shot effects.
class BrowserAudio final : public Audio {
 public:
  explicit BrowserAudio(BrowserBridge& bridge) : bridge_(bridge) {}
  // Changing the clip does not change what sounds until the next Play or Stop.
  void SetClip(std::string_view clip) override { clip_ = clip; }
  const std::string& Clip() const override { return clip_; }
  void Play() override;
  void Stop() override;
  bool IsPlaying() const override { return playing_; }
  void PlayOneShot(std::string_view clip) override { bridge_.PlayEffect(clip); }

 private:
  BrowserBridge& bridge_;
  std::string clip_;
  bool playing_ = false;
};

// Requests through the page's fetch: asked at once, answered through Deliver whenever the page
// has the answer, and handed to the game at its next Poll, in the order the answers came.
class BrowserHttpClient final : public HttpClient {
 public:
  explicit BrowserHttpClient(BrowserBridge& bridge) : bridge_(bridge) {}
  HttpRequestId Get(std::string url, std::function<void(const HttpResponse&)> done) override;
  void Cancel(HttpRequestId id) override;
  void Poll() override;
  // The page's answer to request `id`; an id that was cancelled or answered already is ignored.
  void Deliver(HttpRequestId id, HttpResponse response);

 private:
  BrowserBridge& bridge_;
  HttpRequestId nextId_ = 1;
  std::map<HttpRequestId, std::function<void(const HttpResponse&)>> waiting_;
  std::vector<std::pair<HttpRequestId, HttpResponse>> answered_;  // in arrival order
};

// The page as a device: navigator.onLine and links. A link opens in a new window only when the
// settings name it (the catalogue's pages, the chat group, the download page); any other address
// is refused with a log line. The game's wish to keep the screen on is recorded for the host,
// which holds the page's wake lock only while it matters (web_host.hpp). The browser keeps no
// folders of the game's besides the save, so there is nothing to delete: the ad cache is always
// clear.
class BrowserDevice final : public Device {
 public:
  BrowserDevice(BrowserBridge& bridge, const Settings& settings)
      : bridge_(bridge), settings_(settings) {}
  void KeepScreenOn(bool on) override { screenKeptOn_ = on; }
  bool screenKeptOn() const { return screenKeptOn_; }
  bool IsNetworkReachable() const override { return bridge_.Online(); }
  void OpenUrl(std::string_view url) override;
  bool DeletePersistentDataFolder() override { return true; }
  bool DeleteTemporaryCacheFolder() override { return true; }
  bool SetClipboardText(std::string_view text) override;
  void ReadClipboardText(ClipboardReader done) override;

 private:
  BrowserBridge& bridge_;
  const Settings& settings_;
  bool screenKeptOn_ = false;
};

}  // namespace quorvel
