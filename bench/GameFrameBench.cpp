// Times the real game's frame on headless Mesa: the game loaded from the package, in the hold
// state with two cards held and the buttons pulsing. Against it:
//   - the empty frame of the same world (clear, read back, swap, nothing drawn);
//   - the same draws issued straight through GL by this benchmark (the vertices, indices,
//     matrices, textures and blending the game's frame used, recorded once): the frame the bare
//     driver would need.
// Prints the median of each and the ratios of the game's frame to the two others.

#include <EGL/egl.h>
#include <GLES/gl.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/MedianReporter.h"
#include "bench/RecordingRenderer.h"
#include "engine3d/gles/C3DEngineGLES.h"
#include "engine3d/ScreenBuffer.h"
#include "foundation/CUtilsParametersStatic.h"
#include "foundation/EmbeddedSettings.h"
#include "foundation/ResPacker.h"
#include "game/CBrivantaWorld.h"

namespace {

constexpr uint16_t WIDTH = 320;
constexpr uint16_t HEIGHT = 480;
constexpr int REPETITIONS = 9;

// Takes the draws of the frames run while it is the renderer's listener.
class CDrawCollector : public CRenderListener {
 public:
  explicit CDrawCollector(std::vector<RECORDED_DRAW>* draws) : m_pDraws(draws) {}
  bool Records() const override { return true; }
  void Drawn(RECORDED_DRAW&& draw) override { m_pDraws->push_back(std::move(draw)); }

 private:
  std::vector<RECORDED_DRAW>* m_pDraws;
};

// The game, able to run frames that draw nothing.
class CBenchGame : public CBrivantaWorld {
 public:
  int32_t Render() override { return m_bDraw ? CBrivantaWorld::Render() : CWorld::Render(); }
  bool m_bDraw = true;
};

struct BENCH_GAME {
  std::unique_ptr<CScreenBuffer> m_screen{CScreenBuffer::Create(
      {WIDTH * 2, WIDTH, HEIGHT, SCREEN_PIXEL_FORMAT_565L, WIDTH* HEIGHT * 2})};
  CUtilsParametersStatic m_engine{GetEngineSettingsText(), GetEngineSettingsLength()};
  CUtilsParametersStatic m_appli{GetAppliSettingsText(), GetAppliSettingsLength()};
  CBenchGame m_world;
  std::vector<RECORDED_DRAW> m_draws;
  std::vector<uint16_t> m_readBack = std::vector<uint16_t>(size_t{WIDTH} * HEIGHT);
  std::vector<uint16_t> m_recorded;  // the screen of the recorded frame
  bool m_bLoaded = false;
};

// Loads the game, plays it to the holds with the first two cards held, and records a frame.
bool StartGame(BENCH_GAME* game) {
  CBenchGame& world = game->m_world;
  if (!game->m_screen || world.SetParameters(&game->m_engine, &game->m_appli, nullptr,
                                             BRIVANTA_PACKAGE_PATH, eGetResPacker, nullptr) < 0)
    return false;
  eRegisterRecordingRenderer(&world);
  if (world.Load(game->m_screen.get(), WIDTH, HEIGHT, 16, false, ORIENTATION_PORTRAIT, false,
                 DEVICE_ID_OPENGLES, "") < 0)
    return false;
  game->m_bLoaded = true;
  world.m_bHelpShown = 0;
  world.m_fHelpSlide = 0.0f;
  world.DoGameButton(BUTTON_BETMAX);
  // The deal and the turn-over at once, not at the pace of real frames.
  for (int step = 0; step < 10 && world.m_dwGameState != GAME_STATE_HOLD; step++) {
    world.AnimateGameState(1.0f);
  }
  if (world.m_dwGameState != GAME_STATE_HOLD) return false;
  world.m_tabCard[0].m_bHold = 1;
  world.m_tabCard[1].m_bHold = 1;
  world.RenderOneStep();
  CDrawCollector collector(&game->m_draws);
  eSetRenderListener(&collector);
  world.RenderOneStep();
  eSetRenderListener(nullptr);
  const uint16_t* const pixels = game->m_screen->GetPixels();
  game->m_recorded.assign(pixels, pixels + size_t{WIDTH} * HEIGHT);
  return !game->m_draws.empty();
}

BENCH_GAME* Game() {
  static BENCH_GAME game;
  static const bool started = StartGame(&game);
  return started ? &game : nullptr;
}

void BM_GameFrame(benchmark::State& state) {
  BENCH_GAME* const game = Game();
  if (!game) return state.SkipWithError("the game did not start");
  game->m_world.m_bDraw = true;
  for (auto _ : state) game->m_world.RenderOneStep();
  state.counters["draws"] = static_cast<double>(game->m_draws.size());
}

void BM_EmptyFrame(benchmark::State& state) {
  BENCH_GAME* const game = Game();
  if (!game) return state.SkipWithError("the game did not start");
  game->m_world.m_bDraw = false;
  for (auto _ : state) game->m_world.RenderOneStep();
  game->m_world.m_bDraw = true;
}

// One frame of the recorded draws, framed as the renderer frames its own: current context,
// clear, the draws, read back into the screen buffer with the rows flipped, swap, context
// released.
void BareFrame(BENCH_GAME* game) {
  const GLES_CONTEXT& context = static_cast<C3DEngineGLES*>(game->m_world.Get3DEngine())->m_context;
  eglMakeCurrent(context.m_hDisplay, context.m_hSurface, context.m_hSurface, context.m_hContext);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  eDrawRecorded(game->m_draws, nullptr);
  glFlush();
  glPixelStorei(GL_PACK_ALIGNMENT, 2);
  glReadPixels(0, 0, WIDTH, HEIGHT, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, game->m_readBack.data());
  for (uint16_t row = 0; row < HEIGHT; row++) {
    memcpy(game->m_screen->GetRow(row), &game->m_readBack[size_t{HEIGHT - 1u - row} * WIDTH],
           WIDTH * sizeof(uint16_t));
  }
  eglSwapBuffers(context.m_hDisplay, context.m_hSurface);
  eglMakeCurrent(context.m_hDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

void BM_BareGlFrame(benchmark::State& state) {
  BENCH_GAME* const game = Game();
  if (!game) return state.SkipWithError("the game did not start");
  for (auto _ : state) BareFrame(game);
}

// The pixels of one bare frame that differ from the game's frame it was recorded from.
size_t BareFrameDifferences(BENCH_GAME* game) {
  BareFrame(game);
  const uint16_t* const pixels = game->m_screen->GetPixels();
  size_t differences = 0;
  for (size_t i = 0; i < game->m_recorded.size(); i++)
    differences += pixels[i] != game->m_recorded[i];
  return differences;
}

BENCHMARK(BM_GameFrame)->Unit(benchmark::kMillisecond)->Repetitions(REPETITIONS)->UseRealTime();
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->Repetitions(REPETITIONS)->UseRealTime();
BENCHMARK(BM_BareGlFrame)->Unit(benchmark::kMillisecond)->Repetitions(REPETITIONS)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  CMedianReporter reporter;
  reporter.RunInterleaved(argc, argv);
  const double game = reporter.Median("BM_GameFrame");
  const double empty = reporter.Median("BM_EmptyFrame");
  const double bare = reporter.Median("BM_BareGlFrame");
  printf("median game frame:        %7.3f ms\n", game);
  printf("median empty frame:       %7.3f ms\n", empty);
  printf("median bare GL frame:     %7.3f ms\n", bare);
  if (empty > 0.0) printf("ratio (game / empty):   %.2f\n", game / empty);
  if (bare > 0.0) printf("ratio (game / bare GL): %.2f\n", game / bare);
  if (BENCH_GAME* const started = Game()) {
    printf("pixels of the bare frame that differ from the game's: %zu of %u\n",
           BareFrameDifferences(started), WIDTH * HEIGHT);
  }
  if (BENCH_GAME* const loaded = Game()) {
    if (loaded->m_bLoaded) loaded->m_world.Unload();
  }
  benchmark::Shutdown();
  return 0;
}
