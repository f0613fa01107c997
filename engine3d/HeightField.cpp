#include "engine3d/HeightField.h"

#include <cmath>

#include "engine3d/ShapeLimits.h"
#include "foundation/Random.h"
#include "foundation/Types.h"

namespace {

// Noise: a vertex is raised to NOISE_HIGH when its draw reaches NOISE_THRESHOLD.
constexpr float NOISE_THRESHOLD = 0.55f;
constexpr float NOISE_HIGH = 100.0f;
constexpr float SMOOTH_DIVISOR = 10.0f;
constexpr int SMOOTH_PASSES = 2;
// The smoothed height that becomes the first height of the model. Smoothed heights lie between
// 0 and 81 but seldom pass 50; those that do go on past the first height.
constexpr float RESCALE_HIGH = 50.0f;
constexpr uint32_t INDICES_PER_CELL = 6;

// Neighbours summed by the smoothing, in the order of the sum.
constexpr int32_t NEIGHBOURS[9][2] = {{0, 0}, {1, 0},  {-1, 0}, {0, 1},  {0, -1},
                                      {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

int32_t Wrapped(int32_t v, int32_t n) {
  if (v < 0) return v + n;
  return v >= n ? v - n : v;
}

struct GRID {
  int32_t n;  // cells per side
  int32_t w;  // vertices per side
  uint32_t At(int32_t column, int32_t row) const {
    return static_cast<uint32_t>(row) * static_cast<uint32_t>(w) + static_cast<uint32_t>(column);
  }
};

void Noise(SHARED_INFOS* shared, const GRID& grid, VECTOR3D* positions) {
  for (int32_t i = 0; i < grid.w; i++) {
    for (int32_t j = 0; j < grid.w; j++) {
      const bool high = RANDOM_FLOAT_EX(0.0f, 1.0f, shared) >= NOISE_THRESHOLD;
      positions[grid.At(i, j)].y = high ? NOISE_HIGH : 0.0f;
    }
  }
}

// One pass in place: later vertices see the heights already written. The last row and column
// are written together with the first, so they stay equal.
void Smooth(const GRID& grid, VECTOR3D* positions) {
  const int32_t n = grid.n;
  for (int32_t i = 0; i < grid.w; i++) {
    for (int32_t j = 0; j < grid.w; j++) {
      float sum = 0.0f;
      for (const auto& d : NEIGHBOURS)
        sum += positions[GetModuloIndex(i + d[0], j + d[1], grid.w)].y;
      const float h = sum / SMOOTH_DIVISOR;
      positions[grid.At(i, j)].y = h;
      if (i == n) positions[grid.At(0, j)].y = h;
      if (j == n) positions[grid.At(i, 0)].y = h;
      if (i == n && j == n) positions[grid.At(0, 0)].y = h;
    }
  }
}

// A smoothed height 0 becomes B and RESCALE_HIGH becomes A, each step rounded in this order:
// y := (A / D) x D + (y / -RESCALE_HIGH + 1) x D with D = B - A.
void Rescale(const MODEL_RANDOM_PLANE& model, size_t count, VECTOR3D* positions) {
  const float a = model.m_fHeightA;
  const float d = model.m_fHeightB - a;
  const float base = (a / d) * d;
  for (size_t k = 0; k < count; k++)
    positions[k].y = base + (positions[k].y / -RESCALE_HIGH + 1.0f) * d;
}

// The border at height 0, whatever the two heights are.
void FlattenBorder(const GRID& grid, VECTOR3D* positions) {
  for (int32_t e = 0; e < grid.w; e++) {
    positions[grid.At(e, 0)].y = 0.0f;
    positions[grid.At(e, grid.n)].y = 0.0f;
    positions[grid.At(0, e)].y = 0.0f;
    positions[grid.At(grid.n, e)].y = 0.0f;
  }
}

void Layout(const MODEL_RANDOM_PLANE& model, const GRID& grid, VECTOR3D* positions, VECTOR2D* uv) {
  const float cells = static_cast<float>(grid.n);
  const float step = model.m_fSize / cells;
  const float half = (cells * step) * 0.5f;
  for (int32_t i = 0; i < grid.w; i++) {
    for (int32_t j = 0; j < grid.w; j++) {
      const float fi = static_cast<float>(i), fj = static_cast<float>(j);
      const float u = i == 0 ? 0.0f : (1.0f / cells) * fi;
      const float v = j == 0 ? 1.0f : 1.0f + (-1.0f / cells) * fj;
      const uint32_t k = grid.At(i, j);
      uv[k] = VECTOR2D(u * model.m_fTextureScaleU, v * model.m_fTextureScaleV);
      positions[k] = VECTOR3D(fi * step - half, 0.0f, fj * step - half);
    }
  }
}

// Two triangles per cell, wound counter-clockwise seen from above (+y).
void Triangles(const GRID& grid, uint32_t* indices) {
  const uint32_t w = static_cast<uint32_t>(grid.w);
  size_t p = 0;
  for (int32_t i = 0; i < grid.n; i++) {
    for (int32_t j = 0; j < grid.n; j++) {
      const uint32_t base = grid.At(i, j);
      const uint32_t cell[INDICES_PER_CELL] = {base + w, base + 1, base,
                                               base + 1, base + w, base + w + 1};
      for (const uint32_t index : cell) indices[p++] = index;
    }
  }
}

}  // namespace

int32_t GetModuloIndex(int32_t x, int32_t y, int32_t n) {
  return Wrapped(y, n) * n + Wrapped(x, n);
}

int32_t eHeightFieldCounts(const MODEL_RANDOM_PLANE& model, uint32_t* vertices, uint32_t* indices) {
  const int32_t n = model.m_lSegments;
  const int32_t fewest = model.m_bTile ? 1 : 2;
  const float a = model.m_fHeightA, b = model.m_fHeightB;
  if (n < fewest || !Finite({model.m_fSize, a, b}) || a == b) return RESULT_FAILED;
  const uint64_t side = static_cast<uint64_t>(n) + 1;
  const uint64_t cells = static_cast<uint64_t>(n) * static_cast<uint64_t>(n);
  if (!WithinModelLimits(side * side, cells * INDICES_PER_CELL)) return RESULT_FAILED;
  *vertices = static_cast<uint32_t>(side * side);
  *indices = static_cast<uint32_t>(cells * INDICES_PER_CELL);
  return RESULT_OK;
}

void eHeightFieldFill(SHARED_INFOS* shared, const MODEL_RANDOM_PLANE& model, VECTOR3D* positions,
                      VECTOR2D* uv, uint32_t* indices) {
  const GRID grid = {model.m_lSegments, model.m_lSegments + 1};
  const size_t count = static_cast<size_t>(grid.w) * static_cast<size_t>(grid.w);
  Layout(model, grid, positions, uv);
  Noise(shared, grid, positions);
  for (int pass = 0; pass < SMOOTH_PASSES; pass++) Smooth(grid, positions);
  Rescale(model, count, positions);
  if (!model.m_bTile) FlattenBorder(grid, positions);
  Triangles(grid, indices);
}
