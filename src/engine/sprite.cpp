// Sprites and the sprite atlas.
#include "engine/sprite.hpp"

#include <algorithm>

namespace quorvel {

Sprite::Sprite(int w, int h)
    : width(std::max(w, 0)), height(std::max(h, 0)), rgba(size_t(width) * height * 4, 0) {}

const Sprite& SpriteAtlas::Add(std::string name, Sprite sprite) {
  sprite.rgba.resize(size_t(std::max(sprite.width, 0)) * std::max(sprite.height, 0) * 4, 0);
  sprite.opaque = !sprite.rgba.empty();
  for (size_t i = 3; i < sprite.rgba.size() && sprite.opaque; i += 4) {
    sprite.opaque = sprite.rgba[i] == 255;
  }
  sprite.revision = nextRevision_++;
  auto& slot = sprites_[std::move(name)];
  if (slot) {
    *slot = std::move(sprite);
  } else {
    slot = std::make_unique<Sprite>(std::move(sprite));
  }
  return *slot;
}

const Sprite* SpriteAtlas::Find(std::string_view name) const {
  const auto it = sprites_.find(name);
  return it == sprites_.end() ? nullptr : it->second.get();
}

}  // namespace quorvel
