/*
 * Pins down the conventions of the maths object with numbers worked out by hand. A matrix is
 * sixteen floats stored row by row and a point is a row vector multiplied from the left, so the
 * position sits in entries 12 to 14. The fixture starts from an identity and adds transforms with
 * the object's own builders, each new one acting on a point before those already there. Many
 * outputs are first filled with a marker value, which shows what a call writes and what it leaves.
 * Exact inputs are compared with tolerance 0, rounded results with a small margin.
 */
#include "foundation/CMaths3D.h"

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "foundation/Angles.h"
#include "foundation/Types.h"

namespace {

// Margin for results that pass through a root, a division or trigonometry, where float rounding
// makes an exact match too strict.
constexpr float TOLERANCE = 1e-5f;

// Entry e[4 * r + c] becomes row r, column c, so a literal of sixteen numbers reads as four rows.
MATRIX3D FromEntries(const float (&e)[16]) {
  MATRIX3D m;
  for (int i = 0; i < 16; ++i) {
    m.m[i] = e[i];
  }
  return m;
}

// Gives a matrix a known content before a call, so that entries the call does not write can be
// recognised.
MATRIX3D Filled(float value) {
  MATRIX3D m;
  for (float& e : m.m) {
    e = value;
  }
  return m;
}

// Two integer matrices and their product and determinants, worked out by hand.
const MATRIX3D A = FromEntries({2, 0, 1, 3, 1, -1, 0, 2, 0, 3, 1, 1, 4, 1, -2, 0});
const MATRIX3D B = FromEntries({1, 2, 0, -1, 0, 1, 3, 2, 2, 0, 1, 1, -1, 1, 0, 3});
// A times B with the rows of A on the left. The first entry is 2*1 + 0*0 + 1*2 + 3*(-1) = 1. The
// small whole numbers are exact in float, so products can be compared without a margin.
const MATRIX3D AX_B = FromEntries({1, 7, 1, 8, -1, 3, -3, 3, 1, 4, 10, 10, 0, 9, 1, -4});
const MATRIX3D BX_B = FromEntries({2, 3, 6, 0, 4, 3, 6, 11, 3, 5, 1, 2, -4, 2, 3, 12});

// A tolerance of 0 demands equal values. A NaN fails at any tolerance, because no comparison with
// it holds.
void ExpectMatrixNear(const MATRIX3D& actual, const MATRIX3D& expected, float tolerance,
                      const char* what = "") {
  for (int i = 0; i < 16; ++i) {
    EXPECT_NEAR(actual.m[i], expected.m[i], tolerance) << what << " entry " << i;
  }
}

void ExpectVectorNear(const VECTOR3D& actual, const VECTOR3D& expected, float tolerance,
                      const char* what = "") {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

class Maths3DTest : public ::testing::Test {
protected:
  // Starts from sevens so that an entry the identity call failed to write would spoil the tests
  // built on it.
  MATRIX3D Identity() {
    MATRIX3D m = Filled(7.0f);
    maths._MATRIX3DIdentity(&m);
    return m;
  }

  // Rotation about all three axes followed by a move: a rigid transform.
  MATRIX3D Rigid() {
    MATRIX3D m = Identity();
    maths._MATRIX3DRotationX(&m, 0.3f);
    maths._MATRIX3DRotationY(&m, -1.1f);
    maths._MATRIX3DRotationZ(&m, 2.0f);
    // Added last, so it acts on a point first. The position entries therefore hold (4, -2, 7)
    // turned by the three rotations, not those numbers themselves.
    maths._MATRIX3DTranslationXYZ(&m, 4.0f, -2.0f, 7.0f);
    return m;
  }

  // Takes references so that tests can pass temporaries, whose address they could not take
  // themselves.
  VECTOR3D Transform(const MATRIX3D& m, const VECTOR3D& v) {
    return maths._VECTOR3DTransformCoord(&v, &m);
  }

  CMaths3D maths;
};

// ---- Vectors ----

TEST_F(Maths3DTest, DotProductReturnsTheCrossProduct) {
  const VECTOR3D x(1.0f, 0.0f, 0.0f);
  const VECTOR3D y(0.0f, 1.0f, 0.0f);
  ExpectVectorNear(maths._VECTOR3DDotProduct(&x, &y), VECTOR3D(0.0f, 0.0f, 1.0f), 0.0f);
  EXPECT_EQ(maths._VECTOR3DVec3Dot(&x, &y), 0.0f);

  const VECTOR3D a(1.0f, 2.0f, 3.0f);
  const VECTOR3D b(4.0f, 5.0f, 6.0f);
  // Despite its name, this method returns a vector, the cross product: (2*6 - 3*5, 3*4 - 1*6, 1*5
  // - 2*4) = (-3, 6, -3). The scalar product comes from _VECTOR3DVec3Dot: 4 + 10 + 18 = 32.
  ExpectVectorNear(maths._VECTOR3DDotProduct(&a, &b), VECTOR3D(-3.0f, 6.0f, -3.0f), 0.0f);
  ExpectVectorNear(maths._VECTOR3DVec3Cross(&a, &b), VECTOR3D(-3.0f, 6.0f, -3.0f), 0.0f);
  // Swapping the operands flips the sign, so the argument order matters to callers that derive a
  // facing from it.
  ExpectVectorNear(maths._VECTOR3DVec3Cross(&b, &a), VECTOR3D(3.0f, -6.0f, 3.0f), 0.0f);
  EXPECT_EQ(maths._VECTOR3DVec3Dot(&a, &b), 32.0f);
}

TEST_F(Maths3DTest, LengthsAndNormalisationKeepZeroVectors) {
  const VECTOR2D v2(3.0f, -4.0f);
  EXPECT_FLOAT_EQ(maths._VECTOR2DLength(&v2), 5.0f);
  const VECTOR2D n2 = maths._VECTOR2DNormalize(&v2);
  EXPECT_FLOAT_EQ(n2.x, 0.6f);
  EXPECT_FLOAT_EQ(n2.y, -0.8f);

  // The length is exact: 4 + 9 + 36 = 49, whose root is 7.
  const VECTOR3D v3(2.0f, -3.0f, 6.0f);
  EXPECT_FLOAT_EQ(maths._VECTOR3DLength(&v3), 7.0f);
  ExpectVectorNear(maths._VECTOR3DNormalize(&v3), VECTOR3D(2.0f / 7, -3.0f / 7, 6.0f / 7),
                   TOLERANCE);

  // Dividing by a length of 0 would give NaN. The zero vector has to come back unchanged, so
  // callers can normalise without a check of their own.
  const VECTOR2D zero2(0.0f, 0.0f);
  const VECTOR2D z2 = maths._VECTOR2DNormalize(&zero2);
  EXPECT_EQ(z2.x, 0.0f);
  EXPECT_EQ(z2.y, 0.0f);
  const VECTOR3D zero3(0.0f, 0.0f, 0.0f);
  ExpectVectorNear(maths._VECTOR3DNormalize(&zero3), zero3, 0.0f);
}

TEST_F(Maths3DTest, TransformCoordIgnoresTheFourthColumn) {
  // Fourth column (0.5, 1, 2, 3) would change every result if it were divided by w.
  const MATRIX3D m =
      FromEntries({1, 2, 0, 0.5f, 0, 1, 3, 1, 2, 0, 1, 2, 10, 20, 30, 3});
  // x is 1*1 + 2*0 + 3*2 + 10 = 17. The fourth column would give w = 0.5 + 2 + 6 + 3 = 11.5, so a
  // division by it could not go unnoticed.
  const VECTOR3D v(1.0f, 2.0f, 3.0f);
  const VECTOR3D expected(17.0f, 24.0f, 39.0f);
  ExpectVectorNear(maths._VECTOR3DTransformCoord(&v, &m), expected, 0.0f);
  ExpectVectorNear(_VECTOR3DTransformCoordEx(&v, &m), expected, 0.0f);
  EXPECT_EQ(maths._VECTOR3DTransformCoordZ(&v, &m), 39.0f);

  // A w of 2 counts the position row twice: x is 1 + 0 + 6 + 2*10 = 27. The resulting w of 14.5 is
  // returned with the vector and not divided out.
  const VECTOR4D v4(1.0f, 2.0f, 3.0f, 2.0f);
  const VECTOR4D q = maths._VECTOR4DTransformCoord(&v4, &m);
  EXPECT_EQ(q.x, 27.0f);
  EXPECT_EQ(q.y, 44.0f);
  EXPECT_EQ(q.z, 69.0f);
  EXPECT_EQ(q.w, 14.5f);
}

TEST_F(Maths3DTest, LimitRaisesToMinThenLowersToMax) {
  struct Case {
    const char* name;
    VECTOR3D v, max, min, expected;
  };
  // The bounds follow the vector as max, then min. In the last row they are crossed: 0 is raised
  // to 2 and then lowered to 1, so the order of the two steps decides the result.
  const Case cases[] = {
      {"clamped", {-1.0f, 0.5f, 2.0f}, {1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.5f, 1.0f}},
      {"bounds inclusive", {1.0f, 0.0f, -2.0f}, {1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, -2.0f},
       {1.0f, 0.0f, -2.0f}},
      {"max wins over min", {0.0f, 5.0f, -5.0f}, {1.0f, 1.0f, 1.0f}, {2.0f, 2.0f, 2.0f},
       {1.0f, 1.0f, 1.0f}},
  };
  for (const Case& c : cases) {
    // _VECTOR3DLimit changes its argument, so it works on a copy; _VECTOR3DLimitEx returns the
    // result and can take the case's own vector.
    VECTOR3D v = c.v;
    maths._VECTOR3DLimit(&v, &c.max, &c.min);
    ExpectVectorNear(v, c.expected, 0.0f, c.name);
    ExpectVectorNear(maths._VECTOR3DLimitEx(&c.v, &c.max, &c.min), c.expected, 0.0f, c.name);
  }
}

TEST_F(Maths3DTest, ProjectMapsToScreenPixelsWithYDown) {
  const MATRIX3D identity = Identity();
  struct Case {
    const char* name;
    uint32_t width, height;
    VECTOR3D point, expected;
  };
  // These rows fit x = (nx + 1) * (width >> 1), y = height - (ny + 1) * (height >> 1) and z = (nz
  // + 1) / 2. For height 481 the top is 481 - 2*240 = 1, not 0, because the halved height is cut
  // to a whole number.
  const Case cases[] = {
      {"centre", 320, 480, {0.0f, 0.0f, 0.0f}, {160.0f, 240.0f, 0.5f}},
      {"top right far", 320, 480, {1.0f, 1.0f, 1.0f}, {320.0f, 0.0f, 1.0f}},
      {"bottom left near", 320, 480, {-1.0f, -1.0f, -1.0f}, {0.0f, 480.0f, 0.0f}},
      // Halves are integer: 321 >> 1 = 160, 481 >> 1 = 240.
      {"odd size", 321, 481, {1.0f, 1.0f, 0.0f}, {320.0f, 1.0f, 0.5f}},
  };
  for (const Case& c : cases) {
    // A null world matrix is accepted and stands for no world transform.
    const VECTOR3D p =
        maths._VECTOR3DProject(c.width, c.height, nullptr, &identity, &identity, &c.point);
    ExpectVectorNear(p, c.expected, TOLERANCE, c.name);
  }

  // World, view and projection are all applied; w divides.
  MATRIX3D world = Identity();
  maths._MATRIX3DTranslationXYZ(&world, 0.0f, 0.0f, 10.0f);
  MATRIX3D view = Identity();
  maths._MATRIX3DTranslationXYZ(&view, 5.0f, 0.0f, 0.0f);
  MATRIX3D projection;
  maths._MATRIX3DPerspectiveFovLH(&projection, PI / 2, 1.0f, 1.0f, 100.0f);
  const VECTOR3D origin(0.0f, 0.0f, 0.0f);
  // The origin moves to (5, 0, 10) through world and view. With a quarter-turn field of view x
  // stays 5 and w becomes 10, so the normalised x is 0.5 and the pixel is 1.5 * 160 = 240.
  const VECTOR3D p = maths._VECTOR3DProject(320, 480, &world, &view, &projection, &origin);
  EXPECT_NEAR(p.x, (0.5f + 1.0f) * 160.0f, 1e-3f);
  EXPECT_NEAR(p.y, 240.0f, 1e-3f);

  // A point in the eye plane has w = 0.
  const VECTOR3D inEyePlane(3.0f, 1.0f, 0.0f);
  ExpectVectorNear(maths._VECTOR3DProject(320, 480, nullptr, &identity, &projection, &inEyePlane),
                   VECTOR3D(0.0f, 0.0f, -1.0f), 0.0f, "w = 0");
}

TEST_F(Maths3DTest, UnProjectMapsScreenToNormalisedSpaceWithoutFlippingY) {
  const MATRIX3D identity = Identity();
  // Pixel row 480 becomes y = +1 here, while _VECTOR3DProject puts y = +1 at row 0. A round trip
  // through both therefore mirrors y, and a caller has to flip it.
  const VECTOR3D corner(320.0f, 480.0f, 1.0f);
  ExpectVectorNear(maths._VECTOR3DUnProject(320, 480, &identity, &corner),
                   VECTOR3D(1.0f, 1.0f, 1.0f), TOLERANCE, "far corner");
  const VECTOR3D origin(0.0f, 0.0f, 0.0f);
  ExpectVectorNear(maths._VECTOR3DUnProject(320, 480, &identity, &origin),
                   VECTOR3D(-1.0f, -1.0f, -1.0f), TOLERANCE, "origin");

  // The centre pixel with depth 0.75 becomes (0, 0, 0.5) in normalised space; dividing by w = 0.5
  // then gives z = 1.
  MATRIX3D halfW = Identity();
  halfW.m[15] = 0.5f;
  const VECTOR3D centre(160.0f, 240.0f, 0.75f);
  ExpectVectorNear(maths._VECTOR3DUnProject(320, 480, &halfW, &centre),
                   VECTOR3D(0.0f, 0.0f, 1.0f), TOLERANCE, "divided by w");

  // With a zero matrix w is 0, and the origin is expected in place of a division by zero.
  const MATRIX3D zero = Filled(0.0f);
  ExpectVectorNear(maths._VECTOR3DUnProject(320, 480, &zero, &centre), origin, 0.0f, "w = 0");
}

TEST_F(Maths3DTest, SphereVisibilityAgainstTheUnitCube) {
  const MATRIX3D identity = Identity();
  struct Case {
    const char* name;
    VECTOR3D centre;
    float radius;
    bool expected;
  };
  // With two identities the visible space is the cube from -1 to 1. A sphere at 1.5 with radius
  // 0.6 reaches 0.9 and counts as visible; with radius 0.4 it stops at 1.1 and does not.
  const Case cases[] = {
      {"at the centre", {0.0f, 0.0f, 0.0f}, 0.5f, true},
      {"reaches in along x", {1.5f, 0.0f, 0.0f}, 0.6f, true},
      {"short of x = 1", {1.5f, 0.0f, 0.0f}, 0.4f, false},
      {"reaches in along y only", {0.0f, 1.5f, 0.0f}, 0.6f, true},
      {"reaches in along z only", {0.0f, 0.0f, -1.5f}, 0.6f, true},
      {"far away", {3.0f, 3.0f, 3.0f}, 1.0f, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(maths._VECTOR3DIsVisible(&identity, &identity, &c.centre, c.radius), c.expected)
        << c.name;
  }
}

TEST_F(Maths3DTest, SphereVisibilityThroughViewAndProjection) {
  // The view moves the world 20 forward; the frustum looks along +z.
  MATRIX3D view = Identity();
  maths._MATRIX3DTranslationXYZ(&view, 0.0f, 0.0f, 20.0f);
  MATRIX3D projection;
  maths._MATRIX3DPerspectiveFovLH(&projection, PI / 2, 1.0f, 1.0f, 100.0f);
  struct Case {
    const char* name;
    VECTOR3D centre;
    bool expected;
  };
  // The view turns z = -10 into depth 10, where the quarter-turn frustum is 10 wide to each side.
  // At x = 10.5 the slanted plane is about 0.5 / 1.41 = 0.35 away, within the radius of 1. At y =
  // 14 it is about 2.8 away, so the sphere is hidden.
  const Case cases[] = {
      {"straight ahead", {0.0f, 0.0f, -10.0f}, true},
      {"off to the side", {50.0f, 0.0f, -10.0f}, false},
      {"near the edge", {10.5f, 0.0f, -10.0f}, true},
      {"above the top", {0.0f, 14.0f, -10.0f}, false},
      {"behind the eye", {0.0f, 0.0f, -30.0f}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(maths._VECTOR3DIsVisible(&view, &projection, &c.centre, 1.0f), c.expected)
        << c.name;
  }
}

// ---- Matrices ----

TEST_F(Maths3DTest, IdentityEqualityAndTranspose) {
  MATRIX3D m = Filled(3.0f);
  maths._MATRIX3DPreTransform(&m);
  EXPECT_TRUE(maths._MATRIX3DIsIdentity(&m));
  EXPECT_TRUE(maths._MATRIX3DIsEquals(&m, &m));
  // One entry from the start, the middle and the end catches a comparison that stops early. The
  // change of 1e-6 shows that equality is meant exactly, without a margin.
  for (int i : {0, 7, 15}) {
    MATRIX3D changed = m;
    changed.m[i] += 1e-6f;
    EXPECT_FALSE(maths._MATRIX3DIsIdentity(&changed)) << i;
    EXPECT_FALSE(maths._MATRIX3DIsEquals(&m, &changed)) << i;
  }

  MATRIX3D t;
  maths._MATRIX3DTranspose(&t, &A);
  // With source and target the same, a plain copy loop would overwrite entries before reading
  // them.
  MATRIX3D inPlace = A;
  maths._MATRIX3DTranspose(&inPlace, &inPlace);
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      EXPECT_EQ(t.m[4 * r + c], A.m[4 * c + r]);
      EXPECT_EQ(inPlace.m[4 * r + c], A.m[4 * c + r]);
    }
  }
}

TEST_F(Maths3DTest, PositionAndAxesUseTheirRows) {
  MATRIX3D m = Filled(0.0f);
  const VECTOR3D right(1.0f, 2.0f, 3.0f), up(4.0f, 5.0f, 6.0f), at(7.0f, 8.0f, 9.0f);
  // Each setter writes three entries of one row: right 0 to 2, up 4 to 6, at 8 to 10, position 12
  // to 14. The fourth column keeps the zeros of the fill.
  maths._MATRIX3DSetVECT_RIGHT(&m, &right);
  maths._MATRIX3DSetVECT_UP(&m, &up);
  maths._MATRIX3DSetVECT_AT(&m, &at);
  maths._MATRIX3DSetPositionXYZ(&m, 10.0f, 11.0f, 12.0f);
  ExpectMatrixNear(m, FromEntries({1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 0}), 0.0f);

  ExpectVectorNear(maths._MATRIX3DGetVECT_RIGHT(&m), right, 0.0f, "right");
  ExpectVectorNear(maths._MATRIX3DGetVECT_UP(&m), up, 0.0f, "up");
  ExpectVectorNear(maths._MATRIX3DGetVECT_AT(&m), at, 0.0f, "at");
  ExpectVectorNear(maths._MATRIX3DGetPosition(&m), VECTOR3D(10.0f, 11.0f, 12.0f), 0.0f);
  const VECTOR3D p(-1.0f, -2.0f, -3.0f);
  maths._MATRIX3DSetPosition(&m, &p);
  ExpectVectorNear(maths._MATRIX3DGetPosition(&m), p, 0.0f);
}

TEST_F(Maths3DTest, MultiplyGivesTheProductWhateverAliases) {
  MATRIX3D out = Filled(9.0f);
  maths._MATRIX3DMultiply(&out, &A, &B);
  ExpectMatrixNear(out, AX_B, 0.0f, "separate");

  // Writing straight into an output that is also an input would feed finished entries into later
  // sums. The three aliased calls cover the left operand, the right operand and both at once.
  MATRIX3D m = A;
  maths._MATRIX3DMultiply(&m, &m, &B);
  ExpectMatrixNear(m, AX_B, 0.0f, "out is a");

  m = B;
  maths._MATRIX3DMultiply(&m, &A, &m);
  ExpectMatrixNear(m, AX_B, 0.0f, "out is b");

  m = B;
  maths._MATRIX3DMultiply(&m, &m, &m);
  ExpectMatrixNear(m, BX_B, 0.0f, "square");
}

TEST_F(Maths3DTest, RowProductsFillOnlyTheirRow) {
  using RowProduct = void (CMaths3D::*)(MATRIX3D*, const MATRIX3D*, const MATRIX3D*);
  struct Case {
    int row;
    RowProduct product;
  };
  // The methods are named after columns, yet each one fills a row: _MATRIX3DMultiplyCol2 writes
  // entries 8 to 11.
  const Case cases[] = {{0, &CMaths3D::_MATRIX3DMultiplyCol0},
                        {1, &CMaths3D::_MATRIX3DMultiplyCol1},
                        {2, &CMaths3D::_MATRIX3DMultiplyCol2},
                        {3, &CMaths3D::_MATRIX3DMultiplyCol3}};
  for (const Case& c : cases) {
    // The filler -9 does not occur in the product, so an untouched entry cannot pass for a
    // computed one.
    MATRIX3D out = Filled(-9.0f);
    (maths.*c.product)(&out, &A, &B);
    // A row of the product depends on the same row of the left operand, so working in place is
    // possible as long as that row is read before it is written.
    MATRIX3D inPlace = A;
    (maths.*c.product)(&inPlace, &inPlace, &B);
    for (int i = 0; i < 16; ++i) {
      // Integer division gives the row of an entry: 9 / 4 = 2.
      const bool inRow = i / 4 == c.row;
      EXPECT_EQ(out.m[i], inRow ? AX_B.m[i] : -9.0f) << "row " << c.row << " entry " << i;
      EXPECT_EQ(inPlace.m[i], inRow ? AX_B.m[i] : A.m[i]) << "row " << c.row << " entry " << i;
    }
  }
}

TEST_F(Maths3DTest, DeterminantOfKnownMatrices) {
  MATRIX3D scaled = Identity();
  maths._MATRIX3DScalingXYZ(&scaled, 2.0f, 3.0f, 4.0f);
  maths._MATRIX3DTranslationXYZ(&scaled, 5.0f, 6.0f, 7.0f);
  const MATRIX3D rowsSwapped = FromEntries({0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  const MATRIX3D cycled = FromEntries({0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1});
  // The second row is twice the first, which makes the determinant 0.
  const MATRIX3D singular = FromEntries({1, 2, 3, 4, 2, 4, 6, 8, 0, 1, 0, 1, 5, 0, 5, 0});
  struct Case {
    const char* name;
    MATRIX3D m;
    float expected;
  };
  // Scales multiply to 2*3*4 = 24 and the move adds nothing. One swap of rows turns the sign,
  // while a cycle of three rows equals two swaps and keeps it.
  const Case cases[] = {
      {"identity", Identity(), 1.0f},   {"scaled and moved", scaled, 24.0f},
      {"rows swapped", rowsSwapped, -1.0f}, {"rows cycled", cycled, 1.0f},
      {"rigid", Rigid(), 1.0f},         {"general a", A, -28.0f},
      {"general b", B, 47.0f},          {"singular", singular, 0.0f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(maths._MATRIX3DGetDeterminant(&c.m), c.expected, TOLERANCE) << c.name;
  }
}

TEST_F(Maths3DTest, InverseUndoesAffineTransforms) {
  MATRIX3D scaled = Rigid();
  maths._MATRIX3DScalingXYZ(&scaled, 2.0f, 0.5f, 4.0f);
  struct Case {
    const char* name;
    MATRIX3D m;
    float reciprocal;
  };
  // The reported factor is one over the determinant. The scales 2, 0.5 and 4 multiply to 4, so the
  // second case expects 0.25, and the rotation and move do not change that.
  const Case cases[] = {{"rigid", Rigid(), 1.0f}, {"scaled", scaled, 0.25f}};
  const MATRIX3D identity = Identity();
  for (const Case& c : cases) {
    MATRIX3D inverse = Filled(5.0f);
    float reciprocal = 0.0f;
    maths._MATRIX3DInverse(&inverse, &reciprocal, &c.m);
    EXPECT_NEAR(reciprocal, c.reciprocal, TOLERANCE) << c.name;

    MATRIX3D product;
    // Both orders are multiplied out, since a mistake in the position row could be missed by
    // looking at the entries alone.
    maths._MATRIX3DMultiply(&product, &inverse, &c.m);
    ExpectMatrixNear(product, identity, 1e-5f, c.name);
    maths._MATRIX3DMultiply(&product, &c.m, &inverse);
    ExpectMatrixNear(product, identity, 1e-5f, c.name);

    // The short form overwrites its argument and has to give the same values as the long form,
    // with no margin.
    MATRIX3D inPlace = c.m;
    maths._MATRIX3DInverse(&inPlace);
    ExpectMatrixNear(inPlace, inverse, 0.0f, c.name);
  }
}

TEST_F(Maths3DTest, InverseCopiesTheFourthColumnAndOverflowsWhenSingular) {
  MATRIX3D m = Rigid();
  // These values make the matrix no longer affine. The method carries the fourth column over as it
  // stands, so its result is a true inverse only when that column is (0, 0, 0, 1).
  m.m[3] = 0.25f;
  m.m[7] = -0.5f;
  m.m[11] = 2.0f;
  m.m[15] = 3.0f;
  MATRIX3D inverse;
  float reciprocal;
  maths._MATRIX3DInverse(&inverse, &reciprocal, &m);
  EXPECT_EQ(inverse.m[3], 0.25f);
  EXPECT_EQ(inverse.m[7], -0.5f);
  EXPECT_EQ(inverse.m[11], 2.0f);
  EXPECT_EQ(inverse.m[15], 3.0f);

  // Flattening y makes the determinant 0 and its reciprocal infinite. Nothing else reports the
  // failure, so a caller that may hold such a matrix has to test the factor.
  MATRIX3D singular = Identity();
  maths._MATRIX3DScalingXYZ(&singular, 1.0f, 0.0f, 1.0f);
  maths._MATRIX3DInverse(&inverse, &reciprocal, &singular);
  EXPECT_FALSE(std::isfinite(reciprocal));
  EXPECT_FALSE(std::isfinite(inverse.m[0]));
}

TEST_F(Maths3DTest, NoScalingNormalisesTheAxesOrResetsThem) {
  MATRIX3D m = Rigid();
  const MATRIX3D rigid = m;
  // Scaling added to a rotation stretches the axis rows, so their lengths 2, 3 and 0.5 are the
  // scales that _MATRIX3DGetScaling reads back.
  maths._MATRIX3DScalingXYZ(&m, 2.0f, 3.0f, 0.5f);
  m.m[3] = 0.125f;
  ExpectVectorNear(maths._MATRIX3DGetScaling(&m), VECTOR3D(2.0f, 3.0f, 0.5f), TOLERANCE);

  maths._MATRIX3DNoScaling(&m);
  ExpectVectorNear(maths._MATRIX3DGetScaling(&m), VECTOR3D(1.0f, 1.0f, 1.0f), TOLERANCE);
  // The list leaves out the fourth column, which is not part of the axes; entry 3 was changed
  // above and is checked on its own to have survived.
  for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14}) {
    EXPECT_NEAR(m.m[i], rigid.m[i], TOLERANCE) << i;
  }
  EXPECT_EQ(m.m[3], 0.125f);

  // An axis of length 0 has no direction left to normalise. The axes are expected to end as those
  // of the identity, while the position (1, 2, 3) stays.
  MATRIX3D flat = Identity();
  maths._MATRIX3DScalingXYZ(&flat, 3.0f, 0.0f, 2.0f);
  maths._MATRIX3DSetPositionXYZ(&flat, 1.0f, 2.0f, 3.0f);
  maths._MATRIX3DNoScaling(&flat);
  MATRIX3D expected = Identity();
  maths._MATRIX3DSetPositionXYZ(&expected, 1.0f, 2.0f, 3.0f);
  ExpectMatrixNear(flat, expected, 0.0f, "zero axis");
}

// ---- Transform builders ----

TEST_F(Maths3DTest, BuildersMoveAndScalePoints) {
  struct Case {
    const char* name;
    std::function<MATRIX3D*(MATRIX3D*)> build;
    VECTOR3D expected;
  };
  const VECTOR3D t(1.0f, 2.0f, 3.0f);
  const VECTOR3D s(2.0f, 3.0f, 4.0f);
  // The two combined cases are named in the order the point meets the steps, the reverse of the
  // calls. Move then scale gives x = (1 + 3) * 2 = 8; scale then move gives 1*2 + 3 = 5.
  const Case cases[] = {
      {"TranslationX", [&](MATRIX3D* m) { return maths._MATRIX3DTranslationX(m, 2.0f); },
       {3.0f, 1.0f, 1.0f}},
      {"TranslationY", [&](MATRIX3D* m) { return maths._MATRIX3DTranslationY(m, 2.0f); },
       {1.0f, 3.0f, 1.0f}},
      {"TranslationZ", [&](MATRIX3D* m) { return maths._MATRIX3DTranslationZ(m, 2.0f); },
       {1.0f, 1.0f, 3.0f}},
      {"Translation", [&](MATRIX3D* m) { return maths._MATRIX3DTranslation(m, &t); },
       {2.0f, 3.0f, 4.0f}},
      {"TranslationXYZ",
       [&](MATRIX3D* m) { return maths._MATRIX3DTranslationXYZ(m, -1.0f, -1.0f, 5.0f); },
       {0.0f, 0.0f, 6.0f}},
      {"Scaling", [&](MATRIX3D* m) { return maths._MATRIX3DScaling(m, 2.0f); },
       {2.0f, 2.0f, 2.0f}},
      {"ScalingEx", [&](MATRIX3D* m) { return maths._MATRIX3DScalingEx(m, &s); },
       {2.0f, 3.0f, 4.0f}},
      {"ScalingXYZ", [&](MATRIX3D* m) { return maths._MATRIX3DScalingXYZ(m, -1.0f, 0.5f, 3.0f); },
       {-1.0f, 0.5f, 3.0f}},
      {"move then scale",
       [&](MATRIX3D* m) { return maths._MATRIX3DTranslationX(maths._MATRIX3DScaling(m, 2.0f), 3.0f); },
       {8.0f, 2.0f, 2.0f}},
      {"scale then move",
       [&](MATRIX3D* m) { return maths._MATRIX3DScaling(maths._MATRIX3DTranslationX(m, 3.0f), 2.0f); },
       {5.0f, 2.0f, 2.0f}},
  };
  for (const Case& c : cases) {
    MATRIX3D m = Identity();
    // Each builder returns the matrix it was given, which is what allows the nested calls in the
    // table.
    EXPECT_EQ(c.build(&m), &m) << c.name;
    ExpectVectorNear(Transform(m, VECTOR3D(1.0f, 1.0f, 1.0f)), c.expected, TOLERANCE, c.name);
  }
}

TEST_F(Maths3DTest, TransformAddedLastIsAppliedFirst) {
  MATRIX3D rotatedThenMoved = Identity();
  maths._MATRIX3DTranslationXYZ(&rotatedThenMoved, 10.0f, 0.0f, 0.0f);
  maths._MATRIX3DRotationZ(&rotatedThenMoved, PI / 2);
  // The variable name tells the point's order: (1, 0, 0) turns to (0, 1, 0) and is then moved to
  // (10, 1, 0). With the calls exchanged below, it moves to (11, 0, 0) first and turns to (0, 11,
  // 0).
  ExpectVectorNear(Transform(rotatedThenMoved, VECTOR3D(1.0f, 0.0f, 0.0f)),
                   VECTOR3D(10.0f, 1.0f, 0.0f), TOLERANCE, "translate, then rotate");

  MATRIX3D movedThenRotated = Identity();
  maths._MATRIX3DRotationZ(&movedThenRotated, PI / 2);
  maths._MATRIX3DTranslationXYZ(&movedThenRotated, 10.0f, 0.0f, 0.0f);
  ExpectVectorNear(Transform(movedThenRotated, VECTOR3D(1.0f, 0.0f, 0.0f)),
                   VECTOR3D(0.0f, 11.0f, 0.0f), TOLERANCE, "rotate, then translate");

  // Angles (x, 0, z): the point turns about z first, then about x.
  const VECTOR3D angles(PI / 2, 0.0f, PI / 2);
  MATRIX3D both = Identity();
  maths._MATRIX3DRotation(&both, &angles);
  // The turn about z takes (1, 0, 0) to (0, 1, 0), and the turn about x takes that on to (0, 0,
  // 1). The opposite order would leave the point at (0, 1, 0).
  ExpectVectorNear(Transform(both, VECTOR3D(1.0f, 0.0f, 0.0f)), VECTOR3D(0.0f, 0.0f, 1.0f),
                   TOLERANCE, "angles");
}

TEST_F(Maths3DTest, RotationsTurnTheAxesTheSameWayInBothForms) {
  using Rotate = MATRIX3D* (CMaths3D::*)(MATRIX3D*, float);
  struct Case {
    const char* name;
    Rotate rotate;
    Rotate full;
    VECTOR3D from, to;
  };
  // A positive angle turns y towards z, z towards x and x towards y, the same cyclic sense for the
  // three axes.
  const Case cases[] = {
      {"X", &CMaths3D::_MATRIX3DRotationX, &CMaths3D::_MATRIX3DRotationExX, {0, 1, 0}, {0, 0, 1}},
      {"Y", &CMaths3D::_MATRIX3DRotationY, &CMaths3D::_MATRIX3DRotationExY, {0, 0, 1}, {1, 0, 0}},
      {"Z", &CMaths3D::_MATRIX3DRotationZ, &CMaths3D::_MATRIX3DRotationExZ, {1, 0, 0}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    MATRIX3D m = Identity();
    EXPECT_EQ((maths.*c.rotate)(&m, PI / 2), &m) << c.name;
    ExpectVectorNear(Transform(m, c.from), c.to, TOLERANCE, c.name);

    // On a full transform, the two-row update must equal the full product.
    MATRIX3D partial = Rigid();
    // Both forms start from a matrix with filled rows; from an identity, an update that missed an
    // entry could still look right.
    MATRIX3D full = partial;
    (maths.*c.rotate)(&partial, 0.7f);
    EXPECT_EQ((maths.*c.full)(&full, 0.7f), &full) << c.name;
    ExpectMatrixNear(partial, full, TOLERANCE, c.name);
  }

  const VECTOR3D angles(0.4f, -1.2f, 2.5f);
  MATRIX3D a = Rigid();
  MATRIX3D b = a;
  // The three angles have to be combined in the same order by both forms, since rotations about
  // different axes do not commute.
  maths._MATRIX3DRotation(&a, &angles);
  maths._MATRIX3DRotationEx(&b, &angles);
  ExpectMatrixNear(a, b, TOLERANCE, "all three");
}

TEST_F(Maths3DTest, LookAtTurnsTheCameraTowardsTheTarget) {
  struct Case {
    const char* name;
    VECTOR3D eye, target;
    VECTOR3D right, up, at;
  };
  // For the last row the direction is (5, -5, 0) over its length, about (0.71, -0.71, 0). World up
  // crossed with it and normalised gives right = (0, 0, -1), and the direction crossed with right
  // gives up = (0.71, 0.71, 0).
  const Case cases[] = {
      {"along +z", {0, 0, -10}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {"along -x", {10, 0, 0}, {0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
      {"down and along +x", {0, 5, 0}, {5, 0, 0}, {0, 0, -1},
       {0.70710677f, 0.70710677f, 0}, {0.70710677f, -0.70710677f, 0}},
  };
  for (const Case& c : cases) {
    MATRIX3D camera = Filled(0.25f);
    // The eye is read from the matrix itself, so the position has to be set before _MATRIX3DLookAt
    // is called.
    maths._MATRIX3DSetPosition(&camera, &c.eye);
    EXPECT_EQ(maths._MATRIX3DLookAt(&camera, &c.target), &camera) << c.name;
    ExpectVectorNear(maths._MATRIX3DGetVECT_RIGHT(&camera), c.right, TOLERANCE, c.name);
    ExpectVectorNear(maths._MATRIX3DGetVECT_UP(&camera), c.up, TOLERANCE, c.name);
    ExpectVectorNear(maths._MATRIX3DGetVECT_AT(&camera), c.at, TOLERANCE, c.name);
    ExpectVectorNear(maths._MATRIX3DGetPosition(&camera), c.eye, 0.0f, c.name);
    // The fourth column must still hold the filler, so a caller has to start from an identity to
    // get a usable camera, as the second part of this test does.
    for (int i : {3, 7, 11, 15}) {
      EXPECT_EQ(camera.m[i], 0.25f) << c.name << " entry " << i;
    }
  }

  // The view (inverse camera) puts the target straight ahead.
  MATRIX3D camera = Identity();
  maths._MATRIX3DSetPositionXYZ(&camera, 3.0f, 4.0f, -2.0f);
  const VECTOR3D target(-1.0f, 2.0f, 2.0f);
  maths._MATRIX3DLookAtLH(&camera, &target);
  MATRIX3D view;
  float reciprocal;
  maths._MATRIX3DInverse(&view, &reciprocal, &camera);
  // The target lies (-4, -2, 4) from the eye, a distance of 6, since 16 + 4 + 16 = 36. Seen from
  // the camera it is therefore at z = 6 with x and y at 0.
  ExpectVectorNear(Transform(view, target), VECTOR3D(0.0f, 0.0f, 6.0f), 1e-4f, "view");
}

TEST_F(Maths3DTest, LookAtCameraKeepsThePosition) {
  MATRIX3D m = Identity();
  maths._MATRIX3DSetPositionXYZ(&m, 1.0f, 2.0f, 3.0f);
  MATRIX3D camera = Identity();
  maths._MATRIX3DRotationY(&camera, PI / 2);
  // Moves the camera far off, to show that its axes are taken over but its position is not. The
  // expected at axis is the camera's own z turned to +x, not the direction from the object to the
  // camera.
  maths._MATRIX3DTranslationXYZ(&camera, 50.0f, 60.0f, 70.0f);
  EXPECT_EQ(maths._MATRIX3DLookAtCamera(&m, &camera), &m);
  ExpectVectorNear(maths._MATRIX3DGetPosition(&m), VECTOR3D(1.0f, 2.0f, 3.0f), 0.0f);
  ExpectVectorNear(maths._MATRIX3DGetVECT_AT(&m), VECTOR3D(1.0f, 0.0f, 0.0f), TOLERANCE);
}

TEST_F(Maths3DTest, PerspectiveProjectionsReplaceTheMatrix) {
  struct Case {
    const char* name;
    MATRIX3D* (CMaths3D::*build)(MATRIX3D*, float, float, float, float);
    float expected[16];
  };
  // With near 1 and far 2 the depth entries are 2 / (2 - 1) = 2 and -(1 * 2) / (2 - 1) = -2. The
  // right-handed form negates entries 10 and 11, so w becomes -z.
  const Case cases[] = {
      {"left-handed", &CMaths3D::_MATRIX3DPerspectiveFovLH,
       {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2, 1, 0, 0, -2, 0}},
      {"right-handed", &CMaths3D::_MATRIX3DPerspectiveFovRH,
       {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -2, -1, 0, 0, -2, 0}},
  };
  for (const Case& c : cases) {
    // A projection overwrites the whole matrix instead of being added to it like the move and
    // scale builders, so the fours must be gone.
    MATRIX3D m = Filled(4.0f);
    EXPECT_EQ((maths.*c.build)(&m, PI / 2, 1.0f, 1.0f, 2.0f), &m) << c.name;
    ExpectMatrixNear(m, FromEntries(c.expected), TOLERANCE, c.name);
  }

  MATRIX3D wide;
  // Half the angle has tangent 0.5, so the y scale is 1 / 0.5 = 2, and the aspect of 2 halves it
  // to 1 for x. Near 1 and far 3 give 3 / 2 = 1.5 for the depth scale.
  maths._MATRIX3DPerspectiveFovLH(&wide, 2.0f * atanf(0.5f), 2.0f, 1.0f, 3.0f);
  EXPECT_NEAR(wide.m[0], 1.0f, TOLERANCE);
  EXPECT_NEAR(wide.m[5], 2.0f, TOLERANCE);
  EXPECT_NEAR(wide.m[10], 1.5f, TOLERANCE);
  EXPECT_NEAR(wide.m[14], -1.5f, TOLERANCE);
}

TEST_F(Maths3DTest, OrthoScalesAboutTheOriginOnly) {
  MATRIX3D m = Filled(4.0f);
  maths._MATRIX3DPerspectiveOrtho(&m, 0.0f, 320.0f, 480.0f, 0.0f, -1000.0f, 1000.0f);
  float expected[16] = {};
  // The scales are 2 over each extent: 320 across, 0 - 480 = -480 down, and 2000 in depth, which
  // gives 0.001. The position entries stay 0, so the point (0, 0) remains at the centre.
  expected[0] = 2.0f / 320.0f;
  expected[5] = -2.0f / 480.0f;
  expected[10] = 0.001f;
  expected[15] = 1.0f;
  // The margin is tighter than usual because the entries themselves are as small as 0.001.
  ExpectMatrixNear(m, FromEntries(expected), 1e-7f);
}

TEST_F(Maths3DTest, ClipAndViewportMatrices) {
  MATRIX3D clip = Filled(4.0f);
  MATRIX3D viewport = Filled(4.0f);
  maths._MATRIX3DPerspectiveClipVs(&clip, &viewport, 320, 480);
  // The viewport matrix maps the unit square to pixels with y turned over: y = 0 lands on row 480
  // and y = 1 on row 0.
  ExpectMatrixNear(viewport, FromEntries({320, 0, 0, 0, 0, -480, 0, 0, 0, 0, 1, 0, 0, 480, 0, 1}),
                   0.0f, "viewport");
  EXPECT_NEAR(clip.m[0], 2.0f / 4.05f, TOLERANCE);
  EXPECT_NEAR(clip.m[5], 2.0f / 4.68f, TOLERANCE);
  // Together with the 0.5 in entry 14 this maps a depth from -1 to 1 onto 0 to 1.
  EXPECT_EQ(clip.m[10], 0.5f);
  EXPECT_NEAR(clip.m[12], -1.0f + 4.01f / 4.05f, TOLERANCE);
  EXPECT_NEAR(clip.m[13], 1.0f - 0.25f / 4.68f, TOLERANCE);
  EXPECT_EQ(clip.m[14], 0.5f);
  EXPECT_EQ(clip.m[15], 1.0f);
  EXPECT_EQ(clip.m[1], 0.0f);
}

// ---- Orientation and triangles ----

TEST_F(Maths3DTest, OrientationRecoversKnownRotations) {
  struct Case {
    const char* name;
    VECTOR3D rotateXYZ;  // applied as RotationY, then RotationX, then RotationZ alone
    VECTOR3D expected;
  };
  // The yaws of 2.5 lie beyond a quarter turn of about 1.57. An angle taken from an arcsine alone
  // would come back as 3.14 - 2.5 = 0.64, so the signs of two entries are needed to recover it.
  const Case cases[] = {
      {"none", {0, 0, 0}, {0, 0, 0}},
      {"yaw", {0, 0.5f, 0}, {0, 0.5f, 0}},
      {"yaw beyond a quarter turn", {0, 2.5f, 0}, {0, 2.5f, 0}},
      {"yaw beyond a quarter turn, negative", {0, -2.5f, 0}, {0, -2.5f, 0}},
      {"pitch", {0.3f, 0, 0}, {0.3f, 0, 0}},
      {"pitch then yaw", {-0.4f, 1.0f, 0}, {-0.4f, 1.0f, 0}},
      {"roll", {0, 0, 0.7f}, {0, 0, 0.7f}},
      {"roll, negative", {0, 0, -2.0f}, {0, 0, -2.0f}},
  };
  for (const Case& c : cases) {
    MATRIX3D m = Identity();
    maths._MATRIX3DRotationY(&m, c.rotateXYZ.y);
    maths._MATRIX3DRotationX(&m, c.rotateXYZ.x);
    maths._MATRIX3DRotationZ(&m, c.rotateXYZ.z);
    // The angles must come from the axis rows alone, so a move is added that must not change them.
    maths._MATRIX3DTranslationXYZ(&m, 5.0f, -6.0f, 7.0f);
    ExpectVectorNear(maths._MATRIX3DGetOrientation(&m), c.expected, 1e-5f, c.name);
    float ax, ay, az;
    maths._MATRIX3DGetOrientation(&m, &ax, &ay, &az);
    ExpectVectorNear(VECTOR3D(ax, ay, az), c.expected, 1e-5f, c.name);
  }
}

TEST_F(Maths3DTest, TriangleVisibilityPerCullMode) {
  // For a, b, c the normal is (0, 1, 0) x (1, 0, 0) = (0, 0, -1), the negative facing; exchanging
  // b and c turns it round. The point farAway lies on the line through a and c, so that triangle
  // has a zero normal.
  const VECTOR3D a(0.0f, 0.0f, 0.0f), b(0.0f, 1.0f, 0.0f), c(1.0f, 0.0f, 0.0f);
  const VECTOR3D farAway(5.0f, 0.0f, 0.0f);
  const MATRIX3D unused = Filled(0.0f);
  struct Case {
    const char* name;
    const VECTOR3D *p0, *p1, *p2;
    uint32_t cullMode;
    int32_t expected;
  };
  // Mode 0 accepts both facings, modes 1 and 3 refuse the negative one, and mode 2 refuses the
  // positive one. The zero normal is refused by mode 1 and accepted by mode 2, so it is treated
  // like a negative facing.
  const Case cases[] = {
      {"negative facing, mode 0", &a, &b, &c, 0, RESULT_OK},
      {"negative facing, mode 1", &a, &b, &c, 1, RESULT_FAILED},
      {"negative facing, mode 2", &a, &b, &c, 2, RESULT_OK},
      {"negative facing, mode 3", &a, &b, &c, 3, RESULT_FAILED},
      {"positive facing, mode 0", &a, &c, &b, 0, RESULT_OK},
      {"positive facing, mode 1", &a, &c, &b, 1, RESULT_OK},
      {"positive facing, mode 2", &a, &c, &b, 2, RESULT_FAILED},
      {"positive facing, mode 3", &a, &c, &b, 3, RESULT_OK},
      {"degenerate, mode 1", &a, &c, &farAway, 1, RESULT_FAILED},
      {"degenerate, mode 2", &a, &c, &farAway, 2, RESULT_OK},
  };
  for (const Case& t : cases) {
    EXPECT_EQ(maths._TRIANGLE3DGetVizible(t.p0, t.p1, t.p2, &unused, t.cullMode), t.expected)
        << t.name;
  }
}

TEST_F(Maths3DTest, RayTriangleDistanceIsSigned) {
  const VECTOR3D a(-1.0f, -1.0f, 0.0f), b(1.0f, -1.0f, 0.0f), c(0.0f, 1.0f, 0.0f);
  struct Case {
    const char* name;
    VECTOR3D origin, direction;
    float expected;
  };
  // The distance is in units of length, not in multiples of the direction: 5 with direction (0, 0,
  // 2), not 2.5. A hit behind the origin is negative, and 0 stands for no hit. The grazing ray
  // would meet the triangle at distance 1 but is too close to parallel to count.
  const Case cases[] = {
      {"hit ahead", {0, 0, -5}, {0, 0, 2}, 5.0f},
      {"hit behind", {0, 0, 5}, {0, 0, 2}, -5.0f},
      {"hit ahead, coming back", {0, 0, 5}, {0, 0, -0.5f}, 5.0f},
      {"slanted hit", {0, -3, -4}, {0, 3, 4}, 5.0f},
      {"parallel", {0, 0, -5}, {1, 0, 0}, 0.0f},
      {"grazing, below the threshold", {-1, 0, -1e-5f}, {1, 0, 1e-5f}, 0.0f},
      {"shallow, above the threshold", {-1, 0, -1e-3f}, {1, 0, 1e-3f}, 1.0f},
      {"passes beside", {2, 0, -5}, {0, 0, 1}, 0.0f},
      {"passes below", {0, -1.5f, -5}, {0, 0, 1}, 0.0f},
      {"passes above the apex", {0.4f, 0.5f, -5}, {0, 0, 1}, 0.0f},
  };
  for (const Case& t : cases) {
    EXPECT_NEAR(maths._TRIANGLE3DGetCollision(t.origin, t.direction, a, b, c), t.expected,
                TOLERANCE)
        << t.name;
  }
  // Two equal corners leave no area and a zero normal, so the ray has no plane to meet and the
  // answer is the same 0 as for a miss.
  const VECTOR3D flat(1.0f, -1.0f, 0.0f);
  EXPECT_EQ(maths._TRIANGLE3DGetCollision(VECTOR3D(0, 0, -5), VECTOR3D(0, 0, 1), a, flat, flat),
            0.0f)
      << "degenerate triangle";
}

}  // namespace
