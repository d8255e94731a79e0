// The game's own frames beside cairo: the main screen and a fight at 720 x 1280 (as
// BM_RenderGameFrame draws them), each iteration drawn whole by the renderer (its widest kernels,
// then its scalar ones) and then by cairo
// replaying the same draw list on an image surface: images and slices bilinear through their
// transforms, rectangles and rounded rectangles filled, text as cairo glyph runs of the same
// characters at the same pens and sizes in the same Noto Sans CJK design (FreeType), an outline
// as a second run. Where cairo has no one-call equivalent it is let off lightly: colour tints
// are left out (alpha tints kept), outlines are not grown, trails are not drawn. Counters: each
// one's median and the ratio. Benchmark only; the game never links cairo.
#include <benchmark/benchmark.h>
#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <unordered_map>
#include <vector>

#include "art/art.hpp"
#include "bench_scenes.hpp"
#include "engine/renderer.hpp"
#include "hosts/headless/headless_game.hpp"

namespace quorvel {
namespace {

// Replays the renderer's draw list through cairo and times both on one scene that stays still.
// CairoReplay turns draw items into cairo calls, keeping sprite surfaces between frames and
// gathering text into glyph runs. The benchmark renders once before its loop, because that render
// fills the draw list the replay reads, then takes its three draws in turn within each iteration.
// The cairo context is shared state, so a case that sets a matrix or fill rule puts it back before
// the next item.
constexpr double kPi = std::numbers::pi;
// Rects have y pointing up, while sprite rows run downwards. DrawItemOf negates a rect's top and
// bottom and applies this flip first in the transform, so the two cancel: top 50 becomes local y
// -50, which the flip returns to 50.
constexpr Affine kFlipY{1.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f};

class CairoReplay {
 public:
  CairoReplay(int width, int height) {
    target_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cr_ = cairo_create(target_);
    FT_Init_FreeType(&library_);
    const char* files[2] = {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
                            "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"};
    for (int i = 0; i < 2; ++i) {
      FT_New_Face(library_, files[i], 2, &faces_[i]);  // Simplified Chinese
      fontFaces_[i] = cairo_ft_font_face_create_for_ft_face(faces_[i], 0);
    }
  }
  ~CairoReplay() {
    for (auto& [sprite, surface] : surfaces_) cairo_surface_destroy(surface);
    for (int i = 0; i < 2; ++i) {
      cairo_font_face_destroy(fontFaces_[i]);
      FT_Done_Face(faces_[i]);
    }
    FT_Done_FreeType(library_);
    cairo_destroy(cr_);
    cairo_surface_destroy(target_);
  }

  // Starts from opaque black and paints in list order, so later items cover earlier ones. The
  // flush completes pending drawing inside the timed call.
  void Draw(const DrawList& list, const Letterbox& box) {
    cairo_set_source_rgb(cr_, 0, 0, 0);
    cairo_paint(cr_);
    for (const DrawItem& item : list.items) DrawItemOf(item, box);
    cairo_surface_flush(target_);
  }

 private:
  // Surfaces are keyed by the sprite's address and built on first use, so a sprite must stay in
  // place with unchanged pixels while this object draws it. Bytes are copied without multiplying
  // by alpha; ARGB32 holds premultiplied colour, so the source has to as well.
  cairo_surface_t* SurfaceOf(const Sprite& s) {
    auto found = surfaces_.find(&s);
    if (found != surfaces_.end()) return found->second;
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, s.width, s.height);
    cairo_surface_flush(out);
    uint8_t* data = cairo_image_surface_get_data(out);
    const int stride = cairo_image_surface_get_stride(out);
    for (int y = 0; y < s.height; ++y) {
      for (int x = 0; x < s.width; ++x) {
        const uint8_t* p = s.rgba.data() + (size_t(y) * s.width + x) * 4;
        // cairo chooses the stride, which may exceed width * 4. On a little-endian machine ARGB32
        // lies in memory as B, G, R, A, hence the red and blue swap.
        uint8_t* q = data + size_t(y) * stride + x * 4;
        q[0] = p[2], q[1] = p[1], q[2] = p[0], q[3] = p[3];
      }
    }
    // Pixels written behind cairo's back need this call, or it may keep using what it knew of the
    // surface before.
    cairo_surface_mark_dirty(out);
    surfaces_.emplace(&s, out);
    return out;
  }

  // Affine's a, b, c, d are cairo's xx, yx, xy, yy, so the fields pass straight through. This
  // replaces the current matrix rather than multiplying onto it.
  void SetMatrix(const Affine& m) {
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, m.a, m.b, m.c, m.d, m.tx, m.ty);
    cairo_set_matrix(cr_, &matrix);
  }

  // The texture's texels over local box [x0, x1) x [y0, y1) from texel tx0.. tx1, ty0 .. ty1.
  void Piece(cairo_surface_t* surface, double x0, double y0, double x1, double y1, double tx0,
             double ty0, double tx1, double ty1, double alpha) {
    // Empty pieces are normal here: a fill of 0 or a missing slice border gives one. A zero scale
    // would leave the context in an error state that stops later drawing; the negated tests turn
    // away NaN too.
    if (!(x1 > x0) || !(y1 > y0) || !(tx1 > tx0) || !(ty1 > ty0)) return;
    cairo_save(cr_);
    cairo_rectangle(cr_, x0, y0, x1 - x0, y1 - y0);
    cairo_clip(cr_);
    // Moves the origin to the piece's corner and makes one unit one texel. With x 10 to 30 showing
    // texels 5 to 10 the scale is 4, and the source offset of -5 puts texel 5 at x = 10.
    cairo_translate(cr_, x0, y0);
    cairo_scale(cr_, (x1 - x0) / (tx1 - tx0), (y1 - y0) / (ty1 - ty0));
    cairo_set_source_surface(cr_, surface, -tx0, -ty0);
    cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_BILINEAR);
    // Bilinear samples at the sprite's outer edge repeat the edge texel instead of blending with
    // transparent black.
    cairo_pattern_set_extend(cairo_get_source(cr_), CAIRO_EXTEND_PAD);
    if (alpha < 1.0) {
      cairo_paint_with_alpha(cr_, alpha);
    } else {
      cairo_paint(cr_);
    }
    cairo_restore(cr_);
  }

  void RoundedBox(const Box& b, double r) {
    // The radius is held to half the shorter side: 15 on a 40 x 20 box becomes 10. Only the path
    // is added here; the caller fills it, which lets a ring put two outlines in one path.
    r = std::min({r, b.width() * 0.5, b.height() * 0.5});
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, b.x1 - r, b.y0 + r, r, -kPi / 2, 0);
    cairo_arc(cr_, b.x1 - r, b.y1 - r, r, 0, kPi / 2);
    cairo_arc(cr_, b.x0 + r, b.y1 - r, r, kPi / 2, kPi);
    cairo_arc(cr_, b.x0 + r, b.y0 + r, r, kPi, 1.5 * kPi);
    cairo_close_path(cr_);
  }

  void SetColour(Color c) {
    cairo_set_source_rgba(cr_, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
  }

  void DrawItemOf(const DrawItem& item, const Letterbox& box) {
    const DrawRecord& r = item.record;
    const Affine m = box.canvasToPixels * r.transform * kFlipY;
    const Box local{r.rect.left, -r.rect.top, r.rect.right, -r.rect.bottom};
    switch (r.kind) {
      case DrawKind::Rect:
      case DrawKind::Ring: {
        SetMatrix(m);
        Box filled = local;
        // A partial fill keeps the left edge: width 200 at 0.25 leaves 50.
        filled.x1 = filled.x0 + filled.width() * r.fillAmount;
        if (r.cornerRadius > 0.0f) {
          RoundedBox(filled, r.cornerRadius);
        } else {
          cairo_rectangle(cr_, filled.x0, filled.y0, filled.width(), filled.height());
        }
        if (r.kind == DrawKind::Ring) {
          const float w = r.lineWidth;
          // Both outlines run the same way round, so the winding rule would fill the hole;
          // even-odd leaves just the band between them. The inner radius shrinks by the line
          // width, 12 with a line of 4 giving 8, and at 0 the inner corners are square.
          cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
          RoundedBox({local.x0 + w, local.y0 + w, local.x1 - w, local.y1 - w},
                     std::max(r.cornerRadius - w, 0.0f));
        }
        SetColour(r.color);
        cairo_fill(cr_);
        cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
        // Text is placed directly in pixels and sets no matrix of its own, so the other cases must
        // leave the identity behind.
        cairo_identity_matrix(cr_);
        break;
      }
      case DrawKind::Image: {
        const Sprite& s = *item.sprite;
        const Box drawn = s.PixelBox(local);
        const float cut = local.x0 + local.width() * r.fillAmount;
        // The cut is a fraction of the whole rect, while the sprite may cover only part of it.
        // With the rect at 0 to 100, the sprite at 10 to 60 and a fill of 0.3, the cut is at 30
        // and 0.4 of the texels show. A cut left of the sprite clamps to 0 and draws nothing.
        const float fill = std::clamp((cut - drawn.x0) / drawn.width(), 0.0f, 1.0f);
        SetMatrix(m);
        Piece(SurfaceOf(s), drawn.x0, drawn.y0, drawn.x0 + drawn.width() * fill, drawn.y1, 0, 0,
              s.width * fill, s.height, r.color.a / 255.0);
        cairo_identity_matrix(cr_);
        break;
      }
      case DrawKind::Sliced: {
        const Sprite& s = *item.sprite;
        cairo_surface_t* surface = SurfaceOf(s);
        SetMatrix(m);
        // Borders keep their size (shrunk in proportion when they do not fit).
        auto cuts = [](float l0, float l1, float texels, float first, float last, double out[4],
                       double tex[4]) {
          const float span = l1 - l0;
          float d0 = first, d2 = last;
          // With borders of 20 and 20 in a span of 30, each becomes 15 and the middle piece is
          // empty, so Piece skips it. The ratio uses first + last because d0 has already changed
          // when d2 is scaled.
          if (d0 + d2 > span && d0 + d2 > 0.0f)
            d0 *= span / (first + last), d2 *= span / (first + last);
          out[0] = l0, out[1] = l0 + d0, out[2] = l1 - d2, out[3] = l1;
          tex[0] = 0, tex[1] = first, tex[2] = texels - last, tex[3] = texels;
        };
        double xs[4], txs[4], ys[4], tys[4];
        cuts(local.x0, local.x1, s.width, s.border.left, s.border.right, xs, txs);
        cuts(local.y0, local.y1, s.height, s.border.top, s.border.bottom, ys, tys);
        for (int j = 0; j < 3; ++j) {
          for (int i = 0; i < 3; ++i) {
            Piece(surface, xs[i], ys[j], xs[i + 1], ys[j + 1], txs[i], tys[j], txs[i + 1],
                  tys[j + 1], r.color.a / 255.0);
          }
        }
        cairo_identity_matrix(cr_);
        break;
      }
      case DrawKind::Text: {
        const TextLayout& layout = *item.text;
        const Affine t = TextToPixels(r, layout, box);
        // The square root of the determinant is the linear scale, whatever the rotation: a uniform
        // 1.5 gives 2.25, then 1.5. It sizes the font, since the pens are already in pixels.
        const float scale = std::sqrt(std::fabs(t.a * t.d - t.b * t.c));
        // One glyph run per stretch of one face, size and colour.
        for (int pass = r.outline.a > 0 ? 0 : 1; pass < 2; ++pass) {
          for (size_t i = 0; i < layout.glyphs.size(); ++i) {
            const TextLayout::Glyph& g = layout.glyphs[i];
            const int bold = g.glyph.face % 2;
            const Vec2 at = t.Apply({g.x, g.y});
            glyphs_.push_back({FT_Get_Char_Index(faces_[bold], g.code), at.x, at.y});
            const TextLayout::Glyph* next =
                i + 1 < layout.glyphs.size() ? &layout.glyphs[i + 1] : nullptr;
            // Keeps gathering while the next glyph matches; the last glyph has no next and so
            // always flushes. Sizes 30, 30, 30, 24 make runs of three and one.
            if (next && next->glyph.face == g.glyph.face && next->size == g.size &&
                next->color == g.color) {
              continue;
            }
            cairo_set_font_face(cr_, fontFaces_[bold]);
            cairo_set_font_size(cr_, g.size * scale);
            SetColour(pass == 0 ? r.outline : g.color);
            cairo_show_glyphs(cr_, glyphs_.data(), static_cast<int>(glyphs_.size()));
            glyphs_.clear();
          }
        }
        break;
      }
      case DrawKind::Trail:
        break;
    }
  }

  cairo_surface_t* target_;
  cairo_t* cr_;
  FT_Library library_ = nullptr;
  FT_Face faces_[2] = {};
  cairo_font_face_t* fontFaces_[2] = {};
  std::unordered_map<const Sprite*, cairo_surface_t*> surfaces_;
  // Scratch for the run being gathered: empty between runs, its capacity reused.
  std::vector<cairo_glyph_t> glyphs_;
};

// Reorders the samples and needs at least one. An even count gives the upper middle value: the
// third smallest of four.
double Median(std::vector<double>& v) {
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

void BM_GameFrameAgainstCairo(benchmark::State& state) {
  const bool fight = state.range(0) == 1;
  HeadlessGame host({});
  LaunchBenchScene(host, fight);
  Game& game = host.game();
  SpriteAtlas atlas;
  GenerateArt(atlas);
  Renderer renderer;
  const int w = static_cast<int>(kCanvasWidth), h = static_cast<int>(kCanvasHeight);
  Canvas canvas(w, h);
  CairoReplay cairo(w, h);
  const Letterbox box = Letterbox::Fit(w, h);
  renderer.Render(game.scene(), atlas, canvas);
  cairo.Draw(renderer.drawList(), box);  // surfaces made, glyphs cached
  // Read before draw switches kernels, since it is both the setting to measure and the one
  // restored after the loop.
  const RasterKernels widest = ActiveRasterKernels();
  std::vector<double> ours, scalar, theirs;
  auto time = [](auto&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
  };
  auto draw = [&](RasterKernels kernels) {
    // The switch stays outside the timed part, while Invalidate is inside it and forces a full
    // redraw of a scene that has not changed.
    SetRasterKernels(kernels);
    return time([&] {
      renderer.Invalidate();
      renderer.Render(game.scene(), atlas, canvas);
    });
  };
  for (auto _ : state) {
    ours.push_back(draw(widest));
    scalar.push_back(draw(RasterKernels::Scalar));
    // Replays the list left by the scalar render just before; the game is not stepped in this
    // loop.
    theirs.push_back(time([&] { cairo.Draw(renderer.drawList(), box); }));
  }
  SetRasterKernels(widest);
  const double q = Median(ours), c = Median(theirs), sc = Median(scalar);
  state.counters["quorvel_ms"] = q;
  state.counters["scalar_ms"] = sc;
  state.counters["scalar_over_vector"] = sc / q;
  state.counters["cairo_ms"] = c;
  state.counters["cairo_over_quorvel"] = c / q;  // above 1: Quorvel is faster
  state.counters["items"] = renderer.stats().items;
}
// The framework's own time per iteration covers all three draws together, so the comparison is
// read from the counters.
BENCHMARK(BM_GameFrameAgainstCairo)
    ->Arg(0)
    ->Arg(1)
    ->ArgNames({"fight"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorvel
