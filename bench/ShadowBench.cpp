// Times one world frame (CWorld::RenderOneStep) at 320 x 480 on the OpenGL ES renderer: a
// plane with four spheres, then the same frame with the four spheres casting stencil shadows
// (volumes rebuilt and drawn every frame). Prints the median of each and their ratio.

#include <benchmark/benchmark.h>

#include <cstdio>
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
};

C3DObject* Build(C3DEngine* engine, uint32_t type, void* record, float x, float y, float z) {
  C3DObject* const object = engine->Create3DObject(OBJECT_NORMAL, DRAWN);
  if (!object || object->ConstructFromModel(type, record) < 0) return nullptr;
  object->m_matWorld.m[12] = x;
  object->m_matWorld.m[13] = y;
  object->m_matWorld.m[14] = z;
  return object;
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
  return true;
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

BENCHMARK(BM_FourSpheres)->Unit(benchmark::kMillisecond)->Repetitions(9)->UseRealTime();
BENCHMARK(BM_FourSpheresCastingShadows)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  CMedianReporter reporter;
  reporter.RunBenchmarks(&argc, argv);
  const double plain = reporter.Median("BM_FourSpheres");
  const double shadows = reporter.Median("BM_FourSpheresCastingShadows");
  if (plain > 0.0 && shadows > 0.0) {
    printf("median frame of a plane and %u spheres: %.3f ms\n", CASTERS, plain);
    printf("median frame with their %u stencil shadows: %.3f ms\n", CASTERS, shadows);
    printf("ratio (shadows / none): %.2f\n", shadows / plain);
  }
  if (BENCH_SCENE* const scene = Scene()) {
    if (scene->m_bLoaded) scene->m_world.Unload();
  }
  benchmark::Shutdown();
  return 0;
}
