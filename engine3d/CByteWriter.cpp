/*
 * Every field is broken into bytes that pass through Byte into one buffer, which goes to the file
 * when full. The rest is written only by Finish, so a caller must end with it.
 */
#include "engine3d/CByteWriter.h"

#include "foundation/Files.h"
#include "foundation/LittleEndian.h"

// A null file starts out as failed, so Flush never writes to it.
CByteWriter::CByteWriter(FILE* file) : m_pFile(file), m_buffer{}, m_nUsed(0), m_bFailed(!file) {}

void CByteWriter::Flush() {
  if (!m_bFailed && m_nUsed > 0) m_bFailed = FileWrite(m_buffer, 1, m_nUsed, m_pFile) != m_nUsed;
  // Reset after a failure too, so that Byte still has room for the fields being dropped.
  m_nUsed = 0;
}

void CByteWriter::Byte(uint8_t value) {
  if (m_nUsed == BUFFER_BYTES) Flush();
  m_buffer[m_nUsed++] = value;
}

void CByteWriter::Uint32(uint32_t value) {
  uint8_t bytes[4];
  LeWriteU32(bytes, value);
  Padded(bytes, sizeof(bytes), sizeof(bytes));
}

void CByteWriter::Float(float value) {
  uint8_t bytes[4];
  LeWriteF32(bytes, value);
  Padded(bytes, sizeof(bytes), sizeof(bytes));
}

void CByteWriter::Padded(const void* data, size_t count, size_t width) {
  const uint8_t* const bytes = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < width; i++) Byte(i < count ? bytes[i] : 0);
}

bool CByteWriter::Finish() {
  Flush();
  return !m_bFailed;
}
