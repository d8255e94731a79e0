// PNG output of a canvas through stb_image_write (its implementation lives in this file).
#include "engine/png.hpp"

#include <algorithm>
#include <cstdio>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace quorvel {

namespace {

std::vector<uint8_t> Straight(const Canvas& canvas) {
  const uint8_t* src = canvas.pixels();
  std::vector<uint8_t> out(size_t(canvas.width()) * canvas.height() * 4);
  for (size_t i = 0; i < out.size(); i += 4) {
    const uint32_t a = src[i + 3];
    for (size_t c = 0; c < 3; ++c) {
      out[i + c] = a == 0 ? 0 : uint8_t(std::min<uint32_t>(255, (src[i + c] * 255 + a / 2) / a));
    }
    out[i + 3] = uint8_t(a);
  }
  return out;
}

void Append(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  const auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<uint8_t> EncodePng(const Canvas& canvas) {
  std::vector<uint8_t> png;
  if (canvas.width() <= 0 || canvas.height() <= 0) return png;
  const std::vector<uint8_t> pixels = Straight(canvas);
  stbi_write_png_to_func(Append, &png, canvas.width(), canvas.height(), 4, pixels.data(),
                         canvas.width() * 4);
  return png;
}

bool WritePng(const Canvas& canvas, const std::string& path) {
  const std::vector<uint8_t> png = EncodePng(canvas);
  if (png.empty()) return false;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace quorvel
