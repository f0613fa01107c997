#pragma once
// The grid and heights of a random plane: n x n cells, W = n + 1 vertices per side, vertex
// k(i, j) = W * j + i for column i and row j, heights along y. The heights are noise from the
// shared generator, smoothed twice by a 3 x 3 box on a torus, rescaled linearly from the two
// heights of the model (the rare noise above the first height's level goes on past it), then
// either flattened at the border to height 0 or left seamless for tiling (the last row and
// column equal the first).

#include <cstdint>

#include "engine3d/ProceduralModels.h"
#include "foundation/SharedInfos.h"
#include "foundation/Vectors.h"

// The index of cell (x, y) in an n x n grid read as a torus, for cells at most one step
// outside the grid.
int32_t GetModuloIndex(int32_t x, int32_t y, int32_t n);

// The vertex and index counts of the model's grid. RESULT_FAILED, nothing written, when the
// model cannot be built: fewer than one cell per side (two with a flattened border, which
// needs an inner vertex), counts beyond a model's limits (RAW_MAX_VERTICES, RAW_MAX_INDICES),
// a size or heights that are not finite, or equal heights.
int32_t eHeightFieldCounts(const MODEL_RANDOM_PLANE& model, uint32_t* vertices, uint32_t* indices);

// Fills the grid of a model that eHeightFieldCounts accepts into arrays of its counts:
// positions with their heights, texture coordinates and the triangles' indices. Draws one
// random value per vertex, columns outer, so a seed fixes the terrain.
void eHeightFieldFill(SHARED_INFOS* shared, const MODEL_RANDOM_PLANE& model, VECTOR3D* positions,
                      VECTOR2D* uv, uint32_t* indices);
