// PNG output of a canvas, streamed through zlib: each row is turned into straight RGBA, filtered
// and compressed as it goes, and the compressed bytes leave in IDAT chunks of kChunkBytes. An
// encode holds a few rows and zlib's state (about 300 KB), never a copy of the image.
#include "engine/png.hpp"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace quorvel {

namespace {

constexpr size_t kChunkBytes = size_t{64} << 10;
constexpr int kFilterCount = 5;  // none, sub, up, average, Paeth

using Sink = std::function<bool(const uint8_t* data, size_t size)>;

void PutBigEndian(uint8_t* at, uint32_t value) {
  at[0] = static_cast<uint8_t>(value >> 24);
  at[1] = static_cast<uint8_t>(value >> 16);
  at[2] = static_cast<uint8_t>(value >> 8);
  at[3] = static_cast<uint8_t>(value);
}

bool WriteChunk(const Sink& sink, const char (&type)[5], const uint8_t* data, size_t size) {
  uint8_t head[8];
  PutBigEndian(head, static_cast<uint32_t>(size));
  std::copy(type, type + 4, head + 4);
  uLong crc = crc32(0L, head + 4, 4);
  if (size > 0) crc = crc32(crc, data, static_cast<uInt>(size));
  uint8_t tail[4];
  PutBigEndian(tail, static_cast<uint32_t>(crc));
  return sink(head, 8) && (size == 0 || sink(data, size)) && sink(tail, 4);
}

// One row of premultiplied pixels as straight RGBA.
void StraightRow(const uint8_t* src, uint8_t* out, size_t bytes) {
  for (size_t i = 0; i < bytes; i += 4) {
    const uint32_t a = src[i + 3];
    for (size_t c = 0; c < 3; ++c) {
      out[i + c] = a == 0 ? 0 : uint8_t(std::min<uint32_t>(255, (src[i + c] * 255 + a / 2) / a));
    }
    out[i + 3] = uint8_t(a);
  }
}

uint8_t Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
  return static_cast<uint8_t>(pb <= pc ? b : c);
}

// Filters `row` (with `above`, zeros for the first row) by each of the five filters into
// out[f] (the filter's type byte first) and returns the one whose bytes, read as signed, sum
// smallest in magnitude: the usual choice of encoders, good for drawn images.
int FilterRow(const uint8_t* row, const uint8_t* above, size_t bytes,
              std::array<std::vector<uint8_t>, kFilterCount>& out) {
  constexpr size_t kPixel = 4;
  int best = 0;
  uint64_t bestCost = UINT64_MAX;
  for (int f = 0; f < kFilterCount; ++f) {
    uint8_t* o = out[f].data();
    o[0] = static_cast<uint8_t>(f);
    uint64_t cost = 0;
    for (size_t i = 0; i < bytes; ++i) {
      const int left = i >= kPixel ? row[i - kPixel] : 0;
      const int up = above[i];
      const int upLeft = i >= kPixel ? above[i - kPixel] : 0;
      int predicted = 0;
      switch (f) {
        case 1:
          predicted = left;
          break;
        case 2:
          predicted = up;
          break;
        case 3:
          predicted = (left + up) / 2;
          break;
        case 4:
          predicted = Paeth(left, up, upLeft);
          break;
        default:
          break;
      }
      const auto v = static_cast<uint8_t>(row[i] - predicted);
      o[i + 1] = v;
      cost += static_cast<uint64_t>(std::abs(static_cast<int8_t>(v)));
    }
    if (cost < bestCost) bestCost = cost, best = f;
  }
  return best;
}

bool Encode(const Canvas& canvas, const Sink& sink) {
  const int width = canvas.width(), height = canvas.height();
  if (width <= 0 || height <= 0) return false;
  static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  uint8_t header[13] = {};
  PutBigEndian(header, static_cast<uint32_t>(width));
  PutBigEndian(header + 4, static_cast<uint32_t>(height));
  header[8] = 8;  // bits per channel
  header[9] = 6;  // RGBA
  if (!sink(kSignature, sizeof kSignature) || !WriteChunk(sink, "IHDR", header, sizeof header)) {
    return false;
  }

  z_stream z{};
  if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK) return false;
  const size_t rowBytes = size_t(width) * 4;
  std::vector<uint8_t> above(rowBytes, 0), row(rowBytes);
  std::array<std::vector<uint8_t>, kFilterCount> filtered;
  for (std::vector<uint8_t>& f : filtered) f.resize(rowBytes + 1);
  std::vector<uint8_t> chunk(kChunkBytes);
  z.next_out = chunk.data();
  z.avail_out = static_cast<uInt>(chunk.size());
  bool ok = true;
  // Compresses `size` bytes (none with Z_FINISH), sending every filled chunk on.
  auto feed = [&](uint8_t* data, size_t size, int flush) {
    z.next_in = data;
    z.avail_in = static_cast<uInt>(size);
    int status = Z_OK;
    do {
      status = deflate(&z, flush);
      if (status == Z_STREAM_ERROR) return false;
      const size_t filled = chunk.size() - z.avail_out;
      if (filled > 0 && (z.avail_out == 0 || status == Z_STREAM_END)) {
        if (!WriteChunk(sink, "IDAT", chunk.data(), filled)) return false;
        z.next_out = chunk.data();
        z.avail_out = static_cast<uInt>(chunk.size());
      }
    } while (z.avail_in > 0 || (flush == Z_FINISH && status != Z_STREAM_END));
    return true;
  };
  for (int y = 0; y < height && ok; ++y) {
    StraightRow(canvas.pixels() + size_t(y) * rowBytes, row.data(), rowBytes);
    std::vector<uint8_t>& best = filtered[FilterRow(row.data(), above.data(), rowBytes, filtered)];
    ok = feed(best.data(), best.size(), Z_NO_FLUSH);
    above.swap(row);
  }
  ok = ok && feed(nullptr, 0, Z_FINISH);
  deflateEnd(&z);
  return ok && WriteChunk(sink, "IEND", nullptr, 0);
}

}  // namespace

std::vector<uint8_t> EncodePng(const Canvas& canvas) {
  std::vector<uint8_t> png;
  const bool ok = Encode(canvas, [&png](const uint8_t* data, size_t size) {
    png.insert(png.end(), data, data + size);
    return true;
  });
  if (!ok) png.clear();
  return png;
}

bool WritePng(const Canvas& canvas, const std::string& path) {
  if (canvas.width() <= 0 || canvas.height() <= 0) return false;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = Encode(canvas, [file](const uint8_t* data, size_t size) {
    return std::fwrite(data, 1, size, file) == size;
  });
  const bool closed = std::fclose(file) == 0;
  if (written && closed) return true;
  std::remove(path.c_str());  // no half-written picture left behind
  return false;
}

}  // namespace quorvel
