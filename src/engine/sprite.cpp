// Sprites, trimming them to their visible pixels, and the sprite atlas.
#include "engine/sprite.hpp"

#include <algorithm>

namespace quorvel {

Sprite::Sprite(int w, int h)
    : width(std::max(w, 0)), height(std::max(h, 0)), rgba(size_t(width) * height * 4, 0) {}

Box Sprite::PixelBox(const Box& frame) const {
  const float sx = frame.width() / static_cast<float>(std::max(FrameWidth(), 1));
  const float sy = frame.height() / static_cast<float>(std::max(FrameHeight(), 1));
  return {frame.x0 + sx * static_cast<float>(offsetX), frame.y0 + sy * static_cast<float>(offsetY),
          frame.x0 + sx * static_cast<float>(offsetX + width),
          frame.y0 + sy * static_cast<float>(offsetY + height)};
}

uint8_t Sprite::FrameAlpha(int x, int y) const {
  x -= offsetX;
  y -= offsetY;
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  return rgba[(static_cast<size_t>(y) * width + x) * 4 + 3];
}

Sprite Trimmed(const Sprite& sprite) {
  if (sprite.width <= 0 || sprite.height <= 0) return sprite;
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
    x0 = std::max(x0 - 1, 0), y0 = std::max(y0 - 1, 0);
    x1 = std::min(x1 + 1, sprite.width - 1), y1 = std::min(y1 + 1, sprite.height - 1);
  }
  Sprite out(x1 - x0 + 1, y1 - y0 + 1);
  for (int y = y0; y <= y1; ++y) {
    std::copy_n(&sprite.rgba[(static_cast<size_t>(y) * sprite.width + x0) * 4], out.width * 4,
                &out.rgba[static_cast<size_t>(y - y0) * out.width * 4]);
  }
  out.border = sprite.border;
  out.offsetX = sprite.offsetX + x0;
  out.offsetY = sprite.offsetY + y0;
  out.frameWidth = sprite.FrameWidth();
  out.frameHeight = sprite.FrameHeight();
  return out;
}

Sprite& SpriteAtlas::Store(std::string name, Sprite sprite) const {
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

const Sprite& SpriteAtlas::Add(std::string name, Sprite sprite) {
  if (const auto it = pending_.find(name); it != pending_.end()) pending_.erase(it);
  return Store(std::move(name), std::move(sprite));
}

void SpriteAtlas::AddOnDemand(std::string name, std::function<Sprite()> make) {
  if (Holds(name)) {
    // Already drawn, maybe held by a renderer: redrawn now, at the same address.
    Store(std::move(name), make());
    return;
  }
  pending_[std::move(name)] = std::move(make);
}

const Sprite* SpriteAtlas::Find(std::string_view name) const {
  if (const auto it = sprites_.find(name); it != sprites_.end()) return it->second.get();
  const auto it = pending_.find(name);
  if (it == pending_.end()) return nullptr;
  std::function<Sprite()> make = std::move(it->second);
  std::string key = it->first;
  pending_.erase(it);
  return &Store(std::move(key), make());
}

}  // namespace quorvel
