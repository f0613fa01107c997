#pragma once
// The common base of the OpenGL ES index buffers: draws one sub-object record with
// glDrawElements from client memory, never past the index array and, when told the number
// of vertices available, never past the vertex array.

#include <GLES/gl.h>

#include <cstdint>

#include "engine3d/C3DObjectIndex.h"

// No limit on the vertices a draw may reach.
constexpr uint32_t VERTEX_LIMIT_NONE = 0xFFFFFFFF;

class C3DObjectIndexGLES : public C3DObjectIndex {
 public:
  C3DObjectIndexGLES() = default;
  ~C3DObjectIndexGLES() override = default;

  // RenderWithin with no vertex limit.
  void Render(ATTRIBUT* record) override;

  // Draws the record's primitives. The count of indices follows from the primitive count and
  // type, cut at the end of the index array; nothing is drawn for an unknown type, for fewer
  // indices than one primitive needs, or when an index reaches vertexLimit (the vertices
  // available from the record's vertex start). Returns whether it drew.
  bool RenderWithin(const ATTRIBUT& record, uint32_t vertexLimit);
  // The number of sub-object records that exist (0 without a table).
  uint32_t GetNumRecords() const { return m_pAttributs ? m_dwNumSubObj : 0; }

 protected:
  // The largest of count indices from first; the caller keeps the range inside the array.
  virtual uint32_t MaxIndex(uint32_t first, uint32_t count) const = 0;
  // Whether the index array exists; it then holds m_dwNumIndex elements.
  virtual bool HasIndices() const = 0;
  virtual void DrawElements(GLenum mode, uint32_t first, uint32_t count) const = 0;
};
