// The rasterizer beside cairo (Debian's cairo and pixman, image surfaces; benchmark only) on one
// scene at 720 x 1280: a gradient backdrop copied in, 30 alpha sprites of 64 to 256 px at 1:1,
// 10 more rotated and scaled (bilinear), and 30 runs of Chinese text at 20 to 36 px (cairo's own
// glyphs from the same Noto Sans CJK design through FreeType, laid out once like ours). Each
// iteration draws the frame (or one part of it) with Quorvel's widest kernels, with its scalar
// kernels (and its 128-bit ones where 256-bit ones run) and with cairo, one after the other, and
// the counters give each one's median time and the ratios, so machine load drifts no figure
// against another. Pixels per second count the sprites' and the backdrop's pixels.
//   part 0: the whole frame; 1: backdrop copy; 2: sprites at 1:1; 3: rotated and scaled sprites;
//   4: text.
#include <benchmark/benchmark.h>
#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "engine/raster.hpp"
#include "engine/rich_text.hpp"
#include "engine/sprite.hpp"

namespace quorvel {
namespace {

// Builds one fixed scene, draws it with the rasterizer and with cairo, and compares median times.
// Scene makes the sprites, transforms and text layouts from index arithmetic, so each run draws
// the same picture. CairoScene converts that data into surfaces and glyph runs up front and keeps
// a reference to the Scene for its placements, so the Scene must be built first and outlive it.
// Both Draw methods take the same part number and must select the same items for a ratio to mean
// anything.
constexpr int kWidth = 720, kHeight = 1280;
constexpr const char* kSystemFont = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

const char* const kTexts[] = {"离线收益：每小时可获得金币",
                              "攻击力：1.2万",
                              "生命：8.8万",
                              "观看视频可双倍领取",
                              "第25关",
                              "金币不足！",
                              "商店",
                              "斧头",
                              "战斗",
                              "技能",
                              "设置",
                              "暴击伤害提升"};

// The plain flag decides which part draws the sprite: 2 when set, 3 when not; part 0 draws both
// kinds.
struct PlacedSprite {
  Sprite sprite;
  Affine at;  // 1:1 sprites: a whole-pixel offset
  bool plain;
};

// A soft alpha sprite: a translucent disc, an opaque core and a highlight.
Sprite MakeSprite(int w, int h, int i) {
  Sprite s(w, h);
  Canvas c = s.canvas();
  // The remainder is taken before the addition, so red stays within 60 to 249, green within 40 to
  // 239 and blue within 90 to 249, and the casts lose nothing. For i = 6 red is 60 + 222 % 190 =
  // 92.
  const Color colour{static_cast<uint8_t>(60 + 37 * i % 190),
                     static_cast<uint8_t>(40 + 53 * i % 200),
                     static_cast<uint8_t>(90 + 71 * i % 160), 255};
  // The disc touches the sprite's edges and leaves the corners clear, so blending meets
  // transparent, translucent and opaque pixels in each sprite.
  c.FillEllipse({w * 0.5f, h * 0.5f}, {w * 0.5f, h * 0.5f},
                Color{colour.r, colour.g, colour.b, 120});
  c.FillRoundedRect({w * 0.2f, h * 0.2f, w * 0.8f, h * 0.8f}, w * 0.1f, colour);
  c.FillCircle({w * 0.4f, h * 0.35f}, w * 0.12f, Color{255, 255, 255, 170});
  return s;
}

struct Scene {
  Canvas backdrop{kWidth, kHeight};
  std::vector<PlacedSprite> sprites;
  FontSet fonts;
  std::vector<TextLayout> texts;
  std::vector<Affine> textAt;

  Scene() {
    backdrop.FillRect({0, 0, kWidth, kHeight},
                      Paint::Linear({0, 0}, {40, 90, 160, 255}, {0, kHeight}, {20, 30, 50, 255}));
    for (int i = 0; i < 40; ++i) {
      const int side = 64 + (i * 67) % 193;  // 64 .. 256
      const int w = side, h = 64 + (i * 101) % 193;
      PlacedSprite placed{MakeSprite(w, h, i), {}, i < 30};
      // The remainder keeps the unrotated box inside the canvas. For i = 3 the sprite is 72 wide,
      // so x = 519 % 648 = 519 and its right edge is at 591.
      const float x = static_cast<float>((i * 173) % (kWidth - w));
      const float y = static_cast<float>((i * 311) % (kHeight - h));
      // The other sprites turn and scale about their centre: the rightmost transform moves the
      // centre to the origin, and the leftmost puts it back at its place. Scales run from 0.7 at i
      // = 30 to 1.15 at i = 39.
      placed.at = placed.plain ? Affine::Trs({x, y}, 0.0f, {1.0f, 1.0f})
                               : Affine::Trs({x + w * 0.5f, y + h * 0.5f}, 17.0f * i,
                                             {0.7f + 0.05f * (i % 10), 0.7f + 0.05f * (i % 10)}) *
                                     Affine::Trs({-w * 0.5f, -h * 0.5f}, 0.0f, {1.0f, 1.0f});
      sprites.push_back(std::move(placed));
    }
    TextLayouter layouter(fonts);
    for (int i = 0; i < 30; ++i) {
      TextLayoutParams params;
      params.width = 700.0f;
      // Without wrapping each text stays on one line, which CairoScene relies on when it takes a
      // single baseline from the first glyph.
      params.wrap = false;
      params.align = TextAlign::Left;
      // Sizes run from 20 to 36: i = 3 gives 20 + 21 % 17 = 24.
      params.base.size = 20.0f + static_cast<float>((i * 7) % 17);
      params.base.color =
          Color{255, static_cast<uint8_t>(200 + i), static_cast<uint8_t>(8 * i), 255};
      TextLayout layout;
      layouter.Layout(kTexts[i % std::size(kTexts)], params, layout);
      texts.push_back(std::move(layout));
      // Three columns 200 apart, each text 41 lower than the one before: i = 4 lands at (210,
      // 204), and the last one at y = 1229 is still on the canvas.
      textAt.push_back(Affine::Trs({10.0f + (i % 3) * 200.0f, 40.0f + i * 41.0f}, 0.0f, {1, 1}));
    }
  }

  // Rotated sprites count at their source size, not the area they cover once scaled. Text adds
  // nothing, so part 4 returns 0. The 64-bit casts come before the multiplications.
  uint64_t Pixels(int part) const {
    uint64_t n = 0;
    if (part == 0 || part == 1) n += uint64_t{kWidth} * kHeight;
    for (const PlacedSprite& s : sprites) {
      if ((part == 0 || part == 2) && s.plain) n += uint64_t(s.sprite.width) * s.sprite.height;
      if ((part == 0 || part == 3) && !s.plain) n += uint64_t(s.sprite.width) * s.sprite.height;
    }
    return n;
  }

  // The backdrop goes first because its copy overwrites the target, and text goes last so that it
  // lies on top.
  void Draw(Canvas& target, int part) {
    if (part == 0 || part == 1) target.CopyFrom(backdrop);
    for (const PlacedSprite& s : sprites) {
      if ((part == 0 || part == 2) && s.plain) {
        target.DrawImage(s.sprite.texture(), {0, 0, float(s.sprite.width), float(s.sprite.height)},
                         {}, s.at);
      }
      if ((part == 0 || part == 3) && !s.plain) {
        target.DrawImage(s.sprite.texture(), {0, 0, float(s.sprite.width), float(s.sprite.height)},
                         {}, s.at);
      }
    }
    if (part == 0 || part == 4) {
      for (size_t i = 0; i < texts.size(); ++i) {
        DrawTextLayout(target, fonts, texts[i], textAt[i], Color{0, 0, 0, 0});
      }
    }
  }
};

// The same scene as cairo image surfaces: ARGB32 is premultiplied in native words (B, G, R, A
// in memory here), so each sprite's red and blue bytes swap places on the way in.
struct CairoScene {
  cairo_surface_t* target;
  cairo_t* cr;
  cairo_surface_t* backdrop;
  std::vector<cairo_surface_t*> sprites;
  // These three run in parallel, one entry per text: the glyphs with their pens, the font size and
  // the colour.
  std::vector<std::vector<cairo_glyph_t>> runs;
  std::vector<double> runSizes;
  std::vector<Color> runColours;
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  cairo_font_face_t* fontFace = nullptr;
  const Scene& scene;

  // Copies the pixels, so the surface does not depend on the source memory afterwards. Alpha is
  // not multiplied in, so the source must already be premultiplied; rows follow cairo's stride,
  // which may be wider than w * 4.
  static cairo_surface_t* SurfaceOf(const uint8_t* rgba, int w, int h) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_surface_flush(s);
    uint8_t* out = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const uint8_t* p = rgba + (size_t(y) * w + x) * 4;
        uint8_t* q = out + size_t(y) * stride + x * 4;
        q[0] = p[2], q[1] = p[1], q[2] = p[0], q[3] = p[3];
      }
    }
    cairo_surface_mark_dirty(s);
    return s;
  }

  explicit CairoScene(const Scene& s) : scene(s) {
    target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cr = cairo_create(target);
    backdrop = SurfaceOf(s.backdrop.pixels(), kWidth, kHeight);
    for (const PlacedSprite& placed : s.sprites) {
      sprites.push_back(
          SurfaceOf(placed.sprite.rgba.data(), placed.sprite.width, placed.sprite.height));
    }
    FT_Init_FreeType(&library);
    FT_New_Face(library, kSystemFont, 2, &face);  // the collection's Simplified Chinese face
    fontFace = cairo_ft_font_face_create_for_ft_face(face, 0);
    for (int i = 0; i < 30; ++i) {
      // Size, baseline and colour come from the first glyph of our own layout, so both sides draw
      // the text alike. An empty layout falls back to size 20.
      const double size = s.texts[i].glyphs.empty() ? 20.0 : s.texts[i].glyphs[0].size;
      cairo_set_font_face(cr, fontFace);
      cairo_set_font_size(cr, size);
      cairo_glyph_t* glyphs = nullptr;
      int count = 0;
      const Affine& at = s.textAt[i];
      const float baseline = s.texts[i].glyphs.empty() ? 0.0f : s.texts[i].glyphs[0].y;
      // The scaled font follows the context's current face and size, so both are set just above.
      // Passing a null array makes cairo allocate the glyphs, which are copied into the run and
      // then freed with cairo_glyph_free. The pens already include the text's offset, so Draw
      // needs no transform for them.
      cairo_scaled_font_text_to_glyphs(cairo_get_scaled_font(cr), at.tx, at.ty + baseline,
                                       kTexts[i % std::size(kTexts)], -1, &glyphs, &count, nullptr,
                                       nullptr, nullptr);
      runs.emplace_back(glyphs, glyphs + count);
      cairo_glyph_free(glyphs);
      runSizes.push_back(size);
      runColours.push_back(s.texts[i].glyphs.empty() ? Color{} : s.texts[i].glyphs[0].color);
    }
  }
  ~CairoScene() {
    for (cairo_surface_t* s : sprites) cairo_surface_destroy(s);
    cairo_surface_destroy(backdrop);
    cairo_destroy(cr);
    cairo_surface_destroy(target);
    cairo_font_face_destroy(fontFace);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
  }

  void Draw(int part) {
    if (part == 0 || part == 1) {
      // SOURCE replaces the target's pixels without blending, the counterpart of CopyFrom. OVER
      // has to return afterwards, or the sprites' clear corners would punch holes in the backdrop.
      cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
      cairo_set_source_surface(cr, backdrop, 0, 0);
      cairo_paint(cr);
      cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    }
    for (size_t i = 0; i < sprites.size(); ++i) {
      // Surfaces were made in the order of the scene's sprites, so one index serves both lists.
      const PlacedSprite& placed = scene.sprites[i];
      if (!((part == 0 || part == 2) && placed.plain) &&
          !((part == 0 || part == 3) && !placed.plain)) {
        continue;
      }
      const Affine& m = placed.at;
      // cairo_transform multiplies onto the current matrix; without the save and restore each
      // sprite's placement would add to the next one's.
      cairo_save(cr);
      cairo_matrix_t matrix;
      cairo_matrix_init(&matrix, m.a, m.b, m.c, m.d, m.tx, m.ty);
      cairo_transform(cr, &matrix);
      cairo_set_source_surface(cr, sprites[i], 0, 0);
      // The filter belongs to the source pattern, which cairo_set_source_surface has just
      // replaced, so it is set again for each sprite.
      cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
      cairo_rectangle(cr, 0, 0, placed.sprite.width, placed.sprite.height);
      cairo_fill(cr);
      cairo_restore(cr);
    }
    if (part == 0 || part == 4) {
      cairo_set_font_face(cr, fontFace);
      for (size_t i = 0; i < runs.size(); ++i) {
        const Color c = runColours[i];
        cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
        cairo_set_font_size(cr, runSizes[i]);
        cairo_show_glyphs(cr, runs[i].data(), static_cast<int>(runs[i].size()));
      }
    }
    cairo_surface_flush(target);
  }
};

// Partly sorts the caller's vector and needs at least one sample; with an even count it takes the
// upper of the two middle values.
double Median(std::vector<double>& v) {
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

// Wall time of one call in milliseconds; anything f returns is dropped.
template <class F>
double Time(F&& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

void BM_SceneAgainstCairo(benchmark::State& state) {
  const int part = static_cast<int>(state.range(0));
  Scene scene;
  // Declared after the scene it refers to, and so destroyed before it.
  CairoScene cairo(scene);
  Canvas target(kWidth, kHeight);
  const RasterKernels widest = ActiveRasterKernels();
  std::vector<double> ours, scalar, narrow, theirs;
  // Switching kernels and clearing happen before the clock starts. The clear gives each of our
  // draws the same opaque black target, so the parts without a backdrop blend over equal pixels
  // whichever kernels run.
  auto drawOurs = [&](RasterKernels k) {
    SetRasterKernels(k);
    target.Clear({0, 0, 0, 255});
    return Time([&] { scene.Draw(target, part); });
  };
  drawOurs(widest), drawOurs(RasterKernels::Scalar), cairo.Draw(part);  // warm the glyph caches
  for (auto _ : state) {
    ours.push_back(drawOurs(widest));
    scalar.push_back(drawOurs(RasterKernels::Scalar));
    // Stays empty unless the widest kernels are the 256-bit ones, and then the counter for this
    // ratio is left out below.
    if (widest == RasterKernels::Vector256) narrow.push_back(drawOurs(RasterKernels::Vector128));
    theirs.push_back(Time([&] { cairo.Draw(part); }));
  }
  // The kernel choice is not tied to any object here, so it is put back for whatever draws next in
  // the process.
  SetRasterKernels(widest);
  const double q = Median(ours), s = Median(scalar), c = Median(theirs);
  state.counters["quorvel_ms"] = q;
  state.counters["scalar_ms"] = s;
  state.counters["cairo_ms"] = c;
  state.counters["cairo_over_quorvel"] = c / q;  // above 1: Quorvel is faster
  state.counters["scalar_over_vector"] = s / q;
  if (!narrow.empty()) state.counters["sse2_over_avx2"] = Median(narrow) / q;
  // Pixels over milliseconds times a million is gigapixels per second: a backdrop of 921,600
  // pixels in 0.5 ms gives about 1.84. Text has no pixel count, so part 4 goes without.
  if (part != 4)
    state.counters["quorvel_gpix_s"] = static_cast<double>(scene.Pixels(part)) / (q * 1e6);
}
// Runs parts 0 to 4, both ends included. The time shown per iteration sums the draws of each side,
// so the counters carry the comparison.
BENCHMARK(BM_SceneAgainstCairo)
    ->DenseRange(0, 4)
    ->ArgNames({"part"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorvel
