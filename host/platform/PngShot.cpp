/*
 * Widens the picture into a packed RGB buffer, then passes FileReplace a callback that encodes
 * this buffer through libpng's simplified API. The path is checked first and the pixels converted
 * next, before FileReplace is called. Picture and buffer reach the callback by pointer, so both
 * must live until FileReplace returns.
 */
#include "host/platform/PngShot.h"

#include <png.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <vector>

#include "foundation/Files.h"
#include "host/platform/CLandscapePicture.h"

namespace {

constexpr size_t RGB_BYTES = 3;

// The low bits repeat the high ones so that full intensity stays full: 31 gives 248 | 7 = 255, and
// 16 gives 128 | 4 = 132.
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

struct PNG_SHOT {
  const CLandscapePicture* m_pPicture;
  const std::vector<uint8_t>* m_pRgb;
};

bool WriteToFile(FILE* file, const void* context) {
  const PNG_SHOT& shot = *static_cast<const PNG_SHOT*>(context);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = shot.m_pPicture->GetWidth();
  image.height = shot.m_pPicture->GetHeight();
  image.format = PNG_FORMAT_RGB;
  // Positive, so libpng takes the first row as the top one; a width of 960 gives 2880.
  const png_int_32 stride = static_cast<png_int_32>(image.width * RGB_BYTES);
  const bool written =
      png_image_write_to_stdio(&image, file, 0, shot.m_pRgb->data(), stride, nullptr) != 0;
  png_image_free(&image);
  return written;
}

}  // namespace

SHOT_RESULT WritePngShot(const CLandscapePicture& picture, const std::string& path) {
  struct stat info;
  // A link is followed: the file at its end is replaced.
  if (stat(path.c_str(), &info) == 0) {
    // A directory or a device is refused here, before any replacement is tried.
    if (!S_ISREG(info.st_mode)) return SHOT_NOT_REGULAR_FILE;
  } else if (errno != ENOENT) {
    // A path that does not exist yet goes on to be created; any other stat error stops here.
    return SHOT_FAILED;
  }
  const std::vector<uint8_t> rgb = ToRgb(picture);
  const PNG_SHOT shot = {&picture, &rgb};
  return FileReplace(path.c_str(), WriteToFile, &shot) < 0 ? SHOT_FAILED : SHOT_WRITTEN;
}
