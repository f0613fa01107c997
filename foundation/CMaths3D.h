#pragma once
// Stateless library of vector and matrix operations, reached through SHARED_INFOS::m_pMaths3D.
//
// Conventions: row vectors (a point v becomes v x M), translation in row 3 (entries 12, 13, 14),
// rows 0, 1, 2 are the right, up and at axes. Transform builders combine their transform T with
// the given matrix as m := T x m and return m, so the transform added last is applied first.
// Pointers are never tested for null, except the world matrix of _VECTOR3DProject.
// Single precision throughout; zero divisors give infinities or NaN unless stated.

#include <cstdint>

#include "foundation/Vectors.h"

class CMaths3D {
public:
  CMaths3D() = default;
  virtual ~CMaths3D();

  // Vectors.
  virtual VECTOR2D _VECTOR2DNormalize(const VECTOR2D* v);  // zero length: v unchanged
  virtual float _VECTOR2DLength(const VECTOR2D* v);
  // Returns the cross product a x b, not a dot product (face normals rely on it).
  virtual VECTOR3D _VECTOR3DDotProduct(const VECTOR3D* a, const VECTOR3D* b);
  virtual float _VECTOR3DVec3Dot(const VECTOR3D* a, const VECTOR3D* b);
  virtual VECTOR3D _VECTOR3DNormalize(const VECTOR3D* v);  // zero length: v unchanged
  virtual float _VECTOR3DLength(const VECTOR3D* v);
  // First three components of (x, y, z, 1) x m; no division by w.
  virtual VECTOR3D _VECTOR3DTransformCoord(const VECTOR3D* v, const MATRIX3D* m);
  virtual float _VECTOR3DTransformCoordZ(const VECTOR3D* v, const MATRIX3D* m);
  virtual VECTOR3D _VECTOR3DVec3Cross(const VECTOR3D* a, const VECTOR3D* b);
  // Screen position (y down, z in 0..1) of v; world may be null (identity). w = 0 gives (0, 0, -1).
  virtual VECTOR3D _VECTOR3DProject(uint32_t width, uint32_t height, const MATRIX3D* world,
                                    const MATRIX3D* view, const MATRIX3D* projection,
                                    const VECTOR3D* v);
  // Point from a screen position p through m, the inverse combined transform (y not flipped).
  // w = 0 gives (0, 0, 0).
  virtual VECTOR3D _VECTOR3DUnProject(uint32_t width, uint32_t height, const MATRIX3D* m,
                                      const VECTOR3D* p);
  // Per component: raised to min, then lowered to max (max wins when min > max); in place.
  virtual void _VECTOR3DLimit(VECTOR3D* v, const VECTOR3D* max, const VECTOR3D* min);
  virtual VECTOR3D _VECTOR3DLimitEx(const VECTOR3D* v, const VECTOR3D* max, const VECTOR3D* min);
  // Sphere against the frustum of a x b, tested as three axis segments through the centre.
  virtual bool _VECTOR3DIsVisible(const MATRIX3D* a, const MATRIX3D* b, const VECTOR3D* centre,
                                  float radius);
  virtual VECTOR4D _VECTOR4DTransformCoord(const VECTOR4D* v, const MATRIX3D* m);

  // Matrices.
  virtual void _MATRIX3DPreTransform(MATRIX3D* m);  // identity
  virtual float _MATRIX3DGetDeterminant(const MATRIX3D* m);
  virtual VECTOR3D _MATRIX3DGetPosition(const MATRIX3D* m);
  virtual void _MATRIX3DSetPosition(MATRIX3D* m, const VECTOR3D* p);
  virtual void _MATRIX3DSetPositionXYZ(MATRIX3D* m, float x, float y, float z);
  virtual void _MATRIX3DIdentity(MATRIX3D* m);
  virtual bool _MATRIX3DIsIdentity(const MATRIX3D* m);
  virtual bool _MATRIX3DIsEquals(const MATRIX3D* a, const MATRIX3D* b);
  virtual void _MATRIX3DTranspose(MATRIX3D* out, const MATRIX3D* in);  // out may be in
  // out := a x b; out may be a, b or both.
  virtual void _MATRIX3DMultiply(MATRIX3D* out, const MATRIX3D* a, const MATRIX3D* b);
  // Inverse of an affine matrix (fourth column 0, 0, 0, 1, copied as it stands).
  virtual void _MATRIX3DInverse(MATRIX3D* m);
  // As above; *reciprocal receives 1 / determinant. out may be in.
  virtual void _MATRIX3DInverse(MATRIX3D* out, float* reciprocal, const MATRIX3D* in);
  // Normalises the three axes; a zero axis resets all three to the unit axes.
  virtual void _MATRIX3DNoScaling(MATRIX3D* m);
  virtual VECTOR3D _MATRIX3DGetScaling(const MATRIX3D* m);

  // Transform builders: m := T x m, return m.
  virtual MATRIX3D* _MATRIX3DScaling(MATRIX3D* m, float s);
  virtual MATRIX3D* _MATRIX3DScalingEx(MATRIX3D* m, const VECTOR3D* s);
  virtual MATRIX3D* _MATRIX3DScalingXYZ(MATRIX3D* m, float x, float y, float z);
  virtual MATRIX3D* _MATRIX3DTranslationX(MATRIX3D* m, float d);
  virtual MATRIX3D* _MATRIX3DTranslationY(MATRIX3D* m, float d);
  virtual MATRIX3D* _MATRIX3DTranslationZ(MATRIX3D* m, float d);
  virtual MATRIX3D* _MATRIX3DTranslation(MATRIX3D* m, const VECTOR3D* t);
  virtual MATRIX3D* _MATRIX3DTranslationXYZ(MATRIX3D* m, float x, float y, float z);
  // About X, then Y, then Z: m := Rz x Ry x Rx x m.
  virtual MATRIX3D* _MATRIX3DRotation(MATRIX3D* m, const VECTOR3D* angles);
  virtual MATRIX3D* _MATRIX3DRotationX(MATRIX3D* m, float angle);
  virtual MATRIX3D* _MATRIX3DRotationY(MATRIX3D* m, float angle);
  virtual MATRIX3D* _MATRIX3DRotationZ(MATRIX3D* m, float angle);
  // Same results as the ones above, through the full product.
  virtual MATRIX3D* _MATRIX3DRotationEx(MATRIX3D* m, const VECTOR3D* angles);
  virtual MATRIX3D* _MATRIX3DRotationExX(MATRIX3D* m, float angle);
  virtual MATRIX3D* _MATRIX3DRotationExY(MATRIX3D* m, float angle);
  virtual MATRIX3D* _MATRIX3DRotationExZ(MATRIX3D* m, float angle);
  // Turns the camera matrix m (eye in row 3) towards target, world y up.
  virtual MATRIX3D* _MATRIX3DLookAtLH(MATRIX3D* m, const VECTOR3D* target);
  virtual MATRIX3D* _MATRIX3DLookAt(MATRIX3D* m, const VECTOR3D* target);
  // m := m x camera, keeping the position of m.
  virtual MATRIX3D* _MATRIX3DLookAtCamera(MATRIX3D* m, const MATRIX3D* camera);
  // Perspective projections, fovY in radians; m is replaced whatever it held.
  virtual MATRIX3D* _MATRIX3DPerspectiveFovRH(MATRIX3D* m, float fovY, float aspect, float zNear,
                                              float zFar);
  virtual MATRIX3D* _MATRIX3DPerspectiveFovLH(MATRIX3D* m, float fovY, float aspect, float zNear,
                                              float zFar);
  // Two fixed matrices; width and height affect only the viewport.
  virtual void _MATRIX3DPerspectiveClipVs(MATRIX3D* clip, MATRIX3D* viewport, uint32_t width,
                                          uint32_t height);
  // Scale about the origin only: the caller adds the translation to the screen centre.
  virtual void _MATRIX3DPerspectiveOrtho(MATRIX3D* m, float left, float right, float bottom,
                                         float top, float zNear, float zFar);

  // Axes, orientation, triangles.
  virtual VECTOR3D _MATRIX3DGetVECT_AT(const MATRIX3D* m);     // row 2
  virtual VECTOR3D _MATRIX3DGetVECT_UP(const MATRIX3D* m);     // row 1
  virtual VECTOR3D _MATRIX3DGetVECT_RIGHT(const MATRIX3D* m);  // row 0
  virtual void _MATRIX3DSetVECT_AT(MATRIX3D* m, const VECTOR3D* v);
  virtual void _MATRIX3DSetVECT_UP(MATRIX3D* m, const VECTOR3D* v);
  virtual void _MATRIX3DSetVECT_RIGHT(MATRIX3D* m, const VECTOR3D* v);
  // Euler angles (x, y, z) of the axes of m.
  virtual VECTOR3D _MATRIX3DGetOrientation(const MATRIX3D* m);
  virtual void _MATRIX3DGetOrientation(const MATRIX3D* m, float* ax, float* ay, float* az);
  // RESULT_OK when the triangle faces the cull mode's way (0: always), else RESULT_FAILED.
  // m is not used.
  virtual int32_t _TRIANGLE3DGetVizible(const VECTOR3D* a, const VECTOR3D* b, const VECTOR3D* c,
                                        const MATRIX3D* m, uint32_t cullMode);
  // Signed distance along the normalised direction to the hit (negative behind the origin);
  // 0 when the ray misses.
  virtual float _TRIANGLE3DGetCollision(const VECTOR3D& origin, const VECTOR3D& direction,
                                        const VECTOR3D& a, const VECTOR3D& b, const VECTOR3D& c);

  // Row products despite the names: row N of out := row N of a x b. out may be a, never b.
  virtual void _MATRIX3DMultiplyCol0(MATRIX3D* out, const MATRIX3D* a, const MATRIX3D* b);
  virtual void _MATRIX3DMultiplyCol1(MATRIX3D* out, const MATRIX3D* a, const MATRIX3D* b);
  virtual void _MATRIX3DMultiplyCol2(MATRIX3D* out, const MATRIX3D* a, const MATRIX3D* b);
  virtual void _MATRIX3DMultiplyCol3(MATRIX3D* out, const MATRIX3D* a, const MATRIX3D* b);
};

// Same result as CMaths3D::_VECTOR3DTransformCoord.
VECTOR3D _VECTOR3DTransformCoordEx(const VECTOR3D* v, const MATRIX3D* m);
