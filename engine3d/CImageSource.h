#pragma once
// The bytes of one image, from an open file or a memory block, read front to back and never
// past the image's last byte.

#include <cstddef>
#include <cstdint>
#include <cstdio>

class CImageSource {
 public:
  // size bytes of file from its current position.
  CImageSource(FILE* file, size_t size);
  // The size bytes at data.
  CImageSource(const void* data, size_t size);

  // Reads exactly count bytes into out; false when fewer remain (the source is then spent).
  bool Read(void* out, size_t count);
  size_t Remaining() const { return m_nRemaining; }

 private:
  FILE* m_pFile;
  const uint8_t* m_pData;
  size_t m_nRemaining;
};
