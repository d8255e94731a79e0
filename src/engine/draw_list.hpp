// The draw list: the scene flattened into what the renderer paints, back to front (pre-order
// walk of the nodes active in the hierarchy; per node its trail, then its image, then its
// label; last, over everything, the ring around the keyboard's focus), plus the comparison of
// two lists that dirty-rect redraw rests on.
//
// Each item carries a compact record (kind, transform, rect, colours, fill, and a hash of its
// content: sprite and revision, text and layout parameters, trail points). Two items with equal
// records paint the same pixels. The builder keeps the per-node state that outlives a frame:
// text layouts (redone only when a label's text, size, width or style changes) and trail
// histories (sampled at every build, points dropped after the trail's time), both keyed by
// node handle and forgotten once the node is no longer drawn.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/font.hpp"
#include "engine/math.hpp"
#include "engine/node.hpp"
#include "engine/rich_text.hpp"
#include "engine/sprite.hpp"

namespace quorvel {

class Scene;

// A Ring is the band of `lineWidth` inside its rounded rectangle.
enum class DrawKind : uint8_t { Rect, Image, Sliced, Text, Trail, Ring };

struct DrawRecord {
  DrawKind kind = DrawKind::Rect;
  Affine transform;  // node local (y up, pivot at the origin) -> canvas
  Rect rect;         // the node's local rectangle
  Color color;       // tint, label colour or trail start colour
  Color outline;     // labels
  float fillAmount = 1.0f;
  float cornerRadius = 0.0f;
  float lineWidth = 0.0f;  // rings
  uint64_t content = 0;    // hash of the sprite, text or trail points
};
bool operator==(const DrawRecord& a, const DrawRecord& b);

struct DrawItem {
  DrawRecord record;
  uint64_t hash = 0;  // of the record
  NodeHandle node;
  const Sprite* sprite = nullptr;    // Image, Sliced
  const TextLayout* text = nullptr;  // Text: owned by the builder, valid until the next build
  uint32_t trailBegin = 0;           // Trail: points in DrawList::trailPoints, head first
  uint32_t trailCount = 0;
  float trailStartWidth = 0.0f;
  float trailEndWidth = 0.0f;
};

struct DrawList {
  std::vector<DrawItem> items;
  std::vector<Vec2> trailPoints;  // canvas coordinates
  void Clear() {
    items.clear();
    trailPoints.clear();
  }
};

class DrawListBuilder {
 public:
  // Trail points closer than this (canvas units) to the last kept one are not kept.
  static constexpr float kTrailMinDistance = 2.0f;

  explicit DrawListBuilder(FontSet& fonts) : layouter_(fonts) {}
  // Rebuilds `out` from the scene; sprite names resolve in `atlas` (an unknown name draws the
  // plain tinted rectangle, so missing art shows).
  void Build(const Scene& scene, const SpriteAtlas& atlas, DrawList& out);
  size_t cachedLayouts() const { return labels_.size(); }
  uint64_t layoutsDone() const { return layoutsDone_; }

 private:
  struct LabelState {
    std::string text;
    TextLayoutParams params;
    TextLayout layout;
    uint64_t content = 0;
    uint64_t seen = 0;
  };
  struct TrailSample {
    Vec2 position;
    double time;
  };
  struct TrailState {
    std::vector<TrailSample> samples;  // oldest first
    uint64_t seen = 0;
  };

  void Visit(const Scene& scene, const SpriteAtlas& atlas, NodeHandle handle, const Affine& parent,
             DrawList& out);
  void AddTrail(const Node& node, const Affine& world, DrawList& out);
  void AddLabel(const Node& node, const Affine& world, DrawList& out);
  void AddFocusRing(const Scene& scene, DrawList& out);

  TextLayouter layouter_;
  std::unordered_map<uint64_t, LabelState> labels_;
  std::unordered_map<uint64_t, TrailState> trails_;
  uint64_t build_ = 0;
  double time_ = 0.0;
  uint64_t layoutsDone_ = 0;
};

// Items of `before` and `after` that differ: an item of `after` with no equal item left in
// `before` (or one that now paints in a different order against another) is `added`; an item of
// `before` that found no equal item is `removed`. Equal lists give both empty.
class DrawListDiff {
 public:
  void Compare(const DrawList& before, const DrawList& after);
  const std::vector<uint32_t>& removed() const { return removed_; }
  const std::vector<uint32_t>& added() const { return added_; }

 private:
  std::vector<std::pair<uint64_t, uint32_t>> sorted_;  // before's hashes and indices
  std::vector<uint8_t> used_;
  std::vector<uint32_t> removed_;
  std::vector<uint32_t> added_;
};

}  // namespace quorvel
