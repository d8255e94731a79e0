// Sprites, trimming them to their visible pixels, and the sprite atlas.
#include "engine/sprite.hpp"

#include <algorithm>

namespace quorvel {

// Holds RGBA pixel buffers that may be a trimmed part of a larger frame, and an atlas that hands
// them out by name. Trimming records where the kept pixels sat, so sizes and positions still refer
// to the full frame. In the atlas, a group of names shares one maker: Find runs it on first use,
// Trim drops groups that went unused while the on-demand bytes exceed the budget, and a later Find
// draws them again. The map from name to group decides which group may store or erase a sprite.
Sprite::Sprite(int w, int h)
    : width(std::max(w, 0)), height(std::max(h, 0)), rgba(size_t(width) * height * 4, 0) {}

// Maps the stored pixels into a box drawn for the full frame. With a box 200 wide, a frame of 100,
// offsetX 10 and width 30, the scale is 2 and the pixels span x0 + 20 to x0 + 80.
Box Sprite::PixelBox(const Box& frame) const {
  const float sx = frame.width() / static_cast<float>(std::max(FrameWidth(), 1));
  const float sy = frame.height() / static_cast<float>(std::max(FrameHeight(), 1));
  return {frame.x0 + sx * static_cast<float>(offsetX), frame.y0 + sy * static_cast<float>(offsetY),
          frame.x0 + sx * static_cast<float>(offsetX + width),
          frame.y0 + sy * static_cast<float>(offsetY + height)};
}

// Takes coordinates in the full frame; a point outside the stored pixels reads as transparent.
uint8_t Sprite::FrameAlpha(int x, int y) const {
  x -= offsetX;
  y -= offsetY;
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  return rgba[(static_cast<size_t>(y) * width + x) * 4 + 3];
}

Sprite Trimmed(const Sprite& sprite) {
  if (sprite.width <= 0 || sprite.height <= 0) return sprite;
  // The bounds start inside out, so the first visible pixel sets all four, and x1 stays -1 if
  // there is none.
  int x0 = sprite.width, y0 = sprite.height, x1 = -1, y1 = -1;
  for (int y = 0; y < sprite.height; ++y) {
    const uint8_t* row = &sprite.rgba[static_cast<size_t>(y) * sprite.width * 4];
    for (int x = 0; x < sprite.width; ++x) {
      if (row[x * 4 + 3] == 0) continue;
      x0 = std::min(x0, x), x1 = std::max(x1, x);
      y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
  }
  if (x1 < 0) {
    x0 = x1 = y0 = y1 = 0;  // nothing visible: one transparent pixel
  } else {
    // Keeps a margin of one pixel where the sprite has one: visible columns 10 to 20 become 9 to
    // 21, 13 wide.
    x0 = std::max(x0 - 1, 0), y0 = std::max(y0 - 1, 0);
    x1 = std::min(x1 + 1, sprite.width - 1), y1 = std::min(y1 + 1, sprite.height - 1);
  }
  Sprite out(x1 - x0 + 1, y1 - y0 + 1);
  for (int y = y0; y <= y1; ++y) {
    std::copy_n(&sprite.rgba[(static_cast<size_t>(y) * sprite.width + x0) * 4], out.width * 4,
                &out.rgba[static_cast<size_t>(y - y0) * out.width * 4]);
  }
  out.border = sprite.border;
  // Offsets add up, so trimming an already trimmed sprite still places it in the original frame.
  out.offsetX = sprite.offsetX + x0;
  out.offsetY = sprite.offsetY + y0;
  out.frameWidth = sprite.FrameWidth();
  out.frameHeight = sprite.FrameHeight();
  return out;
}

Sprite& SpriteAtlas::Store(std::string name, Sprite sprite, int32_t group) const {
  // Makes the buffer fit the stated size, padding with transparent pixels or cutting the excess,
  // so later indexing by width and height stays in range.
  sprite.rgba.resize(size_t(std::max(sprite.width, 0)) * std::max(sprite.height, 0) * 4, 0);
  sprite.opaque = !sprite.rgba.empty();
  // Looks at alpha bytes only and stops at the first that is not 255. An empty sprite does not
  // count as opaque.
  for (size_t i = 3; i < sprite.rgba.size() && sprite.opaque; i += 4) {
    sprite.opaque = sprite.rgba[i] == 255;
  }
  sprite.revision = nextRevision_++;
  Entry& entry = sprites_[std::move(name)];
  entry.group = group;
  // Assigns into the existing object, so pointers given out earlier stay valid and see the new
  // pixels and revision.
  if (entry.sprite) {
    *entry.sprite = std::move(sprite);
  } else {
    entry.sprite = std::make_unique<Sprite>(std::move(sprite));
  }
  return *entry.sprite;
}

// Takes a name away from its group. A sprite already drawn stays, now outside any group, and its
// bytes leave both the group's count and the total so that the two keep agreeing.
void SpriteAtlas::Detach(std::string_view name) const {
  const auto it = onDemand_.find(name);
  if (it == onDemand_.end()) return;
  Group& group = groups_[it->second];
  if (const auto held = sprites_.find(name); held != sprites_.end()) {
    group.bytes -= held->second.sprite->rgba.size();
    onDemandBytes_ -= held->second.sprite->rgba.size();
    held->second.group = -1;
  }
  onDemand_.erase(it);  // its place in the group's names is skipped from now on
}

// A group's list may still hold names that were since registered elsewhere, so ownership is asked
// of onDemand_ rather than of the list.
bool SpriteAtlas::Owns(uint32_t index, const std::string& name) const {
  const auto it = onDemand_.find(name);
  return it != onDemand_.end() && it->second == index;
}

// Detaching first keeps a later release of the former group from erasing this sprite.
const Sprite& SpriteAtlas::Add(std::string name, Sprite sprite) {
  Detach(name);
  return Store(std::move(name), std::move(sprite), -1);
}

void SpriteAtlas::AddOnDemand(std::string name, std::function<Sprite()> make) {
  std::vector<std::string> names{std::move(name)};
  AddOnDemand(std::move(names), [make = std::move(make)] {
    std::vector<Sprite> one;
    one.push_back(make());
    return one;
  });
}

void SpriteAtlas::AddOnDemand(std::vector<std::string> names,
                              std::function<std::vector<Sprite>()> make) {
  bool held = false;
  for (const std::string& name : names) {
    Detach(name);
    held = held || Holds(name);
  }
  const auto index = static_cast<uint32_t>(groups_.size());
  // Must come before the names are moved into the group on the next line.
  for (const std::string& name : names) onDemand_[name] = index;
  groups_.push_back({std::move(names), std::move(make)});
  // Already drawn, maybe held by a renderer: redrawn now, at the same addresses.
  if (held) Draw(index, {});
}

size_t SpriteAtlas::pending() const {
  size_t n = 0;
  for (uint32_t g = 0; g < groups_.size(); ++g) {
    if (groups_[g].drawn) continue;
    for (const std::string& name : groups_[g].names) n += Owns(g, name) ? 1 : 0;
  }
  return n;
}

const Sprite* SpriteAtlas::Draw(uint32_t index, std::string_view wanted) const {
  Group& group = groups_[index];
  // Results match names by position; surplus sprites are dropped, and names without one stay
  // unstored.
  std::vector<Sprite> made = group.make();
  const Sprite* found = nullptr;
  // Takes out the group's old share before recounting, so a redraw is not counted twice.
  onDemandBytes_ -= group.bytes;
  group.bytes = 0;
  for (size_t i = 0; i < group.names.size() && i < made.size(); ++i) {
    if (!Owns(index, group.names[i])) continue;
    const Sprite& stored = Store(group.names[i], std::move(made[i]), static_cast<int32_t>(index));
    group.bytes += stored.rgba.size();
    if (group.names[i] == wanted) found = &stored;
  }
  onDemandBytes_ += group.bytes;
  group.drawn = true;
  group.found = trims_;
  ++draws_;
  return found;
}

const Sprite* SpriteAtlas::Find(std::string_view name) const {
  if (const auto it = sprites_.find(name); it != sprites_.end()) {
    // Stamps the group as used in the current round, which keeps the next Trim from releasing it.
    if (it->second.group >= 0) groups_[it->second.group].found = trims_;
    return it->second.sprite.get();
  }
  const auto it = onDemand_.find(name);
  return it == onDemand_.end() ? nullptr : Draw(it->second, name);
}

// The names stay registered in onDemand_, so the next Find draws the group again. Pointers to the
// erased sprites end here.
void SpriteAtlas::Release(uint32_t index) const {
  Group& group = groups_[index];
  for (const std::string& name : group.names) {
    if (Owns(index, name)) sprites_.erase(name);
  }
  onDemandBytes_ -= group.bytes;
  group.bytes = 0;
  group.drawn = false;
}

void SpriteAtlas::Trim() const {
  if (onDemandBytes_ > budget_) {
    std::vector<uint32_t>& unused = unused_;  // kept: a frame over the budget allocates nothing
    unused.clear();
    for (uint32_t g = 0; g < groups_.size(); ++g) {
      // A stamp below trims_ means no lookup since the previous Trim. With trims_ at 7, a group
      // stamped 7 stays, and one stamped 5 goes before one stamped 6.
      if (groups_[g].drawn && groups_[g].found < trims_) unused.push_back(g);
    }
    std::stable_sort(unused.begin(), unused.end(), [this](uint32_t a, uint32_t b) {
      return groups_[a].found < groups_[b].found;
    });
    for (uint32_t g : unused) {
      // Releases no more than needed. If the groups in use alone exceed the budget, the total
      // stays above it.
      if (onDemandBytes_ <= budget_) break;
      Release(g);
    }
  }
  // Advances even when nothing was released, because this count is the clock that the stamps are
  // compared with.
  ++trims_;
}

}  // namespace quorvel
