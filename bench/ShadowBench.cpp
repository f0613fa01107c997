// Times, on the OpenGL ES renderer at 320 x 480: one world frame (CWorld::RenderOneStep) of a
// plane with four spheres, then the same frame with the four spheres casting stencil shadows
// (volumes rebuilt and drawn every frame); and the rebuild of one volume (FrameMove) of a
// sphere of 64, 128 and 255 segments, with its triangles in build order and shuffled, as a
// model file may have them. The repetitions of all stages are interleaved. Prints the median of
// each and the ratios; exits with 1 when a stage fails.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

#include "bench/BenchWorld.h"
#include "bench/MedianReporter.h"
#include "engine3d/ProceduralModels.h"
#include "engine3d/gles/C3DEngineGLES.h"
#include "foundation/CWorld.h"

namespace {

constexpr uint32_t CASTERS = 4;
constexpr uint32_t SPHERE_SEGMENTS = 16;
constexpr uint32_t DRAWN = RENDER_STATE_BLOCK | RENDER_DEPTH_TEST | RENDER_DEPTH_WRITE;
// The sizes of the lone spheres, one shadow slot each; 255 is the largest the engine builds.
constexpr uint32_t LONE_SEGMENTS[] = {64, 128, 255};
constexpr uint32_t LONE_SIZES = sizeof(LONE_SEGMENTS) / sizeof(LONE_SEGMENTS[0]);
constexpr uint32_t SHUFFLE_SEED = 20240601;

class CBenchWorld : public CWorld {
 public:
  int32_t Render() override {
    m_pPlane->Render(SUBOBJ_ALL);
    for (C3DObject* caster : m_casters) caster->Render(SUBOBJ_ALL);
    if (m_bShadows) {
      for (uint32_t slot = 0; slot < CASTERS; slot++) {
        m_pShadow->FrameMove(slot);
        m_pShadow->Render(slot);
      }
    }
    return RESULT_OK;
  }
  C3DObject* m_pPlane = nullptr;
  std::vector<C3DObject*> m_casters;
  C3DStencilShadow* m_pShadow = nullptr;
  bool m_bShadows = false;
};

struct BENCH_SCENE {
  BENCH_RENDERER m_renderer;
  CBenchWorld m_world;
  bool m_bLoaded = false;
  // The lone spheres by size, in build order and shuffled, and their shadow.
  C3DObject* m_pLone[LONE_SIZES][2] = {};
  C3DStencilShadow* m_pLoneShadow = nullptr;
};

C3DObject* Build(C3DEngine* engine, uint32_t type, void* record, float x, float y, float z) {
  C3DObject* const object = engine->Create3DObject(OBJECT_NORMAL, DRAWN);
  if (!object || object->ConstructFromModel(type, record) < 0) return nullptr;
  object->m_matWorld.m[12] = x;
  object->m_matWorld.m[13] = y;
  object->m_matWorld.m[14] = z;
  return object;
}

// Puts the triangles of the object's one triangle list in a random order.
void ShuffleTriangles(C3DObject* object) {
  object->BeginConstruct();
  const uint32_t count = object->GetIndexCurrent()->m_dwNumIndex / 3;
  std::vector<uint32_t> order(count), indices(size_t{count} * 3);
  for (uint32_t p = 0; p < indices.size(); p++) indices[p] = object->GetIndex(p);
  for (uint32_t t = 0; t < count; t++) order[t] = t;
  std::shuffle(order.begin(), order.end(), std::mt19937(SHUFFLE_SEED));
  for (uint32_t t = 0; t < count; t++) {
    for (uint32_t c = 0; c < 3; c++) object->SetIndex(3 * t + c, indices[3 * order[t] + c]);
  }
  object->EndConstruct(false);
}

// Builds the lone spheres and their shadow.
bool BuildLoneSpheres(BENCH_SCENE* scene, C3DEngine* engine) {
  scene->m_pLoneShadow = engine->CreateStencilShadow(LONE_SIZES, 0x60000000);
  if (!scene->m_pLoneShadow) return false;
  for (uint32_t size = 0; size < LONE_SIZES; size++) {
    for (uint32_t shuffled = 0; shuffled < 2; shuffled++) {
      MODEL_SPHERE sphere = {0.8f, LONE_SEGMENTS[size], 0xFFFF4020, 0};
      C3DObject* const caster = Build(engine, MODEL_TYPE_SPHERE, &sphere, 0.0f, 0.0f, 15.0f);
      if (!caster) return false;
      if (shuffled) ShuffleTriangles(caster);
      scene->m_pLone[size][shuffled] = caster;
    }
  }
  return true;
}

// Loads the world and builds the scene while the context is still current from the load.
bool LoadScene(BENCH_SCENE* scene) {
  CBenchWorld& world = scene->m_world;
  scene->m_bLoaded = LoadBenchWorld(&world, &scene->m_renderer);
  if (!scene->m_bLoaded) return false;

  C3DEngine* const engine = static_cast<C3DEngine*>(world.Get3DEngine());
  world.GetSharedInfos()->m_tabLight[0].m_vPosition = VECTOR3D(-0.3f, 0.4f, -1.0f);
  MODEL_PLANE plane = {40.0f, 40.0f, 8, 8, MODEL_AXIS_XY, 0xFFC0C0C0, 0, 1.0f, 1.0f};
  world.m_pPlane = Build(engine, MODEL_TYPE_PLANE, &plane, 0.0f, 0.0f, 20.0f);
  world.m_pShadow = engine->CreateStencilShadow(CASTERS, 0x60000000);
  if (!world.m_pPlane || !world.m_pShadow) return false;
  const VECTOR3D high(1e6f, 1e6f, 1e6f), low(-1e6f, -1e6f, -1e6f);
  for (uint32_t c = 0; c < CASTERS; c++) {
    MODEL_SPHERE sphere = {0.8f, SPHERE_SEGMENTS, 0xFFFF4020, 0};
    C3DObject* const caster = Build(engine, MODEL_TYPE_SPHERE, &sphere, (c % 2) * 2.5f - 1.5f,
                                    (c / 2) * 3.0f - 1.5f, 15.0f);
    if (!caster) return false;
    world.m_pShadow->AddObject(c, caster, &caster->m_matWorld, high, low);
    world.m_casters.push_back(caster);
  }
  return BuildLoneSpheres(scene, engine);
}

BENCH_SCENE* Scene() {
  static BENCH_SCENE scene;
  static const bool loaded = LoadScene(&scene);
  return loaded ? &scene : nullptr;
}

void RunFrames(benchmark::State& state, bool shadows) {
  BENCH_SCENE* const scene = Scene();
  if (!scene) {
    state.SkipWithError("the scene did not load");
    return;
  }
  scene->m_world.m_bShadows = shadows;
  RunWorldFrames(state, &scene->m_world);
}

void BM_FourSpheres(benchmark::State& state) { RunFrames(state, false); }
void BM_FourSpheresCastingShadows(benchmark::State& state) { RunFrames(state, true); }

// One rebuild of the volume of the lone sphere of the size (an index of LONE_SEGMENTS).
void BM_SphereVolume(benchmark::State& state, uint32_t size, bool shuffled) {
  BENCH_SCENE* const scene = Scene();
  if (!scene) return state.SkipWithError("the scene did not load");
  C3DObject* const caster = scene->m_pLone[size][shuffled];
  C3DStencilShadow* const shadow = scene->m_pLoneShadow;
  const VECTOR3D high(1e6f, 1e6f, 1e6f), low(-1e6f, -1e6f, -1e6f);
  shadow->AddObject(size, caster, &caster->m_matWorld, high, low);
  shadow->FrameMove(size);  // grows the buffers
  const size_t edges = shadow->m_pObjects[size].m_dwNumSideVertices / 6;
  if (edges == 0) return state.SkipWithError("the sphere cast no volume");
  for (auto _ : state) shadow->FrameMove(size);
  state.counters["edges"] = static_cast<double>(edges);
}

// Every stage: the median real time of 9 repetitions, in milliseconds.
void Timed(benchmark::internal::Benchmark* stage) {
  stage->Unit(benchmark::kMillisecond)->Repetitions(9)->UseRealTime();
}

BENCHMARK(BM_FourSpheres)->Apply(Timed);
BENCHMARK(BM_FourSpheresCastingShadows)->Apply(Timed);
BENCHMARK_CAPTURE(BM_SphereVolume, 64_in_order, 0, false)->Apply(Timed);
BENCHMARK_CAPTURE(BM_SphereVolume, 64_shuffled, 0, true)->Apply(Timed);
BENCHMARK_CAPTURE(BM_SphereVolume, 128_in_order, 1, false)->Apply(Timed);
BENCHMARK_CAPTURE(BM_SphereVolume, 128_shuffled, 1, true)->Apply(Timed);
BENCHMARK_CAPTURE(BM_SphereVolume, 255_in_order, 2, false)->Apply(Timed);
BENCHMARK_CAPTURE(BM_SphereVolume, 255_shuffled, 2, true)->Apply(Timed);

// Prints the median of each of two stages that has one, and their ratio when both have.
void PrintPair(const CMedianReporter& reporter, const char* first, const char* second,
               const char* what) {
  const double a = reporter.Median(first);
  const double b = reporter.Median(second);
  if (a > 0.0) printf("median %s: %.3f ms\n", first, a);
  if (b > 0.0) printf("median %s: %.3f ms\n", second, b);
  if (a > 0.0 && b > 0.0) printf("ratio (%s): %.2f\n", what, b / a);
}

}  // namespace

int main(int argc, char** argv) {
  CMedianReporter reporter;
  reporter.RunInterleaved(argc, argv);
  PrintPair(reporter, "BM_FourSpheres", "BM_FourSpheresCastingShadows", "shadows / none");
  for (const uint32_t segments : LONE_SEGMENTS) {
    char inOrder[64], shuffled[64], what[64];
    snprintf(inOrder, sizeof(inOrder), "BM_SphereVolume/%u_in_order", segments);
    snprintf(shuffled, sizeof(shuffled), "BM_SphereVolume/%u_shuffled", segments);
    snprintf(what, sizeof(what), "%u segments, shuffled / in order", segments);
    PrintPair(reporter, inOrder, shuffled, what);
  }
  if (BENCH_SCENE* const scene = Scene()) {
    if (scene->m_bLoaded) scene->m_world.Unload();
  }
  benchmark::Shutdown();
  return reporter.Failed() ? 1 : 0;
}
