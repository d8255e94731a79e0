// Tests of the PNG output: a reference decoder reads back every pixel as straight RGBA, across
// rows that need every filter and images that span several IDAT chunks; bad targets fail cleanly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include "engine/png.hpp"

namespace quorvel {
namespace {

// Premultiplied pixels of every kind: clear, faint, half and opaque, smooth ramps (which the
// prediction filters suit) and noise (which compresses badly, so the stream spans many chunks).
Canvas Pattern(int width, int height, bool noise) {
  Canvas canvas(width, height);
  uint32_t state = 12345;
  for (int y = 0; y < height; ++y) {
    uint8_t* row = canvas.pixels() + size_t(y) * width * 4;
    for (int x = 0; x < width; ++x) {
      state = state * 1664525u + 1013904223u;
      const uint8_t alphas[] = {0, 1, 128, 255, static_cast<uint8_t>(x * 7 + y)};
      const uint8_t a = noise ? static_cast<uint8_t>(state >> 24) : alphas[(x + y) % 5];
      const auto channel = [&](int v) { return static_cast<uint8_t>(v * a / 255); };
      const uint8_t px[4] = {channel((x * 3) & 255), channel((y * 5) & 255),
                             channel(static_cast<int>(state >> 16) & 255), a};
      std::memcpy(row + size_t(x) * 4, px, 4);
    }
  }
  return canvas;
}

// What the file must hold: straight colour, rounded, and zero where nothing shows.
std::vector<uint8_t> Straight(const Canvas& canvas) {
  std::vector<uint8_t> out;
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      const Color c = canvas.Pixel(x, y);
      for (int v : {c.r, c.g, c.b}) {
        out.push_back(c.a == 0 ? 0
                               : static_cast<uint8_t>(std::min(255, (v * 255 + c.a / 2) / c.a)));
      }
      out.push_back(c.a);
    }
  }
  return out;
}

std::vector<uint8_t> Decode(const std::vector<uint8_t>& png, int& width, int& height) {
  int channels = 0;
  stbi_uc* pixels = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &width, &height,
                                          &channels, 4);
  if (pixels == nullptr) return {};
  std::vector<uint8_t> out(pixels, pixels + size_t(width) * height * 4);
  stbi_image_free(pixels);
  return out;
}

TEST(Png, DecodesToTheStraightPixels) {
  struct Case {
    int width, height;
    bool noise;
  };
  const Case cases[] = {{1, 1, false}, {37, 23, false}, {720, 64, false}, {300, 200, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const Canvas canvas = Pattern(c.width, c.height, c.noise);
    const std::vector<uint8_t> png = EncodePng(canvas);
    int width = 0, height = 0;
    const std::vector<uint8_t> decoded = Decode(png, width, height);
    ASSERT_FALSE(decoded.empty()) << stbi_failure_reason();
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
    EXPECT_TRUE(decoded == Straight(canvas));
  }
  // Noise does not compress: its 240 KB of pixels leave in several chunks.
  EXPECT_GT(EncodePng(Pattern(300, 200, true)).size(), size_t{200} << 10);
}

TEST(Png, WritesTheSameBytesToAFileAndFailsCleanly) {
  const Canvas canvas = Pattern(64, 48, false);
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "quorvel_png_test";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "shot.png").string();
  ASSERT_TRUE(WritePng(canvas, path));
  std::ifstream file(path, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), {});
  EXPECT_EQ(bytes, EncodePng(canvas));

  EXPECT_FALSE(WritePng(canvas, (dir / "no such folder" / "shot.png").string()));
  EXPECT_TRUE(EncodePng(Canvas()).empty());
  EXPECT_FALSE(WritePng(Canvas(), (dir / "empty.png").string()));
  EXPECT_FALSE(std::filesystem::exists(dir / "empty.png"));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace quorvel
