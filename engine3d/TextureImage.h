#pragma once
// A decoded picture on its way to C3DTexture::MakeTextureFromRaw, and the size rules every
// image reader applies before it allocates.

#include <cstddef>
#include <cstdint>

// Largest width or height a reader accepts.
constexpr uint32_t TEXTURE_MAX_SIDE = 4096;

// Pixels in the layout MakeTextureFromRaw expects (rows packed, bottom row first), allocated
// with malloc and owned by whoever holds the record.
struct TEXTURE_IMAGE {
  uint16_t m_wWidth;
  uint16_t m_wHeight;
  uint8_t m_bBitsPerPixel;
  uint8_t* m_pPixels;
};

// Bytes of a width x height picture of bytesPerPixel bytes; 0 when a side is 0 or larger than
// TEXTURE_MAX_SIDE, or when the count does not fit a size_t.
size_t eTextureImageBytes(uint32_t width, uint32_t height, uint32_t bytesPerPixel);
