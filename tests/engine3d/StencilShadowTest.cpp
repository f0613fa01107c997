// Shadow volumes built by the back-end-neutral stencil shadow, with casters that keep their
// positions but draw nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <map>
#include <random>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/engine3d/ListBox.h"
#include "tests/support/FakeEngineTest.h"

namespace {

const VECTOR3D HIGH(FLT_MAX, FLT_MAX, FLT_MAX);
const VECTOR3D LOW(-FLT_MAX, -FLT_MAX, -FLT_MAX);

// A caster of the fake back-end that keeps its vertex positions.
class MeshCaster : public FakeObject {
 public:
  explicit MeshCaster(EventLog* log) : FakeObject(log) {}
  int32_t InitConstruct(uint32_t numSubObj, uint32_t numVertex, uint32_t numIndex) override {
    m_positions.assign(numVertex, VECTOR3D(0.0f, 0.0f, 0.0f));
    return FakeObject::InitConstruct(numSubObj, numVertex, numIndex);
  }
  void SetVertex(uint32_t vertex, const VECTOR3D& position, uint32_t, const VECTOR2D&,
                 const VECTOR3D&, uint32_t) override {
    m_positions[vertex] = position;
  }
  VECTOR3D GetVertexPosition(uint32_t vertex) override { return m_positions[vertex]; }

  std::vector<VECTOR3D> m_positions;
};

// One sub-object over positions: a fan (hub index first, then the rim) or a triangle list.
void BuildMesh(C3DObject* object, const std::vector<VECTOR3D>& positions,
               const std::vector<uint32_t>& indices, uint32_t type) {
  const auto count = [](size_t n) { return static_cast<uint32_t>(n); };
  const size_t triangles = type == PRIMITIVE_TRIANGLE_FAN ? indices.size() - 2 : indices.size() / 3;
  ASSERT_EQ(object->InitConstruct(1, count(positions.size()), count(indices.size())), RESULT_OK);
  for (uint32_t v = 0; v < positions.size(); v++)
    object->SetVertex(v, positions[v], 0, VECTOR2D(0, 0), VECTOR3D(0, 0, 0), 0);
  for (uint32_t p = 0; p < indices.size(); p++) object->SetIndex(p, indices[p]);
  object->SetSubObjParsingEx(0, 0, count(positions.size()), 0, count(indices.size()),
                             count(triangles), type, CULL_NONE, SUBOBJ_ALL);
}

// A closed sphere of radius 1 over shared vertices, a pole at each end and rings of segments
// vertices between, its triangles wound counter-clockwise seen from outside.
struct SPHERE_MESH {
  std::vector<VECTOR3D> m_positions;
  std::vector<uint32_t> m_triangles;
};

SPHERE_MESH Sphere(uint32_t rings, uint32_t segments) {
  SPHERE_MESH mesh;
  const float pi = 3.14159265f;
  mesh.m_positions.push_back(VECTOR3D(0.0f, 1.0f, 0.0f));
  for (uint32_t i = 1; i < rings; i++) {
    const float phi = pi / 2 + pi * static_cast<float>(i) / static_cast<float>(rings);
    for (uint32_t j = 0; j < segments; j++) {
      const float theta = 2 * pi * static_cast<float>(j) / static_cast<float>(segments);
      mesh.m_positions.push_back(VECTOR3D(std::cos(phi) * std::cos(theta), std::sin(phi),
                                          std::cos(phi) * std::sin(theta)));
    }
  }
  const uint32_t south = static_cast<uint32_t>(mesh.m_positions.size());
  mesh.m_positions.push_back(VECTOR3D(0.0f, -1.0f, 0.0f));
  const auto ring = [segments](uint32_t i, uint32_t j) {
    return 1 + (i - 1) * segments + j % segments;
  };
  std::vector<uint32_t>& t = mesh.m_triangles;
  for (uint32_t j = 0; j < segments; j++) t.insert(t.end(), {0, ring(1, j + 1), ring(1, j)});
  for (uint32_t i = 1; i + 1 < rings; i++) {
    for (uint32_t j = 0; j < segments; j++) {
      t.insert(t.end(), {ring(i, j), ring(i + 1, j + 1), ring(i + 1, j)});
      t.insert(t.end(), {ring(i, j), ring(i, j + 1), ring(i + 1, j + 1)});
    }
  }
  for (uint32_t j = 0; j < segments; j++)
    t.insert(t.end(), {ring(rings - 1, j), ring(rings - 1, j + 1), south});
  return mesh;
}

// The triangles in another order, each starting at another of its corners.
std::vector<uint32_t> Shuffled(const std::vector<uint32_t>& triangles, uint32_t seed) {
  std::vector<size_t> order(triangles.size() / 3);
  for (size_t t = 0; t < order.size(); t++) order[t] = t;
  std::shuffle(order.begin(), order.end(), std::mt19937(seed));
  std::vector<uint32_t> shuffled;
  for (size_t t = 0; t < order.size(); t++) {
    for (size_t c = 0; c < 3; c++) shuffled.push_back(triangles[3 * order[t] + (c + t) % 3]);
  }
  return shuffled;
}

// The silhouette list as a plain scan keeps it: an edge met again, either way, leaves, and the
// last edge takes its place.
void ReferenceAddEdge(std::vector<SHADOW_EDGE>* edges, uint32_t a, uint32_t b) {
  for (SHADOW_EDGE& e : *edges) {
    if ((e.m_dwFirst == a && e.m_dwSecond == b) || (e.m_dwFirst == b && e.m_dwSecond == a)) {
      e = edges->back();
      edges->pop_back();
      return;
    }
  }
  edges->push_back(SHADOW_EDGE{a, b});
}

bool operator==(const SHADOW_EDGE& a, const SHADOW_EDGE& b) {
  return a.m_dwFirst == b.m_dwFirst && a.m_dwSecond == b.m_dwSecond;
}

using POINT_KEY = std::tuple<long, long, long>;

POINT_KEY Key(const VECTOR3D& p) {
  return {std::lround(p.x * 1000), std::lround(p.y * 1000), std::lround(p.z * 1000)};
}

// The side and cap triangles of a slot's volume.
std::vector<VECTOR3D> VolumeTriangles(const STENCIL_SHADOW_OBJECT& slot) {
  std::vector<VECTOR3D> points(slot.m_pSideVertices,
                               slot.m_pSideVertices + slot.m_dwNumSideVertices);
  points.insert(points.end(), slot.m_pCapVertices, slot.m_pCapVertices + slot.m_dwNumCapVertices);
  return points;
}

// Positive when triangle (a, b, c), counter-clockwise about its normal, turns its front towards
// the light.
float Facing(const VECTOR3D& a, const VECTOR3D& b, const VECTOR3D& c, const VECTOR3D& light) {
  const VECTOR3D u = b - a, v = c - b;
  const VECTOR3D normal(u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x);
  return normal.x * light.x + normal.y * light.y + normal.z * light.z;
}

// The same with the near cap turned round: it turns as the lit faces it lies in, against the
// rest of the volume.
std::vector<VECTOR3D> WithNearCapTurned(const STENCIL_SHADOW_OBJECT& slot) {
  std::vector<VECTOR3D> points(slot.m_pSideVertices,
                               slot.m_pSideVertices + slot.m_dwNumSideVertices);
  for (size_t p = 0; p + 5 < slot.m_dwNumCapVertices; p += 6) {
    const VECTOR3D* const cap = slot.m_pCapVertices + p;
    points.insert(points.end(), {cap[0], cap[2], cap[1], cap[3], cap[4], cap[5]});
  }
  return points;
}

// Whether every triangle of the near cap (the first of each six cap points) turns its front,
// counter-clockwise, towards the light.
bool NearCapFacesTheLight(const STENCIL_SHADOW_OBJECT& slot, const VECTOR3D& light) {
  for (size_t p = 0; p + 5 < slot.m_dwNumCapVertices; p += 6) {
    const VECTOR3D* const cap = slot.m_pCapVertices + p;
    if (Facing(cap[0], cap[1], cap[2], light) <= 0.0f) return false;
  }
  return slot.m_dwNumCapVertices != 0;
}

// Whether every edge of the triangles is met once in each direction: a closed surface with all
// faces wound alike.
bool ClosedAndWoundAlike(const std::vector<VECTOR3D>& triangles) {
  std::map<std::pair<POINT_KEY, POINT_KEY>, int> edges;
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    for (size_t c = 0; c < 3; c++)
      edges[{Key(triangles[t + c]), Key(triangles[t + (c + 1) % 3])}]++;
  }
  for (const auto& [edge, count] : edges) {
    const auto back = edges.find({edge.second, edge.first});
    if (count != 1 || back == edges.end() || back->second != 1) return false;
  }
  return !edges.empty();
}

// Six times the signed volume enclosed: positive when the faces wind counter-clockwise seen
// from outside.
float SignedVolume(const std::vector<VECTOR3D>& triangles) {
  float volume = 0.0f;
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const VECTOR3D& a = triangles[t];
    const VECTOR3D& b = triangles[t + 1];
    const VECTOR3D& c = triangles[t + 2];
    volume += a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) +
              a.z * (b.x * c.y - b.y * c.x);
  }
  return volume;
}

class StencilShadowTest : public FakeEngineTest {
 protected:
  void SetUp() override {
    m_shadow = m_engine.CreateStencilShadow(2, 0);
    ASSERT_NE(m_shadow, nullptr);
    m_maths._MATRIX3DIdentity(&m_place);
  }
  void TearDown() override { m_engine.DeleteStencilShadow(m_shadow); }
  void Light(const VECTOR3D& position) { m_pShared->m_tabLight[0].m_vPosition = position; }
  const STENCIL_SHADOW_OBJECT& Slot(uint32_t slot) const { return m_shadow->m_pObjects[slot]; }

  C3DStencilShadow* m_shadow = nullptr;
  MeshCaster m_caster{&m_engine.m_log};
  MATRIX3D m_place;
};

TEST(ShadowEdgeTest, AnEdgeMetTwiceInEitherDirectionLeavesTheSilhouette) {
  const struct {
    const char* what;
    std::vector<std::pair<uint32_t, uint32_t>> added;
    std::vector<std::pair<uint32_t, uint32_t>> left;
  } cases[] = {
      {"a new edge is appended", {{1, 2}}, {{1, 2}}},
      {"met again the other way round", {{1, 2}, {2, 1}}, {}},
      {"met again the same way", {{1, 2}, {1, 2}}, {}},
      {"a third time brings it back", {{1, 2}, {2, 1}, {1, 2}}, {{1, 2}}},
      {"the last edge takes the place of one removed",
       {{1, 2}, {3, 4}, {5, 6}, {2, 1}},
       {{5, 6}, {3, 4}}},
      {"vertex numbers are compared in 32 bits", {{65537, 2}, {2, 1}}, {{65537, 2}, {2, 1}}},
  };
  CShadowEdgeList edges;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(edges.Reserve(c.added.size()));
    ASSERT_TRUE(edges.Start(c.added.size()));
    for (const auto& [a, b] : c.added) edges.AddEdge(a, b);
    ASSERT_EQ(edges.Count(), c.left.size());
    for (uint32_t i = 0; i < edges.Count(); i++) {
      EXPECT_EQ(edges[i].m_dwFirst, c.left[i].first) << i;
      EXPECT_EQ(edges[i].m_dwSecond, c.left[i].second) << i;
    }
  }
}

TEST(ShadowEdgeTest, TheIndexedListKeepsTheOrderOfAPlainScan) {
  // Random edges between few vertices, so that most are met again, in runs that reuse the list.
  constexpr uint32_t ADDED = 3000;
  constexpr uint32_t VERTICES = 80;
  std::mt19937 random(7);
  CShadowEdgeList edges;
  ASSERT_TRUE(edges.Reserve(ADDED));
  for (int run = 0; run < 3; run++) {
    SCOPED_TRACE(run);
    ASSERT_TRUE(edges.Start(ADDED));
    std::vector<SHADOW_EDGE> reference;
    for (uint32_t n = 0; n < ADDED; n++) {
      const uint32_t a = random() % VERTICES, b = random() % VERTICES;
      edges.AddEdge(a, b);
      ReferenceAddEdge(&reference, a, b);
      ASSERT_EQ(edges.Count(), reference.size()) << n;
    }
    for (uint32_t i = 0; i < edges.Count(); i++) ASSERT_TRUE(edges[i] == reference[i]) << i;
  }
}

TEST(ShadowEdgeTest, ARunLargerThanTheRoomIsRefused) {
  CShadowEdgeList edges;
  EXPECT_TRUE(edges.Start(0)) << "a run of no additions needs no room";
  EXPECT_FALSE(edges.Start(1)) << "nothing reserved";
  ASSERT_TRUE(edges.Reserve(4));
  ASSERT_TRUE(edges.Start(4));
  for (uint32_t v = 0; v < 4; v++) edges.AddEdge(v, v + 10);
  EXPECT_EQ(edges.Count(), 4u);
  EXPECT_FALSE(edges.Start(5));
  EXPECT_EQ(edges.Count(), 0u) << "a refused run leaves the list empty";
}

TEST_F(StencilShadowTest, AClosedCasterGivesAClosedVolumeFromItsSilhouetteAwayFromTheLight) {
  ASSERT_TRUE(BuildListBox(&m_caster, 0));
  m_place.m[12] = 5.0f;  // the caster stands at (5, 0, 0)
  const VECTOR3D light(-0.3f, -0.2f, -1.0f);
  Light(light);
  m_shadow->AddObject(1, &m_caster, &m_place, HIGH, LOW);
  m_shadow->FrameMove(1);

  // Lit: the faces towards -z, -x and -y; the silhouette around them has six edges.
  const STENCIL_SHADOW_OBJECT& slot = Slot(1);
  EXPECT_EQ(slot.m_dwNumSideVertices, 36u);
  EXPECT_EQ(slot.m_dwNumCapVertices, 36u);
  EXPECT_EQ(m_caster.m_pMatrix, &m_place);
  // Sides and far cap wind clockwise seen from outside, the near cap as the lit faces.
  const std::vector<VECTOR3D> volume = WithNearCapTurned(slot);
  EXPECT_TRUE(ClosedAndWoundAlike(volume));
  EXPECT_LT(SignedVolume(volume), 0.0f);
  EXPECT_TRUE(NearCapFacesTheLight(slot, light));
  // The sides run from corners of the placed box to the same corners moved away from the light.
  for (size_t p = 0; p < slot.m_dwNumSideVertices; p++) {
    const VECTOR3D point = slot.m_pSideVertices[p];
    const bool far = point.z > 2.0f;
    const VECTOR3D corner = far ? point + light * 10.0f : point;
    EXPECT_NEAR(std::fabs(corner.x - 5.0f), 1.0f, 1e-5f) << p;
    EXPECT_NEAR(std::fabs(corner.y), 1.0f, 1e-5f) << p;
    EXPECT_NEAR(std::fabs(corner.z), 1.0f, 1e-5f) << p;
  }

  // Lit from the other side, the volume runs the other way and is still closed.
  const VECTOR3D other(0.3f, 0.2f, 1.0f);
  Light(other);
  m_shadow->FrameMove(1);
  EXPECT_EQ(slot.m_dwNumSideVertices, 36u);
  EXPECT_TRUE(ClosedAndWoundAlike(WithNearCapTurned(slot)));
  EXPECT_LT(SignedVolume(WithNearCapTurned(slot)), 0.0f);
  EXPECT_TRUE(NearCapFacesTheLight(slot, other));
}

TEST_F(StencilShadowTest, AFanCastsOnlyTheRimOfItsLitTriangles) {
  const std::vector<VECTOR3D> square = {{0, 0, 0}, {1, 0, 1}, {1, 0, -1}, {-1, 0, -1}, {-1, 0, 1}};
  BuildMesh(&m_caster, square, {0, 1, 2, 3, 4, 1}, PRIMITIVE_TRIANGLE_FAN);
  m_shadow->AddObject(0, &m_caster, &m_place, HIGH, LOW);
  const struct {
    VECTOR3D light;
    size_t points;
  } cases[] = {{{0, 1, 0}, 4 * 6}, {{0, -1, 0}, 0}};
  for (const auto& c : cases) {
    Light(c.light);
    m_shadow->FrameMove(0);
    EXPECT_EQ(Slot(0).m_dwNumSideVertices, c.points) << c.light.y;
    for (size_t p = 0; p < Slot(0).m_dwNumSideVertices; p++)
      EXPECT_NE(Key(Slot(0).m_pSideVertices[p]), Key(square[0])) << "a spoke cast at " << p;
  }
  // The near cap lies on the lit face and turns as it does.
  Light(cases[0].light);
  m_shadow->FrameMove(0);
  EXPECT_TRUE(NearCapFacesTheLight(Slot(0), cases[0].light));
  EXPECT_TRUE(ClosedAndWoundAlike(WithNearCapTurned(Slot(0))));
}

TEST_F(StencilShadowTest, ASphereGivesTheVolumeOfAPlainScanWhateverTheOrderOfItsTriangles) {
  const SPHERE_MESH sphere = Sphere(12, 16);
  const VECTOR3D light(-0.3f, 0.4f, -1.0f);
  Light(light);
  for (const uint32_t seed : {0u, 1u, 2u}) {
    SCOPED_TRACE(seed);
    const std::vector<uint32_t> triangles =
        seed == 0 ? sphere.m_triangles : Shuffled(sphere.m_triangles, seed);
    BuildMesh(&m_caster, sphere.m_positions, triangles, PRIMITIVE_TRIANGLE_LIST);
    m_shadow->AddObject(0, &m_caster, &m_place, HIGH, LOW);
    m_shadow->FrameMove(0);

    // The lit triangles' edges through the plain list, and the sides they give.
    const std::vector<VECTOR3D>& p = sphere.m_positions;
    std::vector<SHADOW_EDGE> silhouette;
    for (size_t t = 0; t < triangles.size(); t += 3) {
      const uint32_t k[3] = {triangles[t], triangles[t + 1], triangles[t + 2]};
      if (Facing(p[k[0]], p[k[1]], p[k[2]], light) < 0.0f) continue;
      for (int c = 0; c < 3; c++) ReferenceAddEdge(&silhouette, k[c], k[(c + 1) % 3]);
    }
    std::vector<POINT_KEY> sides;
    for (const SHADOW_EDGE& e : silhouette) {
      const VECTOR3D a = p[e.m_dwFirst], b = p[e.m_dwSecond];
      const VECTOR3D farA = a - light * 10.0f, farB = b - light * 10.0f;
      for (const VECTOR3D& q : {a, b, farA, b, farB, farA}) sides.push_back(Key(q));
    }
    const STENCIL_SHADOW_OBJECT& slot = Slot(0);
    std::vector<POINT_KEY> built;
    for (size_t i = 0; i < slot.m_dwNumSideVertices; i++)
      built.push_back(Key(slot.m_pSideVertices[i]));
    EXPECT_GT(silhouette.size(), 16u);
    EXPECT_EQ(built, sides);
    EXPECT_EQ(slot.m_dwNumCapVertices, slot.m_dwNumSideVertices);
    EXPECT_TRUE(ClosedAndWoundAlike(WithNearCapTurned(slot)));
  }
}

TEST_F(StencilShadowTest, TheSlotsBoxClampsTheVolume) {
  ASSERT_TRUE(BuildListBox(&m_caster, 0));
  Light(VECTOR3D(0.0f, 1.0f, 0.0f));
  const VECTOR3D high(0.5f, 10.0f, 10.0f), low(-10.0f, -3.0f, -10.0f);
  m_shadow->AddObject(0, &m_caster, &m_place, high, low);
  m_shadow->FrameMove(0);
  const std::vector<VECTOR3D> volume = VolumeTriangles(Slot(0));
  ASSERT_FALSE(volume.empty());
  float lowest = FLT_MAX, rightmost = -FLT_MAX;
  for (const VECTOR3D& p : volume) {
    lowest = std::fmin(lowest, p.y);
    rightmost = std::fmax(rightmost, p.x);
  }
  EXPECT_EQ(lowest, -3.0f) << "extruded to y = -11 without the box";
  EXPECT_EQ(rightmost, 0.5f);
}

TEST_F(StencilShadowTest, BuffersGrowOnceToWhatTheCasterNeeds) {
  // 101 vertices in one point and a fan whose rim meets every pair of them once: 5050 edges,
  // 30300 points, where the buffers start with 200 per vertex.
  constexpr uint32_t VERTICES = 101;
  std::vector<uint32_t> fan = {0};
  for (uint32_t step = 1; step <= VERTICES / 2; step++) {
    for (uint32_t i = 0; i < VERTICES; i++) fan.push_back(i * step % VERTICES);
  }
  fan.push_back(0);
  BuildMesh(&m_caster, std::vector<VECTOR3D>(VERTICES, VECTOR3D(1, 2, 3)), fan,
            PRIMITIVE_TRIANGLE_FAN);
  Light(VECTOR3D(0.0f, 1.0f, 0.0f));
  m_shadow->AddObject(0, &m_caster, &m_place, HIGH, LOW);
  EXPECT_EQ(Slot(0).m_dwMaxVertices, VERTICES * 200u);

  m_shadow->FrameMove(0);
  EXPECT_EQ(Slot(0).m_dwNumSideVertices, 30300u);
  EXPECT_EQ(Slot(0).m_dwNumCapVertices, 30300u);
  EXPECT_GE(Slot(0).m_dwMaxVertices, 30300u);
  const VECTOR3D* const side = Slot(0).m_pSideVertices;
  m_shadow->FrameMove(0);
  EXPECT_EQ(Slot(0).m_pSideVertices, side) << "grown once";
  EXPECT_EQ(TraceLog(), "");
}

TEST_F(StencilShadowTest, ACasterTheBuffersCannotHoldIsSkippedWithATraceLine) {
  ASSERT_TRUE(BuildListBox(&m_caster, 0));
  m_shadow->AddObject(0, &m_caster, &m_place, HIGH, LOW);
  // Records claiming more triangles than a volume can be drawn with.
  C3DObjectIndex* const index = m_caster.GetIndexCurrent();
  const uint32_t indices = index->m_dwNumIndex;
  index->m_dwNumIndex = 0xFFFFFFFF;
  index->GetSubObjParsing(0)->m_dwNumPrimitive = 0x55555555;
  m_shadow->FrameMove(0);
  index->m_dwNumIndex = indices;
  EXPECT_EQ(Slot(0).m_dwNumSideVertices, 0u);
  EXPECT_EQ(Slot(0).m_dwMaxVertices, LIST_BOX_VERTICES * 200u);
  EXPECT_EQ(TraceLog(), "# C3DStencilShadow::FrameMove failed! (\"slot 0\")\n");
}

TEST_F(StencilShadowTest, EmptySlotsUnloadedSlotsAndOtherNumbersAreHarmless) {
  ASSERT_TRUE(BuildListBox(&m_caster, 0));
  Light(VECTOR3D(0.0f, 1.0f, 0.0f));
  MeshCaster unbuilt(&m_engine.m_log);  // no index buffer
  unbuilt.m_dwNumVertex = 3;
  m_shadow->AddObject(0, &unbuilt, nullptr, HIGH, LOW);
  m_shadow->AddObject(1, &m_caster, &m_place, HIGH, LOW);
  for (const uint32_t slot : {0u, 1u, 2u, 0xFFFFFFFFu}) {
    m_shadow->FrameMove(slot);
    m_shadow->Render(slot);
  }
  EXPECT_EQ(Slot(0).m_dwNumSideVertices, 0u);
  EXPECT_GT(Slot(1).m_dwNumSideVertices, 0u);

  EXPECT_EQ(m_shadow->Unload(), RESULT_OK);
  EXPECT_EQ(Slot(1).m_pSideVertices, nullptr);
  m_shadow->FrameMove(1);
  EXPECT_EQ(Slot(1).m_pSideVertices, nullptr) << "an unloaded slot builds nothing";
  EXPECT_EQ(Slot(1).m_dwNumSideVertices, 0u);
  EXPECT_EQ(Slot(1).m_pObject, &m_caster);
  EXPECT_EQ(m_shadow->Unload(), RESULT_OK);
  m_shadow->AddObject(1, nullptr, nullptr, HIGH, LOW);
  m_shadow->FrameMove(1);
  EXPECT_EQ(Slot(1).m_dwMaxVertices, 0u);
  EXPECT_EQ(TraceLog(), "");
}

}  // namespace
