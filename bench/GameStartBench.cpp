// Times the game's start to its first frame on headless Mesa against the bare start (the least
// a program must do before it shows that frame, written straight on EGL and GL: see
// BareStart.h) and the bare EGL start (display, configuration, context and pbuffer alone):
//   - in this process: the game's start, each of its stages timed inside the start, and the
//     bare start, stage by stage;
//   - as programs: "brivanta --headless" with the script "tick 1", "shot", "quit" against
//     the bare start as a program (bare_start), each from its spawn to its shot file's
//     creation (the first frame shown) and to its exit, each run in a data folder of its own;
//   - both with Mesa's shader cache and without it (a first start on a new machine).
// Every start owns its EGL display from its start to its end, and the repetitions of all the
// starts are interleaved. The game's first frame is recorded once at the beginning (its
// textures and draws, for the bare start); every bare frame and every program's shot must
// equal it pixel for pixel. Prints the median of each figure and the ratios; a benchmark that
// fails prints none of its figures and the run ends with a non-zero status.

#include <EGL/egl.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/BareStart.h"
#include "bench/BenchClock.h"
#include "bench/LandscapeShot.h"
#include "bench/MedianReporter.h"
#include "bench/ProcessStart.h"
#include "bench/RecordingRenderer.h"
#include "engine3d/ScreenBuffer.h"
#include "engine3d/gles/EglSetup.h"
#include "foundation/CUtilsParametersStatic.h"
#include "foundation/EmbeddedSettings.h"
#include "foundation/ResPacker.h"
#include "game/CBrivantaWorld.h"
#include "host/platform/CVirtualClock.h"

namespace {

constexpr int REPETITIONS = 15;
constexpr double MS = 1.0e3;
constexpr char SHOT_NAME[] = "shot.png";
constexpr char SHADER_CACHE_SWITCH[] = "MESA_SHADER_CACHE_DISABLE";

// ---- The game's start in this process ----

// When each stage of one game start ended, in seconds of eBenchSeconds. The renderer's
// first upload is the font's atlas (checked on the recording); the others are the pictures.
class CGameStages : public CRenderListener {
 public:
  void RendererLoading() override { m_dRendererBegin = eBenchSeconds(); }
  void RendererLoaded() override { m_dRendererEnd = eBenchSeconds(); }
  void Uploading() override {
    m_dUploadBegin = eBenchSeconds();
    if (m_dwUploads == 1) m_dFirstPicture = m_dUploadBegin;
  }
  void Uploaded() override {
    const double now = eBenchSeconds();
    if (m_dwUploads == 0) {
      m_dAtlas = now;
    } else {
      m_dPictureUploads += now - m_dUploadBegin;
    }
    m_dwUploads++;
  }

  double m_dBegin = 0.0;
  double m_dCpuBegin = 0.0;  // processor seconds
  double m_dRendererBegin = 0.0;
  double m_dRendererEnd = 0.0;
  double m_dAtlas = 0.0;
  double m_dFirstPicture = 0.0;
  double m_dPictureUploads = 0.0;  // the time inside the pictures' uploads
  double m_dLoaded = 0.0;
  double m_dFrame = 0.0;
  double m_dCpuFrame = 0.0;

 private:
  double m_dUploadBegin = 0.0;
  uint32_t m_dwUploads = 0;
};

// The stages of a start that also records its textures and draws.
class CFrameRecorder : public CGameStages {
 public:
  bool Records() const override { return true; }
  void TextureRecorded(RECORDED_TEXTURE&& texture) override {
    m_frame.m_textures.push_back(std::move(texture));
  }
  void Drawn(RECORDED_DRAW&& draw) override { m_frame.m_draws.push_back(std::move(draw)); }

  RECORDED_FRAME m_frame;
};

// The game started as the program starts it, in a new data folder, on the runner's clock:
// settings readers, world, parameters, Load, one tick and its frame; then unloaded. frame
// receives the first frame. False, with error, when a step fails.
bool RunGameStart(CGameStages* stages, std::vector<uint16_t>* frame, std::string* error) {
  const CTempFolder folder;
  const std::string log = folder.PathOf("log.txt");
  CVirtualClock::Install();
  eSetRenderListener(stages);
  stages->m_dCpuBegin = eBenchProcessorSeconds();
  stages->m_dBegin = eBenchSeconds();
  CUtilsParametersStatic engine(GetEngineSettingsText(), GetEngineSettingsLength());
  CUtilsParametersStatic appli(GetAppliSettingsText(), GetAppliSettingsLength());
  const std::unique_ptr<CScreenBuffer> screen(
      CScreenBuffer::Create({SCREEN_WIDTH * 2, SCREEN_WIDTH, SCREEN_HEIGHT,
                             SCREEN_PIXEL_FORMAT_565L, SCREEN_WIDTH * SCREEN_HEIGHT * 2}));
  const std::unique_ptr<CBrivantaWorld> world(new CBrivantaWorld());
  bool started = screen && !folder.GetPath().empty() &&
                 world->SetDataFolder((folder.GetPath() + "/").c_str()) >= 0 &&
                 world->SetParameters(&engine, &appli, nullptr, BRIVANTA_PACKAGE_PATH,
                                      eGetResPacker, log.c_str()) >= 0;
  if (started) {
    eRegisterRecordingRenderer(world.get());
    started = world->Load(screen.get(), SCREEN_WIDTH, SCREEN_HEIGHT, 16, false,
                          ORIENTATION_PORTRAIT, false, DEVICE_ID_OPENGLES, "") >= 0;
  }
  stages->m_dLoaded = eBenchSeconds();
  CVirtualClock::Advance();
  started = started && world->RenderOneStep() >= 0;
  stages->m_dFrame = eBenchSeconds();
  stages->m_dCpuFrame = eBenchProcessorSeconds();
  eSetRenderListener(nullptr);
  const uint16_t* const pixels = screen ? screen->GetPixels() : nullptr;
  if (started) frame->assign(pixels, pixels + size_t{SCREEN_WIDTH} * SCREEN_HEIGHT);
  world->Unload();
  CVirtualClock::Uninstall();
  if (!started) *error = "the game did not start";
  return started;
}

// ---- What every start is checked against ----

struct RECORDING {
  RECORDED_FRAME m_frame;
  std::vector<uint16_t> m_screen;  // the game's first frame
  std::string m_error;             // why there is none
};

RECORDING Record() {
  RECORDING recording;
  CFrameRecorder recorder;
  if (!RunGameStart(&recorder, &recording.m_screen, &recording.m_error)) return recording;
  recording.m_frame = std::move(recorder.m_frame);
  if (recording.m_frame.m_textures.empty() || !recording.m_frame.m_textures[0].m_entry.empty())
    recording.m_error = "the font's atlas is not the game's first upload";
  if (recording.m_frame.m_draws.empty()) recording.m_error = "the first frame drew nothing";
  return recording;
}

const RECORDING& Recording() {
  static const RECORDING recording = Record();
  return recording;
}

// Why screen is not the game's first frame; empty when it is, pixel for pixel.
std::string Difference(const std::vector<uint16_t>& screen, const char* what) {
  const std::vector<uint16_t>& game = Recording().m_screen;
  if (screen.size() != game.size()) return std::string(what) + " has the wrong size";
  size_t differences = 0;
  for (size_t i = 0; i < game.size(); i++) differences += screen[i] != game[i];
  if (differences == 0) return std::string();
  return std::string(what) + " differs from the game's first frame in " +
         std::to_string(differences) + " pixels";
}

// ---- The benchmarks ----

// Mesa's shader cache on or off for the starts made in this process from now on.
void SetShaderCache(bool cached) { setenv(SHADER_CACHE_SWITCH, cached ? "false" : "true", 1); }

std::string ShaderCacheEntry(bool cached) {
  return std::string(SHADER_CACHE_SWITCH) + (cached ? "=false" : "=true");
}

// One start: it fills the benchmark's counters and answers the time to the first frame, or
// sets error. cached says whether Mesa's shader cache is on, for a program's start.
using PFN_START = double (*)(benchmark::State& state, bool cached, std::string* error);

// Runs the benchmark's starts, one an iteration, each timed by start, with Mesa's shader cache
// on or off; the first error ends the run. A start that is checked against the recording
// cannot run without it.
void TimeStarts(benchmark::State& state, PFN_START start, bool cached, bool checked) {
  SetShaderCache(cached);
  if (checked && !Recording().m_error.empty()) {
    state.SkipWithError(Recording().m_error.c_str());
  } else {
    for (auto _ : state) {
      std::string error;
      const double seconds = start(state, cached, &error);
      if (!error.empty()) {
        state.SkipWithError(error.c_str());
        break;
      }
      state.SetIterationTime(seconds);
    }
  }
  SetShaderCache(true);
}

double BareEglStart(benchmark::State&, bool, std::string* error) {
  const double begin = eBenchSeconds();
  const EGLDisplay display = eGetRendererDisplay();
  EGLConfig config = nullptr;
  const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE};
  const EGLint surfaceAttributes[] = {EGL_WIDTH, SCREEN_WIDTH, EGL_HEIGHT, SCREEN_HEIGHT, EGL_NONE};
  const bool initialised = eglInitialize(display, nullptr, nullptr) == EGL_TRUE;
  EGLContext context = EGL_NO_CONTEXT;
  EGLSurface surface = EGL_NO_SURFACE;
  if (initialised && eglBindAPI(EGL_OPENGL_ES_API) && eChooseRendererConfig(display, &config)) {
    context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
  }
  const bool current = context != EGL_NO_CONTEXT && surface != EGL_NO_SURFACE &&
                       eglMakeCurrent(display, surface, surface, context);
  const double seconds = eBenchSeconds() - begin;
  if (!current) *error = "no EGL context current on a pbuffer";
  if (initialised) {
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface != EGL_NO_SURFACE) eglDestroySurface(display, surface);
    if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
    eglTerminate(display);
  }
  return seconds;
}

double GameStart(benchmark::State& state, bool, std::string* error) {
  CGameStages stages;
  std::vector<uint16_t> frame;
  if (!RunGameStart(&stages, &frame, error)) return 0.0;
  *error = Difference(frame, "the game's start");
  state.counters["prepared"] = (stages.m_dRendererBegin - stages.m_dBegin) * MS;
  state.counters["renderer"] = (stages.m_dRendererEnd - stages.m_dRendererBegin) * MS;
  state.counters["atlas"] = (stages.m_dAtlas - stages.m_dRendererEnd) * MS;
  state.counters["decodes"] = (stages.m_dFirstPicture - stages.m_dAtlas) * MS;
  state.counters["uploads"] = stages.m_dPictureUploads * MS;
  state.counters["rest"] =
      (stages.m_dLoaded - stages.m_dFirstPicture - stages.m_dPictureUploads) * MS;
  state.counters["frame"] = (stages.m_dFrame - stages.m_dLoaded) * MS;
  state.counters["cpu"] = (stages.m_dCpuFrame - stages.m_dCpuBegin) * MS;
  return stages.m_dFrame - stages.m_dBegin;
}

double BareStart(benchmark::State& state, bool, std::string* error) {
  CBareStart start;
  BARE_START_TIMES times{};
  const double cpu = eBenchProcessorSeconds();
  const double begin = eBenchSeconds();
  if (!start.Run(BRIVANTA_PACKAGE_PATH, Recording().m_frame, &times)) {
    *error = start.GetError();
    return 0.0;
  }
  state.counters["cpu"] = (eBenchProcessorSeconds() - cpu) * MS;
  *error = Difference(start.GetFrame(), "the bare start's frame");
  state.counters["prepared"] = (times.m_dRead - begin) * MS;
  state.counters["egl"] = (times.m_dEgl - times.m_dRead) * MS;
  state.counters["decodes"] = (times.m_dDecoded - times.m_dEgl) * MS;
  state.counters["uploads"] = (times.m_dUploaded - times.m_dDecoded) * MS;
  state.counters["frame"] = (times.m_dFrame - times.m_dUploaded) * MS;
  return times.m_dFrame - begin;
}

// One program run in a new data folder holding the package: the game's program with its
// script, or the bare start's with the recorded frame.
double ProcessStart(benchmark::State& state, bool game, bool cached, std::string* error) {
  const CTempFolder folder;
  const std::string shot = folder.PathOf(SHOT_NAME);
  const std::string script = folder.PathOf("start.script");
  const bool prepared =
      !folder.GetPath().empty() &&
      eCopyFile(BRIVANTA_PACKAGE_PATH, folder.PathOf(PACKAGE_FILE_NAME).c_str()) &&
      (game ? eWriteTextFile(script.c_str(), "tick 1\nshot " + shot + "\nquit\n")
            : eWriteRecordedFrame(Recording().m_frame,
                                  folder.PathOf(RECORDED_FRAME_FILE_NAME).c_str()));
  if (!prepared) {
    *error = "the data folder cannot be prepared";
    return 0.0;
  }
  const std::vector<std::string> arguments =
      game ? std::vector<std::string>{BRIVANTA_PROGRAM_PATH, "--headless", "--script", script}
           : std::vector<std::string>{BARE_START_PROGRAM_PATH, shot};
  PROCESS_TIMES times{};
  if (!eTimeProcessStart(arguments, folder, {ShaderCacheEntry(cached)}, shot.c_str(), &times,
                         error))
    return 0.0;
  std::vector<uint16_t> screen;
  if (!eReadLandscapeShot(shot.c_str(), SCREEN_WIDTH, SCREEN_HEIGHT, &screen)) {
    *error = "the shot cannot be read";
    return 0.0;
  }
  *error = Difference(screen, game ? "the program's shot" : "the bare program's shot");
  state.counters["exit"] = times.m_dExited * MS;
  state.counters["cpu"] = times.m_dCpu * MS;
  return times.m_dShown;
}

double GameProgram(benchmark::State& state, bool cached, std::string* error) {
  return ProcessStart(state, true, cached, error);
}

double BareProgram(benchmark::State& state, bool cached, std::string* error) {
  return ProcessStart(state, false, cached, error);
}

// The benchmarks by name, each with and without Mesa's shader cache but the bare EGL start.
struct START_KIND {
  const char* m_pszName;
  const char* m_pszUncached;
  PFN_START m_pfnStart;
};

const START_KIND STARTS[] = {
    {"BM_GameStart", "BM_GameStartNoShaderCache", GameStart},
    {"BM_BareStart", "BM_BareStartNoShaderCache", BareStart},
    {"BM_GameProgram", "BM_GameProgramNoShaderCache", GameProgram},
    {"BM_BareProgram", "BM_BareProgramNoShaderCache", BareProgram},
};

void Register(const char* name, PFN_START start, bool cached, bool checked) {
  benchmark::RegisterBenchmark(name, TimeStarts, start, cached, checked)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1)
      ->UseManualTime();
}

void RegisterAll() {
  Register("BM_BareEglStart", BareEglStart, true, false);
  for (const START_KIND& kind : STARTS) {
    Register(kind.m_pszName, kind.m_pfnStart, true, true);
    Register(kind.m_pszUncached, kind.m_pfnStart, false, true);
  }
}

// The figures of the run, each the median of a benchmark's time or of one of its counters in
// milliseconds; a benchmark that failed, did not run or has no median gives none.
class CFigures {
 public:
  explicit CFigures(const CMedianReporter& reporter) : m_reporter(reporter) {}

  void Line(const std::string& label, const char* name, const char* counter = nullptr) const {
    double value = 0.0;
    if (Get(name, counter, &value)) printf("%-60s %9.2f ms\n", label.c_str(), value);
  }
  void Ratio(const std::string& label, const char* name, const char* counter, const char* base,
             const char* baseCounter) const {
    double value = 0.0;
    double baseValue = 0.0;
    if (Get(name, counter, &value) && Get(base, baseCounter, &baseValue) && baseValue > 0.0)
      printf("%-60s %9.2f\n", label.c_str(), value / baseValue);
  }
  // Names every benchmark that ran and failed or has no median; true when there is none.
  bool AllGood() const {
    bool good = true;
    const auto check = [this, &good](const char* name) {
      good = m_reporter.ReportFailure(name, "no median (it needs two repetitions or more)") && good;
    };
    check("BM_BareEglStart");
    for (const START_KIND& kind : STARTS) {
      check(kind.m_pszName);
      check(kind.m_pszUncached);
    }
    return good;
  }

 private:
  bool Get(const char* name, const char* counter, double* value) const {
    return counter ? m_reporter.CounterMedian(name, counter, value)
                   : m_reporter.GoodMedian(name, value);
  }
  const CMedianReporter& m_reporter;
};

void PrintInProcess(const CFigures& figures) {
  const size_t pictures = Recording().m_frame.m_textures.size() - 1;
  printf("\nIn this process (medians of the starts, each stage timed inside its start):\n");
  figures.Line("game start to first frame", "BM_GameStart");
  figures.Line("  world made, package read, decoding workers started", "BM_GameStart", "prepared");
  figures.Line("  renderer (EGL display to context current, GL set up)", "BM_GameStart",
               "renderer");
  figures.Line("  world settings and the font's atlas", "BM_GameStart", "atlas");
  figures.Line("  waiting for the decodes", "BM_GameStart", "decodes");
  figures.Line("  the " + std::to_string(pictures) + " pictures' uploads", "BM_GameStart",
               "uploads");
  figures.Line("  rest of the Load", "BM_GameStart", "rest");
  figures.Line("  first frame", "BM_GameStart", "frame");
  figures.Line("  processor time, all threads", "BM_GameStart", "cpu");
  figures.Line("bare start to first frame", "BM_BareStart");
  figures.Line("  package read, decoding workers started", "BM_BareStart", "prepared");
  figures.Line("  EGL display to context current", "BM_BareStart", "egl");
  figures.Line("  waiting for the decodes", "BM_BareStart", "decodes");
  figures.Line("  the " + std::to_string(pictures + 1) + " uploads (the pictures, the atlas)",
               "BM_BareStart", "uploads");
  figures.Line("  frame drawn and read back", "BM_BareStart", "frame");
  figures.Line("  processor time, all threads", "BM_BareStart", "cpu");
  figures.Line("bare EGL start (display to context current)", "BM_BareEglStart");
  figures.Line("game start to first frame, without shader cache", "BM_GameStartNoShaderCache");
  figures.Line("  first frame", "BM_GameStartNoShaderCache", "frame");
  figures.Line("bare start to first frame, without shader cache", "BM_BareStartNoShaderCache");
  figures.Line("  frame drawn and read back", "BM_BareStartNoShaderCache", "frame");
  figures.Ratio("ratio game start / bare start", "BM_GameStart", nullptr, "BM_BareStart", nullptr);
  figures.Ratio("ratio game start / bare start, processor time", "BM_GameStart", "cpu",
                "BM_BareStart", "cpu");
  figures.Ratio("ratio game start / bare start, no shader cache",
                "BM_GameStartNoShaderCache", nullptr, "BM_BareStartNoShaderCache", nullptr);
  figures.Ratio("ratio bare start / bare EGL start", "BM_BareStart", nullptr, "BM_BareEglStart",
                nullptr);
  figures.Ratio("ratio game's renderer / bare EGL start", "BM_GameStart", "renderer",
                "BM_BareEglStart", nullptr);
}

void PrintPrograms(const CFigures& figures) {
  const char* const SUFFIX[] = {"", "NoShaderCache"};
  for (const char* suffix : SUFFIX) {
    const std::string game = std::string("BM_GameProgram") + suffix;
    const std::string bare = std::string("BM_BareProgram") + suffix;
    printf("\nAs programs (medians of the runs, each from its spawn)%s:\n",
           suffix[0] ? ", without Mesa's shader cache" : "");
    figures.Line("brivanta --headless: first frame shown", game.c_str());
    figures.Line("brivanta --headless: exit", game.c_str(), "exit");
    figures.Line("brivanta --headless: processor time to exit", game.c_str(), "cpu");
    figures.Line("bare_start: first frame shown", bare.c_str());
    figures.Line("bare_start: exit", bare.c_str(), "exit");
    figures.Line("bare_start: processor time to exit", bare.c_str(), "cpu");
    figures.Ratio("ratio first frame shown, game / bare", game.c_str(), nullptr, bare.c_str(),
                  nullptr);
    figures.Ratio("ratio exit, game / bare", game.c_str(), "exit", bare.c_str(), "exit");
    figures.Ratio("ratio processor time, game / bare", game.c_str(), "cpu", bare.c_str(), "cpu");
  }
}

}  // namespace

int main(int argc, char** argv) {
  RegisterAll();
  CMedianReporter reporter;
  reporter.RunInterleaved(argc, argv, REPETITIONS);
  const CFigures figures(reporter);
  const bool good = figures.AllGood();
  if (Recording().m_error.empty()) {
    PrintInProcess(figures);
    PrintPrograms(figures);
    if (good) printf("\nEvery frame of the run equals the game's first frame pixel for pixel.\n");
  }
  benchmark::Shutdown();
  return good ? 0 : 1;
}
