// The browser build's entry points: the bridge over the page's JavaScript (web/host.js supplies
// every qv_js_* function) and the qv_* functions the page (web/page.js) calls. Built by
// Emscripten only; everything else of the host is web_host.cpp, which the tests run natively.
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hosts/web/web_host.hpp"

extern "C" {
// The frame's changed rectangles, four ints each (x0, y0, x1, y1), onto the canvas.
void qv_js_present(const uint8_t* rgba, int width, int height, const int* rects, int count);
void qv_js_add_clip(const char* name, const int16_t* samples, int count, int sampleRate);
void qv_js_play_music(const char* name);
void qv_js_play_effect(const char* name);
void qv_js_fetch(double id, const char* url);
char* qv_js_page_url();  // the strings the page returns are the caller's to free
int qv_js_online();
void qv_js_open_window(const char* url);
void qv_js_keep_awake(int on);
void qv_js_show_back_entry(int open);
double qv_js_now_ms();
int qv_js_timezone_offset();
int qv_js_storage_count();
char* qv_js_storage_key(int index);
char* qv_js_storage_get(const char* key);  // null when absent
int qv_js_storage_set(const char* key, const char* value);
void qv_js_storage_remove(const char* key);
void qv_js_save_refused(int refused);
}

namespace quorvel {
namespace {

std::string TakeString(char* text) {
  std::string out = text != nullptr ? text : "";
  std::free(text);
  return out;
}

// localStorage. Every text crosses as a C string: the store's own texts hold no zero byte, and an
// edit by hand is read up to its first one.
class LocalStorage final : public WebStorage {
 public:
  std::vector<std::string> Keys() const override {
    std::vector<std::string> keys;
    const int count = qv_js_storage_count();
    for (int i = 0; i < count; ++i) keys.push_back(TakeString(qv_js_storage_key(i)));
    return keys;
  }
  std::optional<std::string> Get(std::string_view key) const override {
    char* value = qv_js_storage_get(std::string(key).c_str());
    if (value == nullptr) return std::nullopt;
    return TakeString(value);
  }
  bool Set(std::string_view key, std::string_view value) override {
    return qv_js_storage_set(std::string(key).c_str(), std::string(value).c_str()) != 0;
  }
  void Remove(std::string_view key) override { qv_js_storage_remove(std::string(key).c_str()); }
};

class JsBridge final : public BrowserBridge {
 public:
  void Present(const uint8_t* rgba, int width, int height,
               std::span<const IntRect> changed) override {
    rects_.clear();
    for (const IntRect& r : changed) rects_.insert(rects_.end(), {r.x0, r.y0, r.x1, r.y1});
    qv_js_present(rgba, width, height, rects_.data(), static_cast<int>(changed.size()));
  }
  void AddClip(std::string_view name, std::span<const int16_t> samples, int sampleRate) override {
    qv_js_add_clip(std::string(name).c_str(), samples.data(), static_cast<int>(samples.size()),
                   sampleRate);
  }
  void PlayMusic(std::string_view clip) override { qv_js_play_music(std::string(clip).c_str()); }
  void PlayEffect(std::string_view clip) override { qv_js_play_effect(std::string(clip).c_str()); }
  void Fetch(HttpRequestId id, std::string_view url) override {
    qv_js_fetch(static_cast<double>(id), std::string(url).c_str());
  }
  std::string PageUrl() const override { return TakeString(qv_js_page_url()); }
  bool Online() const override { return qv_js_online() != 0; }
  void OpenWindow(std::string_view url) override { qv_js_open_window(std::string(url).c_str()); }
  void KeepAwake(bool on) override { qv_js_keep_awake(on ? 1 : 0); }
  void ShowBackEntry(bool open) override { qv_js_show_back_entry(open ? 1 : 0); }
  double NowMilliseconds() const override { return qv_js_now_ms(); }
  int32_t TimezoneOffsetMinutes() const override { return qv_js_timezone_offset(); }
  WebStorage& Storage() override { return storage_; }
  void ShowSaveRefused(bool refused) override { qv_js_save_refused(refused ? 1 : 0); }

 private:
  LocalStorage storage_;
  std::vector<int> rects_;
};

JsBridge gBridge;
std::unique_ptr<WebHost> gHost;

// "name\tvalue\n" lines, as the page writes a response's headers.
std::vector<std::pair<std::string, std::string>> ReadHeaders(std::string_view text) {
  std::vector<std::pair<std::string, std::string>> headers;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    const size_t tab = line.find('\t');
    if (tab == std::string_view::npos) continue;
    headers.emplace_back(line.substr(0, tab), line.substr(tab + 1));
  }
  return headers;
}

HostInput::Pointer PointerKind(int kind) {
  return kind == 0 ? HostInput::Pointer::Mouse : HostInput::Pointer::Touch;
}

}  // namespace
}  // namespace quorvel

using quorvel::gHost;

extern "C" {

// Starts the game; replay mode when `replay` is set (see WebHost).
EMSCRIPTEN_KEEPALIVE void qv_start(int replay, double utcSeconds, int tzMinutes, double seed) {
  quorvel::WebStartOptions options;
  options.replay = replay != 0;
  options.utcSeconds = static_cast<int64_t>(utcSeconds);
  options.tzMinutes = tzMinutes;
  options.seed = static_cast<uint64_t>(seed);
  gHost = std::make_unique<quorvel::WebHost>(quorvel::gBridge, options);
}

EMSCRIPTEN_KEEPALIVE void qv_resize(int width, int height) {
  gHost->Resize(width, height);
}

// Returns the seconds until the next frame is wanted, 0 for the next animation frame.
EMSCRIPTEN_KEEPALIVE double qv_frame(double seconds) {
  return gHost->Frame(seconds);
}

EMSCRIPTEN_KEEPALIVE void qv_frames(int count) {
  gHost->Frames(count);
}

// kind 0 is the mouse, 1 a touch or a pen; x and y are canvas pixels.
EMSCRIPTEN_KEEPALIVE void qv_pointer(int down, int kind, int id, double x, double y) {
  const auto fx = static_cast<float>(x), fy = static_cast<float>(y);
  if (down != 0) {
    gHost->PointerDown(quorvel::PointerKind(kind), id, fx, fy);
  } else {
    gHost->PointerUp(quorvel::PointerKind(kind), id, fx, fy);
  }
}

// key 0 is Space, 1 Escape, 2 to 5 the arrows up, down, left and right, 6 Enter.
EMSCRIPTEN_KEEPALIVE void qv_key(int key, int down) {
  if (key == 0 && down != 0) {
    gHost->SpaceDown();
  } else if (key == 0) {
    gHost->SpaceUp();
  } else if (key == 1 && down != 0) {
    gHost->EscapeDown();
  } else if (key >= 2 && key <= 5 && down != 0) {
    gHost->ArrowDown(static_cast<quorvel::FocusDirection>(key - 2));
  } else if (key == 6 && down != 0) {
    gHost->EnterDown();
  }
}

// The back button, while the page keeps the entry the host asked for.
EMSCRIPTEN_KEEPALIVE void qv_back() {
  gHost->Back();
}

EMSCRIPTEN_KEEPALIVE void qv_release_held() {
  gHost->ReleaseHeld();
}

EMSCRIPTEN_KEEPALIVE void qv_hide() {
  gHost->Hide();
}

// The answer to request `id`: `ok` when the transfer completed, with its status and headers
// ("name\tvalue\n" lines), else the reason in `error`.
EMSCRIPTEN_KEEPALIVE void qv_http_done(double id, int ok, int status, const char* headers,
                                       const char* error) {
  quorvel::HttpResponse response;
  response.ok = ok != 0;
  response.status = status;
  response.error = error;
  response.headers = quorvel::ReadHeaders(headers);
  gHost->Deliver(static_cast<quorvel::HttpRequestId>(id), std::move(response));
}

EMSCRIPTEN_KEEPALIVE void qv_make_sounds() {
  gHost->MakeSounds();
}

// Where a finger presses the node at `path`, in canvas pixels, written to out[0], out[1]; 0 when
// there is no single such node a finger can reach.
EMSCRIPTEN_KEEPALIVE int qv_locate(const char* path, float* out) {
  const std::optional<quorvel::Vec2> at = gHost->Locate(path);
  if (!at) return 0;
  out[0] = at->x;
  out[1] = at->y;
  return 1;
}

}  // extern "C"
