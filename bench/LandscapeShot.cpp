/*
 * Converts between a 5-6-5 pixel buffer and a PNG through libpng's simplified API, using a packed
 * RGB buffer in between. Writing and reading walk the pixels in the same order, so the two loops
 * must change together. The bits added on writing are shifted out on reading, so a screen survives
 * the round trip unchanged.
 */
#include "bench/LandscapeShot.h"

#include <png.h>

namespace {

constexpr size_t RGB = 3;

// A 5- or 6-bit channel as 8 bits, its top bits repeated below.
uint8_t Widened(uint32_t channel, uint32_t bits) {
  // Full scale stays full scale: 31 in 5 bits gives 248 | 7 = 255, 63 in 6 bits gives 252 | 3 =
  // 255.
  return static_cast<uint8_t>(channel << (8 - bits) | channel >> (2 * bits - 8));
}

}  // namespace

bool eWriteLandscapeShot(const uint16_t* screen, uint16_t width, uint16_t height,
                         const char* path) {
  // Landscape rows are the screen's columns, read from the bottom of the screen up.
  std::vector<uint8_t> rgb(size_t{width} * height * RGB);
  uint8_t* out = rgb.data();
  for (uint32_t column = 0; column < width; column++) {
    // Testing before the decrement ends the unsigned count after row 0. A 2 x 3 screen is visited
    // at indices 4, 2, 0, then 5, 3, 1.
    for (uint32_t row = height; row-- > 0; out += RGB) {
      const uint16_t pixel = screen[size_t{row} * width + column];
      out[0] = Widened(pixel >> 11, 5);
      out[1] = Widened(pixel >> 5 & 0x3F, 6);
      out[2] = Widened(pixel & 0x1F, 5);
    }
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = height;
  image.height = width;
  image.format = PNG_FORMAT_RGB;
  const bool written = png_image_write_to_file(&image, path, 0, rgb.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return written;
}

bool eReadLandscapeShot(const char* path, uint16_t width, uint16_t height,
                        std::vector<uint16_t>* screen) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path)) return false;
  // Must follow the begin call, which sets format from the file, and precede PNG_IMAGE_SIZE, which
  // depends on it.
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  const bool sized = image.width == height && image.height == width;
  const bool read = sized && png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
  // Releases libpng's state when a size mismatch has skipped the finishing read.
  png_image_free(&image);
  if (!read) return false;
  screen->resize(size_t{width} * height);
  const uint8_t* in = rgb.data();
  for (uint32_t column = 0; column < width; column++) {
    for (uint32_t row = height; row-- > 0; in += RGB) {
      (*screen)[size_t{row} * width + column] =
          static_cast<uint16_t>((in[0] >> 3) << 11 | (in[1] >> 2) << 5 | in[2] >> 3);
    }
  }
  return true;
}
