#pragma once
// One vertex of the screen object's vertex array, as it lies in memory.

#include <cstdint>

#include "foundation/Vectors.h"

struct SCREEN_VERTEX_GLES {
  VECTOR3D m_vPosition;  // in pixels
  uint32_t m_dwColor;    // 4 bytes R, G, B, A
  VECTOR2D m_vTexture1;  // u, then 1 - v
};
