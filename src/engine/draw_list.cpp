// Flattening of the scene into a draw list, the label layout and trail caches, and the
// comparison of two draw lists.
#include "engine/draw_list.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/compat.hpp"
#include "engine/scene.hpp"

namespace quorvel {

namespace {

// FNV-1a over 64-bit words, with a final avalanche.
class Hasher {
 public:
  // Flattens a scene into a list of draw items in paint order and finds what changed between two
  // such lists. The walk carries the transform down and emits a node's trail, image and label
  // before its children; the focus ring comes last, on top. Each item has a record, whose
  // `content` stands for its sprite, text or trail points, and a hash of that record. Label
  // layouts and trail samples are kept from build to build for as long as their nodes are visited.
  // The comparison finds candidates by hash and confirms them by record.
  void Word(uint64_t v) { h_ = (h_ ^ v) * 0x100000001b3ull; }
  void Float(float v) { Word(BitCast<uint32_t>(v)); }
  void Rgba(Color c) {
    Word(uint64_t{c.r} | uint64_t{c.g} << 8 | uint64_t{c.b} << 16 | uint64_t{c.a} << 24);
  }
  void Text(std::string_view s) { Word(std::hash<std::string_view>{}(s)); }
  uint64_t Done() const {
    // In Word, a high input bit never reaches a lower bit of the result; these shifts bring the
    // high bits down so that the whole hash depends on them.
    uint64_t z = h_ + 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }

 private:
  uint64_t h_ = 0xcbf29ce484222325ull;
};

// Covers the same fields as operator==. A new field of DrawRecord belongs in both; left out of
// both, a change to it would pass as no change. Floats go in by their bits, so 0.0 and -0.0 hash
// apart though they compare equal, which at worst causes a needless redraw.
uint64_t HashRecord(const DrawRecord& r) {
  Hasher h;
  h.Word(static_cast<uint64_t>(r.kind));
  for (float v : {r.transform.a, r.transform.b, r.transform.c, r.transform.d, r.transform.tx,
                  r.transform.ty, r.rect.left, r.rect.bottom, r.rect.right, r.rect.top,
                  r.fillAmount, r.cornerRadius, r.lineWidth}) {
    h.Float(v);
  }
  h.Rgba(r.color);
  h.Rgba(r.outline);
  h.Word(r.content);
  return h.Done();
}

uint64_t HandleKey(NodeHandle h) {
  // The generation fills the upper half, so a node that reuses an index does not inherit the
  // cached label or trail of the one before it.
  return uint64_t{h.generation} << 32 | h.index;
}

}  // namespace

bool operator==(const DrawRecord& a, const DrawRecord& b) {
  const Affine &m = a.transform, &n = b.transform;
  return a.kind == b.kind && m.a == n.a && m.b == n.b && m.c == n.c && m.d == n.d && m.tx == n.tx &&
         m.ty == n.ty && a.rect.left == b.rect.left && a.rect.bottom == b.rect.bottom &&
         a.rect.right == b.rect.right && a.rect.top == b.rect.top && a.color == b.color &&
         a.outline == b.outline && a.fillAmount == b.fillAmount &&
         a.cornerRadius == b.cornerRadius && a.lineWidth == b.lineWidth && a.content == b.content;
}

void DrawListBuilder::Build(const Scene& scene, const SpriteAtlas& atlas, DrawList& out) {
  // Raised before the walk, which stamps each cache entry it touches with this number; the erasing
  // at the end relies on it.
  ++build_;
  const double now = scene.time();
  if (now < time_) trails_.clear();  // the clock went back: a new scene
  time_ = now;
  out.Clear();
  Visit(scene, atlas, scene.root(), Affine{}, out);
  AddFocusRing(scene, out);
  // A node hidden for one build loses its layout and its trail and starts afresh when shown again.
  // Text items point into these entries, so the text pointers of an earlier list must not be
  // followed after a new build.
  std::erase_if(labels_, [&](const auto& entry) { return entry.second.seen != build_; });
  std::erase_if(trails_, [&](const auto& entry) { return entry.second.seen != build_; });
}

void DrawListBuilder::Visit(const Scene& scene, const SpriteAtlas& atlas, NodeHandle handle,
                            const Affine& parent, DrawList& out) {
  const Node* node = scene.Get(handle);
  // An inactive node ends the walk here, for its whole subtree.
  if (node == nullptr || !node->active) return;
  const Affine world = parent * Affine::Trs(node->position, node->rotation, node->scale);
  if (node->trail) AddTrail(*node, world, out);
  if (node->image && node->image->tint.a > 0 && node->image->fillAmount > 0.0f &&
      node->size.x > 0.0f && node->size.y > 0.0f) {
    const Image& image = *node->image;
    DrawItem item;
    item.node = handle;
    DrawRecord& r = item.record;
    r.transform = world;
    r.rect = node->LocalRect();
    r.color = image.tint;
    // Capped so that 1.5 and 1 give the same record and no false change.
    r.fillAmount = std::min(image.fillAmount, 1.0f);
    // A name the atlas does not have, or a sprite without area, falls through to a plain rectangle
    // in the tint colour.
    const Sprite* sprite = image.sprite.empty() ? nullptr : atlas.Find(image.sprite);
    if (sprite != nullptr && sprite->width > 0 && sprite->height > 0) {
      r.kind = image.sliced ? DrawKind::Sliced : DrawKind::Image;
      item.sprite = sprite;
      Hasher h;
      h.Word(reinterpret_cast<uintptr_t>(sprite));
      // The address alone would miss a change made to the same sprite in place.
      h.Word(sprite->revision);
      r.content = h.Done();
    } else {
      r.kind = DrawKind::Rect;
      r.cornerRadius = std::max(image.cornerRadius, 0.0f);
    }
    item.hash = HashRecord(r);
    out.items.push_back(item);
  }
  if (node->label && !node->label->text.empty()) AddLabel(*node, world, out);
  for (NodeHandle child : node->children()) Visit(scene, atlas, child, world, out);
}

void DrawListBuilder::AddLabel(const Node& node, const Affine& world, DrawList& out) {
  const Label& label = *node.label;
  const TextLayoutParams params{
      node.size.x, label.wrap, label.align, {label.color, label.fontSize, label.bold}, label.tint};
  LabelState& state = labels_[HandleKey(node.handle())];
  // A new entry has `seen` at 0 and is always laid out. Position, height and outline are not among
  // the parameters, so a label that only moves keeps its layout and `content`.
  if (state.seen == 0 || state.text != label.text || !(state.params == params)) {
    state.text = label.text;
    state.params = params;
    layouter_.Layout(state.text, params, state.layout);
    ++layoutsDone_;
    Hasher h;
    h.Text(state.text);
    h.Float(params.width);
    // Each value gets its own bits: wrap at 0, the alignment from 8, bold at 16.
    h.Word(uint64_t{params.wrap} | uint64_t(params.align) << 8 | uint64_t{params.base.bold} << 16);
    h.Rgba(params.base.color);
    h.Float(params.base.size);
    h.Rgba(params.tint);
    state.content = h.Done();
  }
  // Stamped before the return below, so a text that yields no glyphs keeps its entry and is not
  // laid out again in each build.
  state.seen = build_;
  if (state.layout.glyphs.empty()) return;
  DrawItem item;
  item.node = node.handle();
  item.text = &state.layout;
  DrawRecord& r = item.record;
  r.kind = DrawKind::Text;
  r.transform = world;
  r.rect = node.LocalRect();
  r.color = label.color;
  r.outline = label.outline;
  r.content = state.content;
  item.hash = HashRecord(r);
  out.items.push_back(item);
}

void DrawListBuilder::AddFocusRing(const Scene& scene, DrawList& out) {
  // A dark band with a bright one inside it: one of them stands out on any background.
  struct Band {
    float gap;  // from the node's edge to the band's outer edge, canvas units
    float width;
    Color color;
  };
  // The dark band covers 10 to 0 units outside the edge. The bright one, painted after it, covers
  // 6 to 0, which leaves dark showing from 10 to 6; swapping the two would hide the bright band.
  static constexpr Band kBands[] = {{10.0f, 10.0f, {40, 20, 10, 255}},
                                    {6.0f, 6.0f, {255, 232, 96, 255}}};
  constexpr float kRadius = 22.0f;
  const NodeHandle focus = scene.focus();
  const Node* node = scene.Get(focus);
  if (node == nullptr || !scene.ActiveInHierarchy(focus)) return;
  for (const Band& band : kBands) {
    DrawItem item;
    item.node = focus;
    DrawRecord& r = item.record;
    r.kind = DrawKind::Ring;
    r.transform = scene.WorldTransform(focus);
    const Rect rect = node->LocalRect();
    r.rect = {rect.left - band.gap, rect.bottom - band.gap, rect.right + band.gap,
              rect.top + band.gap};
    r.color = band.color;
    r.cornerRadius = kRadius;
    r.lineWidth = band.width;
    item.hash = HashRecord(r);
    out.items.push_back(item);
  }
}

void DrawListBuilder::AddTrail(const Node& node, const Affine& world, DrawList& out) {
  const Trail& trail = *node.trail;
  TrailState& state = trails_[HandleKey(node.handle())];
  state.seen = build_;
  auto& samples = state.samples;
  // Samples are stored oldest first, so everything before the first one still in date can go. With
  // a trail time of 0.5, at time 10 those from before 9.5 are dropped.
  const auto expired = std::find_if(samples.begin(), samples.end(), [&](const TrailSample& s) {
    return time_ - s.time <= static_cast<double>(trail.time);
  });
  samples.erase(samples.begin(), expired);
  const Vec2 head{world.tx, world.ty};
  auto distance = [](Vec2 a, Vec2 b) { return Hypot(a.x - b.x, a.y - b.y); };
  // A node that rests adds no samples, so its trail shrinks as the old ones expire.
  if (samples.empty() || distance(samples.back().position, head) >= kTrailMinDistance) {
    samples.push_back({head, time_});
  }
  DrawItem item;
  item.node = node.handle();
  item.trailBegin = static_cast<uint32_t>(out.trailPoints.size());
  // The current position leads even when it was too close to be sampled, so the trail stays
  // attached to its node. The points are in world space, which is why the record's transform is
  // left at its default.
  out.trailPoints.push_back(head);
  Hasher h;
  for (auto it = samples.rbegin(); it != samples.rend(); ++it) {
    // A sample exactly at the head would make a segment of no length.
    if (distance(it->position, head) == 0.0f) continue;
    out.trailPoints.push_back(it->position);
  }
  item.trailCount = static_cast<uint32_t>(out.trailPoints.size()) - item.trailBegin;
  if (item.trailCount < 2 || trail.startColor.a == 0) {
    // Takes back the points just appended, so the shared array holds only those that an item
    // refers to. The samples stay for the next build.
    out.trailPoints.resize(item.trailBegin);
    return;
  }
  for (uint32_t i = item.trailBegin; i < out.trailPoints.size(); ++i) {
    h.Float(out.trailPoints[i].x);
    h.Float(out.trailPoints[i].y);
  }
  // The widths are in the item and not in the record, so a comparison notices them only through
  // `content`.
  h.Float(trail.startWidth);
  h.Float(trail.endWidth);
  item.trailStartWidth = trail.startWidth;
  item.trailEndWidth = trail.endWidth;
  DrawRecord& r = item.record;
  r.kind = DrawKind::Trail;
  r.color = trail.startColor;
  r.content = h.Done();
  item.hash = HashRecord(r);
  out.items.push_back(item);
}

void DrawListDiff::Compare(const DrawList& before, const DrawList& after) {
  removed_.clear();
  added_.clear();
  const auto& old = before.items;
  const auto& now = after.items;
  if (old.size() == now.size() &&
      std::equal(old.begin(), old.end(), now.begin(), [](const DrawItem& a, const DrawItem& b) {
        return a.hash == b.hash && a.record == b.record;
      })) {
    return;
  }
  sorted_.resize(old.size());
  // Pairs sort by hash and then by position, so identical items are matched in their old order,
  // first to first.
  for (uint32_t i = 0; i < old.size(); ++i) sorted_[i] = {old[i].hash, i};
  std::sort(sorted_.begin(), sorted_.end());
  used_.assign(old.size(), 0);
  bool matchedAny = false;
  uint32_t lastOld = 0;  // the latest old position matched so far, in the new order
  for (uint32_t j = 0; j < now.size(); ++j) {
    auto it = std::lower_bound(sorted_.begin(), sorted_.end(), std::make_pair(now[j].hash, 0u));
    for (; it != sorted_.end() && it->first == now[j].hash; ++it) {
      // Passes over old items already taken, and over different records that happen to share the
      // hash.
      if (!used_[it->second] && old[it->second].record == now[j].record) break;
    }
    if (it == sorted_.end() || it->first != now[j].hash) {
      added_.push_back(j);
      continue;
    }
    const uint32_t o = it->second;
    used_[o] = 1;
    // From A B C to B A C: B matches old 1, then A matches old 0, which lies before it, so A is
    // both added (1) and removed (0). C matches old 2 and stays.
    if (matchedAny && o < lastOld) {
      // Painted in a new order against something now before it: redraw where it is.
      added_.push_back(j);
      removed_.push_back(o);
    } else {
      lastOld = o;
      matchedAny = true;
    }
  }
  for (uint32_t o = 0; o < old.size(); ++o) {
    // Items that changed order are marked as used and listed already, so none appears twice. They
    // come first, so the removed positions need not be ascending.
    if (!used_[o]) removed_.push_back(o);
  }
}

}  // namespace quorvel
