// PNG output of a canvas, streamed through zlib (see png.cpp). The canvas's premultiplied pixels
// are written as straight RGBA.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/raster.hpp"

namespace quorvel {

// The PNG file bytes; empty for an empty canvas.
std::vector<uint8_t> EncodePng(const Canvas& canvas);
// Writes the PNG to `path`; false when the file cannot be written.
bool WritePng(const Canvas& canvas, const std::string& path);

}  // namespace quorvel
