#pragma once
// An 8-bit picture: RGB or RGBA, rows packed, the top row first.

#include <cstddef>
#include <cstdint>
#include <vector>

struct IMAGE {
  uint32_t m_dwWidth = 0;
  uint32_t m_dwHeight = 0;
  uint32_t m_dwChannels = 0;  // 3 (RGB) or 4 (RGBA)
  std::vector<uint8_t> m_pixels;

  const uint8_t* At(uint32_t x, uint32_t y) const {
    return &m_pixels[(static_cast<size_t>(y) * m_dwWidth + x) * m_dwChannels];
  }
  uint8_t Alpha(uint32_t x, uint32_t y) const { return m_dwChannels == 4 ? At(x, y)[3] : 255; }
};
