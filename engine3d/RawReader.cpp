/*
 * Recognises a headerless picture by its exact size alone and copies it unchanged into a malloc'ed
 * block, which the caller owns after success.
 */
#include "engine3d/RawReader.h"

#include <cstdlib>

#include "foundation/Types.h"

int32_t eReadRAW(CImageSource* source, TEXTURE_IMAGE* image) {
  if (source->Remaining() != RAW_IMAGE_BYTES) return RESULT_FAILED;
  uint8_t* const pixels = static_cast<uint8_t*>(malloc(RAW_IMAGE_BYTES));
  if (pixels == nullptr) return RESULT_FAILED;
  if (!source->Read(pixels, RAW_IMAGE_BYTES)) {
    free(pixels);
    return RESULT_FAILED;
  }
  // Written only after a complete read.
  image->m_wWidth = RAW_IMAGE_SIDE;
  image->m_wHeight = RAW_IMAGE_SIDE;
  image->m_bBitsPerPixel = RAW_IMAGE_BITS;
  image->m_pPixels = pixels;
  return RESULT_OK;
}
