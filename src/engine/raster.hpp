// Software rasterizer: an RGBA8 canvas with anti-aliased filled shapes, strokes for trails,
// textured and sliced quads, coverage masks (glyphs) and a clip rectangle.
//
// Pixels: 4 bytes R, G, B, A in memory order, PREMULTIPLIED alpha (every colour channel <= alpha).
// Colours passed in (`Color`) are straight and are premultiplied on the way in; blending is
// source-over. Coordinates are y down everywhere: pixel (x, y) covers [x, x+1) x [y, y+1), and
// every shape is given in a local space that an `Affine` maps to pixels (identity: pixel space).
// A texture's first row maps to the box's smaller y.
//
// Coverage is analytic: each edge adds its exact signed area to sparse cells, and a sweep per
// row turns them into spans (non-zero winding), so concave and multi-contour shapes work and a
// shape's interior costs one span per row. Axis-aligned boxes take a shorter path. No virtual
// calls per pixel; scratch buffers live in the canvas, so drawing does not allocate once warm.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math.hpp"
#include "engine/node.hpp"

namespace quorvel {

struct TexelMap;  // raster.cpp: local coordinate -> texel coordinate, plain or sliced

// The loops that blend rows of pixels come in sets; every set draws the same bytes. Scalar is
// the reference; Vector128 is SSE2 on x86-64 and WebAssembly SIMD128 in the browser build;
// Vector256 is AVX2, on processors that have it. The widest available is used unless a test or
// benchmark sets another (process-wide; set it while nothing draws).
enum class RasterKernels : uint8_t { Scalar, Vector128, Vector256 };
bool RasterKernelsAvailable(RasterKernels kernels);
bool SetRasterKernels(RasterKernels kernels);  // false, and nothing changes, if not available
RasterKernels ActiveRasterKernels();

// An axis-aligned box in some local space (x0 <= x1, y0 <= y1).
struct Box {
  float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
  float width() const { return x1 - x0; }
  float height() const { return y1 - y0; }
};

// A pixel rectangle, half-open: [x0, x1) x [y0, y1).
struct IntRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int width() const { return x1 - x0; }
  int height() const { return y1 - y0; }
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  int64_t area() const { return empty() ? 0 : int64_t{x1 - x0} * (y1 - y0); }
  IntRect Intersect(const IntRect& o) const;
  IntRect Union(const IntRect& o) const;  // an empty side is ignored
  friend bool operator==(const IntRect&, const IntRect&) = default;
};

// Read-only premultiplied RGBA8 pixels, rows packed (stride = width * 4).
struct Texture {
  const uint8_t* rgba = nullptr;
  int width = 0;
  int height = 0;
  bool opaque = false;  // every alpha is 255: lets untinted copies skip blending
};

// Read-only 8-bit coverage (a glyph bitmap).
struct Mask {
  const uint8_t* alpha = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;
};

// What fills a shape: a solid colour or a linear gradient between two local points.
struct Paint {
  enum class Kind : uint8_t { Solid, Linear };
  Kind kind = Kind::Solid;
  Color color;    // solid colour, or the gradient's colour at `from`
  Color colorTo;  // the gradient's colour at `to`
  Vec2 from, to;  // local space; beyond the ends the end colours hold
  Paint(Color c = {}) : color(c), colorTo(c) {}  // NOLINT: a colour is a paint
  static Paint Linear(Vec2 from, Color fromColor, Vec2 to, Color toColor);
};

// Contours of straight segments, each closed implicitly. Curves are flattened as they are added;
// `tolerance` is the largest distance (in the path's units) of a chord from its curve.
class Path {
 public:
  void Clear();
  void MoveTo(Vec2 p);
  void LineTo(Vec2 p);
  void AddPolygon(std::span<const Vec2> points);
  void AddBox(const Box& box);
  void AddRoundedBox(const Box& box, float radius, float tolerance = 0.2f);
  void AddEllipse(Vec2 center, Vec2 radii, float tolerance = 0.2f);
  // Turns the last contour's winding around: added inside another contour, it cuts a hole.
  void ReverseLastContour();
  // Cuts every contour at x <= maxX (exact for convex contours; concave ones stay fillable).
  void ClipRight(float maxX);

  std::span<const Vec2> points() const { return points_; }
  // Index of each contour's first point; a contour ends where the next begins.
  std::span<const uint32_t> contours() const { return starts_; }
  bool empty() const { return points_.empty(); }

 private:
  std::vector<Vec2> points_;
  std::vector<uint32_t> starts_;
  std::vector<Vec2> scratch_;  // for ClipRight
  std::vector<uint32_t> scratchStarts_;
};

class Canvas {
 public:
  Canvas() = default;
  Canvas(int width, int height);                 // owns its pixels, all transparent
  Canvas(uint8_t* rgba, int width, int height);  // draws into memory it does not own
  // Draws into memory holding only rows firstRow .. firstRow + rows - 1 of a taller picture: a
  // band of it, in the picture's coordinates. Coverage does not depend on the clip, so every
  // pixel of the band comes out as it does in a canvas over the whole picture.
  Canvas(uint8_t* rgba, int width, int rows, int firstRow);
  Canvas(Canvas&&) noexcept = default;
  Canvas& operator=(Canvas&&) noexcept = default;
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // Owned canvases only: new size, all transparent, clip reset.
  void Resize(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }      // rows held
  int firstRow() const { return firstRow_; }  // the picture's row that the memory starts with
  uint8_t* pixels() { return external_ ? external_ : owned_.data(); }
  const uint8_t* pixels() const { return external_ ? external_ : owned_.data(); }
  Texture texture() const { return {pixels(), width_, height_, false}; }  // the rows held
  // The stored (premultiplied) value of a pixel; transparent black outside the canvas.
  Color Pixel(int x, int y) const;

  // Every drawing operation stays inside the clip (always within the canvas).
  void SetClip(const IntRect& clip);
  void ResetClip() { clip_ = {0, firstRow_, width_, firstRow_ + height_}; }
  const IntRect& clip() const { return clip_; }
  // The first pixel of row y, one of the rows held.
  uint32_t* Row(int y) {
    return reinterpret_cast<uint32_t*>(pixels()) + (int64_t{y} - firstRow_) * width_;
  }

  // Pixels written since the last reset (a pixel written twice counts twice).
  uint64_t pixelsTouched() const { return pixelsTouched_; }
  void ResetPixelsTouched() { pixelsTouched_ = 0; }

  // Replaces the clip's pixels with a colour (no blending).
  void Clear(Color color);
  // Replaces the clip's pixels with those at the same places in `source`, as far as it reaches.
  void CopyFrom(const Canvas& source);

  void FillRect(const Box& box, const Paint& paint, const Affine& m = {});
  void FillRoundedRect(const Box& box, float radius, const Paint& paint, const Affine& m = {});
  void FillEllipse(Vec2 center, Vec2 radii, const Paint& paint, const Affine& m = {});
  void FillCircle(Vec2 center, float radius, const Paint& paint, const Affine& m = {}) {
    FillEllipse(center, {radius, radius}, paint, m);
  }
  // Any simple, concave or self-intersecting polygon (non-zero winding).
  void FillPolygon(std::span<const Vec2> points, const Paint& paint, const Affine& m = {});
  void FillPath(const Path& path, const Paint& paint, const Affine& m = {});

  // A strip along the points whose width goes from startWidth at the first point to endWidth at
  // the last and whose colour fades from startColor to endColor along its length (for trails).
  void StrokePolyline(std::span<const Vec2> points, float startWidth, float endWidth,
                      Color startColor, Color endColor, const Affine& m = {});

  // The whole texture stretched over `box` (bilinear), multiplied by `tint`. `fill` draws only
  // the left fraction of the box (the image is cut, not squeezed).
  void DrawImage(const Texture& texture, const Box& box, Color tint = {}, const Affine& m = {},
                 float fill = 1.0f);
  // Sliced: the border (texture pixels; its top is the texture's first rows) keeps its size
  // times `borderScale` and the middle stretches. A zero border on an axis stretches that axis
  // evenly, so a border only at top and bottom stretches an image along its length alone (an
  // axe's handle) while the top region (its blade) keeps its shape. Borders that do not fit
  // shrink in proportion.
  void DrawSliced(const Texture& texture, const SliceBorder& border, const Box& box,
                  Color tint = {}, const Affine& m = {}, float fill = 1.0f,
                  float borderScale = 1.0f);

  // A coverage mask in `color` with its top-left pixel at (x, y), unscaled.
  void DrawMask(const Mask& mask, int x, int y, Color color);
  // A coverage mask stretched over `box` under a transform (bilinear).
  void DrawMask(const Mask& mask, const Box& box, Color color, const Affine& m);

 private:
  struct Cell {
    int32_t x;
    int32_t row;  // relative to the first row of the shape
    float value;
  };

  // Transforms the points to pixels and sweeps them into spans for `paint` (see raster.cpp).
  template <class SpanPaint>
  void RasterPath(std::span<const Vec2> points, std::span<const uint32_t> contours, const Affine& m,
                  SpanPaint& paint);
  template <class SpanPaint>
  void RasterBox(const Box& pixelBox, SpanPaint& paint);
  template <class SpanPaint>
  void Cover(const Box& box, const Affine& m, float fill, SpanPaint& paint);
  void FillWithPaint(std::span<const Vec2> points, std::span<const uint32_t> contours,
                     const Paint& paint, const Affine& m);
  void DrawTextured(const Texture& texture, const TexelMap& mapX, const TexelMap& mapY,
                    const Box& box, Color tint, const Affine& m, float fill);
  void AddCell(int x, int row, float value);
  void AddEdge(Vec2 p, Vec2 q);

  int width_ = 0;
  int height_ = 0;
  int firstRow_ = 0;
  std::vector<uint8_t> owned_;
  uint8_t* external_ = nullptr;
  IntRect clip_;
  uint64_t pixelsTouched_ = 0;

  // Scratch for the sweep, reused by every shape.
  std::vector<Cell> cells_;
  std::vector<Cell> sorted_;
  std::vector<uint32_t> rowStarts_;
  std::vector<Vec2> transformed_;
  std::vector<float> strokeAlong_;
  std::vector<Vec2> strokeOffsets_;
  std::vector<Vec2> strokePoints_;
  Path path_;
  int sweepY0_ = 0;
  int sweepY1_ = 0;
};

}  // namespace quorvel
