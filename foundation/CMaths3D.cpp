/*
 * Implements vector, matrix, projection and ray arithmetic on flat 16-float arrays, where entry 4
 * * row + column holds each matrix element. File-local helpers make an identity matrix and
 * overwrite a few entries to form a scaling, translation, rotation or projection, which the
 * builders then multiply in front of the caller's matrix. Products go through RowProduct one row
 * at a time, and the aliasing rules rest on that row order. Points pass through the 3- or
 * 4-component transforms, and only the projection functions divide by w. No state is kept between
 * calls, so the order of calls matters only through the matrix being built up.
 */
#include "foundation/CMaths3D.h"

#include <cmath>

#include "foundation/Angles.h"
#include "foundation/Types.h"

namespace {

MATRIX3D Identity() {
  MATRIX3D r;
  for (int i = 0; i < 16; ++i) {
    // The diagonal entries are 0, 5, 10 and 15, the multiples of 5 below 16.
    r.m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
  }
  return r;
}

// Identity with the given entries replaced.
struct Entry {
  int index;
  float value;
};

// N must equal the number of entries listed: a larger N fills the rest with {0, 0.0f}, which would
// clear entry 0. Indices must lie in 0..15, since they are not checked.
template <size_t N>
MATRIX3D IdentityWith(const Entry (&entries)[N]) {
  MATRIX3D r = Identity();
  for (const Entry& e : entries) {
    r.m[e.index] = e.value;
  }
  return r;
}

// Exact comparison is enough because normalising returns a zero vector unchanged.
bool IsZero(const VECTOR3D& v) {
  return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
}

// Row `row` of out := row `row` of a x b. The row is read before it is written, so out may be a.
void RowProduct(MATRIX3D* out, const MATRIX3D* a, const MATRIX3D* b, int row) {
  const float* ar = &a->m[4 * row];
  // Buffers the whole row, since with out equal to a, storing r[0] at once would spoil ar[0] for
  // the other three columns.
  float r[4];
  for (int j = 0; j < 4; ++j) {
    r[j] = ar[0] * b->m[j] + ar[1] * b->m[4 + j] + ar[2] * b->m[8 + j] + ar[3] * b->m[12 + j];
  }
  for (int j = 0; j < 4; ++j) {
    out->m[4 * row + j] = r[j];
  }
}

// With row vectors a positive angle turns y towards z: at a quarter turn row 1 is (0, 0, 1), so
// (0, 1, 0) becomes (0, 0, 1). The Y version turns z towards x, and the Z version x towards y.
MATRIX3D RotationXMatrix(float angle) {
  const float c = cosf(angle);
  const float s = sinf(angle);
  return IdentityWith<4>({{5, c}, {6, s}, {9, -s}, {10, c}});
}

MATRIX3D RotationYMatrix(float angle) {
  const float c = cosf(angle);
  const float s = sinf(angle);
  return IdentityWith<4>({{0, c}, {2, -s}, {8, s}, {10, c}});
}

MATRIX3D RotationZMatrix(float angle) {
  const float c = cosf(angle);
  const float s = sinf(angle);
  return IdentityWith<4>({{0, c}, {1, s}, {4, -s}, {5, c}});
}

// Shared part of both perspective projections; only the depth terms differ.
MATRIX3D PerspectiveMatrix(float fovY, float aspect, float depthScale, float depthSign,
                           float depthOffset) {
  // Cotangent of half the vertical angle: a quarter-turn fovY gives ys = 1, and aspect 2 then
  // gives xs = 0.5.
  const float ys = 1.0f / tanf(fovY * 0.5f);
  const float xs = ys / aspect;
  // Entry 11 copies z, with its sign, into w so that the later division by w shrinks distant
  // points. Entry 15 must be cleared, or the identity's 1 would be added to that w.
  return IdentityWith<6>(
      {{0, xs}, {5, ys}, {10, depthScale}, {11, depthSign}, {14, depthOffset}, {15, 0.0f}});
}

}  // namespace

// The fourth column of m is ignored, so the result is a full transform only for affine matrices;
// projections need _VECTOR4DTransformCoord.
VECTOR3D _VECTOR3DTransformCoordEx(const VECTOR3D* v, const MATRIX3D* m) {
  const float* e = m->m;
  return VECTOR3D(v->x * e[0] + v->y * e[4] + v->z * e[8] + e[12],
                  v->x * e[1] + v->y * e[5] + v->z * e[9] + e[13],
                  v->x * e[2] + v->y * e[6] + v->z * e[10] + e[14]);
}

CMaths3D::~CMaths3D() = default;

// ---- Vectors ----

VECTOR2D CMaths3D::_VECTOR2DNormalize(const VECTOR2D* v) {
  const float l = _VECTOR2DLength(v);
  if (l == 0.0f) {
    return *v;
  }
  return VECTOR2D(v->x / l, v->y / l);
}

float CMaths3D::_VECTOR2DLength(const VECTOR2D* v) {
  return sqrtf(v->x * v->x + v->y * v->y);
}

VECTOR3D CMaths3D::_VECTOR3DDotProduct(const VECTOR3D* a, const VECTOR3D* b) {
  return _VECTOR3DVec3Cross(a, b);
}

float CMaths3D::_VECTOR3DVec3Dot(const VECTOR3D* a, const VECTOR3D* b) {
  return a->x * b->x + a->y * b->y + a->z * b->z;
}

VECTOR3D CMaths3D::_VECTOR3DNormalize(const VECTOR3D* v) {
  const float l = _VECTOR3DLength(v);
  // Dividing by a zero length would give NaN. _MATRIX3DNoScaling relies on the zero vector coming
  // back to detect a collapsed axis.
  if (l == 0.0f) {
    return *v;
  }
  return VECTOR3D(v->x / l, v->y / l, v->z / l);
}

float CMaths3D::_VECTOR3DLength(const VECTOR3D* v) {
  return sqrtf(v->x * v->x + v->y * v->y + v->z * v->z);
}

VECTOR3D CMaths3D::_VECTOR3DTransformCoord(const VECTOR3D* v, const MATRIX3D* m) {
  return _VECTOR3DTransformCoordEx(v, m);
}

float CMaths3D::_VECTOR3DTransformCoordZ(const VECTOR3D* v, const MATRIX3D* m) {
  return _VECTOR3DTransformCoordEx(v, m).z;
}

VECTOR3D CMaths3D::_VECTOR3DVec3Cross(const VECTOR3D* a, const VECTOR3D* b) {
  return VECTOR3D(a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z,
                  a->x * b->y - a->y * b->x);
}

VECTOR3D CMaths3D::_VECTOR3DProject(uint32_t width, uint32_t height, const MATRIX3D* world,
                                    const MATRIX3D* view, const MATRIX3D* projection,
                                    const VECTOR3D* v) {
  const MATRIX3D identity = Identity();
  // The world step drops w and the next line restarts it at 1, so world must be affine.
  const VECTOR3D p = _VECTOR3DTransformCoordEx(v, world != nullptr ? world : &identity);
  const VECTOR4D p4(p.x, p.y, p.z, 1.0f);
  const VECTOR4D inView = _VECTOR4DTransformCoord(&p4, view);
  const VECTOR4D q = _VECTOR4DTransformCoord(&inView, projection);
  // Tested before the division by w below; the depth of -1 lets a caller tell this result from a
  // projected point in the 0..1 range.
  if (q.w == 0.0f) {
    return VECTOR3D(0.0f, 0.0f, -1.0f);
  }
  // The shift halves in whole pixels, so a width of 641 gives 320. For 800 x 600, x/w = y/w = 0.5
  // lands at 1.5 * 400 = 600 across and 600 - 1.5 * 300 = 150 down.
  const float hw = static_cast<float>(width >> 1);
  const float hh = static_cast<float>(height >> 1);
  return VECTOR3D((q.x / q.w + 1.0f) * hw,
                  static_cast<float>(height) - (q.y / q.w + 1.0f) * hh,
                  (q.z / q.w + 1.0f) / 2.0f);
}

VECTOR3D CMaths3D::_VECTOR3DUnProject(uint32_t width, uint32_t height, const MATRIX3D* m,
                                      const VECTOR3D* p) {
  // Maps pixels and depth back to -1..1: x = 600 of 800 gives 0.5, and depth 0.5 gives 0. A caller
  // holding a y-down position, such as one from _VECTOR3DProject, must pass height - y.
  const VECTOR4D n(2.0f * p->x / static_cast<float>(width) - 1.0f,
                   2.0f * p->y / static_cast<float>(height) - 1.0f, 2.0f * p->z - 1.0f, 1.0f);
  const VECTOR4D q = _VECTOR4DTransformCoord(&n, m);
  if (q.w == 0.0f) {
    return VECTOR3D(0.0f, 0.0f, 0.0f);
  }
  return VECTOR3D(q.x / q.w, q.y / q.w, q.z / q.w);
}

void CMaths3D::_VECTOR3DLimit(VECTOR3D* v, const VECTOR3D* max, const VECTOR3D* min) {
  float* const values[3] = {&v->x, &v->y, &v->z};
  const float highs[3] = {max->x, max->y, max->z};
  const float lows[3] = {min->x, min->y, min->z};
  // The low bound is applied first and the high bound tests the updated value, which is why max
  // wins over a larger min. A NaN component fails both tests and stays as it is.
  for (int i = 0; i < 3; ++i) {
    if (*values[i] < lows[i]) {
      *values[i] = lows[i];
    }
    if (*values[i] > highs[i]) {
      *values[i] = highs[i];
    }
  }
}

VECTOR3D CMaths3D::_VECTOR3DLimitEx(const VECTOR3D* v, const VECTOR3D* max,
                                    const VECTOR3D* min) {
  VECTOR3D r = *v;
  _VECTOR3DLimit(&r, max, min);
  return r;
}

bool CMaths3D::_VECTOR3DIsVisible(const MATRIX3D* a, const MATRIX3D* b, const VECTOR3D* centre,
                                  float radius) {
  MATRIX3D m;
  _MATRIX3DMultiply(&m, a, b);
  // After transposing, entries 4n to 4n + 3 hold column n of the product. The in-place call relies
  // on _MATRIX3DTranspose copying its input.
  _MATRIX3DTranspose(&m, &m);
  const VECTOR3D offsets[3] = {VECTOR3D(radius, 0.0f, 0.0f), VECTOR3D(0.0f, radius, 0.0f),
                               VECTOR3D(0.0f, 0.0f, radius)};
  // One visible segment is enough. Centre (0, 0, 0) and radius 2 give (-2, 0, 0) to (2, 0, 0)
  // first, then the same along y and z.
  for (const VECTOR3D& offset : offsets) {
    if (_VECTOR3DCheckVisible(&m, *centre - offset, *centre + offset) != 0) {
      return true;
    }
  }
  return false;
}

// Carries w through all four columns and leaves the division to the caller, which has to check for
// w = 0 first.
VECTOR4D CMaths3D::_VECTOR4DTransformCoord(const VECTOR4D* v, const MATRIX3D* m) {
  const float* e = m->m;
  return VECTOR4D(v->x * e[0] + v->y * e[4] + v->z * e[8] + v->w * e[12],
                  v->x * e[1] + v->y * e[5] + v->z * e[9] + v->w * e[13],
                  v->x * e[2] + v->y * e[6] + v->z * e[10] + v->w * e[14],
                  v->x * e[3] + v->y * e[7] + v->z * e[11] + v->w * e[15]);
}

// ---- Matrices ----

void CMaths3D::_MATRIX3DPreTransform(MATRIX3D* m) {
  _MATRIX3DIdentity(m);
}

float CMaths3D::_MATRIX3DGetDeterminant(const MATRIX3D* m) {
  const float* e = m->m;
  // 2 x 2 minors of rows 0-1 (s) and rows 2-3 (t), by column pair.
  const float s01 = e[0] * e[5] - e[1] * e[4];
  const float s02 = e[0] * e[6] - e[2] * e[4];
  const float s03 = e[0] * e[7] - e[3] * e[4];
  const float s12 = e[1] * e[6] - e[2] * e[5];
  const float s13 = e[1] * e[7] - e[3] * e[5];
  const float s23 = e[2] * e[7] - e[3] * e[6];
  const float t01 = e[8] * e[13] - e[9] * e[12];
  const float t02 = e[8] * e[14] - e[10] * e[12];
  const float t03 = e[8] * e[15] - e[11] * e[12];
  const float t12 = e[9] * e[14] - e[10] * e[13];
  const float t13 = e[9] * e[15] - e[11] * e[13];
  const float t23 = e[10] * e[15] - e[11] * e[14];
  // Each minor of the upper rows is paired with the lower minor of the two remaining columns, with
  // alternating sign. For the identity only s01 * t23 = 1 is left.
  return s01 * t23 - s02 * t13 + s03 * t12 + s12 * t03 - s13 * t02 + s23 * t01;
}

VECTOR3D CMaths3D::_MATRIX3DGetPosition(const MATRIX3D* m) {
  return VECTOR3D(m->m[12], m->m[13], m->m[14]);
}

void CMaths3D::_MATRIX3DSetPosition(MATRIX3D* m, const VECTOR3D* p) {
  m->m[12] = p->x;
  m->m[13] = p->y;
  m->m[14] = p->z;
}

void CMaths3D::_MATRIX3DSetPositionXYZ(MATRIX3D* m, float x, float y, float z) {
  const VECTOR3D p(x, y, z);
  _MATRIX3DSetPosition(m, &p);
}

void CMaths3D::_MATRIX3DIdentity(MATRIX3D* m) {
  *m = Identity();
}

bool CMaths3D::_MATRIX3DIsIdentity(const MATRIX3D* m) {
  const MATRIX3D identity = Identity();
  return _MATRIX3DIsEquals(m, &identity);
}

bool CMaths3D::_MATRIX3DIsEquals(const MATRIX3D* a, const MATRIX3D* b) {
  // Exact comparison without tolerance: rounding in a chain of rotations can make a matrix that
  // should be the identity compare unequal. A NaN entry makes a matrix unequal even to itself.
  for (int i = 0; i < 16; ++i) {
    if (a->m[i] != b->m[i]) {
      return false;
    }
  }
  return true;
}

void CMaths3D::_MATRIX3DTranspose(MATRIX3D* out, const MATRIX3D* in) {
  // The copy allows out to be in; without it, entries below the diagonal would be read after being
  // overwritten.
  const MATRIX3D c = *in;
  for (int r = 0; r < 4; ++r) {
    for (int col = 0; col < 4; ++col) {
      out->m[4 * r + col] = c.m[4 * col + r];
    }
  }
}

void CMaths3D::_MATRIX3DMultiply(MATRIX3D* out, const MATRIX3D* a, const MATRIX3D* b) {
  // Each row of a is read before that row of out is written, so only b needs a copy.
  MATRIX3D copyB;
  if (b == out) {
    // Each of the four rows reads all of b, so writing row 0 of out would already corrupt it for
    // row 1.
    copyB = *b;
    b = &copyB;
  }
  _MATRIX3DMultiplyCol0(out, a, b);
  _MATRIX3DMultiplyCol1(out, a, b);
  _MATRIX3DMultiplyCol2(out, a, b);
  _MATRIX3DMultiplyCol3(out, a, b);
}

void CMaths3D::_MATRIX3DInverse(MATRIX3D* m) {
  float reciprocal;
  _MATRIX3DInverse(m, &reciprocal, m);
}

void CMaths3D::_MATRIX3DInverse(MATRIX3D* out, float* reciprocal, const MATRIX3D* in) {
  // The full determinant equals that of the upper 3 x 3 block only when the fourth column is 0, 0,
  // 0, 1, which the cofactors below depend on. It is not tested for zero, so a singular matrix
  // gives an infinite k.
  const float k = 1.0f / _MATRIX3DGetDeterminant(in);
  // Every output entry mixes several inputs, so the source must be copied before the first write
  // when out is in.
  const MATRIX3D c = *in;
  const float* e = c.m;
  float* o = out->m;
  o[0] = (e[5] * e[10] - e[6] * e[9]) * k;
  o[1] = (e[2] * e[9] - e[1] * e[10]) * k;
  o[2] = (e[1] * e[6] - e[2] * e[5]) * k;
  o[4] = (e[6] * e[8] - e[4] * e[10]) * k;
  o[5] = (e[0] * e[10] - e[2] * e[8]) * k;
  o[6] = (e[2] * e[4] - e[0] * e[6]) * k;
  o[8] = (e[4] * e[9] - e[5] * e[8]) * k;
  o[9] = (e[1] * e[8] - e[0] * e[9]) * k;
  o[10] = (e[0] * e[5] - e[1] * e[4]) * k;
  // The fourth column is taken as it stands: the matrix is assumed affine.
  o[3] = e[3];
  o[7] = e[7];
  o[11] = e[11];
  o[15] = e[15];
  // The new translation is the old one, negated, times the inverted 3 x 3 block, so o[0] to o[10]
  // must be finished first. For scale 2 and position (4, 0, 0), k = 1/8, o[0] = 4/8 = 0.5 and
  // o[12] = -(4 * 0.5) = -2.
  o[12] = -(e[12] * o[0] + e[13] * o[4] + e[14] * o[8]);
  o[13] = -(e[12] * o[1] + e[13] * o[5] + e[14] * o[9]);
  o[14] = -(e[12] * o[2] + e[13] * o[6] + e[14] * o[10]);
  *reciprocal = k;
}

void CMaths3D::_MATRIX3DNoScaling(MATRIX3D* m) {
  const VECTOR3D rawAt = _MATRIX3DGetVECT_AT(m);
  const VECTOR3D rawUp = _MATRIX3DGetVECT_UP(m);
  const VECTOR3D rawRight = _MATRIX3DGetVECT_RIGHT(m);
  VECTOR3D at = _VECTOR3DNormalize(&rawAt);
  VECTOR3D up = _VECTOR3DNormalize(&rawUp);
  VECTOR3D right = _VECTOR3DNormalize(&rawRight);
  // One collapsed axis replaces all three, because a unit axis placed beside two rotated ones need
  // not be perpendicular to them. The position is left alone in both cases.
  if (IsZero(at) || IsZero(up) || IsZero(right)) {
    right = VECTOR3D(1.0f, 0.0f, 0.0f);
    up = VECTOR3D(0.0f, 1.0f, 0.0f);
    at = VECTOR3D(0.0f, 0.0f, 1.0f);
  }
  _MATRIX3DSetVECT_AT(m, &at);
  _MATRIX3DSetVECT_UP(m, &up);
  _MATRIX3DSetVECT_RIGHT(m, &right);
}

VECTOR3D CMaths3D::_MATRIX3DGetScaling(const MATRIX3D* m) {
  const VECTOR3D right = _MATRIX3DGetVECT_RIGHT(m);
  const VECTOR3D up = _MATRIX3DGetVECT_UP(m);
  const VECTOR3D at = _MATRIX3DGetVECT_AT(m);
  // Scaling multiplies the rows, so their lengths give the factors. Lengths are never negative, so
  // a mirroring factor of -2 is reported as 2.
  return VECTOR3D(_VECTOR3DLength(&right), _VECTOR3DLength(&up), _VECTOR3DLength(&at));
}

// ---- Transform builders ----

MATRIX3D* CMaths3D::_MATRIX3DScaling(MATRIX3D* m, float s) {
  return _MATRIX3DScalingXYZ(m, s, s, s);
}

MATRIX3D* CMaths3D::_MATRIX3DScalingEx(MATRIX3D* m, const VECTOR3D* s) {
  return _MATRIX3DScalingXYZ(m, s->x, s->y, s->z);
}

MATRIX3D* CMaths3D::_MATRIX3DScalingXYZ(MATRIX3D* m, float x, float y, float z) {
  // T stands on the left, so it scales the three axis rows and leaves row 3, the position,
  // unchanged.
  const MATRIX3D t = IdentityWith<3>({{0, x}, {5, y}, {10, z}});
  _MATRIX3DMultiply(m, &t, m);
  return m;
}

MATRIX3D* CMaths3D::_MATRIX3DTranslationX(MATRIX3D* m, float d) {
  return _MATRIX3DTranslationXYZ(m, d, 0.0f, 0.0f);
}

MATRIX3D* CMaths3D::_MATRIX3DTranslationY(MATRIX3D* m, float d) {
  return _MATRIX3DTranslationXYZ(m, 0.0f, d, 0.0f);
}

MATRIX3D* CMaths3D::_MATRIX3DTranslationZ(MATRIX3D* m, float d) {
  return _MATRIX3DTranslationXYZ(m, 0.0f, 0.0f, d);
}

MATRIX3D* CMaths3D::_MATRIX3DTranslation(MATRIX3D* m, const VECTOR3D* t) {
  return _MATRIX3DTranslationXYZ(m, t->x, t->y, t->z);
}

MATRIX3D* CMaths3D::_MATRIX3DTranslationXYZ(MATRIX3D* m, float x, float y, float z) {
  // The move runs along the axes already in m, including their scale: if row 0 is (2, 0, 0), a
  // step of x = 3 moves the position by 6.
  const MATRIX3D t = IdentityWith<3>({{12, x}, {13, y}, {14, z}});
  _MATRIX3DMultiply(m, &t, m);
  return m;
}

// The order of the three calls is part of the result, since rotations about different axes do not
// commute.
MATRIX3D* CMaths3D::_MATRIX3DRotation(MATRIX3D* m, const VECTOR3D* angles) {
  _MATRIX3DRotationX(m, angles->x);
  _MATRIX3DRotationY(m, angles->y);
  return _MATRIX3DRotationZ(m, angles->z);
}

// Rotations leave two rows of the rotation matrix as the identity's, so only the other two
// rows of the product are recomputed.
MATRIX3D* CMaths3D::_MATRIX3DRotationX(MATRIX3D* m, float angle) {
  const MATRIX3D r = RotationXMatrix(angle);
  // RowProduct protects only its first operand. Row 1 of m is rewritten first and row 2 still
  // needs the old row 1, so both products read from this copy.
  const MATRIX3D c = *m;
  _MATRIX3DMultiplyCol1(m, &r, &c);
  _MATRIX3DMultiplyCol2(m, &r, &c);
  return m;
}

MATRIX3D* CMaths3D::_MATRIX3DRotationY(MATRIX3D* m, float angle) {
  const MATRIX3D r = RotationYMatrix(angle);
  const MATRIX3D c = *m;
  _MATRIX3DMultiplyCol0(m, &r, &c);
  _MATRIX3DMultiplyCol2(m, &r, &c);
  return m;
}

MATRIX3D* CMaths3D::_MATRIX3DRotationZ(MATRIX3D* m, float angle) {
  const MATRIX3D r = RotationZMatrix(angle);
  const MATRIX3D c = *m;
  _MATRIX3DMultiplyCol0(m, &r, &c);
  _MATRIX3DMultiplyCol1(m, &r, &c);
  return m;
}

MATRIX3D* CMaths3D::_MATRIX3DRotationEx(MATRIX3D* m, const VECTOR3D* angles) {
  _MATRIX3DRotationExX(m, angles->x);
  _MATRIX3DRotationExY(m, angles->y);
  return _MATRIX3DRotationExZ(m, angles->z);
}

MATRIX3D* CMaths3D::_MATRIX3DRotationExX(MATRIX3D* m, float angle) {
  const MATRIX3D r = RotationXMatrix(angle);
  // Passing m as both result and second operand is allowed because _MATRIX3DMultiply copies it.
  _MATRIX3DMultiply(m, &r, m);
  return m;
}

MATRIX3D* CMaths3D::_MATRIX3DRotationExY(MATRIX3D* m, float angle) {
  const MATRIX3D r = RotationYMatrix(angle);
  _MATRIX3DMultiply(m, &r, m);
  return m;
}

MATRIX3D* CMaths3D::_MATRIX3DRotationExZ(MATRIX3D* m, float angle) {
  const MATRIX3D r = RotationZMatrix(angle);
  _MATRIX3DMultiply(m, &r, m);
  return m;
}

// Rebuilds the three axis rows from the eye and target, so earlier rotation and scale in m are
// lost. The target must not be the eye itself or lie straight above or below it: a cross product
// is then zero and has no direction.
MATRIX3D* CMaths3D::_MATRIX3DLookAtLH(MATRIX3D* m, const VECTOR3D* target) {
  const VECTOR3D eye = _MATRIX3DGetPosition(m);
  const VECTOR3D worldUp(0.0f, 1.0f, 0.0f);
  const VECTOR3D rawZ = *target - eye;
  // Up x forward gives right, and forward x right gives up: with forward (0, 0, 1) these are (1,
  // 0, 0) and (0, 1, 0). Swapping operands would mirror the axes.
  const VECTOR3D rawX = _VECTOR3DVec3Cross(&worldUp, &rawZ);
  const VECTOR3D rawY = _VECTOR3DVec3Cross(&rawZ, &rawX);
  const VECTOR3D x = _VECTOR3DNormalize(&rawX);
  const VECTOR3D y = _VECTOR3DNormalize(&rawY);
  const VECTOR3D z = _VECTOR3DNormalize(&rawZ);
  _MATRIX3DSetVECT_RIGHT(m, &x);
  _MATRIX3DSetVECT_UP(m, &y);
  _MATRIX3DSetVECT_AT(m, &z);
  _MATRIX3DSetPosition(m, &eye);
  return m;
}

MATRIX3D* CMaths3D::_MATRIX3DLookAt(MATRIX3D* m, const VECTOR3D* target) {
  return _MATRIX3DLookAtLH(m, target);
}

MATRIX3D* CMaths3D::_MATRIX3DLookAtCamera(MATRIX3D* m, const MATRIX3D* camera) {
  // Saved because the product would also move the position by camera; only the effect on the axes
  // is wanted.
  const VECTOR3D p = _MATRIX3DGetPosition(m);
  _MATRIX3DMultiply(m, m, camera);
  _MATRIX3DSetPosition(m, &p);
  return m;
}

MATRIX3D* CMaths3D::_MATRIX3DPerspectiveFovRH(MATRIX3D* m, float fovY, float aspect, float zNear,
                                              float zFar) {
  // Visible points have negative z and depth runs from 0 to 1. With zNear = 1 and zFar = 3, q =
  // -1.5: z = -1 gives (1.5 - 1.5) / 1 = 0 and z = -3 gives (4.5 - 1.5) / 3 = 1. The planes must
  // differ.
  const float q = zFar / (zNear - zFar);
  const MATRIX3D p = PerspectiveMatrix(fovY, aspect, q, -1.0f, q * zNear);
  _MATRIX3DIdentity(m);
  _MATRIX3DMultiply(m, &p, m);
  return m;
}

MATRIX3D* CMaths3D::_MATRIX3DPerspectiveFovLH(MATRIX3D* m, float fovY, float aspect, float zNear,
                                              float zFar) {
  // Same depth range for positive z: with zNear = 1 and zFar = 3, q = 1.5, so z = 1 gives 0 and z
  // = 3 gives (4.5 - 1.5) / 3 = 1.
  const float q = zFar / (zFar - zNear);
  const MATRIX3D p = PerspectiveMatrix(fovY, aspect, q, 1.0f, -q * zNear);
  _MATRIX3DIdentity(m);
  _MATRIX3DMultiply(m, &p, m);
  return m;
}

// Both outputs are overwritten. clip maps x from -2.005..2.045 and y from -4.555..0.125 onto
// -1..1, and z from -1..1 onto 0..1. viewport maps 0..1 to pixels with y flipped: at 800 x 600,
// (0.25, 0.25) becomes (200, 450).
void CMaths3D::_MATRIX3DPerspectiveClipVs(MATRIX3D* clip, MATRIX3D* viewport, uint32_t width,
                                          uint32_t height) {
  *clip = IdentityWith<6>({{0, 2.0f / 4.05f},
                           {5, 2.0f / 4.68f},
                           {10, 1.0f / (1.0f - (-1.0f))},
                           {12, -1.0f - 2.0f * (-2.005f) / 4.05f},
                           {13, 1.0f - 2.0f * 0.125f / 4.68f},
                           {14, -(-1.0f) / (1.0f - (-1.0f))}});
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  *viewport = IdentityWith<4>({{0, w}, {5, -h}, {12, 0.0f}, {13, h}});
}

// Replaces m instead of multiplying into it. Passing bottom greater than top makes the y scale
// negative: 600 and 0 give -1/300. Each pair of bounds must differ.
void CMaths3D::_MATRIX3DPerspectiveOrtho(MATRIX3D* m, float left, float right, float bottom,
                                         float top, float zNear, float zFar) {
  *m = IdentityWith<3>(
      {{0, 2.0f / (right - left)}, {5, 2.0f / (top - bottom)}, {10, 2.0f / (zFar - zNear)}});
}

// ---- Axes, orientation, triangles ----

VECTOR3D CMaths3D::_MATRIX3DGetVECT_AT(const MATRIX3D* m) {
  return VECTOR3D(m->m[8], m->m[9], m->m[10]);
}

VECTOR3D CMaths3D::_MATRIX3DGetVECT_UP(const MATRIX3D* m) {
  return VECTOR3D(m->m[4], m->m[5], m->m[6]);
}

VECTOR3D CMaths3D::_MATRIX3DGetVECT_RIGHT(const MATRIX3D* m) {
  return VECTOR3D(m->m[0], m->m[1], m->m[2]);
}

void CMaths3D::_MATRIX3DSetVECT_AT(MATRIX3D* m, const VECTOR3D* v) {
  m->m[8] = v->x;
  m->m[9] = v->y;
  m->m[10] = v->z;
}

void CMaths3D::_MATRIX3DSetVECT_UP(MATRIX3D* m, const VECTOR3D* v) {
  m->m[4] = v->x;
  m->m[5] = v->y;
  m->m[6] = v->z;
}

void CMaths3D::_MATRIX3DSetVECT_RIGHT(MATRIX3D* m, const VECTOR3D* v) {
  m->m[0] = v->x;
  m->m[1] = v->y;
  m->m[2] = v->z;
}

VECTOR3D CMaths3D::_MATRIX3DGetOrientation(const MATRIX3D* m) {
  VECTOR3D angles;
  _MATRIX3DGetOrientation(m, &angles.x, &angles.y, &angles.z);
  return angles;
}

// Takes yaw from the at axis, undoes it, then reads pitch from the up axis and roll from the right
// axis. The order matters because the last two are measured with the yaw removed.
void CMaths3D::_MATRIX3DGetOrientation(const MATRIX3D* m, float* ax, float* ay, float* az) {
  MATRIX3D c = *m;
  _MATRIX3DSetPositionXYZ(&c, 0.0f, 0.0f, 0.0f);

  const VECTOR3D at = _MATRIX3DGetVECT_AT(&c);
  float yaw = atanf(at.x / at.z);
  // atanf covers only half a turn, so the sign of z picks the other half: at = (1, 0, -1) gives
  // -PI/4, corrected to 3 PI/4.
  if (at.z < 0.0f) {
    yaw += (at.x > 0.0f) ? PI : -PI;
  }
  *ay = yaw;

  MATRIX3D unYaw;
  _MATRIX3DIdentity(&unYaw);
  _MATRIX3DRotationY(&unYaw, -yaw);

  const VECTOR3D rawUp = _MATRIX3DGetVECT_UP(&c);
  const VECTOR3D up = _VECTOR3DTransformCoord(&rawUp, &unYaw);
  *ax = atanf(up.z / up.y);

  const VECTOR3D rawRight = _MATRIX3DGetVECT_RIGHT(&c);
  const VECTOR3D right = _VECTOR3DTransformCoord(&rawRight, &unYaw);
  // The ratio is x / y, so the angle is measured from the y axis and subtracted from HALF_PI at
  // the end. An unrolled right axis (1, 0, 0) divides by zero on purpose of the formula: infinity
  // gives HALF_PI and a roll of 0.
  float roll = atanf(right.x / right.y);
  if (right.y < 0.0f) {
    roll += PI;
  }
  *az = HALF_PI - roll;
}

int32_t CMaths3D::_TRIANGLE3DGetVizible(const VECTOR3D* a, const VECTOR3D* b, const VECTOR3D* c,
                                        const MATRIX3D* /*m*/, uint32_t cullMode) {
  if (cullMode == 0) {
    return RESULT_OK;
  }
  // Both edges are reversed, which leaves the sign of their cross product unchanged. Only its z
  // decides: a = (0, 0, 0), b = (1, 0, 0), c = (0, 1, 0) gives d = 1, visible in nonzero modes
  // other than 2. An edge-on triangle, d = 0, passes only in mode 2.
  const VECTOR3D ab = *a - *b;
  const VECTOR3D ac = *a - *c;
  const VECTOR3D n = _VECTOR3DDotProduct(&ab, &ac);
  const VECTOR3D viewAxis(0.0f, 0.0f, 1.0f);
  const float d = _VECTOR3DVec3Dot(&viewAxis, &n);
  const bool visible = (cullMode == 2) ? (d <= 0.0f) : (d > 0.0f);
  return visible ? RESULT_OK : RESULT_FAILED;
}

// Möller-Trumbore intersection that accepts both faces. From (0.2, 0.2, -5) along +z to the
// triangle (0, 0, 0), (1, 0, 0), (0, 1, 0), det is -1 and gets flipped, u = v = 0.2, and the
// result is 5.
float CMaths3D::_TRIANGLE3DGetCollision(const VECTOR3D& origin, const VECTOR3D& direction,
                                        const VECTOR3D& a, const VECTOR3D& b, const VECTOR3D& c) {
  const VECTOR3D d = _VECTOR3DNormalize(&direction);
  const VECTOR3D e1 = b - a;
  const VECTOR3D e2 = c - a;
  const VECTOR3D p = _VECTOR3DVec3Cross(&d, &e2);
  float det = _VECTOR3DVec3Dot(&e1, &p);
  VECTOR3D t;
  if (det > 0.0f) {
    t = origin - a;
  } else {
    // Negating t along with det also flips u, v and the distance term, so the tests below work for
    // either winding with a positive det.
    t = a - origin;
    det = -det;
  }
  // Rejects rays nearly parallel to the plane before the division. det also grows with the edge
  // lengths, so very small triangles are rejected too.
  if (det < 0.0001f) {
    return 0.0f;
  }
  const float u = _VECTOR3DVec3Dot(&t, &p);
  // u and v are still scaled by det, so they are compared with det instead of 1 and the division
  // waits until a hit is certain.
  if (u < 0.0f || u > det) {
    return 0.0f;
  }
  const VECTOR3D q = _VECTOR3DVec3Cross(&t, &e1);
  const float v = _VECTOR3DVec3Dot(&d, &q);
  if (v < 0.0f || u + v > det) {
    return 0.0f;
  }
  return _VECTOR3DVec3Dot(&e2, &q) / det;
}

// ---- Row products ----

void CMaths3D::_MATRIX3DMultiplyCol0(MATRIX3D* out, const MATRIX3D* a, const MATRIX3D* b) {
  // Writes one row and leaves the other three of out alone, which the single-axis rotations depend
  // on.
  RowProduct(out, a, b, 0);
}

void CMaths3D::_MATRIX3DMultiplyCol1(MATRIX3D* out, const MATRIX3D* a, const MATRIX3D* b) {
  RowProduct(out, a, b, 1);
}

void CMaths3D::_MATRIX3DMultiplyCol2(MATRIX3D* out, const MATRIX3D* a, const MATRIX3D* b) {
  RowProduct(out, a, b, 2);
}

void CMaths3D::_MATRIX3DMultiplyCol3(MATRIX3D* out, const MATRIX3D* a, const MATRIX3D* b) {
  RowProduct(out, a, b, 3);
}
