// The renderer: draws a scene's draw list into a target canvas, the 720 x 1280 design canvas
// scaled uniformly to fit and centred (letterboxed, bars in `barColor`).
//
// Dirty-rect redraw: each frame's draw list is compared with the previous one's. An equal list
// draws nothing (0 pixels touched); otherwise only the bounds of the items that changed (old
// and new places, merged into at most kMaxDirtyRects rectangles) are cleared and redrawn, every
// item overlapping them painted in order. Under a rectangle that an opaque, axis-aligned image
// or rectangle covers, nothing beneath it is painted. The first frame, a new target (other
// pixels or size) and Invalidate() redraw everything.
//
// An opaque item that hides the whole viewport (a screen's background) is painted once into a
// canvas of the target's size and copied from there while its record stays the same, so a
// scaled backdrop under a moving node costs a copy instead of filtering every frame. That canvas
// is made at the first repaint of part of the viewport and let go at a repaint of all of it that
// does not draw from it: a target redrawn whole every time (a screenshot) never holds one.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/draw_list.hpp"
#include "engine/font.hpp"
#include "engine/raster.hpp"
#include "engine/sprite.hpp"

namespace quorvel {

class Scene;

// Where the design canvas lands in a target of some pixel size.
struct Letterbox {
  float scale = 1.0f;     // pixels per canvas unit
  Affine canvasToPixels;  // canvas (origin at the centre, y up) -> pixels (y down)
  IntRect viewport;       // the canvas's pixels; the rest are bars

  static Letterbox Fit(int width, int height);
  Vec2 ToCanvas(Vec2 pixel) const;  // for pointer input
};

// Where a text item's layout lands: layout units -> the target's pixels.
Affine TextToPixels(const DrawRecord& record, const TextLayout& layout, const Letterbox& box);

struct RenderStats {
  uint64_t pixelsTouched = 0;  // written by the last Render
  uint32_t items = 0;          // in the draw list
  uint32_t itemsDrawn = 0;     // painted (an item painted into two rectangles counts twice)
  uint32_t dirtyRects = 0;
  bool fullRedraw = false;
};

class Renderer {
 public:
  static constexpr size_t kMaxDirtyRects = 4;

  Color barColor{12, 12, 16, 255};
  Color clearColor{0, 0, 0, 255};  // behind the scene inside the canvas

  Renderer();
  void Render(const Scene& scene, const SpriteAtlas& atlas, Canvas& target);
  // The next Render redraws the whole target.
  void Invalidate() { invalid_ = true; }

  const RenderStats& stats() const { return stats_; }
  // The pixel rectangles the last Render wrote, disjoint or not: the whole target after a full
  // redraw, none when nothing changed. A host presents only these.
  const std::vector<IntRect>& redrawn() const { return redrawn_; }
  const DrawList& drawList() const { return lists_[current_]; }
  // Whether the copy of a background is held (a canvas of the target's size).
  bool holdsBackdrop() const { return hasBackdrop_; }
  FontSet& fonts() { return fonts_; }
  const DrawListBuilder& builder() const { return builder_; }

 private:
  IntRect PixelBounds(const DrawItem& item, const DrawList& list, const Letterbox& box) const;
  void AddDirty(IntRect rect, const IntRect& viewport);
  void Paint(Canvas& target, const DrawList& list, const std::vector<IntRect>& bounds,
             const IntRect& area, const Letterbox& box);
  void PaintItem(Canvas& target, const DrawItem& item, const DrawList& list, const Letterbox& box);
  // Paints the clip from the backdrop copy when `item` hides the whole viewport and the copy is
  // current or `mayBuild`; false if not.
  bool PaintBackdrop(Canvas& target, const DrawItem& item, const DrawList& list,
                     const Letterbox& box, bool mayBuild);

  FontSet fonts_;
  DrawListBuilder builder_;
  DrawList lists_[2];
  std::vector<IntRect> bounds_[2];
  int current_ = 0;
  DrawListDiff diff_;
  std::vector<IntRect> dirty_;
  std::vector<IntRect> redrawn_;
  Path path_;
  RenderStats stats_;
  Canvas backdrop_;
  DrawRecord backdropRecord_;
  bool hasBackdrop_ = false;
  bool invalid_ = true;
  const uint8_t* lastPixels_ = nullptr;
  int lastWidth_ = 0;
  int lastHeight_ = 0;
};

}  // namespace quorvel
