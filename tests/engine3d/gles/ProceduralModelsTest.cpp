// Procedural models built into every vertex layout of the renderer, and drawn on real Mesa.

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine3d/C3DObjectRaw.h"
#include "engine3d/ProceduralModels.h"
#include "foundation/Angles.h"
#include "foundation/CMaths3D.h"
#include "foundation/Random.h"
#include "tests/engine3d/gles/GlesFixture.h"
#include "tests/support/AddressSpace.h"

namespace {

// Builds shapes from model records into engine objects and checks their counts, bounds, winding,
// normals and drawn pixels against expected values. Shapes() holds the table of expectations; a
// test passes a record to Build, Read flattens the resulting object into one plain triangle mesh,
// and Closed, Near and ExpectNormals judge that mesh. Other tests draw the object and sample
// pixels, or pass records that must be refused and check that object and record stay as they were.
// ConstructFromModel can write clamped counts into the record it is given, so the table hands out
// fresh copies. Objects are given back through Delete3DObject by the test that built them.
constexpr uint32_t COLOR = 0xFFFF8000;
constexpr uint32_t DRAWN = RENDER_STATE_BLOCK | RENDER_DEPTH_TEST | RENDER_DEPTH_WRITE;
// Object flags of the layouts that keep vertices; the screen layout keeps no normals.
constexpr uint32_t LAYOUTS[] = {OBJECT_NORMAL, OBJECT_MULTI_TEXTURES, OBJECT_SCREEN};

// What a shape's normals must be: unit vectors pointing away from an axis through centre
// (along = 0: from centre itself), towards it, or equal to one direction.
enum class NORMALS { OUTWARD, INWARD, FIXED, NONE };

// The first two lists run in parallel, one entry per vertex. Triangles hold vertex numbers counted
// over the whole object, so sub-objects can be judged together as one surface.
struct MESH {
  std::vector<VECTOR3D> positions;
  std::vector<VECTOR3D> normals;
  std::vector<std::array<uint32_t, 3>> triangles;
};

// Vertices, normals and the triangles every sub-object draws, with GL's winding of strips.
MESH Read(C3DObject* object) {
  MESH mesh;
  for (uint32_t v = 0; v < object->m_dwNumVertex; v++) {
    mesh.positions.push_back(object->GetVertexPosition(v));
    mesh.normals.push_back(object->GetVertexNormal(v));
  }
  // Index reads stand between BeginConstruct and EndConstruct throughout these tests, while
  // positions and normals are read without them. Keep new GetIndex calls inside the pair.
  object->BeginConstruct();
  for (uint32_t s = 0; s < object->m_dwNumSubObj; s++) {
    ATTRIBUT r = {};
    object->GetSubObjParsing(s, &r);
    // Stored indices count from the sub-object's first vertex, so the start is added back. In the
    // last face of a box, which starts at vertex 20, index 3 becomes vertex 23.
    const auto at = [&](uint32_t k) {
      return r.m_dwVertexStart + object->GetIndex(r.m_dwIndexStart + k);
    };
    for (uint32_t t = 0; t < r.m_dwNumPrimitive; t++) {
      // Primitives other than these three add nothing. The arrow therefore yields no triangles,
      // which makes Closed false and leaves the winding check in ExpectNormals with nothing to do.
      if (r.m_dwPrimitiveType == PRIMITIVE_TRIANGLE_LIST) {
        mesh.triangles.push_back({at(3 * t), at(3 * t + 1), at(3 * t + 2)});
      } else if (r.m_dwPrimitiveType == PRIMITIVE_TRIANGLE_STRIP) {
        // A strip flips its winding at each step, so odd triangles swap their first two corners.
        // Strip 0 1 2 3 gives (0, 1, 2) and then (2, 1, 3), both turning the same way.
        const bool odd = t % 2 == 1;
        mesh.triangles.push_back({at(odd ? t + 1 : t), at(odd ? t : t + 1), at(t + 2)});
      } else if (r.m_dwPrimitiveType == PRIMITIVE_TRIANGLE_FAN) {
        mesh.triangles.push_back({at(0), at(t + 1), at(t + 2)});
      }
    }
  }
  object->EndConstruct(false);
  return mesh;
}

VECTOR3D Cross(const VECTOR3D& a, const VECTOR3D& b) {
  return VECTOR3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

float Dot(const VECTOR3D& a, const VECTOR3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

using POINT_KEY = std::tuple<long, long, long>;

// Rounds to steps of 1/10000, so vertices stored twice at a seam or pole compare equal despite
// small float differences, and -0 meets 0. For example 1.23456 becomes 12346.
POINT_KEY Key(const VECTOR3D& p) {
  return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

// Whether there are triangles and every edge, by position, is met once in each direction.
bool Closed(const MESH& mesh) {
  std::map<std::pair<POINT_KEY, POINT_KEY>, int> edges;
  for (const auto& t : mesh.triangles) {
    for (int c = 0; c < 3; c++)
      edges[{Key(mesh.positions[t[c]]), Key(mesh.positions[t[(c + 1) % 3]])}]++;
  }
  for (const auto& [edge, count] : edges) {
    const auto back = edges.find({edge.second, edge.first});
    if (count != 1 || back == edges.end() || back->second != 1) return false;
  }
  // A mesh without triangles passes the loop untouched, so it has to be ruled out here.
  return !edges.empty();
}

// Entries are filled by position, here in Shapes() and once more in the random plane test, so a
// field added or moved must be matched in both places.
struct SHAPE {
  const char* what;
  uint32_t type;
  // The copy must be fresh because building can overwrite the counts in it; a shared record would
  // carry one build's clamped values into the next.
  std::function<std::shared_ptr<void>()> record;  // a fresh copy of the record
  uint32_t vertices, indices;
  VECTOR3D low, high;  // bounding box
  bool closed;
  NORMALS normals;
  // A zero along leaves the direction from centre as it is; otherwise it must be a unit vector,
  // because ExpectNormals projects onto it without normalising.
  VECTOR3D centre, along;  // OUTWARD and INWARD: from this axis; FIXED: the normal
  // Drawn at (0, 0, 10), turned half a turn about y when flip is set: points of the model
  // that show it, and points that show the background.
  bool flip;
  std::vector<VECTOR3D> inside, outside;
};

template <typename Record>
std::function<std::shared_ptr<void>()> Fresh(const Record& record) {
  // The lambda holds its own copy of the record. A shared_ptr<void> made from a typed one
  // remembers how to delete the real type, so the table can mix record types.
  return [record] { return std::make_shared<Record>(record); };
}

const VECTOR3D ORIGIN(0, 0, 0), NONE(0, 0, 0);

// clang-format off
std::vector<SHAPE> Shapes() {
  // Counts follow from the segments. A sphere of 16 has 15 rings of 17 vertices, the seam being
  // stored twice, plus 16 at each pole: 17 * 15 + 32 = 287. A disk of 32 has a centre and 33 rim
  // points, a plane of 4 by 2 cells has 5 * 3 = 15 vertices, and a cylinder counts pairs, 2 * 33 =
  // 66. Of the truncated cone, seen from the origin, the near end (radius 0.5 at z 8.5) covers
  // 0.59 at z 10 and the far end (radius 1 at 11.5) covers 0.87, so 0.73 hits the wall and the
  // centre looks through.
  return {
      {"sphere", MODEL_TYPE_SPHERE, Fresh(MODEL_SPHERE{2.0f, 16, COLOR, 0}),
       17 * 15 + 32, 6 * 16 * 15, {-2, -2, -2}, {2, 2, 2},
       true, NORMALS::OUTWARD, ORIGIN, NONE,
       false, {{0, 0, 8}, {1.9f, 0, 10}, {0, -1.9f, 10}}, {{2.2f, 0, 10}, {0, 2.3f, 10}}},
      {"half sphere", MODEL_TYPE_DEMI_SPHERE, Fresh(MODEL_SPHERE{1.0f, 16, COLOR, 0}),
       17 * 15 + 32, 6 * 16 * 15, {-1, -1, 0}, {1, 1, 1},
       false, NORMALS::OUTWARD, ORIGIN, NONE,
       true, {{0, 0, 9}, {0.9f, 0, 10}}, {{1.2f, 0, 10}}},
      {"flat disk", MODEL_TYPE_DISK,
       Fresh(MODEL_DISK{4.0f, 32, 0.0f, MODEL_AXIS_XY, 0, COLOR, 0, 1, 1}),
       34, 34, {-2, -2, 0}, {2, 2, 0},
       false, NORMALS::FIXED, {0, 0, -1}, NONE,
       false, {{0, 0, 10}, {1.9f, 0, 10}}, {{2.1f, 0, 10}, {0, -2.2f, 10}}},
      {"cone", MODEL_TYPE_DISK,
       Fresh(MODEL_DISK{4.0f, 32, 2.0f, MODEL_AXIS_XY, 2, COLOR, 0, 1, 1}),
       34, 34, {-2, -2, -1}, {2, 2, 1},
       false, NORMALS::FIXED, {0, 0, -1}, NONE,
       false, {{0, 0, 9}, {1.7f, 0, 11}}, {{2.2f, 0, 11}}},
      {"plane", MODEL_TYPE_PLANE,
       Fresh(MODEL_PLANE{4.0f, 2.0f, 4, 2, MODEL_AXIS_XY, COLOR, 0, 1, 1}),
       15, 48, {-2, -1, 0}, {2, 1, 0},
       false, NORMALS::FIXED, {0, 0, -1}, NONE,
       false, {{0, 0, 10}, {1.9f, 0.9f, 10}}, {{2.1f, 0, 10}, {0, 1.1f, 10}}},
      {"box", MODEL_TYPE_BOX, Fresh(MODEL_BOX{1.0f, 1.5f, 0.5f, 0, COLOR, 0, 0, 1}),
       24, 24, {-1, -1.5f, -0.5f}, {1, 1.5f, 0.5f},
       true, NORMALS::OUTWARD, ORIGIN, NONE,
       false, {{0, 0, 9.5f}, {0.95f, 1.45f, 9.5f}}, {{1.05f, 0, 9.5f}, {0, 1.55f, 9.5f}}},
      // Drawn with culling, the walls show their insides through the front opening.
      {"box seen from inside", MODEL_TYPE_BOX,
       Fresh(MODEL_BOX{1.0f, 1.0f, 1.0f, 2, COLOR, 0, 0, 1}),
       24, 24, {-1, -1, -1}, {1, 1, 1},
       true, NORMALS::INWARD, ORIGIN, NONE,
       false, {{0, 0, 9}, {0.95f, 0, 9}}, {{1.05f, 0, 9}}},
      {"arrow", MODEL_TYPE_ARROW, Fresh(MODEL_ARROW{2.0f, COLOR, COLOR, COLOR}),
       6, 6, {0, 0, 0}, {2, 2, 2},
       false, NORMALS::NONE, NONE, NONE,
       false, {{1.0f, 0, 10}, {0, 1.0f, 10}}, {{1.0f, 1.0f, 10}, {-1.0f, 0, 10}}},
      {"view cone", MODEL_TYPE_FRUSTRUM, Fresh(MODEL_FRUSTRUM{32, 1.0f, 4.0f, 1.0f, COLOR, COLOR}),
       34, 34, {-2, -2, -1}, {2, 2, 3},
       false, NORMALS::OUTWARD, ORIGIN, {0, 0, 1},
       false, {{0, 0, 9}, {1.5f, 0, 13}}, {{2.3f, 0, 13}}},
      {"cylinder along y", MODEL_TYPE_CYLINDER,
       Fresh(MODEL_CYLINDER{2.0f, 2.0f, 4.0f, 5, 33, MODEL_AXIS_YZ, COLOR, 0, 1, 1}),
       66, 66, {-1, -2, -1}, {1, 2, 1},
       false, NORMALS::OUTWARD, ORIGIN, {0, 1, 0},
       false, {{0, 0, 9}, {0.9f, 0, 10}, {0, 1.8f, 9}}, {{1.15f, 0, 10}, {0, 2.3f, 9}}},
      // Turned to show its outside: narrow end first.
      {"truncated cone along z", MODEL_TYPE_CYLINDER,
       Fresh(MODEL_CYLINDER{1.0f, 2.0f, 3.0f, 1, 17, MODEL_AXIS_XZ, COLOR, 0, 1, 1}),
       34, 34, {-1, -1, -1.5f}, {1, 1, 1.5f},
       false, NORMALS::OUTWARD, ORIGIN, {0, 0, 1},
       true, {{0, 0.73f, 10}}, {{0, 0, 10}, {0, 1.2f, 10}}},
  };
}
// clang-format on

::testing::AssertionResult Near(const VECTOR3D& got, const VECTOR3D& want) {
  // The sum of the three differences must stay under the limit. A NaN coordinate makes the
  // comparison false and so counts as a mismatch.
  const float d = std::fabs(got.x - want.x) + std::fabs(got.y - want.y) + std::fabs(got.z - want.z);
  if (d < 1e-4f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << got.x << ", " << got.y << ", " << got.z << ") is not (" << want.x << ", "
         << want.y << ", " << want.z << ")";
}

void ExpectNormals(const SHAPE& shape, const MESH& mesh) {
  for (size_t v = 0; v < mesh.positions.size(); v++) {
    const VECTOR3D& n = mesh.normals[v];
    if (shape.normals == NORMALS::NONE) {
      EXPECT_TRUE(Near(n, NONE)) << v;
      continue;
    }
    // This is the squared length, so the length itself may be off by about 0.00005.
    EXPECT_NEAR(Dot(n, n), 1.0f, 1e-4f) << "vertex " << v;
    if (shape.normals == NORMALS::FIXED) {
      EXPECT_TRUE(Near(n, shape.centre)) << v;
      continue;
    }
    VECTOR3D away = mesh.positions[v] - shape.centre;
    // Takes out the part along the axis, leaving the direction straight out from it. For the
    // cylinder along y, vertex (1, 2, 0) gives (1, 2, 0) - (0, 2, 0) = (1, 0, 0).
    away = away - shape.along * Dot(away, shape.along);
    const float side = Dot(n, away) * (shape.normals == NORMALS::INWARD ? -1.0f : 1.0f);
    // A point on the axis, such as the apex of the view cone, has no outward direction to compare
    // with. The limit is on the squared distance, so it means 0.001.
    if (Dot(away, away) > 1e-6f) {
      EXPECT_GT(side, 0.0f) << "vertex " << v;
    }
  }
  // Faces wind counter-clockwise about the normals of their corners.
  for (const auto& t : mesh.triangles) {
    // The cross product points to the side from which the corners run counter-clockwise, and its
    // length is twice the area. As the test below is strict, a triangle without area fails too.
    const VECTOR3D face = Cross(mesh.positions[t[1]] - mesh.positions[t[0]],
                                mesh.positions[t[2]] - mesh.positions[t[0]]);
    const VECTOR3D corners = mesh.normals[t[0]] + mesh.normals[t[1]] + mesh.normals[t[2]];
    EXPECT_GT(Dot(face, corners), 0.0f) << t[0] << " " << t[1] << " " << t[2];
  }
}

class ProceduralModelsTest : public GlesTest {
 protected:
  // Reports a failure but still returns the object, because a gtest ASSERT cannot be used in a
  // function that returns a value. The record may come back with clamped counts. The caller
  // deletes the object.
  C3DObject* Build(uint32_t flags, uint32_t renderFlags, uint32_t type, void* record) {
    C3DObject* const object = Engine()->Create3DObject(flags, renderFlags);
    EXPECT_NE(object, nullptr);
    if (object && object->ConstructFromModel(type, record) < 0) ADD_FAILURE() << "refused";
    return object;
  }
};

TEST_F(ProceduralModelsTest, EveryShapeBuildsIntoEveryLayout) {
  for (const SHAPE& shape : Shapes()) {
    for (const uint32_t layout : LAYOUTS) {
      SCOPED_TRACE(std::string(shape.what) + " in layout " + std::to_string(layout));
      // The temporary shared_ptr from record() lives until the whole expression ends, so the raw
      // pointer stays valid throughout Build.
      C3DObject* const object =
          Build(layout | OBJECT_COMPUTE_NORMALS, 0, shape.type, shape.record().get());
      EXPECT_EQ(object->m_dwNumVertex, shape.vertices);
      EXPECT_EQ(object->GetIndexCurrent()->m_dwNumIndex, shape.indices);
      const MESH mesh = Read(object);
      // The box starts inside out so that the first vertex replaces all six limits.
      VECTOR3D low(FLT_MAX, FLT_MAX, FLT_MAX), high(-FLT_MAX, -FLT_MAX, -FLT_MAX);
      for (const VECTOR3D& p : mesh.positions) {
        low = VECTOR3D(std::fmin(low.x, p.x), std::fmin(low.y, p.y), std::fmin(low.z, p.z));
        high = VECTOR3D(std::fmax(high.x, p.x), std::fmax(high.y, p.y), std::fmax(high.z, p.z));
      }
      EXPECT_TRUE(Near(low, shape.low));
      EXPECT_TRUE(Near(high, shape.high));
      EXPECT_EQ(Closed(mesh), shape.closed);
      if (layout != OBJECT_SCREEN) ExpectNormals(shape, mesh);
      Engine()->Delete3DObject(object);
    }
    // The point-sprite placeholder takes any shape and keeps nothing.
    C3DObject* const sprite = Build(OBJECT_POINT_SPRITE, 0, shape.type, shape.record().get());
    EXPECT_EQ(sprite->m_dwNumVertex, 0u);
    EXPECT_EQ(sprite->GetIndexCurrent(), nullptr);
    Engine()->Delete3DObject(sprite);
  }
}

TEST_F(ProceduralModelsTest, EveryShapeShowsOnItsPixels) {
  // Only the low 24 bits are compared, so the top byte of the clear colour is dropped, as it is
  // for COLOR below.
  const uint32_t background = Shared()->m_dwClearColor & 0xFFFFFF;
  for (const SHAPE& shape : Shapes()) {
    SCOPED_TRACE(shape.what);
    C3DObject* const object =
        Build(OBJECT_NORMAL, DRAWN | RENDER_CULL_CW, shape.type, shape.record().get());
    MATRIX3D& place = object->m_matWorld;
    if (shape.flip) Shared()->m_pMaths3D->_MATRIX3DRotationY(&place, PI);
    // Element 14 is the shift along z. It is set after the rotation so that the call cannot
    // overwrite it. Shapes without flip keep the rest of the matrix as the object was created with
    // it.
    place.m[14] = 10.0f;
    ASSERT_TRUE(Frame([&] { object->Render(SUBOBJ_ALL); }));
    // Lines are one pixel wide: they may pass next to the point.
    const int reach = shape.type == MODEL_TYPE_ARROW ? 1 : 0;
    const auto shows = [&](const VECTOR3D& point, uint32_t rgb) {
      const VECTOR3D at = ScreenPoint(point);
      for (int dy = -reach; dy <= reach; dy++) {
        for (int dx = -reach; dx <= reach; dx++) {
          const int x = static_cast<int>(at.x) + dx, y = static_cast<int>(at.y) + dy;
          // Pixels off the screen are passed over, so a point that projects wholly outside it
          // shows no colour and fails the expectation.
          if (x < 0 || y < 0 || x >= SCREEN_WIDTH || y >= SCREEN_HEIGHT) continue;
          if (Shows(m_screen->GetPixel(static_cast<uint16_t>(x), static_cast<uint16_t>(y)), rgb))
            return true;
        }
      }
      return false;
    };
    for (const VECTOR3D& p : shape.inside)
      EXPECT_TRUE(shows(p, COLOR & 0xFFFFFF)) << p.x << ", " << p.y << ", " << p.z;
    for (const VECTOR3D& p : shape.outside)
      EXPECT_TRUE(shows(p, background)) << p.x << ", " << p.y << ", " << p.z;
    // GL calls act on whichever context is current, so the test takes its own back after the frame
    // and before the object is deleted. The terrain drawing test does the same.
    MakeCurrent();
    Engine()->Delete3DObject(object);
  }
}

TEST_F(ProceduralModelsTest, CountsAreClampedIntoTheRecordsAsTheShapesNeedThem) {
  // With n segments a sphere has (n + 1)(n - 1) + 2n vertices and 6n(n - 1) indices. The lower
  // clamp gives n = 3: 4 * 2 + 6 = 14 and 6 * 3 * 2 = 36. The upper one gives n = 255: 256 * 254 +
  // 510 = 65534 and 6 * 255 * 254 = 388620. The highest vertex number is then 65533, which still
  // fits in 16 bits.
  MODEL_SPHERE few = {1.0f, 2, COLOR, 0}, many = {1.0f, 1000, COLOR, 0};
  C3DObject* const small = Build(OBJECT_NORMAL, 0, MODEL_TYPE_SPHERE, &few);
  EXPECT_EQ(few.m_dwSegments, 3u);
  EXPECT_EQ(small->m_dwNumVertex, 14u);
  EXPECT_EQ(small->GetIndexCurrent()->m_dwNumIndex, 36u);
  C3DObject* const large = Build(OBJECT_NORMAL, 0, MODEL_TYPE_SPHERE, &many);
  EXPECT_EQ(many.m_dwSegments, 255u);
  EXPECT_EQ(large->m_dwNumVertex, 65534u);
  EXPECT_EQ(large->GetIndexCurrent()->m_dwNumIndex, 388620u);
  EXPECT_EQ(large->m_dwFlags & OBJECT_INDEX_32, 0u) << "16-bit indices suffice";

  // Both counts are out of range in opposite directions: 7 height segments drop to 1 and 2
  // segments rise to 3, leaving 3 pairs, or 6 vertices.
  MODEL_CYLINDER cylinder = {1.0f, 1.0f, 1.0f, 7, 2, MODEL_AXIS_XZ, COLOR, 0, 1, 1};
  C3DObject* const band = Build(OBJECT_NORMAL, 0, MODEL_TYPE_CYLINDER, &cylinder);
  EXPECT_EQ(cylinder.m_dwSegments, 3u);
  EXPECT_EQ(cylinder.m_dwHeightSegments, 1u);
  EXPECT_EQ(band->m_dwNumVertex, 6u);
  // One segment rises to 3, giving a centre, three rim points and the first rim point again: 5
  // vertices, with vertex 4 lying on vertex 1.
  MODEL_DISK disk = {2.0f, 1, 0.0f, MODEL_AXIS_XZ, 0, COLOR, 0, 1, 1};
  C3DObject* const fan = Build(OBJECT_NORMAL, 0, MODEL_TYPE_DISK, &disk);
  EXPECT_EQ(disk.m_dwSegments, 3u);
  EXPECT_EQ(fan->m_dwNumVertex, 5u);
  EXPECT_TRUE(Near(fan->GetVertexPosition(4), fan->GetVertexPosition(1))) << "the fan closes";
  for (C3DObject* object : {small, large, band, fan}) Engine()->Delete3DObject(object);
}

TEST_F(ProceduralModelsTest, TheConesApexLiesOnItsAxisAlongTheNormal) {
  const struct {
    uint32_t axis;
    VECTOR3D normal;
  } cases[] = {{MODEL_AXIS_XY, {0, 0, -1}}, {MODEL_AXIS_YZ, {1, 0, 0}}, {MODEL_AXIS_XZ, {0, 1, 0}}};
  for (const auto& c : cases) {
    MODEL_DISK cone = {2.0f, 6, 3.0f, c.axis, 0, COLOR, 0, 1, 1};
    C3DObject* const object = Build(OBJECT_NORMAL, 0, MODEL_TYPE_DISK, &cone);
    // Vertex 0 is the centre of the fan. The height of 3 is split evenly about the origin, so the
    // apex lies 1.5 along the normal and the rim 1.5 behind it.
    EXPECT_TRUE(Near(object->GetVertexPosition(0), c.normal * 1.5f)) << c.axis;
    for (uint32_t v = 1; v < object->m_dwNumVertex; v++) {
      const VECTOR3D rim = object->GetVertexPosition(v);
      EXPECT_NEAR(Dot(rim, c.normal), -1.5f, 1e-5f) << c.axis << " rim " << v;
      // By Pythagoras, the squared distance of a rim point from the origin less the squared 1.5
      // along the axis leaves the squared radius, 1 for a diameter of 2.
      EXPECT_NEAR(Dot(rim, rim) - 1.5f * 1.5f, 1.0f, 1e-5f) << c.axis << " rim " << v;
    }
    Engine()->Delete3DObject(object);
  }
}

TEST_F(ProceduralModelsTest, TheSpecifiedLayoutsOfThePlaneAndTheBox) {
  // Vertices run row by row from the top left: 0 to 2 at y 0.5 and 3 to 5 at y -0.5. Vertex 4 is
  // in the bottom row, where the second texture coordinate reaches its full scale of 0.5.
  MODEL_PLANE plane = {2.0f, 1.0f, 2, 1, MODEL_AXIS_XY, COLOR, 0, 1.0f, 0.5f};
  C3DObject* const cells = Build(OBJECT_NORMAL, 0, MODEL_TYPE_PLANE, &plane);
  EXPECT_TRUE(Near(cells->GetVertexPosition(0), VECTOR3D(-1, 0.5f, 0)));
  EXPECT_TRUE(Near(cells->GetVertexPosition(5), VECTOR3D(1, -0.5f, 0)));
  EXPECT_EQ(cells->GetVertexTexture1(4).y, 0.5f);
  cells->BeginConstruct();
  // The first cell has corners 0, 1, 3 and 4. Both triangles start at its lower left corner, 3,
  // and share the diagonal from 3 to 1; this order makes them face -z.
  const uint32_t first[] = {3, 0, 1, 3, 1, 4};
  for (uint32_t k = 0; k < 6; k++) EXPECT_EQ(cells->GetIndex(k), first[k]) << k;
  cells->EndConstruct(false);

  // With 3 as its fourth value the box puts all its vertices at the origin yet keeps its
  // structure: six strips of four vertices, so the last one starts at 5 * 4 = 20.
  MODEL_BOX box = {1.0f, 1.0f, 1.0f, 3, COLOR, 0, 0.0f, 1.0f};
  C3DObject* const unmapped = Build(OBJECT_NORMAL, 0, MODEL_TYPE_BOX, &box);
  EXPECT_EQ(unmapped->m_dwNumSubObj, 6u);
  for (uint32_t v = 0; v < 24; v++) EXPECT_TRUE(Near(unmapped->GetVertexPosition(v), NONE)) << v;
  ATTRIBUT last = {};
  unmapped->GetSubObjParsing(5, &last);
  EXPECT_EQ(last.m_dwVertexStart, 20u);
  EXPECT_EQ(last.m_dwPrimitiveType, PRIMITIVE_TRIANGLE_STRIP);
  for (C3DObject* object : {cells, unmapped}) Engine()->Delete3DObject(object);
}

TEST_F(ProceduralModelsTest, RecordsThatCannotBeBuiltAreRefusedBeforeAnythingChanges) {
  MODEL_PLANE plane = {1, 1, 1, 1, MODEL_AXIS_XY, COLOR, 0, 1, 1};
  C3DObject* const object = Build(OBJECT_NORMAL, 0, MODEL_TYPE_PLANE, &plane);
  // The record is taken by value, so each call works on its own copy and can compare it with the
  // untouched one afterwards.
  const auto refused = [&](uint32_t type, auto record) {
    const auto before = record;
    EXPECT_EQ(object->ConstructFromModel(type, &record), RESULT_FAILED);
    EXPECT_EQ(memcmp(&before, &record, sizeof(record)), 0) << "record written";
  };
  refused(0, plane);
  refused(10, plane);
  refused(MODEL_TYPE_PLANE, MODEL_PLANE{1, 1, 0, 1, MODEL_AXIS_XY, 0, 0, 1, 1});
  refused(MODEL_TYPE_PLANE, MODEL_PLANE{1, 1, 1, 1, 3, 0, 0, 1, 1});
  // 70001 * 70001 vertices is about 4.9 billion, more than 32 bits can hold, so the product has to
  // be judged before it can wrap.
  refused(MODEL_TYPE_PLANE, MODEL_PLANE{1, 1, 70000, 70000, MODEL_AXIS_XY, 0, 0, 1, 1});
  // Here the sum already wraps: 0xFFFFFFFF cells need one more vertex, which is 0 in 32 bits. The
  // disk and view cone of 0xFFFFFFFE segments wrap the same way when 2 is added, and 0x80000000
  // cylinder pairs do when doubled.
  refused(MODEL_TYPE_PLANE, MODEL_PLANE{1, 1, 0xFFFFFFFF, 1, MODEL_AXIS_XY, 0, 0, 1, 1});
  // Its 2 segments would be raised to 3 if the axis were valid. The unchanged record shows that
  // the axis is judged before a clamped count is written; the cylinder of height 0 shows the same
  // for its two counts.
  refused(MODEL_TYPE_DISK, MODEL_DISK{1, 2, 0, 3, 0, 0, 0, 1, 1});
  refused(MODEL_TYPE_DISK, MODEL_DISK{1, 0xFFFFFFFE, 0, MODEL_AXIS_XY, 0, 0, 0, 1, 1});
  // A view cone without segments is refused, whereas a disk with too few has its count raised.
  refused(MODEL_TYPE_FRUSTRUM, MODEL_FRUSTRUM{0, 1, 4, 1, 0, 0});
  refused(MODEL_TYPE_FRUSTRUM, MODEL_FRUSTRUM{0xFFFFFFFE, 1, 4, 1, 0, 0});
  refused(MODEL_TYPE_FRUSTRUM, MODEL_FRUSTRUM{8, 1, 0, 1, 0, 0});  // apex and rim level
  refused(MODEL_TYPE_CYLINDER, MODEL_CYLINDER{1, 1, 0, 4, 2, MODEL_AXIS_XZ, 0, 0, 1, 1});
  refused(MODEL_TYPE_CYLINDER, MODEL_CYLINDER{1, 1, 1, 4, 8, 7, 0, 0, 1, 1});
  refused(MODEL_TYPE_CYLINDER, MODEL_CYLINDER{1, 1, 1, 4, 0x80000000, MODEL_AXIS_XZ, 0, 0, 1, 1});
  EXPECT_EQ(object->ConstructFromModel(MODEL_TYPE_SPHERE, nullptr), RESULT_FAILED);
  EXPECT_EQ(object->m_dwNumVertex, 4u);
  EXPECT_EQ(object->GetIndexCurrent()->m_dwNumIndex, 6u);
  Engine()->Delete3DObject(object);
}

TEST_F(ProceduralModelsTest, EveryShapeTakesItsCullModeFromTheRenderFlags) {
  // The last two cases fix which flag wins when several are set: counter-clockwise culling beats
  // clockwise, and RENDER_CULL_NONE beats RENDER_CULL_CW.
  const struct {
    uint32_t renderFlags, cullMode;
  } cases[] = {{0, CULL_NONE},
               {RENDER_CULL_CW, CULL_CW},
               {RENDER_CULL_CCW, CULL_CCW},
               {RENDER_CULL_CW | RENDER_CULL_CCW, CULL_CCW},
               {RENDER_CULL_NONE | RENDER_CULL_CW, CULL_NONE}};
  for (const auto& c : cases) {
    for (const SHAPE& shape : Shapes()) {
      C3DObject* const object =
          Build(OBJECT_NORMAL, c.renderFlags, shape.type, shape.record().get());
      for (uint32_t s = 0; s < object->m_dwNumSubObj; s++)
        EXPECT_EQ(object->GetOneCullMode(s), c.cullMode) << shape.what << " " << c.renderFlags;
      Engine()->Delete3DObject(object);
    }
  }
}

MODEL_RANDOM_PLANE Terrain(int32_t segments, float a, float b, bool tile) {
  // Fields not set below stay zero. The two heights may come in either order; the tests pass the
  // higher one first as well as last.
  MODEL_RANDOM_PLANE model = {};
  model.m_fSize = 6.0f;
  model.m_lSegments = segments;
  model.m_fHeightA = a;
  model.m_fHeightB = b;
  model.m_bTile = tile ? 1 : 0;
  model.m_fTextureScaleU = model.m_fTextureScaleV = 1.0f;
  return model;
}

TEST_F(ProceduralModelsTest, TheRandomPlaneIsASeededTerrainBetweenItsHeights) {
  // Six cells a side give 7 * 7 = 49 vertices and 36 cells of two triangles: 72 triangles, 216
  // indices. The size of 6 is centred, so x and z stay within 3 of the origin.
  MODEL_RANDOM_PLANE model = Terrain(6, 2.0f, -1.0f, false);
  // Its normals, computed, turn up: away from a point far below.
  SHAPE up = {"random plane",   MODEL_TYPE_RANDOM_PLANE, nullptr, 0,     0,  NONE, NONE, false,
              NORMALS::OUTWARD, VECTOR3D(0, -1000, 0),   NONE,    false, {}, {}};
  std::vector<VECTOR3D> first;
  for (const uint32_t layout : LAYOUTS) {
    SCOPED_TRACE(layout);
    // Seeding again before each build makes the three layouts draw the same heights. Without it
    // the comparison with the first layout's positions would not hold.
    INIT_RANDOM_INTERNAL(Shared(), 5);
    C3DObject* const object =
        Build(layout | OBJECT_COMPUTE_NORMALS, 0, MODEL_TYPE_RANDOM_PLANE, &model);
    EXPECT_EQ(object->m_dwNumVertex, 49u);
    EXPECT_EQ(object->GetIndexCurrent()->m_dwNumIndex, 216u);
    const MESH mesh = Read(object);
    EXPECT_EQ(mesh.triangles.size(), 72u);
    EXPECT_FALSE(Closed(mesh));
    if (first.empty()) first = mesh.positions;
    for (uint32_t v = 0; v < mesh.positions.size(); v++) {
      const VECTOR3D& p = mesh.positions[v];
      EXPECT_TRUE(Near(p, first[v])) << "the seed fixes vertex " << v;
      EXPECT_LE(std::fabs(p.x), 3.0f);
      EXPECT_LE(std::fabs(p.z), 3.0f);
      EXPECT_GE(p.y, -1.0f);
      EXPECT_LE(p.y, 2.0f);
      // Vertices lie in rows of 7, so vertex 16 is column 2 of row 2. An untiled terrain keeps its
      // outermost rows and columns at exactly 0.
      const uint32_t i = v % 7, j = v / 7;
      if (i == 0 || j == 0 || i == 6 || j == 6) {
        EXPECT_EQ(p.y, 0.0f) << "border vertex " << v;
      }
    }
    if (layout != OBJECT_SCREEN) ExpectNormals(up, mesh);
    Engine()->Delete3DObject(object);
  }
  // A point sprite takes no terrain.
  C3DObject* const sprite = Engine()->Create3DObject(OBJECT_POINT_SPRITE, 0);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->ConstructFromModel(MODEL_TYPE_RANDOM_PLANE, &model), RESULT_FAILED);
  Engine()->Delete3DObject(sprite);
}

TEST_F(ProceduralModelsTest, ATiledRandomPlaneJoinsItsOppositeEdgesAndTheirNormals) {
  MODEL_RANDOM_PLANE model = Terrain(8, 0.0f, 3.0f, true);
  C3DObject* const object =
      Build(OBJECT_NORMAL | OBJECT_COMPUTE_NORMALS, 0, MODEL_TYPE_RANDOM_PLANE, &model);
  const MESH mesh = Read(object);
  // Eight cells a side give rows of 9 vertices. For e = 3 the loop pairs vertex 3 with 75 across
  // the rows, and 27 with 35 across the columns.
  const auto at = [](uint32_t column, uint32_t row) { return 9 * row + column; };
  for (uint32_t e = 0; e <= 8; e++) {
    for (const auto& [a, b] :
         {std::make_pair(at(e, 0), at(e, 8)), std::make_pair(at(0, e), at(8, e))}) {
      // Heights must match exactly, or copies of the tile would show cracks. Normals may differ by
      // rounding, but each must still have unit length.
      EXPECT_EQ(mesh.positions[a].y, mesh.positions[b].y) << a << " " << b;
      EXPECT_TRUE(Near(mesh.normals[a], mesh.normals[b])) << a << " " << b;
      EXPECT_NEAR(Dot(mesh.normals[a], mesh.normals[a]), 1.0f, 1e-4f) << a;
    }
  }
  // All four corners meet in one point when tiles are laid side by side, so they must share one
  // normal.
  for (const uint32_t corner : {at(0, 8), at(8, 0), at(8, 8)})
    EXPECT_TRUE(Near(mesh.normals[corner], mesh.normals[0])) << corner;
  Engine()->Delete3DObject(object);
}

TEST_F(ProceduralModelsTest, ARandomPlaneThatCannotBeMadeIsRefusedBeforeAnythingChanges) {
  MODEL_PLANE plane = {1, 1, 1, 1, MODEL_AXIS_XY, COLOR, 0, 1, 1};
  C3DObject* const object = Build(OBJECT_NORMAL, 0, MODEL_TYPE_PLANE, &plane);
  // A single untiled cell has only border vertices, which would all be held at 0, and equal
  // heights leave no range to draw from. With 2000 cells a side, 6 * 2000 * 2000 = 24 million
  // indices are needed.
  MODEL_RANDOM_PLANE refused[] = {
      Terrain(0, 0, 1, true),     Terrain(-1, 0, 1, true),
      Terrain(1, 0, 1, false),    Terrain(4, 1, 1, true),
      Terrain(30000, 0, 1, true), Terrain(2000, 0, 1, true),  // more indices than a model holds
  };
  for (MODEL_RANDOM_PLANE& model : refused) {
    EXPECT_EQ(object->ConstructFromModel(MODEL_TYPE_RANDOM_PLANE, &model), RESULT_FAILED)
        << model.m_lSegments;
    EXPECT_EQ(object->m_dwNumVertex, 4u);
  }
  Engine()->Delete3DObject(object);
}

// A record a builder must refuse.
struct REFUSED {
  const char* what;
  uint32_t type;
  std::function<std::shared_ptr<void>()> record;
  // The record is reached through a void pointer, so its size has to be kept for the byte
  // comparison.
  size_t size;
};

template <typename Record>
REFUSED Refused(const char* what, uint32_t type, const Record& record) {
  return {what, type, Fresh(record), sizeof(Record)};
}

// Whether an object holds no sub-object, vertex, index or texture table.
::testing::AssertionResult Empty(C3DObject* object) {
  if (object->m_dwNumSubObj == 0 && object->m_dwNumVertex == 0 && !object->m_pIndex &&
      !object->GetIndexCurrent() && !object->GetVertexBuffer() && !object->m_ppTextures &&
      !object->m_pMaterials)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << object->m_dwNumSubObj << " sub-objects, " << object->m_dwNumVertex << " vertices";
}

TEST_F(ProceduralModelsTest, OversizedAndNonFiniteRecordsAreRefusedBeforeAnythingIsMade) {
  const float nan = std::nanf(""), inf = INFINITY;
  const uint32_t xy = MODEL_AXIS_XY, xz = MODEL_AXIS_XZ;
  // A disk or view cone has two vertices more than it has segments, so this gives RAW_MAX_VERTICES
  // + 1.
  const uint32_t past = RAW_MAX_VERTICES - 1;  // segments that give one vertex too many
  MODEL_RANDOM_PLANE nanTerrain = Terrain(4, 0, 1, true), infTerrain = Terrain(4, 0, 1, false);
  nanTerrain.m_fSize = nan;
  infTerrain.m_fHeightB = -inf;
  // The limits are approached from just past them as well as from far off. A plane of 1673 by 1673
  // cells needs 16,793,574 indices and is refused, while 1672 by 1672, used in the next test,
  // needs 16,773,504 and is within them.
  const REFUSED cases[] = {
      Refused("sphere of radius NaN", MODEL_TYPE_SPHERE, MODEL_SPHERE{nan, 8, COLOR, 0}),
      Refused("half sphere of infinite radius", MODEL_TYPE_DEMI_SPHERE,
              MODEL_SPHERE{inf, 8, COLOR, 0}),
      Refused("disk of 2^31 segments", MODEL_TYPE_DISK,
              MODEL_DISK{4, 0x80000000u, 0, xy, 0, COLOR, 0, 1, 1}),
      Refused("disk one vertex past the limit", MODEL_TYPE_DISK,
              MODEL_DISK{4, past, 0, xy, 0, COLOR, 0, 1, 1}),
      Refused("disk of diameter NaN", MODEL_TYPE_DISK,
              MODEL_DISK{nan, 8, 0, xy, 0, COLOR, 0, 1, 1}),
      Refused("cone of infinite height", MODEL_TYPE_DISK,
              MODEL_DISK{4, 8, inf, xy, 0, COLOR, 0, 1, 1}),
      Refused("plane past the vertex limit", MODEL_TYPE_PLANE,
              MODEL_PLANE{1, 1, RAW_MAX_VERTICES, 1, xy, COLOR, 0, 1, 1}),
      Refused("plane past the index limit", MODEL_TYPE_PLANE,
              MODEL_PLANE{1, 1, 1673, 1673, xy, COLOR, 0, 1, 1}),
      Refused("plane of 2^32 - 1 by 2^32 - 1 cells", MODEL_TYPE_PLANE,
              MODEL_PLANE{1, 1, 0xFFFFFFFFu, 0xFFFFFFFFu, xy, COLOR, 0, 1, 1}),
      Refused("plane of size NaN", MODEL_TYPE_PLANE, MODEL_PLANE{1, nan, 2, 2, xy, COLOR, 0, 1, 1}),
      Refused("box of infinite half size", MODEL_TYPE_BOX,
              MODEL_BOX{1, -inf, 1, 0, COLOR, 0, 0, 1}),
      Refused("arrow of length NaN", MODEL_TYPE_ARROW, MODEL_ARROW{nan, COLOR, COLOR, COLOR}),
      Refused("view cone of 2^32 - 1 segments", MODEL_TYPE_FRUSTRUM,
              MODEL_FRUSTRUM{0xFFFFFFFFu, 1, 4, 1, COLOR, COLOR}),
      Refused("view cone one vertex past the limit", MODEL_TYPE_FRUSTRUM,
              MODEL_FRUSTRUM{past, 1, 4, 1, COLOR, COLOR}),
      Refused("view cone of infinite far", MODEL_TYPE_FRUSTRUM,
              MODEL_FRUSTRUM{8, 1, inf, 1, COLOR, COLOR}),
      Refused("view cone of aperture NaN", MODEL_TYPE_FRUSTRUM,
              MODEL_FRUSTRUM{8, 1, 4, nan, COLOR, COLOR}),
      Refused("cylinder of 2^31 - 1 segments", MODEL_TYPE_CYLINDER,
              MODEL_CYLINDER{1, 1, 1, 1, 0x7FFFFFFFu, xz, COLOR, 0, 1, 1}),
      Refused("cylinder one pair past the limit", MODEL_TYPE_CYLINDER,
              MODEL_CYLINDER{1, 1, 1, 1, RAW_MAX_VERTICES / 2 + 1, xz, COLOR, 0, 1, 1}),
      Refused("cylinder of height NaN", MODEL_TYPE_CYLINDER,
              MODEL_CYLINDER{1, 1, nan, 1, 8, xz, COLOR, 0, 1, 1}),
      Refused("cylinder of infinite top", MODEL_TYPE_CYLINDER,
              MODEL_CYLINDER{inf, 1, 1, 1, 8, xz, COLOR, 0, 1, 1}),
      Refused("random plane past the index limit", MODEL_TYPE_RANDOM_PLANE,
              Terrain(1673, 0, 1, true)),
      Refused("random plane of 2^31 - 1 cells a side", MODEL_TYPE_RANDOM_PLANE,
              Terrain(0x7FFFFFFF, 0, 1, true)),
      Refused("random plane of size NaN", MODEL_TYPE_RANDOM_PLANE, nanTerrain),
      Refused("random plane of an infinite height", MODEL_TYPE_RANDOM_PLANE, infTerrain),
  };

  MODEL_PLANE small = {1, 1, 1, 1, MODEL_AXIS_XY, COLOR, 0, 1, 1};
  C3DObject* const built = Build(OBJECT_NORMAL, 0, MODEL_TYPE_PLANE, &small);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Two copies are made from the same source: one to hand over, one to compare with. The
    // comparison is by bytes because a NaN never equals itself.
    const std::shared_ptr<void> record = c.record(), before = c.record();
    C3DObject* const fresh = Engine()->Create3DObject(OBJECT_NORMAL, 0);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->ConstructFromModel(c.type, record.get()), RESULT_FAILED);
    EXPECT_TRUE(Empty(fresh));
    Engine()->Delete3DObject(fresh);
    // The same record is tried on an object that already holds a plane, since a refusal must leave
    // that plane's 4 vertices and 6 indices in place.
    EXPECT_EQ(built->ConstructFromModel(c.type, record.get()), RESULT_FAILED);
    EXPECT_EQ(built->m_dwNumVertex, 4u) << "the built object changed";
    ASSERT_NE(built->GetIndexCurrent(), nullptr);
    EXPECT_EQ(built->GetIndexCurrent()->m_dwNumIndex, 6u);
    EXPECT_EQ(memcmp(record.get(), before.get(), c.size), 0) << "record written";
  }
  Engine()->Delete3DObject(built);
}

TEST_F(ProceduralModelsTest, AShapeWhoseArraysCannotBeMadeLeavesTheObjectEmpty) {
  MODEL_PLANE small = {1, 1, 1, 1, MODEL_AXIS_XY, COLOR, 0, 1, 1};
  C3DObject* const object = Build(OBJECT_NORMAL, 0, MODEL_TYPE_PLANE, &small);
  // Within the limits: 2,798,929 vertices of 40 bytes and 16,773,504 indices of 4 bytes. In
  // a child whose address space has room for the indices but not for the vertices as well.
  MODEL_PLANE large = {1, 1, 1672, 1672, MODEL_AXIS_XY, COLOR, 0, 1, 1};
  // Runs in the child process that EXPECT_EXIT starts, so neither the memory limit nor the emptied
  // object reaches the parent. The indices take about 64 MiB and the vertices about 107, against a
  // limit of 90. Unlike a refused record, a build that fails this late costs the object its
  // earlier plane.
  auto buildInLimitedSpace = [&] {
    LimitAddressSpace(size_t{90} << 20);
    const bool refused = object->ConstructFromModel(MODEL_TYPE_PLANE, &large) == RESULT_FAILED;
    const ::testing::AssertionResult empty = Empty(object);
    fprintf(stderr, refused && empty ? "empty\n" : "built or half built: %s\n", empty.message());
    // _exit ends the child at once, without running exit handlers or static destructors inherited
    // from the parent. Status 0 together with the word "empty" on stderr is what the parent
    // accepts.
    _exit(refused && empty ? 0 : 1);
  };
  EXPECT_EXIT(buildInLimitedSpace(), testing::ExitedWithCode(0), "empty");
  Engine()->Delete3DObject(object);
}

TEST_F(ProceduralModelsTest, TheRandomPlaneShowsFromAbove) {
  MODEL_RANDOM_PLANE model = Terrain(8, 0.5f, 0.0f, false);
  C3DObject* const object =
      Build(OBJECT_NORMAL, DRAWN | RENDER_CULL_CW, MODEL_TYPE_RANDOM_PLANE, &model);
  // Its top turned towards the camera.
  Shared()->m_pMaths3D->_MATRIX3DRotationX(&object->m_matWorld, -1.5707964f);
  // Set after the rotation, which turns the terrain's x and z extent of 3 into x and y on the
  // screen. Points at 2.9 therefore hit it, and those at 3.1 and 3.2 miss.
  object->m_matWorld.m[14] = 15.0f;
  ASSERT_TRUE(Frame([&] { object->Render(SUBOBJ_ALL); }));
  const uint32_t background = Shared()->m_dwClearColor & 0xFFFFFF;
  // Terrain sets no colour, and the surface is expected to show as plain white.
  for (const VECTOR3D& p : {VECTOR3D(0, 0, 15), VECTOR3D(2.9f, 2.9f, 15), VECTOR3D(-2.9f, 0, 15)})
    EXPECT_TRUE(Shows(PixelOf(p), 0xFFFFFF)) << p.x << ", " << p.y;
  for (const VECTOR3D& p : {VECTOR3D(3.1f, 0, 15), VECTOR3D(0, -3.2f, 15)})
    EXPECT_TRUE(Shows(PixelOf(p), background)) << p.x << ", " << p.y;
  MakeCurrent();
  Engine()->Delete3DObject(object);
}

}  // namespace
