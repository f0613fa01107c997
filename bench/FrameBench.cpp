// Times one world frame (CWorld::RenderOneStep) at 320 x 480 on the OpenGL ES renderer:
// an empty frame, and a frame drawing 100 textured, blended screen quads, their repetitions
// interleaved. Prints the median of each and their ratio; exits with 1 when a frame fails.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "bench/BenchWorld.h"
#include "bench/MedianReporter.h"
#include "engine3d/gles/C3DEngineGLES.h"
#include "foundation/CWorld.h"

namespace {

constexpr uint32_t QUADS = 100;
constexpr uint32_t TEXTURE_SIZE = 32;

// A world whose frame draws either nothing or its list of quads, so both benchmarks run through
// the same RenderOneStep and differ only in the drawing.
class CBenchWorld : public CWorld {
 public:
  int32_t Render() override {
    if (m_bDrawQuads) {
      for (C3DObject* quad : m_quads) quad->Render(SUBOBJ_ALL);
    }
    return RESULT_OK;
  }
  std::vector<C3DObject*> m_quads;
  bool m_bDrawQuads = false;
};

// The renderer's parts are declared before the world, so they are destroyed after it, as the world
// uses them.
struct BENCH_SCENE {
  BENCH_RENDERER m_renderer;
  CBenchWorld m_world;
  bool m_bLoaded = false;
};

C3DObject* MakeQuad(C3DEngine* engine, C3DTexture* texture, float x, float y) {
  C3DObject* const quad = engine->Create3DObject(0x1010, 0xC09);
  if (!quad || quad->InitConstruct(1, 4, 4) < 0) return nullptr;
  const VECTOR3D normal(0.0f, 0.0f, 0.0f);
  const float size = 48.0f;
  quad->BeginConstruct();
  // The corners go in strip order, two along one edge and two along the opposite one, so four
  // vertices make the two triangles of the square.
  quad->SetVertex(0, VECTOR3D(x, y, 0.0f), 0xC0FFFFFF, VECTOR2D(0.0f, 0.0f), normal, 0);
  quad->SetVertex(1, VECTOR3D(x + size, y, 0.0f), 0xC0FFFFFF, VECTOR2D(1.0f, 0.0f), normal, 0);
  quad->SetVertex(2, VECTOR3D(x, y + size, 0.0f), 0xC0FFFFFF, VECTOR2D(0.0f, 1.0f), normal, 0);
  quad->SetVertex(3, VECTOR3D(x + size, y + size, 0.0f), 0xC0FFFFFF, VECTOR2D(1.0f, 1.0f), normal,
                  0);
  quad->SetIndexIncrementaly();
  quad->SetSubObjParsingEx(0, 0, 4, 0, 4, 2, PRIMITIVE_TRIANGLE_STRIP, CULL_CW, SUBOBJ_ALL);
  quad->EndConstruct(true);
  quad->SetTexture(texture, SUBOBJ_ALL, 0);
  return quad;
}

// Loads the world and builds the quads while the context is still current from the load.
bool LoadScene(BENCH_SCENE* scene) {
  CBenchWorld& world = scene->m_world;
  scene->m_bLoaded = LoadBenchWorld(&world, &scene->m_renderer);
  if (!scene->m_bLoaded) return false;

  C3DEngine* const engine = static_cast<C3DEngine*>(world.Get3DEngine());
  std::vector<uint8_t> pixels(TEXTURE_SIZE * TEXTURE_SIZE * 4);
  // Gives the texels varied bytes: texel 1 (i = 4) becomes 4, 0, 0x80, 1 and texel 64 (i = 256)
  // becomes 0, 1, 0x80, 64.
  for (size_t i = 0; i < pixels.size(); i += 4) {
    pixels[i] = static_cast<uint8_t>(i);
    pixels[i + 1] = static_cast<uint8_t>(i >> 8);
    pixels[i + 2] = 0x80;
    pixels[i + 3] = static_cast<uint8_t>(i >> 2);
  }
  C3DTexture* const texture = engine->CreateTexture(0x1, 0x52);
  if (!texture ||
      texture->MakeTextureFromRaw(TEXTURE_SIZE, TEXTURE_SIZE, 32, pixels.data(), 0, "bench") < 0)
    return false;
  for (uint32_t q = 0; q < QUADS; q++) {
    // Ten quads a row: quad 37 sits at x = 189, y = 129. The last one starts at 243, 387 and ends
    // at 291, 435, inside the screen. Steps of 27 and 43 are less than the side of 48, so
    // neighbours overlap.
    C3DObject* const quad = MakeQuad(engine, texture, static_cast<float>((q % 10) * 27),
                                     static_cast<float>((q / 10) * 43));
    if (!quad) return false;
    world.m_quads.push_back(quad);
  }
  engine->DeleteTexture(texture);  // the quads hold it
  return true;
}

// The first call loads the scene and later calls share it. A failed load is remembered too, and
// answers null each time without another try.
BENCH_SCENE* Scene() {
  static BENCH_SCENE scene;
  static const bool loaded = LoadScene(&scene);
  return loaded ? &scene : nullptr;
}

void RunFrames(benchmark::State& state, bool quads) {
  BENCH_SCENE* const scene = Scene();
  if (!scene) {
    state.SkipWithError("the renderer did not load");
    return;
  }
  // Set on every run, because the two benchmarks share one world and their repetitions alternate.
  scene->m_world.m_bDrawQuads = quads;
  RunWorldFrames(state, &scene->m_world);
}

void BM_EmptyFrame(benchmark::State& state) { RunFrames(state, false); }
void BM_HundredBlendedQuads(benchmark::State& state) { RunFrames(state, true); }

BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->Repetitions(9)->UseRealTime();
BENCHMARK(BM_HundredBlendedQuads)->Unit(benchmark::kMillisecond)->Repetitions(9)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  CMedianReporter reporter;
  reporter.RunInterleaved(argc, argv);
  const double empty = reporter.Median("BM_EmptyFrame");
  const double quads = reporter.Median("BM_HundredBlendedQuads");
  // A median that is not above zero is left out, which also keeps the ratio from dividing by zero.
  if (empty > 0.0) printf("median empty frame: %.3f ms\n", empty);
  if (quads > 0.0) printf("median frame of %u textured, blended quads: %.3f ms\n", QUADS, quads);
  if (empty > 0.0 && quads > 0.0) printf("ratio (quads / empty): %.2f\n", quads / empty);
  // The scene is static, so the world is unloaded here explicitly, before the destructors that run
  // at exit.
  if (BENCH_SCENE* const scene = Scene()) {
    if (scene->m_bLoaded) scene->m_world.Unload();
  }
  benchmark::Shutdown();
  return reporter.Failed() ? 1 : 0;
}
