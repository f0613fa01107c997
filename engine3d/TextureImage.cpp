/*
 * Computes a picture's byte count, refusing bad sizes first.
 */
#include "engine3d/TextureImage.h"

#include <limits>

size_t eTextureImageBytes(uint32_t width, uint32_t height, uint32_t bytesPerPixel) {
  if (width == 0 || height == 0 || bytesPerPixel == 0) return 0;
  if (width > TEXTURE_MAX_SIDE || height > TEXTURE_MAX_SIDE) return 0;
  const size_t pixels = static_cast<size_t>(width) * height;
  // Dividing the maximum detects an overflow before the multiplication could wrap.
  if (pixels > std::numeric_limits<size_t>::max() / bytesPerPixel) return 0;
  return pixels * bytesPerPixel;
}
