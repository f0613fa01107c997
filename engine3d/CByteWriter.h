#pragma once
// Little-endian fields written to a file through a buffer. The first failing write is kept:
// later fields are dropped and Finish reports it.

#include <cstddef>
#include <cstdint>
#include <cstdio>

class CByteWriter {
 public:
  explicit CByteWriter(FILE* file);

  CByteWriter(const CByteWriter&) = delete;
  CByteWriter& operator=(const CByteWriter&) = delete;

  void Uint32(uint32_t value);
  void Float(float value);
  // count bytes of data, then zeros up to width when count is smaller.
  void Padded(const void* data, size_t count, size_t width);
  // Writes what is buffered; false when any write failed.
  bool Finish();

 private:
  static constexpr size_t BUFFER_BYTES = 4096;

  void Byte(uint8_t value);
  void Flush();

  FILE* m_pFile;
  uint8_t m_buffer[BUFFER_BYTES];
  size_t m_nUsed;
  bool m_bFailed;
};
