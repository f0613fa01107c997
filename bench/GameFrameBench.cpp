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
#include "engine3d/gles/Api3DGLES.h"
#include "engine3d/gles/C3DEngineGLES.h"
#include "engine3d/gles/C3DObjectGLESScreen.h"
#include "engine3d/gles/C3DTextureGLES.h"
#include "engine3d/ScreenBuffer.h"
#include "foundation/CUtilsParametersStatic.h"
#include "foundation/EmbeddedSettings.h"
#include "foundation/ResPacker.h"
#include "game/CBrivantaWorld.h"

namespace {

constexpr uint16_t WIDTH = 320;
constexpr uint16_t HEIGHT = 480;
constexpr int REPETITIONS = 9;
// The screen object's vertex: position (3 floats), colour (4 bytes), texture coordinates.
constexpr GLsizei SCREEN_STRIDE = 24;
constexpr size_t SCREEN_COLOR = 12;
constexpr size_t SCREEN_TEXTURE = 16;

// One draw of the game's frame as GL saw it.
struct RECORDED_DRAW {
  std::vector<uint8_t> m_vertices;  // the whole vertex array of the object at the draw
  std::vector<uint16_t> m_indices;  // the indices of the sub-object drawn
  GLenum m_mode;
  GLfloat m_projection[16];
  GLfloat m_modelView[16];
  GLuint m_texture;
  bool m_bBlend;
  bool m_bLighting;
  bool m_bLights[2];  // GL_LIGHT0 and GL_LIGHT1, for a lit draw
  // Switched on, it takes the current colour into the material, which lit draws then use.
  bool m_bColorMaterial;
};

std::vector<RECORDED_DRAW>* g_pRecording = nullptr;

GLenum ModeOf(uint32_t primitiveType) {
  switch (primitiveType) {
    case PRIMITIVE_TRIANGLE_LIST:
      return GL_TRIANGLES;
    case PRIMITIVE_TRIANGLE_FAN:
      return GL_TRIANGLE_FAN;
    default:
      return GL_TRIANGLE_STRIP;
  }
}

// The screen object of the renderer, recording each sub-object it draws while asked to.
class CRecordingScreenObject : public C3DObjectGLESScreen {
 public:
  void Render(uint32_t count) override {
    C3DObjectGLESScreen::Render(count);
    const uint32_t n = count == SUBOBJ_ALL ? m_dwNumSubObj : count;
    for (uint32_t s = 0; s < n && s < m_dwNumSubObj; s++) Record(s);
  }
  void RenderOne(uint32_t subObject) override {
    C3DObjectGLESScreen::RenderOne(subObject);
    Record(subObject);
  }

 private:
  void Record(uint32_t subObject) {
    if (!g_pRecording || !m_pVertexBuffer || !GetIndexBuffer()) return;
    ATTRIBUT record;
    GetSubObjParsing(subObject, &record);
    RECORDED_DRAW draw;
    draw.m_vertices.assign(m_pVertexBuffer,
                           m_pVertexBuffer + size_t{m_dwNumVertex} * SCREEN_STRIDE);
    const uint16_t* const indices = static_cast<const uint16_t*>(GetIndexBuffer());
    draw.m_indices.assign(indices + record.m_dwIndexStart,
                          indices + record.m_dwIndexStart + record.m_dwNumIndex);
    draw.m_mode = ModeOf(record.m_dwPrimitiveType);
    glGetFloatv(GL_PROJECTION_MATRIX, draw.m_projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, draw.m_modelView);
    C3DTexture* const texture = GetOneTexture(subObject, 0);
    draw.m_texture = texture ? static_cast<C3DTextureGLES*>(texture)->m_dwTextureID : 0;
    draw.m_bBlend = (m_dwRenderFlags & RENDER_ALPHA) != 0;
    draw.m_bLighting = (m_dwRenderFlags & RENDER_LIGHTING) != 0;
    draw.m_bLights[0] = glIsEnabled(GL_LIGHT0) == GL_TRUE;
    draw.m_bLights[1] = glIsEnabled(GL_LIGHT1) == GL_TRUE;
    draw.m_bColorMaterial = glIsEnabled(GL_COLOR_MATERIAL) == GL_TRUE;
    g_pRecording->push_back(std::move(draw));
  }
};

class CRecordingEngine : public C3DEngineGLES {
 public:
  C3DObject* Create3DObject(uint32_t flags, uint32_t renderFlags) override {
    if (!(flags & OBJECT_SCREEN)) return C3DEngineGLES::Create3DObject(flags, renderFlags);
    return Add3DObject(new CRecordingScreenObject(), flags, renderFlags);
  }
};

void* InstallRecordingEngine() { return static_cast<C3DEngineApi*>(new CRecordingEngine()); }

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
  world.GetpftEngine()->m_tabRenderer[PFT_RENDERER_OPENGLES] = {
      GetInfos_3D_GLES, InstallRecordingEngine, UninstallApi_3D_GLES};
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
  g_pRecording = &game->m_draws;
  world.RenderOneStep();
  g_pRecording = nullptr;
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

void SetEnabled(GLenum capability, bool enabled) {
  if (enabled) {
    glEnable(capability);
  } else {
    glDisable(capability);
  }
}

// The recorded draws with the least GL state: what the game's draws run with is set once (no
// depth test: the game's screen objects draw without it), what changes between draws is set when
// it changes, nothing else.
void DrawRecorded(const std::vector<RECORDED_DRAW>& draws) {
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(draws.front().m_projection);
  glMatrixMode(GL_MODELVIEW);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glEnable(GL_TEXTURE_2D);
  glDisable(GL_DEPTH_TEST);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  bool blend = false;
  bool lighting = false;
  bool colorMaterial = false;
  glDisable(GL_BLEND);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_LIGHTING);
  glDisable(GL_COLOR_MATERIAL);
  for (const RECORDED_DRAW& draw : draws) {
    if (draw.m_bBlend != blend) {
      blend = draw.m_bBlend;
      if (blend) {
        glEnable(GL_BLEND);
        glEnable(GL_ALPHA_TEST);
      } else {
        glDisable(GL_BLEND);
        glDisable(GL_ALPHA_TEST);
      }
    }
    if (draw.m_bLighting != lighting) {
      lighting = draw.m_bLighting;
      if (lighting) {
        glEnable(GL_LIGHTING);
        SetEnabled(GL_LIGHT0, draw.m_bLights[0]);
        SetEnabled(GL_LIGHT1, draw.m_bLights[1]);
      } else {
        glDisable(GL_LIGHTING);
      }
    }
    if (draw.m_bColorMaterial != colorMaterial) {
      colorMaterial = draw.m_bColorMaterial;
      SetEnabled(GL_COLOR_MATERIAL, colorMaterial);
    }
    glBindTexture(GL_TEXTURE_2D, draw.m_texture);
    glLoadMatrixf(draw.m_modelView);
    const uint8_t* const vertices = draw.m_vertices.data();
    glVertexPointer(3, GL_FLOAT, SCREEN_STRIDE, vertices);
    glColorPointer(4, GL_UNSIGNED_BYTE, SCREEN_STRIDE, vertices + SCREEN_COLOR);
    glTexCoordPointer(2, GL_FLOAT, SCREEN_STRIDE, vertices + SCREEN_TEXTURE);
    glDrawElements(draw.m_mode, static_cast<GLsizei>(draw.m_indices.size()), GL_UNSIGNED_SHORT,
                   draw.m_indices.data());
  }
}

// One frame of the recorded draws, framed as the renderer frames its own: current context,
// clear, the draws, read back into the screen buffer with the rows flipped, swap, context
// released.
void BareFrame(BENCH_GAME* game) {
  const GLES_CONTEXT& context = static_cast<C3DEngineGLES*>(game->m_world.Get3DEngine())->m_context;
  eglMakeCurrent(context.m_hDisplay, context.m_hSurface, context.m_hSurface, context.m_hContext);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  DrawRecorded(game->m_draws);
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
  // The repetitions of the three frames are interleaved, so that a drift of the machine weighs
  // on all three alike; a flag on the command line still decides.
  std::vector<char*> arguments(argv, argv + argc);
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  arguments.insert(arguments.begin() + 1, interleave);
  int count = static_cast<int>(arguments.size());
  CMedianReporter reporter;
  reporter.RunBenchmarks(&count, arguments.data());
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
