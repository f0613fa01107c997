#pragma once
// The 16-bit screen buffer the host shows: RGB 5-6-5 pixels, the top row first, rows of
// pitch bytes. The renderer copies each finished frame into it between Lock and Unlock.

#include <cstddef>
#include <cstdint>

// The four characters "565L" read as a little-endian 32-bit number.
constexpr uint32_t SCREEN_PIXEL_FORMAT_565L = 0x4C353635;

// The properties the host creates a buffer from, as it gives them (signed 32-bit numbers).
struct SCREEN_BUFFER_PROPERTIES {
  int32_t m_iPitch;  // bytes per row: 2 x width
  int32_t m_iWidth;
  int32_t m_iHeight;
  uint32_t m_dwPixelFormat;  // SCREEN_PIXEL_FORMAT_565L
  int32_t m_iAllocSize;      // pitch x height
};

class CScreenBuffer {
 public:
  // A zero-filled buffer, or null when the properties contradict each other: a size that is
  // not positive or does not fit 16 bits, a pitch other than 2 x width, another pixel format,
  // or an allocation size other than pitch x height.
  static CScreenBuffer* Create(const SCREEN_BUFFER_PROPERTIES& properties);
  ~CScreenBuffer();

  CScreenBuffer(const CScreenBuffer&) = delete;
  CScreenBuffer& operator=(const CScreenBuffer&) = delete;

  uint16_t GetWidth() const { return m_wWidth; }
  uint16_t GetHeight() const { return m_wHeight; }
  uint32_t GetPitch() const { return m_dwPitch; }
  uint16_t* GetPixels() { return m_pPixels; }
  const uint16_t* GetPixels() const { return m_pPixels; }
  // Row y, 0 at the top of the screen; y must be below the height.
  uint16_t* GetRow(uint16_t y) { return m_pPixels + static_cast<size_t>(y) * m_wWidth; }
  uint16_t GetPixel(uint16_t x, uint16_t y) const {
    return m_pPixels[static_cast<size_t>(y) * m_wWidth + x];
  }

  // Lock and Unlock only count; they never block. Unlock at zero stays at zero.
  void Lock() { ++m_dwLockCount; }
  void Unlock() {
    if (m_dwLockCount > 0) --m_dwLockCount;
  }
  uint32_t GetLockCount() const { return m_dwLockCount; }

 private:
  CScreenBuffer(uint16_t width, uint16_t height, uint16_t* pixels);

  uint16_t m_wWidth;
  uint16_t m_wHeight;
  uint32_t m_dwPitch;
  uint16_t* m_pPixels;
  uint32_t m_dwLockCount;
};
