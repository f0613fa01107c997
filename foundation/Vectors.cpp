/*
 * Implements the component-wise vector arithmetic and a test of an axis-aligned box against six
 * planes taken from a matrix. The test combines row 3 with each of the other rows, picks the two
 * extreme corners of the box for each plane from the signs of its coefficients, and compares their
 * plane values with 0.
 */
#include "foundation/Vectors.h"

#include <type_traits>

// Records holding these types are zero-filled as raw memory, so a constructor or copy with a body
// of its own has to stop the build here.
static_assert(std::is_trivial<VECTOR2D>::value && std::is_trivial<VECTOR3D>::value &&
                  std::is_trivial<VECTOR4D>::value && std::is_trivial<MATRIX3D>::value,
              "vector types must stay plain values");

VECTOR2D& VECTOR2D::operator*=(float f) {
  x *= f;
  y *= f;
  return *this;
}

VECTOR3D VECTOR3D::operator-(const VECTOR3D& other) const {
  return VECTOR3D(x - other.x, y - other.y, z - other.z);
}

VECTOR3D VECTOR3D::operator+(const VECTOR3D& other) const {
  return VECTOR3D(x + other.x, y + other.y, z + other.z);
}

VECTOR3D VECTOR3D::operator*(float f) const {
  return VECTOR3D(x * f, y * f, z * f);
}

VECTOR3D VECTOR3D::operator/(float f) const {
  // One division serves three products. With f at 0, k is infinite and a component of 0 becomes
  // NaN.
  const float k = 1.0f / f;
  return VECTOR3D(x * k, y * k, z * k);
}

VECTOR3D& VECTOR3D::operator+=(const VECTOR3D& other) {
  x += other.x;
  y += other.y;
  z += other.z;
  return *this;
}

VECTOR4D VECTOR4D::operator+(const VECTOR4D& other) const {
  return VECTOR4D(x + other.x, y + other.y, z + other.z, w + other.w);
}

VECTOR4D VECTOR4D::operator-(const VECTOR4D& other) const {
  return VECTOR4D(x - other.x, y - other.y, z - other.z, w - other.w);
}

VECTOR4D VECTOR4D::operator-() const {
  return VECTOR4D(-x, -y, -z, -w);
}

float VECTOR4DPlaneDotCoord(const VECTOR4D* plane, const VECTOR3D* point) {
  return plane->x * point->x + plane->y * point->y + plane->z * point->z + plane->w;
}

namespace {

VECTOR4D MatrixRow(const MATRIX3D* m, int row) {
  const float* r = &m->m[4 * row];
  return VECTOR4D(r[0], r[1], r[2], r[3]);
}

// Per component, the low or high bound: the high one where the coefficient is negative when
// nearest is set, the opposite otherwise.
float Corner(float coefficient, float low, float high, bool nearest) {
  // With coefficient -2, low 1 and high 3, nearest picks 3 (product -6) and farthest picks 1
  // (product -2): nearest gives the smallest plane value, farthest the largest.
  return ((coefficient < 0.0f) == nearest) ? high : low;
}

VECTOR3D BoxCorner(const VECTOR4D& plane, const VECTOR3D& low, const VECTOR3D& high,
                   bool nearest) {
  return VECTOR3D(Corner(plane.x, low.x, high.x, nearest), Corner(plane.y, low.y, high.y, nearest),
                  Corner(plane.z, low.z, high.z, nearest));
}

}  // namespace

uint8_t _VECTOR3DCheckVisible(const MATRIX3D* m, const VECTOR3D& low, const VECTOR3D& high) {
  const VECTOR4D r0 = MatrixRow(m, 0);
  const VECTOR4D r1 = MatrixRow(m, 1);
  const VECTOR4D r2 = MatrixRow(m, 2);
  const VECTOR4D r3 = MatrixRow(m, 3);
  // A point is on the inner side of a plane where the plane equation is 0 or negative.
  const VECTOR4D planes[6] = {-(r3 - r0), -(r3 + r0), -(r3 - r1),
                              -(r3 + r1), -(r3 - r2), -(r3 + r2)};
  bool intersects = false;
  for (const VECTOR4D& plane : planes) {
    const VECTOR3D nearest = BoxCorner(plane, low, high, true);
    // This corner has the smallest value of the eight, so if it is positive the whole box is
    // outside and the other planes need no test.
    if (VECTOR4DPlaneDotCoord(&plane, &nearest) > 0.0f) {
      return 0;
    }
    const VECTOR3D farthest = BoxCorner(plane, low, high, false);
    // Touching the plane counts as intersecting. The loop goes on because a later plane may still
    // exclude the box.
    if (VECTOR4DPlaneDotCoord(&plane, &farthest) >= 0.0f) {
      intersects = true;
    }
  }
  return intersects ? 1 : 2;
}
