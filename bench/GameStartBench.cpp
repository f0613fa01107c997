// Times the game's start on headless Mesa, split into its stages, against the bare EGL start
// (display, configuration, context and pbuffer alone), all in one run:
//   - the world with the renderer loaded (EGL, GL defaults, camera, engine settings);
//   - the font's glyph atlas from the embedded TrueType font;
//   - the 78 pictures of the package: their decodes, and their uploads;
//   - the game's Load, and the whole start: the Load and the first frame.
// Prints the median of each, the first frame (the whole less the Load), the rest of the Load
// (the Load less the renderer, the font and the uploads: the game's decodes run on worker
// threads while the renderer starts) and the ratio of the whole to the bare EGL start.

#include <EGL/egl.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/MedianReporter.h"
#include "engine3d/C3DTexture.h"
#include "engine3d/gles/Api3DGLES.h"
#include "engine3d/gles/C3DEngineGLES.h"
#include "engine3d/gles/EglSetup.h"
#include "engine3d/ScreenBuffer.h"
#include "foundation/CUtilsParametersStatic.h"
#include "foundation/EmbeddedSettings.h"
#include "foundation/ResPacker.h"
#include "game/CBrivantaWorld.h"
#include "game/GameLayout.h"
#include "text/CVelmorFont.h"
#include "text/EmbeddedFont.h"

namespace {

constexpr uint16_t WIDTH = 320;
constexpr uint16_t HEIGHT = 480;
constexpr int REPETITIONS = 9;

// A screen buffer of the phone's size and the settings readers over the embedded texts.
struct HOST_PIECES {
  std::unique_ptr<CScreenBuffer> m_screen{CScreenBuffer::Create(
      {WIDTH * 2, WIDTH, HEIGHT, SCREEN_PIXEL_FORMAT_565L, WIDTH* HEIGHT * 2})};
  CUtilsParametersStatic m_engine{GetEngineSettingsText(), GetEngineSettingsLength()};
  CUtilsParametersStatic m_appli{GetAppliSettingsText(), GetAppliSettingsLength()};
};

HOST_PIECES& Pieces() {
  static HOST_PIECES pieces;
  return pieces;
}

// The world's Load as the host calls it; false when it fails.
bool LoadWorld(CWorld* world, bool withPackage) {
  HOST_PIECES& pieces = Pieces();
  const int32_t set =
      withPackage
          ? world->SetParameters(&pieces.m_engine, &pieces.m_appli, nullptr, BRIVANTA_PACKAGE_PATH,
                                 eGetResPacker, nullptr)
          : world->SetParameters(&pieces.m_engine, nullptr, nullptr, nullptr, nullptr, nullptr);
  return set >= 0 && eRegister_3D_GLES(world) >= 0 &&
         world->Load(pieces.m_screen.get(), WIDTH, HEIGHT, 16, false, ORIENTATION_PORTRAIT, false,
                     DEVICE_ID_OPENGLES, "") >= 0;
}

void BM_BareEglStart(benchmark::State& state) {
  for (auto _ : state) {
    const EGLDisplay display = eGetRendererDisplay();
    EGLConfig config = nullptr;
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE};
    const EGLint surfaceAttributes[] = {EGL_WIDTH, WIDTH, EGL_HEIGHT, HEIGHT, EGL_NONE};
    if (!eglInitialize(display, nullptr, nullptr) || !eglBindAPI(EGL_OPENGL_ES_API) ||
        !eChooseRendererConfig(display, &config)) {
      state.SkipWithError("no EGL display or configuration");
      break;
    }
    const EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    const EGLSurface surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
    eglMakeCurrent(display, surface, surface, context);
    state.PauseTiming();
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroySurface(display, surface);
    eglDestroyContext(display, context);
    eglTerminate(display);
    state.ResumeTiming();
  }
}

void BM_WorldWithRenderer(benchmark::State& state) {
  for (auto _ : state) {
    CWorld world;
    if (!LoadWorld(&world, false)) {
      state.SkipWithError("the world did not load");
      break;
    }
    state.PauseTiming();
    world.Unload();
    state.ResumeTiming();
  }
}

// A world with the renderer loaded, its context current, for the stages that need GL.
CWorld* LoadedWorld() {
  static CWorld world;
  static const bool loaded = LoadWorld(&world, true);
  return loaded ? &world : nullptr;
}

C3DEngine* Engine() { return eGet3DEngine(LoadedWorld()->GetSharedInfos()); }

void BM_FontAtlas(benchmark::State& state) {
  if (!LoadedWorld()) return state.SkipWithError("the world did not load");
  for (auto _ : state) {
    CVelmorFont font(LoadedWorld()->GetSharedInfos());
    if (font.Load() < 0 ||
        font.MakeFontTTFFromAddress("", embedded_font_ttf, embedded_font_ttf_size,
                                    GAME_FONT_PIXEL_SIZE) < 0) {
      state.SkipWithError("the atlas was not built");
      break;
    }
    state.PauseTiming();
    font.Unload();
    state.ResumeTiming();
  }
}

// The names of the package's entries: the 78 pictures of the game.
std::vector<std::string> PictureNames() {
  std::vector<std::string> names;
  _RES_PACKER packer = {};
  packer.m_pFile = fopen(BRIVANTA_PACKAGE_PATH, "rb");
  if (!packer.m_pFile) return names;
  // Every entry of the package is a picture of the game.
  for (;;) {
    uint8_t header[8];
    if (fread(header, 1, sizeof(header), packer.m_pFile) != sizeof(header)) break;
    const uint32_t size = header[0] | header[1] << 8 | header[2] << 16 | uint32_t{header[3]} << 24;
    const uint32_t length =
        header[4] | header[5] << 8 | header[6] << 16 | uint32_t{header[7]} << 24;
    std::string name(length, '\0');
    if (fread(&name[0], 1, length, packer.m_pFile) != length) break;
    names.push_back(name);
    if (fseek(packer.m_pFile, static_cast<long>(size), SEEK_CUR) != 0) break;
  }
  fclose(packer.m_pFile);
  return names;
}

// Keeps the decoded pixels instead of uploading them.
class CDecodedPicture : public C3DTexture {
 public:
  int32_t MakeTextureFromRaw(uint16_t width, uint16_t height, uint8_t bitsPerPixel,
                             const void* pixels, uint32_t, const char*) override {
    m_wWidth = width;
    m_wHeight = height;
    m_bBitsPerPixel = bitsPerPixel;
    const uint8_t* const bytes = static_cast<const uint8_t*>(pixels);
    m_pixels.assign(bytes, bytes + size_t{width} * height * (bitsPerPixel / 8));
    return RESULT_OK;
  }
  std::vector<uint8_t> m_pixels;
};

// Decodes every picture of the package through the package lookup; false when one fails.
bool DecodeAll(const std::vector<std::string>& names, std::vector<CDecodedPicture>* pictures) {
  SHARED_INFOS* const shared = LoadedWorld()->GetSharedInfos();
  for (size_t i = 0; i < names.size(); i++) {
    if (eGetResPacker(names[i].c_str(), &shared->m_resPacker) < 0 ||
        (*pictures)[i].LoadTextureFromPacker(&shared->m_resPacker, 0) < 0)
      return false;
  }
  return true;
}

void BM_PictureDecodes(benchmark::State& state) {
  if (!LoadedWorld()) return state.SkipWithError("the world did not load");
  const std::vector<std::string> names = PictureNames();
  std::vector<CDecodedPicture> pictures(names.size());
  for (auto _ : state) {
    if (!DecodeAll(names, &pictures)) {
      state.SkipWithError("a picture did not decode");
      break;
    }
  }
  state.counters["pictures"] = static_cast<double>(names.size());
}

void BM_PictureUploads(benchmark::State& state) {
  if (!LoadedWorld()) return state.SkipWithError("the world did not load");
  const std::vector<std::string> names = PictureNames();
  std::vector<CDecodedPicture> pictures(names.size());
  if (!DecodeAll(names, &pictures)) return state.SkipWithError("a picture did not decode");
  C3DEngine* const engine = Engine();
  std::vector<C3DTexture*> textures;
  for (size_t i = 0; i < pictures.size(); i++) textures.push_back(engine->CreateTexture(1, 0x52));
  for (auto _ : state) {
    for (size_t i = 0; i < pictures.size(); i++) {
      const CDecodedPicture& p = pictures[i];
      textures[i]->MakeTextureFromRaw(p.m_wWidth, p.m_wHeight, p.m_bBitsPerPixel, p.m_pixels.data(),
                                      0, names[i].c_str());
    }
    // Uploads run in the driver's own time: wait for them as the first frame would.
    eglWaitClient();
  }
  for (C3DTexture* texture : textures) engine->DeleteTexture(texture);
}

void BM_GameLoad(benchmark::State& state) {
  for (auto _ : state) {
    CBrivantaWorld world;
    if (!LoadWorld(&world, true)) {
      state.SkipWithError("the game did not start");
      break;
    }
    state.PauseTiming();
    world.Unload();
    state.ResumeTiming();
  }
}
void BM_GameStartToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    CBrivantaWorld world;
    if (!LoadWorld(&world, true) || world.RenderOneStep() < 0) {
      state.SkipWithError("the game did not start");
      break;
    }
    state.PauseTiming();
    world.Unload();
    state.ResumeTiming();
  }
}

BENCHMARK(BM_BareEglStart)->Unit(benchmark::kMillisecond)->Repetitions(REPETITIONS)->UseRealTime();
BENCHMARK(BM_WorldWithRenderer)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(REPETITIONS)
    ->UseRealTime();
BENCHMARK(BM_FontAtlas)->Unit(benchmark::kMillisecond)->Repetitions(REPETITIONS)->UseRealTime();
BENCHMARK(BM_PictureDecodes)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(REPETITIONS)
    ->UseRealTime();
BENCHMARK(BM_PictureUploads)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(REPETITIONS)
    ->UseRealTime();
BENCHMARK(BM_GameLoad)->Unit(benchmark::kMillisecond)->Repetitions(REPETITIONS)->UseRealTime();
BENCHMARK(BM_GameStartToFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(REPETITIONS)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  CMedianReporter reporter;
  reporter.RunBenchmarks(&argc, argv);
  const double egl = reporter.Median("BM_BareEglStart");
  const double world = reporter.Median("BM_WorldWithRenderer");
  const double font = reporter.Median("BM_FontAtlas");
  const double decodes = reporter.Median("BM_PictureDecodes");
  const double uploads = reporter.Median("BM_PictureUploads");
  const double load = reporter.Median("BM_GameLoad");
  const double whole = reporter.Median("BM_GameStartToFirstFrame");
  printf("median bare EGL start:            %7.3f ms\n", egl);
  printf("median world with the renderer:   %7.3f ms\n", world);
  printf("median font atlas:                %7.3f ms\n", font);
  printf("median 78 picture decodes:        %7.3f ms\n", decodes);
  printf("median 78 picture uploads:        %7.3f ms\n", uploads);
  printf("median game Load:                 %7.3f ms\n", load);
  printf("median game start to first frame: %7.3f ms\n", whole);
  printf("first frame:                      %7.3f ms\n", whole - load);
  // The game decodes its pictures on worker threads while the renderer starts.
  printf("rest of the Load (its decodes overlap the renderer's start): %7.3f ms\n",
         load - world - font - uploads);
  if (egl > 0.0) printf("ratio (start to first frame / bare EGL start): %.2f\n", whole / egl);
  if (CWorld* const loaded = LoadedWorld()) loaded->Unload();
  benchmark::Shutdown();
  return 0;
}
