// Small value types of the 2D engine: vectors, colours, rectangles and affine transforms.
// Canvas coordinates: 720 x 1280 units, origin at the centre, x right, y up.
#pragma once

#include <cstdint>

namespace quorvel {

inline constexpr float kCanvasWidth = 720.0f;
inline constexpr float kCanvasHeight = 1280.0f;

struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;
};

struct Color {
  uint8_t r = 255;
  uint8_t g = 255;
  uint8_t b = 255;
  uint8_t a = 255;
  friend bool operator==(Color, Color) = default;
};

// Parses "#RRGGBB" or "#RRGGBBAA"; false on anything else.
bool ParseHexColor(const char* text, int length, Color& out);

struct Rect {
  float left = 0.0f;
  float bottom = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
  bool Contains(Vec2 p) const { return p.x >= left && p.x <= right && p.y >= bottom && p.y <= top; }
};

// Affine transform: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Affine {
  float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Affine operator*(const Affine& o) const;  // this after o
  Affine Inverse() const;                    // identity for a singular transform
  static Affine Trs(Vec2 translate, float degrees, Vec2 scale);
};

}  // namespace quorvel
