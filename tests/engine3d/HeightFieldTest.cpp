// The random plane's grid and heights, built on plain arrays.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine3d/HeightField.h"
#include "foundation/Random.h"
#include "foundation/Types.h"

namespace {

// A filled grid with the arrays it was built in: n cells per side make n + 1 vertices per side,
// stored row after row.
struct FIELD {
  uint32_t n;  // cells per side
  std::vector<VECTOR3D> positions;
  std::vector<VECTOR2D> uv;
  std::vector<uint32_t> indices;
  // For n = 3, column 2 of row 1 is vertex 4 * 1 + 2 = 6.
  float Height(uint32_t column, uint32_t row) const { return positions[(n + 1) * row + column].y; }
};

// The size of 12 puts x and z between -6 and 6. The two texture scales differ, so that exchanged u
// and v would show.
MODEL_RANDOM_PLANE Model(int32_t segments, float a, float b, bool tile) {
  MODEL_RANDOM_PLANE model = {};
  model.m_fSize = 12.0f;
  model.m_lSegments = segments;
  model.m_fHeightA = a;
  model.m_fHeightB = b;
  model.m_bTile = tile ? 1 : 0;
  model.m_fTextureScaleU = 2.0f;
  model.m_fTextureScaleV = 3.0f;
  return model;
}

class HeightFieldTest : public ::testing::Test {
 protected:
  // Seeds the generator anew on each call, so that fields made from the same model and seed can be
  // compared. The fill is given no array sizes: the counts asked for first must be exactly what it
  // writes.
  FIELD Make(const MODEL_RANDOM_PLANE& model, uint32_t seed) {
    INIT_RANDOM_INTERNAL(m_shared.get(), seed);
    uint32_t vertices = 0, indices = 0;
    EXPECT_EQ(eHeightFieldCounts(model, &vertices, &indices), RESULT_OK);
    FIELD field = {static_cast<uint32_t>(model.m_lSegments), std::vector<VECTOR3D>(vertices),
                   std::vector<VECTOR2D>(vertices), std::vector<uint32_t>(indices)};
    eHeightFieldFill(m_shared.get(), model, field.positions.data(), field.uv.data(),
                     field.indices.data());
    return field;
  }

  // Holds the generator's state, which Make seeds and TheSeedFixesTheTerrain also draws from
  // directly.
  std::unique_ptr<SHARED_INFOS> m_shared = std::make_unique<SHARED_INFOS>();
};

// With 5 per side the index is 5 * y + x after wrapping: (2, 3) gives 17, and (0, -1) becomes (0,
// 4) and gives 20.
TEST(ModuloIndexTest, NeighboursOneStepOutsideWrapAround) {
  const struct {
    int32_t x, y, index;
  } cases[] = {{-1, 0, 4}, {5, 5, 0}, {2, 3, 17}, {0, -1, 20}, {4, 4, 24}, {-1, -1, 24}};
  for (const auto& c : cases) EXPECT_EQ(GetModuloIndex(c.x, c.y, 5), c.index) << c.x << "," << c.y;
}

// A grid of n segments needs (n + 1) * (n + 1) vertices and 6 * n * n indices, tiled or not. 1672
// segments need 16773504 indices and pass, 1673 need 16793574 and do not. 0x7FFFFFFF is there for
// overflow: in 32 bits its counts would wrap to 0 vertices and 6 indices and look small.
TEST(HeightFieldCountsTest, SizesAreCheckedBeforeAnythingIsMade) {
  const float nan = std::nanf(""), inf = INFINITY;
  MODEL_RANDOM_PLANE unsized = Model(4, 0, 5, true);
  unsized.m_fSize = inf;
  const struct {
    MODEL_RANDOM_PLANE model;
    int32_t result;
    uint32_t vertices, indices;
  } cases[] = {
      {Model(1, 0, 5, true), RESULT_OK, 4, 6},
      {Model(2, 0, 5, false), RESULT_OK, 9, 24},
      {Model(1672, 0, 5, true), RESULT_OK, 1673u * 1673u, 6u * 1672u * 1672u},
      {Model(1673, 0, 5, true), RESULT_FAILED, 0, 0},  // more indices than a model holds
      {Model(2048, 0, 5, true), RESULT_FAILED, 0, 0},  // and more vertices
      {Model(0x7FFFFFFF, 0, 5, true), RESULT_FAILED, 0, 0},
      {Model(0, 0, 5, true), RESULT_FAILED, 0, 0},
      {Model(-3, 0, 5, true), RESULT_FAILED, 0, 0},
      {Model(1, 0, 5, false), RESULT_FAILED, 0, 0},  // a border and nothing inside it
      {Model(4, 5, 5, true), RESULT_FAILED, 0, 0},
      {Model(4, nan, 5, true), RESULT_FAILED, 0, 0},
      {Model(4, 0, -inf, true), RESULT_FAILED, 0, 0},
      {unsized, RESULT_FAILED, 0, 0},
  };
  for (const auto& c : cases) {
    uint32_t vertices = 0, indices = 0;
    EXPECT_EQ(eHeightFieldCounts(c.model, &vertices, &indices), c.result) << c.model.m_lSegments;
    // Both counts start at 0, so a refused model must not leave a partial count behind.
    EXPECT_EQ(vertices, c.vertices) << c.model.m_lSegments;
    EXPECT_EQ(indices, c.indices) << c.model.m_lSegments;
  }
}

TEST_F(HeightFieldTest, TheGridCoversTheSquareWithTrianglesFacingUp) {
  const FIELD field = Make(Model(3, -1, 4, true), 7);
  EXPECT_FLOAT_EQ(field.positions[0].x, -6.0f);
  EXPECT_FLOAT_EQ(field.positions[0].z, -6.0f);
  EXPECT_FLOAT_EQ(field.positions.back().x, 6.0f);
  EXPECT_FLOAT_EQ(field.positions.back().z, 6.0f);
  // Texture u grows with x, v with -z, each up to its scale.
  EXPECT_FLOAT_EQ(field.uv[0].x, 0.0f);
  EXPECT_FLOAT_EQ(field.uv[0].y, 3.0f);
  EXPECT_FLOAT_EQ(field.uv.back().x, 2.0f);
  // The bound is absolute because EXPECT_FLOAT_EQ, which counts units of the last place, would
  // leave next to no room around zero.
  EXPECT_NEAR(field.uv.back().y, 0.0f, 1e-6f);
  float area = 0.0f;
  for (size_t t = 0; t < field.indices.size(); t += 3) {
    const VECTOR3D& a = field.positions[field.indices[t]];
    const VECTOR3D& b = field.positions[field.indices[t + 1]];
    const VECTOR3D& c = field.positions[field.indices[t + 2]];
    // The y part of (b - a) x (c - a): twice the area seen from above, positive when the
    // triangle turns counter-clockwise about +y.
    const float up = (b.z - a.z) * (c.x - a.x) - (b.x - a.x) * (c.z - a.z);
    // With each area positive, none can cancel another in the sum below.
    EXPECT_GT(up, 0.0f) << "triangle " << t / 3;
    area += up / 2.0f;
  }
  // The square is 12 by 12. A missing triangle would make the sum smaller and an overlap larger,
  // while the random heights do not matter to areas seen from above.
  EXPECT_FLOAT_EQ(area, 144.0f);
}

TEST_F(HeightFieldTest, TheSeedFixesTheTerrain) {
  const MODEL_RANDOM_PLANE model = Model(8, 0, 10, false);
  const FIELD first = Make(model, 1234);
  // Taken before the next Make seeds the generator again: it is the draw that follows those of the
  // fill.
  const uint32_t next = RANOM_INTERNAL(m_shared.get());
  const FIELD again = Make(model, 1234);
  const FIELD other = Make(model, 4321);
  bool same = true, differs = false;
  for (size_t k = 0; k < first.positions.size(); k++) {
    // Exact comparison is right here, as both runs do the same arithmetic on the same draws.
    same = same && first.positions[k].y == again.positions[k].y;
    differs = differs || first.positions[k].y != other.positions[k].y;
  }
  EXPECT_TRUE(same);
  EXPECT_TRUE(differs);
  // One draw per vertex.
  INIT_RANDOM_INTERNAL(m_shared.get(), 1234);
  // 8 segments make 81 vertices. The border's are counted too, although this model is not tiled
  // and their heights end up at zero.
  for (size_t k = 0; k < first.positions.size(); k++) RANOM_INTERNAL(m_shared.get());
  EXPECT_EQ(RANOM_INTERNAL(m_shared.get()), next);
}

// The height a smoothed noise height becomes: 0 gives B, 50 gives A, and every other height lies
// on the same line.
float Rescaled(float noise, float a, float b) { return b + noise / 50.0f * (a - b); }

TEST_F(HeightFieldTest, HeightsStayWithinTheRescaledNoiseWithTheBorderAtZero) {
  // A line that falls from B to A, one that rises, and one wholly below zero.
  const struct { float a, b; } cases[] = {{2.0f, 30.0f}, {30.0f, 2.0f}, {-5.0f, -4.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.a);
    // Smoothed heights lie between 0 and 81. The rescale rounds each step, so its ends may miss
    // by a few units of the last place.
    const float top = Rescaled(81.0f, c.a, c.b);
    const float slack = 1e-5f * std::fmax(std::fabs(c.b), std::fabs(top));
    // The line may run either way, so the ends are sorted: A = 2 and B = 30 put top at 30 - 1.62 *
    // 28 = -15.36, below B, while the exchanged pair puts it at 47.36, above B.
    const float low = std::fmin(c.b, top) - slack, high = std::fmax(c.b, top) + slack;
    for (uint32_t seed = 1; seed <= 20; seed++) {
      const FIELD field = Make(Model(16, c.a, c.b, false), seed);
      // Started at the opposite ends, so that the first inner height within the bounds replaces
      // both; equal values at the end would mean a flat inside.
      float lowest = high, highest = low;
      for (uint32_t i = 0; i <= field.n; i++) {
        for (uint32_t j = 0; j <= field.n; j++) {
          const float h = field.Height(i, j);
          const bool border = i == 0 || j == 0 || i == field.n || j == field.n;
          // Border heights skip the range check, since zero can lie outside it: A = -5 and B = -4
          // allow about -5.62 to -4.
          if (border) {
            EXPECT_EQ(h, 0.0f) << i << "," << j;
            continue;
          }
          EXPECT_GE(h, low);
          EXPECT_LE(h, high);
          lowest = std::fmin(lowest, h);
          highest = std::fmax(highest, h);
        }
      }
      EXPECT_LT(lowest, highest) << "a flat inside, seed " << seed;
    }
  }
}

TEST_F(HeightFieldTest, EverySmoothedHeightIsRescaledOnTheSameLine) {
  // With A = 50 and B = 0 the heights read as the smoothed noise itself. Smoothed heights
  // average about 31 and seldom pass 50: those few land beyond A like any other on the line.
  const struct { float a, b; } cases[] = {{0.0f, 50.0f}, {2.0f, 30.0f}, {-5.0f, -4.0f}};
  size_t vertices = 0;
  double sum = 0.0;
  float highest = 0.0f;
  for (uint32_t seed = 1; seed <= 20; seed++) {
    // Tiled, so that no border is set to zero and every vertex shows its noise. The same seed
    // below gives each vertex the same noise, which lets the fields be compared vertex by vertex.
    const FIELD noise = Make(Model(16, 50.0f, 0.0f, true), seed);
    for (const VECTOR3D& p : noise.positions) {
      EXPECT_GE(p.y, 0.0f);
      EXPECT_LE(p.y, 81.0f);
      sum += p.y;
      highest = std::fmax(highest, p.y);
      vertices++;
    }
    for (const auto& c : cases) {
      const FIELD field = Make(Model(16, c.a, c.b, true), seed);
      for (size_t k = 0; k < field.positions.size(); k++) {
        // Noise of 31 with A = 2 and B = 30, for example, must come out as 30 - 0.62 * 28 = 12.64.
        EXPECT_NEAR(field.positions[k].y, Rescaled(noise.positions[k].y, c.a, c.b), 1e-4f)
            << "heights " << c.a << ", " << c.b << ", seed " << seed << " vertex " << k;
      }
    }
  }
  const double mean = sum / static_cast<double>(vertices);
  // The mean is taken over 20 seeds of 289 vertices each, 5780 heights, so a single odd field
  // moves it little.
  EXPECT_GT(mean, 28.0);
  EXPECT_LT(mean, 34.0);
  // Without a height beyond 50, the comparison above could not tell a line that runs on past A
  // from one cut off there.
  EXPECT_GT(highest, 50.0f) << "the highest noise passes A";
}

TEST_F(HeightFieldTest, ATiledFieldHasMatchingOppositeEdges) {
  const FIELD field = Make(Model(9, 1.0f, 6.0f, true), 99);
  bool border = true;
  for (uint32_t e = 0; e <= field.n; e++) {
    // Exact equality, because opposite edges must meet without a seam when the field is repeated.
    // The loop includes both ends, so all four corners must agree as well.
    EXPECT_EQ(field.Height(e, 0), field.Height(e, field.n)) << e;
    EXPECT_EQ(field.Height(0, e), field.Height(field.n, e)) << e;
    border = border && field.Height(e, 0) == 1.0f && field.Height(0, e) == 1.0f;
  }
  EXPECT_FALSE(border) << "the edges are not flattened";
}

}  // namespace
