// Sprites (RGBA8 images with a slice border) and the atlas that names them.
//
// Pixels are premultiplied like a canvas's, rows top to bottom; art draws into a sprite through
// canvas(). The atlas keeps every sprite at a stable address and stamps each one added with a new
// revision, so the renderer sees when an image under a name has changed.
#pragma once

#include <cstddef>
#include <cstdint>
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

  Sprite() = default;
  Sprite(int width, int height);  // all transparent

  // A canvas drawing into this sprite's pixels; valid while the pixel buffer is not resized.
  Canvas canvas() { return Canvas(rgba.data(), width, height); }
  Texture texture() const { return {rgba.data(), width, height, opaque}; }
};

class SpriteAtlas {
 public:
  // Adds or replaces the sprite under `name`; returns the stored sprite.
  const Sprite& Add(std::string name, Sprite sprite);
  // The sprite, or nullptr for an unknown name.
  const Sprite* Find(std::string_view name) const;
  size_t size() const { return sprites_.size(); }

 private:
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::unique_ptr<Sprite>, NameHash, std::equal_to<>> sprites_;
  uint64_t nextRevision_ = 1;
};

}  // namespace quorvel
