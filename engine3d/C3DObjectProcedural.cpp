// The procedural models of C3DObjectPrivate: shapes computed in code and written through the
// construction interface, so that they suit every vertex layout.

#include <cmath>
#include <initializer_list>

#include "engine3d/C3DObjectPrivate.h"
#include "engine3d/C3DObjectRaw.h"
#include "engine3d/HeightField.h"
#include "engine3d/ShapeLimits.h"
#include "foundation/Angles.h"
#include "foundation/CMaths3D.h"

namespace {

// BuildSphere raises a smaller segment count to this. With 3 segments, two rings lie between the
// poles, which gives one band of quads and two caps.
constexpr uint32_t SPHERE_MIN_SEGMENTS = 3;
// Keeps the sphere's vertices within 16-bit indices (65534 at 255 segments).
constexpr uint32_t SPHERE_MAX_SEGMENTS = 255;
// Lowest segment count of the disk and the cylinder. It also keeps the cylinder's division by n -
// 1 away from zero.
constexpr uint32_t ROUND_MIN_SEGMENTS = 3;
constexpr uint32_t BOX_FACES = 6;
// Box mappings: 0 and 1 outward with two texture layouts, 2 seen from inside.
constexpr uint32_t BOX_MAPPING_OTHER_UV = 1;
constexpr uint32_t BOX_MAPPING_INWARD = 2;
constexpr uint32_t BOX_CORNERS = 4;
constexpr uint32_t ARROW_VERTICES = 6;
constexpr uint32_t PLANE_INDICES_PER_CELL = 6;

const VECTOR3D ZERO(0.0f, 0.0f, 0.0f);
const VECTOR2D NO_UV(0.0f, 0.0f);

// Accepts 0 up to MODEL_AXIS_XZ. The helpers below treat every value other than XY and YZ as XZ,
// so the builders that take an axis test it here first.
bool ValidAxis(uint32_t axis) { return axis <= MODEL_AXIS_XZ; }

// The direction fits the winding that the disk's rim and the plane's cells get through OnAxis.
// Changing a sign here means reversing both windings and adapting NormalSign.
VECTOR3D AxisNormal(uint32_t axis) {
  if (axis == MODEL_AXIS_XY) return VECTOR3D(0.0f, 0.0f, -1.0f);
  return axis == MODEL_AXIS_YZ ? VECTOR3D(1.0f, 0.0f, 0.0f) : VECTOR3D(0.0f, 1.0f, 0.0f);
}

// The point at (u, v) in the plane of the axis and w along the axis' coordinate (z, x or y).
VECTOR3D OnAxis(uint32_t axis, float u, float v, float w) {
  if (axis == MODEL_AXIS_XY) return VECTOR3D(u, v, w);
  return axis == MODEL_AXIS_YZ ? VECTOR3D(w, v, u) : VECTOR3D(u, w, v);
}

// The sign of the axis' coordinate along its normal.
float NormalSign(uint32_t axis) { return axis == MODEL_AXIS_XY ? -1.0f : 1.0f; }

uint32_t Clamped(uint32_t value, uint32_t low, uint32_t high) {
  return value < low ? low : (value > high ? high : value);
}

// Box corners as signs of the half sizes, texture coordinates as 0 (low) or 1 (high).
struct BOX_FACE {
  // Listed in strip order: the face consists of the triangles 0, 1, 2 and 2, 1, 3, so corners 1
  // and 2 are the ends of the shared diagonal. A sign of -1 with a half size of 2 gives the
  // coordinate -2.
  int8_t m_corners[BOX_CORNERS][3];
  // Written to the vertices as it stands, without the half sizes, so it has to be a unit vector.
  int8_t m_normal[3];
  // Chooses per coordinate: {1, 0} gives u = m_fTextureHigh and v = m_fTextureLow.
  uint8_t m_uv[BOX_CORNERS][2];
};

using BOX_FACES_TABLE = BOX_FACE[BOX_FACES];

// Mapping 0, an outward box.
constexpr BOX_FACES_TABLE BOX_OUTWARD = {
    {{{-1, 1, 1}, {-1, -1, 1}, {1, 1, 1}, {1, -1, 1}}, {0, 0, 1}, {{1, 0}, {1, 1}, {0, 0}, {0, 1}}},
    {{{1, 1, -1}, {1, -1, -1}, {-1, 1, -1}, {-1, -1, -1}},
     {0, 0, -1},
     {{1, 0}, {1, 1}, {0, 0}, {0, 1}}},
    {{{1, 1, 1}, {1, -1, 1}, {1, 1, -1}, {1, -1, -1}}, {1, 0, 0}, {{1, 0}, {1, 1}, {0, 0}, {0, 1}}},
    {{{-1, 1, 1}, {-1, 1, -1}, {-1, -1, 1}, {-1, -1, -1}},
     {-1, 0, 0},
     {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
    {{{-1, -1, 1}, {-1, -1, -1}, {1, -1, 1}, {1, -1, -1}},
     {0, -1, 0},
     {{0, 1}, {0, 0}, {1, 1}, {1, 0}}},
    {{{-1, 1, 1}, {1, 1, 1}, {-1, 1, -1}, {1, 1, -1}}, {0, 1, 0}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
};

// Mapping 1: the outward box with other texture coordinates.
constexpr uint8_t BOX_OUTWARD_UV_1[BOX_FACES][BOX_CORNERS][2] = {
    {{0, 1}, {0, 0}, {1, 1}, {1, 0}}, {{1, 0}, {1, 1}, {0, 0}, {0, 1}},
    {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, {{1, 0}, {1, 1}, {0, 0}, {0, 1}},
    {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, {{0, 1}, {0, 0}, {1, 1}, {1, 0}},
};

// Mapping 2, a box seen from inside.
constexpr BOX_FACES_TABLE BOX_INWARD = {
    {{{1, 1, -1}, {1, -1, -1}, {1, 1, 1}, {1, -1, 1}},
     {-1, 0, 0},
     {{1, 0}, {1, 1}, {0, 0}, {0, 1}}},
    {{{-1, 1, 1}, {-1, -1, 1}, {-1, 1, -1}, {-1, -1, -1}},
     {1, 0, 0},
     {{1, 0}, {1, 1}, {0, 0}, {0, 1}}},
    {{{1, 1, 1}, {1, -1, 1}, {-1, 1, 1}, {-1, -1, 1}},
     {0, 0, -1},
     {{1, 0}, {1, 1}, {0, 0}, {0, 1}}},
    {{{1, 1, -1}, {-1, 1, -1}, {1, -1, -1}, {-1, -1, -1}},
     {0, 0, 1},
     {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
    {{{1, -1, -1}, {-1, -1, -1}, {1, -1, 1}, {-1, -1, 1}},
     {0, 1, 0},
     {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
    {{{1, 1, -1}, {1, 1, 1}, {-1, 1, -1}, {-1, 1, 1}},
     {0, -1, 0},
     {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
};

}  // namespace

// The builders call this before BuildShape, so the mode follows the render flags as they stand
// before InitConstruct runs.
uint32_t C3DObjectPrivate::ShapeCullMode() const {
  if (m_dwRenderFlags & RENDER_CULL_NONE) return CULL_NONE;
  if (m_dwRenderFlags & RENDER_CULL_CCW) return CULL_CCW;
  return (m_dwRenderFlags & RENDER_CULL_CW) ? CULL_CW : CULL_NONE;
}

// write runs once, within this call and only after InitConstruct succeeded, so the builders'
// lambdas can capture their locals by reference. It has to fill exactly the vertices, indices and
// sub-objects counted in the arguments.
template <typename Write>
int32_t C3DObjectPrivate::BuildShape(uint32_t numSubObj, uint32_t numVertex, uint32_t numIndex,
                                     bool finalNormals, Write write) {
  // With the flag set, EndConstruct would replace the normals that write supplies by smoothed
  // ones. The flag is not restored afterwards, not even when InitConstruct fails.
  if (finalNormals) m_dwFlags &= ~OBJECT_COMPUTE_NORMALS;
  if (InitConstruct(numSubObj, numVertex, numIndex) < 0) return RESULT_FAILED;
  BeginConstruct();
  write();
  EndConstruct(true);
  return RESULT_OK;
}

// The casts are unchecked, so modelType has to match the record behind modelRecord. The sphere and
// the demi-sphere share one record type.
int32_t C3DObjectPrivate::ConstructFromModel(uint32_t modelType, void* modelRecord) {
  if (!modelRecord) return RESULT_FAILED;
  switch (modelType) {
    case MODEL_TYPE_SPHERE:
      return ConstructModelSphere(static_cast<MODEL_SPHERE*>(modelRecord));
    case MODEL_TYPE_DEMI_SPHERE:
      return ConstructModelDemiSphere(static_cast<MODEL_SPHERE*>(modelRecord));
    case MODEL_TYPE_DISK:
      return ConstructModelDisk(static_cast<MODEL_DISK*>(modelRecord));
    case MODEL_TYPE_PLANE:
      return ConstructModelPlane(static_cast<MODEL_PLANE*>(modelRecord));
    case MODEL_TYPE_BOX:
      return ConstructModelBox(static_cast<MODEL_BOX*>(modelRecord));
    case MODEL_TYPE_ARROW:
      return ConstructModelArrow(static_cast<MODEL_ARROW*>(modelRecord));
    case MODEL_TYPE_FRUSTRUM:
      return ConstructModelFrustrum(static_cast<MODEL_FRUSTRUM*>(modelRecord));
    case MODEL_TYPE_RANDOM_PLANE:
      return ConstructModelRandomPlane(static_cast<MODEL_RANDOM_PLANE*>(modelRecord));
    case MODEL_TYPE_CYLINDER:
      return ConstructModelCylinder(static_cast<MODEL_CYLINDER*>(modelRecord));
    default:
      return RESULT_FAILED;
  }
}

int32_t C3DObjectPrivate::ConstructModelSphere(MODEL_SPHERE* model) {
  return BuildSphere(model, false);
}

int32_t C3DObjectPrivate::ConstructModelDemiSphere(MODEL_SPHERE* model) {
  return BuildSphere(model, true);
}

// Lays the vertices out from north to south: n copies of the north pole, n - 1 rings of n + 1
// vertices, then n copies of the south pole. The poles are repeated so that each cap triangle has
// its own u, and each ring repeats its first position at the end so that u can run from 0 to 1.
int32_t C3DObjectPrivate::BuildSphere(MODEL_SPHERE* model, bool demi) {
  if (!model || !Finite({model->m_fRadius})) return RESULT_FAILED;
  const uint32_t n = Clamped(model->m_dwSegments, SPHERE_MIN_SEGMENTS, SPHERE_MAX_SEGMENTS);
  // The caller's record receives the clamped count, even when InitConstruct fails afterwards.
  model->m_dwSegments = n;
  // For n = 3 this is 4 * 2 + 6 = 14 vertices. The two caps take 2n triangles and the bands
  // between the rings 2n(n - 2), here 6 + 6 = 12 triangles or 36 indices.
  const uint32_t vertices = (n + 1) * (n - 1) + 2 * n;
  const uint32_t indices = 6 * n * (n - 1);
  // The writer reads this copy, taken after the clamping, and so does not depend on the caller's
  // record while the object is rebuilt.
  const MODEL_SPHERE m = *model;
  const uint32_t cull = ShapeCullMode();
  return BuildShape(1, vertices, indices, true, [&] {
    const float fn = static_cast<float>(n);
    // Rings are numbered 1 to n - 1 and follow the n north pole vertices. For n = 3, ring(1, 0) is
    // 3 and ring(2, 3) is 10, so the south pole copies start at 11.
    const auto ring = [n](uint32_t i, uint32_t j) { return n + (i - 1) * (n + 1) + j; };
    const uint32_t south = n * (n + 1) - 1;
    const VECTOR3D up(0.0f, 1.0f, 0.0f), down(0.0f, -1.0f, 0.0f);
    for (uint32_t k = 0; k < n; k++) {
      const float u = static_cast<float>(k) / fn;
      SetVertex(k, VECTOR3D(0.0f, m.m_fRadius, 0.0f), m.m_dwColor, VECTOR2D(u, 0.0f), up,
                m.m_dwSpecular);
      SetVertex(south + k, VECTOR3D(0.0f, -m.m_fRadius, 0.0f), m.m_dwColor, VECTOR2D(u, 1.0f), down,
                m.m_dwSpecular);
    }
    // The demi-sphere spreads the same n columns over half a turn, so it keeps the vertex and
    // index counts of the full sphere.
    const float thetaStep = demi ? (TWO_PI / fn) / 2.0f : TWO_PI / fn;
    // phi runs from a quarter to three quarters of a turn, where its cosine is negative, so
    // without the mirror z is -|cos(phi)| * sin(theta). Over the half turn of the demi-sphere that
    // would be the half with z <= 0. Negating x and z together turns it round to z >= 0 and, being
    // a rotation, keeps the winding.
    const float mirror = demi ? -1.0f : 1.0f;
    float phi = HALF_PI;
    for (uint32_t i = 1; i < n; i++) {
      // Stepped before use, because HALF_PI is the north pole, already written above. For n = 4
      // the rings lie at 135, 180 and 225 degrees, the middle one being the equator.
      phi += PI / fn;
      float theta = 0.0f;
      for (uint32_t j = 0; j <= n; j++) {
        const VECTOR3D d(mirror * (cosf(phi) * cosf(theta)), sinf(phi),
                         mirror * (cosf(phi) * sinf(theta)));
        const VECTOR2D uv(static_cast<float>(j) / fn, static_cast<float>(i) / fn);
        // d has unit length, so it is the normal as it stands and the position once multiplied by
        // the radius.
        SetVertex(ring(i, j), d * m.m_fRadius, m.m_dwColor, uv, d, m.m_dwSpecular);
        theta += thetaStep;
      }
    }
    uint32_t p = 0;
    const auto triangle = [&](uint32_t a, uint32_t b, uint32_t c) {
      SetIndex(p++, a);
      SetIndex(p++, b);
      SetIndex(p++, c);
    };
    for (uint32_t j = 0; j < n; j++) triangle(j, ring(1, j + 1), ring(1, j));
    // Each ring but the last forms a band with the next one: two triangles per column, split along
    // the diagonal from (i, j) to (i + 1, j + 1).
    for (uint32_t i = 1; i + 1 < n; i++) {
      for (uint32_t j = 0; j < n; j++) {
        triangle(ring(i, j), ring(i + 1, j + 1), ring(i + 1, j));
        triangle(ring(i, j), ring(i, j + 1), ring(i + 1, j + 1));
      }
    }
    for (uint32_t j = 0; j < n; j++) triangle(ring(n - 1, j), ring(n - 1, j + 1), south + j);
    SetSubObjParsingEx(0, 0, vertices, 0, indices, indices / 3, PRIMITIVE_TRIANGLE_LIST, cull,
                       SUBOBJ_ALL);
  });
}

// Builds a fan round vertex 0. The n + 1 rim vertices end on the position they began with, which
// closes the circle, so n triangles need n + 2 vertices and as many indices. A height other than 0
// makes it a cone, but its normals stay those of the flat disk.
int32_t C3DObjectPrivate::ConstructModelDisk(MODEL_DISK* model) {
  if (!model || !ValidAxis(model->m_dwAxis) || !Finite({model->m_fDiameter, model->m_fHeight}))
    return RESULT_FAILED;
  const uint32_t n = Clamped(model->m_dwSegments, ROUND_MIN_SEGMENTS, UINT32_MAX);
  // n can be as large as UINT32_MAX here, where n + 2 would wrap to 1 in 32 bits. The test
  // therefore works in 64 bits and comes before the count is written back or used.
  if (!WithinModelLimits(uint64_t{n} + 2, uint64_t{n} + 2)) return RESULT_FAILED;
  model->m_dwSegments = n;
  const MODEL_DISK m = *model;
  const uint32_t cull = ShapeCullMode();
  return BuildShape(1, n + 2, n + 2, true, [&] {
    const VECTOR3D normal = AxisNormal(m.m_dwAxis);
    // The centre lies half the height along the normal, the rim half the height against it.
    const float apex = NormalSign(m.m_dwAxis) * (m.m_fHeight * 0.5f);
    const float r = m.m_fDiameter * 0.5f;
    // Modes 0 and 1 project the texture flat onto the disk. With a higher mode the rim gets (0,
    // 0), while the centre keeps (0.5, 0.5).
    const bool planar = m.m_dwTextureMode <= 1;
    SetVertex(0, OnAxis(m.m_dwAxis, 0.0f, 0.0f, apex), m.m_dwColor, VECTOR2D(0.5f, 0.5f), normal,
              m.m_dwSpecular);
    const float step = TWO_PI / static_cast<float>(n);
    float alpha = 0.0f;
    for (uint32_t i = 0; i <= n; i++) {
      alpha += step;
      // Sine on the first and cosine on the second plane coordinate turn the rim so that, through
      // OnAxis, the triangles face along AxisNormal for all three axes.
      const VECTOR3D position = OnAxis(m.m_dwAxis, r * sinf(alpha), r * cosf(alpha), -apex);
      // The quarter turn makes u follow sin(alpha) and v follow -cos(alpha), so v falls as the
      // second plane coordinate grows. With both scales at 1, 90 degrees gives (1, 0.5) and 180
      // degrees gives (0.5, 1).
      const VECTOR2D uv = planar
                              ? VECTOR2D(m.m_fTextureScaleU * cosf(alpha - HALF_PI) * 0.5f + 0.5f,
                                         m.m_fTextureScaleV * sinf(alpha - HALF_PI) * 0.5f + 0.5f)
                              : NO_UV;
      SetVertex(i + 1, position, m.m_dwColor, uv, normal, m.m_dwSpecular);
    }
    SetIndexIncrementaly();
    SetSubObjParsingEx(0, 0, n + 2, 0, n + 2, n, PRIMITIVE_TRIANGLE_FAN, cull, SUBOBJ_ALL);
  });
}

int32_t C3DObjectPrivate::ConstructModelPlane(MODEL_PLANE* model) {
  if (!model || !ValidAxis(model->m_dwAxis) || !Finite({model->m_fSizeX, model->m_fSizeY}))
    return RESULT_FAILED;
  const uint32_t sx = model->m_dwSegmentsX, sy = model->m_dwSegmentsY;
  // Computed in 64 bits because the product can wrap in 32: 65536 by 65536 segments would come out
  // as 0 cells and pass the limits.
  const uint64_t cells = uint64_t{sx} * sy;
  const uint64_t corners = (uint64_t{sx} + 1) * (uint64_t{sy} + 1);
  if (sx < 1 || sy < 1 || !WithinModelLimits(corners, cells * PLANE_INDICES_PER_CELL))
    return RESULT_FAILED;
  const uint32_t vertices = static_cast<uint32_t>(corners);
  const uint32_t triangles = static_cast<uint32_t>(2 * cells);
  const MODEL_PLANE m = *model;
  const uint32_t cull = ShapeCullMode();
  // The axis normal written below lasts only while OBJECT_COMPUTE_NORMALS is clear; otherwise
  // EndConstruct computes the normals from the triangles.
  return BuildShape(1, vertices, 3 * triangles, false, [&] {
    const uint32_t width = sx + 1;
    const float fx = static_cast<float>(sx), fy = static_cast<float>(sy);
    const float stepX = m.m_fSizeX / fx, stepY = m.m_fSizeY / fy;
    const float halfX = fx * stepX * 0.5f, halfY = fy * stepY * 0.5f;
    const VECTOR3D normal = AxisNormal(m.m_dwAxis);
    for (uint32_t i = 0; i <= sy; i++) {
      for (uint32_t l = 0; l <= sx; l++) {
        const float fl = static_cast<float>(l), fi = static_cast<float>(i);
        // Centres the plane on the origin: columns run from -halfX upwards, rows from +halfY
        // downwards, so row 0 is the edge with the highest second coordinate and v = 0.
        const VECTOR3D position = OnAxis(m.m_dwAxis, fl * stepX - halfX, halfY - fi * stepY, 0.0f);
        const VECTOR2D uv(m.m_fTextureScaleU * (fl / fx), m.m_fTextureScaleV * (fi / fy));
        SetVertex(width * i + l, position, m.m_dwColor, uv, normal, m.m_dwSpecular);
      }
    }
    uint32_t p = 0;
    // Cells are emitted column by column although the vertices lie row by row. With sx = 2 and sy
    // = 1 the width is 3, and the second cell has base 1 and the indices 4, 1, 2 and 4, 2, 5.
    for (uint32_t c = 0; c < sx; c++) {
      for (uint32_t r = 0; r < sy; r++) {
        const uint32_t base = width * r + c;
        for (const uint32_t index :
             {base + width, base, base + 1, base + width, base + 1, base + width + 1})
          SetIndex(p++, index);
      }
    }
    SetSubObjParsingEx(0, 0, vertices, 0, 3 * triangles, triangles, PRIMITIVE_TRIANGLE_LIST, cull,
                       SUBOBJ_ALL);
  });
}

// Each face is a sub-object with four vertices of its own, since a corner needs a different normal
// and texture coordinate on each of the three faces it belongs to. That makes 24 vertices instead
// of 8, and 24 indices.
int32_t C3DObjectPrivate::ConstructModelBox(MODEL_BOX* model) {
  if (!model || !Finite({model->m_fHalfSizeX, model->m_fHalfSizeY, model->m_fHalfSizeZ}))
    return RESULT_FAILED;
  const MODEL_BOX m = *model;
  const uint32_t cull = ShapeCullMode();
  constexpr uint32_t VERTICES = BOX_FACES * BOX_CORNERS;
  return BuildShape(BOX_FACES, VERTICES, VERTICES, true, [&] {
    // Another mapping writes no vertex.
    const BOX_FACE* const faces =
        m.m_dwMapping == BOX_MAPPING_INWARD
            ? BOX_INWARD
            : (m.m_dwMapping <= BOX_MAPPING_OTHER_UV ? BOX_OUTWARD : nullptr);
    const float half[3] = {m.m_fHalfSizeX, m.m_fHalfSizeY, m.m_fHalfSizeZ};
    const float texture[2] = {m.m_fTextureLow, m.m_fTextureHigh};
    for (uint32_t f = 0; f < BOX_FACES; f++) {
      for (uint32_t c = 0; faces && c < BOX_CORNERS; c++) {
        const BOX_FACE& face = faces[f];
        const int8_t* const corner = face.m_corners[c];
        // Mapping 1 differs from mapping 0 only here; its positions and normals still come from
        // BOX_OUTWARD.
        const uint8_t* const uv =
            m.m_dwMapping == BOX_MAPPING_OTHER_UV ? BOX_OUTWARD_UV_1[f][c] : face.m_uv[c];
        SetVertex(BOX_CORNERS * f + c,
                  VECTOR3D(corner[0] * half[0], corner[1] * half[1], corner[2] * half[2]),
                  m.m_dwColor, VECTOR2D(texture[uv[0]], texture[uv[1]]),
                  VECTOR3D(face.m_normal[0], face.m_normal[1], face.m_normal[2]), m.m_dwSpecular);
      }
      // Index values restart at 0 in each face and count from the first vertex that the sub-object
      // names below: in face 2 the values 0 to 3 mean vertices 8 to 11.
      for (uint32_t c = 0; c < BOX_CORNERS; c++) SetIndex(BOX_CORNERS * f + c, c);
      SetSubObjParsingEx(f, BOX_CORNERS * f, BOX_CORNERS, BOX_CORNERS * f, BOX_CORNERS, 2,
                         PRIMITIVE_TRIANGLE_STRIP, cull, SUBOBJ_ALL);
    }
  });
}

// Draws three separate lines from the origin along x, y and z, each with one colour at both ends.
// Vertices 2a and 2a + 1 make line a, so the origin is stored three times. A negative length is
// accepted and points the lines the other way.
int32_t C3DObjectPrivate::ConstructModelArrow(MODEL_ARROW* model) {
  if (!model || !Finite({model->m_fLength})) return RESULT_FAILED;
  const MODEL_ARROW m = *model;
  const uint32_t cull = ShapeCullMode();
  return BuildShape(1, ARROW_VERTICES, ARROW_VERTICES, false, [&] {
    const float l = m.m_fLength;
    const VECTOR3D ends[3] = {VECTOR3D(l, 0.0f, 0.0f), VECTOR3D(0.0f, l, 0.0f),
                              VECTOR3D(0.0f, 0.0f, l)};
    const uint32_t colors[3] = {m.m_dwColorX, m.m_dwColorY, m.m_dwColorZ};
    for (uint32_t a = 0; a < 3; a++) {
      SetVertex(2 * a, ZERO, colors[a], NO_UV, ZERO, 0);
      SetVertex(2 * a + 1, ends[a], colors[a], NO_UV, ZERO, 0);
    }
    SetIndexIncrementaly();
    SetSubObjParsingEx(0, 0, ARROW_VERTICES, 0, ARROW_VERTICES, 3, PRIMITIVE_LINE_LIST, cull,
                       SUBOBJ_ALL);
  });
}

// Builds a cone without a base: the apex lies at z = -m_fNear and the rim at m_fFar - m_fNear, so
// z = 0 is the near distance from the apex. Unlike in the disk, a segment count of 0 is refused
// and not raised.
int32_t C3DObjectPrivate::ConstructModelFrustrum(MODEL_FRUSTRUM* model) {
  if (!model) return RESULT_FAILED;
  const MODEL_FRUSTRUM m = *model;
  const uint32_t n = m.m_dwSegments;
  const float apexZ = -m.m_fNear, rimZ = m.m_fFar - m.m_fNear;
  // Comparing the rounded heights also catches a far distance lost in rounding: near 1e8 and far 1
  // give -1e8 for both in float.
  if (n < 1 || !WithinModelLimits(uint64_t{n} + 2, uint64_t{n} + 2) ||
      !Finite({m.m_fNear, m.m_fFar, m.m_fAperture}) || apexZ == rimZ)
    return RESULT_FAILED;
  const uint32_t cull = ShapeCullMode();
  return BuildShape(1, n + 2, n + 2, false, [&] {
    // Half the aperture times the far distance: an aperture of 1 and a far distance of 10 give a
    // radius of 5.
    const float radius = (m.m_fAperture * 0.5f) * m.m_fFar;
    SetVertex(0, VECTOR3D(0.0f, 0.0f, apexZ), m.m_dwColorApex, NO_UV, ZERO, 0);
    const float step = TWO_PI / static_cast<float>(n);
    float alpha = 0.0f;
    for (uint32_t i = 0; i <= n; i++) {
      alpha += step;
      const VECTOR3D position(cosf(alpha + HALF_PI) * radius, sinf(alpha + HALF_PI) * radius, rimZ);
      SetVertex(i + 1, position, m.m_dwColorRim, NO_UV, ZERO, 0);
    }
    // The rim in reverse, so that the outside winds counter-clockwise.
    SetIndex(0, 0);
    // For n = 4 the indices become 0, 5, 4, 3, 2, 1; vertices 5 and 1 share a position and close
    // the cone.
    for (uint32_t k = 1; k <= n + 1; k++) SetIndex(k, n + 2 - k);
    SetSubObjParsingEx(0, 0, n + 2, 0, n + 2, n, PRIMITIVE_TRIANGLE_FAN, cull, SUBOBJ_ALL);
  });
}

// Builds an open tube as one strip of n vertex pairs, bottom and top. The last pair repeats the
// first position to close the tube, so n segments give n - 1 sides: 5 segments put pairs at 0, 90,
// 180, 270 and 360 degrees and make 4 sides.
int32_t C3DObjectPrivate::ConstructModelCylinder(MODEL_CYLINDER* model) {
  if (!model || !ValidAxis(model->m_dwAxis) ||
      !Finite({model->m_fDiameterTop, model->m_fDiameterBottom, model->m_fHeight}))
    return RESULT_FAILED;
  const uint32_t n = Clamped(model->m_dwSegments, ROUND_MIN_SEGMENTS, UINT32_MAX);
  const float bottom = model->m_fHeight * -0.5f, top = model->m_fHeight * 0.5f;
  if (!WithinModelLimits(2 * uint64_t{n}, 2 * uint64_t{n}) || bottom == top) return RESULT_FAILED;
  model->m_dwSegments = n;
  // The strip spans the whole height in one step, and the caller's record is set to say so.
  model->m_dwHeightSegments = 1;
  const MODEL_CYLINDER m = *model;
  const uint32_t cull = ShapeCullMode();
  // The upward normal is kept only while OBJECT_COMPUTE_NORMALS is clear; otherwise EndConstruct
  // replaces it.
  return BuildShape(1, 2 * n, 2 * n, false, [&] {
    const VECTOR3D up(0.0f, 1.0f, 0.0f);
    const float last = static_cast<float>(n - 1);
    const auto ring = [&](float alpha, float diameter, float z) {
      const float c = cosf(alpha) * diameter * 0.5f, s = sinf(alpha) * diameter * 0.5f;
      // MODEL_AXIS_XZ puts the height along z; both other axes put it along y.
      return m.m_dwAxis == MODEL_AXIS_XZ ? VECTOR3D(c, s, z) : VECTOR3D(s, z, c);
    };
    for (uint32_t i = 0; i < n; i++) {
      const float fi = static_cast<float>(i);
      const float alpha = (fi * TWO_PI) / last;
      const float u = (1.0f - fi / last) * m.m_fTextureScaleU;
      SetVertex(2 * i, ring(alpha, m.m_fDiameterBottom, bottom), m.m_dwColor,
                VECTOR2D(u, m.m_fTextureScaleV), up, m.m_dwSpecular);
      SetVertex(2 * i + 1, ring(alpha, m.m_fDiameterTop, top), m.m_dwColor, VECTOR2D(u, 0.0f), up,
                m.m_dwSpecular);
    }
    // Each pair top first, so that the outside winds counter-clockwise.
    for (uint32_t k = 0; k < 2 * n; k++) SetIndex(k, k ^ 1u);
    // A strip of 2n indices holds 2n - 2 triangles, two for each side.
    SetSubObjParsingEx(0, 0, 2 * n, 0, 2 * n, 2 * n - 2, PRIMITIVE_TRIANGLE_STRIP, cull,
                       SUBOBJ_ALL);
  });
}

// Goes through a temporary C3DObjectRaw: the height field code fills its arrays, LoadFromRaw
// builds this object from them, and the seam normals are joined last, on the finished object.
int32_t C3DObjectPrivate::ConstructModelRandomPlane(MODEL_RANDOM_PLANE* model) {
  uint32_t vertices = 0, indices = 0;
  if (!model || !m_pSharedInfos || eHeightFieldCounts(*model, &vertices, &indices) < 0)
    return RESULT_FAILED;
  C3DObjectRaw raw(m_pSharedInfos);
  int32_t result = raw.Load(1, vertices, indices);
  if (result >= 0) {
    RAW_3D_OBJECT& grid = *raw.m_pObject;
    eHeightFieldFill(m_pSharedInfos, *model, grid.m_pPosition, grid.m_pTexture1, grid.m_pIndex);
    for (uint32_t v = 0; v < vertices; v++) grid.m_pColor[v] = grid.m_pSpecular[v] = 0xFFFFFFFF;
    grid.m_pAttribut[0] =
        ATTRIBUT{0, 0, vertices, 0, indices, indices / 3, PRIMITIVE_TRIANGLE_LIST, CULL_CW};
    result = LoadFromRaw(&raw, nullptr, nullptr, nullptr);
  }
  // Has to follow LoadFromRaw, which reads these arrays, and runs on failure too, because the
  // destructor of C3DObjectRaw frees nothing. After a failed Load there may be nothing to free,
  // which Unload accepts.
  raw.Unload();
  if (result < 0) return RESULT_FAILED;
  JoinSeamNormals(static_cast<uint32_t>(model->m_lSegments));
  return RESULT_OK;
}

// Expects (n + 1) * (n + 1) vertices stored row by row. OBJECT_COMPUTE_NORMALS has to be clear by
// now, or the closing EndConstruct would compute the normals anew and undo the joining.
void C3DObjectPrivate::JoinSeamNormals(uint32_t n) {
  CMaths3D* const maths = m_pSharedInfos->m_pMaths3D;
  const uint32_t w = n + 1;
  const auto at = [w](uint32_t column, uint32_t row) { return w * row + column; };
  // Every vertex of the list gets the normalised sum of their normals.
  const auto join = [&](std::initializer_list<uint32_t> vertices) {
    VECTOR3D sum(0.0f, 0.0f, 0.0f);
    for (const uint32_t v : vertices) sum += GetVertexNormal(v);
    // The sum is complete before any normal is overwritten, so the order of the vertices in the
    // list does not matter.
    const VECTOR3D joined = maths->_VECTOR3DNormalize(&sum);
    for (const uint32_t v : vertices) SetVertexNormal(v, &joined);
  };
  BeginConstruct();
  // For n = 4 this joins vertices i and 20 + i, the first and last row; the next loop joins 5j and
  // 5j + 4, the first and last column.
  for (uint32_t i = 0; i <= n; i++) join({at(i, 0), at(i, n)});
  for (uint32_t j = 0; j <= n; j++) join({at(0, j), at(n, j)});
  // Corners belong to a row pair and a column pair at once; for n = 4 they are the vertices 0, 20,
  // 4 and 24.
  join({at(0, 0), at(0, n), at(n, 0), at(n, n)});
  EndConstruct(false);
}
