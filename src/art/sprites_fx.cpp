// Effect bursts, frame by frame (lightning, tornado, wildfire, block, double block), and the
// radial rays behind the axe news. Most frames stamp a few parts drawn once (a flame tongue, a
// wind ring, a shield) at the frame's scale and place; the lightning is drawn anew each frame.
// Frames and rays are drawn at one pixel per canvas unit and kept halved: soft glows and motion
// lose nothing when the views stretch them back. They show only when a talent fires or a win
// brings axe news, so each is drawn when first found; a clip's parts are made by the first of
// its frames drawn and shared by the others.
#include <algorithm>
#include <array>
#include <cmath>

#include "art/art_draw.hpp"
#include "art/art_sprites.hpp"

namespace quorvel::art {

namespace {

constexpr int kFxSize = 256;
constexpr Vec2 kMid{kFxSize / 2.0f, kFxSize / 2.0f};

// Opacity over a clip: in quickly from half, hold, fade over the last part. t in [0, 1].
float Envelope(float t) {
  return std::clamp(std::min(0.55f + 3.0f * t, (1.15f - t) / 0.45f), 0.0f, 1.0f);
}

float FrameTime(int i, int frames) {
  return frames > 1 ? static_cast<float>(i) / static_cast<float>(frames - 1) : 0.0f;
}

// Pixels of a sprite times a factor (premultiplied: every channel).
void FadePixels(Sprite& sprite, float factor) {
  const uint32_t k = static_cast<uint32_t>(std::clamp(factor, 0.0f, 1.0f) * 256.0f + 0.5f);
  if (k >= 256) return;
  for (uint8_t& v : sprite.rgba) v = static_cast<uint8_t>((v * k) >> 8);
}

// Names the frames of effect clip `clip` on demand, drawn together: frame i is
// `frame(canvas, parts, i, t)` at its time t, faded by the clip's envelope, from the parts
// `makeParts()` makes for them.
template <class MakeParts, class FrameFn>
void AddClipOnDemand(SpriteAtlas& atlas, const char* clip, MakeParts makeParts, FrameFn frame) {
  const std::string name = std::string("fx_") + clip;
  const int frames = ClipFrameCount(name);
  std::vector<std::string> names;
  for (int i = 0; i < frames; ++i) names.push_back(name + "_" + std::to_string(i));
  atlas.AddOnDemand(std::move(names), [makeParts, frame, frames] {
    const auto parts = makeParts();
    std::vector<Sprite> out;
    for (int i = 0; i < frames; ++i) {
      Sprite sprite(kFxSize, kFxSize);
      Canvas canvas = sprite.canvas();
      const float t = FrameTime(i, frames);
      frame(canvas, parts, i, t);
      FadePixels(sprite, Envelope(t));
      out.push_back(TrimmedHalf(std::move(sprite)));
    }
    return out;
  });
}

struct NoParts {};

// A jagged bolt from the top down to an impact point, with glow and a branch.
void DrawBolt(Canvas& canvas, uint32_t seed, float reach, float width) {
  const Pen pen(canvas);
  Poly path;
  const Vec2 top{kMid.x + HashRange(seed, 0, -20, 20), 0};
  const Vec2 hit{kMid.x, 40 + 190 * reach};
  constexpr int kSteps = 9;
  for (int i = 0; i <= kSteps; ++i) {
    const float f = static_cast<float>(i) / kSteps;
    const float jitter = i == 0 || i == kSteps ? 0.0f : HashRange(seed, i + 1, -26, 26);
    path.push_back(Lerp(top, hit, f) + Vec2{jitter, 0});
  }
  auto strip = [&](const Poly& p, float w, Color c) {
    for (size_t i = 0; i + 1 < p.size(); ++i) {
      const float f = static_cast<float>(i) / static_cast<float>(p.size());
      pen.Line(p[i], p[i + 1], w * (1.0f - 0.4f * f), c);
    }
  };
  strip(path, width * 4.0f, WithAlpha(Rgb(0x8A7AF8), 0.35f));
  strip(path, width * 2.0f, Rgb(0xB8A8FF));
  strip(path, width, Rgb(0xFFFBE0));
  // A branch from the middle.
  const size_t from = 4;
  Poly branch = {path[from]};
  for (int i = 1; i <= 3; ++i) {
    branch.push_back(path[from] + Vec2{HashRange(seed, 20 + i, 10, 22) * i,
                                       HashRange(seed, 30 + i, 12, 22) * i});
  }
  strip(branch, width * 1.6f, Rgb(0xB8A8FF));
  strip(branch, width * 0.6f, Rgb(0xFFFBE0));
  if (reach >= 1.0f) {
    pen.Fill(EllipsePoly(hit, {46, 16}), WithAlpha(Rgb(0xD8D0FF), 0.55f));
    pen.Fill(StarPoly(hit, 34, 10, 8, seed * 0.3f), Rgb(0xFFF6C8));
  }
}

// One ring of wind, drawn flat (a tilted ellipse band) with a darker back half.
Part MakeWindRing(float radius) {
  return MakePart(
      {-radius - 8, -radius * 0.3f - 8, radius + 8, radius * 0.3f + 8}, [radius](const Pen& pen) {
        const Color front = Rgb(0xE8F8F8), back = Rgb(0x9ACED8);
        Pen thin = pen;
        thin.outline = 2.5f;
        const Affine flat = ScaleAbout({0, 0}, {1.0f, 0.3f});
        const Pen f = thin.With(flat);
        f.FlatBody(ArcBandPoly({0, 0}, radius - 9, radius, kPi, 2 * kPi), back, Rgb(0x4A8A9A));
        f.FlatBody(ArcBandPoly({0, 0}, radius - 9, radius, 0, kPi), front, Rgb(0x4A8A9A));
      });
}

Part MakeFlameTongue() {
  return MakePart({-34, -104, 34, 8}, [](const Pen& pen) {
    const Poly outer = SplinePoly(
        std::initializer_list<Vec2>{
            {-28, 0}, {-26, -40}, {-8, -70}, {-2, -100}, {12, -62}, {26, -34}, {26, 0}},
        6);
    pen.Body(outer, Rgb(0xF2502A), Rgb(0x8A2414), 0.2f, 0.1f);
    const Poly middle = SplinePoly(
        std::initializer_list<Vec2>{{-18, 0}, {-14, -32}, {0, -62}, {14, -30}, {16, 0}}, 6);
    pen.Fill(middle, Rgb(0xFF9A2A));
    const Poly core =
        SplinePoly(std::initializer_list<Vec2>{{-8, 0}, {-6, -20}, {2, -36}, {8, -18}, {8, 0}}, 5);
    pen.Fill(core, Rgb(0xFFE68A));
  });
}

Part MakeShield(Color face, Color rim) {
  return MakePart({-60, -66, 60, 66}, [face, rim](const Pen& pen) {
    const Poly shield = SplinePoly(
        std::initializer_list<Vec2>{{-48, -50}, {0, -60}, {48, -50}, {44, 10}, {0, 60}, {-44, 10}},
        8);
    pen.Body(shield, rim, kAutoEdge, 0.35f, 0.2f);
    const Poly inner = Offset(shield, -10);
    pen.Fill(inner, Paint::Linear({0, -50}, Shade(face, 0.35f), {0, 50}, face));
    pen.Body(StarPoly({0, -2}, 22, 9, 4), Rgb(0xFFE27A));
    pen.Gloss({-14, -30}, {22, 10}, 0.6f);
  });
}

void DrawRays(const Pen& pen, Vec2 c, float radius, int count, float rotation, Color color,
              float alpha) {
  for (int i = 0; i < count; ++i) {
    const float a = rotation + 2 * kPi * static_cast<float>(i) / static_cast<float>(count);
    const float half = kPi / static_cast<float>(count) * 0.55f;
    const Poly ray = {c, c + Polar(a - half, radius), c + Polar(a + half, radius)};
    pen.Fill(ray, Paint::Linear(c, WithAlpha(color, alpha), c + Polar(a, radius),
                                WithAlpha(color, 0.0f)));
  }
}

Sprite MakeNewsRays() {
  Sprite sprite(600, 600);
  Canvas canvas = sprite.canvas();
  const Pen pen(canvas);
  const Vec2 c{300, 300};
  DrawRays(pen, c, 300, 18, 0, Rgb(0xFFE6A0), 0.85f);
  for (int i = 4; i >= 1; --i) {
    pen.Fill(EllipsePoly(c, {40.0f * i, 40.0f * i}), WithAlpha(Rgb(0xFFF4D0), 0.14f));
  }
  return sprite;
}

}  // namespace

void AddEffectsOnDemand(SpriteAtlas& atlas) {
  AddClipOnDemand(
      atlas, "lightning", [] { return NoParts{}; },
      [](Canvas& canvas, const NoParts&, int i, float) {
        const float reach = std::min(1.0f, 0.45f + 0.55f * i);
        DrawBolt(canvas, 11 + static_cast<uint32_t>(i / 2), reach, i < 4 ? 7.0f : 4.0f);
      });
  AddClipOnDemand(
      atlas, "tornado",
      [] {
        return std::array<Part, 3>{MakeWindRing(70), MakeWindRing(48), MakeWindRing(28)};
      },
      [](Canvas& canvas, const std::array<Part, 3>& rings, int i, float t) {
        // Rings stacked from the wide top to the narrow foot, swaying with the turn.
        constexpr int kRings = 7;
        for (int r = 0; r < kRings; ++r) {
          const float f = static_cast<float>(r) / (kRings - 1);
          const float phase = 1.3f * i + 0.9f * r;
          const Vec2 at{kMid.x + 14.0f * Sin(phase) * (1.0f - f * 0.5f), 40.0f + 176.0f * f};
          const float scale = (1.0f - 0.55f * f) * (0.85f + 0.3f * t);
          const Part& ring = rings[std::min(2, r / 3)];
          Stamp(canvas, ring, Translate(at) * ScaleAbout({0, 0}, {scale * 1.4f, scale}));
        }
        // Leaves caught in the wind.
        const Pen pen(canvas);
        for (int k = 0; k < 5; ++k) {
          const float a = 1.7f * k + 0.9f * i;
          const Vec2 leaf = kMid + Vec2{Cos(a) * (50.0f + 8 * k), -60.0f + 30.0f * k};
          pen.Body(EllipsePoly(leaf, {7, 4}), Rgb(0x7FC04E));
        }
      });
  AddClipOnDemand(
      atlas, "wildfire", [] { return MakeFlameTongue(); },
      [](Canvas& canvas, const Part& tongue, int i, float t) {
        const Pen pen(canvas);
        pen.Fill(EllipsePoly({kMid.x, 226}, {110, 20}), WithAlpha(Rgb(0xFF8A2A), 0.35f));
        constexpr int kTongues = 6;
        for (int k = 0; k < kTongues; ++k) {
          const float x = 40.0f + 176.0f * static_cast<float>(k) / (kTongues - 1);
          const float grow = std::min(1.0f, 0.35f + 1.3f * t);
          const float flicker = HashRange(91 + i, k, 0.75f, 1.25f);
          const float height = grow * flicker * (k == 2 || k == 3 ? 1.7f : 1.15f);
          Stamp(canvas, tongue,
                Translate({x, 232}) * ScaleAbout({0, 0}, {0.9f + 0.2f * flicker, height}));
        }
        for (int k = 0; k < 6; ++k) {  // embers
          const Vec2 e{HashRange(71, k, 40, 216),
                       200.0f - std::fmod(90.0f * t + 37.0f * k, 180.0f)};
          pen.Fill(EllipsePoly(e, {4, 4}, 10), Rgb(0xFFD04A));
        }
      });
  AddClipOnDemand(
      atlas, "block", [] { return MakeShield(Rgb(0x3EB8B0), Rgb(0xD8E0E6)); },
      [](Canvas& canvas, const Part& shield, int i, float t) {
        constexpr float kPop[] = {0.6f, 1.15f, 1.0f, 1.0f, 0.98f, 0.95f};
        const Pen pen(canvas);
        const float ring = 40.0f + 160.0f * t;
        pen.Fill(ArcBandPoly(kMid, ring * 0.5f, ring * 0.5f + 8, 0, 2 * kPi),
                 WithAlpha(Rgb(0xE8FFFF), 1.0f - t));
        Stamp(canvas, shield, Translate(kMid) * ScaleAbout({0, 0}, {kPop[i % 6], kPop[i % 6]}));
      });
  AddClipOnDemand(
      atlas, "double_block",
      [] {
        return std::array<Part, 2>{MakeShield(Rgb(0x3EB8B0), Rgb(0xD8E0E6)),
                                   MakeShield(Rgb(0xF2B845), Rgb(0xFFF1D6))};
      },
      [](Canvas& canvas, const std::array<Part, 2>& shields, int i, float t) {
        const Part& shield = shields[0];
        const Part& goldShield = shields[1];
        constexpr float kPop[] = {0.55f, 1.12f, 1.0f, 1.0f, 0.98f, 0.95f};
        const Pen pen(canvas);
        DrawRays(pen, kMid, 124, 12, 0.25f * i, Rgb(0xFFE27A), 0.7f * (1.0f - 0.5f * t));
        const float s = kPop[i % 6];
        Stamp(canvas, shield,
              Translate(kMid + Vec2{-26, -6}) * ScaleAbout({0, 0}, {s * 0.85f, s * 0.85f}));
        Stamp(canvas, goldShield, Translate(kMid + Vec2{24, 8}) * ScaleAbout({0, 0}, {s, s}));
      });
  atlas.AddOnDemand("news_rays", [] { return Halved(MakeNewsRays()); });
}

}  // namespace quorvel::art
