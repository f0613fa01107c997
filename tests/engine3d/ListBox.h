#pragma once
// A closed box of half size 1 about the origin as one triangle list over 8 shared corners,
// every face wound counter-clockwise seen from outside: the stencil shadows' test caster.

#include <cstdint>

#include "engine3d/C3DObject.h"

constexpr uint32_t LIST_BOX_VERTICES = 8;
constexpr uint32_t LIST_BOX_INDICES = 36;

// Corner k has x, y and z positive where bits 0, 1 and 2 of k are set.
inline VECTOR3D ListBoxCorner(uint32_t k) {
  const auto sign = [k](uint32_t bit) { return (k >> bit) & 1u ? 1.0f : -1.0f; };
  return VECTOR3D(sign(0), sign(1), sign(2));
}

constexpr uint32_t LIST_BOX_TRIANGLES[LIST_BOX_INDICES] = {
    0, 2, 1, 1, 2, 3,  // z = -1
    4, 5, 6, 5, 7, 6,  // z = +1
    0, 4, 2, 2, 4, 6,  // x = -1
    1, 3, 5, 3, 7, 5,  // x = +1
    0, 1, 4, 1, 5, 4,  // y = -1
    2, 6, 3, 3, 6, 7,  // y = +1
};

// Builds the box into object, all corners of one colour; false when the object cannot size.
inline bool BuildListBox(C3DObject* object, uint32_t color) {
  if (object->InitConstruct(1, LIST_BOX_VERTICES, LIST_BOX_INDICES) < 0) return false;
  object->BeginConstruct();
  for (uint32_t k = 0; k < LIST_BOX_VERTICES; k++) {
    const VECTOR3D corner = ListBoxCorner(k);
    object->SetVertex(k, corner, color, VECTOR2D(0.0f, 0.0f), corner, 0);
  }
  for (uint32_t p = 0; p < LIST_BOX_INDICES; p++) object->SetIndex(p, LIST_BOX_TRIANGLES[p]);
  object->SetSubObjParsingEx(0, 0, LIST_BOX_VERTICES, 0, LIST_BOX_INDICES, LIST_BOX_INDICES / 3,
                             PRIMITIVE_TRIANGLE_LIST, CULL_NONE, SUBOBJ_ALL);
  object->EndConstruct(true);
  return true;
}
