// Whether the texts of a rendered frame can be read: for every glyph a label draws, its size in
// pixels and the contrast between its colour and the pixels around it, measured on the frame.
//
// The pixels around a glyph are its outline where its label has one wide enough to carry the
// reading, at least kOutlineCarries pixels (the band the outline adds, where no glyph of the
// label is drawn over it), else the pixels just outside its ink, a thin outline among them (up to
// kRingPixels away, outside every glyph of the label); pixels where anything is drawn after the
// label (a toast passing over it) do not count. Contrast is the WCAG ratio of relative
// luminances, (L1 + 0.05) / (L2 + 0.05); a glyph's contrast is the ratio that nine in ten of its
// surrounding pixels reach. A glyph counts as shown when most of its inner pixels hold its own
// colour in the frame, drawn there by its label: one under a modal's dimming or hidden by a panel
// drawn over it is not what the player reads, and is left out.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/draw_list.hpp"
#include "engine/raster.hpp"
#include "engine/renderer.hpp"
#include "engine/rich_text.hpp"
#include "engine/scene.hpp"

namespace quorvel::testing {

// The relative luminance of an sRGB colour, 0 (black) to 1 (white).
inline double RelativeLuminance(Color c) {
  const auto linear = [](uint8_t v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

inline double ContrastRatio(double luminanceA, double luminanceB) {
  const double hi = std::max(luminanceA, luminanceB), lo = std::min(luminanceA, luminanceB);
  return (hi + 0.05) / (lo + 0.05);
}

// The worst of a label's shown glyphs.
struct LabelLegibility {
  NodeHandle node;
  std::string text;
  int glyphsShown = 0;
  int glyphsHidden = 0;
  float smallestPixels = INFINITY;  // the smallest glyph's size in pixels
  double lowestContrast = INFINITY;
  char32_t lowestContrastGlyph = 0;
};

class LegibilityMeter {
 public:
  static constexpr int kRingPixels = 3;
  static constexpr int kOutlineCarries = 2;  // pixels: a thinner outline is read through
  static constexpr int kInnerAlpha = 240;    // coverage of a glyph's inner pixels
  // How far an inner pixel may be from the glyph's colour, per channel: the part of the
  // background that shows through at kInnerAlpha, with room to spare, but less than a modal's
  // dimming takes from the darkest text.
  static constexpr int kColourSlack = 24;

  // Renders the scene whole into `frame` (opaque pixels) and measures every label drawn there.
  // Each label is taken out once and the frame drawn again without it, to tell its pixels from
  // what covers them; `frame` ends as it began.
  std::vector<LabelLegibility> Measure(Scene& scene, Renderer& renderer, const SpriteAtlas& atlas,
                                       Canvas& frame) {
    renderer.Invalidate();
    renderer.Render(scene, atlas, frame);
    const Letterbox box = Letterbox::Fit(frame.width(), frame.height());
    if (fill_.width() != frame.width() || fill_.height() != frame.height()) {
      fill_.Resize(frame.width(), frame.height());
      glyph_.Resize(frame.width(), frame.height());
      outline_.Resize(frame.width(), frame.height());
      shown_.Resize(frame.width(), frame.height());
    }
    shown_.CopyFrom(frame);
    struct Text {
      DrawItem item;
      TextLayout layout;          // the renderer's own goes with its next frame
      std::vector<IntRect> over;  // the bounds of what is drawn after it
    };
    std::vector<Text> texts;
    const std::vector<DrawItem>& items = renderer.drawList().items;
    for (const DrawItem& item : items) {
      if (item.record.kind == DrawKind::Text) texts.push_back({item, *item.text, {}});
      const IntRect bounds = Bounds(item, box);
      for (Text& text : texts) {
        if (text.item.node != item.node) text.over.push_back(bounds);
      }
    }
    std::vector<LabelLegibility> out;
    for (Text& text : texts) {
      Node& node = scene.At(text.item.node);
      text.item.text = &text.layout;
      LabelLegibility label;
      label.node = text.item.node;
      label.text = node.label->text;
      const std::optional<Label> taken = std::exchange(node.label, std::nullopt);
      renderer.Render(scene, atlas, frame);  // `frame` without the label
      node.label = taken;
      over_ = std::move(text.over);
      MeasureLabel(renderer.fonts(), text.item, box, frame, label);
      if (label.glyphsShown > 0 || label.glyphsHidden > 0) out.push_back(std::move(label));
    }
    renderer.Render(scene, atlas, frame);
    return out;
  }

 private:
  // `layout` drawn in opaque white (its outline too, when `outline`) into `canvas`, cleared first
  // over `area`, which is left as the clip.
  static void DrawMask(Canvas& canvas, FontSet& fonts, const TextLayout& layout, const Affine& m,
                       bool outline, const IntRect& area) {
    canvas.SetClip(area);
    canvas.Clear({0, 0, 0, 0});
    TextLayout white = layout;
    for (TextLayout::Glyph& g : white.glyphs) g.color = {255, 255, 255, 255};
    DrawTextLayout(canvas, fonts, white, m,
                   outline ? Color{255, 255, 255, 255} : Color{0, 0, 0, 0});
  }

  static IntRect PixelBox(const Affine& m, const Box& b, int margin) {
    const Vec2 p[4] = {m.Apply({b.x0, b.y0}), m.Apply({b.x1, b.y0}), m.Apply({b.x1, b.y1}),
                       m.Apply({b.x0, b.y1})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p) {
      x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y),
      y1 = std::max(y1, q.y);
    }
    return {static_cast<int>(std::floor(x0)) - margin, static_cast<int>(std::floor(y0)) - margin,
            static_cast<int>(std::ceil(x1)) + margin, static_cast<int>(std::ceil(y1)) + margin};
  }

  // Where an item paints, at most: its rectangle, a text's ink; nothing for a trail.
  static IntRect Bounds(const DrawItem& item, const Letterbox& box) {
    const DrawRecord& r = item.record;
    if (r.kind == DrawKind::Trail) return {};
    if (r.kind == DrawKind::Text)
      return PixelBox(TextToPixels(r, *item.text, box), item.text->ink, 2);
    const Box local{r.rect.left, r.rect.bottom, r.rect.right, r.rect.top};
    return PixelBox(box.canvasToPixels * r.transform, local, 1);
  }

  bool Covered(int x, int y) const {
    return std::any_of(over_.begin(), over_.end(), [&](const IntRect& r) {
      return x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1;
    });
  }

  static uint8_t Alpha(const Canvas& c, int x, int y) { return c.Pixel(x, y).a; }
  static bool Near(Color a, Color b, int slack) {
    return std::abs(a.r - b.r) <= slack && std::abs(a.g - b.g) <= slack &&
           std::abs(a.b - b.b) <= slack;
  }

  // `without` is the frame drawn without the label; shown_ holds it with.
  void MeasureLabel(FontSet& fonts, const DrawItem& item, const Letterbox& box,
                    const Canvas& without, LabelLegibility& label) {
    const Canvas& frame = shown_;
    const TextLayout& layout = *item.text;
    const Affine m = TextToPixels(item.record, layout, box);
    const float scale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
    const bool outlined = item.record.outline.a > 0;
    const IntRect frameRect{0, 0, frame.width(), frame.height()};
    float largest = 0.0f;
    for (const TextLayout::Glyph& g : layout.glyphs) largest = std::max(largest, g.size);
    const int margin = kRingPixels + 2 + (outlined ? OutlinePixels(largest * scale) : 0);
    const IntRect labelArea = PixelBox(m, layout.ink, margin).Intersect(frameRect);
    if (labelArea.empty()) return;
    DrawMask(fill_, fonts, layout, m, false, labelArea);

    for (const TextLayout::Glyph& g : layout.glyphs) {
      const Box ink = fonts.InkBox(g.glyph);
      const Box glyphBox{g.x + ink.x0 * g.size, g.y + ink.y0 * g.size, g.x + ink.x1 * g.size,
                         g.y + ink.y1 * g.size};
      const IntRect area = PixelBox(m, glyphBox, margin).Intersect(labelArea);
      if (area.empty()) continue;
      TextLayout one;
      one.glyphs.push_back(g);
      DrawMask(glyph_, fonts, one, m, false, area);
      const bool readOnOutline =
          outlined && OutlinePixels(FontSet::QuantizeSize(g.size * scale)) >= kOutlineCarries;
      if (readOnOutline) DrawMask(outline_, fonts, one, m, true, area);

      // Inner pixels: shown when most of them hold the glyph's colour.
      int inner = 0, matching = 0;
      double glyphLuminance = 0.0;
      for (int y = area.y0; y < area.y1; ++y) {
        for (int x = area.x0; x < area.x1; ++x) {
          if (Alpha(glyph_, x, y) < kInnerAlpha) continue;
          ++inner;
          const Color p = frame.Pixel(x, y);
          if (Near(p, g.color, kColourSlack) && !Near(p, without.Pixel(x, y), 0)) {
            ++matching;
            glyphLuminance += RelativeLuminance(p);
          }
        }
      }
      if (inner == 0 || matching * 2 < inner || g.color.a < 255) {
        ++label.glyphsHidden;
        continue;
      }
      glyphLuminance /= matching;

      contrasts_.clear();
      for (int y = area.y0; y < area.y1; ++y) {
        for (int x = area.x0; x < area.x1; ++x) {
          if (Alpha(fill_, x, y) > 0 || Covered(x, y)) continue;  // the label's, or over it
          const bool around =
              readOnOutline ? Alpha(outline_, x, y) >= kInnerAlpha : NearInk(x, y, area);
          if (!around) continue;
          contrasts_.push_back(ContrastRatio(glyphLuminance, RelativeLuminance(frame.Pixel(x, y))));
        }
      }
      if (contrasts_.empty()) continue;
      std::sort(contrasts_.begin(), contrasts_.end());
      const double contrast = contrasts_[contrasts_.size() / 10];
      ++label.glyphsShown;
      label.smallestPixels = std::min(label.smallestPixels, g.size * scale);
      if (contrast < label.lowestContrast) {
        label.lowestContrast = contrast;
        label.lowestContrastGlyph = g.code;
      }
    }
  }

  // Whether the glyph in glyph_ has ink within kRingPixels of (x, y).
  bool NearInk(int x, int y, const IntRect& area) const {
    for (int dy = -kRingPixels; dy <= kRingPixels; ++dy) {
      for (int dx = -kRingPixels; dx <= kRingPixels; ++dx) {
        const int px = x + dx, py = y + dy;
        if (px < area.x0 || py < area.y0 || px >= area.x1 || py >= area.y1) continue;
        if (Alpha(glyph_, px, py) > 0) return true;
      }
    }
    return false;
  }

  Canvas fill_;     // every glyph of the label being measured
  Canvas glyph_;    // the glyph being measured
  Canvas outline_;  // that glyph with its outline
  Canvas shown_;    // the frame as the player sees it
  std::vector<double> contrasts_;
  std::vector<IntRect> over_;  // the bounds of what is drawn over the label being measured
};

}  // namespace quorvel::testing
