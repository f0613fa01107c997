#include "host/platform/PngShot.h"

#include <png.h>

#include <cstdint>
#include <vector>

#include "host/platform/CLandscapePicture.h"

namespace {

constexpr size_t RGB_BYTES = 3;

uint8_t Widen5(uint32_t value) { return static_cast<uint8_t>((value << 3) | (value >> 2)); }

uint8_t Widen6(uint32_t value) { return static_cast<uint8_t>((value << 2) | (value >> 4)); }

std::vector<uint8_t> ToRgb(const CLandscapePicture& picture) {
  const size_t count = static_cast<size_t>(picture.GetWidth()) * picture.GetHeight();
  std::vector<uint8_t> rgb(count * RGB_BYTES);
  const uint16_t* const pixels = picture.GetPixels();
  for (size_t i = 0; i < count; ++i) {
    rgb[i * RGB_BYTES + 0] = Widen5((pixels[i] >> 11) & 0x1Fu);
    rgb[i * RGB_BYTES + 1] = Widen6((pixels[i] >> 5) & 0x3Fu);
    rgb[i * RGB_BYTES + 2] = Widen5(pixels[i] & 0x1Fu);
  }
  return rgb;
}

}  // namespace

bool WritePngShot(const CLandscapePicture& picture, const std::string& path) {
  const std::vector<uint8_t> rgb = ToRgb(picture);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = picture.GetWidth();
  image.height = picture.GetHeight();
  image.format = PNG_FORMAT_RGB;
  const png_int_32 stride = static_cast<png_int_32>(picture.GetWidth() * RGB_BYTES);
  const bool written =
      png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), stride, nullptr) != 0;
  png_image_free(&image);
  return written;
}
