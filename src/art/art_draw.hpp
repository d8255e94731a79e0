// Drawing kit shared by the sprite generators: warm colour helpers, polygon builders (ellipses,
// rounded boxes, smooth closed splines, capsules), outward offsets for outlines, a hash for
// repeatable "random" detail, and `Pen`, which draws outlined, gradient-shaded parts in one call.
//
// Every generator draws in pixel space of its sprite (y down). A Pen carries a local-to-pixel
// transform, so a character's parts are drawn in body space and posed per frame by changing it.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/math.hpp"
#include "engine/raster.hpp"
#include "engine/sprite.hpp"

namespace quorvel::art {

using Poly = std::vector<Vec2>;

inline constexpr float kPi = 3.14159265f;
inline constexpr float kOutline = 3.5f;  // outline width in pixels

// ---------------------------------------------------------------------------------------------
// Colours (straight alpha)

constexpr Color Rgb(uint32_t hex, uint8_t alpha = 255) {
  return {static_cast<uint8_t>(hex >> 16), static_cast<uint8_t>(hex >> 8),
          static_cast<uint8_t>(hex), alpha};
}
Color Mix(Color a, Color b, float t);  // t = 0 gives a, 1 gives b (alpha too)
// Lighter towards a warm cream (t > 0) or darker towards a deep warm brown (t < 0), |t| <= 1.
Color Shade(Color c, float t);
// The outline of a fill: a darker, slightly warmer shade of it.
Color EdgeOf(Color fill);
Color WithAlpha(Color c, float alpha);  // alpha 0..1 replaces the colour's own
// As an outline colour: the fill's own EdgeOf.
inline constexpr Color kAutoEdge{0, 0, 0, 0};

// ---------------------------------------------------------------------------------------------
// Repeatable noise

// A float in [0, 1) from a seed and an index; the same on every platform.
float Hash01(uint32_t seed, uint32_t index);
// A float in [lo, hi) from a seed and an index.
inline float HashRange(uint32_t seed, uint32_t index, float lo, float hi) {
  return lo + (hi - lo) * Hash01(seed, index);
}

// ---------------------------------------------------------------------------------------------
// Geometry

Vec2 operator+(Vec2 a, Vec2 b);
Vec2 operator-(Vec2 a, Vec2 b);
Vec2 operator*(Vec2 a, float k);
Vec2 Lerp(Vec2 a, Vec2 b, float t);
Vec2 Polar(float radians, float radius);  // y down: angle 0 points right, pi/2 points down

// Transforms in pixel space (y down): positive angles turn clockwise on screen.
Affine Translate(Vec2 by);
Affine RotateAbout(Vec2 pivot, float radians);
Affine ScaleAbout(Vec2 pivot, Vec2 scale);
Affine MirrorX(float axisX);  // left-right mirror about a vertical line

Poly EllipsePoly(Vec2 center, Vec2 radii, int segments = 0);  // 0: chosen by size
Poly RoundBoxPoly(const Box& box, float radius);
// A smooth closed curve through the points (centripetal-free Catmull-Rom, `steps` per span).
Poly SplinePoly(std::span<const Vec2> points, int steps = 6);
// A stroke from a to b with round ends, `width` thick.
Poly CapsulePoly(Vec2 a, Vec2 b, float width);
// A ring sector between radii r0 < r1 from angle a0 to a1 (radians).
Poly ArcBandPoly(Vec2 center, float r0, float r1, float a0, float a1, int segments = 0);
// A regular star with `points` tips.
Poly StarPoly(Vec2 center, float outer, float inner, int points, float rotation = -kPi / 2);

// The polygon pushed outward by `distance` (inward when negative), either winding; corners are
// mitred up to three times the distance.
Poly Offset(std::span<const Vec2> poly, float distance);
Box Bounds(std::span<const Vec2> poly);

// ---------------------------------------------------------------------------------------------
// Pen

class Pen {
 public:
  explicit Pen(Canvas& canvas) : canvas_(&canvas) {}

  Canvas& canvas() const { return *canvas_; }
  // A pen drawing through `local` first, then this pen's transform.
  Pen With(const Affine& local) const;

  Affine m;                            // local to pixels
  Color flashColor{255, 70, 56, 255};  // colour every paint is pulled towards
  float flash = 0.0f;                  // 0..1: how far (a hit flash)
  float outline = kOutline;            // outline width in local units
  float fade = 1.0f;                   // opacity factor for every paint

  Color Ink(Color c) const;  // the colour after flash and fade

  void Fill(std::span<const Vec2> poly, Color color) const;
  void Fill(std::span<const Vec2> poly, const Paint& paint) const;
  // A vertical gradient over the polygon's bounds: lighter on top, darker below.
  void Shaded(std::span<const Vec2> poly, Color base, float light = 0.22f,
              float dark = 0.22f) const;
  // An outline in `edge` (EdgeOf(base) when its alpha is 0) around a shaded fill.
  void Body(std::span<const Vec2> poly, Color base, Color edge = kAutoEdge, float light = 0.22f,
            float dark = 0.22f) const;
  void FlatBody(std::span<const Vec2> poly, Color base, Color edge = kAutoEdge) const;
  // Only the outline band (the offset shape), to put under several fills.
  void EdgeOnly(std::span<const Vec2> poly, Color edge) const;
  // A soft white sheen fading downward over an ellipse.
  void Gloss(Vec2 center, Vec2 radii, float alpha = 0.45f) const;
  void Line(Vec2 a, Vec2 b, float width, Color color) const;
  void OutlinedLine(Vec2 a, Vec2 b, float width, Color color) const;
  // A cartoon eye: white, pupil looking along `look` (unit-ish), glint. `open` 0..1.
  void Eye(Vec2 center, float radius, Vec2 look, float open = 1.0f,
           Color iris = {60, 36, 24, 255}) const;

 private:
  Canvas* canvas_;
};

// ---------------------------------------------------------------------------------------------
// Parts: pieces drawn once and stamped into many frames (a stamp costs a textured quad, far less
// than drawing the piece's outlines again).

struct Part {
  Sprite sprite;
  Box box;  // where the part's pixels lie in the coordinates it was drawn in
};

// Draws a part: `draw` gets a pen whose coordinates are those of `box` (whole pixels).
template <class DrawFn>
Part MakePart(const Box& box, DrawFn draw) {
  Part part{Sprite(static_cast<int>(box.width()), static_cast<int>(box.height())), box};
  Canvas canvas = part.sprite.canvas();
  Pen pen(canvas);
  pen.m = Affine{1, 0, 0, 1, -box.x0, -box.y0};
  draw(static_cast<const Pen&>(pen));
  return part;
}

// Draws the part as it was drawn, through `m` (drawing coordinates to target pixels).
void Stamp(Canvas& target, const Part& part, const Affine& m = {});
// Pulls every pixel's colour towards `color` by `amount` (0..1), keeping its alpha: a hit flash.
void FlashPixels(Sprite& sprite, Color color, float amount);
// The sprite at half its width and height (rounded up), each pixel the mean of the 2 x 2 block
// it covers (premultiplied, so edges stay clean); the slice border halves too. Soft, large
// images are drawn at full size and kept like this: shown at full size again with bilinear
// filtering, they look the same at a quarter of the memory.
Sprite Halved(const Sprite& sprite);
// Halves `rows` packed rows of `width` pixels into (rows + 1) / 2 rows of (width + 1) / 2 pixels
// at `dst`, as Halved does (an odd last row or column is paired with itself).
void HalveRows(const uint8_t* src, int width, int rows, uint8_t* dst);
// Trimmed(Halved(draft)), with the full-size draft let go before the trimmed copy is made.
Sprite TrimmedHalf(Sprite draft);
// TrimmedHalf of a width x height drawing, made band by band so that only one band of
// `bandRows` rows (even) is ever held at full size: `draw` is called once per band with a
// canvas over just that band's rows (in the drawing's coordinates; see Canvas) and draws the
// whole picture, of which the canvas keeps its rows. Each band is halved as soon as it is
// drawn and only the rows Trimmed keeps are stored, so no untrimmed copy is made either. The
// pixels are those of drawing the whole picture at once.
Sprite TrimmedHalfInBands(int width, int height, int bandRows,
                          const std::function<void(Canvas&)>& draw);

}  // namespace quorvel::art
