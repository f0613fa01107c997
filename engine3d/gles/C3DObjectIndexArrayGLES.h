#pragma once
// The index array of an OpenGL ES index buffer, with elements of type T (16 or 32 bits).
// SetIndex and GetIndex work through the cursor, open between BeginConstruct and
// EndConstruct; positions outside the array are ignored (GetIndex answers 0xFFFFFFFF).

#include <cstdint>
#include <new>

#include "engine3d/gles/C3DObjectIndexGLES.h"
#include "foundation/Types.h"

template <typename T, GLenum GlType, INDEX_TYPE Type>
class C3DObjectIndexArrayGLES : public C3DObjectIndexGLES {
 public:
  C3DObjectIndexArrayGLES() : m_pIndexBuffer(nullptr), m_pIndexCursor(nullptr) {
    m_eIndexType = Type;
  }
  ~C3DObjectIndexArrayGLES() override { delete[] m_pIndexBuffer; }

  // Frees the index array after the table; on failure nothing is freed.
  int32_t Unload() override {
    if (C3DObjectIndexGLES::Unload() < 0) return RESULT_FAILED;
    FreeIndices();
    return RESULT_OK;
  }
  void* GetIndexBuffer() override { return m_pIndexBuffer; }
  // A new table and a zeroed array of numIndex elements; the old array goes first.
  int32_t InitConstruct(uint32_t numSubObj, uint32_t numIndex) override {
    FreeIndices();
    if (C3DObjectIndexGLES::InitConstruct(numSubObj, numIndex) < 0) return RESULT_FAILED;
    m_pIndexBuffer = new (std::nothrow) T[numIndex]();
    return m_pIndexBuffer ? RESULT_OK : RESULT_FAILED;
  }
  void BeginConstruct() override { m_pIndexCursor = m_pIndexBuffer; }
  // Stores the low bits of value that T holds.
  void SetIndex(uint32_t position, uint32_t value) override {
    if (m_pIndexCursor && position < m_dwNumIndex) m_pIndexCursor[position] = static_cast<T>(value);
  }
  uint32_t GetIndex(uint32_t position) override {
    return m_pIndexCursor && position < m_dwNumIndex ? uint32_t{m_pIndexCursor[position]}
                                                     : 0xFFFFFFFF;
  }
  void EndConstruct(bool) override { m_pIndexCursor = nullptr; }

  T* m_pIndexBuffer;
  T* m_pIndexCursor;

 protected:
  uint32_t MaxIndex(uint32_t first, uint32_t count) const override {
    uint32_t most = 0;
    for (const T* p = m_pIndexBuffer + first; p != m_pIndexBuffer + first + count; ++p) {
      if (*p > most) most = *p;
    }
    return most;
  }
  bool HasIndices() const override { return m_pIndexBuffer != nullptr; }
  void DrawElements(GLenum mode, uint32_t first, uint32_t count) const override {
    glDrawElements(mode, static_cast<GLsizei>(count), GlType, m_pIndexBuffer + first);
  }

 private:
  void FreeIndices() {
    delete[] m_pIndexBuffer;
    m_pIndexBuffer = nullptr;
    m_pIndexCursor = nullptr;
  }
};
