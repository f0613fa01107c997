#pragma once
// libjpeg data sources: a file source that hands over no byte beyond a limit, and a memory
// source. Both end the data they hand over with an end-of-image marker once the image's
// bytes are spent, so a truncated image decodes with a warning instead of reading on.

#include <cstdint>
#include <cstdio>

#include <jpeglib.h>

// No limit for ejpeg_stdio_src.
constexpr uint32_t JPEG_SOURCE_NO_LIMIT = 0xFFFFFFFFu;

struct ejpeg_source_mgr {
  jpeg_source_mgr m_source;
  FILE* m_pFile;           // file source; null for the memory source
  uint32_t m_dwLimit;      // bytes of the file that belong to the image
  uint32_t m_dwTotal;      // bytes handed to the decoder so far
  JOCTET* m_pBuffer;       // file read buffer with room for a two-byte marker
  const JOCTET* m_pData;   // memory source: the caller's block
  uint32_t m_dwCount;      // bytes in the buffer after the last fill; memory: the block's size
  boolean m_bStartOfFile;  // no fill has delivered data yet
};

// Reads the image from file's current position, at most limit bytes. The record and its
// buffer come from the decompressor's permanent pool (reused when it already has a source).
void ejpeg_stdio_src(j_decompress_ptr cinfo, FILE* file, uint32_t limit);

// Reads the image from size bytes at data.
void ejpeg_memory_src(j_decompress_ptr cinfo, const void* data, uint32_t size);
