/*
 * Serves exact-length reads from a file or a memory block while counting down the bytes left; a
 * failed read sets that count to zero, so later reads of one byte or more fail too.
 */
#include "engine3d/CImageSource.h"

#include <cstring>

#include "foundation/Files.h"

CImageSource::CImageSource(FILE* file, size_t size)
    : m_pFile(file), m_pData(nullptr), m_nRemaining(file != nullptr ? size : 0) {}

CImageSource::CImageSource(const void* data, size_t size)
    : m_pFile(nullptr),
      m_pData(static_cast<const uint8_t*>(data)),
      m_nRemaining(data != nullptr ? size : 0) {}

bool CImageSource::Read(void* out, size_t count) {
  if (count > m_nRemaining) {
    m_nRemaining = 0;
    return false;
  }
  if (m_pFile != nullptr) {
    if (FileRead(out, 1, count, m_pFile) != count) {
      m_nRemaining = 0;
      return false;
    }
  } else if (count != 0) {
    memcpy(out, m_pData, count);
    m_pData += count;
  }
  m_nRemaining -= count;
  return true;
}
