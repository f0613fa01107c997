/*
 * Decodes one JPEG into a bottom-up pixel block. Both entry points describe their input in a
 * JPEG_INPUT and pass it to Read, which sets up the error handlers, runs the decode under setjmp
 * and cleans up. A fatal libjpeg error jumps out of any depth of the library back to
 * DecodeGuarded, so whatever must be freed is reachable from JPEG_DECODE, which Read owns.
 */
#include "engine3d/JpegReader.h"

#include <csetjmp>
#include <cstdlib>
#include <cstring>

#include "engine3d/JpegSource.h"
#include "foundation/Trace.h"
#include "foundation/Types.h"

namespace {

// The standard error manager whose messages go to the trace file and whose fatal errors jump
// back into the reader.
struct JPEG_ERROR {
  // Must stay the first member: ErrorOf turns libjpeg's pointer to the manager into a pointer to
  // the whole record.
  jpeg_error_mgr m_manager;
  jmp_buf m_jump;
  const char* m_pszTraceFile;
};

// Where the compressed bytes come from: a file with a limit, or a memory block; and where the
// library's messages go.
struct JPEG_INPUT {
  FILE* m_pFile;
  uint32_t m_dwLimit;
  const void* m_pData;
  uint32_t m_dwSize;
  const char* m_pszTraceFile;
};

// Everything a decode owns, kept outside the frame that calls setjmp.
struct JPEG_DECODE {
  jpeg_decompress_struct m_info;
  JPEG_ERROR m_error;
  uint8_t* m_pPixels;
  TEXTURE_IMAGE m_image;
};

JPEG_ERROR* ErrorOf(j_common_ptr cinfo) { return reinterpret_cast<JPEG_ERROR*>(cinfo->err); }

void TraceMessage(j_common_ptr cinfo, const char* kind) {
  char message[JMSG_LENGTH_MAX];
  (*cinfo->err->format_message)(cinfo, message);
  eTRACE(ErrorOf(cinfo)->m_pszTraceFile, TRACE_LEVEL, "# libjpeg %s: %s\n", kind, message);
}

void OutputWarning(j_common_ptr cinfo) { TraceMessage(cinfo, "warning"); }

// libjpeg requires that error_exit does not return, since its code goes on as if the call ended
// there.
[[noreturn]] void ErrorExit(j_common_ptr cinfo) {
  TraceMessage(cinfo, "error");
  longjmp(ErrorOf(cinfo)->m_jump, 1);
}

bool IsRefusedColourSpace(J_COLOR_SPACE space) { return space == JCS_CMYK || space == JCS_YCCK; }

// May leave through longjmp on a libjpeg error: only plain data lives in this frame.
int32_t Decode(JPEG_DECODE* decode, const JPEG_INPUT* input) {
  j_decompress_ptr const cinfo = &decode->m_info;
  jpeg_create_decompress(cinfo);
  boolean requireImage = TRUE;
  if (input->m_pFile != nullptr) {
    ejpeg_stdio_src(cinfo, input->m_pFile, input->m_dwLimit);
    requireImage = FALSE;
  } else {
    ejpeg_memory_src(cinfo, input->m_pData, input->m_dwSize);
  }
  // A stream holding only tables fails either way: with TRUE libjpeg raises an error, with FALSE
  // it returns a code other than JPEG_HEADER_OK.
  if (jpeg_read_header(cinfo, requireImage) != JPEG_HEADER_OK) return RESULT_FAILED;
  if (IsRefusedColourSpace(cinfo->jpeg_color_space)) return RESULT_FAILED;
  // Checking the size for one component refuses an oversized picture before libjpeg allocates its
  // working buffers for it.
  if (eTextureImageBytes(cinfo->image_width, cinfo->image_height, 1) == 0) return RESULT_FAILED;

  jpeg_start_decompress(cinfo);
  const uint32_t width = cinfo->output_width;
  const uint32_t height = cinfo->output_height;
  const uint32_t components = static_cast<uint32_t>(cinfo->output_components);
  if (components != 1 && components != 3) return RESULT_FAILED;
  const size_t bytes = eTextureImageBytes(width, height, components);
  if (bytes == 0) return RESULT_FAILED;
  const size_t rowBytes = static_cast<size_t>(width) * components;
  // The row comes from libjpeg's image pool, so it needs no free here, even after a jump.
  JSAMPARRAY const row = (*cinfo->mem->alloc_sarray)(
      reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE, static_cast<JDIMENSION>(rowBytes), 1);
  // Stored in decode at once, so that Read can free the pixels if a later call jumps out.
  decode->m_pPixels = static_cast<uint8_t*>(calloc(bytes, 1));
  if (decode->m_pPixels == nullptr) return RESULT_FAILED;

  while (cinfo->output_scanline < height) {
    const size_t top = cinfo->output_scanline;
    if (jpeg_read_scanlines(cinfo, row, 1) != 1) return RESULT_FAILED;
    // Rows are stored in reverse without padding: for a height of 4, scanline 0 goes to row 3 and
    // scanline 3 to row 0.
    memcpy(decode->m_pPixels + (height - 1 - top) * rowBytes, row[0], rowBytes);
  }
  jpeg_finish_decompress(cinfo);

  decode->m_image.m_wWidth = static_cast<uint16_t>(width);
  decode->m_image.m_wHeight = static_cast<uint16_t>(height);
  decode->m_image.m_bBitsPerPixel = static_cast<uint8_t>(components * 8);
  return RESULT_OK;
}

int32_t DecodeGuarded(JPEG_DECODE* decode, const JPEG_INPUT* input) {
  // The frame that called setjmp must still be active when longjmp runs, so Decode is called from
  // here and the jump buffer is not used after this function returns.
  if (setjmp(decode->m_error.m_jump) != 0) return RESULT_FAILED;
  return Decode(decode, input);
}

int32_t Read(const JPEG_INPUT& input, TEXTURE_IMAGE* image) {
  // Zeroed so that the cleanup below works however early the decode stops: the pixel pointer is
  // then null, which free accepts.
  JPEG_DECODE decode = {};
  // jpeg_std_error fills in the whole manager, so the two replacements must come after it, and all
  // of it before jpeg_create_decompress, which may already report an error.
  decode.m_info.err = jpeg_std_error(&decode.m_error.m_manager);
  decode.m_error.m_manager.error_exit = ErrorExit;
  decode.m_error.m_manager.output_message = OutputWarning;
  decode.m_error.m_pszTraceFile = input.m_pszTraceFile;
  const int32_t result = DecodeGuarded(&decode, &input);
  jpeg_destroy_decompress(&decode.m_info);
  if (result < 0) {
    free(decode.m_pPixels);
    return RESULT_FAILED;
  }
  *image = decode.m_image;
  // The caller now owns the pixels, which were allocated with calloc.
  image->m_pPixels = decode.m_pPixels;
  return RESULT_OK;
}

}  // namespace

int32_t eReadJPEGFromFile(FILE* file, uint32_t limit, const char* traceFile,
                          TEXTURE_IMAGE* image) {
  // A null file is decoded as an empty memory block, and so fails with libjpeg's empty-input
  // error.
  const JPEG_INPUT input = {file, limit, nullptr, 0, traceFile};
  return Read(input, image);
}

int32_t eReadJPEGFromMemory(const void* data, uint32_t size, const char* traceFile,
                            TEXTURE_IMAGE* image) {
  const JPEG_INPUT input = {nullptr, JPEG_SOURCE_NO_LIMIT, data, size, traceFile};
  return Read(input, image);
}
