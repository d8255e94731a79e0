// The vector row kernels against the scalar reference: each kernel on every length around the
// register widths, over pixels premultiplied or not, and whole pictures (every view of the game,
// in the design canvas and in a window's smaller letterboxed one, and every sprite of the art)
// drawn with each set byte for byte as with the scalar set.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "art/art.hpp"
#include "engine/raster_kernels.hpp"
#include "engine/renderer.hpp"
#include "ui/view_walk.hpp"

namespace quorvel::testing {
namespace {

std::vector<RasterKernels> VectorSets() {
  std::vector<RasterKernels> sets;
  for (RasterKernels k : {RasterKernels::Vector128, RasterKernels::Vector256}) {
    if (RasterKernelsAvailable(k)) sets.push_back(k);
  }
  return sets;
}

const char* Name(RasterKernels k) {
  return k == RasterKernels::Scalar ? "scalar" : k == RasterKernels::Vector128 ? "128" : "256";
}

// Sets the kernels for a scope and puts the widest back.
class KernelsFor {
 public:
  explicit KernelsFor(RasterKernels k) : before_(ActiveRasterKernels()) { SetRasterKernels(k); }
  ~KernelsFor() { SetRasterKernels(before_); }

 private:
  RasterKernels before_;
};

TEST(RasterKernels, TheWidestSetIsInUseAndTheScalarOneAlwaysThere) {
  EXPECT_TRUE(RasterKernelsAvailable(RasterKernels::Scalar));
#if defined(__x86_64__)
  EXPECT_TRUE(RasterKernelsAvailable(RasterKernels::Vector128));
  EXPECT_EQ(RasterKernelsAvailable(RasterKernels::Vector256), __builtin_cpu_supports("avx2") != 0);
#endif
  const std::vector<RasterKernels> sets = VectorSets();
  EXPECT_EQ(ActiveRasterKernels(), sets.empty() ? RasterKernels::Scalar : sets.back());
  {
    KernelsFor scalar(RasterKernels::Scalar);
    EXPECT_EQ(ActiveRasterKernels(), RasterKernels::Scalar);
    EXPECT_EQ(&ActiveRowKernels(), &kernels::kScalar);
  }
  EXPECT_EQ(ActiveRasterKernels(), sets.empty() ? RasterKernels::Scalar : sets.back());
}

// Pixels of every kind: clear, opaque, translucent premultiplied, and channels above alpha
// (which the scalar form carries into the next byte, and so must the vector forms).
std::vector<uint32_t> Pixels(std::mt19937& rng, int n) {
  std::vector<uint32_t> out(n);
  for (uint32_t& p : out) {
    const uint32_t a = rng() % 256;
    const uint32_t kind = rng() % 5;
    auto channel = [&] { return a == 0 ? 0u : rng() % (a + 1); };
    if (kind == 0) {
      p = 0;
    } else if (kind == 1) {
      p = (rng() & 0x00FFFFFFu) | 0xFF000000u;
    } else if (kind == 4) {
      p = rng();
    } else {
      p = channel() | channel() << 8 | channel() << 16 | a << 24;
    }
  }
  // Runs of one kind too, so the all-clear and all-opaque shortcuts of a register are taken.
  for (int i = 0; i + 8 <= n; i += 24) {
    for (int k = 0; k < 8; ++k) out[i + k] = i % 48 == 0 ? 0u : (out[i + k] | 0xFF000000u);
  }
  return out;
}

TEST(RasterKernels, EveryKernelMatchesTheScalarOneOnEveryLength) {
  std::mt19937 rng(7);
  const RowKernels& ref = kernels::kScalar;
  for (RasterKernels set : VectorSets()) {
    const RowKernels& vec = *RowKernelsOf(set);
    for (int n = 0; n <= 70; ++n) {
      for (int round = 0; round < 40; ++round) {
        const std::vector<uint32_t> dst = Pixels(rng, n + 1);
        const std::vector<uint32_t> src = Pixels(rng, n + 1);
        std::vector<uint8_t> cover(n + 1);
        for (uint8_t& c : cover) c = rng() % 4 == 0 ? (rng() % 2) * 255 : rng() % 256;
        if (round % 3 == 0) std::fill(cover.begin(), cover.end(), round % 2 ? 255 : 0);
        const uint32_t color = src[0], tint = Pixels(rng, 1)[0];
        const uint32_t scale = round % 4 == 0 ? 255 : rng() % 256;
        const bool tinted = round % 2 == 1;
        // The pixel past the end stays as it was.
        auto check = [&](const char* kernel, auto&& run) {
          std::vector<uint32_t> a = dst, b = dst;
          run(ref, a.data());
          run(vec, b.data());
          ASSERT_EQ(a, b) << kernel << " on " << n << " pixels, set " << Name(set);
          ASSERT_EQ(b[n], dst[n]) << kernel << " wrote past the end";
        };
        check("fill", [&](const RowKernels& k, uint32_t* d) { k.fill(d, n, color); });
        check("over", [&](const RowKernels& k, uint32_t* d) { k.over(d, src.data(), n); });
        check("overTinted", [&](const RowKernels& k, uint32_t* d) {
          k.overTinted(d, src.data(), n, tint, tinted, scale);
        });
        check("mask", [&](const RowKernels& k, uint32_t* d) { k.mask(d, cover.data(), n, color); });
        check("lerpRows", [&](const RowKernels& k, uint32_t* d) {
          k.lerpRows(d, src.data(), dst.data() + 1, n, scale + round % 2);  // weights 0 .. 256
        });
        // Steps from a 256-fold magnification to a quarter, starting anywhere in a column; the
        // columns read are those of `wide`.
        const int32_t du = 0x100 + static_cast<int32_t>(rng() % 0x3FF00);
        const int32_t u0 = static_cast<int32_t>(rng() % 0x30000) + 0x20000;
        const std::vector<uint32_t> wide = Pixels(rng, 4 * n + 2);
        check("filtered", [&](const RowKernels& k, uint32_t* d) {
          k.filtered(d, n, wide.data(), u0 >> 16, u0, du, tint, tinted, scale);
        });
        check("doubled", [&](const RowKernels& k, uint32_t* d) {
          k.doubled(d, n, wide.data(), scale % 128, tint, tinted, scale);
        });
        // Across a 7 x 5 texture in any direction, off its edges too (clamped).
        const std::vector<uint32_t> texture = Pixels(rng, 35);
        const int32_t su = static_cast<int32_t>(rng() % 0xC0000) - 0x20000;
        const int32_t sv = static_cast<int32_t>(rng() % 0x80000) - 0x20000;
        const int32_t sdu = static_cast<int32_t>(rng() % 0x30000) - 0x18000;
        const int32_t sdv = static_cast<int32_t>(rng() % 0x30000) - 0x18000;
        check("sampled", [&](const RowKernels& k, uint32_t* d) {
          k.sampled(d, n, texture.data(), 7, 5, su, sv, sdu, sdv, tint, tinted, scale);
        });
      }
    }
  }
}

// Every destination byte under every source alpha and factor: the rounding of each lane.
TEST(RasterKernels, BlendRoundsLikeTheScalarFormForEveryAlphaAndChannel) {
  std::vector<uint32_t> dst(256);
  for (uint32_t v = 0; v < 256; ++v) dst[v] = v * 0x01010101u;
  for (RasterKernels set : VectorSets()) {
    const RowKernels& vec = *RowKernelsOf(set);
    for (uint32_t a = 0; a < 256; ++a) {
      const uint32_t color = a << 24 | (a / 2) << 16 | (a / 3) << 8 | a;
      std::vector<uint32_t> x = dst, y = dst;
      kernels::kScalar.fill(x.data(), 256, color);
      vec.fill(y.data(), 256, color);
      ASSERT_EQ(x, y) << "alpha " << a << ", set " << Name(set);
      std::vector<uint8_t> coverage(256, static_cast<uint8_t>(a));
      x = dst, y = dst;
      kernels::kScalar.mask(x.data(), coverage.data(), 256, 0xFFFFFFFFu);
      vec.mask(y.data(), coverage.data(), 256, 0xFFFFFFFFu);
      ASSERT_EQ(x, y) << "coverage " << a << ", set " << Name(set);
      x = dst, y = dst;
      kernels::kScalar.overTinted(x.data(), dst.data(), 256, color, true, a);
      vec.overTinted(y.data(), dst.data(), 256, color, true, a);
      ASSERT_EQ(x, y) << "tint and cover " << a << ", set " << Name(set);
    }
  }
}

bool SameBytes(const Canvas& a, const Canvas& b) {
  return a.width() == b.width() && a.height() == b.height() &&
         std::memcmp(a.pixels(), b.pixels(), size_t(a.width()) * size_t(a.height()) * 4) == 0;
}

const SpriteAtlas& SharedAtlas() {
  static const SpriteAtlas atlas = [] {
    SpriteAtlas a;
    GenerateArt(a);
    return a;
  }();
  return atlas;
}

class KernelPictureTest : public ViewWalk {
 protected:
  // The frame drawn whole with the scalar set, then with each vector set, at the design size and
  // in the desktop window's default size (everything scaled: filtered images, scaled glyphs).
  void Check(std::string_view view) override {
    for (Canvas* canvas : {&design, &window}) {
      Canvas reference(canvas->width(), canvas->height());
      {
        KernelsFor scalar(RasterKernels::Scalar);
        renderer.Invalidate();
        renderer.Render(scene(), SharedAtlas(), reference);
      }
      for (RasterKernels set : VectorSets()) {
        KernelsFor vector(set);
        renderer.Invalidate();
        renderer.Render(scene(), SharedAtlas(), *canvas);
        EXPECT_TRUE(SameBytes(reference, *canvas)) << view << " at " << canvas->width() << " x "
                                                   << canvas->height() << ", set " << Name(set);
      }
      ++pictures;
    }
  }

  Renderer renderer;
  Canvas design{static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight)};
  Canvas window{450, 800};
  int pictures = 0;
};

TEST_F(KernelPictureTest, EveryViewIsTheSameWithEachSet) {
  WalkEveryView();
  EXPECT_GT(pictures, 30);
}

TEST(RasterKernels, EverySpriteOfTheArtIsTheSameWithEachSet) {
  auto draw = [](RasterKernels set) {
    KernelsFor chosen(set);
    SpriteAtlas atlas;
    GenerateArt(atlas, 1);
    std::vector<std::vector<uint8_t>> pixels;
    for (const std::string& name : ArtSpriteNames()) pixels.push_back(atlas.Find(name)->rgba);
    IntSize size = ArtSheetSize(atlas);
    Canvas sheet(size.width, size.height);
    DrawArtSheet(atlas, sheet);
    pixels.emplace_back(sheet.pixels(), sheet.pixels() + size_t(size.width) * size.height * 4);
    return pixels;
  };
  const std::vector<std::vector<uint8_t>> reference = draw(RasterKernels::Scalar);
  const std::vector<std::string> names = ArtSpriteNames();
  for (RasterKernels set : VectorSets()) {
    const std::vector<std::vector<uint8_t>> drawn = draw(set);
    ASSERT_EQ(drawn.size(), reference.size());
    for (size_t i = 0; i < drawn.size(); ++i) {
      EXPECT_TRUE(drawn[i] == reference[i])
          << (i < names.size() ? names[i] : std::string("the art sheet")) << ", set " << Name(set);
    }
  }
}

}  // namespace
}  // namespace quorvel::testing
