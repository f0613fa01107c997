#pragma once
// Value types for positions, directions, texture coordinates, planes and transforms.
// Matrices are row-major for row vectors: a point v becomes v x M, translation in row 3.
// All four are trivial types: default construction leaves the members unset, copies are
// member by member, and records holding them may be zero-filled as raw memory.

#include <cstdint>

struct _VECTOR2 {};
struct _VECTOR3 {};
struct _VECTOR4 {};
struct _MATRIX4X4 {};

struct VECTOR2D : _VECTOR2 {
  float x, y;

  VECTOR2D() = default;
  VECTOR2D(float fx, float fy) : x(fx), y(fy) {}

  VECTOR2D& operator*=(float f);
};

struct VECTOR3D : _VECTOR3 {
  float x, y, z;

  VECTOR3D() = default;
  VECTOR3D(float fx, float fy, float fz) : x(fx), y(fy), z(fz) {}

  VECTOR3D operator-(const VECTOR3D& other) const;
  VECTOR3D operator+(const VECTOR3D& other) const;
  VECTOR3D operator*(float f) const;
  VECTOR3D operator/(float f) const;
  VECTOR3D& operator+=(const VECTOR3D& other);
};

struct VECTOR4D : _VECTOR4 {
  float x, y, z, w;

  VECTOR4D() = default;
  VECTOR4D(float fx, float fy, float fz, float fw) : x(fx), y(fy), z(fz), w(fw) {}

  VECTOR4D operator+(const VECTOR4D& other) const;
  VECTOR4D operator-(const VECTOR4D& other) const;
  VECTOR4D operator-() const;
};

struct MATRIX3D : _MATRIX4X4 {
  float m[16];

  MATRIX3D() = default;
  MATRIX3D(const MATRIX3D& other) = default;
  MATRIX3D& operator=(const MATRIX3D& other) = default;
};

// Plane equation a*x + b*y + c*z + d at a point taken with w = 1.
float VECTOR4DPlaneDotCoord(const VECTOR4D* plane, const VECTOR3D* point);

// Box against the six planes of m: 0 outside, 1 intersecting, 2 inside.
uint8_t _VECTOR3DCheckVisible(const MATRIX3D* m, const VECTOR3D& low, const VECTOR3D& high);
