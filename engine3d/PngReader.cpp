/*
 * Decodes a PNG into a malloc'ed block of 8-bit channels, with libpng pulling its input through a
 * read callback. eReadPNG checks the first byte, creates the libpng structures and keeps what must
 * be freed in one PNG_DECODE record. DecodeGuarded then sets the jump target and Decode does the
 * work beneath it. A libpng error is traced and jumps back to DecodeGuarded, so eReadPNG does the
 * cleanup in one place for either outcome.
 */
#include "engine3d/PngReader.h"

#include <png.h>

#include <csetjmp>
#include <cstdlib>

#include "foundation/Trace.h"
#include "foundation/Types.h"

namespace {

// Everything a decode owns, kept outside the frame that calls setjmp so that it is still
// valid when a libpng error jumps back.
struct PNG_DECODE {
  png_structp m_pPng;
  png_infop m_pInfo;
  uint8_t* m_pPixels;
  // Needed only while decoding and freed on either outcome; the pixels pass to the caller on
  // success.
  png_bytep* m_ppRows;
  TEXTURE_IMAGE m_image;
};

// libpng read function over the image's bytes; data ending early is a libpng error.
void epng_read_from_source(png_structp png, png_bytep out, png_size_t length) {
  CImageSource* const source = static_cast<CImageSource*>(png_get_io_ptr(png));
  if (!source->Read(out, length)) png_error(png, "Read past the end of the image data");
}

// libpng's messages as lines of the trace file kept as the error pointer. An error jumps back
// into the reader.
[[noreturn]] void TraceError(png_structp png, png_const_charp message) {
  eTRACE(static_cast<const char*>(png_get_error_ptr(png)), TRACE_LEVEL, "# libpng error: %s\n",
         message);
  // libpng requires its error handler not to return. The target frame, DecodeGuarded, is still
  // live because Decode runs beneath it.
  png_longjmp(png, 1);
}

void TraceWarning(png_structp png, png_const_charp message) {
  eTRACE(static_cast<const char*>(png_get_error_ptr(png)), TRACE_LEVEL, "# libpng warning: %s\n",
         message);
}

uint32_t ChannelsOf(int colourType) {
  switch (colourType) {
    case PNG_COLOR_TYPE_GRAY: return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
    default: return 0;
  }
}

// Must run between png_read_info and the reading of rows. A palette picture with a tRNS chunk, for
// example, becomes RGB and then RGBA, so four channels.
void RequestEightBitChannels(png_structp png, png_infop info) {
  const int depth = png_get_bit_depth(png, info);
  const int colourType = png_get_color_type(png, info);
  if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colourType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS) != 0) png_set_tRNS_to_alpha(png);
  if (depth == 16) {
    png_set_strip_16(png);
  } else if (depth < 8) {
    png_set_packing(png);
  }
  png_set_interlace_handling(png);
  // From here on the info record describes the converted pixels, which is what Decode reads back
  // and checks.
  png_read_update_info(png, info);
}

// May leave through longjmp on a libpng error: only plain data lives in this frame.
int32_t Decode(PNG_DECODE* decode) {
  png_structp const png = decode->m_pPng;
  png_infop const info = decode->m_pInfo;
  png_read_info(png, info);
  RequestEightBitChannels(png, info);

  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int depth = 0;
  int colourType = 0;
  png_get_IHDR(png, info, &width, &height, &depth, &colourType, nullptr, nullptr, nullptr);
  const uint32_t channels = ChannelsOf(colourType);
  const size_t bytes = eTextureImageBytes(width, height, channels);
  if (bytes == 0 || depth != 8) return RESULT_FAILED;
  const size_t rowBytes = static_cast<size_t>(width) * channels;
  // The row pointers below lie width x channels bytes apart, so a longer row would run into its
  // neighbour.
  if (png_get_rowbytes(png, info) != rowBytes) return RESULT_FAILED;

  decode->m_pPixels = static_cast<uint8_t*>(malloc(bytes));
  decode->m_ppRows = static_cast<png_bytep*>(malloc(height * sizeof(png_bytep)));
  if (decode->m_pPixels == nullptr || decode->m_ppRows == nullptr) return RESULT_FAILED;
  for (size_t i = 0; i < height; ++i) {
    // The file's top row goes last: with height 4, row 0 is written at row 3 of the block and row
    // 3 at its start.
    decode->m_ppRows[i] = decode->m_pPixels + (height - 1 - i) * rowBytes;
  }
  png_read_image(png, decode->m_ppRows);
  png_read_end(png, nullptr);

  decode->m_image.m_wWidth = static_cast<uint16_t>(width);
  decode->m_image.m_wHeight = static_cast<uint16_t>(height);
  decode->m_image.m_bBitsPerPixel = static_cast<uint8_t>(channels * 8);
  return RESULT_OK;
}

int32_t DecodeGuarded(PNG_DECODE* decode) {
  // A non-zero value means TraceError jumped here; buffers already allocated are still reachable
  // through the record.
  if (setjmp(png_jmpbuf(decode->m_pPng)) != 0) return RESULT_FAILED;
  return Decode(decode);
}

}  // namespace

int32_t eReadPNG(CImageSource* source, const char* traceFile, TEXTURE_IMAGE* image) {
  png_byte signature = 0;
  if (!source->Read(&signature, 1) || png_sig_cmp(&signature, 0, 1) != 0) return RESULT_FAILED;

  PNG_DECODE decode = {};
  decode.m_pPng = png_create_read_struct(PNG_LIBPNG_VER_STRING, const_cast<char*>(traceFile),
                                         TraceError, TraceWarning);
  if (decode.m_pPng == nullptr) return RESULT_FAILED;
  decode.m_pInfo = png_create_info_struct(decode.m_pPng);
  int32_t result = RESULT_FAILED;
  if (decode.m_pInfo != nullptr) {
    png_set_read_fn(decode.m_pPng, source, epng_read_from_source);
    // The check above consumed one signature byte, so libpng must verify only the rest.
    png_set_sig_bytes(decode.m_pPng, 1);
    png_set_user_limits(decode.m_pPng, TEXTURE_MAX_SIDE, TEXTURE_MAX_SIDE);
    result = DecodeGuarded(&decode);
  }
  png_destroy_read_struct(&decode.m_pPng, &decode.m_pInfo, nullptr);
  free(decode.m_ppRows);
  if (result < 0) {
    free(decode.m_pPixels);
    return RESULT_FAILED;
  }
  *image = decode.m_image;
  // Must follow the copy, because the pixel pointer inside m_image was left null.
  image->m_pPixels = decode.m_pPixels;
  return RESULT_OK;
}
