#pragma once
// The checks every procedural shape makes of its record before it allocates anything.

#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "engine3d/C3DObjectRaw.h"

// Whether a shape of these counts, taken in 64 bits, stays within a model's limits.
inline bool WithinModelLimits(uint64_t vertices, uint64_t indices) {
  return vertices <= RAW_MAX_VERTICES && indices <= RAW_MAX_INDICES;
}

// Whether every size, radius or height of a record is a finite number.
inline bool Finite(std::initializer_list<float> values) {
  for (const float value : values) {
    if (!std::isfinite(value)) return false;
  }
  return true;
}
