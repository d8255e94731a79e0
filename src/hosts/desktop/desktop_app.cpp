// The desktop host: SDL set-up, the services, the window and its streaming texture, input and the
// frame loop that calls Tick (hosts/host.hpp says what a host supplies).
#include "hosts/desktop/desktop_app.hpp"

#include <SDL.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <future>
#include <iostream>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "art/art.hpp"
#include "art/sound_clips.hpp"
#include "core/save_fingerprint.hpp"
#include "engine/builder.hpp"
#include "engine/png.hpp"
#include "engine/sprite.hpp"
#include "hosts/ad_video_panel.hpp"
#include "hosts/certification_panel.hpp"
#include "hosts/host.hpp"
#include "platform/desktop/curl_http_client.hpp"
#include "platform/desktop/desktop_device.hpp"
#include "platform/desktop/save_file.hpp"
#include "platform/desktop/sdl_audio.hpp"
#include "platform/desktop/system_clock.hpp"
#include "platform/local_ad_service.hpp"
#include "platform/local_anti_addiction.hpp"
#include "platform/log.hpp"
#include "platform/random.hpp"
#include "platform/settings.hpp"
#include "text/host_texts.hpp"

namespace quorvel {

namespace {

volatile std::sig_atomic_t gStopRequested = 0;

void RequestStop(int) {
  gStopRequested = 1;
}

// SIGINT and SIGTERM end the game like closing the window; the loop sees the flag.
void InstallStopHandlers() {
  struct sigaction action {};
  action.sa_handler = RequestStop;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

const char* GetEnv(const char* name) {
  return std::getenv(name);
}

double Now() {
  using Clock = std::chrono::steady_clock;
  return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

void ReportNoDisplay() {
  std::cerr << "quorvel: no display found; play headless with `quorvel run SCRIPT` (see the "
               "README)\n";
}

// Start-up timings, logged in one line after the first frame is on screen.
class StartupTrace {
 public:
  StartupTrace() : start_(Now()), last_(start_) {
    const char* value = GetEnv("QUORVEL_TRACE_STARTUP");
    enabled_ = value != nullptr && value[0] != '\0' && std::strcmp(value, "0") != 0;
  }

  void Mark(const std::string& step) {
    if (!enabled_) return;
    const double now = Now();
    steps_ += std::string(steps_.empty() ? "" : ", ") + step + " " + Milliseconds(now - last_);
    last_ = now;
  }

  void FirstFramePresented() {
    if (!enabled_ || done_) return;
    done_ = true;
    Mark("first frame");
    LogLine("startup: " + steps_ + "; first frame presented " + Milliseconds(Now() - start_) +
            " after start");
  }

 private:
  static std::string Milliseconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f ms", seconds * 1000.0);
    return text;
  }

  double start_;
  double last_;
  std::string steps_;
  bool enabled_ = false;
  bool done_ = false;
};

std::vector<PcmClip> ToPcm(std::vector<SoundClip> clips) {
  std::vector<PcmClip> out;
  out.reserve(clips.size());
  for (SoundClip& clip : clips) {
    out.push_back({std::move(clip.name), std::move(clip.samples), clip.sampleRate, 1});
  }
  return out;
}

// SDL's video subsystem for the lifetime of the app; SDL_Quit after every SDL user is gone.
struct SdlVideo {
  bool ok = false;
  SdlVideo() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The screensaver stays allowed unless the game asks to keep the screen on.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    ok = SDL_Init(SDL_INIT_VIDEO) == 0;
  }
  ~SdlVideo() { SDL_Quit(); }
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;
};

// The window and the way frames reach it: straight into the window's own surface where SDL's
// software renderer would be used anyway, or through an SDL renderer and a streaming texture.
class Window {
 public:
  Window() = default;
  ~Window() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
  }
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  bool Open() {
    SDL_Rect usable{};
    const WindowSize size = SDL_GetDisplayUsableBounds(0, &usable) == 0
                                ? FitWindowSize(usable.w, usable.h)
                                : FitWindowSize(0, 0);
    window_ =
        SDL_CreateWindow("Quorvel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                         size.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) return false;
    SDL_SetWindowMinimumSize(window_, 180, 320);
    // The frame is drawn on the CPU. On X11 it goes into the window's shared-memory image: no
    // GPU driver to load (with Mesa that is about 100 ms and 90 MB, and a present costs several
    // times more), and only the rectangles that changed are converted and sent to the server.
    // Other platforms get SDL's accelerated renderer with vsync. SDL_RENDER_DRIVER=software
    // also chooses the window surface; SDL_FRAMEBUFFER_ACCELERATION in the environment takes
    // precedence over the hint.
    const char* current = SDL_GetCurrentVideoDriver();
    const std::string_view driver = current != nullptr ? current : "";
    if (driver == "x11" || driver == "offscreen") {
      SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (chosen != nullptr && std::strcmp(chosen, "software") == 0 &&
        SDL_GetWindowSurface(window_)) {
      name_ = "window surface";
      return true;
    }
    sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!sdlRenderer_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!sdlRenderer_) return false;
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(sdlRenderer_, &info);
    // SDL's software renderer reports vsync even where its present does not wait for it.
    vsync_ =
        (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && std::strcmp(info.name, "software") != 0;
    name_ = info.name;
    return true;
  }

  bool vsync() const { return vsync_; }
  const char* name() const { return name_; }

  WindowSize PointSize() const {
    WindowSize size;
    SDL_GetWindowSize(window_, &size.width, &size.height);
    return size;
  }
  WindowSize PixelSize() const {
    WindowSize size;
    if (!sdlRenderer_) {
      if (SDL_Surface* surface = SDL_GetWindowSurface(window_)) size = {surface->w, surface->h};
      return size;
    }
    if (SDL_GetRendererOutputSize(sdlRenderer_, &size.width, &size.height) != 0) return PointSize();
    return size;
  }
  double RefreshRate() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0.0;
    return mode.refresh_rate;
  }
  bool Visible() const {
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
  }

  // Somewhere to put frames of the given size: the window surface (made again after a resize)
  // or a texture in the canvas's byte order, copied without blending (the frame is opaque, so
  // its premultiplied pixels are its colours). Whatever was shown before is gone.
  bool MakeTarget(WindowSize size) {
    if (!sdlRenderer_) {
      surface_ = SDL_GetWindowSurface(window_);
      return surface_ != nullptr && surface_->w == size.width && surface_->h == size.height;
    }
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(sdlRenderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                 size.width, size.height);
    if (!texture_) return false;
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    return true;
  }
  // X11 surfaces hold B, G, R, X: canvas pixels (R, G, B, A in memory) with red and blue traded.
  bool SwapsRedAndBlue() const {
    const Uint32 format = surface_->format->format;
    return SDL_BYTEORDER == SDL_LIL_ENDIAN &&
           (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888);
  }
  bool HoldsCanvasOrder() const {
    const Uint32 format = surface_->format->format;
    return format == SDL_PIXELFORMAT_RGBA32 || format == SDL_PIXELFORMAT_XBGR8888;
  }
  // The window surface's pixels, where frames can be drawn straight into them and made ready in
  // place (so no frame of the window's size is kept apart): rows of exactly the frame's width,
  // no lock, and the canvas's byte order or that with red and blue traded. Null otherwise.
  uint8_t* FramePixels() const {
    if (sdlRenderer_ || !surface_ || SDL_MUSTLOCK(surface_) || surface_->pitch != surface_->w * 4 ||
        !(SwapsRedAndBlue() || HoldsCanvasOrder())) {
      return nullptr;
    }
    return static_cast<uint8_t*>(surface_->pixels);
  }
  // Canvas pixels into the window surface's format (`from` may be `to`): red and blue trade
  // places two pixels at a time, where SDL's general converter costs several times more.
  void Convert(const uint8_t* from, int fromPitch, uint8_t* to, int width, int height) const {
    if (!SwapsRedAndBlue()) {
      const Uint32 format = surface_->format->format;
      SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGBA32, from, fromPitch, format, to,
                        surface_->pitch);
      return;
    }
    for (int y = 0; y < height; ++y, from += fromPitch, to += surface_->pitch) {
      // Two pixels per 64-bit word.
      int x = 0;
      for (; x + 2 <= width; x += 2) {
        uint64_t p;
        std::memcpy(&p, from + x * 4, sizeof p);
        p = (p & 0xFF00FF00FF00FF00u) | ((p >> 16) & 0x000000FF000000FFu) |
            ((p & 0x000000FF000000FFu) << 16);
        std::memcpy(to + x * 4, &p, sizeof p);
      }
      if (x < width) {
        const uint8_t p[4] = {from[x * 4], from[x * 4 + 1], from[x * 4 + 2], from[x * 4 + 3]};
        uint8_t* q = to + x * 4;
        q[0] = p[2], q[1] = p[1], q[2] = p[0], q[3] = p[3];
      }
    }
  }
  bool HasTarget() const { return sdlRenderer_ ? texture_ != nullptr : surface_ != nullptr; }
  void Hide() { SDL_HideWindow(window_); }

  // Copies the rectangles of `frame` (RGBA, `size`, rows packed) that changed to the target and
  // shows the window: only those rectangles where the window surface is in use, all of it when
  // `whole` (the window was exposed).
  // `frame` may be the surface's own pixels (FramePixels), the rectangles drawn there in canvas
  // order; they are then made ready in place.
  void Show(const uint8_t* frame, WindowSize size, std::span<const IntRect> changed, bool whole) {
    const int pitch = size.width * 4;
    auto at = [&](const IntRect& r) {
      return frame + static_cast<size_t>(r.y0) * pitch + r.x0 * 4;
    };
    if (sdlRenderer_) {
      for (const IntRect& r : changed) {
        const SDL_Rect rect{r.x0, r.y0, r.width(), r.height()};
        SDL_UpdateTexture(texture_, &rect, at(r), pitch);
      }
      SDL_RenderCopy(sdlRenderer_, texture_, nullptr, nullptr);
      SDL_RenderPresent(sdlRenderer_);
      return;
    }
    rects_.clear();
    for (const IntRect& r : changed) rects_.push_back({r.x0, r.y0, r.width(), r.height()});
    if (frame == surface_->pixels) {
      if (SwapsRedAndBlue()) SwapInPlace(changed);
    } else {
      if (SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) != 0) return;
      for (const IntRect& r : changed) {
        auto* out = static_cast<uint8_t*>(surface_->pixels) +
                    static_cast<size_t>(r.y0) * surface_->pitch + r.x0 * 4;
        Convert(at(r), pitch, out, r.width(), r.height());
      }
      if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
    }
    if (whole) {
      SDL_UpdateWindowSurface(window_);
    } else if (!rects_.empty()) {
      SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
    }
  }

 private:
  // Red and blue traded in the surface over the rectangles, once per pixel where they overlap
  // (the renderer's rectangles may, after merging): row by row over their merged spans.
  void SwapInPlace(std::span<const IntRect> changed) {
    uint8_t* const pixels = static_cast<uint8_t*>(surface_->pixels);
    IntRect all;
    for (const IntRect& r : changed) all = all.Union(r);
    for (int y = all.y0; y < all.y1; ++y) {
      spans_.clear();
      for (const IntRect& r : changed) {
        if (y >= r.y0 && y < r.y1) spans_.emplace_back(r.x0, r.x1);
      }
      std::sort(spans_.begin(), spans_.end());
      uint8_t* row = pixels + static_cast<size_t>(y) * surface_->pitch;
      for (size_t i = 0; i < spans_.size();) {
        auto [x0, x1] = spans_[i];
        for (++i; i < spans_.size() && spans_[i].first <= x1; ++i) {
          x1 = std::max(x1, spans_[i].second);
        }
        Convert(row + x0 * 4, surface_->pitch, row + x0 * 4, x1 - x0, 1);
      }
    }
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdlRenderer_ = nullptr;  // null when the window's surface takes the frame
  SDL_Texture* texture_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  std::vector<SDL_Rect> rects_;
  std::vector<std::pair<int, int>> spans_;  // SwapInPlace's scratch: [x0, x1) on one row
  bool vsync_ = false;
  const char* name_ = "";
};

// A save that is not to be played: its one line in the window, drawn again whenever the window
// needs it, until the player closes the window.
void ShowRefusal(Window& window, const SpriteAtlas& atlas, const std::string& text) {
  Scene scene;
  Build(scene, "Refusal", scene.root())
      .Size(kCanvasWidth, kCanvasHeight)
      .Panel({28, 18, 12, 255})
      .Child("refusalText")
      .Size(600, 400)
      .Text(text, 32, Color{250, 238, 220, 255});
  Renderer renderer;
  std::vector<uint8_t> pixels;
  Canvas canvas;
  WindowSize size;
  bool redraw = true;
  while (!gStopRequested) {
    if (redraw && window.Visible()) {
      size = window.PixelSize();
      if (size.width > 0 && size.height > 0 && window.MakeTarget(size)) {
        pixels.assign(static_cast<size_t>(size.width) * size.height * 4, 0);
        canvas = Canvas(pixels.data(), size.width, size.height);
        renderer.Invalidate();
        renderer.Render(scene, atlas, canvas);
        window.Show(pixels.data(), size, renderer.redrawn(), true);
      }
      redraw = false;
    }
    SDL_Event event;
    if (!SDL_WaitEventTimeout(&event, 50)) continue;
    if (event.type == SDL_QUIT ||
        (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
      return;
    }
    redraw = redraw || event.type == SDL_WINDOWEVENT;
  }
}

struct ShotResult {
  std::string path;
  bool written = false;
};

// The running game in its window: events, frames, presentation.
class Player {
 public:
  Player(Game& game, SqlitePrefStore& store, LocalAdService& ads, LocalAntiAddiction& certification,
         const SpriteAtlas& atlas, const Clock& clock, const DesktopDevice& device, Window& window)
      : game_(game),
        store_(store),
        ads_(ads),
        certification_(certification),
        atlas_(atlas),
        clock_(clock),
        device_(device),
        window_(window),
        input_(game),
        pacer_(window.RefreshRate()) {
    FitFrame();  // so that input before the first frame maps onto the canvas too
  }

  ~Player() {
    if (shot_.valid()) ReportShot(shot_.get());
  }

  // One frame: the events that came in, the ad and certification services' callbacks that came
  // due, the game's step and their panels, drawing and presenting what changed.
  // Returns the seconds to wait before the next one, or nothing once the player has quit.
  std::optional<double> Tick(StartupTrace& trace) {
    const float dt = pacer_.Begin(Now());
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event);
    if (gStopRequested) quit_ = true;
    if (quit_) return std::nullopt;
    ads_.Advance(dt);
    certification_.Poll();
    game_.Frame(dt);
    adVideoPanel_.Sync(scene(), ads_);
    certificationPanel_.Sync(scene(), certification_);
    input_.FollowFocus();
    FollowKeepScreenOn();
    FinishShot();
    const bool presented = Draw();
    if (presented) trace.FirstFramePresented();
    return pacer_.End(Now(), presented && window_.vsync(), presented);
  }

  // Sleeps `seconds` before the next frame; at the quiet pace an event ends the sleep.
  void Wait(double seconds) const {
    const auto ms = static_cast<int>(seconds * 1000.0);
    if (ms <= 0) return;
    if (pacer_.quiet()) {
      SDL_WaitEventTimeout(nullptr, ms);  // leaves the event for the next frame
    } else {
      SDL_Delay(static_cast<uint32_t>(ms));
    }
  }

 private:
  using Pointer = HostInput::Pointer;

  Scene& scene() { return game_.scene(); }

  void Handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT:
        quit_ = true;
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        store_.EnterBackground();
        break;
      case SDL_WINDOWEVENT:
        HandleWindow(event.window);
        break;
      case SDL_RENDER_DEVICE_RESET:
        targetLost_ = true;  // textures are gone with the device
        sizeKnown_ = false;
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
          break;
        }
        input_.PointerDown(Pointer::Mouse, 0, MouseToCanvas(event.button.x, event.button.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT) {
          input_.PointerUp(Pointer::Mouse, 0, MouseToCanvas(event.button.x, event.button.y));
        }
        break;
      case SDL_FINGERDOWN:
        input_.PointerDown(Pointer::Touch, event.tfinger.fingerId,
                           FingerToCanvas(event.tfinger.x, event.tfinger.y));
        break;
      case SDL_FINGERUP:
        input_.PointerUp(Pointer::Touch, event.tfinger.fingerId,
                         FingerToCanvas(event.tfinger.x, event.tfinger.y));
        break;
      case SDL_KEYDOWN:
        HandleKeyDown(event.key.keysym.sym, event.key.repeat != 0);
        break;
      case SDL_KEYUP:
        if (event.key.keysym.sym == SDLK_SPACE) input_.SpaceUp();
        break;
      default:
        break;
    }
  }

  void HandleWindow(const SDL_WindowEvent& event) {
    switch (event.event) {
      case SDL_WINDOWEVENT_CLOSE:
        quit_ = true;
        break;
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        sizeKnown_ = false;
        targetLost_ = true;  // the window surface is made again at the new size
        break;
      case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        sizeKnown_ = false;
        pacer_.SetRefresh(window_.RefreshRate());
        break;
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_RESTORED:
        exposed_ = true;
        break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
        // A key or button let go in another window never reports its release here.
        input_.ReleaseHeld();
        store_.EnterBackground();  // the player may not come back: the save is made durable
        break;
      case SDL_WINDOWEVENT_MINIMIZED:
      case SDL_WINDOWEVENT_HIDDEN:
        store_.EnterBackground();
        break;
      default:
        break;
    }
  }

  // Arrows move on while held down; the other keys act once per press.
  void HandleKeyDown(SDL_Keycode key, bool repeat) {
    switch (key) {
      case SDLK_UP:
        return input_.ArrowDown(FocusDirection::Up);
      case SDLK_DOWN:
        return input_.ArrowDown(FocusDirection::Down);
      case SDLK_LEFT:
        return input_.ArrowDown(FocusDirection::Left);
      case SDLK_RIGHT:
        return input_.ArrowDown(FocusDirection::Right);
      default:
        break;
    }
    if (repeat) return;
    if (key == SDLK_F12) {
      Screenshot();
    } else if (key == SDLK_SPACE) {
      input_.SpaceDown();
    } else if (key == SDLK_ESCAPE) {
      input_.EscapeDown();
    } else if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
      input_.EnterDown();
    }
  }

  Vec2 MouseToCanvas(int x, int y) const {
    return letterbox_.ToCanvas(WindowToPixel(x, y, window_.PointSize(), size_));
  }
  Vec2 FingerToCanvas(float x, float y) const {
    return letterbox_.ToCanvas(FingerToPixel(x, y, size_));
  }

  void FollowKeepScreenOn() {
    if (device_.ScreenKeptOn() == screenSaverOff_) return;
    screenSaverOff_ = device_.ScreenKeptOn();
    if (screenSaverOff_) {
      SDL_DisableScreenSaver();
    } else {
      SDL_EnableScreenSaver();
    }
  }

  // A frame the size of the window's drawable, and a target to match.
  bool FitFrame() {
    const WindowSize size = window_.PixelSize();
    if (size.width <= 0 || size.height <= 0) return false;
    if (size != size_ || targetLost_ || !window_.HasTarget()) {
      if (!window_.MakeTarget(size)) {
        LogLine(std::string("window: cannot make a frame target: ") + SDL_GetError());
        return false;
      }
      size_ = size;
      targetLost_ = false;
      if (uint8_t* own = window_.FramePixels()) {
        std::vector<uint8_t>().swap(pixels_);  // the window surface holds the frame
        canvas_ = Canvas(own, size.width, size.height);
      } else {
        pixels_.assign(static_cast<size_t>(size.width) * size.height * 4, 0);
        canvas_ = Canvas(pixels_.data(), size.width, size.height);
      }
      letterbox_ = Letterbox::Fit(size.width, size.height);
    }
    sceneRenderer_.Invalidate();  // a new target holds nothing yet
    sizeKnown_ = true;
    return true;
  }

  // Renders, then shows what changed, or everything when the window needs it again.
  bool Draw() {
    if (!window_.Visible()) return false;
    if (!sizeKnown_ && !FitFrame()) return false;
    sceneRenderer_.Render(scene(), atlas_, canvas_);
    const std::vector<IntRect>& changed = sceneRenderer_.redrawn();
    if (changed.empty() && !exposed_) return false;
    window_.Show(canvas_.pixels(), size_, changed, exposed_);
    exposed_ = false;
    return true;
  }

  // Renders the frame at the design size on the game thread; the PNG is encoded and written on
  // another, so a fight does not stall for it.
  void Screenshot() {
    if (shot_.valid()) {
      LogLine("screenshot: the previous one is still being written");
      return;
    }
    Canvas canvas(static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight));
    {
      Renderer renderer;
      renderer.Render(scene(), atlas_, canvas);
    }
    const std::filesystem::path folder = ScreenshotFolder(GetEnv);
    const int64_t localSeconds = (clock_.UtcTicks() - kUnixEpochTicks) / kTicksPerSecond +
                                 int64_t{clock_.LocalOffsetMinutes()} * 60;
    std::filesystem::path path;
    for (int serial = 1; serial < 100; ++serial) {
      path = folder / ScreenshotFileName(localSeconds, serial);
      std::error_code ec;
      if (!std::filesystem::exists(path, ec)) break;
    }
    shot_ = std::async(std::launch::async, [canvas = std::move(canvas), path = path.string()] {
      return ShotResult{path, WritePng(canvas, path)};
    });
  }

  void FinishShot() {
    if (!shot_.valid() || shot_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      return;
    }
    ReportShot(shot_.get());
  }

  static void ReportShot(const ShotResult& result) {
    LogLine(result.written ? "screenshot: " + result.path
                           : "screenshot: cannot write " + result.path);
  }

  Game& game_;
  SqlitePrefStore& store_;
  LocalAdService& ads_;
  AdVideoPanel adVideoPanel_;
  LocalAntiAddiction& certification_;
  CertificationPanel certificationPanel_;
  const SpriteAtlas& atlas_;
  const Clock& clock_;
  const DesktopDevice& device_;
  Window& window_;
  HostInput input_;
  FramePacer pacer_;
  Renderer sceneRenderer_;       // draws the scene into the frame, remembering what changed
  std::vector<uint8_t> pixels_;  // the frame, unless the window surface holds it
  Canvas canvas_;
  Letterbox letterbox_;
  WindowSize size_;
  bool sizeKnown_ = false;
  bool targetLost_ = false;
  bool exposed_ = true;
  bool quit_ = false;
  bool screenSaverOff_ = false;
  std::future<ShotResult> shot_;
};

}  // namespace

DesktopApp::DesktopApp(DesktopOptions options) : options_(std::move(options)) {}

int DesktopApp::Run() {
  StartupTrace trace;
  if (!HasDisplay(GetEnv)) {
    ReportNoDisplay();
    return 2;
  }
#if defined(__GLIBC__)
  // glibc raises its mmap threshold to the largest block freed so far (up to 32 MB); blocks of a
  // few hundred KB to a few MB (sprite drafts, the renderer's backdrop copy, let go whenever a
  // screen is redrawn whole) then come from the heap and stay resident once freed. Held at its
  // usual 128 KB, such blocks are mapped on their own and go back when freed: the peak of a
  // session through every view is about 1 MB lower, for about 6 ms more art generation, which
  // runs while SDL's video starts.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
  // Art and sound clips are made in code, on their own threads while SDL and the window start.
  auto art = std::async(std::launch::async, [] {
    SpriteAtlas atlas;
    GenerateArt(atlas);
    return atlas;
  });
  auto clips = std::async(std::launch::async, [] { return ToPcm(MakeSoundClips()); });
  SdlVideo video;
  if (!video.ok) {
    ReportNoDisplay();
    return 2;
  }
  InstallStopHandlers();
  trace.Mark("video");

  const std::string savePath = options_.savePath.empty() ? DefaultSavePath() : options_.savePath;
  SaveOpening opening = OpenSave(savePath);
  if (!opening.store) {
    const bool held = opening.error.failure == SaveOpenFailure::Held;
    std::cerr << "quorvel: " << opening.error.message
              << (held ? " (is Quorvel already running with this save?)" : "") << "\n";
    return 1;
  }
  if (opening.recovery != SaveRecovery::None) std::cerr << "quorvel: " << opening.report << "\n";
  SqlitePrefStore& store = *opening.store;
  trace.Mark("save");

  Window window;
  if (!window.Open()) {
    std::cerr << "quorvel: cannot open a window: " << SDL_GetError() << "\n";
    return 2;
  }
  trace.Mark(std::string("window (") + window.name() + (window.vsync() ? ", vsync)" : ")"));

  const std::string settingsPath =
      options_.settingsPath.empty() ? DefaultSettingsPath(GetEnv) : options_.settingsPath;
  std::string settingsProblem;
  const Settings settings = LoadSettingsFile(settingsPath, &settingsProblem);
  if (CheckSaveConstants(store, settings) == SaveConstants::Differ) {
    std::cerr << "quorvel: " << LogReadable(SaveConstantsRefusal(savePath, settingsPath)) << "\n";
    ShowRefusal(window, art.get(), std::string(SaveOtherSettingsText()) + settingsPath);
    return 1;
  }
  SystemClock clock;
  SeededRandom random(static_cast<uint64_t>(clock.UtcTicks()));
  SdlAudio audio;  // the clips join once made (below): the first frame does not wait for them
  CurlHttpClient http;
  DesktopPaths paths = DefaultDesktopPaths();
  paths.savePath = savePath;  // cleaning the caches must never reach the save in use
  DesktopDevice device(paths);
  LocalAdService ads(device);
  LocalAntiAddiction antiAddiction(clock);
  trace.Mark("services");

  Game game(Services{store, clock, random, audio, http, device, ads, antiAddiction, settings});
  if (opening.recovery != SaveRecovery::None) {
    game.ShowNotice(opening.recovery == SaveRecovery::RestoredBackup
                        ? HostNotice::SaveRestored
                        : HostNotice::SaveStartedFresh);
  }
  if (!settingsProblem.empty()) game.ShowNotice(HostNotice::SettingsUnreadable);
  trace.Mark("game");
  const SpriteAtlas atlas = art.get();
  trace.Mark("art");
  {
    Player player(game, store, ads, antiAddiction, atlas, clock, device, window);
    while (const std::optional<double> wait = player.Tick(trace)) {
      if (clips.valid() && clips.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        audio.AddClips(clips.get());
      }
      player.Wait(*wait);
    }
  }
  // The player has quit: the window goes at once, whatever closing the save and the services
  // takes.
  window.Hide();
  // The final commit, then the checkpoint and the backup that close the save.
  const bool committed = game.Close();
  if (!store.Close() || !committed) {
    std::cerr << "quorvel: " << savePath << ": the save could not be completed at close; "
              << (committed ? "every change is in its log and is replayed at the next start"
                            : "the last changes are lost")
              << "\n";
    return 1;
  }
  return 0;
}

}  // namespace quorvel
