// Colour parsing and affine transform operations of the 2D engine.
#include "engine/math.hpp"

#include <cmath>

namespace quorvel {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Cosine and sine of an angle in degrees; exact at multiples of 90 so that quarter turns keep
// axis-aligned rectangles pixel-exact.
void CosSin(float degrees, float& cosOut, float& sinOut) {
  double turn = std::fmod(static_cast<double>(degrees), 360.0);
  if (turn < 0.0) turn += 360.0;
  if (turn == 0.0) {
    cosOut = 1.0f, sinOut = 0.0f;
  } else if (turn == 90.0) {
    cosOut = 0.0f, sinOut = 1.0f;
  } else if (turn == 180.0) {
    cosOut = -1.0f, sinOut = 0.0f;
  } else if (turn == 270.0) {
    cosOut = 0.0f, sinOut = -1.0f;
  } else {
    const double radians = turn * (3.14159265358979323846 / 180.0);
    cosOut = static_cast<float>(std::cos(radians));
    sinOut = static_cast<float>(std::sin(radians));
  }
}

}  // namespace

bool ParseHexColor(const char* text, int length, Color& out) {
  if (text == nullptr || (length != 7 && length != 9) || text[0] != '#') return false;
  uint8_t channels[4] = {0, 0, 0, 255};
  for (int i = 0; i < (length - 1) / 2; ++i) {
    const int high = HexDigit(text[1 + 2 * i]);
    const int low = HexDigit(text[2 + 2 * i]);
    if (high < 0 || low < 0) return false;
    channels[i] = static_cast<uint8_t>(high * 16 + low);
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

Affine Affine::operator*(const Affine& o) const {
  return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
          b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Affine Affine::Inverse() const {
  const float det = a * d - b * c;
  if (det == 0.0f || !std::isfinite(det)) return {};
  const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Affine Affine::Trs(Vec2 translate, float degrees, Vec2 scale) {
  float cosA = 1.0f, sinA = 0.0f;
  CosSin(degrees, cosA, sinA);
  return {cosA * scale.x, sinA * scale.x, -sinA * scale.y,
          cosA * scale.y, translate.x,    translate.y};
}

}  // namespace quorvel
