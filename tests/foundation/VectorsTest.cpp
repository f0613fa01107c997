/*
 * Checks the vector operators, matrix copies, the plane distance and the visibility test for
 * boxes. Simple matrices are used so that the expected results can be worked out by hand.
 * Comparisons are exact where rounding or copying is the point and tolerant elsewhere.
 */
#include "foundation/Vectors.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

void ExpectVector(const VECTOR3D& v, float x, float y, float z) {
  EXPECT_FLOAT_EQ(v.x, x);
  EXPECT_FLOAT_EQ(v.y, y);
  EXPECT_FLOAT_EQ(v.z, z);
}

void ExpectVector(const VECTOR4D& v, float x, float y, float z, float w) {
  EXPECT_FLOAT_EQ(v.x, x);
  EXPECT_FLOAT_EQ(v.y, y);
  EXPECT_FLOAT_EQ(v.z, z);
  EXPECT_FLOAT_EQ(v.w, w);
}

MATRIX3D Identity() {
  MATRIX3D m;
  for (int i = 0; i < 16; ++i) {
    // The diagonal of a 4 by 4 matrix lies at 0, 5, 10 and 15, the multiples of 5.
    m.m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
  }
  return m;
}

}  // namespace

TEST(VectorsTest, OperatorsWorkComponentWise) {
  const VECTOR3D a(1.0f, 2.0f, 3.0f);
  const VECTOR3D b(0.5f, -4.0f, 10.0f);
  ExpectVector(a + b, 1.5f, -2.0f, 13.0f);
  ExpectVector(a - b, 0.5f, 6.0f, -7.0f);
  ExpectVector(a * -2.0f, -2.0f, -4.0f, -6.0f);

  VECTOR3D sum = a;
  // Both additions must land in sum itself: x goes 1 + 0.5 + 0.5 = 2.
  VECTOR3D& chained = (sum += b) += b;
  EXPECT_EQ(&chained, &sum);
  ExpectVector(sum, 2.0f, -6.0f, 23.0f);

  VECTOR2D v2(3.0f, -1.5f);
  // The factors 2 and 0.5 cancel, so v2 is back at (3, -1.5) before the factor 4 makes it (12,
  // -6).
  VECTOR2D& scaled = (v2 *= 2.0f) *= 0.5f;
  EXPECT_EQ(&scaled, &v2);
  v2 *= 4.0f;
  EXPECT_FLOAT_EQ(v2.x, 12.0f);
  EXPECT_FLOAT_EQ(v2.y, -6.0f);

  const VECTOR4D p(1.0f, 2.0f, 3.0f, 4.0f);
  const VECTOR4D q(-1.0f, 0.5f, 2.0f, -8.0f);
  ExpectVector(p + q, 0.0f, 2.5f, 5.0f, -4.0f);
  ExpectVector(p - q, 2.0f, 1.5f, 1.0f, 12.0f);
  ExpectVector(-p, -1.0f, -2.0f, -3.0f, -4.0f);
}

TEST(VectorsTest, DivisionMultipliesByOneReciprocalWithoutCheckingZero) {
  ExpectVector(VECTOR3D(2.0f, -8.0f, 1.0f) / 4.0f, 0.5f, -2.0f, 0.25f);

  // 5 / 3 and 5 * (1 / 3) round differently in single precision.
  const VECTOR3D v = VECTOR3D(5.0f, 7.0f, 10.0f) / 3.0f;
  const float third = 1.0f / 3.0f;
  // An exact comparison is needed, because the tolerance of EXPECT_FLOAT_EQ would also accept a
  // direct division.
  EXPECT_EQ(v.x, 5.0f * third);
  EXPECT_EQ(v.y, 7.0f * third);
  EXPECT_EQ(v.z, 10.0f * third);

  // The reciprocal is infinite, so 1 and -1 become infinities of their own sign, and 0 times
  // infinity is NaN.
  const VECTOR3D byZero = VECTOR3D(1.0f, -1.0f, 0.0f) / 0.0f;
  EXPECT_TRUE(std::isinf(byZero.x) && byZero.x > 0.0f);
  EXPECT_TRUE(std::isinf(byZero.y) && byZero.y < 0.0f);
  EXPECT_TRUE(std::isnan(byZero.z));
}

TEST(VectorsTest, MatrixCopiesKeepAllSixteenEntriesInOrder) {
  MATRIX3D source;
  for (int i = 0; i < 16; ++i) {
    // Gives 1, 4, 7 up to 46, all different, so swapped entries would be noticed.
    source.m[i] = static_cast<float>(i * 3 + 1);
  }
  const MATRIX3D copied(source);
  MATRIX3D assigned = Identity();
  assigned = source;
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(copied.m[i], source.m[i]) << i;
    EXPECT_EQ(assigned.m[i], source.m[i]) << i;
  }
}

TEST(VectorsTest, PlaneDotCoordTakesThePointWithWOne) {
  const VECTOR4D plane(0.0f, 0.0f, 1.0f, -5.0f);
  const VECTOR3D point(7.0f, 8.0f, 9.0f);
  // Only z and w count here: 9 * 1 - 5 = 4.
  EXPECT_FLOAT_EQ(VECTOR4DPlaneDotCoord(&plane, &point), 4.0f);

  const VECTOR4D slanted(2.0f, -1.0f, 0.5f, 3.0f);
  const VECTOR3D other(1.0f, 4.0f, -2.0f);
  // 2 * 1 - 1 * 4 + 0.5 * -2 + 3 = 0, so this point lies on the plane.
  EXPECT_FLOAT_EQ(VECTOR4DPlaneDotCoord(&slanted, &other), 0.0f);
}

struct BoxCase {
  const char* name;
  VECTOR3D low;
  VECTOR3D high;
  // 0 when the box lies wholly beyond a plane, 2 when it is strictly inside and 1 for the rest,
  // including boxes that merely touch a face.
  uint8_t expected;
};

// The identity gives the planes of the cube [-1, 1] on every axis.
TEST(VectorsTest, CheckVisibleClassifiesBoxesAgainstTheCube) {
  const MATRIX3D m = Identity();
  // The box around the cube has all its corners outside and still gives 1, so testing corners for
  // being inside would not be enough. Boxes beyond a single plane check that one failing axis is
  // sufficient for 0.
  const BoxCase cases[] = {
      {"inside", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 2},
      {"exactly the cube", {-1.0f, -1.0f, -1.0f}, {1.0f, 1.0f, 1.0f}, 1},
      {"straddles x = 1", {0.5f, 0.0f, 0.0f}, {1.5f, 0.5f, 0.5f}, 1},
      {"straddles y = -1", {0.0f, -1.5f, 0.0f}, {0.5f, -0.5f, 0.5f}, 1},
      {"encloses the cube", {-5.0f, -5.0f, -5.0f}, {5.0f, 5.0f, 5.0f}, 1},
      {"touches x = 1 from outside", {1.0f, 0.0f, 0.0f}, {2.0f, 0.5f, 0.5f}, 1},
      {"touches z = -1 from outside", {0.0f, 0.0f, -2.0f}, {0.5f, 0.5f, -1.0f}, 1},
      {"beyond x = 1", {1.25f, 0.0f, 0.0f}, {2.0f, 0.5f, 0.5f}, 0},
      {"beyond x = -1", {-3.0f, 0.0f, 0.0f}, {-1.5f, 0.5f, 0.5f}, 0},
      {"beyond y = 1 only", {-0.5f, 1.5f, -0.5f}, {0.5f, 2.0f, 0.5f}, 0},
      {"beyond z = -1 only", {-0.5f, -0.5f, -9.0f}, {0.5f, 0.5f, -1.01f}, 0},
      {"segment inside", {-0.9f, 0.0f, 0.0f}, {0.9f, 0.0f, 0.0f}, 2},
      {"segment through", {-3.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}, 1},
  };
  for (const BoxCase& c : cases) {
    EXPECT_EQ(_VECTOR3DCheckVisible(&m, c.low, c.high), c.expected) << c.name;
  }
}

// Row 0 = (1, 0, 0, -3) and row 3 = (0, 0, 0, 1) give -1 <= x - 3 <= 1, so x in [2, 4].
TEST(VectorsTest, CheckVisibleUsesTheFourthColumnOfTheRows) {
  MATRIX3D m = Identity();
  // Entry 3 is the last one of row 0. The box around the origin now spans -3.5 to -2.5 after the
  // shift, below -1, and so gives 0.
  m.m[3] = -3.0f;
  const BoxCase cases[] = {
      {"inside the shifted slab", {2.5f, -0.5f, -0.5f}, {3.5f, 0.5f, 0.5f}, 2},
      {"around the origin", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 0},
      {"across x = 4", {3.5f, 0.0f, 0.0f}, {4.5f, 0.0f, 0.0f}, 1},
  };
  for (const BoxCase& c : cases) {
    EXPECT_EQ(_VECTOR3DCheckVisible(&m, c.low, c.high), c.expected) << c.name;
  }
}
