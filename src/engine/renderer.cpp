// The renderer: letterboxing, per-item pixel bounds, dirty rectangles and painting of draw items.
#include "engine/renderer.hpp"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/scene.hpp"

namespace quorvel {

namespace {

constexpr Affine kFlipY{1.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f};
constexpr int kEdgeMargin = 2;         // anti-aliased edges and rounding, pixels
constexpr int64_t kMergeSlack = 4096;  // pixels two rectangles may waste and still merge

// The node's rectangle as the y-down box the canvas draws in (paired with kFlipY).
Box FlippedBox(const Rect& r) {
  return {r.left, -r.top, r.right, -r.bottom};
}

IntRect BoundsOf(const Affine& m, float x0, float y0, float x1, float y1, int margin) {
  const Vec2 corners[4] = {m.Apply({x0, y0}), m.Apply({x1, y0}), m.Apply({x1, y1}),
                           m.Apply({x0, y1})};
  float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (const Vec2& p : corners) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  if (!std::isfinite(minX) || !std::isfinite(maxX) || !std::isfinite(minY) ||
      !std::isfinite(maxY)) {
    return {};
  }
  constexpr float kLimit = 1 << 24;
  auto clampInt = [&](float v) { return static_cast<int>(std::clamp(v, -kLimit, kLimit)); };
  return {clampInt(std::floor(minX)) - margin, clampInt(std::floor(minY)) - margin,
          clampInt(std::ceil(maxX)) + margin, clampInt(std::ceil(maxY)) + margin};
}

bool Overlaps(const IntRect& a, const IntRect& b) {
  return !a.Intersect(b).empty();
}

// The pixel box an item paints opaquely whatever lies beneath, or false if it has none.
bool OpaqueBox(const DrawItem& item, const Letterbox& box, Box& out) {
  const DrawRecord& r = item.record;
  const bool solid =
      r.color.a == 255 && r.fillAmount >= 1.0f &&
      ((r.kind == DrawKind::Rect && r.cornerRadius <= 0.0f) ||
       ((r.kind == DrawKind::Image || r.kind == DrawKind::Sliced) && item.sprite->opaque));
  if (!solid) return false;
  const Affine m = box.canvasToPixels * r.transform;
  if (m.b != 0.0f || m.c != 0.0f) return false;
  const Vec2 p = m.Apply({r.rect.left, r.rect.bottom}), q = m.Apply({r.rect.right, r.rect.top});
  out = {std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y)};
  return true;
}

// Whether the item paints every pixel of `area` opaquely: nothing beneath it there shows.
bool Hides(const DrawItem& item, const Letterbox& box, const IntRect& area) {
  Box b;
  return OpaqueBox(item, box, b) && b.x0 <= static_cast<float>(area.x0) &&
         b.x1 >= static_cast<float>(area.x1) && b.y0 <= static_cast<float>(area.y0) &&
         b.y1 >= static_cast<float>(area.y1);
}

// The whole rows of `area` the item paints opaquely, [y0, y1); empty when it spans less than
// the area's width.
IntRect HiddenRows(const DrawItem& item, const Letterbox& box, const IntRect& area) {
  Box b;
  if (!OpaqueBox(item, box, b) || b.x0 > static_cast<float>(area.x0) ||
      b.x1 < static_cast<float>(area.x1)) {
    return {};
  }
  constexpr float kLimit = 1 << 24;
  const int y0 = static_cast<int>(std::ceil(std::clamp(b.y0, -kLimit, kLimit)));
  const int y1 = static_cast<int>(std::floor(std::clamp(b.y1, -kLimit, kLimit)));
  return IntRect{area.x0, y0, area.x1, y1}.Intersect(area);
}

// Rows cut off the bottom (or top) of the area for the items beneath a later opaque band.
struct Cut {
  size_t item;  // the band's item: only items before it are cut
  int edge;     // the area's new bottom (or top) row for them
};
constexpr size_t kMaxCuts = 8;

}  // namespace

Affine TextToPixels(const DrawRecord& record, const TextLayout& layout, const Letterbox& box) {
  // Layout units (origin top left of the text block, y down) -> node local, the block centred
  // vertically in the node's rectangle.
  const Rect& r = record.rect;
  const float top = (r.bottom + r.top) * 0.5f + layout.height * 0.5f;
  return box.canvasToPixels * record.transform * Affine{1.0f, 0.0f, 0.0f, -1.0f, r.left, top};
}

Letterbox Letterbox::Fit(int width, int height) {
  Letterbox box;
  const float w = static_cast<float>(std::max(width, 0));
  const float h = static_cast<float>(std::max(height, 0));
  box.scale = std::min(w / kCanvasWidth, h / kCanvasHeight);
  const float vw = kCanvasWidth * box.scale, vh = kCanvasHeight * box.scale;
  const float ox = (w - vw) * 0.5f, oy = (h - vh) * 0.5f;
  box.canvasToPixels = {box.scale, 0.0f, 0.0f, -box.scale, ox + vw * 0.5f, oy + vh * 0.5f};
  box.viewport = {static_cast<int>(std::lround(ox)), static_cast<int>(std::lround(oy)),
                  static_cast<int>(std::lround(ox + vw)), static_cast<int>(std::lround(oy + vh))};
  return box;
}

Vec2 Letterbox::ToCanvas(Vec2 pixel) const {
  return canvasToPixels.Inverse().Apply(pixel);
}

Renderer::Renderer() : builder_(fonts_) {}

IntRect Renderer::PixelBounds(const DrawItem& item, const DrawList& list,
                              const Letterbox& box) const {
  const DrawRecord& r = item.record;
  switch (r.kind) {
    case DrawKind::Trail: {
      float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
      for (uint32_t i = 0; i < item.trailCount; ++i) {
        const Vec2 p = list.trailPoints[item.trailBegin + i];
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
      }
      // Miter joins reach at most twice the half width.
      const float reach = std::max(item.trailStartWidth, item.trailEndWidth);
      return BoundsOf(box.canvasToPixels, minX - reach, minY - reach, maxX + reach, maxY + reach,
                      kEdgeMargin);
    }
    case DrawKind::Text: {
      const TextLayout& layout = *item.text;
      const Affine m = TextToPixels(r, layout, box);
      float maxSize = 0.0f;
      for (const TextLayout::Glyph& g : layout.glyphs) maxSize = std::max(maxSize, g.size);
      const float pixelScale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
      const int outline = r.outline.a > 0 ? OutlinePixels(maxSize * pixelScale) : 0;
      return BoundsOf(m, layout.ink.x0, layout.ink.y0, layout.ink.x1, layout.ink.y1,
                      kEdgeMargin + outline);
    }
    default:
      return BoundsOf(box.canvasToPixels * r.transform, r.rect.left, r.rect.bottom, r.rect.right,
                      r.rect.top, kEdgeMargin);
  }
}

void Renderer::AddDirty(IntRect rect, const IntRect& viewport) {
  rect = rect.Intersect(viewport);
  if (rect.empty()) return;
  // Fold in every rectangle it overlaps or nearly adjoins.
  for (size_t i = 0; i < dirty_.size();) {
    const IntRect merged = rect.Union(dirty_[i]);
    if (Overlaps(rect, dirty_[i]) ||
        merged.area() <= rect.area() + dirty_[i].area() + kMergeSlack) {
      rect = merged;
      dirty_.erase(dirty_.begin() + static_cast<std::ptrdiff_t>(i));
      i = 0;
    } else {
      ++i;
    }
  }
  dirty_.push_back(rect);
  while (dirty_.size() > kMaxDirtyRects) {
    size_t bestA = 0, bestB = 1;
    int64_t bestGrowth = INT64_MAX;
    for (size_t a = 0; a < dirty_.size(); ++a) {
      for (size_t b = a + 1; b < dirty_.size(); ++b) {
        const int64_t growth =
            dirty_[a].Union(dirty_[b]).area() - dirty_[a].area() - dirty_[b].area();
        if (growth < bestGrowth) bestGrowth = growth, bestA = a, bestB = b;
      }
    }
    dirty_[bestA] = dirty_[bestA].Union(dirty_[bestB]);
    dirty_.erase(dirty_.begin() + static_cast<std::ptrdiff_t>(bestB));
  }
}

void Renderer::PaintItem(Canvas& target, const DrawItem& item, const DrawList& list,
                         const Letterbox& box) {
  const DrawRecord& r = item.record;
  const Affine m = box.canvasToPixels * r.transform * kFlipY;
  const Box local = FlippedBox(r.rect);
  switch (r.kind) {
    case DrawKind::Rect: {
      if (r.cornerRadius <= 0.0f) {
        Box filled = local;
        filled.x1 = filled.x0 + filled.width() * r.fillAmount;
        target.FillRect(filled, r.color, m);
        break;
      }
      const float scale = std::max(Hypot(m.a, m.b), Hypot(m.c, m.d));
      path_.Clear();
      path_.AddRoundedBox(local, r.cornerRadius, scale > 0.0f ? 0.1f / scale : 0.1f);
      if (r.fillAmount < 1.0f) path_.ClipRight(local.x0 + local.width() * r.fillAmount);
      target.FillPath(path_, r.color, m);
      break;
    }
    case DrawKind::Image: {
      // A trimmed sprite covers part of the node; the fill still cuts the node's whole box.
      const Box drawn = item.sprite->PixelBox(local);
      float fill = 1.0f;
      if (r.fillAmount < 1.0f) {
        const float cut = local.x0 + local.width() * r.fillAmount;
        fill =
            drawn.width() > 0.0f ? std::clamp((cut - drawn.x0) / drawn.width(), 0.0f, 1.0f) : 0.0f;
      }
      if (fill > 0.0f) target.DrawImage(item.sprite->texture(), drawn, r.color, m, fill);
      break;
    }
    case DrawKind::Sliced:
      target.DrawSliced(item.sprite->texture(), item.sprite->border, local, r.color, m,
                        r.fillAmount);
      break;
    case DrawKind::Text:
      DrawTextLayout(target, fonts_, *item.text, TextToPixels(r, *item.text, box), r.outline);
      break;
    case DrawKind::Ring: {
      const float scale = std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d));
      const float tolerance = scale > 0.0f ? 0.1f / scale : 0.1f;
      const float w = std::min({r.lineWidth, local.width() * 0.5f, local.height() * 0.5f});
      path_.Clear();
      path_.AddRoundedBox(local, r.cornerRadius, tolerance);
      path_.AddRoundedBox({local.x0 + w, local.y0 + w, local.x1 - w, local.y1 - w},
                          std::max(r.cornerRadius - w, 0.0f), tolerance);
      path_.ReverseLastContour();
      target.FillPath(path_, r.color, m);
      break;
    }
    case DrawKind::Trail: {
      Color end = r.color;
      end.a = 0;
      target.StrokePolyline(
          std::span<const Vec2>(list.trailPoints.data() + item.trailBegin, item.trailCount),
          item.trailStartWidth, item.trailEndWidth, r.color, end, box.canvasToPixels);
      break;
    }
  }
  ++stats_.itemsDrawn;
}

bool Renderer::PaintBackdrop(Canvas& target, const DrawItem& item, const DrawList& list,
                             const Letterbox& box, bool mayBuild) {
  // Only a background is worth a canvas of its own; smaller items are painted as they are.
  if (item.record.kind == DrawKind::Rect || !Hides(item, box, box.viewport)) return false;
  const bool current = hasBackdrop_ && item.record == backdropRecord_ &&
                       backdrop_.width() == target.width() && backdrop_.height() == target.height();
  if (!current) {
    if (!mayBuild) return false;
    if (backdrop_.width() != target.width() || backdrop_.height() != target.height()) {
      backdrop_ = Canvas(target.width(), target.height());
    }
    backdrop_.SetClip(box.viewport);
    const uint32_t drawn = stats_.itemsDrawn;
    PaintItem(backdrop_, item, list, box);
    stats_.itemsDrawn = drawn;  // counted once below, as for any item
    backdropRecord_ = item.record;
    hasBackdrop_ = true;
  }
  target.CopyFrom(backdrop_);
  ++stats_.itemsDrawn;
  return true;
}

void Renderer::Paint(Canvas& target, const DrawList& list, const std::vector<IntRect>& bounds,
                     const IntRect& area, const Letterbox& box) {
  target.SetClip(area);
  if (target.clip().empty()) return;
  // Start at the topmost item that hides the whole area, if one does.
  size_t first = 0;
  bool covered = false;
  for (size_t i = list.items.size(); i-- > 0 && !covered;) {
    if (Hides(list.items[i], box, target.clip())) {
      first = i;
      covered = true;
    }
  }
  // A repaint of the whole viewport paints a background straight where it goes (a copy would
  // only add a pass) and lets go of a backdrop it did not draw from; a repaint of a part keeps
  // one to copy from, built at the first such repaint.
  const bool wholeViewport = target.clip() == box.viewport;
  if (!covered) target.Clear(clearColor);
  if (covered && PaintBackdrop(target, list.items[first], list, box, !wholeViewport)) {
    ++first;
  } else if (wholeViewport && hasBackdrop_) {
    backdrop_ = Canvas();
    hasBackdrop_ = false;
  }
  // Later items that paint full-width opaque bands at the area's bottom or top hide those rows
  // from every item beneath them; one pass from the top item finds them.
  const IntRect whole = target.clip();
  Cut bottoms[kMaxCuts], tops[kMaxCuts];
  size_t bottomCount = 0, topCount = 0;
  IntRect open = whole;
  for (size_t i = list.items.size(); i-- > first + 1 && !open.empty();) {
    const IntRect rows = HiddenRows(list.items[i], box, open);
    if (rows.empty()) continue;
    if (rows.y1 >= open.y1 && bottomCount < kMaxCuts) {
      open.y1 = rows.y0;
      bottoms[bottomCount++] = {i, open.y1};
    } else if (rows.y0 <= open.y0 && topCount < kMaxCuts) {
      open.y0 = rows.y1;
      tops[topCount++] = {i, open.y0};
    }
  }
  for (size_t i = first; i < list.items.size(); ++i) {
    while (bottomCount > 0 && bottoms[bottomCount - 1].item <= i) --bottomCount;
    while (topCount > 0 && tops[topCount - 1].item <= i) --topCount;
    IntRect clip = whole;
    if (bottomCount > 0) clip.y1 = bottoms[bottomCount - 1].edge;
    if (topCount > 0) clip.y0 = tops[topCount - 1].edge;
    if (clip.empty() || !Overlaps(bounds[i], clip)) continue;
    if (!(clip == target.clip())) target.SetClip(clip);
    PaintItem(target, list.items[i], list, box);
  }
}

void Renderer::Render(const Scene& scene, const SpriteAtlas& atlas, Canvas& target) {
  const uint64_t touchedBefore = target.pixelsTouched();
  const int previous = current_;
  current_ ^= 1;
  DrawList& list = lists_[current_];
  std::vector<IntRect>& bounds = bounds_[current_];
  builder_.Build(scene, atlas, list);
  atlas.Trim();  // what this list shows was found just now and stays
  const Letterbox box = Letterbox::Fit(target.width(), target.height());
  bounds.resize(list.items.size());
  for (size_t i = 0; i < list.items.size(); ++i) {
    bounds[i] = PixelBounds(list.items[i], list, box);
  }

  stats_ = {};
  stats_.items = static_cast<uint32_t>(list.items.size());
  const bool full = invalid_ || target.pixels() != lastPixels_ || target.width() != lastWidth_ ||
                    target.height() != lastHeight_;
  dirty_.clear();
  if (full) {
    invalid_ = false;
    lastPixels_ = target.pixels();
    lastWidth_ = target.width();
    lastHeight_ = target.height();
    stats_.fullRedraw = true;
    // Bars: the strips beside the viewport (left/right or top/bottom).
    const IntRect v = box.viewport;
    const IntRect bars[4] = {{0, 0, target.width(), v.y0},
                             {0, v.y1, target.width(), target.height()},
                             {0, v.y0, v.x0, v.y1},
                             {v.x1, v.y0, target.width(), v.y1}};
    for (const IntRect& bar : bars) {
      target.SetClip(bar);
      if (!target.clip().empty()) target.Clear(barColor);
    }
    dirty_.push_back(v);
  } else {
    diff_.Compare(lists_[previous], list);
    for (uint32_t i : diff_.removed()) AddDirty(bounds_[previous][i], box.viewport);
    for (uint32_t i : diff_.added()) AddDirty(bounds[i], box.viewport);
  }
  for (const IntRect& area : dirty_) Paint(target, list, bounds, area, box);
  target.ResetClip();
  redrawn_.clear();
  if (full) {
    redrawn_.push_back(target.clip());
  } else {
    for (const IntRect& area : dirty_) {
      const IntRect r = area.Intersect(target.clip());
      if (!r.empty()) redrawn_.push_back(r);
    }
  }
  stats_.dirtyRects = static_cast<uint32_t>(dirty_.size());
  stats_.pixelsTouched = target.pixelsTouched() - touchedBefore;
}

}  // namespace quorvel
