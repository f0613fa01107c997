/*
 * Builds a screen buffer only from properties that agree with each other. Create checks them, then
 * allocates the zeroed pixels and the object with non-throwing new; from construction on the
 * object owns the pixels.
 */
#include "engine3d/ScreenBuffer.h"

#include <new>

namespace {

constexpr int64_t BYTES_PER_PIXEL = 2;

bool Consistent(const SCREEN_BUFFER_PROPERTIES& p) {
  if (p.m_iWidth <= 0 || p.m_iHeight <= 0 || p.m_iWidth > UINT16_MAX || p.m_iHeight > UINT16_MAX)
    return false;
  if (p.m_dwPixelFormat != SCREEN_PIXEL_FORMAT_565L) return false;
  // Taken in 64 bits: 65535 x 65535 pixels need 8589672450 bytes, which fails the comparison below
  // instead of wrapping.
  const int64_t pitch = BYTES_PER_PIXEL * p.m_iWidth;
  return p.m_iPitch == pitch && p.m_iAllocSize == pitch * p.m_iHeight;
}

}  // namespace

CScreenBuffer* CScreenBuffer::Create(const SCREEN_BUFFER_PROPERTIES& properties) {
  if (!Consistent(properties)) return nullptr;
  const uint16_t width = static_cast<uint16_t>(properties.m_iWidth);
  const uint16_t height = static_cast<uint16_t>(properties.m_iHeight);
  uint16_t* const pixels = new (std::nothrow) uint16_t[static_cast<size_t>(width) * height]();
  if (!pixels) return nullptr;
  CScreenBuffer* const buffer = new (std::nothrow) CScreenBuffer(width, height, pixels);
  // Without an object, no destructor would free the pixels.
  if (!buffer) delete[] pixels;
  return buffer;
}

CScreenBuffer::CScreenBuffer(uint16_t width, uint16_t height, uint16_t* pixels)
    : m_wWidth(width),
      m_wHeight(height),
      m_dwPitch(static_cast<uint32_t>(width) * BYTES_PER_PIXEL),
      m_pPixels(pixels),
      m_dwLockCount(0) {}

CScreenBuffer::~CScreenBuffer() { delete[] m_pPixels; }
