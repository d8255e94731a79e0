// Fuzz target: the rasterizer's vector row kernels against the scalar reference. Input: the
// canvas (size, a band of a taller picture or not, its first pixels), then drawing operations,
// each an opcode and its arguments: filled shapes in colours and gradients, images plain,
// tinted, cut, sliced and magnified twice, coverage masks 1:1 and transformed, trails and clips,
// under transforms from plain offsets to rotations and mirrors. Textures and masks are made from a
// seed, and their pixels may be premultiplied or not. Every operation runs on one canvas per kernel
// set; each vector set's pixels must equal the scalar set's after every operation.
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/raster.hpp"
#include "fuzz_target.hpp"

namespace {

using namespace quorvel;

struct Pixels {
  std::vector<uint8_t> bytes;
  int width = 0, height = 0;
};

// Pixels from a seed: premultiplied unless `raw`, with clear and opaque runs.
Pixels MakeImage(uint32_t seed, int width, int height, bool raw, bool coverage) {
  Pixels image{{}, width, height};
  const int channels = coverage ? 1 : 4;
  image.bytes.resize(size_t(width) * height * channels);
  uint32_t state = seed * 2654435761u + 1;
  auto next = [&] {
    state ^= state << 13, state ^= state >> 17, state ^= state << 5;
    return state;
  };
  for (size_t i = 0; i < image.bytes.size(); i += channels) {
    const uint32_t r = next();
    const uint32_t kind = (r >> 28) % 4;
    const uint8_t alpha = kind == 0 ? 0 : kind == 1 ? 255 : static_cast<uint8_t>(r);
    if (coverage) {
      image.bytes[i] = alpha;
      continue;
    }
    for (int c = 0; c < 3; ++c) {
      const uint8_t v = static_cast<uint8_t>(next());
      image.bytes[i + c] = raw ? v : static_cast<uint8_t>(alpha == 0 ? 0 : v % (alpha + 1));
    }
    image.bytes[i + 3] = alpha;
  }
  return image;
}

// -8 to 32 in quarter steps: shapes and offsets stay mostly on the canvas.
float Coordinate(fuzz::FuzzInput& in) {
  return static_cast<float>(static_cast<int>(in.Byte() % 80) - 16) * 0.5f +
         static_cast<float>(in.Byte() % 4) * 0.25f;
}

Color AnyColor(fuzz::FuzzInput& in) {
  return {in.Byte(), in.Byte(), in.Byte(), in.Byte()};
}

Affine AnyTransform(fuzz::FuzzInput& in) {
  const uint8_t kind = in.Byte() % 5;
  const Vec2 at{Coordinate(in) * 0.5f, Coordinate(in) * 0.5f};
  if (kind == 0) return Affine::Trs(at, 0.0f, {1.0f, 1.0f});
  if (kind == 1) return Affine::Trs({std::floor(at.x), std::floor(at.y)}, 0.0f, {1.0f, 1.0f});
  const float sx = static_cast<float>(static_cast<int>(in.Byte()) - 128) / 40.0f;
  const float sy = kind == 2 ? sx : static_cast<float>(static_cast<int>(in.Byte()) - 128) / 40.0f;
  const float degrees = kind == 4 ? static_cast<float>(in.Byte()) * (360.0f / 256.0f) : 0.0f;
  return Affine::Trs(at, degrees, {sx, sy});
}

Box AnyBox(fuzz::FuzzInput& in) {
  const float x = Coordinate(in), y = Coordinate(in);
  return {x, y, x + static_cast<float>(in.Byte() % 64) * 0.75f,
          y + static_cast<float>(in.Byte() % 64) * 0.75f};
}

Paint AnyPaint(fuzz::FuzzInput& in) {
  if (in.Bool()) return Paint(AnyColor(in));
  const Vec2 from{Coordinate(in), Coordinate(in)};
  const Vec2 to{Coordinate(in), Coordinate(in)};
  return Paint::Linear(from, AnyColor(in), to, AnyColor(in));
}

bool SamePixels(const Canvas& a, const Canvas& b) {
  return std::memcmp(a.pixels(), b.pixels(), size_t(a.width()) * a.height() * 4) == 0;
}

}  // namespace

QUORVEL_FUZZ_TARGET(raster) {
  fuzz::FuzzInput in(data, size);
  const int width = 1 + in.Byte() % 48, rows = 1 + in.Byte() % 48;
  const int firstRow = in.Bool() ? in.Byte() % 16 : 0;
  std::vector<RasterKernels> sets;
  for (RasterKernels k :
       {RasterKernels::Scalar, RasterKernels::Vector128, RasterKernels::Vector256}) {
    if (RasterKernelsAvailable(k)) sets.push_back(k);
  }
  const RasterKernels before = ActiveRasterKernels();
  // The starting pixels, the same in every canvas.
  const Pixels start = MakeImage(in.Bits<uint32_t>(), width, rows, in.Bool(), false);
  std::vector<std::vector<uint8_t>> memory(sets.size(), start.bytes);
  std::vector<Canvas> canvases;
  for (auto& m : memory) canvases.emplace_back(m.data(), width, rows, firstRow);

  for (int op = 0; op < 12 && !in.empty(); ++op) {
    const uint8_t code = in.Byte() % 9;
    // Arguments are read once and the same operation runs on every canvas.
    const Affine m = AnyTransform(in);
    const Box box = AnyBox(in);
    const Paint paint = AnyPaint(in);
    const Color tint = in.Bool() ? Color{} : AnyColor(in);
    const float fill = in.Bool() ? 1.0f : static_cast<float>(in.Byte()) / 200.0f;
    const uint32_t seed = in.Bits<uint32_t>();
    const int tw = 1 + in.Byte() % 40, th = 1 + in.Byte() % 40;
    const bool raw = in.Bool();
    const Pixels texels = MakeImage(seed, tw, th, raw, false);
    const Pixels cover = MakeImage(seed, tw, th, raw, true);
    Texture texture{texels.bytes.data(), tw, th, false};
    // Opaque only when it is: the flag lets untinted copies skip blending.
    texture.opaque = true;
    for (int i = 3; i < static_cast<int>(texels.bytes.size()); i += 4) {
      texture.opaque = texture.opaque && texels.bytes[i] == 255;
    }
    const Mask mask{cover.bytes.data(), tw, th, tw};
    const SliceBorder border{static_cast<float>(in.Byte() % 16), static_cast<float>(in.Byte() % 16),
                             static_cast<float>(in.Byte() % 16),
                             static_cast<float>(in.Byte() % 16)};
    const int mx = static_cast<int>(in.Byte()) - 40, my = static_cast<int>(in.Byte()) - 40;
    const Vec2 points[5] = {{box.x0, box.y0},
                            {box.x1, box.y0 + box.height() * 0.3f},
                            {box.x1, box.y1},
                            {box.x0 + box.width() * 0.6f, box.y1},
                            {box.x0 + box.width() * 0.2f, box.y0 + box.height() * 0.5f}};
    const IntRect clip{mx, my + firstRow, mx + tw * 2, my + firstRow + th * 2};
    for (size_t k = 0; k < sets.size(); ++k) {
      SetRasterKernels(sets[k]);
      Canvas& canvas = canvases[k];
      switch (code) {
        case 0:
          canvas.FillRect(box, paint, m);
          break;
        case 1:
          canvas.FillRoundedRect(box, box.width() * 0.2f, paint, m);
          break;
        case 2:
          canvas.FillPolygon(points, paint, m);
          break;
        case 3:
          if (seed % 3 == 0) {  // magnified exactly twice, as the half-size art is shown
            canvas.DrawImage(texture, {box.x0, box.y0, box.x0 + 2.0f * tw, box.y0 + 2.0f * th},
                             tint, Affine::Trs({m.tx, m.ty}, 0.0f, {1.0f, 1.0f}), fill);
          } else {
            canvas.DrawImage(texture, box, tint, m, fill);
          }
          break;
        case 4:
          canvas.DrawSliced(texture, border, box, tint, m, fill, 0.5f + fill);
          break;
        case 5:
          canvas.DrawMask(mask, mx, my + firstRow, paint.color);
          break;
        case 6:
          canvas.DrawMask(mask, box, paint.color, m);
          break;
        case 7:
          canvas.StrokePolyline(points, box.width() * 0.1f, 1.0f, paint.color, tint, m);
          break;
        case 8:
          canvas.SetClip(clip);
          break;
      }
    }
    SetRasterKernels(before);
    for (size_t k = 1; k < sets.size(); ++k) FUZZ_CHECK(SamePixels(canvases[0], canvases[k]));
  }
  return 0;
}
