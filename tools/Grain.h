#pragma once
// Repeatable fine noise for cloth and paper.

#include <cmath>
#include <cstdint>

// A value in -1..1 that changes from cell to cell, cellsPerUnit cells per design unit.
inline float Grain(float x, float y, float cellsPerUnit) {
  const uint32_t cx = static_cast<uint32_t>(static_cast<int32_t>(std::floor(x * cellsPerUnit)));
  const uint32_t cy = static_cast<uint32_t>(static_cast<int32_t>(std::floor(y * cellsPerUnit)));
  uint32_t h = cx * 73856093u ^ cy * 19349663u;
  h ^= h >> 13;
  h *= 0x5BD1E995u;
  h ^= h >> 15;
  return static_cast<float>(h & 0xFFFF) / 32767.5f - 1.0f;
}
