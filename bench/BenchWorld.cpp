/*
 * Builds a headless world from the embedded settings and a screen buffer, then times its frames
 * until one fails.
 */
#include "bench/BenchWorld.h"

#include "engine3d/gles/Api3DGLES.h"
#include "foundation/EmbeddedSettings.h"

namespace {

constexpr uint16_t WIDTH = 320;
constexpr uint16_t HEIGHT = 480;

}  // namespace

bool LoadBenchWorld(CWorld* world, BENCH_RENDERER* renderer) {
  renderer->m_settings =
      std::make_unique<CUtilsParametersStatic>(GetEngineSettingsText(), GetEngineSettingsLength());
  // At two bytes a pixel, a row takes 640 bytes and the screen 307200.
  renderer->m_screen.reset(CScreenBuffer::Create(
      {WIDTH * 2, WIDTH, HEIGHT, SCREEN_PIXEL_FORMAT_565L, WIDTH * HEIGHT * 2}));
  // The order matters: each step runs only if the one before succeeded, with the renderer
  // registered before Load.
  return renderer->m_screen &&
         world->SetParameters(renderer->m_settings.get(), nullptr, nullptr, nullptr, nullptr,
                              nullptr) >= 0 &&
         eRegister_3D_GLES(world) >= 0 &&
         world->Load(renderer->m_screen.get(), WIDTH, HEIGHT, 16, false, ORIENTATION_PORTRAIT,
                     false, DEVICE_ID_OPENGLES, "") >= 0;
}

void RunWorldFrames(benchmark::State& state, CWorld* world) {
  for (auto _ : state) {
    if (world->RenderOneStep() < 0) {
      state.SkipWithError("a frame failed");
      break;
    }
  }
}
