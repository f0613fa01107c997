#pragma once
// A texture that keeps what its reader hands to its upload: the picture's size and pixels.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine3d/C3DTexture.h"

class CReadPicture : public C3DTexture {
 public:
  int32_t MakeTextureFromRaw(uint16_t width, uint16_t height, uint8_t bitsPerPixel,
                             const void* pixels, uint32_t, const char* name) override {
    m_wWidth = width;
    m_wHeight = height;
    m_bBitsPerPixel = bitsPerPixel;
    const uint8_t* const bytes = static_cast<const uint8_t*>(pixels);
    m_pixels.assign(bytes, bytes + size_t{width} * height * (bitsPerPixel / 8u));
    return C3DTexture::MakeTextureFromRaw(width, height, bitsPerPixel, pixels, 0, name);
  }
  std::vector<uint8_t> m_pixels;
};
