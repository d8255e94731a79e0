// Sprites (RGBA8 images with a slice border) and the atlas that names them.
//
// Pixels are premultiplied like a canvas's, rows top to bottom; art draws into a sprite through
// canvas(). A trimmed sprite keeps only the window of its frame that holds visible pixels (see
// Trimmed); it is drawn over its node as the whole frame would be. The atlas keeps every sprite
// at a stable address and stamps each one added with a new revision, so the renderer sees when
// an image under a name has changed. Sprites can also be named on demand: drawn when first found.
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
  // Adds or replaces the sprite under `name`; returns the stored sprite.
  const Sprite& Add(std::string name, Sprite sprite);
  // Names a sprite that is drawn only when it is first found (large images that few screens
  // show). A sprite of that name already stored is redrawn at once instead, in place. `make`
  // must not use the atlas.
  void AddOnDemand(std::string name, std::function<Sprite()> make);
  // The sprite, or nullptr for an unknown name. An on-demand sprite is drawn here, on the
  // calling thread, the first time; the atlas is therefore not safe to search from two threads.
  const Sprite* Find(std::string_view name) const;
  // Named sprites, drawn or still on demand.
  size_t size() const { return sprites_.size() + pending_.size(); }
  // Whether `name` is stored (drawn), as opposed to unknown or still on demand.
  bool Holds(std::string_view name) const { return sprites_.find(name) != sprites_.end(); }

 private:
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  template <class T>
  using NameMap = std::unordered_map<std::string, T, NameHash, std::equal_to<>>;
  // Mutable: finding an on-demand sprite draws and stores it, which callers see as a lookup.
  mutable NameMap<std::unique_ptr<Sprite>> sprites_;
  mutable NameMap<std::function<Sprite()>> pending_;
  mutable uint64_t nextRevision_ = 1;
  Sprite& Store(std::string name, Sprite sprite) const;
};

}  // namespace quorvel
