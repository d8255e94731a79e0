// Sprites (RGBA8 images with a slice border) and the atlas that names them.
//
// Pixels are premultiplied like a canvas's, rows top to bottom; art draws into a sprite through
// canvas(). A trimmed sprite keeps only the window of its frame that holds visible pixels (see
// Trimmed); it is drawn over its node as the whole frame would be. The atlas keeps every sprite
// at a stable address and stamps each one added with a new revision, so the renderer sees when
// an image under a name has changed. Sprites can also be named on demand: drawn when first found,
// and let go again, within a budget, when nothing has shown them for a while.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/node.hpp"
#include "engine/raster.hpp"

namespace quorvel {

struct Sprite {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes, premultiplied
  SliceBorder border;         // in pixels; see Canvas::DrawSliced
  bool opaque = false;        // every alpha is 255 (set by SpriteAtlas::Add)
  uint64_t revision = 0;      // set by SpriteAtlas::Add
  // Trimmed: the pixels lie at (offsetX, offsetY) in a frame of frameWidth x frameHeight, the
  // rest of which is transparent. 0 x 0: the pixels are the whole frame.
  int offsetX = 0, offsetY = 0;
  int frameWidth = 0, frameHeight = 0;

  Sprite() = default;
  Sprite(int width, int height);  // all transparent

  // A canvas drawing into this sprite's pixels; valid while the pixel buffer is not resized.
  Canvas canvas() { return Canvas(rgba.data(), width, height); }
  Texture texture() const { return {rgba.data(), width, height, opaque}; }
  int FrameWidth() const { return frameWidth > 0 ? frameWidth : width; }
  int FrameHeight() const { return frameHeight > 0 ? frameHeight : height; }
  // Where the pixels go when the whole frame is drawn over `frame` (y down, like a canvas box).
  Box PixelBox(const Box& frame) const;
  // The alpha at a frame pixel (0 outside the pixels kept).
  uint8_t FrameAlpha(int x, int y) const;
};

// The sprite cut down to the bounding box of its visible pixels plus a transparent pixel around
// it (so that bilinear sampling at the cut blends into nothing, as over the full frame); at
// least one pixel stays. Meant for frames drawn whole, not for sliced images.
Sprite Trimmed(const Sprite& sprite);

class SpriteAtlas {
 public:
  // Bytes of pixels that sprites named on demand may hold once drawn (see Trim).
  static constexpr size_t kDefaultOnDemandBudget = size_t{4} << 20;

  // Adds or replaces the sprite under `name`; returns the stored sprite.
  const Sprite& Add(std::string name, Sprite sprite);
  // Names a sprite that is drawn only when it is first found (large images that few screens
  // show). A sprite of that name already stored is redrawn at once instead, in place. `make`
  // must not use the atlas, and must make the same pixels each time: a sprite let go by Trim is
  // drawn again by it.
  void AddOnDemand(std::string name, std::function<Sprite()> make);
  // Names sprites drawn together, one per name in order, when any of them is first found (the
  // frames of one enemy look, the layers of one scenery set): what they are made from is made
  // once and let go with them.
  void AddOnDemand(std::vector<std::string> names, std::function<std::vector<Sprite>()> make);
  // The sprite, or nullptr for an unknown name. An on-demand sprite is drawn here, on the
  // calling thread, the first time; the atlas is therefore not safe to search from two threads.
  const Sprite* Find(std::string_view name) const;
  // Named sprites, drawn or still on demand.
  size_t size() const { return sprites_.size() + pending(); }
  // Whether `name` is stored (drawn), as opposed to unknown or still on demand.
  bool Holds(std::string_view name) const { return sprites_.find(name) != sprites_.end(); }

  // Lets go of drawn on-demand sprites not found since the previous Trim, those found longest
  // ago first, while all drawn on-demand sprites hold more than the budget; they are drawn
  // again when next found (a new address and revision). The renderer trims after each frame's
  // draw list is built, so what a frame shows stays. Sprites added plainly are never let go.
  void Trim() const;
  void SetOnDemandBudget(size_t bytes) { budget_ = bytes; }
  size_t onDemandBytes() const { return onDemandBytes_; }
  uint64_t onDemandDraws() const { return draws_; }  // groups drawn, again or for the first time

 private:
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  template <class T>
  using NameMap = std::unordered_map<std::string, T, NameHash, std::equal_to<>>;
  struct Entry {
    std::unique_ptr<Sprite> sprite;
    int32_t group = -1;  // the on-demand group it belongs to, or -1
  };
  struct Group {
    std::vector<std::string> names;
    std::function<std::vector<Sprite>()> make;
    bool drawn = false;
    size_t bytes = 0;
    uint64_t found = 0;  // the trim count when last found
  };
  size_t pending() const;
  // Takes a name out of its on-demand group, if it has one (its sprite, if drawn, stays).
  void Detach(std::string_view name) const;
  Sprite& Store(std::string name, Sprite sprite, int32_t group) const;
  const Sprite* Draw(uint32_t group, std::string_view wanted) const;
  void Release(uint32_t group) const;
  bool Owns(uint32_t group, const std::string& name) const;  // the name is still in it
  // Mutable: finding an on-demand sprite draws and stores it, and trimming lets it go, which
  // callers see as lookups.
  mutable NameMap<Entry> sprites_;
  mutable NameMap<uint32_t> onDemand_;  // every on-demand name -> its group
  mutable std::vector<Group> groups_;
  mutable uint64_t nextRevision_ = 1;
  mutable uint64_t trims_ = 0;
  mutable size_t onDemandBytes_ = 0;
  mutable uint64_t draws_ = 0;
  mutable std::vector<uint32_t> unused_;  // Trim's scratch
  size_t budget_ = kDefaultOnDemandBudget;
};

}  // namespace quorvel
