// Frame render at 720 x 1280 of a scene shaped like the main screen (a full background image,
// panels, buttons with icons, a dozen labels with Chinese text, sprites, a progress bar): a full
// redraw every iteration, an idle frame (nothing changed) and a frame where one button moves.
// Counters: median_ms (of single frames) and pixels (touched per frame).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/raster.hpp"
#include "engine/renderer.hpp"
#include "engine/scene.hpp"
#include "engine/sprite.hpp"

namespace quorvel {
namespace {

// Draws every sprite in code, so the measured scene needs no image files. The sprites go into an
// atlas under short names, and the scene's image nodes refer to them by those names. The benchmark
// builds one such screen, renders it once untimed, then renders it repeatedly into the same canvas
// with the same renderer. That shared state is what makes the three modes differ: each starts from
// a frame already drawn and changes something, or nothing, before the next one.
Sprite Background() {
  Sprite s(720, 1280);
  Canvas art = s.canvas();
  art.FillRect({0, 0, 720, 1280},
               Paint::Linear({0, 0}, {40, 90, 160, 255}, {0, 1280}, {20, 30, 50, 255}));
  for (int i = 0; i < 12; ++i) {
    art.FillCircle({60.0f * i, 900.0f + 30.0f * (i % 3)}, 120, Color{30, 60, 40, 255});
  }
  // Drawn after the circles to cover their lower parts: centres at y 900, 930 and 960 with radius
  // 120 reach down to 1080, and this rectangle starts at 1000.
  art.FillRect({0, 1000, 720, 1280}, Color{50, 40, 30, 255});
  return s;
}

Sprite Icon(Color c) {
  Sprite s(64, 64);
  Canvas art = s.canvas();
  art.FillCircle({32, 32}, 28, c);
  // The translucent highlight stays inside the disc: its centre is 10 from the disc's centre, so
  // with radius 10 it reaches 20 of the 28.
  art.FillCircle({26, 24}, 10, Color{255, 255, 255, 160});
  return s;
}

Sprite Panel() {
  Sprite s(48, 48);
  Canvas art = s.canvas();
  art.FillRoundedRect({0, 0, 48, 48}, 16, Color{60, 40, 20, 255});
  art.FillRoundedRect({4, 4, 44, 44}, 12, Color{240, 225, 190, 255});
  // As wide as the outer corner radius, so each rounded corner lies wholly within the border and a
  // 16 pixel middle is left of the 48.
  s.border = {16, 16, 16, 16};
  return s;
}

Sprite Hero() {
  Sprite s(200, 300);
  Canvas art = s.canvas();
  art.FillEllipse({100, 200}, {70, 90}, Color{200, 60, 60, 255});
  art.FillCircle({100, 80}, 50, Color{250, 210, 170, 255});
  const Vec2 axe[] = {{150, 60}, {195, 20}, {190, 110}};
  art.FillPolygon(axe, Color{180, 180, 200, 255});
  return s;
}

struct MainScreen {
  Scene scene;
  SpriteAtlas atlas;
  // Set while the constructor builds the buttons; the moving mode changes this node's position
  // through it.
  NodeHandle movingButton;

  NodeHandle Add(const char* name, Vec2 position, Vec2 size, NodeHandle parent = {}) {
    const NodeHandle h = scene.Create(name, parent);
    scene.At(h).position = position;
    scene.At(h).size = size;
    return h;
  }
  NodeHandle AddImage(const char* name, Vec2 position, Vec2 size, const char* sprite,
                      NodeHandle parent = {}) {
    const NodeHandle h = Add(name, position, size, parent);
    // The image part has to exist before its fields can be set through the arrow.
    scene.At(h).image.emplace();
    scene.At(h).image->sprite = sprite;
    return h;
  }
  NodeHandle AddLabel(const char* name, Vec2 position, Vec2 size, const std::string& text,
                      float fontSize, NodeHandle parent = {}) {
    const NodeHandle h = Add(name, position, size, parent);
    scene.At(h).label.emplace();
    scene.At(h).label->text = text;
    scene.At(h).label->fontSize = fontSize;
    // Every label gets an outline, so text drawing in all modes includes that work.
    scene.At(h).label->outline = {0, 0, 0, 200};
    return h;
  }

  // Sprite names passed to AddImage must match the atlas keys added here, and a parent is created
  // before its children because they need its handle.
  MainScreen() {
    atlas.Add("bg", Background());
    atlas.Add("coin", Icon({250, 200, 40, 255}));
    atlas.Add("diamond", Icon({80, 200, 250, 255}));
    atlas.Add("panel", Panel());
    atlas.Add("hero", Hero());

    AddImage("Background", {0, 0}, {720, 1280}, "bg");
    const NodeHandle top = AddImage("TopBar", {0, 580}, {700, 100}, "panel");
    // The 48 x 48 panel is drawn at 700 x 100 here.
    scene.At(top).image->sliced = true;
    AddImage("coinIcon", {-300, 0}, {56, 56}, "coin", top);
    AddLabel("coinNumText", {-170, 0}, {200, 50}, "12.5万", 32, top);
    AddImage("diamondIcon", {40, 0}, {56, 56}, "diamond", top);
    AddLabel("diamondNumText", {170, 0}, {200, 50}, "3280", 32, top);
    AddLabel("stageText", {0, 480}, {600, 50}, "第<color=#FFF000>25</color>关", 36);
    AddImage("Hero", {-120, 80}, {200, 300}, "hero");
    AddImage("Enemy", {160, 80}, {200, 300}, "hero");
    // A negative x scale mirrors the sprite, so both figures share one atlas entry.
    scene.At(scene.Find("Enemy")).scale = {-1, 1};
    const NodeHandle bar = Add("HpBar", {0, 300}, {400, 24});
    scene.At(bar).image.emplace();
    scene.At(bar).image->tint = {30, 30, 30, 255};
    scene.At(bar).image->cornerRadius = 12;
    const NodeHandle fill = Add("HpFill", {0, 0}, {396, 20}, bar);
    scene.At(fill).image.emplace();
    scene.At(fill).image->tint = {220, 50, 50, 255};
    // Agrees with the 7000/10000 in the label over the bar.
    scene.At(fill).image->fillAmount = 0.7f;
    AddLabel("hpText", {0, 0}, {400, 24}, "7000/10000", 20, bar);
    const NodeHandle info = AddImage("InfoPanel", {0, -250}, {640, 260}, "panel");
    scene.At(info).image->sliced = true;
    AddLabel("attackText", {0, 70}, {600, 40}, "攻击力：<color=#FF6000>1.2万</color>", 28, info);
    AddLabel("lifeText", {0, 20}, {600, 40}, "生命：<color=#40FF40>8.8万</color>", 28, info);
    AddLabel("offLineTips", {0, -60}, {600, 80},
             "离线收益：每小时可获得金币，<b>观看视频</b>可双倍领取", 24, info);
    const char* names[5] = {"ClickToShowShopView", "ClickToShowAxeView", "ClickToShowFightView",
                            "ClickToShowSkillView", "ClickToShowSettingView"};
    const char* texts[5] = {"商店", "斧头", "战斗", "技能", "设置"};
    for (int i = 0; i < 5; ++i) {
      // x runs -280, -140, 0, 140, 280; buttons 120 wide leave gaps of 20.
      const NodeHandle b = Add(names[i], {-280.0f + 140.0f * i, -560}, {120, 120});
      scene.At(b).image.emplace();
      scene.At(b).image->tint = {70, 130, 200, 255};
      scene.At(b).image->cornerRadius = 24;
      AddImage("icon", {0, 15}, {64, 64}, i % 2 ? "coin" : "diamond", b);
      AddLabel("text", {0, -38}, {120, 36}, texts[i], 24, b);
      const NodeHandle dot = Add("redDot", {50, 50}, {20, 20}, b);
      scene.At(dot).image.emplace();
      scene.At(dot).image->tint = {240, 40, 40, 255};
      scene.At(dot).image->cornerRadius = 10;
      if (i == 2) movingButton = b;
    }
    const NodeHandle toast = Add("Toast", {0, -420}, {460, 60});
    scene.At(toast).image.emplace();
    scene.At(toast).image->tint = {0, 0, 0, 160};
    scene.At(toast).image->cornerRadius = 30;
    AddLabel("toastText", {0, 0}, {440, 50}, "金币不足！", 28, toast);
    const NodeHandle badge = AddImage("Badge", {300, 420}, {64, 64}, "coin");
    scene.At(badge).rotation = 20;
  }
};

// Reorders the caller's samples, since only the middle element has to land in place. For an even
// count it takes the upper of the two middle values: 4, 1, 3, 2 gives 3.
double Median(std::vector<double>& samples) {
  if (samples.empty()) return 0.0;
  std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
  return samples[samples.size() / 2];
}

// mode 0: full redraw, 1: idle (unchanged), 2: one button moves each frame.
void BM_RenderFrame(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  MainScreen screen;
  Renderer renderer;
  Canvas target(720, 1280);
  renderer.Render(screen.scene, screen.atlas, target);  // warm the caches
  std::vector<double> ms;
  uint64_t pixels = 0;
  int frame = 0;
  for (auto _ : state) {
    // Needed before each render; without it this mode would repeat the unchanged frame of mode 1.
    if (mode == 0) renderer.Invalidate();
    // The counter rises before use, so the first timed frame already differs from the warm-up: y
    // goes -559, -558 up to -541, then jumps back to -560 on every twentieth frame. Consecutive
    // frames therefore never share a position.
    if (mode == 2) screen.scene.At(screen.movingButton).position.y = -560.0f + (++frame % 20);
    // Only the render call lies between the two clock reads. The benchmark's own time also covers
    // the scene change and storing the sample.
    const auto start = std::chrono::steady_clock::now();
    renderer.Render(screen.scene, screen.atlas, target);
    const auto end = std::chrono::steady_clock::now();
    ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    // Overwritten each time, so the counter reports the last frame, not a sum or an average.
    pixels = renderer.stats().pixelsTouched;
  }
  state.counters["median_ms"] = Median(ms);
  state.counters["pixels"] = static_cast<double>(pixels);
  state.counters["items"] = renderer.stats().items;
}
// Each mode is a separate run that builds its own screen, renderer and canvas, so no cached state
// carries over between modes.
BENCHMARK(BM_RenderFrame)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->ArgNames({"mode"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorvel
