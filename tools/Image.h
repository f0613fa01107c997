#pragma once
// An 8-bit picture: RGB or RGBA, rows packed, the top row first.

#include <cstddef>
#include <cstdint>
#include <vector>

struct SImage {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t channels = 0;  // 3 (RGB) or 4 (RGBA)
  std::vector<uint8_t> pixels;

  const uint8_t* At(uint32_t x, uint32_t y) const {
    return &pixels[(static_cast<size_t>(y) * width + x) * channels];
  }
  uint8_t Alpha(uint32_t x, uint32_t y) const { return channels == 4 ? At(x, y)[3] : 255; }
};
