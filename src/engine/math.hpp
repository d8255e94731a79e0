// Small value types of the 2D engine: vectors, colours, rectangles and affine transforms, and the
// engine's own transcendental functions.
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

// A label's colours: its glyphs, and the outline drawn around them (alpha 0: none).
struct LabelColours {
  Color color;
  Color outline{0, 0, 0, 0};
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
  Affine Inverse() const;                   // identity for a singular transform
  static Affine Trs(Vec2 translate, float degrees, Vec2 scale);
};

// Transcendental functions that give the same bits on every host. The C library's versions differ
// in the last bit between glibc, the browser build's C library and JavaScript, and one bit changes
// an anti-aliased pixel or a sound sample; these are built from + - * /, sqrt, round, fmod, frexp
// and ldexp only, which IEEE arithmetic makes exact on every compiler.
//
// Maximum error against glibc, measured over sweeps of several million arguments (tests check these
// bounds; 1 ulp = one unit in the last place of the exact result):
//   Sin, Cos, SinCos  2 ulp for |x| <= 3e6, where the reduction by pi/2 is exact; beyond, the
//                     error grows with |x| but the bits stay portable
//   Atan2, Acos       3 ulp
//   Exp, Log          1 ulp
//   Pow               relative (2 + |y log x|) * 2^-51: the rounding of y * Log(x) is magnified
//   float overloads   1 ulp of float; they compute in double and round once
//   Hypot             1 ulp of float: the double sum of the squares is exact to 2^-53
double Sin(double x);
double Cos(double x);
void SinCos(double x, double& sinOut, double& cosOut);
double Atan2(double y, double x);
double Acos(double x);
double Exp(double x);
double Log(double x);
double Pow(double x, double y);

inline float Sin(float x) {
  return static_cast<float>(Sin(static_cast<double>(x)));
}
inline float Cos(float x) {
  return static_cast<float>(Cos(static_cast<double>(x)));
}
inline float Atan2(float y, float x) {
  return static_cast<float>(Atan2(static_cast<double>(y), static_cast<double>(x)));
}
inline float Acos(float x) {
  return static_cast<float>(Acos(static_cast<double>(x)));
}
float Hypot(float x, float y);

}  // namespace quorvel
