/*
 * Reads a TGA picture by matching its first 12 bytes against two accepted headers and taking
 * width, height and depth from the next six. The size is checked and the block allocated before
 * any pixel is read. One of two readers then fills the block, both turning blue-first pixels into
 * red-first ones. The caller's record is written only after the whole picture was read.
 */
#include "engine3d/TgaReader.h"

#include <cstdlib>
#include <cstring>

#include "foundation/Types.h"

namespace {

constexpr size_t TGA_COMPARE_BYTES = 12;
constexpr size_t TGA_SPEC_BYTES = 6;
constexpr uint8_t TGA_RUN_BIT = 0x80;
constexpr uint8_t TGA_COUNT_MASK = 0x7F;

const uint8_t _uTGAcompare[TGA_COMPARE_BYTES] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
const uint8_t _cTGAcompare[TGA_COMPARE_BYTES] = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// One stored pixel (blue, green, red[, alpha]) written as red, green, blue[, alpha].
void StorePixel(uint8_t* out, const uint8_t* stored, size_t bytesPerPixel) {
  out[0] = stored[2];
  out[1] = stored[1];
  out[2] = stored[0];
  if (bytesPerPixel == 4) out[3] = stored[3];
}

// Reads the whole picture at once, then swaps red and blue in place; green and any alpha byte stay
// where they are.
bool ReadUncompressed(CImageSource* source, uint8_t* pixels, size_t bytes,
                      size_t bytesPerPixel) {
  if (!source->Read(pixels, bytes)) return false;
  for (size_t i = 0; i < bytes; i += bytesPerPixel) {
    const uint8_t blue = pixels[i];
    pixels[i] = pixels[i + 2];
    pixels[i + 2] = blue;
  }
  return true;
}

bool ReadRunLength(CImageSource* source, uint8_t* pixels, size_t pixelCount,
                   size_t bytesPerPixel) {
  uint8_t stored[4];
  size_t written = 0;
  while (written < pixelCount) {
    uint8_t packet = 0;
    if (!source->Read(&packet, 1)) return false;
    // The low seven bits hold the count less one: 0x82 is a run of 3 pixels, 0x02 announces 3
    // separately stored ones.
    const size_t count = static_cast<size_t>(packet & TGA_COUNT_MASK) + 1;
    // Keeps a packet from writing past the block. written never exceeds pixelCount, so the
    // subtraction cannot wrap.
    if (count > pixelCount - written) return false;
    const bool run = (packet & TGA_RUN_BIT) != 0;
    if (run && !source->Read(stored, bytesPerPixel)) return false;
    for (size_t i = 0; i < count; ++i) {
      // A run's pixel was read once before the loop and is repeated; other packets read a new
      // pixel each time.
      if (!run && !source->Read(stored, bytesPerPixel)) return false;
      StorePixel(pixels + (written + i) * bytesPerPixel, stored, bytesPerPixel);
    }
    written += count;
  }
  return true;
}

}  // namespace

int32_t eReadTGA(CImageSource* source, TEXTURE_IMAGE* image) {
  uint8_t compare[TGA_COMPARE_BYTES];
  if (!source->Read(compare, sizeof(compare))) return RESULT_FAILED;
  const bool compressed = memcmp(compare, _cTGAcompare, sizeof(compare)) == 0;
  if (!compressed && memcmp(compare, _uTGAcompare, sizeof(compare)) != 0) return RESULT_FAILED;

  uint8_t imageSpec[TGA_SPEC_BYTES];
  if (!source->Read(imageSpec, sizeof(imageSpec))) return RESULT_FAILED;
  // Low byte first: 0x40, 0x01 gives 64 + 256 = 320.
  const uint32_t width = imageSpec[0] + 256u * imageSpec[1];
  const uint32_t height = imageSpec[2] + 256u * imageSpec[3];
  const uint8_t depth = imageSpec[4];
  if (depth != 24 && depth != 32) return RESULT_FAILED;
  const size_t bytesPerPixel = depth / 8;
  const size_t bytes = eTextureImageBytes(width, height, static_cast<uint32_t>(bytesPerPixel));
  if (bytes == 0) return RESULT_FAILED;

  uint8_t* const pixels = static_cast<uint8_t*>(malloc(bytes));
  if (pixels == nullptr) return RESULT_FAILED;
  const bool read = compressed
                        ? ReadRunLength(source, pixels, bytes / bytesPerPixel, bytesPerPixel)
                        : ReadUncompressed(source, pixels, bytes, bytesPerPixel);
  if (!read) {
    free(pixels);
    return RESULT_FAILED;
  }
  image->m_wWidth = static_cast<uint16_t>(width);
  image->m_wHeight = static_cast<uint16_t>(height);
  image->m_bBitsPerPixel = depth;
  image->m_pPixels = pixels;
  return RESULT_OK;
}
