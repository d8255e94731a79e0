// Fuzz target: rich text from the tags to the pixels. Input: six bytes of layout and drawing
// choices (wrap, bold, alignment, outline, box width, size, rotation, scale), then the text. The
// text is parsed, laid out and drawn through a rotated and scaled transform into a small canvas,
// and shown as a label through the renderer, whose incremental redraw after an edit of the text
// must give the same pixels as a full redraw. Scales stay within what a window gives (a glyph
// of a thousand pixels with an outline takes seconds to rasterise under the sanitizers).
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/renderer.hpp"
#include "engine/rich_text.hpp"
#include "engine/scene.hpp"
#include "engine/sprite.hpp"
#include "fuzz_target.hpp"

namespace {

using namespace quorvel;

struct Choices {
  bool wrap, bold, outline;
  TextAlign align;
  float width, size, degrees, scale;
};

Choices Choose(fuzz::FuzzInput& in) {
  const uint8_t flags = in.Byte();
  Choices c;
  c.wrap = flags & 1;
  c.bold = flags & 2;
  c.outline = flags & 4;
  c.align = static_cast<TextAlign>((flags >> 3) % 3);
  c.width = static_cast<float>(in.Below(1024));  // canvas units, 0 included
  c.size = static_cast<float>(in.Byte());        // 0 included
  c.degrees = static_cast<float>(in.Byte()) * (360.0f / 256.0f);
  c.scale = static_cast<float>(in.Byte()) / 128.0f;  // 0 (degenerate) to almost 2
  return c;
}

bool Finite(float v) {
  return std::isfinite(v);
}

void CheckLayout(const TextLayout& layout, size_t shownChars) {
  FUZZ_CHECK(layout.glyphs.size() <= shownChars);
  FUZZ_CHECK(Finite(layout.height) && layout.height >= 0.0f);
  FUZZ_CHECK(layout.lines >= 0);
  FUZZ_CHECK(layout.glyphs.empty() || layout.lines >= 1);
  for (const TextLayout::Glyph& g : layout.glyphs) {
    FUZZ_CHECK(Finite(g.x) && Finite(g.y) && Finite(g.size));
  }
}

bool SamePixels(const Canvas& a, const Canvas& b) {
  return a.width() == b.width() && a.height() == b.height() &&
         std::memcmp(a.pixels(), b.pixels(), size_t(a.width()) * size_t(a.height()) * 4) == 0;
}

// One renderer and its fonts for the whole run: the glyph cache and a fallback font, once read,
// are what a game keeps too.
Renderer& SharedRenderer() {
  static Renderer renderer;
  return renderer;
}

}  // namespace

QUORVEL_FUZZ_TARGET(rich_text) {
  fuzz::QuietLog quiet;
  fuzz::FuzzInput in(data, size);
  const Choices c = Choose(in);
  const std::string text(in.Rest());
  Renderer& renderer = SharedRenderer();
  FontSet& fonts = renderer.fonts();

  TextLayoutParams params;
  params.width = c.width;
  params.wrap = c.wrap;
  params.align = c.align;
  params.base = {{255, 230, 120, 255}, c.size, c.bold};
  std::vector<StyledChar> chars;
  ParseRichText(text, params.base, chars);
  FUZZ_CHECK(chars.size() <= text.size());
  TextLayouter layouter(fonts);
  TextLayout layout;
  layouter.Layout(text, params, layout);
  CheckLayout(layout, chars.size());

  Canvas small(96, 64);
  const Color outline = c.outline ? Color{0, 0, 0, 255} : Color{0, 0, 0, 0};
  const float drawScale = c.scale / 2;  // the canvas is small: larger glyphs only cost time
  DrawTextLayout(small, fonts, layout, Affine::Trs({8, 40}, c.degrees, {drawScale, drawScale}),
                 outline);

  // The text as a label, first without its last byte, then whole: the second frame redraws
  // only what changed.
  Scene scene;
  const NodeHandle h = scene.Create("label");
  Node& node = scene.At(h);
  node.size = {c.width, 200};
  node.rotation = c.degrees;
  node.scale = {c.scale, c.scale};
  node.label.emplace();
  node.label->text = text.substr(0, text.empty() ? 0 : text.size() - 1);
  node.label->fontSize = c.size;
  node.label->align = c.align;
  node.label->wrap = c.wrap;
  node.label->bold = c.bold;
  node.label->outline = outline;
  const SpriteAtlas atlas;
  Canvas incremental(72, 128);
  renderer.Invalidate();
  renderer.Render(scene, atlas, incremental);
  node.label->text = text;
  renderer.Render(scene, atlas, incremental);
  Canvas full(72, 128);
  renderer.Invalidate();
  renderer.Render(scene, atlas, full);
  FUZZ_CHECK(SamePixels(incremental, full));
  return 0;
}
