/*
 * Turns a sub-object record into one glDrawElements call, working out how many indices its
 * primitives need and cutting or refusing the draw where the arrays end.
 */
#include "engine3d/gles/C3DObjectIndexGLES.h"

namespace {

struct PRIMITIVE_GLES {
  GLenum m_eMode;
  uint32_t m_dwPerPrimitive;  // indices = primitives x per + extra
  uint32_t m_dwExtra;
  uint32_t m_dwMinimum;  // indices of the smallest drawable primitive
};

// By primitive type: strip, list, fan, lines, line strip, points.
constexpr PRIMITIVE_GLES PRIMITIVES[] = {
    {GL_TRIANGLE_STRIP, 1, 2, 3}, {GL_TRIANGLES, 3, 0, 3},  {GL_TRIANGLE_FAN, 1, 2, 3},
    {GL_LINES, 2, 0, 2},          {GL_LINE_STRIP, 1, 1, 2}, {GL_POINTS, 1, 0, 1},
};
constexpr uint32_t PRIMITIVE_TYPES = sizeof(PRIMITIVES) / sizeof(PRIMITIVES[0]);

}  // namespace

void C3DObjectIndexGLES::Render(ATTRIBUT* record) {
  if (record) RenderWithin(*record, VERTEX_LIMIT_NONE);
}

bool C3DObjectIndexGLES::RenderWithin(const ATTRIBUT& record, uint32_t vertexLimit) {
  if (record.m_dwPrimitiveType >= PRIMITIVE_TYPES || !HasIndices()) return false;
  // Also keeps the subtraction for available from wrapping below zero.
  if (record.m_dwIndexStart >= m_dwNumIndex) return false;
  const PRIMITIVE_GLES& primitive = PRIMITIVES[record.m_dwPrimitiveType];
  // Four strip triangles need 4 x 1 + 2 = 6 indices, four list triangles 4 x 3 + 0 = 12. 64 bits
  // keep a huge primitive count from wrapping.
  const uint64_t wanted =
      uint64_t{record.m_dwNumPrimitive} * primitive.m_dwPerPrimitive + primitive.m_dwExtra;
  const uint64_t available = uint64_t{m_dwNumIndex} - record.m_dwIndexStart;
  const uint32_t count = static_cast<uint32_t>(wanted < available ? wanted : available);
  if (count < primitive.m_dwMinimum) return false;
  // MaxIndex reads each index of the draw, so it is skipped when no limit is set.
  if (vertexLimit != VERTEX_LIMIT_NONE && MaxIndex(record.m_dwIndexStart, count) >= vertexLimit)
    return false;
  DrawElements(primitive.m_eMode, record.m_dwIndexStart, count);
  return true;
}
