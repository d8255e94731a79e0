// What the page does for the browser's services and host: every call from the game's side into
// JavaScript, as one interface. The page's implementation (hosts/web/browser_main.cpp, over
// web/host.js) is the only code
// that knows it runs in a browser; the tests drive the host on a recording bridge of their own.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/raster.hpp"
#include "platform/http_client.hpp"
#include "platform/web/web_store.hpp"

namespace quorvel {

class BrowserBridge {
 public:
  virtual ~BrowserBridge() = default;

  // Copies the rectangles `changed` of a frame (premultiplied RGBA, rows packed, every pixel
  // opaque) onto the page's canvas, which is width x height pixels.
  virtual void Present(const uint8_t* rgba, int width, int height,
                       std::span<const IntRect> changed) = 0;

  // Hands a sound clip (mono 16-bit samples) to the page's audio, which keeps its own copy.
  virtual void AddClip(std::string_view name, std::span<const int16_t> samples, int sampleRate) = 0;
  // Plays the clip as the looping music from its start; an empty name stops the music.
  virtual void PlayMusic(std::string_view clip) = 0;
  virtual void PlayEffect(std::string_view clip) = 0;

  // Asks `url` for its headers (a HEAD request); the answer comes back through the host's
  // Deliver with the same id.
  virtual void Fetch(HttpRequestId id, std::string_view url) = 0;
  // The page's own address, the clock check's time server in the browser.
  virtual std::string PageUrl() const = 0;

  virtual bool Online() const = 0;
  // Opens `url` in a new window or tab.
  virtual void OpenWindow(std::string_view url) = 0;
  // Holds the screen's wake lock while `on` (the host asks for it during a fight or a video).
  virtual void KeepAwake(bool on) = 0;
  // Keeps a history entry while something is open that Escape would close or leave (a view, a
  // panel) and all through a fight, so that the back button does what Escape does; gives it up
  // once nothing is.
  virtual void ShowBackEntry(bool open) = 0;

  // Milliseconds since 1970-01-01 UTC, and the zone's offset east of UTC now, in minutes.
  virtual double NowMilliseconds() const = 0;
  virtual int32_t TimezoneOffsetMinutes() const = 0;

  virtual WebStorage& Storage() = 0;
  // Shows or takes down the page's one line saying that progress is kept in memory only.
  virtual void ShowSaveRefused(bool refused) = 0;
};

}  // namespace quorvel
