/*
 * Feeds libjpeg from a file in blocks or from one memory block. The ejpeg_ functions install the
 * callbacks and leave the buffer empty, so the decompressor's first read calls the fill function.
 * Each fill passes its bytes on through Hand, which also counts them and ends the start-of-file
 * state. Once the data has run out, a fill supplies an end-of-image marker, so a truncated picture
 * can still finish decoding.
 */
#include "engine3d/JpegSource.h"

#include <jerror.h>

#include <cstring>

#include "foundation/Files.h"

namespace {

constexpr size_t JPEG_FILE_BLOCK = 4096;
constexpr size_t JPEG_MARKER_BYTES = 2;

const JOCTET END_OF_IMAGE[JPEG_MARKER_BYTES] = {0xFF, JPEG_EOI};

ejpeg_source_mgr* SourceOf(j_decompress_ptr cinfo) {
  return reinterpret_cast<ejpeg_source_mgr*>(cinfo->src);
}

void Hand(j_decompress_ptr cinfo, const JOCTET* bytes, size_t count) {
  ejpeg_source_mgr* const source = SourceOf(cinfo);
  source->m_source.next_input_byte = bytes;
  source->m_source.bytes_in_buffer = count;
  source->m_dwTotal += static_cast<uint32_t>(count);
  source->m_bStartOfFile = FALSE;
}

void init_source(j_decompress_ptr cinfo) { SourceOf(cinfo)->m_bStartOfFile = TRUE; }

// Nothing is given back: the file stays where the last block ended, which may be past the
// picture's end marker, so a caller that reads on must set the position itself.
void term_source(j_decompress_ptr) {}

boolean fill_file_buffer(j_decompress_ptr cinfo) {
  ejpeg_source_mgr* const source = SourceOf(cinfo);
  size_t wanted = JPEG_FILE_BLOCK;
  bool atLimit = false;
  if (source->m_dwLimit != JPEG_SOURCE_NO_LIMIT) {
    // The supplied end markers are counted too, so the total can pass the limit and a plain
    // subtraction would wrap. With a limit of 5000 the fills read 4096 and 904 bytes, then a
    // marker brings the total to 5002.
    const uint32_t left =
        source->m_dwTotal < source->m_dwLimit ? source->m_dwLimit - source->m_dwTotal : 0;
    if (left < wanted) wanted = left;
    atLimit = left == 0;
  }
  const size_t count = wanted != 0 ? FileRead(source->m_pBuffer, 1, wanted, source->m_pFile) : 0;
  if (count != 0) {
    source->m_dwCount = static_cast<uint32_t>(count);
    Hand(cinfo, source->m_pBuffer, count);
    return TRUE;
  }
  // Input without a single byte is an error, as there is no picture to finish; ERREXIT does not
  // return.
  if (source->m_bStartOfFile) ERREXIT(cinfo, JERR_INPUT_EMPTY);
  // Reaching the limit is an expected end and gives no warning, unlike a file that stops before
  // it.
  if (!atLimit) WARNMS(cinfo, JWRN_JPEG_EOF);
  memcpy(source->m_pBuffer, END_OF_IMAGE, JPEG_MARKER_BYTES);
  source->m_dwCount = JPEG_MARKER_BYTES;
  Hand(cinfo, source->m_pBuffer, JPEG_MARKER_BYTES);
  return TRUE;
}

boolean fill_memory_buffer(j_decompress_ptr cinfo) {
  ejpeg_source_mgr* const source = SourceOf(cinfo);
  // The first fill hands over the whole block, so any later one means that the data has run out.
  if (!source->m_bStartOfFile) {
    WARNMS(cinfo, JWRN_JPEG_EOF);
    Hand(cinfo, END_OF_IMAGE, JPEG_MARKER_BYTES);
    return TRUE;
  }
  if (source->m_dwCount == 0) ERREXIT(cinfo, JERR_INPUT_EMPTY);
  Hand(cinfo, source->m_pData, source->m_dwCount);
  return TRUE;
}

void skip_input_data(j_decompress_ptr cinfo, long count) {
  if (count <= 0) return;
  jpeg_source_mgr* const source = cinfo->src;
  // Skipping 5000 bytes with 10 buffered takes 10, then a full block of 4096, then 894 of the
  // next. Past the end of the data each refill still supplies two bytes, so the loop ends.
  while (count > static_cast<long>(source->bytes_in_buffer)) {
    count -= static_cast<long>(source->bytes_in_buffer);
    (*source->fill_input_buffer)(cinfo);
  }
  source->next_input_byte += count;
  source->bytes_in_buffer -= static_cast<size_t>(count);
}

// The decompressor's source record, allocated and cleared on first use.
ejpeg_source_mgr* InstallSource(j_decompress_ptr cinfo, boolean (*fill)(j_decompress_ptr)) {
  // Needs a decompressor already created, for its memory pools. The permanent pool keeps the
  // record until the decompressor is destroyed, so a later call reuses it, and the clearing lets
  // ejpeg_stdio_src see that no buffer exists yet.
  if (cinfo->src == nullptr) {
    void* const record = (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo),
                                                    JPOOL_PERMANENT, sizeof(ejpeg_source_mgr));
    memset(record, 0, sizeof(ejpeg_source_mgr));
    cinfo->src = static_cast<jpeg_source_mgr*>(record);
  }
  ejpeg_source_mgr* const source = SourceOf(cinfo);
  source->m_source.init_source = init_source;
  source->m_source.fill_input_buffer = fill;
  source->m_source.skip_input_data = skip_input_data;
  source->m_source.resync_to_restart = jpeg_resync_to_restart;
  source->m_source.term_source = term_source;
  source->m_source.next_input_byte = nullptr;
  source->m_source.bytes_in_buffer = 0;
  source->m_dwTotal = 0;
  source->m_dwCount = 0;
  return source;
}

}  // namespace

void ejpeg_stdio_src(j_decompress_ptr cinfo, FILE* file, uint32_t limit) {
  ejpeg_source_mgr* const source = InstallSource(cinfo, fill_file_buffer);
  if (source->m_pBuffer == nullptr) {
    source->m_pBuffer = static_cast<JOCTET*>(
        (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT,
                                   JPEG_FILE_BLOCK + JPEG_MARKER_BYTES));
  }
  source->m_pFile = file;
  source->m_dwLimit = limit;
  source->m_pData = nullptr;
}

void ejpeg_memory_src(j_decompress_ptr cinfo, const void* data, uint32_t size) {
  ejpeg_source_mgr* const source = InstallSource(cinfo, fill_memory_buffer);
  source->m_pFile = nullptr;
  source->m_dwLimit = JPEG_SOURCE_NO_LIMIT;
  // The block is not copied, so it must stay valid until decoding ends.
  source->m_pData = static_cast<const JOCTET*>(data);
  // Set after InstallSource, which resets the count to 0.
  source->m_dwCount = data != nullptr ? size : 0;
}
